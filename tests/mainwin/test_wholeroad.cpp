// The whole road: the main window's manual controls and the I/O window
// against the simulated unit. What the unit received is read off its log.

#include "ManualRig.h"
#include "StopRoads.h"
#include "UnitSim.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmIo.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/Lamp.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <QRegularExpression>

#include <chrono>
#include <memory>

namespace {
enum Mode { Scan, Continuous, Preset };

struct Button {
    const char *name;
    const char *jogLine;
    const char *presetHead;
};
const Button kButtons[8] = {
    {"XP_SW", "JOG +X", "PIC "},   {"XM_SW", "JOG -X", "PIC -"},
    {"YP_SW", "JOG +Y", "PIC ,"},  {"YM_SW", "JOG -Y", "PIC ,-"},
    {"ZP_SW", "JOG +Z", "PIC ,,"}, {"ZM_SW", "JOG -Z", "PIC ,,-"},
    {"UP_SW", "JOG U", "PIC ,,,"}, {"UM_SW", "JOG -U", "PIC ,,,-"}};
const char *const kLetters = "XYZU";
const int kOutputRoomMs = MSComm::OutputRoomMs;

bool waitFor(const std::function<bool()> &cond, int ms = kEventWaitMs)
{
    return WaitUntil(cond, ms) == WaitResult::Done;
}
} // namespace

class TestWholeRoad : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void jogOnTheUnit_data();
    void jogOnTheUnit();
    void busyLineOnTheUnit();
    void homeSearchOnTheUnit();
    void programDriveOnTheUnit();
    void ioWindowOnTheUnit();
    void ioWindowOnTwoAxisUnit();
    void stopAheadOfTheMonitor_data();
    void stopAheadOfTheMonitor();
    void stopOwedUntilTheUnitReads_data();
    void stopOwedUntilTheUnitReads();
    void owedStopDroppedWithTheLine();
    void owedStopToldPastAPortChange();

private:
    bool start(const QString &model, const QStringList &options = {},
               const QString &settings = QStringLiteral("9600,N,8,1"));
    // Makes the unit read nothing and fills the line's output with markers.
    bool fillOutput();
    // Sets X moving as the stop of the road stops it (the drives are set
    // up by the cases themselves); true once the unit has it.
    bool startMotionFor(StopRoad road);
    // What the stop of the road stops, on the unit: a home search from far
    // off, a program drive the unit keeps running; true once it has it.
    bool prepareUnitFor(StopRoad road);
    std::optional<qint32> position(int axis) { return m_sim->position(QLatin1Char(kLetters[axis])); }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<UnitSim> m_sim;
    frmMain *m_w = nullptr;
};

bool TestWholeRoad::start(const QString &model, const QStringList &options, const QString &settings)
{
    m_home = std::make_unique<TestHome>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_sim = std::make_unique<UnitSim>(QStringList{QStringLiteral("--model"), model} + options);
    if (!m_sim->isReady())
        return false;
    m_w = OpenMainWindow(model, settings);
    return m_w->MSComm1->PortOpen();
}

bool TestWholeRoad::fillOutput()
{
    MSComm::OutputRoomMs = 200;
    m_sim->control(QStringLiteral("deaf on"));
    if (!m_sim->sync())
        return false;
    const QString filler = QStringLiteral("~") + QString(98, u'f') + u'\r';
    for (int i = 0; i < 1000; ++i)
        if (m_w->MSComm1->Output(filler) != MSComm::NoError)
            return m_w->MSComm1->PortOpen();
    return false;
}

bool TestWholeRoad::prepareUnitFor(StopRoad road)
{
    if (road == StopRoad::HomeStop)
        m_sim->control(QStringLiteral("pos X 9000000"));
    else if (road == StopRoad::ProgramPause)
        m_sim->control(QStringLiteral("run X 0"));
    return m_sim->sync();
}

bool TestWholeRoad::startMotionFor(StopRoad road)
{
    switch (road) {
    case StopRoad::AxisStop:
        QTest::mouseClick(m_w->XP_SW, Qt::LeftButton);
        return m_sim->waitForRx(QStringLiteral("JOG +X"));
    case StopRoad::ScanJogRelease:
        QTest::mousePress(m_w->XP_SW, Qt::LeftButton);
        return m_sim->waitForRx(QStringLiteral("JOG +X"));
    case StopRoad::HomeStop:
        m_w->HomeStarSW->click();
        return m_sim->waitForRx([](const QString &l) { return l.startsWith(u"HOM X"); });
    default:
        return true;
    }
}

