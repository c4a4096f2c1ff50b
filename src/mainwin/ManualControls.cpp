// Manual operation of the main window: jog, stop and clear buttons, the jog
// speed choice, the amount, speed and register boxes and the speed up-down
// controls.

#include "mainwin/JogPress.h"
#include "mainwin/ManualEvents.h"
#include "mainwin/ManualSend.h"
#include "mainwin/frmMain.h"
#include "params/ParamWords.h"
#include "platform/Dialogs.h"
#include "platform/EntryEditing.h"
#include "platform/KeyRepeats.h"
#include "platform/MSComm.h"
#include "platform/UpDown.h"
#include "shared/EntryChecks.h"
#include "shared/NumberText.h"
#include "shared/RefusalText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Per jog button (XP, XM, YP, YM, ZP, ZM, UP, UM): the jog line and the head
// of the preset line, which names the axis by its place among the commas.
// The U plus jog line has no "+"; the unit knows it that way.
const char *const kJogLines[8] = {"JOG +X", "JOG -X", "JOG +Y", "JOG -Y",
                                  "JOG +Z", "JOG -Z", "JOG U",  "JOG -U"};
const char *const kPresetHeads[8] = {"PIC ",   "PIC -",   "PIC ,",    "PIC ,-",
                                     "PIC ,,", "PIC ,,-", "PIC ,,,", "PIC ,,,-"};

bool validAxis(int axis)
{
    return axis >= 0 && axis < kAxes;
}

QString axisMessageTitle(int axis)
{
    return axis < 2 ? QStringLiteral("zt260") : QStringLiteral("zt260/460");
}

bool keyIsDigit(int key)
{
    return key >= '0' && key <= '9';
}

// The number a Speed5 box stands for; nothing when it is empty.
std::optional<qint64> manualSpeed(const frmMain *w, int axis)
{
    const QLineEdit *box = w->manualSpeedBox(axis);
    return box ? BoxNumber(box->text()) : std::nullopt;
}

} // namespace

