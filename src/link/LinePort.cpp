/*
 * Keeps the UnitLink the main window hands in and gives its port, or null while none is set.
 * PortOpenOrTell gates transfer starts and tells the operator in a box when the port is closed or
 * its unit is refused.
 */
#include "link/LinePort.h"

#include "link/LineOwner.h"
#include "link/UnitLink.h"
#include "platform/Dialogs.h"
#include "platform/MSComm.h"

namespace {
UnitLink *lineLink = nullptr;
}

void SetLineLink(UnitLink *link)
{
    lineLink = link;
}

UnitLink *LineLink()
{
    return lineLink;
}

MSComm *LinePort()
{
    return lineLink ? &lineLink->port() : nullptr;
}

QString PortNotOpenText()
{
    return QStringLiteral("The port is not open.");
}

bool PortOpenOrTell()
{
    MSComm *port = LinePort();
    if (!port || !port->PortOpen()) {
        MsgBox(PortNotOpenText(), MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"),
               MsgIcon::Information);
        return false;
    }
    // A transfer of the program's model goes to no unit of another.
    if (!LineUnitRefusal().isEmpty()) {
        MsgBox(LineUnitRefusal() + QStringLiteral(": nothing was started."), MsgButtons::Ok,
               QStringLiteral("ZT260A/ZT460A"), MsgIcon::Exclamation);
        return false;
    }
    return true;
}
