// A line that fails under the program: a unit that falls silent while it is
// monitored, a line that closes while monitoring or during the start-up, and
// a port that does not open at start-up. The operator must always be told,
// with the device named.

#include "ProgramState.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "UnitSim.h"
#include "mainwin/LineWatch.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmSelect.h"
#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/Lamp.h"
#include "platform/Controls.h"
#include "platform/MSComm.h"
#include "mainwin/frmIo.h"
#include "mainwin/SettingsFile.h"
#include "shared/Shared.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Generous: the silence limit itself is three seconds, and CI may be slow.
constexpr int kLongWaitMs = 30000;

const QString kNoReply = QStringLiteral("No reply from the unit.");
const QString kClosed = QStringLiteral("The line to the unit was closed.");

void noEnd() {}

// Chooses the 4-axis model as soon as the model choice window shows.
class ModelChooser : public QObject
{
public:
    ModelChooser() { qApp->installEventFilter(this); }
    ~ModelChooser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *select = qobject_cast<frmSelect *>(watched))
                QMetaObject::invokeMethod(select->Command2, &QPushButton::click, Qt::QueuedConnection);
        return false;
    }
};

// Every event posted before this call has been delivered when it returns:
// the marker that shows a deferred box would have come by now.
bool postedEventsDelivered()
{
    bool reached = false;
    QTimer::singleShot(0, qApp, [&reached] { reached = true; });
    return WaitUntil([&reached] { return reached; }, kLongWaitMs) == WaitResult::Done;
}

} // namespace

class TestLineFailure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void silenceLimit_data();
    void silenceLimit();
    void silenceWatch_data();
    void silenceWatch();
    void displayKeepsBoth_data();
    void displayKeepsBoth();

    void silentUnitWhileMonitoring_data();
    void silentUnitWhileMonitoring();
    void lineClosedWhileMonitoring_data();
    void lineClosedWhileMonitoring();
    void lineLostUnderMotion_data();
    void lineLostUnderMotion();
    void lineClosedDuringStartupUpload_data();
    void lineClosedDuringStartupUpload();
    void portNotOpenAtStartup_data();
    void portNotOpenAtStartup();
    void portOpenedAgainAsksTheModel_data();
    void portOpenedAgainAsksTheModel();

private:
    bool startMonitor(const UnitSim &sim, const QString &model = QStringLiteral("4"));
    void checkMainWindowComplete();
    QStringList closedBoxes() const;

    TestHome *m_home = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_main = nullptr;
};

void TestLineFailure::initTestCase()
{
    // A try of the speed search ends at the unit's answer; the long time-out
    // only keeps a slow machine from missing it.
    frmMain::SpeedSearchTryMs = 10000;
    SetEndProgramHook(noEnd);
}

void TestLineFailure::init()
{
    ResetProgramState();
    m_home = new TestHome;
    m_dialogs = new ScriptedDialogs;
    m_main = new frmMain;
}

void TestLineFailure::cleanup()
{
    delete m_main;
    delete m_dialogs;
    delete m_home;
    qunsetenv("ZT_COM1");
    qunsetenv("ZT_COM2");
}

// The monitor poll running against the unit on port 1, as after a start-up.
bool TestLineFailure::startMonitor(const UnitSim &sim, const QString &model)
{
    if (!sim.isReady())
        return false;
    g.UnitModel = model;
    MSComm *c = m_main->MSComm1;
    if (c->setCommPort(1) != 0 || c->setSettings(QStringLiteral("9600,N,8,1")) != 0 || c->setPortOpen(true) != 0)
        return false;
    m_main->Timer1->start();
    // A status reply has come: the poll and the unit talk.
    return WaitUntil([] { return MainWindow()->Link->StatusReady == 1; }, kLongWaitMs) == WaitResult::Done;
}

QStringList TestLineFailure::closedBoxes() const
{
    return m_dialogs->texts().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(kClosed)));
}

