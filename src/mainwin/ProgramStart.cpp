#include "mainwin/ProgramStart.h"

#include "mainwin/frmTopTitle.h"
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
    auto *title = new frmTopTitle;
    title->Form_Load();
    return true;
}
