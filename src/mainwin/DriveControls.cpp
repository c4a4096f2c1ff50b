// Program and index drive, the start register box and its spinner, and the
// home search of the main window.

#include "mainwin/ManualSend.h"
#include "mainwin/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "platform/UpDown.h"
#include "shared/EntryChecks.h"
#include "shared/RefusalText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace {

bool ticked(const QCheckBox *box)
{
    return box && box->checkState() == Qt::Checked;
}

// The axes the unit has. The 2-axis unit's Z and U boxes are hidden but keep
// the ticks the settings gave them (a 4-axis session finds them again); a
// tick the operator cannot see names no axis.
int unitAxes()
{
    return AxisCount(CurrentUnitKind());
}

// A start command carries the register straight after the axis letter, as
// the number the box stands for; an empty box adds nothing.
QString startCommand(const char *mnemonic, int axis, const QLineEdit *regNo)
{
    const auto reg = BoxNumber(regNo->text());
    return AxisCommand(mnemonic, axis, reg ? QString::number(*reg) : QString());
}

// The end of a paused drive goes out once the operator confirms it. While a
// transfer runs the question holds nothing: the end goes out when answered.
void confirmEnd(const QString &text, const QString &title, const std::function<void()> &end)
{
    AskThen(text, MsgButtons::OkCancel, title, MsgIcon::Exclamation, [end](MsgResult answer) {
        if (answer == MsgResult::Ok)
            end();
    });
}

} // namespace

void frmMain::Option12_Click()
{
    PrgStep->setEnabled(false);   // an index drive has no single step
}

void frmMain::Option13_Click()
{
    PrgStep->setEnabled(true);
}

void frmMain::PrgStart_Click()
{
    // While another operation holds the line a start would break into its
    // exchange; the start holds it itself while its commands go out.
    if (!MSComm1->PortOpen() || !MayWriteOrTell(LineUser::Drive))
        return;
    LineHold hold(LineUser::Drive);
    if (!hold.owns())
        return;
    {
        MonitorHold pause;
        MSComm1->setInBufferCount(0);
        for (int a = 0; a < unitAxes(); ++a) {
            if (!ticked(prgAxisBox(a)))
                continue;
            if (Option13->isChecked()) {
                // Set running by Run, not by a single step: the unit's next
                // reports tell of this run.
                m_steppedSincePause[size_t(a)] = false;
                if (ProgramPaused[a] != 0) {
                    MSComm1->Output(AxisCommand("PRS", a));
                    ProgramPaused[a] = 0;
                    RunWritten(a);
                } else {
                    MSComm1->Output(startCommand("PRG", a, RegNo));
                    ProgramStartWritten(a);
                    // The 2-axis unit reports no running program in its status.
                    if (CurrentUnitKind() == UnitKind::TwoAxis && a < AxisCount(UnitKind::TwoAxis))
                        ProgramActive[a] = 1;
                }
            } else if (Option12->isChecked()) {
                if (IndexPaused[a] != 0) {
                    MSComm1->Output(AxisCommand("IRS", a));
                    IndexPaused[a] = 0;
                } else {
                    MSComm1->Output(startCommand("IDX", a, RegNo));
                    IndexActive[a] = 1;
                }
                m_motion.Started(a, Motion::IndexDrive, Link->StatusAsked());
            } else {
                continue;
            }
            DoEvents();
        }
    }
}

void frmMain::PrgStep_Click()
{
    if (!MSComm1->PortOpen() || !MayWriteOrTell(LineUser::Drive))
        return;
    MonitorHold pause;
    MSComm1->setInBufferCount(0);
    for (int a = 0; a < unitAxes(); ++a) {
        if (!ticked(prgAxisBox(a)))
            continue;
        MSComm1->Output(AxisCommand("PSP", a));
        // A paused drive runs one register: Stop pauses it again.
        m_steppedSincePause[size_t(a)] = true;
        DoEvents();
        if (ProgramStarted[a] == 0) {
            MSComm1->Output(startCommand("PRG", a, RegNo));
            ProgramStartWritten(a);
            DoEvents();
        }
    }
}

void frmMain::ProgramStartWritten(int axis)
{
    ProgramStarted[axis] = 1;
    // Until the unit answers a status query written from now on, nothing it
    // says tells of this drive.
    ProgramUnreported[axis] = 1;
    RunWritten(axis);
}

void frmMain::RunWritten(int axis)
{
    m_statusAskedAtRun[size_t(axis)] = Link->StatusAsked();
    m_runSeenLit[size_t(axis)] = false;
}

bool frmMain::programDriveStartedHere(int axis) const
{
    if (axis < 0 || axis >= kAxes || ProgramStarted[axis] != 1)
        return false;
    return ProgramActive[axis] == 1 || ProgramUnreported[axis] == 1 || m_steppedSincePause[size_t(axis)];
}

