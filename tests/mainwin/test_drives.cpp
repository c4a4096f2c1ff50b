// Program and index drive and the home search of the main window.

#include "ManualRig.h"
#include "ProgramState.h"
#include "UnitSim.h"
#include "Waits.h"
#include "link/LineOwner.h"
#include "mainwin/LineWatch.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmIo.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QLabel>
#include <QtTest>

namespace {
const char *const kLetters = "XYZU";

// A status reply in which only `axis` reports a running program (or none).
QString statusLine(const QString &model, int runningAxis)
{
    auto b = [&](int a) { return a == runningAxis ? QStringLiteral("20") : QStringLiteral("00"); };
    if (model == u"2")
        return QStringLiteral("INR %1 %2, 00000000\r").arg(b(0), b(1));
    return QStringLiteral("INR X%1 Y%2 Z%3 U%4, 00000000 0000\r").arg(b(0), b(1), b(2), b(3));
}
} // namespace

class TestDrives : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void programDrive_data();
    void programDrive();
    void indexDrive_data();
    void indexDrive();
    void stopAsksAxisByAxis();
    void stopWhicheverKindChosen_data();
    void stopWhicheverKindChosen();
    void stopPausesEveryAxisBeforeAsking();
    void stopAfterStepAtThePace_data();
    void stopAfterStepAtThePace();
    void runOwnsTheLineWhileItYields();
    void ioWindowOpenedWhileRunYields();
    void monitorPollsAndEndsDrives();
    void monitorEndsAgainAfterStopEnded_data();
    void monitorEndsAgainAfterStopEnded();
    void monitorLeavesADriveStartedSince();
    void statusAnsweredAfterTheStart_data();
    void statusAnsweredAfterTheStart();
    void startRegisterText_data();
    void startRegisterText();
    void driveKindChoice();
    void busyLine_data();
    void busyLine();
    void portClosed();
    void homeSearch_data();
    void homeSearch();
    void homeSearchBusyAndClosed();
    void stopReachesWhatWasStarted_data();
    void stopReachesWhatWasStarted();
    void stopReachingNoAxis_data();
    void stopReachingNoAxis();
    void twoAxisDriveEnd_data();
    void twoAxisDriveEnd();

private:
    void setUp(const QString &model, int kind, int axis);   // kind 12 index, 13 program, 0 none
    void play(const QString &script, int axis);
    ManualRig *m_rig = nullptr;
};

void TestDrives::cleanup()
{
    delete m_rig;
    m_rig = nullptr;
}

void TestDrives::setUp(const QString &model, int kind, int axis)
{
    delete m_rig;
    m_rig = new ManualRig(model);
    QVERIFY(m_rig->portOpen());
    frmMain *w = m_rig->w;
    SetOption(w->Option12, kind == 12);
    SetOption(w->Option13, kind == 13);
    for (int a = 0; a < 4; ++a)
        w->prgAxisBox(a)->setChecked(a == axis);
    w->RegNo->setText(QStringLiteral("12"));
    for (int a = 0; a < 4; ++a)
        w->registerBox(a)->setText(QStringLiteral("5"));
}

// Events: run, step, stop (stop:ok, stop:cancel answer its question),
// untick (every axis box of the frame), and bit / nobit, a status reply with
// or without the axis's running bit.
void TestDrives::play(const QString &script, int axis)
{
    frmMain *w = m_rig->w;
    for (const QString &ev : script.split(u' ', Qt::SkipEmptyParts)) {
        if (ev == u"untick") {
            for (int a = 0; a < 4; ++a)
                w->prgAxisBox(a)->setChecked(false);
        } else if (ev == u"run") {
            w->PrgStart->click();
        } else if (ev == u"step") {
            w->PrgStep->click();
        } else if (ev.startsWith(u"stop")) {
            if (ev == u"stop:ok")
                m_rig->dialogs.answer(MsgResult::Ok);
            else if (ev == u"stop:cancel")
                m_rig->dialogs.answer(MsgResult::Cancel);
            w->PrgStop->click();
        } else if (ev == u"bit" || ev == u"nobit") {
            w->EvaluateStatus(statusLine(g.UnitModel, ev == u"bit" ? axis : -1));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown event ") + ev));
        }
    }
}

