#pragma once
// The main window's roads that halt an axis, for the tests that take one
// while something else holds the line: what each needs standing on the X
// axis (a drive to pause or end, a tick, a jog mode), how the operator takes
// it and the line it puts on the wire. An end asks first; the caller's
// scripted dialogs answer.

#include "mainwin/frmMain.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

enum class StopRoad { AxisStop, ScanJogRelease, HomeStop, ProgramPause, ProgramEnd, IndexPause, IndexEnd };

struct StopRoadCase {
    StopRoad road;
    const char *name;
    const char *line;    // on the wire, without CR
    const char *flags;   // X's drive flags afterwards (DriveFlags)
};

inline const StopRoadCase kStopRoads[] = {
    {StopRoad::AxisStop, "X STOP", "STO X", ""},
    {StopRoad::ScanJogRelease, "Scan jog released", "STO X", ""},
    {StopRoad::HomeStop, "home search Stop", "OGE X", ""},
    {StopRoad::ProgramPause, "Program Stop", "PST X", "11"},
    {StopRoad::ProgramEnd, "Program Stop on a paused drive", "EDP X", "00"},
    {StopRoad::IndexPause, "Index Stop", "IST X", "11"},
    {StopRoad::IndexEnd, "Index Stop on a paused drive", "EDI X", "00"},
};

inline void PrepareStop(frmMain &m, StopRoad road)
{
    const bool program = road == StopRoad::ProgramPause || road == StopRoad::ProgramEnd;
    const bool index = road == StopRoad::IndexPause || road == StopRoad::IndexEnd;
    SetOption(m.Option1, road == StopRoad::ScanJogRelease);
    SetOption(m.Option2, road != StopRoad::ScanJogRelease);
    m.HomeAxisX->setChecked(road == StopRoad::HomeStop);
    SetOption(m.Option13, program);
    SetOption(m.Option12, index);
    m.PrgAxisX->setChecked(program || index);
    m.ProgramStarted[0] = m.ProgramActive[0] = program ? 1 : 0;
    m.ProgramPaused[0] = road == StopRoad::ProgramEnd ? 1 : 0;
    m.IndexActive[0] = index ? 1 : 0;
    m.IndexPaused[0] = road == StopRoad::IndexEnd ? 1 : 0;
}

inline void PressStop(frmMain &m, StopRoad road)
{
    switch (road) {
    case StopRoad::AxisStop:
        m.X_STOP_SW->click();
        return;
    case StopRoad::ScanJogRelease:
        m.JogSW_Release(0);
        return;
    case StopRoad::HomeStop:
        m.Command6->click();
        return;
    case StopRoad::ProgramPause:
    case StopRoad::ProgramEnd:
    case StopRoad::IndexPause:
    case StopRoad::IndexEnd:
        m.PrgStop->click();
        return;
    }
}

// X's drive flags of the road's drive kind: active and paused ("11" paused,
// "00" ended); empty for a road that drives nothing.
inline QString DriveFlags(const frmMain &m, StopRoad road)
{
    switch (road) {
    case StopRoad::ProgramPause:
    case StopRoad::ProgramEnd:
        return QStringLiteral("%1%2").arg(m.ProgramActive[0]).arg(m.ProgramPaused[0]);
    case StopRoad::IndexPause:
    case StopRoad::IndexEnd:
        return QStringLiteral("%1%2").arg(m.IndexActive[0]).arg(m.IndexPaused[0]);
    default:
        return {};
    }
}