void TestWholeRoad::cleanup()
{
    MSComm::OutputRoomMs = kOutputRoomMs;
    delete IoWindow();
    delete m_w;
    m_w = nullptr;
    m_sim.reset();
    m_dialogs.reset();
    m_home.reset();
}

void TestWholeRoad::jogOnTheUnit_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    const char *modes[] = {"Scan", "Continuous", "Preset"};
    for (const QString model : {"4", "2"})
        for (int b = 0; b < (model == u"4" ? 8 : 4); ++b)
            for (int m = Scan; m <= Preset; ++m)
                QTest::addRow("%s-axis %s %s", qPrintable(model), kButtons[b].name, modes[m]) << model << b << m;
}

void TestWholeRoad::jogOnTheUnit()
{
    QFETCH(QString, model);
    QFETCH(int, button);
    QFETCH(int, mode);
    QVERIFY(start(model));
    const int axis = button / 2;
    const int dir = button % 2 ? -1 : 1;
    const QString letter = AxisLetter(axis);
    SetOption(m_w->Option1, mode == Scan);
    SetOption(m_w->Option2, mode == Continuous);
    SetOption(m_w->Option3, mode == Preset);
    g.ParamTable[axis][3] = QStringLiteral("4000");
    m_w->Option7->setChecked(true);
    m_w->amountBox(axis)->setText(QStringLiteral("0.025"));
    g.ScaleSel[axis] = 1;
    g.ScaleFactor[1][axis] = QStringLiteral("0.001");   // 25 pulses
    m_sim->clearLog();

    QPushButton *b = m_w->jogButton(button);
    QTest::mousePress(b, Qt::LeftButton);
    const QString speedLine = QStringLiteral("SPD ") + QString(axis, u',') + QStringLiteral("4000");
    const QString moveLine = mode == Preset ? QLatin1String(kButtons[button].presetHead) + QStringLiteral("25")
                                            : QString::fromLatin1(kButtons[button].jogLine);
    QVERIFY(m_sim->waitForRx(moveLine));
    // The axis moves the button's way.
    QVERIFY(waitFor([&] {
        const auto p = position(axis);
        return p && (mode == Preset ? *p == 25 * dir : *p * dir > 0);
    }));
    QTest::mouseRelease(b, Qt::LeftButton);
    QStringList expected{speedLine, moveLine};
    if (mode == Continuous) {
        // Only the STOP button stops a continuous jog.
        m_w->findChild<QPushButton *>(letter + QStringLiteral("_STOP_SW"))->click();
    }
    if (mode != Preset) {
        expected << QStringLiteral("STO ") + letter;
        QVERIFY(m_sim->waitForRx(expected.last()));
        // Stopped: the position holds.
        const auto p1 = position(axis);
        QVERIFY(m_sim->sync());
        QCOMPARE(position(axis), p1);
    }
    QVERIFY(m_sim->sync());
    QCOMPARE(m_sim->rxLines(), expected);
}

void TestWholeRoad::busyLineOnTheUnit()
{
    QVERIFY(start(QStringLiteral("4")));
    SetOption(m_w->Option1, true);
    m_sim->clearLog();
    LineHold hold(LineUser::Transfer);
    QTest::mousePress(m_w->XP_SW, Qt::LeftButton);
    QTest::mouseRelease(m_w->XP_SW, Qt::LeftButton);
    m_w->X_CLEAR_SW->click();
    m_w->Y_STOP_SW->click();
    QVERIFY(m_sim->waitForRx(QStringLiteral("STO Y")));
    QVERIFY(m_sim->sync());
    QCOMPARE(m_sim->rxLines(), (QStringList{"STO X", "STO Y"}));
    QCOMPARE(position(0), std::optional<qint32>(0));
}

