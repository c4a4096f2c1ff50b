// Handlers of the main window's menus and of its buttons that open the other
// working windows.

#include "datafile/frmFile.h"
#include "mainwin/ManualSend.h"
#include "mainwin/SmallDialogs.h"
#include "mainwin/frmMain.h"
#include "link/LineOwner.h"
#include "link/LinePort.h"
#include "link/MonitorHold.h"
#include "mainwin/frmIo.h"
#include "params/frmDataGrid1.h"
#include "params/frmScaleSetup.h"
#include "platform/Dialogs.h"
#include "platform/MSComm.h"
#include "program/frmPrgEdit.h"
#include "program/frmPrgEdit2.h"
#include "shared/NumberText.h"
#include "shared/RefusalText.h"
#include "shared/Shared.h"
#include "shared/UnitKind.h"

#include <QAction>
#include <QPushButton>

void frmMain::wireMenus()
{
    for (int i : {1, 2, 7})
        connect(mnufileitem[i], &QAction::triggered, this, [this, i] { mnufileitem_Click(i); });
    // A ticked item toggles itself before its handler runs: the handler sets
    // the ticks itself, and a refused choice leaves them as they were.
    for (int i = 0; i < 9; ++i)
        connect(mnuComItem[i], &QAction::triggered, this, [this, i](bool checked) {
            mnuComItem[i]->setChecked(!checked);
            mnuComItem_Click(i);
        });
    for (int i = 0; i < 3; ++i)
        connect(mnuBPS[i], &QAction::triggered, this, [this, i](bool checked) {
            mnuBPS[i]->setChecked(!checked);
            mnuBPS_Click(i);
        });
    for (int i = 0; i < 2; ++i)
        connect(mnuOptionItem[i], &QAction::triggered, this, [this, i] { mnuOptionItem_Click(i); });
    connect(mnuhelpItem[0], &QAction::triggered, this, [this] { mnuhelpItem_Click(0); });
    for (int i = 0; i < 5; ++i) {
        // Chosen from the menu, a parameter transfer on a closed port says
        // why nothing happens, as the grid's transfer menus do.
        connect(mnuZT260UpParamItem[i], &QAction::triggered, this, [this, i] {
            if (PortOpenOrTell())
                mnuZT260UpParamItem_Click(i);
        });
        connect(mnuZT260DoParamItem[i], &QAction::triggered, this, [this, i] {
            if (PortOpenOrTell())
                mnuZT260DoParamItem_Click(i);
        });
        connect(mnuZT260DoProgItem[i], &QAction::triggered, this, [this, i] { mnuZT260DoProgItem_Click(i); });
        connect(mnuZT260UpProgitem[i], &QAction::triggered, this, [this, i] { mnuZT260UpProgitem_Click(i); });
    }
    connect(mnuZT260UpAll, &QAction::triggered, this, &frmMain::mnuZT260UpAll_Click);
    connect(mnuZT260DoAll, &QAction::triggered, this, &frmMain::mnuZT260DoAll_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMain::Command5_Click);
    connect(AbsPoSet, &QPushButton::clicked, this, &frmMain::AbsPoSet_Click);
}

void frmMain::mnufileitem_Click(int Index)
{
    if (Index == 1 || Index == 2) {
        g.FileMode = int16_t(Index);
        ShowFileWindow();
    } else if (Index == 7) {
        CloseProgram();
    }
}