void TestDrives::programDrive_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("bytes");   // "#" stands for the axis letter
    QTest::addColumn<QString>("flags");   // ProgramStarted, ProgramActive, ProgramPaused
    QTest::addColumn<bool>("displayEmptied");
    struct Row { const char *name, *script, *bytes, *flags; bool emptied; };
    const Row fourAxis[] = {
        {"run", "run", "PRG #12|", "100", false},
        {"run twice restarts", "run run", "PRG #12|PRG #12|", "100", false},
        {"stop before the unit reports", "run stop", "PRG #12|PST #|", "101", false},
        {"stop after a status from before the start", "run nobit stop", "PRG #12|PST #|", "101", false},
        {"end before the unit reports", "run stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"ended drive is not stopped again", "run stop stop:ok stop", "PRG #12|PST #|EDP #|", "100", true},
        {"stepped drive stopped", "step stop", "PSP #|PRG #12|PST #|", "101", false},
        {"unit reports it ended", "run bit nobit stop", "PRG #12|", "100", false},
        {"pause", "run bit stop", "PRG #12|PST #|", "111", false},
        {"resume", "run bit stop run", "PRG #12|PST #|PRS #|", "110", false},
        {"end", "run bit stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"end cancelled", "run bit stop stop:cancel", "PRG #12|PST #|", "111", false},
        {"step twice", "step step", "PSP #|PRG #12|PSP #|", "100", false},
        {"unit stops reporting", "run bit nobit", "PRG #12|", "100", false},
        {"paused, unreported, resumed", "run bit stop nobit run", "PRG #12|PST #|PRS #|", "100", false},
        {"unit-run paused", "bit stop", "PST #|", "011", false},
        {"unit-run resumed", "bit stop run", "PST #|PRS #|", "010", false},
        {"unit-run stepped", "bit step", "PSP #|PRG #12|", "110", false},
        {"unit-run restarted", "bit run", "PRG #12|", "110", false},
        {"unit-run ended", "bit stop stop:ok", "PST #|EDP #|", "000", true},
        {"idle stop", "stop", "", "000", false},
        // A Step sets a paused drive running one register: Stop pauses it
        // first, then asks about its end.
        {"paused drive stepped, stopped", "run bit stop step stop:cancel", "PRG #12|PST #|PSP #|PST #|", "111", false},
        {"paused drive stepped, ended", "run bit stop step stop:ok", "PRG #12|PST #|PSP #|PST #|EDP #|", "100", true},
        {"paused drive stepped, stopped twice", "run bit stop step stop:cancel stop:cancel",
         "PRG #12|PST #|PSP #|PST #|", "111", false},
        {"unit-run paused, stepped, stopped", "bit stop step stop:cancel", "PST #|PSP #|PRG #12|PST #|", "111", false},
        // A drive started here and not seen to end is reached by Stop with
        // its box unticked; one the unit ran by itself, or reported ended,
        // is not.
        {"unticked before the unit reports, stopped", "run untick stop", "PRG #12|PST #|", "101", false},
        {"unticked before the unit reports, ended", "run untick stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"unticked while running, stopped", "run bit untick stop", "PRG #12|PST #|", "111", false},
        {"unticked while running, ended", "run bit untick stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"unticked after a step, stopped", "step untick stop", "PSP #|PRG #12|PST #|", "101", false},
        {"paused, stepped, unticked, stopped", "run bit stop step untick stop:cancel",
         "PRG #12|PST #|PSP #|PST #|", "111", false},
        {"unticked after the unit reported the end", "run bit nobit untick stop", "PRG #12|", "100", false},
        {"unit-run unticked", "bit untick stop", "", "010", false},
    };
    const Row twoAxis[] = {
        {"run is active at once", "run", "PRG #12|", "110", false},
        {"pause and end", "run stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"stepped drive stopped", "step stop", "PSP #|PRG #12|PST #|", "101", false},
        {"stepped drive ended", "step stop stop:ok", "PSP #|PRG #12|PST #|EDP #|", "100", true},
        {"paused drive stepped, stopped", "run stop step stop:cancel", "PRG #12|PST #|PSP #|PST #|", "111", false},
        {"paused drive stepped, ended", "run stop step stop:ok", "PRG #12|PST #|PSP #|PST #|EDP #|", "100", true},
        {"unticked after run, stopped", "run untick stop", "PRG #12|PST #|", "111", false},
        {"unticked after run, ended", "run untick stop stop:ok", "PRG #12|PST #|EDP #|", "100", true},
        {"unticked after a step, stopped", "step untick stop", "PSP #|PRG #12|PST #|", "101", false},
        {"ended, unticked, stopped", "run stop stop:ok untick stop", "PRG #12|PST #|EDP #|", "100", true},
    };
    for (int a = 0; a < 4; ++a) {
        for (const Row &r : fourAxis)
            QTest::addRow("4-axis %c %s", kLetters[a], r.name)
                << "4" << a << r.script << r.bytes << r.flags << r.emptied;
        if (a < 2)
            for (const Row &r : twoAxis)
                QTest::addRow("2-axis %c %s", kLetters[a], r.name)
                    << "2" << a << r.script << r.bytes << r.flags << r.emptied;
    }
    // A hidden box ticked from the settings drives no axis: the 2-axis unit has no Z or U.
    for (int a : {2, 3})
        for (const char *script : {"run", "step"})
            QTest::addRow("2-axis hidden %c ticked, %s", kLetters[a], script) << "2" << a << script << "" << "000" << false;
}

void TestDrives::programDrive()
{
    QFETCH(QString, model);
    QFETCH(int, axis);
    QFETCH(QString, script);
    QFETCH(QString, bytes);
    QFETCH(QString, flags);
    QFETCH(bool, displayEmptied);
    setUp(model, 13, axis);
    play(script, axis);
    QCOMPARE(m_rig->wire(), QString(bytes).replace(u'#', QLatin1Char(kLetters[axis])));
    const QString got = QStringLiteral("%1%2%3").arg(MainWindow()->ProgramStarted[axis]).arg(MainWindow()->ProgramActive[axis])
                            .arg(MainWindow()->ProgramPaused[axis]);
    QCOMPARE(got, flags);
    QCOMPARE(MainWindow()->IndexActive[axis] + MainWindow()->IndexPaused[axis], 0);
    QCOMPARE(m_rig->w->registerBox(axis)->text(), displayEmptied ? QString() : QStringLiteral("5"));
    // Every question names the axis whose drive stands paused.
    for (const QString &text : m_rig->dialogs.texts())
        QVERIFY2(text.endsWith(QStringLiteral("( %1-axis )").arg(QLatin1Char(kLetters[axis]))), qPrintable(text));
    for (int a = 0; a < 4; ++a)
        if (a != axis)
            QCOMPARE(MainWindow()->ProgramStarted[a] + MainWindow()->ProgramPaused[a], 0);
    QVERIFY(m_rig->w->Timer1->isActive());
    QVERIFY(!LineHeld());
}

void TestDrives::indexDrive_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("flags");   // IndexActive, IndexPaused
    struct Row { const char *name, *script, *bytes, *flags; };
    const Row rows[] = {
        {"run", "run", "IDX #12|", "10"},
        {"run twice", "run run", "IDX #12|IDX #12|", "10"},
        {"pause", "run stop", "IDX #12|IST #|", "11"},
        {"resume", "run stop run", "IDX #12|IST #|IRS #|", "10"},
        {"end", "run stop stop:ok", "IDX #12|IST #|EDI #|", "00"},
        {"end cancelled", "run stop stop:cancel", "IDX #12|IST #|", "11"},
        {"idle stop", "stop", "", "00"},
        {"status replies change nothing", "run bit nobit stop", "IDX #12|IST #|", "11"},
        {"unticked, paused", "run untick stop", "IDX #12|IST #|", "11"},
        {"unticked, ended", "run untick stop stop:ok", "IDX #12|IST #|EDI #|", "00"},
        {"unticked, ended, stopped", "run untick stop stop:ok stop", "IDX #12|IST #|EDI #|", "00"},
    };
    for (int a = 0; a < 4; ++a)
        for (const Row &r : rows)
            QTest::addRow("%c %s", kLetters[a], r.name) << a << r.script << r.bytes << r.flags;
}

void TestDrives::indexDrive()
{
    QFETCH(int, axis);
    QFETCH(QString, script);
    QFETCH(QString, bytes);
    QFETCH(QString, flags);
    setUp(QStringLiteral("4"), 12, axis);
    play(script, axis);
    QCOMPARE(m_rig->wire(), QString(bytes).replace(u'#', QLatin1Char(kLetters[axis])));
    QCOMPARE(QStringLiteral("%1%2").arg(MainWindow()->IndexActive[axis]).arg(MainWindow()->IndexPaused[axis]), flags);
    QCOMPARE(MainWindow()->ProgramStarted[axis] + MainWindow()->ProgramPaused[axis], 0);
    QCOMPARE(m_rig->w->registerBox(axis)->text(), QStringLiteral("5"));
    for (const QString &text : m_rig->dialogs.texts())
        QVERIFY2(text.endsWith(QStringLiteral("( %1-axis )").arg(QLatin1Char(kLetters[axis]))), qPrintable(text));
}

void TestDrives::stopAsksAxisByAxis()
{
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    w->PrgAxisY->setChecked(true);
    for (int a : {0, 1}) {
        MainWindow()->ProgramStarted[a] = MainWindow()->ProgramActive[a] = MainWindow()->ProgramPaused[a] = 1;
    }
    m_rig->dialogs.answer(MsgResult::Cancel);
    m_rig->dialogs.answer(MsgResult::Ok);
    w->PrgStop->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP Y|"));
    const auto &shown = m_rig->dialogs.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("Do you finish an Program drive? ( X-axis )"));
    QCOMPARE(shown[1].text, QStringLiteral("Do you finish an Program drive? ( Y-axis )"));
    QCOMPARE(shown[0].title, QStringLiteral(" ZT260A/ZT460A"));
    QCOMPARE(shown[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(MainWindow()->ProgramPaused[0], 1);
    QCOMPARE(MainWindow()->ProgramActive[1], 0);

    // The index question.
    // The index question. X's program drive, started here and still paused,
    // is reached with its box unticked: its question comes first.
    m_rig->dialogs.clear();
    SetOption(w->Option12, true);
    MainWindow()->IndexActive[1] = MainWindow()->IndexPaused[1] = 1;
    w->PrgAxisX->setChecked(false);
    m_rig->dialogs.answer(MsgResult::Cancel);
    m_rig->dialogs.answer(MsgResult::Cancel);
    w->PrgStop->click();
    QCOMPARE(m_rig->dialogs.texts(), QStringList({"Do you finish an Program drive? ( X-axis )",
                                                  "Do you finish an index drive? ( Y-axis )"}));
    QCOMPARE(m_rig->dialogs.shown().at(1).title, QStringLiteral("ZT260A"));
    QCOMPARE(m_rig->wire(), QString());
}

void TestDrives::stopWhicheverKindChosen_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("started");   // 13 Run with Program chosen, 12 Run with Index, 0 Step with neither
    QTest::addColumn<int>("chosen");    // the kind chosen when Stop is pressed
    QTest::addColumn<QString>("bytes");
    for (const char *model : {"4", "2"}) {
        QTest::addRow("%s-axis program drive, Index chosen", model) << model << 13 << 12 << "PRG X12|PST X|";
        QTest::addRow("%s-axis program drive, neither chosen", model) << model << 13 << 0 << "PRG X12|PST X|";
        QTest::addRow("%s-axis index drive, Program chosen", model) << model << 12 << 13 << "IDX X12|IST X|";
        QTest::addRow("%s-axis index drive, neither chosen", model) << model << 12 << 0 << "IDX X12|IST X|";
        QTest::addRow("%s-axis stepped, neither chosen", model) << model << 0 << 0 << "PSP X|PRG X12|PST X|";
    }
}

// Stop pauses the drive the program started whichever drive kind is chosen
// when it is pressed.
void TestDrives::stopWhicheverKindChosen()
{
    QFETCH(QString, model);
    QFETCH(int, started);
    QFETCH(int, chosen);
    QFETCH(QString, bytes);
    setUp(model, started, 0);
    frmMain *w = m_rig->w;
    started == 0 ? w->PrgStep->click() : w->PrgStart->click();
    SetOption(w->Option12, chosen == 12);
    SetOption(w->Option13, chosen == 13);
    w->PrgStop->click();
    QCOMPARE(m_rig->wire(), bytes);
}

// X's drive is paused, Y's runs: Stop pauses Y before it asks about ending
// X, and the monitor is not held while the question stands.
void TestDrives::stopPausesEveryAxisBeforeAsking()
{
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    w->PrgAxisY->setChecked(true);
    w->ProgramStarted[0] = w->ProgramActive[0] = w->ProgramPaused[0] = 1;
    w->ProgramStarted[1] = w->ProgramActive[1] = 1;
    w->Timer1->stop();
    QString wireAtQuestion;
    bool monitorAtQuestion = false;
    m_rig->dialogs.onShow = [&](const QString &) {
        wireAtQuestion = m_rig->wire();
        monitorAtQuestion = w->Timer1->isActive();
    };
    m_rig->dialogs.answer(MsgResult::Ok);
    w->PrgStop->click();
    QCOMPARE(m_rig->dialogs.texts(), QStringList{"Do you finish an Program drive? ( X-axis )"});
    QCOMPARE(wireAtQuestion, QStringLiteral("PST Y|"));
    QVERIFY(monitorAtQuestion);
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP X|"));
    QCOMPARE(QStringLiteral("%1%2 %3%4").arg(w->ProgramActive[0]).arg(w->ProgramPaused[0])
                 .arg(w->ProgramActive[1]).arg(w->ProgramPaused[1]),
             QStringLiteral("00 11"));
    QVERIFY(w->Timer1->isActive());
}

void TestDrives::stopAfterStepAtThePace_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("4-axis") << "4";
    QTest::newRow("2-axis") << "2";
}

// Against the unit at the line's pace, monitored: Run, Stop, Step, Stop.
// The second Stop pauses what the Step set running before it asks whether
// to end the drive.
void TestDrives::stopAfterStepAtThePace()
{
    QFETCH(QString, model);
    TestHome home;
    ScriptedDialogs dialogs;
    ResetProgramState();
    SetStartValues();
    g.UnitModel = model;
    UnitSim sim({"--model", model, "--pace"});
    QVERIFY(sim.isReady());
    // Registers that pass, so the drive runs on until paused.
    for (int reg = 0; reg < 40; ++reg)
        sim.control(QStringLiteral("reg X %1 C3000000").arg(reg));
    frmMain w;
    QCOMPARE(w.MSComm1->setCommPort(1), 0);
    QCOMPARE(w.MSComm1->setSettings(QStringLiteral("9600,N,8,1")), 0);
    QCOMPARE(w.MSComm1->setPortOpen(true), 0);
    SetOption(w.Option13, true);
    w.PrgAxisX->setChecked(true);
    w.RegNo->setText(QStringLiteral("0"));
    w.Timer1->setInterval(20);
    w.Timer1->start();
    // A 4-axis Stop pauses what the unit reports running.
    auto reported = [&] {
        return model == u"2" || WaitUntil([&] { return w.ProgramActive[0] == 1; }, kEventWaitMs) == WaitResult::Done;
    };

    w.PrgStart->click();
    QVERIFY(sim.waitForRx(QStringLiteral("PRG X0")));
    QVERIFY(reported());
    w.PrgStop->click();
    QVERIFY(sim.waitForRx(QStringLiteral("PST X")));
    QVERIFY(dialogs.shown().isEmpty());
    w.PrgStep->click();
    QVERIFY(sim.waitForRx(QStringLiteral("PSP X")));
    QStringList atQuestion;
    dialogs.onShow = [&](const QString &) {
        sim.sync();
        atQuestion = sim.rxLines();
    };
    dialogs.answer(MsgResult::Cancel);
    w.PrgStop->click();
    QCOMPARE(dialogs.texts(), QStringList{"Do you finish an Program drive? ( X-axis )"});
    const QStringList drive = atQuestion.filter(QRegularExpression(QStringLiteral("^(PRG|PST|PSP|PRS|EDP) X")));
    QCOMPARE(drive, QStringList({"PRG X0", "PST X", "PSP X", "PST X"}));
    QVERIFY(sim.sync());
    QCOMPARE(sim.rxLines().filter(QRegularExpression(QStringLiteral("^(PRG|PST|PSP|PRS|EDP) X"))), drive);
}

void TestDrives::runOwnsTheLineWhileItYields()
{
    setUp(QStringLiteral("4"), 13, 1);
    frmMain *w = m_rig->w;
    w->Timer1->stop();
    bool busyDuring = false;
    bool monitorDuring = true;
    // Runs at Run's yield after the first axis.
    QTimer::singleShot(0, w, [&] {
        busyDuring = LineHeld();
        monitorDuring = w->Timer1->isActive();
        w->PrgStart->click();   // a second press meanwhile does nothing
    });
    w->PrgStart->click();
    QVERIFY(busyDuring);
    QVERIFY(!monitorDuring);
    QVERIFY(!LineHeld());
    QVERIFY(w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QStringLiteral("PRG Y12|"));
}

void TestDrives::ioWindowOpenedWhileRunYields()
{
    // The I/O window opened at Run's yield takes the polling over: Run's end
    // leaves the main monitor off, and Exit hands it back.
    setUp(QStringLiteral("4"), 13, 1);
    frmMain *w = m_rig->w;
    w->Timer1->start();
    QTimer::singleShot(0, w, [] { ShowIoWindow()->Timer2->stop(); });
    w->PrgStart->click();
    QVERIFY(IoWindow());
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QStringLiteral("PRG Y12|"));
    IoWindow()->Command1_Click();
    QVERIFY(w->Timer1->isActive());
}

void TestDrives::monitorPollsAndEndsDrives()
{
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    w->PrgAxisZ->setChecked(true);
    w->PrgStart->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PRG X12|PRG Z12|"));
    // The unit reports both drives: the monitor asks for their registers.
    w->EvaluateStatus(QStringLiteral("INR X20 Y00 Z20 U00, 00000000 0000\r"));
    w->MonitorState = 1;
    w->Timer1_Timer();
    QCOMPARE(m_rig->wire(), QStringLiteral("IDC X|IDC Z|"));
    QCOMPARE(MainWindow()->ProgramWasActive, 1);
    m_rig->pty.send("IDC Z0007\r");
    QVERIFY(WaitUntil([&] { return w->Text19->text() == "7"; }, 3000) == WaitResult::Done);
    // None runs any more: the next tick ends both drives started here.
    w->EvaluateStatus(QStringLiteral("INR X00 Y00 Z00 U00, 00000000 0000\r"));
    MainWindow()->Link->PositionReplyPending = 1;
    w->Timer1_Timer();
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP X|EDP Z|"));
    for (int a : {0, 2}) {
        QCOMPARE(MainWindow()->ProgramStarted[a], 0);
        QCOMPARE(MainWindow()->ProgramActive[a], 0);
        QCOMPARE(w->registerBox(a)->text(), QString());
    }
    QCOMPARE(MainWindow()->ProgramWasActive, 0);
}

void TestDrives::monitorEndsAgainAfterStopEnded_data()
{
    QTest::addColumn<bool>("tickWhileRunning");
    QTest::newRow("a tick saw the drive running") << true;
    QTest::newRow("ended before any tick") << false;
}

void TestDrives::monitorEndsAgainAfterStopEnded()
{
    // 2-axis unit: Run makes the drive active itself; Stop pauses, then ends
    // it, and the monitor's end check writes "EDP" once more, whether or not
    // a tick came while the drive ran. A Step then starts it anew.
    QFETCH(bool, tickWhileRunning);
    setUp(QStringLiteral("2"), 13, 1);
    frmMain *w = m_rig->w;
    w->PrgStart->click();
    if (tickWhileRunning) {
        w->MonitorState = 1;
        w->Timer1_Timer();
        QCOMPARE(m_rig->wire(), QStringLiteral("PRG Y12|IDC Y|"));
    } else {
        QCOMPARE(m_rig->wire(), QStringLiteral("PRG Y12|"));
    }
    m_rig->dialogs.answer(MsgResult::Ok);
    w->PrgStop->click();
    w->PrgStop->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PST Y|EDP Y|"));
    w->registerBox(1)->setText(QStringLiteral("3"));
    MainWindow()->Link->SpeedReplyPending = 1;
    w->MonitorState = 0;
    w->Timer1_Timer();
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP Y|"));
    QCOMPARE(w->registerBox(1)->text(), QString());
    QCOMPARE(MainWindow()->ProgramStarted[1], 0);
    w->PrgStep->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PSP Y|PRG Y12|"));
}

// X's program ends in the unit; Y is started before the next tick. That
// tick ends X only: Y's drive was started after the unit last reported, and
// is ended once the unit has reported it running and then ended.
void TestDrives::monitorLeavesADriveStartedSince()
{
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    // Ticks that send no query: both replies are awaited.
    MainWindow()->Link->SpeedReplyPending = MainWindow()->Link->PositionReplyPending = 1;
    auto tick = [w](int16_t state) {
        w->MonitorState = state;
        w->Timer1_Timer();
    };
    w->PrgStart->click();
    w->EvaluateStatus(statusLine(g.UnitModel, 0));
    tick(0);
    QCOMPARE(w->ProgramWasActive, 1);
    w->EvaluateStatus(statusLine(g.UnitModel, -1));
    w->PrgAxisX->setChecked(false);
    w->PrgAxisY->setChecked(true);
    w->PrgStart->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PRG X12|PRG Y12|"));
    tick(3);
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP X|"));
    QCOMPARE(w->ProgramStarted[1], 1);
    QCOMPARE(w->registerBox(1)->text(), QStringLiteral("5"));
    // Y runs, then ends: now it is ended.
    w->EvaluateStatus(statusLine(g.UnitModel, 1));
    tick(3);
    w->EvaluateStatus(statusLine(g.UnitModel, -1));
    tick(3);
    QCOMPARE(m_rig->wire(), QStringLiteral("EDP Y|"));
    QCOMPARE(w->ProgramStarted[1], 0);
}

void TestDrives::statusAnsweredAfterTheStart_data()
{
    QTest::addColumn<bool>("askedAfter");   // the status query went out after the start
    QTest::addColumn<int>("lostBefore");    // queries before the start never answered
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("endCheck");
    QTest::addColumn<bool>("wasActive");    // an earlier tick saw a drive running
    QTest::newRow("asked before the start") << false << 0 << "PST X|" << "" << true;
    QTest::newRow("asked after the start") << true << 0 << "" << "EDP X|" << true;
    // A silent spell before the start: its queries, open long enough, are
    // lost, and do not make the reply count as older than it is.
    QTest::newRow("asked after the start, replies lost before") << true << 5 << "" << "EDP X|" << true;
    // Ended before any reply showed it running: ended for the PC all the same.
    QTest::newRow("asked after the start, never seen running") << true << 0 << "" << "EDP X|" << false;
    QTest::newRow("asked before the start, never seen running") << false << 0 << "PST X|" << "" << false;
}

// Y's drive ended earlier; X is started, and a status reply shows no drive
// running. A reply to a query written before the start tells nothing of X:
// Stop pauses it and the end check leaves it. One to a query written after
// it says X's drive has ended: Stop leaves it and the end check ends it.
void TestDrives::statusAnsweredAfterTheStart()
{
    QFETCH(bool, askedAfter);
    QFETCH(int, lostBefore);
    QFETCH(QString, stop);
    QFETCH(QString, endCheck);
    QFETCH(bool, wasActive);
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    auto askStatus = [w] {
        w->MonitorState = 2;
        w->Timer1_Timer();
    };
    if (lostBefore > 0) {
        // Open at least this long is lost: every earlier query is, by the
        // time the reply comes.
        MainWindow()->Link->StatusLostAfterMs = 0;
        for (int i = 0; i < lostBefore; ++i)
            askStatus();
        QCOMPARE(m_rig->wire(), QStringLiteral("INR XYZU|").repeated(lostBefore));
    }
    w->ProgramWasActive = wasActive ? 1 : 0;
    if (!askedAfter)
        askStatus();
    w->PrgStart->click();
    if (askedAfter)
        askStatus();
    QCOMPARE(m_rig->wire(), askedAfter ? QStringLiteral("PRG X12|INR XYZU|") : QStringLiteral("INR XYZU|PRG X12|"));
    m_rig->pty.send("INR X00 Y00 Z00 U00, 00000000 0000\r");
    QVERIFY(WaitUntil([w] { return w->MonitorState == 3; }, kEventWaitMs) == WaitResult::Done);
    w->PrgStop->click();
    QCOMPARE(m_rig->wire(), stop);
    MainWindow()->Link->PositionReplyPending = 1;
    w->Timer1_Timer();
    QCOMPARE(m_rig->wire(), endCheck);
}

void TestDrives::startRegisterText_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("regNo");
    QTest::addColumn<QString>("reg");   // as every start command carries it
    const QString zeros29 = QString(27, u'0') + "53";
    for (const char *model : {"2", "4"}) {
        QTest::addRow("%s-axis, blanks and leading zeros dropped", model) << model << " 007 " << "7";
        QTest::addRow("%s-axis, 0053", model) << model << "0053" << "53";
        QTest::addRow("%s-axis, 29 digits", model) << model << zeros29 << "53";
        QTest::addRow("%s-axis, 0", model) << model << "000" << "0";
        QTest::addRow("%s-axis, empty", model) << model << "" << "";
        QTest::addRow("%s-axis, settings form", model) << model << " 40" << "40";
    }
}

