#pragma once
// What the program has set moving on the unit and not yet stopped or seen
// end: the one record every way out of the program asks for the stops it
// owes, and the line's trouble for the axes that may still be moving.
//
// A jog started by a jog line ("JOG +X") runs until a stop of its axis goes
// out. A preset jog ("PIC"), a home search ("HOM") and an index drive
// ("IDX") end by themselves; one counts as ended once the unit has reported
// its axis standing (speed 0) in two speed replies in a row, both asked
// after the start. "After the start" is known by the status queries: the
// unit answers in order, so a speed reply that comes after the answer to a
// status query written after the start was itself asked after the start.
//
// Every kind has its stop, or none: a program or index drive stored in the
// unit runs on as the unit's own when the program ends, and is only named
// when the line goes. A kind added later names its stop here and is stopped
// at every end.
//
//     ledger.Started(0, Motion::Preset, link.StatusAsked());
//     ...
//     for (const OwedStop &stop : ledger.StopsOwed())
//         if (send(stop.writes))   // {"STO X\r"}
//             ledger.Went(stop);

#include "link/UnitLink.h"   // AxisWords
#include "shared/Shared.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class Motion { Jog, Preset, Home, IndexDrive };

// A stop: the writes that put its line on the wire (CR included), the axes
// it stops and the kinds of motion it ends on them, and how the operator
// knows it ("X STOP", "Home search Stop for X, Z").
struct OwedStop {
    QList<int> axes;
    QList<Motion> ends;
    QStringList writes;
    QString what;
};

// The axis's STOP ("STO X"): it ends a jog and a preset jog.
OwedStop AxisStop(int axis);
// The home search Stop for `axes` ("OGE XZ"). Without an axis it would be
// "OGE " alone, which stops nothing: the frame never sends that.
OwedStop HomeStop(const QList<int> &axes);

class MotionLedger
{
public:
    // The line that starts `kind` on `axis` went out; `statusAsked`: the
    // status queries written so far (UnitLink::StatusAsked).
    void Started(int axis, Motion kind, quint64 statusAsked);
    // `kind` on `axis` ended: its stop, or a pause, went out.
    void Stopped(int axis, Motion kind);
    // The stop went out.
    void Went(const OwedStop &stop);
    // A status reply came that answers status query number `answered`
    // (UnitLink::StatusAnswered).
    void StatusAnswered(quint64 answered);
    // A speed reply came.
    void SpeedsReported(const AxisWords &speeds);

    // Whether `kind` runs on `axis` as far as the program knows.
    bool Running(int axis, Motion kind) const;
    // The axes, X to U, on which `kind` runs as far as the program knows.
    QList<int> RunningAxes(Motion kind) const;
    // The axes on which something the program set moving may still move.
    QList<int> MovingAxes() const;
    // The stops of everything still running that has a stop, in the order
    // X to U: one "STO" line per jogging axis, one "OGE" line for every axis
    // whose home search runs.
    QList<OwedStop> StopsOwed() const;
    // The home search Stop of the frame: the ticked axes and every axis whose
    // home search the program started and has not seen end, so that a box
    // unticked after Run leaves no search running. Its axes are empty when
    // there is none: the frame then sends nothing.
    OwedStop HomeStopReaching(const QList<int> &ticked) const;

private:
    struct Run {
        bool on = false;
        quint64 askedAtStart = 0;   // status queries written before the start
        bool afterStart = false;    // a status reply to a query written after it came
        int standing = 0;           // speed replies in a row since then showing speed 0
    };
    Run *run(int axis, Motion kind);
    const Run *run(int axis, Motion kind) const;
    static constexpr int kKinds = 4;
    std::array<std::array<Run, kKinds>, kAxes> m_runs{};
};

// The operator's note for the axes that may still move when the line went:
// "X was moving when the line went: it may still be moving; stop it at the
// machine." Empty for no axis.
QString MovingWhenLineWentText(const QList<int> &axes);
