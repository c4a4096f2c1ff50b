// The monitor poll: one query per tick, in the cycle speeds, running
// registers of the axes whose program drive runs, status, positions; and the
// end of the program drives started from the PC once none runs any more.

#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QElapsedTimer>
#include <QLineEdit>

namespace {
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

void frmMain::Timer1_Timer()
{
    // A parameter mended in the grid sends no notice: the display follows
    // within a tick.
    recheckJogSpeedRefusals();
    const bool polling = MSComm1->PortOpen() && MayWrite(LineUser::MonitorPoll);
    WatchSilence(polling);
    if (!polling)
        return;
    // The line is free again: a command refused for its sake is no news any
    // more.
    if (!m_lineRefusal.isEmpty() && MayWrite(LineUser::Manual)) {
        m_lineRefusal.clear();
        showErrorMessage();
    }

    // One query at a time, however short the period: a query written while
    // the last is unanswered would wait on the line, and every stop behind
    // it. The cycle goes on where it stood once the reply is in.
    if (!Link->PollMayAsk()) {
        EndFinishedDrives();
        return;
    }
    // A unit not known to be of the program's model is asked its version,
    // and nothing else.
    if (!LineUnitRefusal().isEmpty()) {
        Link->PollAsk(UnitLink::ModelQuery(), UnitLink::ModelReplyHeads());
        DoEvents();
        return;
    }

    switch (MonitorState) {
    case 0:
        if (Link->SpeedReplyPending == 0) {
            Link->SpeedReplyPending = 1;
            Link->PollAsk({QStringLiteral("SPD\r"), 43});
        }
        DoEvents();
        MonitorState = 1;
        break;
    case 1:
        for (int axis = 0; axis < kAxes; ++axis)
            if (ProgramActive[axis] == 1)
                Link->PollAsk({QStringLiteral("IDC ") + AxisLetter(axis) + u'\r', 9});
        DoEvents();
        MonitorState = 2;
        break;
    case 2:
        Link->PollAsk(StatusQuery(CurrentUnitKind()));
        // The status reply itself moves the poll on.
        DoEvents();
        break;
    case 3:
        if (Link->PositionReplyPending == 0) {
            Link->PositionReplyPending = 1;
            Link->PollAsk({QStringLiteral("POS\r"), 43});
        }
        DoEvents();
        MonitorState = 0;
        break;
    default:
        break;
    }
    EndFinishedDrives();
}

void frmMain::EndFinishedDrives()
{
    for (int axis = 0; axis < kAxes; ++axis)
        if (ProgramActive[axis] == 1) {
            ProgramWasActive = 1;
            return;
        }
    if (ProgramWasActive != 1)
        return;
    // A drive started since is not among those the unit reported ended: it
    // is looked at again once the unit has told of it.
    bool unreported = false;
    for (int axis = 0; axis < kAxes; ++axis) {
        if (ProgramStarted[axis] != 1)
            continue;
        if (ProgramUnreported[axis] == 1) {
            unreported = true;
            continue;
        }
        MSComm1->Output(QStringLiteral("EDP ") + AxisLetter(axis) + u'\r');
        ProgramPaused[axis] = 0;
        ProgramStarted[axis] = 0;
        m_steppedSincePause[size_t(axis)] = false;
        QLineEdit *box = registerBox(axis);
        box->clear();
        box->repaint();
    }
    ProgramWasActive = unreported ? 1 : 0;
}

void frmMain::WatchSilence(bool polling)
{
    if (!polling) {
        m_silence.idle();
        return;
    }
    // Told in the display only: a box on every silence would stop the
    // operator, and the next reply takes the text away again.
    if (m_silence.polled(monotonicMs(), Timer1->interval()) && m_lineTrouble == LineTrouble::None)
        SetLineTrouble(LineTrouble::NoReply);
}
