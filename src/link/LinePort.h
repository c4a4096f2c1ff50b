#pragma once
// The one line as the windows below the main window reach it: the main
// window hands in the line's owner when it creates it, and takes it back
// when it goes.

#include <QString>

class MSComm;
class UnitLink;

void SetLineLink(UnitLink *link);
// The line's owner and its port; nullptr while there is no main window.
UnitLink *LineLink();
MSComm *LinePort();

// "The port is not open.": what is said while no port is open.
QString PortNotOpenText();

// The transfer menus and windows start nothing while the port is closed, or
// while its unit is not known to be of the program's model: true when it is
// open and its unit the program's, else false after telling the operator.
bool PortOpenOrTell();
