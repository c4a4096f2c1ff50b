#pragma once
// The program's start, from its arguments to the title window.

#include <QStringList>

// Takes the program folder from `--home DIR` (made when missing), claims it
// and shows the title window, which hands over to the main window. False,
// with nothing opened, when that folder cannot be made or another copy runs
// on it (the operator has been told): the program is then to end.
bool StartProgram(const QStringList &arguments);
