// The program transfer menus of the main window: on the 4-axis unit they
// open the download or upload window for the chosen axes, in front of the
// wait window for the moment that takes; on the 2-axis unit they transfer
// the program at once. The "All" entries put the parameters before the
// program.

#include "link/LineOwner.h"
#include "link/LinePort.h"
#include "link/MonitorHold.h"
#include "mainwin/frmMain.h"
#include "params/ParamExchange.h"
#include "platform/Timer.h"
#include "platform/frmMessage.h"
#include "shared/Shared.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"

#include <QProgressBar>

namespace {

QString waitTitle(bool download)
{
    return download ? QStringLiteral("Data download PRGRAM") : QStringLiteral("Data upload PROGRAM");
}

// `afterParameters`: the window is the program part of an "All" entry.
void openProgramWindow(frmMain &m, bool download, int Index, bool afterParameters)
{
    // The wait window of a transfer running meanwhile (whose line refuses
    // this window's Start) is neither retitled nor closed under it.
    const bool ownWaitWindow = !TransferRunning();
    if (ownWaitWindow) {
        SetMessageLine1(waitTitle(download));
        ShowMessageWindow();
    }
    MonitorHold monitor;
    if (Index >= 0 && Index <= kAxes) {
        TransferWindow *window = download ? static_cast<TransferWindow *>(ShowSendPrg(Index)) : ShowRecvPrg(Index);
        if (window && afterParameters)
            window->ParametersWentFirst();
    }
    m.Link->PositionReplyPending = 0;
    m.Link->SpeedReplyPending = 0;
    // The monitor runs again (unless the I/O window polls); the window's
    // hold on the line keeps it quiet until the window closes.
    monitor.resume();
    m.ProgressBar1->setValue(0);
    if (ownWaitWindow)
        UnloadMessageWindow();
}

// `afterParameters`: the program part of an "All" entry, whose parameters
// went first.
void programMenu(frmMain &m, bool download, int Index, bool afterParameters = false)
{
    if (CurrentUnitKind() == UnitKind::FourAxis) {
        openProgramWindow(m, download, Index, afterParameters);
        return;
    }
    if (!PortOpenOrTell())
        return;
    m.RunProgramTransfer2(download, Index, waitTitle(download), afterParameters);
}

// What an "All" download whose parameters did not go whole says of its program.
const QString kProgramNotSent = QStringLiteral("The program was not sent.");

// The parameter half of an "All" entry went through; it has told the
// operator why not, but for a closed port, which is told here.
bool parametersTravelled(ParamTransferResult result)
{
    if (result == ParamTransferResult::PortClosed)
        PortOpenOrTell();
    return result == ParamTransferResult::Done;
}

} // namespace

void frmMain::mnuZT260DoProgItem_Click(int Index)
{
    programMenu(*this, true, Index);
}

void frmMain::mnuZT260UpProgitem_Click(int Index)
{
    programMenu(*this, false, Index);
}

void frmMain::mnuZT260DoAll_Click()
{
    if (CurrentUnitKind() == UnitKind::TwoAxis) {
        DownloadAll2(waitTitle(true));
        return;
    }
    if (parametersTravelled(RunParamDownLoad(0, kProgramNotSent)))
        programMenu(*this, true, 0, true);
}

void frmMain::mnuZT260UpAll_Click()
{
    if (parametersTravelled(RunParamUpLoad(0, QStringLiteral("The program was not read."))))
        programMenu(*this, false, 0, true);
}