void TestLineFailure::checkMainWindowComplete()
{
    // The RUN lamps show a picture even though no status reply came.
    for (int a = 0; a < 4; ++a)
        QVERIFY2(!m_main->runLamp(a)->pixmap().isNull(), qPrintable(QString::number(a)));
    QCOMPARE(m_main->Text1->text(), QStringLiteral("0"));
    QCOMPARE(m_main->Text5->text(), QStringLiteral("0"));
    QVERIFY(!m_main->Data1.RecordSource.isEmpty());
    QVERIFY(m_main->Timer1->isActive());
}

void TestLineFailure::silenceLimit_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("limit");
    QTest::newRow("default period: three seconds") << 300 << 3000;
    QTest::newRow("five periods are exactly three seconds") << 600 << 3000;
    QTest::newRow("five periods are longer") << 601 << 3005;
    QTest::newRow("one-second period") << 1000 << 5000;
    QTest::newRow("period 0") << 0 << 3000;
    QTest::newRow("longest period the timer takes") << 65535 << 327675;
}

void TestLineFailure::silenceLimit()
{
    QFETCH(int, period);
    QFETCH(int, limit);
    QCOMPARE(SilenceLimitMs(period), limit);
}

// Steps: "pT" the poll asks at T ms and the unit does not count as silent
// yet, "PT" it asks at T and the silence is told, "r" a reply, "i" a tick
// that asked nothing.
void TestLineFailure::silenceWatch_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("steps");
    QTest::newRow("three seconds from the first unanswered query")
        << 300 << "p0 p300 p2700 p2999 P3000 P3300";
    QTest::newRow("five periods when they are longer")
        << 1000 << "p0 p1000 p2000 p3000 p4000 P5000";
    QTest::newRow("a reply counts afresh from the next query")
        << 300 << "p0 p2700 r p3000 p5999 P6000 r p6300";
    QTest::newRow("a tick that asked nothing counts nothing")
        << 300 << "p0 p2700 i p3000 p5999 P6000";
    QTest::newRow("ticks stopped longer than the limit: the poll was off")
        << 300 << "p0 p2700 p9000 p11999 P12000";
    QTest::newRow("ticks late but not stopped still count")
        << 300 << "p0 p2900 P5900";
}

void TestLineFailure::silenceWatch()
{
    QFETCH(int, period);
    QFETCH(QString, steps);
    SilenceWatch watch;
    for (const QString &step : steps.split(u' ')) {
        if (step == u"r") {
            watch.replied();
        } else if (step == u"i") {
            watch.idle();
        } else {
            const bool told = watch.polled(step.mid(1).toLongLong(), period);
            QVERIFY2(told == (step[0] == u'P'), qPrintable(step));
        }
    }
}

void TestLineFailure::displayKeepsBoth_data()
{
    QTest::addColumn<int>("trouble");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing") << int(LineTrouble::None) << "" << "";
    QTest::newRow("the unit's alarm alone") << int(LineTrouble::None) << "ALARM  X Axis " << "ALARM  X Axis ";
    QTest::newRow("silent") << int(LineTrouble::NoReply) << "" << "No reply from the unit.";
    QTest::newRow("silent with the last limit known")
        << int(LineTrouble::NoReply) << "LIMIT+ Y Axis " << "No reply from the unit.\nLIMIT+ Y Axis ";
    QTest::newRow("closed with the last alarm known")
        << int(LineTrouble::Closed) << "ALARM  U Axis " << "The line to the unit was closed.\nALARM  U Axis ";
}

// The line's trouble and the unit's own message never hide each other.
void TestLineFailure::displayKeepsBoth()
{
    QFETCH(int, trouble);
    QFETCH(QString, unit);
    QFETCH(QString, shown);
    QCOMPARE(ErrorMessageText(LineTrouble(trouble), unit), shown);
    // Whichever of the two came last, the display shows both.
    m_main->ShowUnitMessage(unit);
    m_main->SetLineTrouble(LineTrouble(trouble));
    QCOMPARE(m_main->Label22->text(), shown);
    m_main->ClearErrorMessage();
    QCOMPARE(m_main->Label22->text(), QString());
    m_main->SetLineTrouble(LineTrouble(trouble));
    m_main->ShowUnitMessage(unit);
    QCOMPARE(m_main->Label22->text(), shown);
}

