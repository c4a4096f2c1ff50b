#include "platform/Dialogs.h"

#include "platform/HeldKeys.h"
#include "platform/OwnerWindow.h"
#include "platform/StopReach.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace {
DialogService *installed = nullptr;
std::function<QString()> gate;
int ownAnswers = 0;   // WaitsForOwnAnswer scopes open
bool nobodyAnswers = false;

// The title the program's windows carry, for boxes without one of their own.
QString titled(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("ZT260A/ZT460A") : title;
}

// An input box whose OK does not close it while its check refuses the text:
// the refusal is shown over it, and the text stays to be mended.
class CheckedInputDialog : public QInputDialog
{
public:
    CheckedInputDialog(QWidget *parent, const DialogService::InputCheck &check)
        : QInputDialog(parent), m_check(check)
    {
        setInputMode(QInputDialog::TextInput);
    }

    void done(int result) override
    {
        if (result == QDialog::Accepted && m_check) {
            if (const QString refusal = m_check(textValue()); !refusal.isEmpty()) {
                MsgBox(refusal, MsgButtons::Ok, {}, MsgIcon::Critical);
                return;
            }
        }
        QInputDialog::done(result);
    }

private:
    DialogService::InputCheck m_check;
};

// The answer a question gives when it is closed or not asked at all.
MsgResult cancelling(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: break;
    }
    return MsgResult::Cancel;
}

// A message box of the program's kind, not yet shown; `parent` may be nullptr.
QMessageBox *makeBox(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(QString(text).replace(u'\r', u'\n'));
    switch (icon) {
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case MsgButtons::Ok: set = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box->setStandardButtons(set);
    IgnoreKeysHeldBefore(box);
    return box;
}

MsgResult resultOf(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default:
        // Closing the box counts as its cancelling answer.
        return cancelling(buttons);
    }
}

// Marks a box that blocks no window.
constexpr char kFreeBox[] = "ztFreeBox";

// A box that blocks no window: over the main window, which stays usable,
// and gone once answered.
QMessageBox *makeFreeBox(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    QMessageBox *box = makeBox(OwnerWindow() ? OwnerWindow() : QApplication::activeWindow(), text, title, buttons, icon);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setProperty(kFreeBox, true);
    return box;
}

// Shows a box that blocks nothing in front, with the keyboard: without a
// window manager nothing else would give it the keys, and Return would go
// to the window behind it.
void showFreeBox(QMessageBox *box)
{
    box->show();
    box->raise();
    box->activateWindow();
}

// The window a waiting box stands over: the active one, but not a box that
// blocks nothing, which goes as soon as it is answered and would take the
// waiting box with it; then the window that one stands over.
QWidget *waitingBoxParent()
{
    QWidget *w = QApplication::activeWindow();
    while (w && w->property(kFreeBox).toBool())
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}
// A box nobody will see, told on the error output.
void toErrorOutput(const QString &text, const QString &title)
{
    const QByteArray line = (title + QStringLiteral(": ") + QString(text).replace(u'\r', u'\n') + u'\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

void SetNobodyToAnswer(bool nobody)
{
    nobodyAnswers = nobody;
    // A box already waiting would wait for nobody.
    if (nobody)
        CloseWaitingBoxes();
}

bool NobodyToAnswer()
{
    return nobodyAnswers;
}

DialogService &Dialogs()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void SetDialogs(DialogService *service)
{
    installed = service;
}

int DialogService::modal(QDialog &dialog)
{
    IgnoreKeysHeldBefore(&dialog);
    return WaitForAnswer(dialog);
}

void DialogService::tell(const QString &text, const QString &title, MsgIcon icon)
{
    message(text, title, MsgButtons::Ok, icon);
}

void DialogService::ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
                        const std::function<void(MsgResult)> &then)
{
    then(message(text, title, buttons, icon));
}

void SetBoxGate(std::function<QString()> refusal)
{
    gate = std::move(refusal);
}

bool BoxesMayWait()
{
    return ownAnswers > 0 || !gate || gate().isEmpty();
}

bool MayWaitOrTell()
{
    if (nobodyAnswers)
        return false;
    if (BoxesMayWait())
        return true;
    Dialogs().tell(gate(), titled({}), MsgIcon::Exclamation);
    return false;
}

WaitsForOwnAnswer::WaitsForOwnAnswer()
{
    ++ownAnswers;
}

WaitsForOwnAnswer::~WaitsForOwnAnswer()
{
    --ownAnswers;
}

MsgResult MsgBox(const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon)
{
    if (nobodyAnswers) {
        toErrorOutput(text, titled(title));
        return cancelling(buttons);
    }
    if (BoxesMayWait())
        return Dialogs().message(text, titled(title), buttons, icon);
    // A message needs no answer: told without holding anything. A question
    // would hold the waiting routine until answered: not asked.
    if (buttons == MsgButtons::Ok)
        Dialogs().tell(text, titled(title), icon);
    else
        MayWaitOrTell();
    return cancelling(buttons);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 const DialogService::InputCheck &check)
{
    if (nobodyAnswers) {
        toErrorOutput(prompt, titled(title));
        return {};
    }
    if (!MayWaitOrTell())
        return {};
    return Dialogs().input(prompt, titled(title), defaultText, check).value_or(QString());
}

void AskThen(const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon,
             const std::function<void(MsgResult)> &then)
{
    if (nobodyAnswers) {
        toErrorOutput(text, titled(title));
        then(cancelling(buttons));
        return;
    }
    if (BoxesMayWait())
        then(Dialogs().message(text, titled(title), buttons, icon));
    else
        Dialogs().ask(text, titled(title), buttons, icon, then);
}

MsgResult QtDialogs::message(const QString &text, const QString &title,
                             MsgButtons buttons, MsgIcon icon)
{
    // The window it stands over may still go while it waits (a transfer's
    // window closing): the box goes with it, answered by its cancelling
    // answer.
    QPointer<QMessageBox> box(makeBox(waitingBoxParent(), text, title, buttons, icon));
    const int answer = WaitForAnswer(*box);
    const MsgResult result = box ? resultOf(answer, buttons) : cancelling(buttons);
    delete box;
    return result;
}

void QtDialogs::tell(const QString &text, const QString &title, MsgIcon icon)
{
    showFreeBox(makeFreeBox(text, title, MsgButtons::Ok, icon));
}

void QtDialogs::ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
                    const std::function<void(MsgResult)> &then)
{
    QMessageBox *box = makeFreeBox(text, title, buttons, icon);
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, then] {
        QAbstractButton *clicked = box->clickedButton();
        then(resultOf(clicked ? int(box->standardButton(clicked)) : -1, buttons));
    });
    showFreeBox(box);
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title,
                                        const QString &defaultText, const InputCheck &check)
{
    QPointer<CheckedInputDialog> box(new CheckedInputDialog(waitingBoxParent(), check));
    IgnoreKeysHeldBefore(box);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    const bool accepted = WaitForAnswer(*box) == QDialog::Accepted && box;
    const std::optional<QString> answer = accepted ? std::optional<QString>(box->textValue()) : std::nullopt;
    delete box;
    return answer;
}
