// The main window's side of the line: what it shows when the unit replies or
// the line closes under the program. The line itself is read by the link.

#include "mainwin/frmMain.h"
#include "link/LineOwner.h"
#include "link/UnitLink.h"
#include "platform/Dialogs.h"
#include "platform/MSComm.h"

#include <QTimer>

#include <utility>

void frmMain::connectLink()
{
    connect(Link, &UnitLink::Replied, this, &frmMain::UnitReplied);
    connect(Link, &UnitLink::LineClosed, this, &frmMain::LineClosedUnder);
    connect(Link, &UnitLink::SpeedsReported, this, &frmMain::ShowSpeeds);
    connect(Link, &UnitLink::PositionsReported, this, &frmMain::ShowPositions);
    connect(Link, &UnitLink::VersionReported, this, [this] { UnitAnswered = 1; });
    connect(Link, &UnitLink::LineUnitChanged, this, &frmMain::LineUnitChanged);
    // The unit did not answer its version query: said as a silent monitored
    // unit is, also while the monitor is off.
    connect(Link, &UnitLink::ModelUnanswered, this, [this] {
        if (m_lineTrouble == LineTrouble::None)
            SetLineTrouble(LineTrouble::NoReply);
    });
    connect(Link, &UnitLink::StatusReported, this, &frmMain::EvaluateStatus);
    connect(Link, &UnitLink::AxisOutputsReported, this, &frmMain::ShowAxisOutputs);
    connect(Link, &UnitLink::IoPortsReported, this, &frmMain::ShowIoPorts);
    connect(Link, &UnitLink::RunningRegisterReported, this, &frmMain::ShowRunningRegister);
}

void frmMain::UnitReplied()
{
    m_silence.replied();
    // The displays follow only a unit of the program's model: until one has
    // answered on this line they show what the last one said.
    if (LineUnitRefusal().isEmpty())
        showLastKnown(false);
    if (m_lineTrouble == LineTrouble::NoReply)
        SetLineTrouble(LineTrouble::None);
}

void frmMain::LineUnitChanged()
{
    // A command refused for the unit on the line is no news once that is
    // not the cause any more (the unit is the program's, or the line went);
    // a note written since (a stop not sent) stays.
    if (!m_lineRefusalUnit.isEmpty() && m_lineRefusalUnit != LineUnitRefusal()) {
        if (m_lineRefusal.startsWith(m_lineRefusalUnit + QStringLiteral(": ")))
            m_lineRefusal.clear();
        m_lineRefusalUnit.clear();
    }
    showErrorMessage();
    // A unit of the other model is told once, when it is found, in a box as
    // the port's other failures are; the display keeps saying it.
    const QString note = Link->OtherUnitNote();
    if (note.isEmpty() || note == m_otherUnitTold) {
        m_otherUnitTold = note;
        return;
    }
    m_otherUnitTold = note;
    QTimer::singleShot(0, this, [note] { MsgBox(note, MsgButtons::Ok, QStringLiteral("Error Message")); });
}

void frmMain::LineClosedUnder()
{
    // Told once; a port that never opened did not close under the program.
    if (m_lineTrouble == LineTrouble::Closed || m_lineTrouble == LineTrouble::NotOpen)
        return;
    m_silence.idle();
    SetLineTrouble(LineTrouble::Closed);
    // A transfer exchanging ends on the closed line and tells so itself; a
    // transfer window waiting for its Start does not.
    if (TransferExchanging())
        return;
    // Told once the receive event is over, not in the middle of whatever
    // handler was writing when the device went away.
    QString text = LineClosedMessage(MSComm1->FailureDetail());
    if (!m_stopsDropped.isEmpty())
        text += u'\n' + std::exchange(m_stopsDropped, {});
    m_stopsDroppedWhat.clear();
    if (!m_movingWhenLost.isEmpty())
        text += u'\n' + m_movingWhenLost;
    QTimer::singleShot(0, this, [text] { MsgBox(text, MsgButtons::Ok, QStringLiteral("Error Message")); });
}