void TestLineFailure::silentUnitWhileMonitoring_data()
{
    QTest::addColumn<QString>("status");   // control command setting the unit's status
    QTest::addColumn<QString>("unitMessage");
    QTest::newRow("unit without a message") << "" << "";
    QTest::newRow("unit reporting an alarm") << "status X 80" << "ALARM  X Axis ";
}

void TestLineFailure::silentUnitWhileMonitoring()
{
    QFETCH(QString, status);
    QFETCH(QString, unitMessage);
    UnitSim sim;
    if (!status.isEmpty())
        sim.control(status);
    QVERIFY(sim.sync());
    QVERIFY(startMonitor(sim));
    QTRY_COMPARE_WITH_TIMEOUT(m_main->Label22->text(), unitMessage, kLongWaitMs);

    sim.control("silent on");
    QVERIFY(sim.sync());
    const QString silent = unitMessage.isEmpty() ? kNoReply : kNoReply + u'\n' + unitMessage;
    QTRY_COMPARE_WITH_TIMEOUT(m_main->Label22->text(), silent, kLongWaitMs);
    // The poll still asks, and nobody is stopped by a box.
    sim.clearLog();
    QVERIFY(sim.waitForRx("INR XYZU", kLongWaitMs));
    QCOMPARE(m_main->Label22->text(), silent);
    QVERIFY(m_dialogs->shown().isEmpty());

    // The next reply takes the text away.
    sim.control("silent off");
    QTRY_COMPARE_WITH_TIMEOUT(m_main->Label22->text(), unitMessage, kLongWaitMs);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestLineFailure::lineClosedWhileMonitoring_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("control");   // hung up by the control command, else by the option
    QTest::newRow("far end hangs up") << QStringList{} << true;
    QTest::newRow("line closed at a query of the poll") << QStringList{"--hangup-after", "6"} << false;
}

void TestLineFailure::lineClosedWhileMonitoring()
{
    QFETCH(QStringList, options);
    QFETCH(bool, control);
    UnitSim sim(options);
    QVERIFY(startMonitor(sim));
    QCOMPARE(m_main->Label22->text(), QString());
    if (control)
        sim.control("hangup");
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"HANGUP"; }, kLongWaitMs));

    // Told once, in a box naming the device.
    QVERIFY(WaitUntil([&] { return !m_dialogs->shown().isEmpty(); }, kLongWaitMs) == WaitResult::Done);
    const QString head = kClosed + QStringLiteral("\nCom1 = ") + sim.devicePath() + u':';
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY2(m_dialogs->texts()[0].startsWith(head), qPrintable(m_dialogs->texts()[0]));
    QCOMPARE(m_dialogs->shown()[0].title, QStringLiteral("Error Message"));
    QVERIFY(!m_main->MSComm1->PortOpen());
    QCOMPARE(m_main->Label22->text(), kClosed);

    // Further ticks do nothing and tell nothing more; the display keeps
    // saying so, and silence is not told over it. A stop that cannot go out
    // is told there at once, without a box.
    for (int i = 0; i < 20; ++i)
        m_main->Timer1_Timer();
    QCOMPARE(m_main->Label22->text(), kClosed);
    m_main->STOP_SW_Click(0);
    QCOMPARE(m_main->Label22->text(), kClosed + QStringLiteral("\nX STOP was not sent: the port is not open."));
    QVERIFY(postedEventsDelivered());
    QCOMPARE(m_dialogs->shown().size(), 1);

    // A port opened again: the display clears and the poll runs there.
    UnitSim other({}, 2);
    QVERIFY(other.isReady());
    m_main->mnuComItem_Click(1);
    QVERIFY(m_main->MSComm1->PortOpen());
    QCOMPARE(m_main->Label22->text(), QString());
    QVERIFY(other.waitForRx("INR XYZU", kLongWaitMs));
    QCOMPARE(m_dialogs->shown().size(), 1);
}