// Run with Program or Index chosen and Step start the drive at the number
// the box stands for, as its check read it.
void TestDrives::startRegisterText()
{
    QFETCH(QString, model);
    QFETCH(QString, regNo);
    QFETCH(QString, reg);
    for (int kind : {13, 12, 0}) {
        setUp(model, kind, 1);
        m_rig->w->RegNo->setText(regNo);
        QCOMPARE(m_rig->w->RegNo->text(), regNo);
        QVERIFY(m_rig->dialogs.shown().isEmpty());
        (kind == 0 ? m_rig->w->PrgStep : m_rig->w->PrgStart)->click();
        const QString bytes = kind == 13 ? "PRG Y" + reg + "|"
                              : kind == 12 ? "IDX Y" + reg + "|"
                                           : "PSP Y|PRG Y" + reg + "|";
        QCOMPARE(m_rig->wire(), bytes);
    }
}

void TestDrives::driveKindChoice()
{
    setUp(QStringLiteral("4"), 0, 0);
    frmMain *w = m_rig->w;
    w->PrgAxisU->setChecked(true);
    // Neither kind: Run and Stop write nothing but still restart the monitor.
    w->Timer1->stop();
    w->PrgStart->click();
    QVERIFY(w->Timer1->isActive());
    w->Timer1->stop();
    w->PrgStop->click();
    QVERIFY(w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QString());
    // Step does not look at the kind, nor does Stop for the drives it started.
    w->PrgStep->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PSP X|PRG X12|PSP U|PRG U12|"));
    QCOMPARE(MainWindow()->ProgramActive[0], 0);
    w->PrgStop->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("PST X|PST U|"));
    // Index disables Step, Program enables it again.
    w->Option12->setChecked(true);
    QVERIFY(!w->PrgStep->isEnabled());
    w->Option13->setChecked(true);
    QVERIFY(w->PrgStep->isEnabled());
}

