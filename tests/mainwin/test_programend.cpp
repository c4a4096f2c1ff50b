// However the program ends it stops what it set moving: File > Exit, the
// close box, a window manager's close, a signal (SIGTERM, SIGHUP, SIGINT)
// and its display going away. A signal closes it as File > Exit does,
// without a question: a running transfer ends as its Cancel ends it and
// the error output says what the unit or the table holds; the settings are
// saved.
//
// The roads that need a process of their own (a signal, the X server going
// away) run this test's executable as the program: started with
// --as-program it runs the program's own start (the title window, the
// start-up against the simulated unit), answers the start-up's boxes, does
// what the operator would (a jog, a transfer) and says "ACTED" on its
// output; the test then ends it and looks at the unit, the database and the
// settings file.

#include "ManualRig.h"
#include "RawSql.h"
#include "transfer/TransferRig.h"
#include "ScriptedDialogs.h"
#include "UnitSim.h"
#include "Waits.h"
#include "mainwin/MotionLedger.h"
#include "mainwin/ProgramStart.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmTopTitle.h"
#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "platform/RuntimeFolder.h"
#include "platform/StopReach.h"
#include "shared/Shared.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

constexpr char kAsProgram[] = "--as-program";

// The registers of X a program transfer of the tests runs over.
int lastRegister(const QString &model)
{
    return model == u"2" ? 53 : 299;
}

// ---- the program, as a child process ------------------------------------

void sayActed()
{
    std::fputs("ACTED\n", stdout);
    std::fflush(stdout);
}

// What the operator does once the start-up is over. A transfer runs in
// here until it ends.
void act(frmMain &w, const QString &action)
{
    if (action == u"jog" || action == u"preset") {
        SetOption(action == u"jog" ? w.Option2 : w.Option3, true);
        w.Text9->setText(QStringLiteral("100000"));
        w.Text13->setText(QStringLiteral("1000"));
        QTest::mouseClick(w.XP_SW, Qt::LeftButton);
        sayActed();
    } else if (action == u"home") {
        w.HomeAxisX->setChecked(true);
        w.HomeStarSW->click();
        sayActed();
    } else if (action == u"download" || action == u"upload") {
        const bool download = action == u"download";
        if (g.UnitModel == u"2") {
            // The 2-axis transfer runs in the menu's handler.
            sayActed();
            (download ? w.mnuZT260DoProgItem : w.mnuZT260UpProgitem)[1]->trigger();
            return;
        }
        (download ? w.mnuZT260DoProgItem : w.mnuZT260UpProgitem)[1]->trigger();
        TransferWindow *window = download ? static_cast<TransferWindow *>(SendPrgWindow()) : RecvPrgWindow();
        if (!window)
            return;
        window->SelectOpt[0]->click();
        window->Text1[0]->setText(QStringLiteral("0"));
        window->Text2[0]->setText(QString::number(lastRegister(g.UnitModel)));
        sayActed();
        window->Start_botton->click();
    } else if (action == u"parameter-download") {
        sayActed();
        w.mnuZT260DoParamItem[0]->trigger();
    }
}

int runAsProgram(int argc, char *argv[])
{
    EnsureRuntimeFolder();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString action = args.value(2);
    ScriptedDialogs dialogs;
    // Every box shown, on the output that says "ACTED" too, in order.
    dialogs.onShow = [](const QString &text) {
        std::fprintf(stdout, "box: %s\n", qPrintable(text));
        std::fflush(stdout);
    };
    dialogs.answer(MsgResult::Yes);   // ONLINE?
    dialogs.answer(action == u"startup-upload" ? MsgResult::Yes : MsgResult::No);   // Upload PROGRAM?
    if (!StartProgram({QStringLiteral("ztmotion"), QStringLiteral("--home"), args.value(3)}))
        return 1;
    // The title window goes at once on a key.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *title = qobject_cast<frmTopTitle *>(top))
            QTest::keyClick(title, Qt::Key_Space);
    // The start-up's program upload runs by itself.
    if (action == u"startup-upload")
        sayActed();
    QTimer hand;
    bool acted = action == u"startup-upload";
    QObject::connect(&hand, &QTimer::timeout, [&] {
        frmMain *w = MainWindow();
        if (acted || !w || !w->Timer1->isActive())
            return;
        acted = true;
        act(*w, action);
    });
    hand.start(20);
    return app.exec();
}

