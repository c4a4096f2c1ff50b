#pragma once
// Watching the line from the main window: when the monitor poll has had no
// reply for too long, and what the error message display shows when the line
// is in trouble and the unit reports a limit or an alarm at the same time.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <optional>

// The longest silence of a polled unit, in ms, before the operator is told:
// three seconds or five monitor periods, whichever is longer.
int SilenceLimitMs(int periodMs);

// Counts how long the monitor poll has asked without an answer. Times are
// milliseconds of a monotonic clock.
class SilenceWatch
{
public:
    // The poll asks at `now`. True when no reply has come for the limit of
    // `periodMs` since the first query that is still unanswered.
    bool polled(qint64 now, int periodMs);
    // A reply came: the unit is not silent.
    void replied();
    // The poll asked nothing (port closed, the line held by another
    // operation): no silence is counted until it asks again.
    void idle();

private:
    std::optional<qint64> m_since;      // the first query not answered since
    std::optional<qint64> m_lastPoll;
};

// NotOpen: the port chosen last did not open, so no line is open at all.
enum class LineTrouble { None, NoReply, Closed, NotOpen };

// The display's text: the line's trouble first, then the notes on the line
// and the monitor (a unit of the other model, the monitor off), then what may
// still be moving out of reach (`moving`), then a command refused for the
// line's sake, then the jogs refused for the jog's own sake (no Jog Mode, no
// speed to move at; JogRefusal.h), then the unit's own limit or alarm message
// (the last one known), so that none hides another.
QString ErrorMessageText(LineTrouble trouble, const QString &unitMessage, const QString &refusal = {},
                         const QString &jogRefusal = {}, const QString &moving = {},
                         const QStringList &lineNotes = {});

// The note while the monitor period is 0: the displays no longer follow the
// unit, and how to turn the monitor on again.
QString MonitorOffText();

// What a command refused for the line's sake did not do, as the display
// ends the refusal.
inline const QString kNothingSent = QStringLiteral("nothing was sent.");
inline const QString kJogNotSent = QStringLiteral("the jog was not sent.");

// The stop controls that stop the ticked axes, as the operator is told of them.
inline const QString kHomeStopName = QStringLiteral("Home search Stop");
inline const QString kDriveStopName = QStringLiteral("Program/Index Stop");

// The note when a frame's Stop reached no axis, and so sent nothing: no box
// is ticked and nothing the program started in that frame runs (or, for a
// drive, stands paused).
inline const QString kNoHomeSearchStopped =
    QStringLiteral("No axis is ticked and none is running a home search started here: nothing was stopped.");
inline const QString kNoDriveStopped =
    QStringLiteral("No axis is ticked and none has a program or index drive started here: nothing was stopped.");

// A stop control named for the operator with the axes it stops:
// "Home search Stop for X, Z", or the control alone without axes.
QString StopName(const QString &control, const QStringList &axes);
// The display's note for a stop the line did not take: `what` (StopName, or
// "X STOP") and why, the port closed or the write refused.
QString StopNotSentText(const QString &what, bool portOpen);
// A stop owed on a line that Com > Port closed before the unit read it.
QString StopLostWithTheLineText(const QString &what);
// The note once a stop the line kept (the unit read nothing) has gone out.
QString StopWentLateText(const QString &what);

// The unit's message for the first limit or alarm condition in the status
// byte of `axis` (X LIMIT+, X LIMIT-, X ALARM); empty when it shows none.
QString UnitConditionText(int16_t status, int axis);

// Every text the display can be given, each at its longest, in the parts
// ErrorMessageText stacks: the troubles of the line, what may still move,
// the refusals (for a running transfer, or naming the transfer window that
// keeps the line, and the stops not sent), the jog refusals and the limit or
// alarm messages; each part holds the empty text too.
QList<QStringList> ErrorMessageParts();