void TestDrives::busyLine_data()
{
    QTest::addColumn<int>("kind");       // 13 program, 12 index
    QTest::addColumn<bool>("paused");    // the drive stands paused: Stop asks, then ends it
    QTest::addColumn<QString>("holder"); // who holds the line
    QTest::addColumn<QString>("stop");
    for (const char *holder : {"transfer", "drive start"}) {
        QTest::addRow("program running, %s", holder) << 13 << false << holder << "PST X|";
        QTest::addRow("program paused, %s", holder) << 13 << true << holder << "EDP X|";
        QTest::addRow("index started, %s", holder) << 12 << false << holder << "IST X|";
        QTest::addRow("index paused, %s", holder) << 12 << true << holder << "EDI X|";
    }
}

// While another operation holds the line, Run and Step send nothing and say
// so where they are pressed; Stop halts the drive all the same (a pause, or
// the end after its question) and leaves the holder's unread reply, the
// monitor and the hold alone.
void TestDrives::busyLine()
{
    QFETCH(int, kind);
    QFETCH(bool, paused);
    QFETCH(QString, holder);
    QFETCH(QString, stop);
    setUp(QStringLiteral("4"), kind, 0);
    frmMain *w = m_rig->w;
    frmMain *m = MainWindow();
    LineHold hold(holder == u"transfer" ? LineUser::Transfer : LineUser::Drive);
    QVERIFY(hold.owns());
    for (bool timerOn : {false, true}) {
        m_rig->dialogs.clear();
        if (kind == 13) {
            m->ProgramStarted[0] = m->ProgramActive[0] = 1;
            m->ProgramPaused[0] = paused ? 1 : 0;
        } else {
            m->IndexActive[0] = 1;
            m->IndexPaused[0] = paused ? 1 : 0;
        }
        timerOn ? w->Timer1->start() : w->Timer1->stop();
        w->PrgStart->click();
        w->PrgStep->click();
        QCOMPARE(m_rig->wire(), QString());
        if (holder == u"transfer")   // told where the press and its result are seen, without a box
            QCOMPARE(w->Label22->text(), QStringLiteral("A transfer is using the line: nothing was sent."));

        m_rig->pty.send("reply\r");
        QVERIFY(WaitUntil([&] { return w->MSComm1->InBufferCount() >= 6; }, kEventWaitMs) == WaitResult::Done);
        w->PrgStop->click();
        QCOMPARE(m_rig->wire(), stop);
        QCOMPARE(w->MSComm1->InBufferCount(), 6);
        QCOMPARE(w->Timer1->isActive(), timerOn);
        QVERIFY(LineHeld());
        const bool program = kind == 13;
        const QString question = program ? QStringLiteral("Do you finish an Program drive? ( X-axis )")
                                         : QStringLiteral("Do you finish an index drive? ( X-axis )");
        QCOMPARE(m_rig->dialogs.texts(), paused ? QStringList{question} : QStringList{});
        const QString flags = program ? QStringLiteral("%1%2").arg(m->ProgramActive[0]).arg(m->ProgramPaused[0])
                                      : QStringLiteral("%1%2").arg(m->IndexActive[0]).arg(m->IndexPaused[0]);
        QCOMPARE(flags, paused ? QStringLiteral("00") : QStringLiteral("11"));
        w->MSComm1->setInBufferCount(0);
    }
}

