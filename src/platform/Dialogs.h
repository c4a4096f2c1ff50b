#pragma once
// Every message box, question and input box of the program goes through this
// one interface. The program installs the Qt dialogs; tests install a
// scripted responder, so nothing ever blocks on a modal window there.
//
// A box that waits for the operator runs its own event loop inside the
// handler that showed it. Shown in the middle of a routine that waits for
// the unit in a nested event loop (a transfer), it would hold that routine
// still until it closed. While the gate says so (SetBoxGate), nothing waits:
// a message is shown in a box that blocks no window and the caller goes on
// at once; a question or an input box is not shown at all, the gate's
// refusal is told in its place and the cancelling answer given. Only the
// waiting routine's own questions, which it needs answered to go on, wait
// (WaitsForOwnAnswer).

#include <QString>
#include <functional>
#include <optional>

class QDialog;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual MsgResult message(const QString &text, const QString &title,
                              MsgButtons buttons, MsgIcon icon) = 0;
    // Why an input box's answer is refused, or the empty text when it is taken.
    using InputCheck = std::function<QString(const QString &answer)>;
    // The answer, or nothing when the operator cancels. An answer `check`
    // refuses is not taken: the refusal is shown (as MsgBox does, critical,
    // the program's title) and the box stays with the refused text, for the
    // operator to mend or cancel.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &defaultText, const InputCheck &check) = 0;
    // Shows one of the program's own modal windows and returns once it has
    // closed, with its result (QDialog::Accepted or Rejected).
    virtual int modal(QDialog &dialog);
    // Shows a message in a box that blocks no window and returns at once.
    virtual void tell(const QString &text, const QString &title, MsgIcon icon);
    // Asks in a box that blocks no window and returns at once; `then` gets
    // the answer when the operator gives it.
    virtual void ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
                     const std::function<void(MsgResult)> &then);
};

// The service in use; the Qt dialogs unless another one was installed.
DialogService &Dialogs();
// Installs a service (nullptr puts the Qt dialogs back). Not owned.
void SetDialogs(DialogService *service);

// Shorthands. An empty title shows "ZT260A/ZT460A", the title of the
// program's windows.
MsgResult MsgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                 const QString &title = {}, MsgIcon icon = MsgIcon::None);
// The answer, or the empty text on Cancel; `check` as for input().
QString InputBox(const QString &prompt, const QString &title = {},
                 const QString &defaultText = {}, const DialogService::InputCheck &check = {});
// A question whose answer may come later: while boxes may wait, asked as
// MsgBox asks and answered before this returns; while they may not, asked
// in a box that blocks nothing, `then` running once the operator answers.
void AskThen(const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon,
             const std::function<void(MsgResult)> &then);

// The gate: the operator's message why nothing may wait now (a transfer
// runs, naming it), or the empty text when boxes may wait. Installed once by
// the line's owner; nullptr: boxes always may wait.
void SetBoxGate(std::function<QString()> refusal);
// Whether a box may wait for the operator now.
bool BoxesMayWait();
// The gate's refusal, told without waiting, when nothing may wait now;
// false then. True when boxes may wait.
bool MayWaitOrTell();

// Nobody is there to answer: the program closes unattended (a signal asked
// it to end). From now on no box is shown: what it says is written to the
// error output, under its title, and a question gets its cancelling answer
// (what closing its box answers) at once; a box already waiting is closed
// with that answer.
void SetNobodyToAnswer(bool nobody);
bool NobodyToAnswer();

// Held by a routine that waits for the unit while it asks its own question:
// the box waits, since the routine cannot go on without the answer.
class WaitsForOwnAnswer
{
public:
    WaitsForOwnAnswer();
    ~WaitsForOwnAnswer();
    WaitsForOwnAnswer(const WaitsForOwnAnswer &) = delete;
    WaitsForOwnAnswer &operator=(const WaitsForOwnAnswer &) = delete;
};

class QtDialogs : public DialogService
{
public:
    MsgResult message(const QString &text, const QString &title,
                      MsgButtons buttons, MsgIcon icon) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText, const InputCheck &check) override;
    void tell(const QString &text, const QString &title, MsgIcon icon) override;
    void ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
             const std::function<void(MsgResult)> &then) override;
};