void TestWholeRoad::homeSearchOnTheUnit()
{
    QVERIFY(start(QStringLiteral("4")));
    m_sim->control(QStringLiteral("pos X 500"));
    m_sim->control(QStringLiteral("pos Z -300"));
    m_sim->control(QStringLiteral("pos Y 70"));
    QVERIFY(m_sim->sync());
    m_w->HomeAxisX->setChecked(true);
    m_w->HomeAxisZ->setChecked(true);
    m_sim->clearLog();
    m_w->HomeStarSW->click();
    QVERIFY(m_sim->waitForRx(QStringLiteral("HOM XZ ")));
    QVERIFY(waitFor([&] { return position(0) == 0 && position(2) == 0; }));
    QCOMPARE(position(1), std::optional<qint32>(70));
    m_w->Command6->click();
    QVERIFY(m_sim->waitForRx(QStringLiteral("OGE XZ")));
    QVERIFY(m_sim->sync());
    QCOMPARE(m_sim->rxLines(), (QStringList{"HOM XZ ", "OGE XZ"}));
}

void TestWholeRoad::programDriveOnTheUnit()
{
    QVERIFY(start(QStringLiteral("4")));
    // Register 0 of X jumps to itself, so that the drive keeps running until
    // the test lets it go on, however slow the machine; registers 1-5 each
    // move 100 pulses; register 6 is empty and ends the drive.
    m_sim->control(QStringLiteral("reg X 0 C1000000"));
    for (int r = 1; r < 6; ++r)
        m_sim->control(QStringLiteral("reg X %1 00000064").arg(r));
    QVERIFY(m_sim->sync());
    SetOption(m_w->Option13, true);
    m_w->PrgAxisX->setChecked(true);
    m_w->RegNo->setText(QStringLiteral("0"));
    m_w->Timer1->setInterval(40);
    m_sim->clearLog();

    m_w->PrgStart->click();
    QVERIFY(m_w->Timer1->isActive());
    QVERIFY(m_sim->waitForRx(QStringLiteral("PRG X0")));
    // The monitor learns that the drive runs and asks for its register.
    QVERIFY(waitFor([] { return MainWindow()->ProgramActive[0] == 1; }));
    QVERIFY(m_sim->waitForRx(QStringLiteral("IDC X")));
    QVERIFY(waitFor([&] { return !m_w->Text17->text().isEmpty(); }));
    // Pause, then resume.
    m_w->PrgStop->click();
    QCOMPARE(MainWindow()->ProgramPaused[0], 1);
    QVERIFY(m_sim->waitForRx(QStringLiteral("PST X")));
    m_w->PrgStart->click();
    QVERIFY(m_sim->waitForRx(QStringLiteral("PRS X")));
    QCOMPARE(MainWindow()->ProgramPaused[0], 0);
    // Register 0 moves 100 pulses too: the drive runs out, and the monitor
    // ends it for the PC.
    m_sim->control(QStringLiteral("reg X 0 00000064"));
    QVERIFY(m_sim->waitForRx(QStringLiteral("EDP X")));
    QVERIFY(waitFor([] { return MainWindow()->ProgramStarted[0] == 0; }));
    QCOMPARE(MainWindow()->ProgramActive[0], 0);
    QCOMPARE(position(0), std::optional<qint32>(600));
    m_w->Timer1->stop();
    const QStringList rx = m_sim->rxLines();
    QCOMPARE(rx.count(QStringLiteral("PRG X0")), 1);
    QVERIFY(rx.indexOf(QStringLiteral("PST X")) < rx.indexOf(QStringLiteral("PRS X")));
    QVERIFY(rx.indexOf(QStringLiteral("PRS X")) < rx.indexOf(QStringLiteral("EDP X")));
}

