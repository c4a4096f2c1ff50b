#include "mainwin/ProgramStart.h"

#include "mainwin/frmMain.h"
#include "mainwin/frmTopTitle.h"
#include "platform/EndSignals.h"
#include "platform/AppInfo.h"
#include "platform/FolderClaim.h"

#include <QApplication>
#include <QDir>

bool StartProgram(const QStringList &arguments)
{
    const qsizetype home = arguments.indexOf(QStringLiteral("--home"));
    if (home >= 0 && home + 1 < arguments.size())
        SetAppPath(QDir(arguments[home + 1]).absolutePath());
    // Made when missing and claimed before anything in the folder is opened
    // (the settings file with the port it chooses, the databases, the lamp
    // pictures).
    if (!ClaimProgramFolder())
        return false;
    // The program ends from the main window (it saves its settings first).
    QApplication::setQuitOnLastWindowClosed(false);
    // A signal closes it as File > Exit does, without a question; before
    // the main window there is nothing to stop or save.
    WatchEndSignals([](int) {
        if (frmMain *main = MainWindow())
            main->CloseProgramUnasked();
        else
            EndProgram();
    });
    // Ended by Qt (its display gone), with no event loop left to close.
    AtProcessExit([] {
        if (frmMain *main = MainWindow())
            main->ProcessExits();
    });
    auto *title = new frmTopTitle;
    title->Form_Load();
    return true;
}