void frmMain::wireManualControls()
{
    auto *events = new ManualEvents(this);
    m_manualEvents = events;

    for (int i = 0; i < 8; ++i)
        events->watch(jogButton(i), ManualEvents::JogButton, i);
    const std::array<QPushButton *, 4> clears{X_CLEAR_SW, Y_CLEAR_SW, Z_CLEAR_SW, U_CLEAR_SW};
    const std::array<UpDown *, 4> upDowns{UpDown1, UpDown2, UpDown3, UpDown4};
    for (int a = 0; a < kAxes; ++a) {
        events->watchStop(stopButton(a), [this, a] { STOP_SW_Click(a); });
        connect(clears[a], &QPushButton::clicked, this, [this, a] { CLEAR_SW_Click(a); });
        events->watch(positionBox(a), ManualEvents::DisplayBox, a);
        events->watch(speedBox(a), ManualEvents::DisplayBox, 4 + a);
        events->watch(manualSpeedBox(a), ManualEvents::SpeedBox, a);
        EntryEditing::watch(amountBox(a), [this, a](int &key) { AmountBox_KeyPress(a, key); });
        EntryEditing::watch(manualSpeedBox(a), [this, a](int &key) { SpeedBox_KeyPress(a, key); });
        connect(amountBox(a), &QLineEdit::textChanged, this, [this, a] { AmountBox_Change(a); });
        connect(manualSpeedBox(a), &QLineEdit::textChanged, this, [this, a] { SpeedBox_Change(a); });
        connect(registerBox(a), &QLineEdit::textChanged, this, [this, a] { RegisterBox_Change(a); });
        connect(upDowns[a], &UpDown::UpClick, this, [this, a] { SpeedUpDown_UpClick(a); });
        connect(upDowns[a], &UpDown::DownClick, this, [this, a] { SpeedUpDown_DownClick(a); });
    }

    // An option button's click runs when it becomes the chosen one.
    auto onChosen = [this](QRadioButton *b, void (frmMain::*handler)()) {
        connect(b, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    onChosen(Option7, &frmMain::Option7_Click);
    onChosen(Option8, &frmMain::Option8_Click);
    onChosen(Option9, &frmMain::Option9_Click);
    onChosen(Option10, &frmMain::Option10_Click);
    onChosen(Option11, &frmMain::Option11_Click);
    onChosen(Option12, &frmMain::Option12_Click);
    onChosen(Option13, &frmMain::Option13_Click);
    // A jog refused for its mode or its speed is told as long as the cause
    // holds: any other choice may end it.
    for (QRadioButton *b : {Option1, Option2, Option3, Option7, Option8, Option9, Option10, Option11})
        connect(b, &QRadioButton::toggled, this, &frmMain::recheckJogSpeedRefusals);

    // A Stop that reached no axis is told until a box of its frame is ticked.
    for (int a = 0; a < kAxes; ++a) {
        connect(homeAxisBox(a), &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                endNothingStopped(StopFrame::Home);
        });
        connect(prgAxisBox(a), &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                endNothingStopped(StopFrame::Drive);
        });
    }

    // A stop the line owed goes out, or is dropped with the port.
    connect(MSComm1, &MSComm::OwedWent, this, &frmMain::OwedStopWent);
    connect(MSComm1, &MSComm::OwedDropped, this, &frmMain::OwedStopsDropped);

    connect(UpDown5, &UpDown::Change, this, &frmMain::UpDown5_Change);
    connect(PrgStart, &QPushButton::clicked, this, &frmMain::PrgStart_Click);
    connect(PrgStep, &QPushButton::clicked, this, &frmMain::PrgStep_Click);
    events->watchStop(PrgStop, [this] { PrgStop_Click(); });
    for (QPushButton *drive : {HomeStarSW, PrgStart, PrgStep})
        events->watch(drive, ManualEvents::DriveButton, 0);
    events->watch(RegNo, ManualEvents::StartRegister, 0);
    EntryEditing::watch(RegNo, [this](int &key) { RegNo_KeyPress(key); });
    connect(RegNo, &QLineEdit::textChanged, this, &frmMain::RegNo_Change);
    connect(HomeStarSW, &QPushButton::clicked, this, &frmMain::HomeStarSW_Click);
    events->watchStop(Command6, [this] { Command6_Click(); });

    // A key held on a button that acts at its release (a clear, a start, a
    // teach) acts once. The jog and stop buttons judge their repeats in
    // their owner: a stop never waits to see whether a key repeats.
    for (QPushButton *b : clears)
        ActOnceWhileHeld(b);
    for (QPushButton *b : {HomeStarSW, PrgStart, PrgStep, AbsPoSet})
        ActOnceWhileHeld(b);
}

QPushButton *frmMain::jogButton(int index) const
{
    const std::array<QPushButton *, 8> buttons{XP_SW, XM_SW, YP_SW, YM_SW, ZP_SW, ZM_SW, UP_SW, UM_SW};
    return index >= 0 && index < 8 ? buttons[std::size_t(index)] : nullptr;
}

QPushButton *frmMain::stopButton(int axis) const
{
    const std::array<QPushButton *, 4> buttons{X_STOP_SW, Y_STOP_SW, Z_STOP_SW, U_STOP_SW};
    return validAxis(axis) ? buttons[std::size_t(axis)] : nullptr;
}

// ---- jog, stop and clear