// The program started as a child process on its own folder, against a
// simulated unit.
class ProgramRun
{
public:
    ProgramRun(const QString &model, const QStringList &simOptions)
        : sim(QStringList{QStringLiteral("--model"), model} + simOptions)
    {
    }

    // Starts the program doing `action`; true once it has acted. `env`:
    // what differs from the test's own environment.
    bool start(const QString &action, const QProcessEnvironment &extra = {})
    {
        if (!sim.isReady() || !home.isValid())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZT_COM1"), sim.devicePath());
        // Killed by its display or a signal, the program leaves its objects
        // to the system: that is no leak to report.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
        env.insert(extra);
        child.setProcessEnvironment(env);
        QObject::connect(&child, &QProcess::readyReadStandardOutput, &child,
                         [this] { output += child.readAllStandardOutput(); });
        QObject::connect(&child, &QProcess::readyReadStandardError, &child,
                         [this] { errors += child.readAllStandardError(); });
        child.start(QCoreApplication::applicationFilePath(), {kAsProgram, action, home.path()});
        // The start-up asks the unit its speed and version and reads every
        // parameter: a slow machine takes its time.
        return WaitUntil([this] { return output.contains("ACTED\n") || child.state() == QProcess::NotRunning; },
                         3 * kEventWaitMs)
                   == WaitResult::Done
               && output.contains("ACTED\n");
    }

    void signal(int number) { ::kill(pid_t(child.processId()), number); }

    // The process ended by itself within the longest wait.
    bool ended()
    {
        return WaitUntil([this] { return child.state() == QProcess::NotRunning; }, kEventWaitMs) == WaitResult::Done;
    }

    QString errorOutput()
    {
        errors += child.readAllStandardError();
        return QString::fromLocal8Bit(errors);
    }

    QString settingsFile() const { return home.filePath(QStringLiteral("ZT260.Tsx")); }
    QString database(const QString &model) const
    {
        return home.filePath(model == u"2" ? QStringLiteral("PrgData/ZT260Prg.sqlite")
                                           : QStringLiteral("PrgData/ZT460Prg.sqlite"));
    }

    ~ProgramRun()
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(kEventWaitMs);
        }
    }

    QTemporaryDir home;
    UnitSim sim;
    QProcess child;
    QByteArray output, errors;
};

// The unit's X registers 0 to `last`: JMP to the register itself.
void loadJumps(UnitSim &sim, int last)
{
    for (int reg = 0; reg <= last; ++reg)
        sim.control(QStringLiteral("reg X %1 C1%2").arg(reg).arg(QString::number(reg, 16).toUpper(), 6, QChar(u'0')));
}

// The X command and data of registers 0 to `last` as the database file holds them.
QStringList storedX(const QString &path, const QString &model, int last)
{
    const QString table = model == u"2" ? QStringLiteral("Zt260Prg") : QStringLiteral("Zt460Prg");
    return RawQuery(path, QStringLiteral("SELECT X_CMD || ',' || X_DAT FROM %1 WHERE Pos <= %2 ORDER BY Pos")
                              .arg(table)
                              .arg(last));
}

// A private X server for a test: it ends with the object, or when killed.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // The server picks a free display and names it on its output.
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        WaitUntil([this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
                  kEventWaitMs);
        const QByteArray line = m_server.readLine().trimmed();
        bool ok = false;
        const int number = line.toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~PrivateDisplay() { kill(); }
    QString display() const { return m_display; }
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        m_server.waitForFinished(kEventWaitMs);
    }