void TestLineFailure::lineLostUnderMotion_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<bool>("hangUp");   // else the unit falls silent
    QTest::addColumn<QString>("moving");
    const QString x = QStringLiteral("X was moving when the line went: it may still be moving; stop it at the machine.");
    const struct { const char *model, *motion; QString moving; } rows[] = {
        {"4", "continuous jog", x},
        {"2", "continuous jog", x},
        {"4", "preset jog", x},
        {"4", "home search", x},
        {"4", "program drive", x},
        {"2", "program drive", x},
        {"4", "continuous jog on X and Z",
         QStringLiteral("X and Z were moving when the line went: they may still be moving; stop them at the machine.")},
        {"4", "preset jog that ended", QString()},
        {"4", "program drive that ended", QString()},
        {"2", "program drive that ended", QString()},
        {"4", "jog stopped", QString()},
    };
    for (const auto &r : rows)
        QTest::addRow("%s-axis %s, line hung up", r.model, r.motion) << r.model << r.motion << true << r.moving;
    // Silence is told after seconds: two rows show it.
    QTest::newRow("4-axis continuous jog, unit silent") << "4" << "continuous jog" << false << x;
    QTest::newRow("4-axis jog stopped, unit silent") << "4" << "jog stopped" << false << QString();
}

// The line goes while something the program set moving has not been seen
// to end: the operator is told which axes may still move, and the
// positions, speeds and RUN lamps read as last known until the unit
// answers again.
void TestLineFailure::lineLostUnderMotion()
{
    QFETCH(QString, model);
    QFETCH(QString, motion);
    QFETCH(bool, hangUp);
    QFETCH(QString, moving);
    UnitSim sim({"--model", model, "--pace"});
    SetStartValues();
    QVERIFY(startMonitor(sim, model));
    frmMain *w = m_main;
    const QColor live = w->Text1->palette().color(QPalette::Text);
    SetOption(w->Option11, true);
    for (int a = 0; a < 4; ++a) {
        w->manualSpeedBox(a)->setText(QStringLiteral("1000"));
        w->amountBox(a)->setText(motion.contains(u"ended") ? QStringLiteral("100") : QStringLiteral("100000"));
    }
    if (motion.contains(u"jog")) {
        SetOption(motion.contains(u"preset") ? w->Option3 : w->Option2, true);
        w->JogSW_Press(0);
        w->JogSW_Release(0);
        if (motion.contains(u"Z")) {
            w->JogSW_Press(4);
            w->JogSW_Release(4);
        }
        const QString head = motion.contains(u"preset") ? QStringLiteral("PIC ") : QStringLiteral("JOG +X");
        QVERIFY(sim.waitForRx([&](const QString &l) { return l.startsWith(head); }));
    } else if (motion.contains(u"home")) {
        w->HomeAxisX->setChecked(true);
        w->HomeStarSW->click();
        QVERIFY(sim.waitForRx(QStringLiteral("HOM X ")));
    } else {
        // Registers that pass; the empty one after them ends the drive.
        for (int reg = 0; reg < 40; ++reg)
            sim.control(QStringLiteral("reg X %1 C3000000").arg(reg));
        QVERIFY(sim.sync());
        SetOption(w->Option13, true);
        w->PrgAxisX->setChecked(true);
        w->RegNo->setText(QStringLiteral("0"));
        w->PrgStart->click();
        QVERIFY(sim.waitForRx(QStringLiteral("PRG X0")));
        if (motion.contains(u"ended")) {
            // Seen running first (the 2-axis unit tells it only by its
            // X-RUN output), then ended by emptying what it has still to run.
            QVERIFY(WaitUntil([&] { return w->Picture1->state() == 1; }, kLongWaitMs) == WaitResult::Done);
            for (int reg = 0; reg < 40; ++reg)
                sim.control(QStringLiteral("reg X %1 C0000000").arg(reg));
        }
    }
    if (motion.contains(u"ended")) {
        QVERIFY(WaitUntil([&] { return w->AxesThatMayMove().isEmpty(); }, kLongWaitMs) == WaitResult::Done);
        if (motion.contains(u"drive")) {
            // Seen to end as the unit tells it: ended for the PC too, and no
            // longer polled.
            QVERIFY(sim.waitForRx(QStringLiteral("EDP X"), kLongWaitMs));
            QCOMPARE(w->ProgramStarted[0], 0);
            QCOMPARE(w->Text17->text(), QString());
        }
    }
    if (motion.contains(u"stopped")) {
        w->STOP_SW_Click(0);
        QVERIFY(sim.waitForRx(QStringLiteral("STO X")));
    }
    QVERIFY(!w->DisplaysLastKnown());

    const QString trouble = hangUp ? kClosed : kNoReply;
    sim.control(hangUp ? QStringLiteral("hangup") : QStringLiteral("silent on"));
    QTRY_VERIFY_WITH_TIMEOUT(w->Label22->text().startsWith(trouble), kLongWaitMs);
    QCOMPARE(w->Label22->text(), moving.isEmpty() ? trouble : trouble + u'\n' + moving);
    if (hangUp) {
        // The box that tells the line closed says it too.
        QVERIFY(postedEventsDelivered());
        QCOMPARE(closedBoxes().size(), 1);
        QCOMPARE(closedBoxes()[0].endsWith(u'\n' + moving), !moving.isEmpty());
    } else {
        QVERIFY(m_dialogs->shown().isEmpty());
    }
    // What the displays show is what the unit said last.
    QVERIFY(w->DisplaysLastKnown());
    for (int a = 0; a < 4; ++a) {
        QCOMPARE(w->positionBox(a)->palette().color(QPalette::Text),
                 w->positionBox(a)->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(w->speedBox(a)->palette().color(QPalette::Text) != live);
        // The running register follows the drive: as last known as the rest.
        QVERIFY(w->registerBox(a)->palette().color(QPalette::Text) != live);
        QVERIFY(!w->registerBox(a)->toolTip().isEmpty());
        QVERIFY(!w->runLamp(a)->isEnabled());
    }

    // The unit answers again: live displays, and the note is gone.
    std::unique_ptr<UnitSim> other;
    if (hangUp) {
        other = std::make_unique<UnitSim>(QStringList{"--model", model, "--pace"}, 2);
        QVERIFY(other->isReady());
        w->mnuComItem_Click(1);
    } else {
        sim.control(QStringLiteral("silent off"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->DisplaysLastKnown(), kLongWaitMs);
    QCOMPARE(w->Label22->text(), QString());
    for (int a = 0; a < 4; ++a) {
        QCOMPARE(w->positionBox(a)->palette().color(QPalette::Text), live);
        QCOMPARE(w->registerBox(a)->palette().color(QPalette::Text), live);
        QVERIFY(w->registerBox(a)->toolTip().isEmpty());
        QVERIFY(w->runLamp(a)->isEnabled());
    }
}

void TestLineFailure::lineClosedDuringStartupUpload_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("4-axis unit") << "4";
    QTest::newRow("2-axis unit") << "2";
}

// The speed search's first try and the on-line check make five lines; the
// eighth, a parameter command of the upload, closes the line.
void TestLineFailure::lineClosedDuringStartupUpload()
{
    QFETCH(QString, model);
    UnitSim sim({"--model", model, "--hangup-after", "7"});
    QVERIFY(sim.isReady());
    m_dialogs->answer(MsgResult::Yes);   // ONLINE?
    m_dialogs->answer(MsgResult::No);    // Upload PROGRAM?
    m_main->Form_Load();
    QVERIFY(postedEventsDelivered());

    const QStringList rx = sim.rxLines();
    QVERIFY2(rx.size() == 8 && sim.log().contains("HANGUP"), qPrintable(rx.join(u',')));
    QVERIFY2(!rx[7].startsWith(u"VER") && !rx[7].startsWith(u"VAR"), qPrintable(rx[7]));

    // Told as a closed line, once, naming the device; not as a time-out.
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], QStringLiteral("ONLINE?"));
    const QString head = kClosed + QStringLiteral("\nCom1 = ") + sim.devicePath() + u':';
    QVERIFY2(texts[1].startsWith(head), qPrintable(texts[1]));
    QCOMPARE(texts[2], QStringLiteral("Upload PROGRAM?"));
    QCOMPARE(closedBoxes().size(), 1);

    QCOMPARE(g.UnitModel, model);
    QVERIFY(!m_main->MSComm1->PortOpen());
    QCOMPARE(m_main->Label22->text(), kClosed);
    checkMainWindowComplete();
}