void frmMain::JogSW_Press(int index)
{
    if (index < 0 || index >= 8 || !MSComm1->PortOpen()
        || !MayWriteOrTell(LineUser::Manual, kJogNotSent))
        return;
    const int axis = index / 2;
    // Without a Jog Mode nothing says how the jog is to end: it would run on
    // after the hand leaves.
    if (!Option1->isChecked() && !Option2->isChecked() && !Option3->isChecked()) {
        if (!m_noJogMode) {
            m_noJogMode = true;
            showErrorMessage();
        }
        return;
    }
    std::optional<int32_t> count;
    if (Option3->isChecked()) {
        // The count comes from the box as it reads now, in the axis's unit.
        count = PresetCount(amountBox(axis)->text(), AxisFactor(g.ScaleSel[axis], axis));
        if (!count) {
            MsgBox(WithReason(ValueRefused(), PresetRefusal(axis, amountBox(axis)->text(),
                                                            AxisFactor(g.ScaleSel[axis], axis))),
                   MsgButtons::Ok, axisMessageTitle(axis), MsgIcon::Critical);
            return;
        }
    }
    // A speed the unit would not move at sends no jog either.
    const int choice = chosenSpeed();
    JogSpeedTrouble trouble = JogSpeedTrouble::None;
    const auto speed = jogSpeedValue(axis, choice, &trouble);
    noteJogSpeed(axis, choice, trouble);
    if (trouble != JogSpeedTrouble::None)
        return;
    MonitorHold pause;
    if (speed)
        writeJogSpeed(axis, *speed);
    const QString line = count ? QLatin1String(kPresetHeads[index]) + QString::number(*count) + u'\r'
                               : QLatin1String(kJogLines[index]) + u'\r';
    // A jog runs until a stop of the axis goes out, a preset jog until it
    // has gone its way: every end of the program stops either.
    if (MSComm1->Output(line) == MSComm::NoError)
        m_motion.Started(axis, count ? Motion::Preset : Motion::Jog, Link->StatusAsked());
}

void frmMain::JogSW_Release(int index)
{
    if (index < 0 || index >= 8)
        return;
    // Ending a Scan jog is a stop: it goes out even while the line is held,
    // leaving the monitor and the holder alone.
    if (Option1->isChecked()) {
        SendAxisStop(index / 2, false);
        return;
    }
    // Otherwise the release only gives the monitor its full period again.
    if (MSComm1->PortOpen() && !LineHeld()) {
        MonitorHold pause;
    }
}

void frmMain::STOP_SW_Click(int axis)
{
    // An axis can always be stopped; the X STOP throws unread input away.
    if (validAxis(axis))
        SendAxisStop(axis, axis == 0);
}

bool frmMain::SendAxisStop(int axis, bool dropInput)
{
    if (!validAxis(axis))
        return false;
    return SendOwedStop(AxisStop(axis), dropInput ? StopPause::MonitorAndInput : StopPause::Monitor);
}

bool frmMain::SendOwedStop(const OwedStop &stop, StopPause pause)
{
    return SendStop(stop.what, stop.writes, pause, [this, stop] { m_motion.Went(stop); });
}

bool frmMain::SendStop(const QString &what, const QStringList &writes, StopPause pause,
                       const std::function<void()> &went)
{
    if (!MSComm1->PortOpen()) {
        TellStopNotSent(what);
        return false;
    }
    std::optional<StopWrite> write;
    if (pause != StopPause::None)
        write.emplace(*MSComm1, pause == StopPause::MonitorAndInput);
    switch (WriteStop(what, writes, went)) {
    case StopSent::Now:
        return true;
    case StopSent::Owed:
        return false;
    case StopSent::Not:
        break;
    }
    TellStopNotSent(what);
    return false;
}

frmMain::StopSent frmMain::WriteStop(const QString &what, const QStringList &writes,
                                     const std::function<void()> &went)
{
    if (!MSComm1->PortOpen())
        return StopSent::Not;
    // One text: nothing may come between the pieces of a stop.
    const QString text = writes.join(QString());
    // A stop pressed again is news again: what went late before is past.
    if (m_stopsWentLate.removeAll(what) > 0)
        showErrorMessage();
    switch (MSComm1->OutputStop(text)) {
    case MSComm::StopOutput::Sent:
        if (went)
            went();
        return StopSent::Now;
    case MSComm::StopOutput::Owed:
        // The line keeps one copy of it; the first press's ending stands.
        if (std::none_of(m_stopsOwedByLine.cbegin(), m_stopsOwedByLine.cend(),
                         [&](const StopOwedByLine &owed) { return owed.text == text; }))
            m_stopsOwedByLine.append({text, what, went});
        showErrorMessage();
        return StopSent::Owed;
    case MSComm::StopOutput::Failed:
        break;
    }
    return StopSent::Not;
}

