/*
 * Keeps the one owner of the serial line in file-scope state. A LineHold constructor claims
 * g.TransferBusy only when MayWrite allows it, resets every per-hold field and counts the hold;
 * release clears them again. While a hold owns the line, its setters fill in the names, report and
 * end callback that the queries read, and TransferRunning and TransferExchanging use these to tell
 * a window waiting for its Start from a transfer exchanging with the unit. Closing goes through
 * EndTransferBeforeClosing or EndTransferUnasked to endRunningTransfer, which sets endAsked for
 * loops that poll TransferEndAsked. Release then shows what the transfer left and runs the saved
 * close.
 */
#include "link/LineOwner.h"

#include "platform/Dialogs.h"
#include "shared/RefusalText.h"
#include "shared/Shared.h"

#include <utility>

namespace {
bool ioPollActive = false;
QString lineUnitRefusal;
bool transferHolds = false;
// Of the hold that owns the line:
std::function<QString()> idleHolderName;
QString transferName;
bool countsAsRunning = false;
std::function<QString()> holdsReport;
std::function<void()> endWhenAsked;
int holdNumber = 0;   // counts the holds taken, to know one from the next
// The operator's request to end the running transfer and close the program.
bool endAsked = false;
std::function<void()> closeAfterEnd;
bool endQuestionOpen = false;

// The running transfer ends as its Cancel ends it; `close` runs once it has told how.
void endRunningTransfer(const std::function<void()> &close)
{
    // Set before `end` runs, so a release reached from inside `end` already sees the request and
    // the close it must run.
    endAsked = true;
    closeAfterEnd = close;
    if (endWhenAsked) {
        // Called through a copy because `end` may release the hold, and release sets endWhenAsked
        // to null, which would destroy the callable while it is still running.
        const auto end = endWhenAsked;
        end();
    }
}

QString idleHolder()
{
    return idleHolderName ? idleHolderName() : QString();
}

QString runningName()
{
    return transferName.isEmpty() ? QStringLiteral("a transfer with the unit") : transferName;
}

// The gate of the boxes (platform/Dialogs.h): nothing waits for the
// operator while a transfer exchanges with the unit.
QString boxGate()
{
    // Each LineHold installs this gate. It yields refusal text only while a transfer exchanges, so
    // a box raised while a window merely waits for its Start still shows.
    return TransferExchanging() ? TransferRunningText(QStringLiteral("nothing was done.")) : QString();
}
}

bool LineHeld()
{
    return g.TransferBusy != 0;
}

bool TransferHoldsLine()
{
    return LineHeld() && transferHolds;
}

QString TransferUsesLineText(const QString &outcome)
{
    return TransferUsesLineText(outcome, idleHolder(), transferName);
}

QString TransferUsesLineText(const QString &outcome, const QString &idle, const QString &transfer)
{
    // An open window that keeps the line for a transfer not yet started
    // holds it as long as it stays open: what to close is the news.
    if (!idle.isEmpty())
        return QStringLiteral("The \"%1\" window is open and keeps the line for its transfer: %2\n"
                              "Close that window first.")
            .arg(idle, outcome);
    return QStringLiteral("%1 is using the line: %2")
        .arg(transfer.isEmpty() ? QStringLiteral("A transfer") : AsSentence(transfer), outcome);
}

void TellTransferUsesLine(const QString &outcome)
{
    const QString text = LineRefusalText(outcome);
    if (!text.isEmpty())
        MsgBox(text, MsgButtons::Ok, {}, MsgIcon::Exclamation);
}

void SetLineUnitRefusal(const QString &why)
{
    lineUnitRefusal = why;
}

QString LineUnitRefusal()
{
    return lineUnitRefusal;
}

QString LineRefusalText(const QString &outcome)
{
    // A transfer's hold comes first. A drive start holding the line gives no text here, though
    // MayWrite refuses other writers then.
    if (TransferHoldsLine())
        return TransferUsesLineText(outcome);
    if (!lineUnitRefusal.isEmpty())
        return lineUnitRefusal + QStringLiteral(": ") + outcome;
    return {};
}

bool TransferRunning()
{
    // A window that names itself idle (its callback returns non-empty text) runs nothing unless
    // CountAsRunning marked it. A hold with no such callback, or whose callback returns empty
    // text, runs.
    return TransferHoldsLine() && (countsAsRunning || idleHolder().isEmpty());
}

bool TransferExchanging()
{
    // Unlike TransferRunning, countsAsRunning does not count here: a window that is the rest of an
    // earlier transfer still blocks data changes but lets boxes wait for the operator.
    return TransferHoldsLine() && idleHolder().isEmpty();
}

QString TransferRunningText(const QString &outcome)
{
    return QStringLiteral("%1 is running: %2\nTry again once it has ended.").arg(AsSentence(runningName()), outcome);
}

QString EndTransferQuestion(const QString &name)
{
    return QStringLiteral("%1 is running.\nEnd it and close the program?\n"
                          "(No: it goes on to its end, and the program stays open.)")
        .arg(AsSentence(name));
}

QString TransferEndedText(const QString &name, const QString &holds)
{
    QString text = QStringLiteral("%1 was ended to close the program.").arg(AsSentence(name));
    if (!holds.isEmpty())
        text += u'\n' + holds;
    return text;
}

