/*
 * Sets up and tears down the transfer test fixture. The program table is opened in the member
 * initializer; home and dialogs are declared before table, so they are constructed by then.
 */
#include "ProgramState.h"
#include "TransferRig.h"

#include "mainwin/SettingsFile.h"
#include "mainwin/frmIo.h"
#include "mainwin/frmMain.h"
#include "platform/MSComm.h"
#include "platform/frmMessage.h"
#include "shared/Shared.h"
#include "transfer/TransferWindow.h"
#include "transfer/frmMsgPrgDoUp.h"

#include <QPushButton>

namespace {
ProgramTable &openedTable(UnitKind kind)
{
    // Shared state is reset to start values before the model is set, so no earlier test reaches
    // the table opened here; a refused open aborts the run.
    ResetProgramState();
    SetStartValues();
    g.UnitModel = ModelText(kind);
    ProgramTable &table = ProgramTableOf(kind);
    if (const auto refused = table.Open())
        qFatal("program table not opened: %s", qPrintable(*refused));
    return table;
}
} // namespace

TransferRig::TransferRig(UnitKind kind) : table(openedTable(kind)), main(std::make_unique<frmMain>()), kind(kind) {}

TransferRig::~TransferRig()
{
    UnloadMsgPrgDoUp();
    UnloadMessageWindow();
    main.reset();   // takes the transfer windows with it
    sim.reset();
    CloseProgramTables();
}

bool TransferRig::connect(const QStringList &options)
{
    sim = std::make_unique<UnitSim>(QStringList{"--model", ModelText(kind)} + options);
    if (!sim->isReady())
        return false;
    MSComm &port = *main->MSComm1;
    // Port 1 is the one UnitSim installs as ZT_COM1 by default; the chain stops at the first step
    // that fails.
    return port.setCommPort(1) == MSComm::NoError && port.setSettings(QStringLiteral("9600,N,8,1")) == MSComm::NoError
           && port.setPortOpen(true) == MSComm::NoError;
}

QStringList TransferRig::received()
{
    // A failed sync comes back as a one-line list that no expected list of received lines matches.
    if (!sim || !sim->sync())
        return {QStringLiteral("the unit did not answer sync")};
    return sim->rxLines();
}

void CancelInDialog(frmMsgPrgDoUp *dialog, bool closeBox)
{
    dialog->StopBotton->click();
    if (closeBox)
        dialog->close();
    else
        dialog->CancelBotton->click();
}

void SendableParameters()
{
    const QStringList values{"1", "2", "3", "8000", "100", "200", "400", "1", "65535", "256", "8000", "1", "-5"};
    for (int a = 0; a < kAxes; ++a)
        for (int i = 0; i < values.size(); ++i)
            g.ParamTable[size_t(a)][size_t(i)] = values[i];
}