void frmMain::OwedStopWent(const QString &text)
{
    for (qsizetype i = 0; i < m_stopsOwedByLine.size();) {
        if (m_stopsOwedByLine[i].text != text) {
            ++i;
            continue;
        }
        const StopOwedByLine owed = m_stopsOwedByLine.takeAt(i);
        if (owed.went)
            owed.went();
        if (!m_stopsWentLate.contains(owed.what))
            m_stopsWentLate << owed.what;
    }
    showErrorMessage();
}

void frmMain::OwedStopsDropped(const QStringList &texts)
{
    // The port closes before the unit read them: what they were to stop
    // may move on, and is named with the line's closing.
    QStringList lines;
    for (qsizetype i = 0; i < m_stopsOwedByLine.size();) {
        if (!texts.contains(m_stopsOwedByLine[i].text)) {
            ++i;
            continue;
        }
        const QString what = m_stopsOwedByLine.takeAt(i).what;
        const QString line = StopNotSentText(what, false);
        if (!lines.contains(line)) {
            lines << line;
            m_stopsDroppedWhat << what;
        }
    }
    if (lines.isEmpty())
        return;
    m_stopsDropped = lines.join(u'\n');
    m_lineRefusal = m_stopsDropped;
    showErrorMessage();
}

QStringList frmMain::stopNotes() const
{
    QStringList notes;
    for (const StopOwedByLine &owed : m_stopsOwedByLine)
        notes << StopNotSentText(owed.what, true);
    for (const QString &what : m_stopsWentLate)
        notes << StopWentLateText(what);
    notes.removeDuplicates();
    return notes;
}

void frmMain::TellStopNotSent(const QString &what)
{
    // In the display, not in a box: a box would stand in the way of the
    // next stop. It stays until the line is opened or used again.
    m_lineRefusal = StopNotSentText(what, MSComm1->PortOpen());
    showErrorMessage();
}

void frmMain::StopAllStarted()
{
    // A press still held ends with its stop (a Scan jog's release); then
    // whatever still runs gets its stop. The line is still open here: what
    // it owes gets the time any write gets to go out before it closes.
    if (m_manualEvents)
        m_manualEvents->presses()->letGo();
    for (const OwedStop &stop : m_motion.StopsOwed())
        SendOwedStop(stop, StopPause::None);
    if (MSComm1->PortOpen())
        MSComm1->FlushOwed(MSComm::OutputRoomMs);
}

void frmMain::CLEAR_SW_Click(int axis)
{
    if (!validAxis(axis) || !MSComm1->PortOpen() || !MayWriteOrTell(LineUser::Manual))
        return;
    MonitorHold pause;
    MSComm1->setInBufferCount(0);
    MSComm1->Output(AxisCommand(g.ModeSetTable[axis][6] == 1 ? "CLR" : "CLL", axis));
    Link->PositionReplyPending = 0;
    Link->SpeedReplyPending = 0;
}

// ---- jog speed choice