private:
    QProcess m_server;
    QString m_display;
};

// The roads out of the program the in-process tests take.
// Sets `motion` going as the operator would, by the window's controls, on X
// (and Y when it names Y).
bool startMotion(frmMain *w, const QString &motion)
{
    for (int a = 0; a < 2; ++a) {
        w->amountBox(a)->setText(QStringLiteral("100000"));
        w->manualSpeedBox(a)->setText(QStringLiteral("1000"));
    }
    SetOption(w->Option11, true);
    w->show();
    if (!QTest::qWaitFor([w] { return w->isActiveWindow(); }, kEventWaitMs))
        return false;
    if (motion.contains(u"preset") || motion.contains(u"continuous")) {
        SetOption(motion.contains(u"preset") ? w->Option3 : w->Option2, true);
        QTest::mouseClick(w->XP_SW, Qt::LeftButton);
        if (motion.contains(u"Y"))
            QTest::mouseClick(w->YP_SW, Qt::LeftButton);
    }
    if (motion.contains(u"home")) {
        w->HomeAxisX->setChecked(true);
        w->HomeAxisY->setChecked(motion.contains(u"Y"));
        w->HomeStarSW->click();
        if (motion.contains(u"unticked"))
            w->HomeAxisX->setChecked(false);
        if (motion.contains(u"stopped"))
            QTest::mouseClick(w->Command6, Qt::LeftButton);
    }
    if (motion.contains(u"drive")) {
        SetOption(motion.contains(u"index") ? w->Option12 : w->Option13, true);
        w->PrgAxisX->setChecked(true);
        w->PrgStart->click();
    }
    return true;
}

enum class Road { FileExit, CloseBox, WindowManager, Signal, ProcessExit };

void leave(frmMain *w, Road road)
{
    switch (road) {
    case Road::FileExit:
        w->mnufileitem[7]->trigger();
        return;
    case Road::CloseBox:
        w->close();
        return;
    case Road::WindowManager: {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::sendEvent(w, &close);
        return;
    }
    case Road::Signal:
        w->CloseProgramUnasked();
        return;
    case Road::ProcessExit:
        w->ProcessExits();
        return;
    }
}

} // namespace

class TestProgramEnd : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void endSeenByTheUnit_data();
    void endSeenByTheUnit();
    void stopsOwedAtEveryEnd_data();
    void stopsOwedAtEveryEnd();
    void endedMotionIsNotStoppedAgain();
    void portChangeStopsWhatWasStarted_data();
    void portChangeStopsWhatWasStarted();
    void stopsTheLineDidNotTake_data();
    void stopsTheLineDidNotTake();

    void signalClosesAsFileExit_data();
    void signalClosesAsFileExit();
    void signalWhileATransferAsks();
    void signalEndsATransferAsCancel_data();
    void signalEndsATransferAsCancel();
    void displayGone_data();
    void displayGone();
};

void TestProgramEnd::cleanup()
{
    SetNobodyToAnswer(false);
    SetEndProgramHook(nullptr);
}

void TestProgramEnd::endSeenByTheUnit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("events");   // s: status reply answering a query after the start; 0 / 9: X's speed
    QTest::addColumn<bool>("running");
    const struct { Motion kind; const char *name; } kinds[] = {
        {Motion::Preset, "preset jog"}, {Motion::Home, "home search"}, {Motion::IndexDrive, "index drive"}};
    for (const auto &k : kinds) {
        QTest::addRow("%s, standing before any status after it", k.name) << int(k.kind) << "0 0 0" << true;
        QTest::addRow("%s, standing once", k.name) << int(k.kind) << "s 0" << true;
        QTest::addRow("%s, standing twice", k.name) << int(k.kind) << "s 0 0" << false;
        QTest::addRow("%s, moving between", k.name) << int(k.kind) << "s 0 9 0" << true;
        QTest::addRow("%s, a status before the start only", k.name) << int(k.kind) << "o 0 0" << true;
    }
    // A jog runs until its stop goes out, whatever the unit reports.
    QTest::newRow("jog, standing") << int(Motion::Jog) << "s 0 0 0" << true;
}

