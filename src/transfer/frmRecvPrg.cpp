/*
 * Keeps the latest upload window reachable through a guarded pointer and turns one axis upload
 * into one run of the upload steps. ProgramUpLoad maps the axis to a 0-based index, records it in
 * UploadAxis, runs the steps through RunAxis and converts the outcome to a result code.
 * AfterTransfer asks the table to refresh once the run is over.
 */
#include "transfer/frmRecvPrg.h"

#include "platform/OwnerWindow.h"
#include "program/ProgramTable.h"
#include "transfer/ProgramSteps4.h"

#include <QPointer>

namespace {
// QPointer goes null when the window is destroyed, so RecvPrgWindow cannot return a dangling
// pointer; each new window replaces the one held before.
QPointer<frmRecvPrg> recvWindow;
}

frmRecvPrg::frmRecvPrg(ProgramTable &table, QWidget *parent) : TransferWindow(table, parent)
{
    setObjectName(QStringLiteral("frmRecvPrg"));
    recvWindow = this;
}

frmRecvPrg::~frmRecvPrg() = default;

int frmRecvPrg::ProgramUpLoad(int axis, int from, int to)
{
    // Axis 1 (X) becomes index 0 and axis 4 (U) becomes index 3; 0 or 5 fall outside and give
    // result 0 with nothing read.
    const int a = axis - 1;
    if (a < 0 || a >= kAxes)
        return 0;
    UploadAxis = a;
    const auto outcome = RunAxis(a, from, to, UploadSteps4(m_table, a));
    // No outcome from RunAxis is reported as kResultPortClosed instead of a register result.
    return outcome ? UploadResultCode(*outcome) : kResultPortClosed;
}

void frmRecvPrg::AfterTransfer()
{
    // Every register read was stored as it came; an open editor reads the
    // table again once, whether the upload ended or stopped.
    m_table.RequestRefresh();
}

frmRecvPrg *RecvPrgWindow()
{
    // A window that still exists but has finished counts as closed.
    return recvWindow && !recvWindow->Finished() ? recvWindow.data() : nullptr;
}

frmRecvPrg *ShowRecvPrg(int Index)
{
    return static_cast<frmRecvPrg *>(ShowTransferWindow(
        RecvPrgWindow(), [](ProgramTable &table) { return new frmRecvPrg(table, OwnerWindow()); },
        kRecvPrgCaption, Index));
}