void TestLineFailure::portNotOpenAtStartup_data()
{
    QTest::addColumn<QString>("device");   // "home:" names a file in the program folder
    QTest::addColumn<QString>("message");  // the box's first line
    QTest::newRow("no such device") << "/nonexistent/tty" << "Error No. 8002. Comport Invalid.";
    QTest::newRow("not a terminal") << "home:notatty" << "Error No. 8015. Comport State Failed.";
}

void TestLineFailure::portNotOpenAtStartup()
{
    QFETCH(QString, device);
    QFETCH(QString, message);
    if (device.startsWith(u"home:")) {
        device = m_home->file(device.mid(5));
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    qputenv("ZT_COM1", device.toLocal8Bit());
    ModelChooser chooser;
    m_main->Form_Load();

    // One box, the port's failure with the device and the system's reason.
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), 1);
    const QStringList lines = texts[0].split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], message);
    const QString named = QStringLiteral("Com1 = ") + device + QStringLiteral(": ");
    QVERIFY2(lines[1].startsWith(named) && lines[1].size() > named.size(), qPrintable(texts[0]));
    QCOMPARE(m_dialogs->shown()[0].title, QStringLiteral("Error Message"));

    // No speed search: not one try changed the line speed or its ticks.
    QCOMPARE(m_main->MSComm1->Settings(), QStringLiteral("9600,N,8,1"));
    QVERIFY(m_main->mnuBPS[2]->isChecked() && !m_main->mnuBPS[0]->isChecked());
    QCOMPARE(g.UnitModel, QStringLiteral("4"));
    checkMainWindowComplete();
}

