/*
 * Watches the monitor poll for silence and builds what the error message display says.
 * SilenceWatch keeps the time of the oldest unanswered query and of the last poll: the poll's
 * ticks call polled, a reply calls replied, and a pause in polling calls idle. ErrorMessageText
 * stacks its parts in a fixed order, and the smaller functions make the stop and unit-condition
 * lines. ErrorMessageParts lists every text each part can hold, in the same order, so the display
 * can be sized for the longest.
 */
#include "mainwin/LineWatch.h"

#include "mainwin/JogRefusal.h"

#include "link/LineExchange.h"
#include "link/LineOwner.h"
#include "link/LinePort.h"
#include "link/UnitLink.h"
#include "mainwin/MotionLedger.h"
#include "params/ParamExchange.h"
#include "shared/Shared.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"

#include <algorithm>

int SilenceLimitMs(int periodMs)
{
    // For example, a 200 ms period gives 1000, so the 3000 floor holds; a 1000 ms period gives
    // 5000. A negative period counts as 0, which gives 3000.
    return std::max(3000, 5 * std::max(0, periodMs));
}

bool SilenceWatch::polled(qint64 now, int periodMs)
{
    const int limit = SilenceLimitMs(periodMs);
    // Ticks that stopped for longer than the limit mean the poll was switched
    // off meanwhile (a manual command, a dialog): nobody was asked then.
    if (m_lastPoll && now - *m_lastPoll > limit)
        m_since.reset();
    m_lastPoll = now;
    // The count starts at the first poll after a reply, an idle call or a long gap, so the silence
    // is measured from the oldest query still unanswered. With a 1000 ms period and polls every
    // second from 0 and no reply, the poll at 5000 is the first to return true.
    if (!m_since)
        m_since = now;
    return now - *m_since >= limit;
}

void SilenceWatch::replied()
{
    // Only the unanswered start is cleared; the last poll time stays, so a long gap after a reply
    // is still seen.
    m_since.reset();
}

void SilenceWatch::idle()
{
    // Both times are cleared, so the first poll after a pause starts afresh and is not checked for
    // a gap.
    m_since.reset();
    m_lastPoll.reset();
}

QString ErrorMessageText(LineTrouble trouble, const QString &unitMessage, const QString &refusal,
                         const QString &jogRefusal, const QString &moving, const QStringList &lineNotes)
{
    QStringList lines;
    // The line's trouble comes first; None adds no line.
    switch (trouble) {
    case LineTrouble::None: break;
    case LineTrouble::NoReply: lines << QStringLiteral("No reply from the unit."); break;
    case LineTrouble::Closed: lines << LineClosedMessage(); break;
    case LineTrouble::NotOpen: lines << PortNotOpenText(); break;
    }
    for (const QString &text : lineNotes)
        if (!text.isEmpty())
            lines << text;
    // Empty parts are skipped, so the display never shows blank lines. Given only a unit message,
    // it shows that one line.
    for (const QString &text : {moving, refusal, jogRefusal, unitMessage})
        if (!text.isEmpty())
            lines << text;
    return lines.join(u'\n');
}

QString MonitorOffText()
{
    return QStringLiteral("The monitor is off (ScanTime 0): the displays do not follow the unit. "
                          "Option > ScanTime with a period above 0 turns it on.");
}

QString StopName(const QString &control, const QStringList &axes)
{
    return axes.isEmpty() ? control : control + QStringLiteral(" for ") + axes.join(QStringLiteral(", "));
}

QString StopNotSentText(const QString &what, bool portOpen)
{
    return what + (portOpen ? QStringLiteral(" was not sent: the line did not take it.")
                            : QStringLiteral(" was not sent: the port is not open."));
}

QString StopLostWithTheLineText(const QString &what)
{
    return what + QStringLiteral(" was not sent: Com > Port closed the line before the unit read it.");
}

QString StopWentLateText(const QString &what)
{
    return what + QStringLiteral(" went out late, when the unit read again.");
}

