#pragma once
// Small helpers shared by the main window's manual and drive handlers.

#include "link/LineOwner.h"
#include "link/MonitorHold.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmIo.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QString>
#include <QTimer>

#include <optional>

// "SPD " followed by one comma per axis place before the value.
inline QString SpeedPrefix(int axis)
{
    return QStringLiteral("SPD ") + QString(axis, u',');
}

// A drive or stop command: mnemonic, blank, axis letter, then `tail` and CR.
inline QString AxisCommand(const char *mnemonic, int axis, const QString &tail = {})
{
    return QLatin1String(mnemonic) + u' ' + AxisLetter(axis) + tail + u'\r';
}

// Taken around the writes of a stop, which goes out whatever holds the line.
// With the line free the monitor pauses for it and, with `dropInput`, unread
// input is thrown away, as for any manual command. While a transfer or a
// drive start holds the line it does neither: the reply the holder waits for
// stays where it is, and the monitor stays as the holder keeps it. The unit
// answers no stop, so nothing comes back that the holder could take for its
// own reply.
class StopWrite
{
public:
    StopWrite(MSComm &port, bool dropInput)
    {
        if (LineHeld())
            return;
        m_pause.emplace();
        if (dropInput)
            port.setInBufferCount(0);
    }

private:
    std::optional<MonitorHold> m_pause;
};

inline const QString &ValueRefused()
{
    static const QString text = QStringLiteral("Value can't configure it.");
    return text;
}