void frmMain::mnuComItem_Click(int Index)
{
    if (Index < 0 || Index > 8)
        return;
    // A transfer would go on with another unit.
    if (!MayChangeTransferData())
        return;
    for (QAction *item : mnuComItem)
        item->setChecked(false);
    // What this program set moving on the old line is stopped while it can
    // still be reached: on another port nothing would stop it.
    if (MSComm1->PortOpen()) {
        StopAllStarted();
        MSComm1->setPortOpen(false);
    }
    // Stops the old line never took are told past the new port's opening,
    // for as long as what they were to stop may still move.
    const StopsLost lost{m_stopsDroppedWhat, m_stopsDroppedWhat.isEmpty() ? QList<int>() : AxesThatMayMove()};
    // What the displays show was said by the unit on the old line: last
    // known, until a unit of the program's model answers on the new one.
    showLastKnown(true);
    int error = MSComm1->setCommPort(Index + 1);
    if (error == 0) {
        mnuComItem[Index]->setChecked(true);
        error = MSComm1->setPortOpen(true);
    }
    if (error == 0) {
        // A new line: what the display said of the old one no longer holds.
        // The unit there may not be the one the program runs for: it is
        // asked, and gets nothing else until it has answered as that model.
        ClearErrorMessage();
        if (!lost.whats.isEmpty()) {
            m_stopsLost = lost;
            showErrorMessage();
        }
        Link->AskUnitModel();
        return;
    }
    // Only an invalid port and a device this user may not open are put in
    // words here; every failure names the device and the system's reason,
    // since the number alone does not tell which device failed or why.
    const bool worded = error == MSComm::InvalidPortNumber || error == MSComm::PortNoAccess;
    const QString detail = MSComm1->FailureDetail();
    const QString text = worded ? PortErrorText(error, detail)
                                : QStringLiteral("Error No.") + SignedForm(error) + QStringLiteral(". \n") + detail;
    // No port is open now: the display says so until one opens.
    SetLineTrouble(LineTrouble::NotOpen);
    MsgBox(text, MsgButtons::Ok, QStringLiteral("Error Message"));
}

void frmMain::mnuBPS_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    if (!MayChangeTransferData())
        return;
    SpeedTicks before;
    for (int i = 0; i < 3; ++i) {
        before[size_t(i)] = mnuBPS[i]->isChecked();
        mnuBPS[i]->setChecked(i == Index);
    }
    // The window puts the ticks back when it sends nothing.
    if (MSComm1->PortOpen())
        ShowChgComWindow(before);
}

void frmMain::mnuOptionItem_Click(int Index)
{
    if (Index == 1) {
        ShowScaleSetupWindow();
        return;
    }
    if (Index != 0)
        return;
    // The input box would hold a running transfer until answered: refused
    // before it opens.
    if (!MayWaitOrTell())
        return;
    QString refused;
    {
        MonitorHold monitor;
        const QString answer = InputBox(QStringLiteral(" Monitoring Period (msec) "),
                                        QStringLiteral(" ZT260A/ZT460A"), QString::number(Timer1->interval()));
        if (!answer.isEmpty()) {
            // A period the timer cannot take leaves the period as it was.
            const double v = RoundHalfEven(LeadingNumber(answer));
            if (v >= 0 && v <= 65535)
                Timer1->setInterval(int(v));
            else
                refused = ScanTimeRefusedText(answer, Timer1->interval());
        }
        // Back on at the end of the hold, as the operator expects after
        // setting a period.
    }
    // Told with the monitor polling again: the box holds nothing up.
    if (!refused.isEmpty())
        MsgBox(refused, MsgButtons::Ok, QStringLiteral(" ZT260A/ZT460A"), MsgIcon::Exclamation);
}

QString ScanTimeRefusedText(const QString &answer, int periodMs)
{
    return WithReason(ValueRefused(), QStringLiteral("The monitoring period takes 0 to 65535 ms, not \"%1\": "
                                                     "it stays %2 ms.")
                                          .arg(answer)
                                          .arg(periodMs));
}

void frmMain::mnuhelpItem_Click(int Index)
{
    if (Index == 0)
        ShowVersionWindow();
}

void frmMain::Command1_Click()
{
    ShowIoWindow();
}

void frmMain::Command4_Click()
{
    if (CurrentUnitKind() == UnitKind::FourAxis)
        ShowPrgEdit2();
    else
        ShowPrgEdit();
}

void frmMain::Command5_Click()
{
    ShowDataGridWindow();
}