// Something that ends by itself counts as ended only once the unit has
// twice reported its axis standing, asked after the start.
void TestProgramEnd::endSeenByTheUnit()
{
    QFETCH(int, kind);
    QFETCH(QString, events);
    QFETCH(bool, running);
    MotionLedger ledger;
    ledger.Started(0, Motion(kind), 5);   // five status queries written before the start
    for (const QString &e : events.split(u' ')) {
        if (e == u"s")
            ledger.StatusAnswered(6);
        else if (e == u"o")
            ledger.StatusAnswered(5);
        else
            ledger.SpeedsReported({e.toInt(), 0, 0, 0});
    }
    QCOMPARE(ledger.Running(0, Motion(kind)), running);
    QCOMPARE(ledger.MovingAxes(), running ? QList<int>{0} : QList<int>{});
}

void TestProgramEnd::stopsOwedAtEveryEnd_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("stops");   // on the wire, CR shown as "|"
    const struct { const char *name; const char *stops; } motions[] = {
        {"preset jog", "STO X|"},
        {"home search", "OGE X|"},
        {"continuous jog", "STO X|"},
        {"preset jog and home search on X and Y", "STO X|STO Y|OGE XY|"},
        // Unticked after Run, the search is still the program's to stop;
        // once its frame's Stop reached it, nothing is owed.
        {"home search, unticked", "OGE X|"},
        {"home search, unticked and stopped", ""},
        {"program drive", ""},
        {"index drive", ""},
    };
    const struct { Road road; const char *name; } roads[] = {
        {Road::FileExit, "File > Exit"}, {Road::CloseBox, "close box"}, {Road::WindowManager, "window manager"},
        {Road::Signal, "signal"}, {Road::ProcessExit, "process exit"}};
    for (const char *model : {"4", "2"})
        for (const auto &m : motions)
            for (const auto &r : roads)
                QTest::addRow("%s-axis %s, %s", model, m.name, r.name)
                    << model << m.name << int(r.road) << m.stops;
}

// Every way out stops what the program set moving before the line closes;
// a drive stored in the unit runs on as the unit's own.
void TestProgramEnd::stopsOwedAtEveryEnd()
{
    QFETCH(QString, model);
    QFETCH(QString, motion);
    QFETCH(int, road);
    QFETCH(QString, stops);
    ManualRig rig(model);
    frmMain *w = rig.w;
    QVERIFY(startMotion(w, motion));
    QVERIFY(!rig.wire().isEmpty());

    SetEndProgramHook([] {});
    leave(w, Road(road));
    // Written before the line closed (or, at the process's exit, with the
    // line still open), it is on the wire now, and nothing after it.
    QCOMPARE(rig.wire(), stops);
    if (Road(road) != Road::ProcessExit)
        QVERIFY(!w->MSComm1->PortOpen());
    QVERIFY(QFile::exists(SettingsFilePath()));
}

void TestProgramEnd::portChangeStopsWhatWasStarted_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<QString>("stops");   // on the wire before the new line's first query, CR shown as "|"
    for (const char *model : {"4", "2"}) {
        QTest::addRow("%s-axis preset jog", model) << model << "preset jog" << "STO X|";
        QTest::addRow("%s-axis continuous jog on X and Y", model) << model << "continuous jog on X and Y" << "STO X|STO Y|";
        QTest::addRow("%s-axis home search", model) << model << "home search" << "OGE X|";
        QTest::addRow("%s-axis program drive", model) << model << "program drive" << "";
    }
}