void TestDrives::portClosed()
{
    setUp(QStringLiteral("4"), 13, 0);
    frmMain *w = m_rig->w;
    m_rig->closePort();
    w->Timer1->stop();
    w->PrgStart->click();
    w->PrgStep->click();
    w->PrgStop->click();
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(MainWindow()->ProgramStarted[0], 0);
    QVERIFY(!LineHeld());
    QCOMPARE(m_rig->wire(), QString());
}

void TestDrives::homeSearch_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("ticks");   // bit 0 X .. bit 3 U
    for (int ticks = 0; ticks < 16; ++ticks)
        QTest::addRow("4-axis ticks %d", ticks) << "4" << ticks;
    // Hidden Z and U boxes ticked from the settings name no axis.
    QTest::newRow("2-axis, hidden Z ticked") << "2" << 0b0101;
    QTest::newRow("2-axis, every box ticked") << "2" << 0b1111;
    QTest::newRow("2-axis, only hidden boxes ticked") << "2" << 0b1100;
}

void TestDrives::homeSearch()
{
    QFETCH(QString, model);
    QFETCH(int, ticks);
    setUp(model, 0, -1);
    frmMain *w = m_rig->w;
    QString letters;
    for (int a = 0; a < 4; ++a) {
        w->homeAxisBox(a)->setChecked(ticks & (1 << a));
        if ((ticks & (1 << a)) && a < AxisCount(CurrentUnitKind()))
            letters += QLatin1Char(kLetters[a]);
    }
    w->Timer1->stop();
    w->HomeStarSW->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("HOM ") + letters + QStringLiteral(" |"));
    QVERIFY(w->Timer1->isActive());   // on whatever it was before
    w->Timer1->stop();
    w->Command6->click();
    // With no axis the Stop sends nothing ("OGE " alone stops nothing) and
    // says why: Run with no axis ticked started no search.
    QCOMPARE(m_rig->wire(), letters.isEmpty() ? QString() : QStringLiteral("OGE ") + letters + u'|');
    QCOMPARE(w->Label22->text(), letters.isEmpty() ? kNoHomeSearchStopped : QString());
    QVERIFY(!w->Timer1->isActive());   // the stop leaves it alone
}