void TestWholeRoad::ioWindowOnTheUnit()
{
    QVERIFY(start(QStringLiteral("4")));
    m_sim->control(QStringLiteral("status X 01"));
    m_sim->control(QStringLiteral("port 00010003"));
    m_sim->control(QStringLiteral("inputs FFFE"));
    // Outputs the unit's own program switched on.
    m_sim->control(QStringLiteral("outputs X 02"));
    m_sim->control(QStringLiteral("genout 0005"));
    QVERIFY(m_sim->sync());
    m_w->Timer1->start();
    frmIo *io = ShowIoWindow();
    QVERIFY(!m_w->Timer1->isActive());
    // The poll shows the unit's signals.
    QVERIFY(waitFor([&] {
        return io->Picture1[0]->state() == 1 && io->Picture2[16]->state() == 1
               && io->Picture4[0]->state() == 1 && io->Picture4[1]->state() == 0
               && io->Picture1[15]->state() == 1 && io->Picture5[0]->state() == 1 && io->Picture5[2]->state() == 1;
    }));
    QCOMPARE(io->Picture2[2]->state(), 0);
    QVERIFY(m_sim->waitForRx(QStringLiteral("OUT U")));
    QVERIFY(m_sim->waitForRx(QStringLiteral("INP")));

    // Switch X OUT0, general outputs 1 and 3 and the "ACK" port output (set
    // now): the outputs the unit had on stay on.
    io->Label5_DblClick(28);
    QVERIFY(m_sim->waitForRx(QStringLiteral("OUT X03")));
    QVERIFY(waitFor([&] { return io->Picture1[14]->state() == 1; }));
    QCOMPARE(io->Picture1[15]->state(), 1);
    io->Label8_DblClick(1);
    QVERIFY(m_sim->waitForRx(QStringLiteral("OTP 0007")));
    QVERIFY(waitFor([&] { return io->Picture5[1]->state() == 1; }));
    io->Label8_DblClick(3);
    QVERIFY(m_sim->waitForRx(QStringLiteral("OTP 000F")));
    QVERIFY(waitFor([&] { return io->Picture5[3]->state() == 1; }));
    QCOMPARE(m_dialogs->texts(), QStringList());
    io->Label6_DblClick(16);
    QVERIFY(m_sim->waitForRx(QStringLiteral("POT  0")));
    QVERIFY(waitFor([&] { return io->Picture2[16]->state() == 0; }));

    io->Command1->click();
    QVERIFY(m_w->Timer1->isActive());
    QVERIFY(!IoWindow());
}

void TestWholeRoad::ioWindowOnTwoAxisUnit()
{
    QVERIFY(start(QStringLiteral("2")));
    m_sim->control(QStringLiteral("status Y 40"));
    QVERIFY(m_sim->sync());
    frmIo *io = ShowIoWindow();
    QVERIFY(waitFor([&] { return io->Picture1[13]->state() == 1; }));
    io->Label5_DblClick(30);
    QCOMPARE(io->Picture1[16]->state(), 1);   // the switch itself lights the lamp
    QVERIFY(m_sim->waitForRx(QStringLiteral("OUT Y01")));
    io->Timer2->stop();
    QVERIFY(m_sim->sync());
    QStringList others = m_sim->rxLines();
    others.removeAll(QStringLiteral("INR XY"));
    QCOMPARE(others, QStringList{"OUT Y01"});
}

void TestWholeRoad::stopAheadOfTheMonitor_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("period");   // ScanTime, ms
    QTest::addColumn<int>("road");     // index into kStopRoads
    const struct {
        const char *model;
        int period;
        StopRoad road;
    } rows[] = {
        {"4", 1, StopRoad::AxisStop},       {"4", 20, StopRoad::AxisStop},     {"2", 1, StopRoad::AxisStop},
        {"4", 1, StopRoad::ScanJogRelease}, {"4", 20, StopRoad::HomeStop},     {"4", 1, StopRoad::ProgramPause},
        {"2", 20, StopRoad::IndexPause},
    };
    for (const auto &r : rows)
        QTest::addRow("%s-axis, ScanTime %d, %s", r.model, r.period, kStopRoads[int(r.road)].name)
            << QString::fromLatin1(r.model) << r.period << int(r.road);
}

