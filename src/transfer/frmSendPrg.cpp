#include "transfer/frmSendPrg.h"

#include "platform/OwnerWindow.h"
#include "transfer/ProgramSteps.h"
#include "transfer/ProgramSteps4.h"

#include <QPointer>

namespace {
QPointer<frmSendPrg> sendWindow;
}

frmSendPrg::frmSendPrg(ProgramTable &table, QWidget *parent) : TransferWindow(table, parent)
{
    setObjectName(QStringLiteral("frmSendPrg"));
    sendWindow = this;
}

frmSendPrg::~frmSendPrg() = default;

int frmSendPrg::ProgramDownLoad(int axis, int from, int to)
{
    const int a = axis - 1;
    if (a < 0 || a >= kAxes)
        return from > to ? from : to + 1;   // nothing to send
    const auto words = m_runWords ? m_runWords : std::make_shared<DownloadWords>(m_table, UnitKind::FourAxis);
    const auto outcome = RunAxis(a, from, to, DownloadSteps4(words, a));
    return outcome ? DownloadResultCode(*outcome, from, to) : kResultPortClosed;
}

std::optional<int> frmSendPrg::BeforeTransfer(const std::vector<TransferJob> &jobs)
{
    m_runWords = std::make_shared<DownloadWords>(m_table, UnitKind::FourAxis);
    std::vector<DownloadRange> ranges;
    for (const TransferJob &job : jobs)
        ranges.push_back({job.axis - 1, job.from, job.to});
    if (const auto refused = m_runWords->Check(ranges)) {
        m_runWords.reset();
        m_refusalSaidParameters = m_parametersSent;
        return m_parametersSent ? RefuseDownload(*refused, QStringLiteral("the parameters were sent, the program was not."))
                                : RefuseDownload(*refused);
    }
    return std::nullopt;
}

void frmSendPrg::ParametersSentFirst()
{
    m_parametersSent = true;
    if (m_hold)
        m_hold->CountAsRunning(DownloadAllWaitingName());
}

QString frmSendPrg::DoneText() const
{
    return m_parametersSent ? m_ledger.HoldsTextAfterParameters() : TransferWindow::DoneText();
}

std::optional<ClosingMessage> frmSendPrg::Closing(int result) const
{
    std::optional<ClosingMessage> closing = DownloadClosing(result);
    // A chain that did not send its program whole says what went.
    const bool whole = result >= 1 && result <= kRangeLimit;
    if (m_parametersSent && !m_refusalSaidParameters && closing && !whole)
        closing->text += u'\n' + DoneText();
    return closing;
}

std::optional<ClosingMessage> frmSendPrg::ClosingUnstarted() const
{
    if (!m_parametersSent)
        return std::nullopt;
    return ClosingMessage{DoneText(), QStringLiteral("ZT260A/ZT460A"), MsgIcon::Exclamation};
}

QString DownloadAllWaitingName()
{
    return QStringLiteral("the DownLoad \"All\" (its program waits for Start in the \"%1\" window)")
        .arg(kSendPrgCaption.trimmed());
}

frmSendPrg *SendPrgWindow()
{
    return sendWindow && !sendWindow->Finished() ? sendWindow.data() : nullptr;
}

frmSendPrg *ShowSendPrg(int Index)
{
    return static_cast<frmSendPrg *>(ShowTransferWindow(
        SendPrgWindow(), [](ProgramTable &table) { return new frmSendPrg(table, OwnerWindow()); },
        kSendPrgCaption, Index));
}