void TestDrives::homeSearchBusyAndClosed()
{
    setUp(QStringLiteral("4"), 0, -1);
    frmMain *w = m_rig->w;
    w->HomeAxisY->setChecked(true);
    std::optional<LineHold> hold;
    hold.emplace(LineUser::Transfer);
    w->HomeStarSW->click();
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(w->Label22->text(), QStringLiteral("A transfer is using the line: nothing was sent."));
    // Stopping a home search always goes out.
    w->Command6->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("OGE Y|"));
    hold.reset();
    m_rig->closePort();
    w->HomeStarSW->click();
    w->Command6->click();
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QString());
}

void TestDrives::stopReachesWhatWasStarted_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("frame");   // home, program, index
    QTest::addColumn<QString>("road");    // how Stop is pressed
    QTest::addColumn<bool>("tickY");      // Y ticked in place of X before the press
    QTest::addColumn<QString>("stop");
    const struct { const char *frame, *alone, *withY; } frames[] = {
        {"home", "OGE X|", "OGE XY|"},
        {"program", "PST X|", "PST X|"},   // Y runs nothing
        {"index", "IST X|", "IST X|"},
    };
    for (const char *model : {"4", "2"})
        for (const auto &f : frames)
            for (const char *road : {"mouse", "Space", "Return", "click"}) {
                QTest::addRow("%s-axis %s, X unticked, %s", model, f.frame, road)
                    << model << f.frame << road << false << f.alone;
                QTest::addRow("%s-axis %s, X unticked and Y ticked, %s", model, f.frame, road)
                    << model << f.frame << road << true << f.withY;
            }
}

