// Evaluation of the unit's status reply in the main window: the program
// running flags, the first limit or alarm message and the RUN lamps; and the
// error message display that shows that message with the line's trouble.

#include "mainwin/frmMain.h"
#include "link/ReplyFields.h"
#include "platform/Lamp.h"
#include "shared/Shared.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

void frmMain::EvaluateStatus(const QString &line)
{
    const bool fourAxis = CurrentUnitKind() == UnitKind::FourAxis;
    const StatusFields f = LocateStatusFields(line, fourAxis);
    m_motion.StatusAnswered(Link->StatusAnswered());

    // Every axis's running flag follows its own byte (4-axis unit only).
    if (fourAxis) {
        for (int a = 0; a < f.axes; ++a)
            if (f.status[a]) {
                ProgramActive[a] = (*f.status[a] & 0x20) ? 1 : 0;
                // Reported running, or not running in answer to a query
                // written after the start: from now on the unit says. A
                // drive started here that ended before it was ever reported
                // running is ended for the PC by the next end check, as one
                // seen running is: else a Step would never start it again.
                if (ProgramActive[a] == 1 || Link->StatusAnswered() > m_statusAskedAtRun[size_t(a)]) {
                    if (ProgramActive[a] == 0 && ProgramUnreported[a] == 1 && ProgramStarted[a] == 1)
                        ProgramWasActive = 1;
                    ProgramUnreported[a] = 0;
                }
            }
    } else {
        SeeTwoAxisDrivesEnd(f.port);
    }

    // The first condition in the order X LIMIT+, X LIMIT-, X ALARM, Y ... is
    // the one message shown. A byte that did not convert leaves the message
    // as it was, since nothing is known of that axis.
    bool known = true;
    QString message;
    for (int a = 0; a < f.axes && message.isEmpty(); ++a) {
        if (!f.status[a]) {
            known = false;
            break;
        }
        message = UnitConditionText(*f.status[a], a);
    }
    if (known || !message.isEmpty())
        ShowUnitMessage(message);

    // A port field that does not convert counts as 0: all RUN lamps off.
    const int32_t port = f.port.value_or(0);
    for (int a = 0; a < kAxes; ++a)
        if (Lamp *lamp = runLamp(a))
            lamp->setLit(port & (0x20000 << a));

    MonitorState = 3;
}

void frmMain::SeeTwoAxisDrivesEnd(std::optional<int32_t> port)
{
    // The 2-axis unit tells no program drive in its status bytes; its RUN
    // output of the axis is lit while the drive runs. A drive set running
    // from here, seen lit in answer to a query written after that, and then
    // seen dark has ended: the monitor then ends it as it ends a 4-axis
    // drive. A RUN output never seen lit tells nothing (a unit that does not
    // light it, or a drive too short to be seen), so such a drive is never
    // ended from here. One paused or stepped from here is left alone: the
    // pause is not its end. A port field that did not convert tells nothing.
    if (!port)
        return;
    for (int a = 0; a < AxisCount(UnitKind::TwoAxis); ++a) {
        if (ProgramActive[a] != 1 || ProgramPaused[a] != 0 || m_steppedSincePause[size_t(a)]
            || Link->StatusAnswered() <= m_statusAskedAtRun[size_t(a)])
            continue;
        ProgramUnreported[a] = 0;
        if (*port & (0x20000 << a)) {
            m_runSeenLit[size_t(a)] = true;
            continue;
        }
        if (!m_runSeenLit[size_t(a)])
            continue;
        ProgramActive[a] = 0;
        ProgramWasActive = 1;
    }
}

QStringList frmMain::stopsLostNotes()
{
    QList<int> still;
    if (!m_stopsLost.whats.isEmpty()) {
        const QList<int> moving = AxesThatMayMove();
        for (int a : std::as_const(m_stopsLost.axes))
            if (moving.contains(a))
                still << a;
    }
    if (still.isEmpty()) {
        m_stopsLost = {};
        return {};
    }
    QStringList notes;
    for (const QString &what : std::as_const(m_stopsLost.whats))
        notes << StopLostWithTheLineText(what);
    // Said once: a line in trouble names what may move itself.
    if (m_movingWhenLost.isEmpty())
        notes << MovingWhenLineWentText(still);
    return notes;
}