// Com > Port closes the line the motion was started on: what the program set
// moving is stopped first, while it can be reached; a drive runs on in the
// unit as its own.
void TestProgramEnd::portChangeStopsWhatWasStarted()
{
    QFETCH(QString, model);
    QFETCH(QString, motion);
    QFETCH(QString, stops);
    ManualRig rig(model);
    frmMain *w = rig.w;
    QVERIFY(startMotion(w, motion));
    QVERIFY(!rig.wire().isEmpty());
    w->mnuComItem_Click(0);
    QVERIFY(w->MSComm1->PortOpen());
    const QString wire = rig.wire();
    QVERIFY2(wire.startsWith(stops), qPrintable(wire));
    // Then only the question for the new line's unit: nothing stopped twice.
    const QString after = wire.mid(stops.size());
    QVERIFY2(after.startsWith(u'V') && !after.contains(QStringLiteral("STO")) && !after.contains(QStringLiteral("OGE")),
             qPrintable(wire));
    QVERIFY(w->motion().MovingAxes().isEmpty() || motion.contains(u"drive"));
}

// A preset jog the unit has reported ended (twice standing, asked after the
// start) is not stopped at the end: against the unit at the line's pace.
void TestProgramEnd::endedMotionIsNotStoppedAgain()
{
    TestHome home;
    ScriptedDialogs dialogs;
    ResetSharedState();
    SetStartValues();
    g.UnitModel = QStringLiteral("4");
    UnitSim sim({"--pace"});
    QVERIFY(sim.isReady());
    frmMain w;
    QCOMPARE(w.MSComm1->setCommPort(1), 0);
    QCOMPARE(w.MSComm1->setSettings(QStringLiteral("9600,N,8,1")), 0);
    QCOMPARE(w.MSComm1->setPortOpen(true), 0);
    SetOption(w.Option3, true);
    SetOption(w.Option11, true);
    w.Text9->setText(QStringLiteral("300"));
    w.Text13->setText(QStringLiteral("1000"));
    w.Timer1->setInterval(20);
    w.Timer1->start();
    w.JogSW_Press(0);
    w.JogSW_Release(0);
    QVERIFY(sim.waitForRx(QStringLiteral("PIC 300")));
    QVERIFY(w.motion().Running(0, Motion::Preset));
    // 0.3 s of travel, then the unit reports X standing.
    QVERIFY(WaitUntil([&] { return !w.motion().Running(0, Motion::Preset); }, 3 * kEventWaitMs) == WaitResult::Done);
    QCOMPARE(sim.position('X'), std::optional<qint32>(300));
    w.Timer1->stop();
    QVERIFY(sim.sync());
    sim.clearLog();
    SetEndProgramHook([] {});
    w.mnufileitem_Click(7);
    QVERIFY(!w.MSComm1->PortOpen());
    QVERIFY(sim.sync());
    QCOMPARE(sim.rxLines(), QStringList());
}

void TestProgramEnd::stopsTheLineDidNotTake_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("File > Exit") << int(Road::FileExit);
    QTest::newRow("close box") << int(Road::CloseBox);
    QTest::newRow("window manager") << int(Road::WindowManager);
}

// The line went under a jog and a home search: the program still ends, and
// says which stops did not go out and what may move on.
void TestProgramEnd::stopsTheLineDidNotTake()
{
    QFETCH(int, road);
    ManualRig rig(QStringLiteral("4"));
    frmMain *w = rig.w;
    w->manualSpeedBox(0)->setText(QStringLiteral("1000"));
    SetOption(w->Option11, true);
    SetOption(w->Option2, true);
    w->JogSW_Press(0);
    w->JogSW_Release(0);
    w->HomeAxisZ->setChecked(true);
    w->HomeStarSW->click();
    QVERIFY(rig.wire().endsWith(QStringLiteral("JOG +X|HOM Z |")));
    rig.pty.hangUp();
    // The line's closing told first, in its own box.
    QVERIFY(WaitUntil([&] { return !w->MSComm1->PortOpen() && !rig.dialogs.shown().isEmpty(); }, kEventWaitMs)
            == WaitResult::Done);
    rig.dialogs.clear();
    static int ends = 0;
    ends = 0;
    SetEndProgramHook([] { ++ends; });
    leave(w, Road(road));
    QCOMPARE(ends, 1);
    QCOMPARE(rig.dialogs.texts(),
             QStringList{QStringLiteral("X STOP was not sent: the port is not open.\n"
                                        "Home search Stop for Z was not sent: the port is not open.\n"
                                        "X and Z were moving when the line went: they may still be moving; stop them "
                                        "at the machine.")});
    QVERIFY(QFile::exists(SettingsFilePath()));
}