bool frmMain::indexDriveStartedHere(int axis) const
{
    // An index drive ends by itself; a paused one waits for its end.
    return axis >= 0 && axis < kAxes && IndexActive[axis] == 1
           && (IndexPaused[axis] != 0 || m_motion.Running(axis, Motion::IndexDrive));
}

void frmMain::tellNothingStopped(StopFrame frame)
{
    m_nothingStoppedIn = frame;
    showErrorMessage();
}

void frmMain::endNothingStopped(StopFrame frame)
{
    if (m_nothingStoppedIn != frame)
        return;
    m_nothingStoppedIn = StopFrame::None;
    showErrorMessage();
}

void frmMain::PrgStop_Click()
{
    // Whichever drive kind is chosen now, every drive of a ticked axis that
    // may be moving is paused: one the unit reports running, one started
    // here that it has not reported yet (the monitor may not have asked, or
    // a transfer keeps it from asking) and whose end was not sent, and one
    // a Step set running since its pause. A drive started here and not seen
    // to end is reached as if its box were ticked: unticking it after Run
    // must not leave it running. All the pauses go out first; only then is
    // each drive that was paused before asked about, one at a time, with
    // the monitor polling: no question holds back another axis's pause.
    const int axisCount = unitAxes();
    std::array<bool, kAxes> reachProgram{}, reachIndex{};
    QStringList axes;
    for (int a = 0; a < axisCount; ++a) {
        const bool tick = ticked(prgAxisBox(a));
        reachProgram[size_t(a)] = tick || programDriveStartedHere(a);
        reachIndex[size_t(a)] = tick || indexDriveStartedHere(a);
        if (reachProgram[size_t(a)] || reachIndex[size_t(a)])
            axes << AxisLetter(a);
    }
    // With no axis reached nothing goes out: say why.
    if (axes.isEmpty())
        tellNothingStopped(StopFrame::Drive);
    else
        endNothingStopped(StopFrame::Drive);
    if (!MSComm1->PortOpen()) {
        if (!axes.isEmpty())
            TellStopNotSent(StopName(kDriveStopName, axes));
        return;
    }
    struct Paused {
        int axis;
        bool index;
    };
    std::vector<Paused> paused;
    QStringList notSent;
    {
        // A pause and an end both halt the axis: like its STOP they go out
        // whatever holds the line.
        StopWrite write(*MSComm1, true);
        // `runs`: set running since it was paused, by a Step.
        auto pause = [&](int a, const char *mnemonic, int16_t &pausedFlag, bool index, bool runs) {
            const bool wasPaused = pausedFlag != 0;
            if (!wasPaused || runs) {
                // Paused once the pause has gone out: one the line owes
                // still leaves the drive running until the unit reads it.
                int16_t *flag = &pausedFlag;
                const auto pausedNow = [this, a, index, flag] {
                    *flag = 1;
                    if (index)
                        m_motion.Stopped(a, Motion::IndexDrive);
                    else
                        m_steppedSincePause[size_t(a)] = false;
                };
                const QString what = StopName(kDriveStopName, {AxisLetter(a)});
                if (WriteStop(what, {AxisCommand(mnemonic, a)}, pausedNow) == StopSent::Not) {
                    if (!notSent.contains(AxisLetter(a)))
                        notSent << AxisLetter(a);
                    return;
                }
            }
            if (wasPaused)
                paused.push_back({a, index});
        };
        // A unit not known to be of the program's model is not monitored:
        // any ticked drive of the chosen kind may run on it, started at the
        // unit. It gets its pause; the program keeps no record of a drive
        // it did not start, so its own Run stays as it was.
        const bool unitUnknown = !LineUnitRefusal().isEmpty();
        auto pauseUnknown = [&](int a, const char *mnemonic) {
            const QString what = StopName(kDriveStopName, {AxisLetter(a)});
            if (WriteStop(what, {AxisCommand(mnemonic, a)}) == StopSent::Not && !notSent.contains(AxisLetter(a)))
                notSent << AxisLetter(a);
        };
        for (int a = 0; a < axisCount; ++a) {
            const bool stepped = m_steppedSincePause[size_t(a)];
            const bool tick = ticked(prgAxisBox(a));
            if (reachProgram[size_t(a)] && (ProgramActive[a] == 1 || ProgramUnreported[a] == 1 || stepped))
                pause(a, "PST", ProgramPaused[a], false, stepped);
            else if (unitUnknown && tick && Option13->isChecked())
                pauseUnknown(a, "PST");
            if (reachIndex[size_t(a)] && IndexActive[a] == 1)
                pause(a, "IST", IndexPaused[a], true, false);
            else if (unitUnknown && tick && Option12->isChecked())
                pauseUnknown(a, "IST");
        }
    }
    if (!notSent.isEmpty())
        TellStopNotSent(StopName(kDriveStopName, notSent));

    // Stop is within reach under its own question: pressed there it pauses
    // what runs, and the question standing is the one to answer.
    if (m_askingDriveEnd)
        return;
    const QScopedValueRollback<bool> asking(m_askingDriveEnd, true);
    for (const Paused &p : paused) {
        const int a = p.axis;
        const bool index = p.index;
        const QString question =
            index ? QStringLiteral("Do you finish an index drive? ( %1-axis )").arg(AxisLetter(a))
                  : QStringLiteral("Do you finish an Program drive? ( %1-axis )").arg(AxisLetter(a));
        confirmEnd(question, index ? QStringLiteral("ZT260A") : QStringLiteral(" ZT260A/ZT460A"), [this, a, index] {
            // Ended once the end has gone out, now or when the unit reads again.
            SendStop(StopName(kDriveStopName, {AxisLetter(a)}), {AxisCommand(index ? "EDI" : "EDP", a)},
                     StopPause::MonitorAndInput, [this, a, index] {
                if (index) {
                    IndexPaused[a] = 0;
                    IndexActive[a] = 0;
                    m_motion.Stopped(a, Motion::IndexDrive);
                } else {
                    ProgramPaused[a] = 0;
                    ProgramActive[a] = 0;
                    ProgramUnreported[a] = 0;
                    m_steppedSincePause[size_t(a)] = false;
                    // The drive still counts as started until the monitor's end
                    // check has ended it for the PC too; that check must come
                    // even when no tick saw the drive running, or a Step would
                    // never start it again.
                    ProgramWasActive = 1;
                    registerBox(a)->setText(QString());
                    registerBox(a)->repaint();
                }
            });
        });
    }
}