// At the line's real pace a monitor that ticks faster than the unit answers
// must not pile its queries up on the line: the unit answers them in order,
// and a stop would reach it only after all of them. However long the
// monitor has run, a stop waits behind one reply at most, the port stays
// open, and the unit never holds more than one status query unanswered.
void TestWholeRoad::stopAheadOfTheMonitor()
{
    QFETCH(QString, model);
    QFETCH(int, period);
    QFETCH(int, road);
    const StopRoadCase &stop = kStopRoads[road];
    QVERIFY(start(model, {QStringLiteral("--pace")}));
    // What moves: a jog, a home search from far off, a program drive the
    // unit keeps running.
    QVERIFY(prepareUnitFor(stop.road));
    PrepareStop(*m_w, stop.road);
    m_w->Timer1->setInterval(period);
    m_w->Timer1->start();
    QVERIFY(startMotionFor(stop.road));

    // The monitor runs until the unit has had 60 of its queries: more than
    // enough for a pile to form at these periods.
    // The monitor's queries as the unit receives them (a speed command "SPD
    // 1000" is none), and its replies to them.
    static const QRegularExpression pollQuery(QStringLiteral("^((SPD|POS|VER|VAR)$|(INR|IDC) )"));
    static const QRegularExpression pollReply(QStringLiteral("^(SPD|POS|INR|IDC|VER|VAR) "));
    int asked = 0;
    QVERIFY(m_sim->waitForRx([&](const QString &l) { return l.contains(pollQuery) && ++asked >= 60; },
                             kEventWaitMs * 3));
    QVERIFY(m_w->MSComm1->PortOpen());

    const auto pressed = std::chrono::steady_clock::now();
    if (stop.road == StopRoad::ScanJogRelease)
        QTest::mouseRelease(m_w->XP_SW, Qt::LeftButton);
    else
        PressStop(*m_w, stop.road);
    const QString line = QString::fromLatin1(stop.line);
    QVERIFY(m_sim->waitForLog([&](const QString &l) { return l == QStringLiteral("NOREPLY ") + line; }, kEventWaitMs * 3));
    const auto handled = m_sim->handledAt(line);
    QVERIFY(handled);
    m_w->Timer1->stop();
    QVERIFY(m_w->MSComm1->PortOpen());
    QVERIFY2(!m_w->Label22->text().contains(QStringLiteral("closed")), qPrintable(m_w->Label22->text()));

    // The unit took the stop after one reply at most: the one it was
    // sending, or the one to the query it had just received.
    const QStringList log = m_sim->log();
    const qsizetype in = log.indexOf(QStringLiteral("RX ") + line);
    const qsizetype taken = log.indexOf(QStringLiteral("NOREPLY ") + line);
    QVERIFY(in >= 0 && taken > in);
    QVERIFY2(log.mid(in, taken - in).filter(QRegularExpression(QStringLiteral("^TX "))).size() <= 1,
             qPrintable(log.mid(in, taken - in).join(u'\n')));
    // In time too, with room for a busy machine: one reply takes 45 ms at
    // 9600 bit/s (43 characters of 10 bits); the pile took seconds.
    const double replyMs = 43 * 10 * 1000.0 / 9600;
    const double delayMs = std::chrono::duration<double, std::milli>(*handled - pressed).count();
    QVERIFY2(delayMs <= 10 * replyMs, qPrintable(QStringLiteral("%1 ms after the press").arg(delayMs)));

    // Never more than one query of the monitor unanswered on the line.
    int open = 0, most = 0, statusOpen = 0, statusMost = 0;
    for (const QString &l : log) {
        const bool rx = l.startsWith(u"RX ") && l.mid(3).contains(pollQuery);
        const bool tx = l.startsWith(u"TX ") && l.mid(3).contains(pollReply);
        if (!rx && !tx)
            continue;
        open += rx ? 1 : -1;
        most = qMax(most, open);
        if (l.mid(3).startsWith(u"INR")) {
            statusOpen += rx ? 1 : -1;
            statusMost = qMax(statusMost, statusOpen);
        }
    }
    QCOMPARE(statusMost, 1);
    QCOMPARE(most, 1);
}

void TestWholeRoad::stopOwedUntilTheUnitReads_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("period");   // ScanTime, ms
    QTest::addColumn<int>("road");     // index into kStopRoads
    const struct {
        const char *model;
        int baud;
        int period;
        StopRoad road;
    } rows[] = {
        // The unit reads its backlog (what filled the output) at its pace
        // first: the faster line keeps the other roads short.
        {"4", 9600, 100, StopRoad::AxisStop},      {"4", 38400, 1, StopRoad::ScanJogRelease},
        {"4", 38400, 0, StopRoad::HomeStop},       {"4", 38400, 100, StopRoad::ProgramPause},
        {"2", 38400, 20, StopRoad::IndexPause},
    };
    for (const auto &r : rows)
        QTest::addRow("%s-axis, %d bit/s, ScanTime %d, %s", r.model, r.baud, r.period, kStopRoads[int(r.road)].name)
            << QString::fromLatin1(r.model) << r.baud << r.period << int(r.road);
}