void TestLineFailure::portOpenedAgainAsksTheModel_data()
{
    QTest::addColumn<QString>("program");     // the model the start-up found
    QTest::addColumn<QStringList>("unit");    // the unit found when the port is opened again
    QTest::addColumn<QString>("told");        // what the display keeps saying of it
    QTest::newRow("4-axis program, 2-axis unit")
        << "4" << QStringList{"--model", "2"}
        << "The unit on Com1 is a 2-axis unit; the program runs for the 4-axis unit until it is started again";
    QTest::newRow("2-axis program, 4-axis unit")
        << "2" << QStringList{"--model", "4"}
        << "The unit on Com1 is a 4-axis unit; the program runs for the 2-axis unit until it is started again";
    QTest::newRow("4-axis program, 4-axis unit") << "4" << QStringList{"--model", "4"} << "";
    QTest::newRow("2-axis program, silent unit") << "2" << QStringList{"--model", "2", "--silent-after", "0"}
                                                 << kNoReply;
}

// The line hangs up and another unit comes up on the same port; Com > Port
// opens it again. The unit is asked its model as at start-up: one of the
// other model is told, and gets nothing of the program's model (a stop
// still goes out) until a unit of the right model answers; a silent unit is
// told as silent, and a unit of the right model is monitored again.
void TestLineFailure::portOpenedAgainAsksTheModel()
{
    QFETCH(QString, program);
    QFETCH(QStringList, unit);
    QFETCH(QString, told);
    auto first = std::make_unique<UnitSim>(QStringList{"--model", program});
    QVERIFY(first->isReady());
    m_dialogs->answer(MsgResult::Yes);   // ONLINE?
    m_dialogs->answer(MsgResult::No);    // Upload PROGRAM?
    m_main->Form_Load();
    QCOMPARE(g.UnitModel, program);
    QVERIFY(WaitUntil([&] { return m_main->Link->StatusReady == 1; }, kLongWaitMs) == WaitResult::Done);
    first->control("hangup");
    QVERIFY(WaitUntil([&] { return !m_main->MSComm1->PortOpen(); }, kLongWaitMs) == WaitResult::Done);
    QVERIFY(postedEventsDelivered());
    first.reset();
    m_dialogs->clear();

    UnitSim other(unit);
    QVERIFY(other.isReady());
    // A version query with no reply is asked again after a second.
    m_main->Link->StatusLostAfterMs = 1000;
    m_main->mnuComItem_Click(0);
    QVERIFY(m_main->MSComm1->PortOpen());
    QVERIFY(other.waitForRx("VER", kLongWaitMs));
    QVERIFY(other.waitForRx("VAR", kLongWaitMs));
    if (told.isEmpty()) {
        // The right unit: monitored as before, nothing to tell.
        QVERIFY(other.waitForRx(program == u"2" ? "INR XY" : "INR XYZU", kLongWaitMs));
        QCOMPARE(m_main->Label22->text(), QString());
        QVERIFY(m_dialogs->shown().isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_main->Label22->text(), told, kLongWaitMs);
    if (told != kNoReply) {
        // Told once in a box as well, as a port's failures are.
        QVERIFY(postedEventsDelivered());
        QCOMPARE(m_dialogs->texts(), QStringList{told});
        QCOMPARE(m_dialogs->shown()[0].title, QStringLiteral("Error Message"));
    }
    // Asked again and again, the unit never hears a command of the program's
    // model; a jog and a transfer are refused, naming the unit; a stop goes out.
    int asked = 0;
    QVERIFY(other.waitForRx([&](const QString &l) { return l == u"VER" && ++asked >= 3; }, kLongWaitMs));
    SetOption(m_main->Option2, true);
    QTest::mouseClick(m_main->XP_SW, Qt::LeftButton);
    const QString cause = told == kNoReply ? QStringLiteral("The unit on Com1 has not told its model yet")
                                           : told.section(u';', 0, 0);
    QCOMPARE(m_main->Label22->text(), told + u'\n' + cause + QStringLiteral(": the jog was not sent."));
    m_dialogs->clear();
    m_main->mnuZT260UpParamItem[0]->trigger();
    QCOMPARE(m_dialogs->texts(), QStringList{cause + QStringLiteral(": nothing was started.")});
    m_main->X_STOP_SW->click();
    QVERIFY(other.waitForRx("STO X", kLongWaitMs));
    QVERIFY(other.sync());
    QStringList rx = other.rxLines();
    rx.removeAll(QStringLiteral("VER"));
    rx.removeAll(QStringLiteral("VAR"));
    QCOMPARE(rx, QStringList{"STO X"});
    if (told == kNoReply)
        return;

    // The right unit on the line again: the note goes, the monitor polls.
    // With the line gone, the refusals for the unit's sake go too.
    other.control("hangup");
    QVERIFY(WaitUntil([&] { return !m_main->MSComm1->PortOpen(); }, kLongWaitMs) == WaitResult::Done);
    QCOMPARE(m_main->Label22->text(), kClosed);
    UnitSim right({"--model", program});
    QVERIFY(right.isReady());
    m_main->mnuComItem_Click(0);
    QVERIFY(right.waitForRx(program == u"2" ? "INR XY" : "INR XYZU", kLongWaitMs));
    QCOMPARE(m_main->Label22->text(), QString());
}

QTEST_MAIN(TestLineFailure)
#include "test_linefailure.moc"