void frmMain::showErrorMessage()
{
    // A period of 0 stops the monitor: said for as long as it is so, since
    // the displays then show the unit as it was.
    const QStringList notes{Link->OtherUnitNote(), Timer1->interval() == 0 ? MonitorOffText() : QString()};
    // A Stop that reached no axis gives way to a command refused since.
    QString refusal = m_lineRefusal;
    if (refusal.isEmpty() && m_nothingStoppedIn != StopFrame::None)
        refusal = m_nothingStoppedIn == StopFrame::Home ? kNoHomeSearchStopped : kNoDriveStopped;
    // A stop the line owes stands above, until it has gone out; one lost
    // with the old line, while what it was to stop may still move.
    QStringList stops = stopNotes() + stopsLostNotes();
    if (!refusal.isEmpty() && !stops.contains(refusal))
        stops << refusal;
    refusal = stops.join(u'\n');
    Label22->setText(ErrorMessageText(m_lineTrouble, m_unitMessage, refusal,
                                      JogRefusalText(m_noJogMode, m_speedRefusedChoice, m_speedRefused),
                                      m_movingWhenLost, notes));
}

void frmMain::ShowUnitMessage(const QString &message)
{
    m_unitMessage = message;
    showErrorMessage();
}

void frmMain::SetLineTrouble(LineTrouble trouble)
{
    m_lineTrouble = trouble;
    // What the program set moving may still move, out of its reach; what
    // the displays show is what the unit said last.
    m_movingWhenLost = trouble == LineTrouble::None ? QString() : MovingWhenLineWentText(AxesThatMayMove());
    if (trouble != LineTrouble::None)
        showLastKnown(true);
    showErrorMessage();
}

QList<int> frmMain::AxesThatMayMove() const
{
    QList<int> axes = m_motion.MovingAxes();
    for (int a = 0; a < kAxes; ++a) {
        const bool driving = (ProgramActive[a] == 1 || ProgramUnreported[a] == 1) && ProgramPaused[a] == 0;
        if ((driving || m_steppedSincePause[size_t(a)]) && !axes.contains(a))
            axes << a;
    }
    std::sort(axes.begin(), axes.end());
    return axes;
}

void frmMain::showLastKnown(bool lastKnown)
{
    if (m_lastKnown == lastKnown)
        return;
    m_lastKnown = lastKnown;
    const QString note = lastKnown ? QStringLiteral("Last known: the unit has not answered since the line went.")
                                   : QString();
    for (int a = 0; a < kAxes; ++a) {
        for (QLineEdit *box : {positionBox(a), speedBox(a), registerBox(a)}) {
            QPalette greyed = box->palette();
            greyed.setColor(QPalette::Text, greyed.color(QPalette::Disabled, QPalette::Text));
            box->setPalette(lastKnown ? greyed : QPalette());
            box->setToolTip(note);
        }
        // A lamp out of use draws its picture greyed.
        runLamp(a)->setEnabled(!lastKnown);
        runLamp(a)->setToolTip(note);
    }
}

void frmMain::ClearErrorMessage()
{
    m_otherUnitTold.clear();
    m_unitMessage.clear();
    m_lineRefusal.clear();
    m_lineRefusalUnit.clear();
    m_stopsWentLate.clear();
    m_stopsDropped.clear();
    m_stopsDroppedWhat.clear();
    m_nothingStoppedIn = StopFrame::None;
    SetLineTrouble(LineTrouble::None);
}

bool frmMain::MayWriteOrTell(LineUser who, const QString &outcome)
{
    const bool may = MayWrite(who);
    const QString refusal = may ? QString() : LineRefusalText(outcome);
    m_lineRefusalUnit = refusal.isEmpty() || TransferHoldsLine() ? QString() : LineUnitRefusal();
    // The line used again: a stop that went late is past news.
    const bool lateTold = may && !m_stopsWentLate.isEmpty();
    if (may)
        m_stopsWentLate.clear();
    if (refusal != m_lineRefusal || lateTold) {
        m_lineRefusal = refusal;
        showErrorMessage();
    }
    return may;
}
