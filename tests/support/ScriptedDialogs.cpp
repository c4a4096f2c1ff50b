/*
 * Stands in for the dialog service while the object lives, logging each box shown and answering
 * from per-kind queues: message answers, input texts and acts on modal windows. Message, tell and
 * ask boxes pass through record(), which runs onShow first; input and modal boxes are appended
 * directly, so onShow never sees them. ask() runs its continuation before it returns, so the
 * answer has been acted on by the time the caller continues.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

ScriptedDialogs::ScriptedDialogs() { SetDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { SetDialogs(nullptr); }

MsgResult ScriptedDialogs::message(const QString &text, const QString &title,
                                   MsgButtons buttons, MsgIcon)
{
    record({ShownBox::Message, text, title, buttons, {}});
    return next(buttons);
}

void ScriptedDialogs::tell(const QString &text, const QString &title, MsgIcon)
{
    record({ShownBox::Message, text, title, MsgButtons::Ok, {}, false});
}

void ScriptedDialogs::ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon,
                          const std::function<void(MsgResult)> &then)
{
    record({ShownBox::Message, text, title, buttons, {}, false});
    then(next(buttons));
}

void ScriptedDialogs::record(const ShownBox &box)
{
    // onShow runs before the box is appended, so during the callback shown() does not yet hold
    // this box.
    if (onShow)
        onShow(box.text);
    m_shown.append(box);
}

// The queue comes first, then the answer given to setDefault, then one chosen by button set: a
// YesNoCancel box gets Yes, an AbortRetryIgnore box gets Retry and any other gets Ok.
MsgResult ScriptedDialogs::next(MsgButtons buttons)
{
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_hasDefault)
        return m_default;
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel:
    case MsgButtons::AbortRetryIgnore: return MsgResult::Retry;
    default: return MsgResult::Ok;
    }
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &title,
                                              const QString &defaultText, const InputCheck &check)
{
    QString held = defaultText;
    // A first pass with nothing queued accepts the held text; after a refusal, an empty queue
    // yields none, which the caller reads as Cancel. A queued none cancels at once.
    for (bool again = false;; again = true) {
        m_shown.append({ShownBox::Input, prompt, title, MsgButtons::OkCancel, held});
        std::optional<QString> answer;
        if (!m_inputs.isEmpty())
            answer = m_inputs.takeFirst();
        else if (!again)
            answer = held;
        if (!answer || !check)
            return answer;
        const QString refusal = check(*answer);
        if (refusal.isEmpty())
            return answer;
        MsgBox(refusal, MsgButtons::Ok, {}, MsgIcon::Critical);
        held = *answer;
    }
}

int ScriptedDialogs::modal(QDialog &dialog)
{
    m_shown.append({ShownBox::Modal, dialog.windowTitle(), dialog.windowTitle(), MsgButtons::Ok, {}});
    // Set before the act runs, so a window that no act closed reports Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!m_modal.isEmpty())
        m_modal.takeFirst()(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const auto &b : m_shown)
        t << b.text;
    return t;
}