QString TransferHoldsText()
{
    return TransferHoldsLine() && holdsReport ? holdsReport() : QString();
}

bool EndTransferBeforeClosing(const std::function<void()> &close, const std::function<void()> &closing)
{
    if (!TransferRunning())
        return true;
    // One question at a time; a second close waits for its answer.
    if (endQuestionOpen)
        return false;
    endQuestionOpen = true;
    // Remembers which hold the question was about. A hold taken before the answer changes
    // holdNumber, and then close runs instead of ending a transfer the question never named.
    const int asked = holdNumber;
    AskThen(EndTransferQuestion(runningName()), MsgButtons::YesNo, {}, MsgIcon::Question,
            [close, closing, asked](MsgResult answer) {
                // Cleared first, whatever the answer, so a later close may ask again.
                endQuestionOpen = false;
                if (answer != MsgResult::Yes)
                    return;
                if (closing)
                    closing();
                // Ended meanwhile (it has told how): the program closes, or
                // asks again for a transfer begun since.
                if (!TransferRunning() || holdNumber != asked) {
                    close();
                    return;
                }
                endRunningTransfer(close);
            });
    return false;
}

bool EndTransferUnasked(const std::function<void()> &close)
{
    if (!TransferRunning())
        return true;
    endRunningTransfer(close);
    return false;
}

QString TransferLeftText()
{
    if (!TransferRunning())
        return {};
    return TransferEndedText(runningName(), holdsReport ? holdsReport() : QString());
}

bool TransferEndAsked()
{
    return endAsked && TransferHoldsLine();
}

bool MayChangeTransferData(const QString &outcome)
{
    if (!TransferRunning())
        return true;
    MsgBox(TransferRunningText(outcome), MsgButtons::Ok, {}, MsgIcon::Exclamation);
    return false;
}

bool MayWrite(LineUser who)
{
    switch (who) {
    case LineUser::Stop:
        return true;
    case LineUser::MonitorPoll:
        // An unknown unit does not stop the monitor poll, which then sends the version query; the
        // monitor poll gives way to the I/O window's poll instead.
        return !LineHeld() && !ioPollActive;
    case LineUser::IoPoll:
    case LineUser::Manual:
    case LineUser::Drive:
    case LineUser::Transfer:
        break;
    }
    // Every other writer is refused while the line is held or its unit is not known to be the
    // program's. The LineHold constructor also checks Drive and Transfer here.
    return !LineHeld() && lineUnitRefusal.isEmpty();
}

void SetIoPollActive(bool active)
{
    ioPollActive = active;
}

bool IoPollActive()
{
    return ioPollActive;
}

LineHold::LineHold(LineUser who)
{
    // Only Drive and Transfer can own the line. A refused hold leaves all shared state untouched,
    // and owns() stays false.
    if ((who == LineUser::Drive || who == LineUser::Transfer) && MayWrite(who)) {
        g.TransferBusy = 1;
        // A drive start holds the line but is no transfer, so TransferHoldsLine, the end question
        // and the ending message all stay off for it.
        transferHolds = who == LineUser::Transfer;
        idleHolderName = nullptr;
        transferName.clear();
        countsAsRunning = false;
        holdsReport = nullptr;
        endWhenAsked = nullptr;
        endAsked = false;
        closeAfterEnd = nullptr;
        ++holdNumber;
        m_owns = true;
        SetBoxGate(boxGate);
    }
}

LineHold::~LineHold()
{
    release();
}

void LineHold::release()
{
    if (!m_owns)
        return;
    m_owns = false;
    // Ended at the operator's request: told what it has done, then the
    // program closes.
    const bool ended = endAsked && transferHolds;
    const QString told = ended ? TransferEndedText(runningName(), TransferHoldsText()) : QString();
    // Taken out and the field nulled, so this ending runs close at most once.
    const auto close = std::exchange(closeAfterEnd, nullptr);
    g.TransferBusy = 0;
    transferHolds = false;
    idleHolderName = nullptr;
    transferName.clear();
    countsAsRunning = false;
    holdsReport = nullptr;
    endWhenAsked = nullptr;
    endAsked = false;
    // The box and close come after the line is free, so code run from close finds no hold.
    if (!ended)
        return;
    MsgBox(told, MsgButtons::Ok, {}, MsgIcon::Information);
    if (close)
        close();
}

void LineHold::NameIdleHolder(std::function<QString()> name)
{
    // Like the other setters, this does nothing on a hold that did not take the line, so a refused
    // hold cannot overwrite the owner's callbacks.
    if (m_owns)
        idleHolderName = std::move(name);
}

void LineHold::NameTransfer(const QString &name)
{
    if (m_owns)
        transferName = name;
}

void LineHold::CountAsRunning(const QString &name)
{
    if (!m_owns)
        return;
    countsAsRunning = true;
    transferName = name;
}

void LineHold::TellOnEnd(std::function<QString()> holds)
{
    if (m_owns)
        holdsReport = std::move(holds);
}

void LineHold::EndWhenAsked(std::function<void()> end)
{
    if (m_owns)
        endWhenAsked = std::move(end);
}