// A unit that reads nothing fills the line's output. A stop pressed then is
// owed, not dropped: the display says it was not sent for as long as it is
// owed, across the monitor's ticks and a second press, and the unit gets it
// once, as the first thing the program writes when it reads again; the
// display then says it went late. A Continuous jog of another axis that
// nobody stopped gets no stop from this.
void TestWholeRoad::stopOwedUntilTheUnitReads()
{
    QFETCH(QString, model);
    QFETCH(int, baud);
    QFETCH(int, period);
    QFETCH(int, road);
    const StopRoadCase &stop = kStopRoads[road];
    QVERIFY(start(model, {QStringLiteral("--pace"), QStringLiteral("--baud"), QString::number(baud)},
                  QStringLiteral("%1,N,8,1").arg(baud)));
    QVERIFY(prepareUnitFor(stop.road));
    SetOption(m_w->Option2, true);
    QTest::mouseClick(m_w->YP_SW, Qt::LeftButton);
    QVERIFY(m_sim->waitForRx(QStringLiteral("JOG +Y")));
    PrepareStop(*m_w, stop.road);
    QVERIFY(startMotionFor(stop.road));
    QVERIFY(m_sim->sync());
    m_w->Timer1->setInterval(period);
    if (period > 0)
        m_w->Timer1->start();
    int ticks = 0;
    connect(m_w->Timer1, &Timer::timeout, m_w, [&ticks] { ++ticks; });
    QVERIFY(fillOutput());

    const bool drive = stop.road == StopRoad::ProgramPause || stop.road == StopRoad::IndexPause;
    const QString what = stop.road == StopRoad::HomeStop ? QStringLiteral("Home search Stop for X")
                         : drive                         ? QStringLiteral("Program/Index Stop for X")
                                                         : QStringLiteral("X STOP");
    const QString line = QString::fromLatin1(stop.line);
    auto stillRunning = [&] {
        switch (stop.road) {
        case StopRoad::HomeStop: return m_w->motion().Running(0, Motion::Home);
        case StopRoad::ProgramPause:
        case StopRoad::IndexPause: return DriveFlags(*m_w, stop.road) == u"10";
        default: return m_w->motion().Running(0, Motion::Jog);
        }
    };
    if (stop.road == StopRoad::ScanJogRelease)
        QTest::mouseRelease(m_w->XP_SW, Qt::LeftButton);
    else
        PressStop(*m_w, stop.road);
    QVERIFY(m_w->MSComm1->PortOpen());
    QVERIFY2(m_w->Label22->text().contains(StopNotSentText(what, true)), qPrintable(m_w->Label22->text()));
    QVERIFY(stillRunning());
    // The note stands across the monitor's ticks and a second press.
    if (period > 0) {
        const int from = ticks;
        QVERIFY(waitFor([&] { return ticks >= from + 3; }));
    }
    PressStop(*m_w, stop.road);
    QVERIFY2(m_w->Label22->text().contains(StopNotSentText(what, true)), qPrintable(m_w->Label22->text()));
    QVERIFY(stillRunning());

    m_sim->control(QStringLiteral("deaf off"));
    QVERIFY(m_sim->waitForRx(line, kEventWaitMs * 6));
    QVERIFY(waitFor([&] { return !m_w->Label22->text().contains(StopNotSentText(what, true)); }));
    QVERIFY2(m_w->Label22->text().contains(StopWentLateText(what)), qPrintable(m_w->Label22->text()));
    QVERIFY(!stillRunning());
    QVERIFY(m_w->motion().Running(1, Motion::Jog));
    m_w->Timer1->stop();
    QVERIFY(m_sim->sync(kEventWaitMs * 3));
    QVERIFY(m_w->MSComm1->PortOpen());

    // On the wire: the markers the unit had not read, then the stop before
    // anything written after the press; the stop once, Y's never.
    const QStringList rx = m_sim->log().filter(QRegularExpression(QStringLiteral("^(RX|MARK) ")));
    const qsizetype lastMark = rx.lastIndexOf(QRegularExpression(QStringLiteral("MARK .*")));
    QVERIFY(lastMark >= 0);
    QVERIFY2(rx.value(lastMark + 1) == QStringLiteral("RX ") + line, qPrintable(rx.mid(lastMark).join(u'\n')));
    QCOMPARE(m_sim->rxLines().count(line), 1);
    QVERIFY(!m_sim->rxLines().contains(QStringLiteral("STO Y")));
}