// ---- start register box and spinner

void frmMain::RegNo_KeyPress(int &key)
{
    if (!((key >= '0' && key <= '9') || key == 8))
        key = 0;
}

void frmMain::RegNo_Click()
{
    SavedRegNoText = RegNo->text();
}

void frmMain::RegNo_Change()
{
    const UnitKind kind = CurrentUnitKind();
    if (!RegisterTextAccepted(RegNo->text(), kind)) {
        MsgBox(WithReason(ValueRefused(), QStringLiteral("The start register box takes 0 to %1, not \"%2\".")
                                              .arg(LastRegister(kind))
                                              .arg(RegNo->text())),
               MsgButtons::Ok, kind == UnitKind::TwoAxis ? QStringLiteral("zt260a") : QStringLiteral("zt460a"),
               MsgIcon::Critical);
        // As with the speed boxes: a put-back text that is refused too, or
        // is the refused text itself, gives way to the empty text (register 0).
        QString back = SavedRegNoText;
        if (regNoRestoreDepth > 0 || back == RegNo->text())
            back.clear();
        ++regNoRestoreDepth;
        RegNo->setText(back);
        --regNoRestoreDepth;
    }
    if (CommState >= 1) {
        UpDown5->setValue(RegisterNumber(RegNo->text()));
        RegNo->repaint();
    }
}

void frmMain::UpDown5_Change()
{
    RegNo->setText(QString::number(UpDown5->Value()));
    RegNo->repaint();
}

// ---- home search

namespace {
QList<int> tickedHomeAxes(const frmMain *w)
{
    QList<int> axes;
    for (int a = 0; a < unitAxes(); ++a)
        if (ticked(w->homeAxisBox(a)))
            axes << a;
    return axes;
}
} // namespace

void frmMain::HomeStarSW_Click()
{
    if (!MSComm1->PortOpen() || !MayWriteOrTell(LineUser::Manual))
        return;
    MonitorHold pause;
    bool written = MSComm1->Output(QStringLiteral("HOM ")) == MSComm::NoError;
    const QList<int> axes = tickedHomeAxes(this);
    for (int a : axes)
        written = MSComm1->Output(AxisLetter(a)) == MSComm::NoError && written;
    written = MSComm1->Output(QStringLiteral(" ")) == MSComm::NoError && written;
    written = MSComm1->Output(QStringLiteral("\r")) == MSComm::NoError && written;
    // A home search runs until it ends or its Stop goes out: every end of
    // the program stops it.
    if (written)
        for (int a : axes)
            m_motion.Started(a, Motion::Home, Link->StatusAsked());
}

void frmMain::Command6_Click()
{
    // A stop: it goes out whatever owns the line, and leaves the monitor
    // alone. It reaches every search started here that has not ended, ticked
    // or not; with no axis at all it sends nothing ("OGE " alone stops
    // nothing) and says why.
    const OwedStop stop = m_motion.HomeStopReaching(tickedHomeAxes(this));
    if (stop.axes.isEmpty()) {
        tellNothingStopped(StopFrame::Home);
        return;
    }
    endNothingStopped(StopFrame::Home);
    SendOwedStop(stop, StopPause::None);
}