// X is started, then its box unticked (and Y's ticked): the frame's Stop,
// however pressed, still reaches X.
void TestDrives::stopReachesWhatWasStarted()
{
    QFETCH(QString, model);
    QFETCH(QString, frame);
    QFETCH(QString, road);
    QFETCH(bool, tickY);
    QFETCH(QString, stop);
    const bool home = frame == u"home";
    setUp(model, frame == u"index" ? 12 : 13, home ? -1 : 0);
    frmMain *w = m_rig->w;
    QCheckBox *x = home ? w->HomeAxisX : w->PrgAxisX;
    QCheckBox *y = home ? w->HomeAxisY : w->PrgAxisY;
    x->setChecked(true);
    (home ? w->HomeStarSW : w->PrgStart)->click();
    QCOMPARE(m_rig->wire(), home ? QStringLiteral("HOM X |") : frame == u"index" ? QStringLiteral("IDX X12|")
                                                                                 : QStringLiteral("PRG X12|"));
    x->setChecked(false);
    y->setChecked(tickY);
    QPushButton *b = home ? w->Command6 : w->PrgStop;
    if (road == u"mouse") {
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    } else if (road == u"click") {
        b->click();
    } else {
        const Qt::Key key = road == u"Space" ? Qt::Key_Space : Qt::Key_Return;
        QTest::keyPress(b, key);
        QTest::keyRelease(b, key);
    }
    QCOMPARE(m_rig->wire(), stop);
    QVERIFY(m_rig->dialogs.shown().isEmpty());
    QCOMPARE(w->Label22->text(), QString());
    QVERIFY(!w->AxesThatMayMove().contains(0));
}

void TestDrives::stopReachingNoAxis_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("frame");   // home, drive
    QTest::addColumn<QString>("before");  // what stands when Stop is pressed
    QTest::addColumn<QString>("note");
    for (const char *model : {"4", "2"}) {
        QTest::addRow("%s-axis home, nothing ticked", model) << model << "home" << "" << kNoHomeSearchStopped;
        QTest::addRow("%s-axis home, search stopped, unticked", model)
            << model << "home" << "search stopped" << kNoHomeSearchStopped;
        QTest::addRow("%s-axis home, nothing ticked, port closed", model)
            << model << "home" << "closed" << kNoHomeSearchStopped;
        QTest::addRow("%s-axis drive, nothing ticked", model) << model << "drive" << "" << kNoDriveStopped;
        QTest::addRow("%s-axis drive, ended, unticked", model) << model << "drive" << "drive ended" << kNoDriveStopped;
        QTest::addRow("%s-axis drive, nothing ticked, port closed", model)
            << model << "drive" << "closed" << kNoDriveStopped;
        // Ticked, with nothing to pause: Stop does nothing, as ever.
        QTest::addRow("%s-axis drive, X ticked and idle", model) << model << "drive" << "ticked" << QString();
    }
    // A drive the unit runs by itself is not the program's to stop unticked.
    QTest::newRow("4-axis drive, unit-run drive unticked") << "4" << "drive" << "unit-run" << kNoDriveStopped;
}