QString UnitConditionText(int16_t status, int axis)
{
    const QString letter = AxisLetter(axis);
    // The first set bit wins, in the order 0x01, 0x02, 0x80: a status of 0x83 shows only LIMIT+.
    if (status & 0x01)
        return QStringLiteral("LIMIT+ %1 Axis ").arg(letter);
    if (status & 0x02)
        return QStringLiteral("LIMIT- %1 Axis ").arg(letter);
    if (status & 0x80)
        return QStringLiteral("ALARM  %1 Axis ").arg(letter);
    return {};
}

QList<QStringList> ErrorMessageParts()
{
    // Every name a transfer that holds the line goes by, none included.
    const QStringList transfers{QString(),
                                ProgramTransferName(true),
                                ProgramTransferName(false),
                                ParamTransferName(true),
                                ParamTransferName(false),
                                WindowTransferName(ProgramTransferName(true), kSendPrgCaption),
                                WindowTransferName(ProgramTransferName(false), kRecvPrgCaption)};
    // The unit on any port: of either model, or not told yet.
    QStringList units, otherUnits{QString()};
    // Each port from 1 to 9 is paired with each model, and the other-unit note names the opposite
    // model.
    for (int port = 1; port <= 9; ++port) {
        units << UnitLink::UnitNotToldText(port);
        for (UnitKind unit : {UnitKind::TwoAxis, UnitKind::FourAxis}) {
            units << UnitLink::OtherUnitText(port, unit);
            otherUnits << UnitLink::OtherUnitNoteText(port, unit,
                                                      unit == UnitKind::TwoAxis ? UnitKind::FourAxis : UnitKind::TwoAxis);
        }
    }
    QStringList notes;
    // Each other-unit note is taken with and without the monitor-off note, joined by a newline;
    // the pair of empty texts gives the empty note.
    for (const QString &other : otherUnits)
        for (const QString &monitor : {QString(), MonitorOffText()}) {
            QStringList both;
            for (const QString &text : {other, monitor})
                if (!text.isEmpty())
                    both << text;
            notes << both.join(u'\n');
        }
    QStringList refusals{QString()};
    // Each outcome is joined to every holder: both transfer windows, every transfer name and every
    // unit text.
    for (const QString &outcome : {kNothingSent, kJogNotSent}) {
        for (const QString &holder : {kSendPrgCaption.trimmed(), kRecvPrgCaption.trimmed()})
            refusals << TransferUsesLineText(outcome, holder);
        for (const QString &transfer : transfers)
            refusals << TransferUsesLineText(outcome, {}, transfer);
        for (const QString &unit : units)
            refusals << unit + QStringLiteral(": ") + outcome;
    }
    const QStringList jogRefusals = JogRefusalTexts();
    QStringList stops;
    for (int axis = 0; axis < kAxes; ++axis)
        stops << QStringLiteral("%1 STOP").arg(AxisLetter(axis));
    const QStringList every{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("U")};
    stops << StopName(kHomeStopName, every) << StopName(kDriveStopName, every);
    // Stops are named here with all four axes, which gives the longest form; each is taken with
    // the port open and closed, and as gone late.
    for (const QString &stop : stops) {
        for (bool portOpen : {false, true})
            refusals << StopNotSentText(stop, portOpen);
        refusals << StopWentLateText(stop);
    }
    refusals << kNoHomeSearchStopped << kNoDriveStopped;
    QStringList conditions{QString()};
    for (int axis = 0; axis < kAxes; ++axis)
        for (int16_t status : {0x01, 0x02, 0x80})
            conditions << UnitConditionText(status, axis);
    QStringList troubles;
    // Given only a trouble, ErrorMessageText returns that trouble's line, or empty for None.
    for (LineTrouble trouble : {LineTrouble::None, LineTrouble::NoReply, LineTrouble::Closed, LineTrouble::NotOpen})
        troubles << ErrorMessageText(trouble, {}, {}, {});
    // What may still move when the line went: one axis, or all four.
    const QStringList moving{QString(), MovingWhenLineWentText({0}), MovingWhenLineWentText({0, 1, 2, 3})};
    // The parts come in the order ErrorMessageText stacks them: trouble, notes, moving, refusal,
    // jog refusal, unit condition.
    return {troubles, notes, moving, refusals, jogRefusals, conditions};
}