void TestProgramEnd::signalClosesAsFileExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("motion");   // the line that set X moving
    QTest::addColumn<QString>("stop");
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        for (const char *model : {"4", "2"}) {
            const char *name = sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT";
            QTest::addRow("%s, %s-axis, continuous jog", name, model)
                << sig << model << "jog" << "JOG +X" << "STO X";
        }
    QTest::newRow("SIGTERM, 4-axis, preset jog") << SIGTERM << "4" << "preset" << "PIC 100000" << "STO X";
    // The line hangs up first: the stop cannot go out, and the error output says so.
    QTest::newRow("SIGTERM, 4-axis, continuous jog, line gone") << SIGTERM << "4" << "jog" << "JOG +X" << "";
    QTest::newRow("SIGTERM, 4-axis, home search") << SIGTERM << "4" << "home" << "HOM X " << "OGE X";
}

// A signal closes the program as File > Exit does: the stop on the line
// before the process ends, the settings saved, and no question asked.
void TestProgramEnd::signalClosesAsFileExit()
{
    QFETCH(int, signal);
    QFETCH(QString, model);
    QFETCH(QString, action);
    QFETCH(QString, motion);
    QFETCH(QString, stop);
    ProgramRun run(model, {});
    QVERIFY(run.start(action));
    QVERIFY(run.sim.waitForRx(motion));
    QVERIFY(!QFile::exists(run.settingsFile()));
    if (stop.isEmpty()) {
        run.sim.control(QStringLiteral("hangup"));
        QVERIFY(run.sim.waitForLog([](const QString &l) { return l == u"HANGUP"; }));
    }
    run.signal(signal);
    QVERIFY(run.ended());
    QCOMPARE(run.child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.child.exitCode(), 0);
    if (stop.isEmpty()) {
        QVERIFY2(run.errorOutput().contains(QStringLiteral(
                     "Error Message: X STOP was not sent: the port is not open.\nX was moving when the line went: it "
                     "may still be moving; stop it at the machine.\n")),
                 qPrintable(run.errorOutput()));
    } else {
        QVERIFY(run.sim.waitForRx(stop));
        const QStringList rx = run.sim.rxLines();
        QVERIFY(rx.lastIndexOf(stop) > rx.lastIndexOf(motion));
    }
    // The settings were saved, the X speed typed for the jog with them.
    QFile settings(run.settingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = settings.readAll().split('\n');
    if (action != u"home")
        QCOMPARE(lines.value(51).trimmed(), QByteArray("\"1000\""));
    // Nothing was asked: no box came after the start-up's own (but the
    // line's closing, told as it closed).
    const QByteArray after = run.output.mid(run.output.indexOf("ACTED\n"));
    QCOMPARE(after.count("box: "), after.count("box: The line to the unit was closed."));
}

// A signal comes while a transfer's own question waits on the screen (the
// unit fell silent): nobody will answer it, so it closes with its
// cancelling answer, the transfer ends as its Cancel does and the program
// ends, what was read stored.
void TestProgramEnd::signalWhileATransferAsks()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect({"--silent-after", "20"}));
    loadJumps(*rig.sim, 53);
    QVERIFY(rig.sim->sync());
    rig.main->ProgramReplyTimeoutMs = 300;
    SetDialogs(nullptr);   // the program's own boxes, waiting on the screen
    static bool ended = false;
    ended = false;
    SetEndProgramHook([] { ended = true; });
    QString asked;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(WaitingBox());
        if (!box || !asked.isEmpty())
            return;
        asked = box->text();
        rig.main->CloseProgramUnasked();
    });
    hand.start(10);
    rig.main->mnuZT260UpProgitem[1]->trigger();
    hand.stop();
    QVERIFY2(asked.contains(u"did not answer"), qPrintable(asked));
    QVERIFY(ended);
    QVERIFY(WaitingBox() == nullptr);
    QCOMPARE(g.TransferResult, 9999);
    // What was read before the unit fell silent is in the table, the rest as it was.
    const QStringList stored = storedX(rig.table.FilePath(), QStringLiteral("2"), 53);
    int done = 0;
    while (done < stored.size() && stored[done] == QStringLiteral("JMP,%1").arg(done))
        ++done;
    // The unit answered twenty lines: registers 0 to 19.
    QCOMPARE(done, 20);
    for (int reg = done; reg < stored.size(); ++reg)
        QCOMPARE(stored[reg], QStringLiteral(","));
}

