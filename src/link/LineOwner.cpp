#include "link/LineOwner.h"

#include "platform/Dialogs.h"
#include "shared/RefusalText.h"
#include "shared/Shared.h"

namespace {
bool ioPollActive = false;
bool transferHolds = false;
std::function<QString()> idleHolderName;   // of the hold that owns the line
QString transferName;                      // of the hold that owns the line

QString idleHolder()
{
    return idleHolderName ? idleHolderName() : QString();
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
    return TransferUsesLineText(outcome, idleHolder());
}

QString TransferUsesLineText(const QString &outcome, const QString &idle)
{
    // An open window that keeps the line for a transfer not yet started
    // holds it as long as it stays open: what to close is the news.
    return idle.isEmpty() ? QStringLiteral("A transfer is using the line: %1").arg(outcome)
                          : QStringLiteral("The \"%1\" window is open and keeps the line for its transfer: %2\n"
                                           "Close that window first.")
                                .arg(idle, outcome);
}

void TellTransferUsesLine(const QString &outcome)
{
    if (TransferHoldsLine())
        MsgBox(TransferUsesLineText(outcome), MsgButtons::Ok, {}, MsgIcon::Exclamation);
}

bool TransferRunning()
{
    return TransferHoldsLine() && idleHolder().isEmpty();
}

QString TransferRunningText(const QString &outcome)
{
    const QString name = transferName.isEmpty() ? QStringLiteral("a transfer with the unit") : transferName;
    return QStringLiteral("%1 is running: %2\nTry again once it has ended.").arg(AsSentence(name), outcome);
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
        return !LineHeld() && !ioPollActive;
    case LineUser::IoPoll:
    case LineUser::Manual:
    case LineUser::Drive:
    case LineUser::Transfer:
        break;
    }
    return !LineHeld();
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
    if ((who == LineUser::Drive || who == LineUser::Transfer) && MayWrite(who)) {
        g.TransferBusy = 1;
        transferHolds = who == LineUser::Transfer;
        idleHolderName = nullptr;
        transferName.clear();
        m_owns = true;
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
    g.TransferBusy = 0;
    transferHolds = false;
    idleHolderName = nullptr;
    transferName.clear();
}

void LineHold::NameIdleHolder(std::function<QString()> name)
{
    if (m_owns)
        idleHolderName = std::move(name);
}

void LineHold::NameTransfer(const QString &name)
{
    if (m_owns)
        transferName = name;
}