// A Stop that reaches no axis sends nothing (no "OGE " without a letter)
// and says so until a box of its frame is ticked.
void TestDrives::stopReachingNoAxis()
{
    QFETCH(QString, model);
    QFETCH(QString, frame);
    QFETCH(QString, before);
    QFETCH(QString, note);
    const bool home = frame == u"home";
    setUp(model, 13, -1);
    frmMain *w = m_rig->w;
    if (before == u"search stopped") {
        w->HomeAxisX->setChecked(true);
        w->HomeStarSW->click();
        w->Command6->click();
        QCOMPARE(m_rig->wire(), QStringLiteral("HOM X |OGE X|"));
        w->HomeAxisX->setChecked(false);
    } else if (before == u"drive ended") {
        w->PrgAxisX->setChecked(true);
        m_rig->dialogs.answer(MsgResult::Ok);
        play(QStringLiteral("run stop stop:ok untick"), 0);
        QCOMPARE(m_rig->wire(), QStringLiteral("PRG X12|PST X|EDP X|"));
    } else if (before == u"unit-run") {
        play(QStringLiteral("bit"), 0);
    } else if (before == u"ticked") {
        w->PrgAxisX->setChecked(true);
    } else if (before == u"closed") {
        m_rig->closePort();
    }
    m_rig->dialogs.clear();
    w->Timer1->stop();
    (home ? w->Command6 : w->PrgStop)->click();
    QCOMPARE(m_rig->wire(), QString());
    QVERIFY(m_rig->dialogs.shown().isEmpty());
    QCOMPARE(w->Label22->text(), note);
    // The home search Stop leaves the monitor alone; the drive Stop switches
    // it on, with the port open, as ever.
    QCOMPARE(w->Timer1->isActive(), !home && before != u"closed");
    if (note.isEmpty())
        return;
    // A tick in the other frame changes nothing; one in its own frame ends it.
    (home ? w->PrgAxisY : w->HomeAxisY)->setChecked(true);
    QCOMPARE(w->Label22->text(), note);
    (home ? w->HomeAxisY : w->PrgAxisY)->setChecked(true);
    QCOMPARE(w->Label22->text(), QString());
}

void TestDrives::twoAxisDriveEnd_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("drive");   // the drive's lines on the wire, "#" for the axis letter
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("moving");     // named as possibly moving when the line goes
    struct Row { const char *name, *script, *drive; bool ended, moving; };
    const Row rows[] = {
        // A RUN output never seen lit may be a unit that does not light it:
        // the drive is not ended on its word.
        {"RUN out after the start, never seen lit", "run ask out tick", "PRG #12|", false, true},
        {"RUN lit", "run ask lit tick", "PRG #12|", false, true},
        {"RUN lit, then out", "run ask lit tick ask out tick", "PRG #12|EDP #|", true, false},
        {"only the other axis's RUN lit", "run ask other tick", "PRG #12|", false, true},
        {"RUN lit, then only the other axis's", "run ask lit tick ask other tick", "PRG #12|EDP #|", true, false},
        {"lit for an earlier run, out for this one", "run ask lit run ask out tick", "PRG #12|PRG #12|", false, true},
        {"a reply to a query from before the start", "run ask lit ask run out tick", "PRG #12|PRG #12|", false, true},
        {"port field unreadable", "run ask lit tick ask garbled tick", "PRG #12|", false, true},
        // A pause is no end, nor is a Step, which may leave the drive paused.
        {"paused", "run ask lit stop ask out tick", "PRG #12|PST #|", false, false},
        {"stepped", "run ask lit step ask out tick", "PRG #12|PSP #|", false, true},
        {"resumed, a reply to a query from before", "run ask lit stop ask run out tick", "PRG #12|PST #|PRS #|", false, true},
        {"resumed, then out", "run ask lit stop run ask lit tick ask out tick", "PRG #12|PST #|PRS #|EDP #|", true, false},
    };
    for (int axis : {0, 1})
        for (const Row &r : rows)
            QTest::addRow("%c %s", kLetters[axis], r.name) << axis << r.script << r.drive << r.ended << r.moving;
}

// The 2-axis unit tells a program drive only by the axis's RUN output in its
// status reply: a drive set running here that a reply to a later query shows
// not running has ended, and the monitor ends it as it ends a 4-axis drive.
void TestDrives::twoAxisDriveEnd()
{
    QFETCH(int, axis);
    QFETCH(QString, script);
    QFETCH(QString, drive);
    QFETCH(bool, ended);
    QFETCH(bool, moving);
    setUp(QStringLiteral("2"), 13, axis);
    frmMain *w = m_rig->w;
    QString wire;
    auto reply = [&](const QString &port) {
        w->MonitorState = 2;
        m_rig->pty.send(QStringLiteral("INR 00 00, %1\r").arg(port).toLatin1());
        return WaitUntil([w] { return w->MonitorState == 3; }, kEventWaitMs) == WaitResult::Done;
    };
    for (const QString &ev : script.split(u' ')) {
        if (ev == u"ask") {
            w->MonitorState = 2;
            w->Timer1_Timer();
            QVERIFY(m_rig->wire().endsWith(QStringLiteral("INR XY|")));
        } else if (ev == u"lit" || ev == u"other" || ev == u"out" || ev == u"garbled") {
            const int lit = ev == u"lit" ? 0x20000 << axis : ev == u"other" ? 0x20000 << (1 - axis) : 0;
            QVERIFY(reply(ev == u"garbled" ? QStringLiteral("0002ZZ00")
                                           : QStringLiteral("%1").arg(lit, 8, 16, QChar(u'0')).toUpper()));
        } else if (ev == u"tick") {
            // A tick that asks nothing: the end check alone.
            w->Link->PositionReplyPending = 1;
            w->MonitorState = 3;
            w->Timer1_Timer();
        } else {
            play(ev, axis);
        }
        wire += m_rig->wire();
    }
    wire.remove(QStringLiteral("INR XY|"));
    QCOMPARE(wire, QString(drive).replace(u'#', QLatin1Char(kLetters[axis])));
    QCOMPARE(w->ProgramStarted[axis], int16_t(ended ? 0 : 1));
    QCOMPARE(w->ProgramActive[axis], int16_t(ended ? 0 : 1));
    QCOMPARE(w->registerBox(axis)->text(), ended ? QString() : QStringLiteral("5"));
    QVERIFY(m_rig->dialogs.shown().isEmpty());
    QCOMPARE(w->AxesThatMayMove().contains(axis), moving);
    // An ended drive is no longer polled.
    w->MonitorState = 1;
    w->Timer1_Timer();
    QCOMPARE(m_rig->wire(), ended ? QString() : QStringLiteral("IDC %1|").arg(QLatin1Char(kLetters[axis])));
}

QTEST_MAIN(TestDrives)
#include "test_drives.moc"
