/*
 * Keeps one Run record per axis and motion kind. Started fills a record with the status-query
 * count; StatusAnswered marks it once a later query is answered; SpeedsReported clears records of
 * self-ending kinds after two zero-speed replies in a row. Stopped and Went clear records
 * directly. The query methods read the same table to build the stops still owed and to list the
 * axes that may still be moving.
 */
#include "mainwin/MotionLedger.h"

#include "mainwin/LineWatch.h"

namespace {

// A kind that ends by itself is seen ended by the speed replies.
bool endsByItself(Motion kind)
{
    // Preset, Home and IndexDrive all count as self-ending here; only Jog waits for its stop.
    return kind != Motion::Jog;
}

// Two replies in a row: one reply of an axis that has just started, or
// stands for a moment within a home search, does not end it.
constexpr int kStandingReplies = 2;

} // namespace

// Returns null for an axis or kind out of range, so Started, Stopped and Running ignore such calls
// instead of indexing past the array.
MotionLedger::Run *MotionLedger::run(int axis, Motion kind)
{
    const int k = int(kind);
    if (axis < 0 || axis >= kAxes || k < 0 || k >= kKinds)
        return nullptr;
    return &m_runs[size_t(axis)][size_t(k)];
}

const MotionLedger::Run *MotionLedger::run(int axis, Motion kind) const
{
    // The const overload reuses the non-const bounds check and writes nothing through the pointer.
    return const_cast<MotionLedger *>(this)->run(axis, kind);
}

void MotionLedger::Started(int axis, Motion kind, quint64 statusAsked)
{
    if (Run *r = run(axis, kind))
        *r = Run{true, statusAsked, false, 0};
}

void MotionLedger::Stopped(int axis, Motion kind)
{
    if (Run *r = run(axis, kind))
        *r = Run{};
}

void MotionLedger::StatusAnswered(quint64 answered)
{
    // The comparison is strictly greater. With askedAtStart 5, the answer to query 5 was written
    // before the start and leaves afterStart false; the answer to query 6 sets it.
    for (auto &axis : m_runs)
        for (Run &r : axis)
            if (r.on && answered > r.askedAtStart)
                r.afterStart = true;
}

void MotionLedger::SpeedsReported(const AxisWords &speeds)
{
    for (int a = 0; a < kAxes; ++a) {
        const auto speed = speeds[size_t(a)];
        for (int k = 0; k < kKinds; ++k) {
            Run &r = m_runs[size_t(a)][size_t(k)];
            if (!r.on || !r.afterStart || !endsByItself(Motion(k)))
                continue;
            // A field that did not convert tells nothing either way.
            if (!speed)
                continue;
            // Any nonzero speed resets the count: replies 0, 3, 0, 0 count 1, 0, 1, 2, and the run
            // ends at the fourth.
            r.standing = *speed == 0 ? r.standing + 1 : 0;
            if (r.standing >= kStandingReplies)
                r = Run{};
        }
    }
}

bool MotionLedger::Running(int axis, Motion kind) const
{
    const Run *r = run(axis, kind);
    return r && r->on;
}

QList<int> MotionLedger::RunningAxes(Motion kind) const
{
    QList<int> axes;
    for (int a = 0; a < kAxes; ++a)
        if (Running(a, kind))
            axes << a;
    return axes;
}

QList<int> MotionLedger::MovingAxes() const
{
    QList<int> axes;
    // The break yields one entry per axis, however many kinds run on it.
    for (int a = 0; a < kAxes; ++a)
        for (const Run &r : m_runs[size_t(a)])
            if (r.on) {
                axes << a;
                break;
            }
    return axes;
}

void MotionLedger::Went(const OwedStop &stop)
{
    for (int a : stop.axes)
        for (Motion kind : stop.ends)
            Stopped(a, kind);
}

QList<OwedStop> MotionLedger::StopsOwed() const
{
    QList<OwedStop> stops;
    // Jog and Preset share the axis STOP, so an axis running both yields one AxisStop.
    for (int a = 0; a < kAxes; ++a)
        if (Running(a, Motion::Jog) || Running(a, Motion::Preset))
            stops.push_back(AxisStop(a));
    const QList<int> homing = RunningAxes(Motion::Home);
    if (!homing.isEmpty())
        stops.push_back(HomeStop(homing));
    return stops;
}

OwedStop MotionLedger::HomeStopReaching(const QList<int> &ticked) const
{
    QList<int> axes;
    // Axes come out in X-to-U order and each only once, even when `ticked` repeats or reorders
    // them.
    for (int a = 0; a < kAxes; ++a)
        if (ticked.contains(a) || Running(a, Motion::Home))
            axes << a;
    return HomeStop(axes);
}

OwedStop AxisStop(int axis)
{
    return {{axis}, {Motion::Jog, Motion::Preset}, {QStringLiteral("STO ") + AxisLetter(axis) + u'\r'},
            AxisLetter(axis) + QStringLiteral(" STOP")};
}

OwedStop HomeStop(const QList<int> &axes)
{
    QStringList letters;
    for (int a : axes)
        letters << AxisLetter(a);
    // One write a letter, as the home search Stop writes its line.
    return {axes, {Motion::Home}, QStringList{QStringLiteral("OGE ")} + letters + QStringList{QStringLiteral("\r")},
            StopName(kHomeStopName, letters)};
}

QString MovingWhenLineWentText(const QList<int> &axes)
{
    QStringList letters;
    for (int a : axes)
        letters << AxisLetter(a);
    if (letters.isEmpty())
        return {};
    if (letters.size() == 1)
        return QStringLiteral("%1 was moving when the line went: it may still be moving; stop it at the machine.")
            .arg(letters.first());
    // Three letters X, Y, Z become "X, Y and Z".
    const QString names = letters.mid(0, letters.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
                          + letters.last();
    return QStringLiteral("%1 were moving when the line went: they may still be moving; stop them at the machine.")
        .arg(names);
}