void TestProgramEnd::signalEndsATransferAsCancel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("inFlight");   // a line the unit gets well before the end
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("again");          // a second signal right after, or 0
    QTest::newRow("4-axis download, SIGTERM") << "4" << "download" << "PRX 20," << SIGTERM << 0;
    QTest::newRow("4-axis upload, SIGTERM then SIGINT") << "4" << "upload" << "PRX 20" << SIGTERM << SIGINT;
    QTest::newRow("2-axis download, SIGHUP") << "2" << "download" << "IXS X10," << SIGHUP << 0;
    QTest::newRow("2-axis upload, SIGINT then SIGTERM") << "2" << "upload" << "IXR X10" << SIGINT << SIGTERM;
    QTest::newRow("2-axis start-up upload, SIGTERM") << "2" << "startup-upload" << "IXR X10" << SIGTERM << 0;
    QTest::newRow("4-axis parameter download, SIGTERM") << "4" << "parameter-download" << "DR1 Y" << SIGTERM << 0;
}

// A signal during a transfer ends it as its Cancel does: the register in
// flight finished, what was read stored, every register either the new or
// the old one, and the error output says which, in the words of the close.
void TestProgramEnd::signalEndsATransferAsCancel()
{
    QFETCH(QString, model);
    QFETCH(QString, action);
    QFETCH(QString, inFlight);
    QFETCH(int, signal);
    QFETCH(int, again);
    // At the line's own pace, and slower on the 2-axis unit's short program.
    ProgramRun run(model, model == u"2" ? QStringList{"--pace", "--delay", "40"} : QStringList{"--pace"});
    QVERIFY(run.sim.isReady());
    const int last = lastRegister(model);
    loadJumps(run.sim, last);
    QVERIFY(run.sim.sync());
    QVERIFY(run.start(action));
    QVERIFY(run.sim.waitForRx([&](const QString &l) { return l.startsWith(inFlight); }, 3 * kEventWaitMs));
    run.signal(signal);
    if (again)
        run.signal(again);
    QVERIFY(run.ended());
    QCOMPARE(run.child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.child.exitCode(), 0);
    QVERIFY(QFile::exists(run.settingsFile()));
    const QString told = run.errorOutput();
    const bool download = action == u"download" || action == u"parameter-download";
    const QString name = action == u"parameter-download" ? QStringLiteral("The parameter download")
                         : download                        ? QStringLiteral("The program download")
                                                           : QStringLiteral("The program upload");
    // In the words of the close's box (a 4-axis transfer names its window).
    const QRegularExpression ended(QStringLiteral("^ZT260A/ZT460A: %1( of the \"[^\"]+\" window)? was ended to close "
                                                  "the program\\.$")
                                       .arg(name),
                                   QRegularExpression::MultilineOption);
    QVERIFY2(told.contains(ended), qPrintable(told + QString::fromLocal8Bit(run.output)));
    if (action == u"parameter-download")
        return;

    // The registers done lead, the rest are as they were; the split is the
    // one told.
    QStringList now;
    QStringList old;
    if (download) {
        for (int reg = 0; reg <= last; ++reg) {
            const auto word = run.sim.registerWord('X', reg);
            QVERIFY(word);
            now << QString::number(*word, 16).toUpper();
            old << QStringLiteral("C1%1").arg(QString::number(reg, 16).toUpper(), 6, QChar(u'0'));
        }
    } else {
        now = storedX(run.database(model), model, last);
        for (int reg = 0; reg <= last; ++reg)
            old << QStringLiteral(",");
    }
    QCOMPARE(now.size(), last + 1);
    // What the transfer puts there: the empty table's word, or the unit's jump.
    auto isNew = [&](int reg) {
        return download ? now[reg] == u"C0000000" : now[reg] == QStringLiteral("JMP,%1").arg(reg);
    };
    int done = 0;
    while (done <= last && isNew(done))
        ++done;
    QVERIFY2(done > 10 && done < last, qPrintable(QString::number(done)));
    for (int reg = done; reg <= last; ++reg)
        QCOMPARE(now[reg], old[reg]);
    const QString holds = download ? QStringLiteral("The unit holds the new program in X axis Reg No. 0 to %1; it "
                                                    "keeps its old program in X axis Reg No. %2 to %3")
                                   : QStringLiteral("The program table holds what was read from the unit in X axis "
                                                    "Reg No. 0 to %1; it keeps what it held in X axis Reg No. %2 to %3");
    QVERIFY2(told.contains(holds.arg(done - 1).arg(done).arg(last)), qPrintable(told));
}