int frmMain::chosenSpeed() const
{
    const std::array<QRadioButton *, 5> choices{Option7, Option8, Option9, Option10, Option11};
    for (int i = 0; i < 5; ++i)
        if (choices[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

std::optional<qint64> frmMain::jogSpeedValue(int axis, int choice, JogSpeedTrouble *trouble) const
{
    std::optional<qint64> value;
    JogSpeedTrouble why = JogSpeedTrouble::None;
    if (choice >= 1 && choice <= 4) {
        // Read as a parameter download reads it, so the unit jogs at the
        // speed it would be given.
        const auto speed = ParamSendValue(2 + choice, g.ParamTable[size_t(axis)][size_t(2 + choice)]);
        if (speed)
            value = *speed;
        else
            why = JogSpeedTrouble::NoNumber;
    } else if (choice == 5) {
        value = manualSpeed(this, axis);
        if (!value)
            why = JogSpeedTrouble::BoxEmpty;
    }
    if (value == 0)
        why = JogSpeedTrouble::Zero;
    if (trouble)
        *trouble = why;
    return value;
}

void frmMain::writeJogSpeed(int axis, qint64 value)
{
    if (axis == 3 && !MSComm1->PortOpen())
        return;
    // Two writes: the prefix, then the value; a closed port takes neither.
    MSComm1->Output(SpeedPrefix(axis));
    MSComm1->Output(QString::number(value) + u'\r');
}

bool frmMain::SendJogSpeed(int axis)
{
    if (!validAxis(axis) || !MayWrite(LineUser::Manual))
        return true;
    const int choice = chosenSpeed();
    JogSpeedTrouble trouble = JogSpeedTrouble::None;
    const auto speed = jogSpeedValue(axis, choice, &trouble);
    // A speed of 0 is the operator's to set; only a jog at it is refused,
    // and such a refusal stands while the speed is still 0.
    const bool zeroStillRefused = trouble == JogSpeedTrouble::Zero && choice == m_speedRefusedChoice
                                  && m_speedRefused[size_t(axis)] == JogSpeedTrouble::Zero;
    if (!zeroStillRefused)
        noteJogSpeed(axis, choice, trouble == JogSpeedTrouble::Zero ? JogSpeedTrouble::None : trouble);
    if (!speed)
        return trouble == JogSpeedTrouble::None;
    writeJogSpeed(axis, *speed);
    return true;
}

void frmMain::noteJogSpeed(int axis, int choice, JogSpeedTrouble trouble)
{
    const auto before = std::pair(m_speedRefused, m_speedRefusedChoice);
    // What was refused for another choice no longer holds.
    if (choice != m_speedRefusedChoice) {
        m_speedRefused.fill(JogSpeedTrouble::None);
        m_speedRefusedChoice = choice;
    }
    m_speedRefused[size_t(axis)] = trouble;
    if (std::pair(m_speedRefused, m_speedRefusedChoice) != before)
        showErrorMessage();
}

void frmMain::recheckJogSpeedRefusals()
{
    bool changed = false;
    if (m_noJogMode && (Option1->isChecked() || Option2->isChecked() || Option3->isChecked())) {
        m_noJogMode = false;
        changed = true;
    }
    const int choice = chosenSpeed();
    for (int axis = 0; axis < kAxes; ++axis) {
        JogSpeedTrouble &refused = m_speedRefused[size_t(axis)];
        if (refused == JogSpeedTrouble::None)
            continue;
        JogSpeedTrouble now = JogSpeedTrouble::None;
        if (choice == m_speedRefusedChoice)
            jogSpeedValue(axis, choice, &now);
        if (now != refused) {
            refused = JogSpeedTrouble::None;
            changed = true;
        }
    }
    if (changed)
        showErrorMessage();
}

namespace {
void sendAllJogSpeeds(frmMain *w)
{
    const int axes = AxisCount(CurrentUnitKind());
    for (int axis = 0; axis < axes; ++axis)
        w->SendJogSpeed(axis);
}
} // namespace

void frmMain::Option7_Click() { sendAllJogSpeeds(this); }
void frmMain::Option8_Click() { sendAllJogSpeeds(this); }
void frmMain::Option9_Click() { sendAllJogSpeeds(this); }
void frmMain::Option10_Click() { sendAllJogSpeeds(this); }

void frmMain::Option11_Click()
{
    // The start-up chooses it before any unit has answered; that choice sends nothing.
    if (UnitAnswered == 1)
        sendAllJogSpeeds(this);
}

// ---- entry and display boxes

void frmMain::DisplayBox_GotFocus(int box)
{
    QLineEdit *target = box >= 0 && box < 4 ? amountBox(box) : manualSpeedBox(box - 4);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void frmMain::AmountBox_KeyPress(int, int &key)
{
    if (!AmountKeyAccepted(key))
        key = 0;
}

void frmMain::AmountBox_Change(int axis)
{
    QLineEdit *box = amountBox(axis);
    if (!box || axis >= AxisCount(CurrentUnitKind()))
        return;
    if (box->text().isEmpty()) {
        g.AxisEntryText[axis][0] = QStringLiteral("0");
        box->setText(QStringLiteral("0"));
        return;
    }
    // A text that is no number yet (a point alone) or an unusable factor
    // leaves the stored amount as it was.
    if (const auto pulses = AmountInPulses(box->text(), AxisFactor(g.ScaleSel[axis], axis)))
        g.AxisEntryText[axis][0] = *pulses;
}

void frmMain::SpeedBox_Click(int axis)
{
    if (QLineEdit *box = manualSpeedBox(axis))
        SavedSpeedText[axis] = box->text();
}

void frmMain::SpeedBox_KeyPress(int axis, int &key)
{
    QLineEdit *box = manualSpeedBox(axis);
    if (!box)
        return;
    if (!(keyIsDigit(key) || key == 8 || key == 13)) {
        key = 0;
        return;
    }
    if (key != 13 || !MSComm1->PortOpen() || !MayWriteOrTell(LineUser::Manual))
        return;
    const auto speed = manualSpeed(this, axis);
    if (!speed) {
        MsgBox(WithReason(ValueRefused(), QStringLiteral("The %1 Speed5 box is empty: no speed was sent.")
                                              .arg(AxisLetter(axis))),
               MsgButtons::Ok, axisMessageTitle(axis), MsgIcon::Critical);
        return;
    }
    writeJogSpeed(axis, *speed);
}

void frmMain::SpeedBox_Change(int axis)
{
    QLineEdit *box = manualSpeedBox(axis);
    if (!box)
        return;
    if (SpeedTextAccepted(box->text())) {
        g.AxisEntryText[axis][1] = box->text();
        recheckJogSpeedRefusals();
        return;
    }
    MsgBox(WithReason(ValueRefused(), QStringLiteral("The %1 manual speed takes 0 to %2, not \"%3\".")
                                          .arg(AxisLetter(axis))
                                          .arg(kMaxManualSpeed)
                                          .arg(box->text())),
           MsgButtons::Ok, axisMessageTitle(axis), MsgIcon::Critical);
    // Put back the text of the last click. Should that be refused as well,
    // or be the very text refused now, the box is emptied instead, so the
    // box never keeps a refused value.
    QString back = SavedSpeedText[axis];
    if (speedRestoreDepth[axis] > 0 || back == box->text())
        back.clear();
    ++speedRestoreDepth[axis];
    box->setText(back);
    --speedRestoreDepth[axis];
}

void frmMain::RegisterBox_Change(int axis)
{
    QLineEdit *box = registerBox(axis);
    if (!box)
        return;
    // Held within the registers of the larger model.
    constexpr int last = LastRegister(UnitKind::FourAxis);
    const double v = LeadingNumber(box->text());
    if (v < 0)
        box->setText(QStringLiteral("0"));
    else if (v > last)
        box->setText(QString::number(last));
    box->repaint();
}

// ---- speed up-down controls

namespace {
double speedStep(const frmMain *w)
{
    if (w->Option4->isChecked())
        return 1;
    if (w->Option5->isChecked())
        return 10;
    if (w->Option6->isChecked())
        return 100;
    return 0;
}

void stepSpeed(frmMain *w, int axis, bool up)
{
    QLineEdit *box = w->manualSpeedBox(axis);
    if (!box)
        return;
    const double v = double(BoxNumber(box->text()).value_or(0)) + (up ? speedStep(w) : -speedStep(w));
    if (!up && v < 0)
        box->setText(QStringLiteral("0"));
    else if (up && v > kMaxManualSpeed)
        box->setText(QStringLiteral("8000"));
    else
        box->setText(SignedForm(v));
    box->repaint();
    if (w->MSComm1->PortOpen() && w->Option11->isChecked() && w->MayWriteOrTell(LineUser::Manual))
        if (const auto speed = manualSpeed(w, axis))
            w->writeJogSpeed(axis, *speed);
}
} // namespace

void frmMain::SpeedUpDown_UpClick(int axis)
{
    stepSpeed(this, axis, true);
}

void frmMain::SpeedUpDown_DownClick(int axis)
{
    stepSpeed(this, axis, false);
}