// The line hangs up while a stop is owed: the stop is dropped, and the box
// that tells of the closed line says that it was not sent and that the axis
// may still move.
void TestWholeRoad::owedStopDroppedWithTheLine()
{
    QVERIFY(start(QStringLiteral("4"), {QStringLiteral("--pace"), QStringLiteral("--baud"), QStringLiteral("38400")},
                  QStringLiteral("38400,N,8,1")));
    SetOption(m_w->Option2, true);
    QTest::mouseClick(m_w->XP_SW, Qt::LeftButton);
    QVERIFY(m_sim->waitForRx(QStringLiteral("JOG +X")));
    QVERIFY(m_sim->sync());
    QVERIFY(fillOutput());
    m_w->X_STOP_SW->click();
    QVERIFY(m_w->Label22->text().contains(StopNotSentText(QStringLiteral("X STOP"), true)));
    m_sim->control(QStringLiteral("hangup"));
    QVERIFY(waitFor([&] { return !m_dialogs->texts().isEmpty(); }));
    QVERIFY(!m_w->MSComm1->PortOpen());
    const QString told = m_dialogs->texts().constFirst();
    QVERIFY2(told.contains(StopNotSentText(QStringLiteral("X STOP"), false)), qPrintable(told));
    QVERIFY2(told.contains(MovingWhenLineWentText({0})), qPrintable(told));
    QVERIFY(!m_w->Label22->text().contains(StopNotSentText(QStringLiteral("X STOP"), true)));
    QVERIFY(m_w->Label22->text().contains(StopNotSentText(QStringLiteral("X STOP"), false)));
    QVERIFY(m_w->motion().Running(0, Motion::Jog));
    QVERIFY(!m_sim->rxLines().contains(QStringLiteral("STO X")));
}

// Com > Port closes a line whose unit reads nothing with a stop still owed:
// the stop is lost with the old line, and the display says so after the new
// port has opened, not only for the moment between.
void TestWholeRoad::owedStopToldPastAPortChange()
{
    QVERIFY(start(QStringLiteral("4"), {QStringLiteral("--pace"), QStringLiteral("--baud"), QStringLiteral("38400")},
                  QStringLiteral("38400,N,8,1")));
    UnitSim next({QStringLiteral("--model"), QStringLiteral("4"), QStringLiteral("--pace"), QStringLiteral("--baud"),
                  QStringLiteral("38400")},
                 2);
    QVERIFY(next.isReady());
    SetOption(m_w->Option2, true);
    QTest::mouseClick(m_w->XP_SW, Qt::LeftButton);
    QVERIFY(m_sim->waitForRx(QStringLiteral("JOG +X")));
    QVERIFY(m_sim->sync());
    QVERIFY(fillOutput());
    m_w->X_STOP_SW->click();
    QVERIFY(m_w->Label22->text().contains(StopNotSentText(QStringLiteral("X STOP"), true)));
    m_w->Timer1->setInterval(100);
    m_w->Timer1->start();
    m_w->mnuComItem_Click(1);
    QVERIFY(m_w->MSComm1->PortOpen());
    const QString lost = StopLostWithTheLineText(QStringLiteral("X STOP")) + u'\n' + MovingWhenLineWentText({0});
    QVERIFY2(m_w->Label22->text().contains(lost), qPrintable(m_w->Label22->text()));
    QVERIFY(!m_sim->rxLines().contains(QStringLiteral("STO X")));
    // It stands while the unit on the new line answers and the monitor
    // polls: X may still run on the old one.
    QVERIFY(waitFor([&] { return !m_w->DisplaysLastKnown(); }));
    QVERIFY(next.waitForRx(QStringLiteral("POS")));
    QVERIFY(next.waitForTx([](const QString &l) { return l.startsWith(u"POS "); }));
    QVERIFY2(m_w->Label22->text() == lost, qPrintable(m_w->Label22->text()));
    QVERIFY(!next.rxLines().contains(QStringLiteral("STO X")));
    // A stop of X that goes out ends it.
    m_w->X_STOP_SW->click();
    QVERIFY(next.waitForRx(QStringLiteral("STO X")));
    QVERIFY(waitFor([&] { return !m_w->Label22->text().contains(lost); }));
}

QTEST_MAIN(TestWholeRoad)
#include "test_wholeroad.moc"