void TestProgramEnd::displayGone_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("continuous jog") << "jog";
    QTest::newRow("program upload") << "upload";
}

// The X server goes away: Qt ends the process through exit(), with no event
// loop left. The stop still goes out, what a transfer read is stored and
// told, and the settings are saved.
void TestProgramEnd::displayGone()
{
    QFETCH(QString, action);
    PrivateDisplay display;
    // The set-up installs Xvfb: a display that does not start is a failure,
    // not a case passed over.
    QVERIFY2(!display.display().isEmpty(), "Xvfb did not start (scripts/install-deps.sh installs xvfb)");
    ProgramRun run(QStringLiteral("4"), {"--pace"});
    QVERIFY(run.sim.isReady());
    loadJumps(run.sim, lastRegister(QStringLiteral("4")));
    QVERIFY(run.sim.sync());
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.display());
    QVERIFY(run.start(action, env));
    const bool jog = action == u"jog";
    QVERIFY(run.sim.waitForRx(jog ? QStringLiteral("JOG +X") : QStringLiteral("PRX 20"), 3 * kEventWaitMs));
    display.kill();
    QVERIFY(run.ended());
    QVERIFY2(run.errorOutput().contains(u"X11 connection"), qPrintable(run.errorOutput()));
    QVERIFY2(QFile::exists(run.settingsFile()), qPrintable(run.errorOutput()));
    if (jog) {
        QVERIFY(run.sim.waitForRx(QStringLiteral("STO X")));
        return;
    }
    const QStringList stored = storedX(run.database(QStringLiteral("4")), QStringLiteral("4"), 299);
    int done = 0;
    while (done < stored.size() && stored[done] == QStringLiteral("JMP,%1").arg(done))
        ++done;
    QVERIFY(done > 10 && done < 299);
    for (int reg = done; reg < stored.size(); ++reg)
        QCOMPARE(stored[reg], QStringLiteral(","));
    QVERIFY2(run.errorOutput().contains(QStringLiteral("The program table holds what was read from the unit in X "
                                                       "axis Reg No. 0 to %1; it keeps what it held in X axis Reg "
                                                       "No. %2 to 299")
                                            .arg(done - 1)
                                            .arg(done)),
             qPrintable(run.errorOutput()));
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kAsProgram) == 0)
        return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestProgramEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_programend.moc"
