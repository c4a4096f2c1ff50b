// Com > Port from a unit the monitor polls: what the program asks the unit
// on the new line, what it shows of the old one until that unit answers,
// what it refuses there and which stops still reach it. The units read and
// answer at the line's pace.

#include "ProgramState.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "UnitSim.h"
#include "link/LineOwner.h"
#include "link/UnitLink.h"
#include "mainwin/LineWatch.h"
#include "mainwin/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"
#include "shared/Shared.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// Generous: a lost query is taken as lost after a second, and CI may be slow.
constexpr int kLongWaitMs = 30000;

const QString kNoReply = QStringLiteral("No reply from the unit.");

void noEnd() {}

} // namespace

class TestPortChange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelAskedAgainUntilItAnswers_data();
    void modelAskedAgainUntilItAnswers();
    void portChangeShowsLastKnown_data();
    void portChangeShowsLastKnown();
    void driveStopReachesAnyUnit_data();
    void driveStopReachesAnyUnit();

private:
    // The monitor polling the unit on port 1, its model kept as the
    // start-up keeps it.
    bool startUp(const UnitSim &sim, const QString &model);

    TestHome *m_home = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_main = nullptr;
};

void TestPortChange::initTestCase()
{
    SetEndProgramHook(noEnd);
}

void TestPortChange::init()
{
    ResetProgramState();
    m_home = new TestHome;
    m_dialogs = new ScriptedDialogs;
    m_main = new frmMain;
}

void TestPortChange::cleanup()
{
    delete m_main;
    delete m_dialogs;
    delete m_home;
    qunsetenv("ZT_COM1");
    qunsetenv("ZT_COM2");
}

bool TestPortChange::startUp(const UnitSim &sim, const QString &model)
{
    if (!sim.isReady())
        return false;
    SetStartValues();
    g.UnitModel = model;
    MSComm *c = m_main->MSComm1;
    if (c->setCommPort(1) != 0 || c->setSettings(QStringLiteral("9600,N,8,1")) != 0 || c->setPortOpen(true) != 0)
        return false;
    m_main->Link->KeepUnitModel();
    m_main->Timer1->start();
    // A status reply has come: the poll and the unit talk.
    return WaitUntil([this] { return m_main->Link->StatusReady == 1; }, kLongWaitMs) == WaitResult::Done
           && !m_main->DisplaysLastKnown();
}

void TestPortChange::modelAskedAgainUntilItAnswers_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("period");   // the monitor's; 0: off
    for (const char *model : {"2", "4"})
        for (int period : {0, 100})
            QTest::addRow("%s-axis, ScanTime %d", model, period) << QString(model) << period;
}

// Com > Port onto a unit that does not answer its model at first: asked
// again until it does, the monitor off or on, one query at a time; its
// silence is told. Once it answers, the refusal for an untold model goes
// and a command goes out again.
void TestPortChange::modelAskedAgainUntilItAnswers()
{
    QFETCH(QString, model);
    QFETCH(int, period);
    UnitSim first({"--model", model, "--pace"});
    QVERIFY(startUp(first, model));
    m_main->Timer1->setInterval(period);
    UnitSim next({"--model", model, "--pace"}, 2);
    QVERIFY(next.isReady());
    next.control("silent on");
    QVERIFY(next.sync());
    // A version query with no reply is taken as lost after a second.
    m_main->Link->StatusLostAfterMs = 1000;
    m_dialogs->clear();
    m_main->mnuComItem_Click(1);
    QVERIFY(m_main->MSComm1->PortOpen());

    int asked = 0;
    QVERIFY(next.waitForRx([&](const QString &l) { return l == u"VER" && ++asked >= 3; }, kLongWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(m_main->Label22->text().startsWith(kNoReply), kLongWaitMs);
    QVERIFY(m_main->DisplaysLastKnown());
    m_main->CLEAR_SW_Click(0);
    const QString untold = QStringLiteral("The unit on Com2 has not told its model yet: nothing was sent.");
    QVERIFY2(m_main->Label22->text().contains(untold), qPrintable(m_main->Label22->text()));

    next.control("silent off");
    const QString expected = period == 0 ? MonitorOffText() : QString();
    QTRY_COMPARE_WITH_TIMEOUT(m_main->Label22->text(), expected, kLongWaitMs);
    // The displays follow the unit again, or, with the monitor off, stay
    // as they were said last.
    QTRY_COMPARE_WITH_TIMEOUT(m_main->DisplaysLastKnown(), period == 0, kLongWaitMs);
    m_main->CLEAR_SW_Click(0);
    QVERIFY(next.waitForRx([](const QString &l) { return l == u"CLR X" || l == u"CLL X"; }, kLongWaitMs));
    QCOMPARE(m_main->Label22->text(), expected);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestPortChange::portChangeShowsLastKnown_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("unit");   // the model on Com2; empty: Com2 does not open
    for (const char *program : {"2", "4"}) {
        const QString other = QString(program) == u"2" ? QStringLiteral("4") : QStringLiteral("2");
        QTest::addRow("%s-axis program, the other model", program) << QString(program) << other;
        QTest::addRow("%s-axis program, its own model", program) << QString(program) << QString(program);
        QTest::addRow("%s-axis program, no port", program) << QString(program) << QString();
    }
}

// Com > Port: what the displays show was said by the unit on the old line.
// They read as last known until a unit of the program's model answers on
// the new one; a port that does not open is said in the display for as
// long as no port is open.
void TestPortChange::portChangeShowsLastKnown()
{
    QFETCH(QString, program);
    QFETCH(QString, unit);
    UnitSim first({"--model", program, "--pace"});
    QVERIFY(startUp(first, program));
    QVERIFY(!m_main->DisplaysLastKnown());
    std::unique_ptr<UnitSim> next;
    if (unit.isEmpty())
        qputenv("ZT_COM2", "/nonexistent/zt-port-2");
    else
        next = std::make_unique<UnitSim>(QStringList{"--model", unit, "--pace"}, 2);
    m_dialogs->clear();
    m_main->mnuComItem_Click(1);
    QVERIFY(m_main->DisplaysLastKnown());
    QCOMPARE(m_main->Text1->toolTip(), QStringLiteral("Last known: the unit has not answered since the line went."));

    if (unit.isEmpty()) {
        QVERIFY(!m_main->MSComm1->PortOpen());
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY(m_dialogs->shown()[0].text.startsWith(QStringLiteral("Error No. 8002. Comport Invalid.")));
        QCOMPARE(m_main->Label22->text(), QStringLiteral("The port is not open."));
        // The monitor's ticks change nothing of it while no port is open.
        for (int tick = 0; tick < 3; ++tick)
            m_main->Timer1_Timer();
        QCOMPARE(m_main->Label22->text(), QStringLiteral("The port is not open."));
        QVERIFY(m_main->DisplaysLastKnown());
        // A port that opens ends it: the unit there answers.
        m_main->mnuComItem_Click(0);
        QVERIFY(m_main->MSComm1->PortOpen());
        QCOMPARE(m_main->Label22->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->DisplaysLastKnown(), kLongWaitMs);
        return;
    }
    QVERIFY(next->isReady());
    if (unit == program) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->DisplaysLastKnown(), kLongWaitMs);
        QCOMPARE(m_main->Label22->text(), QString());
        return;
    }
    // The unit of the other model answers its version, and again as the
    // monitor asks on, but tells nothing the displays show.
    QTRY_VERIFY_WITH_TIMEOUT(m_main->Label22->text().startsWith(QStringLiteral("The unit on Com2 is a %1-axis unit").arg(unit)),
                             kLongWaitMs);
    int asked = 0;
    QVERIFY(next->waitForTx([&](const QString &l) { return l.startsWith(unit == u"2" ? u"VAR" : u"VER") && ++asked >= 2; },
                            kLongWaitMs));
    QVERIFY(m_main->DisplaysLastKnown());
}

void TestPortChange::driveStopReachesAnyUnit_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("unit");   // the unit on Com2
    QTest::addColumn<bool>("index");         // Index chosen, else Program
    QTest::addColumn<QString>("told");       // what the display says of the unit
    for (bool index : {false, true}) {
        const char *kind = index ? "Index" : "Program";
        QTest::addRow("2-axis program, 4-axis unit, %s", kind)
            << "2" << QStringList{"--model", "4", "--pace"} << index << "The unit on Com2 is a 4-axis unit";
        QTest::addRow("4-axis program, 2-axis unit, %s", kind)
            << "4" << QStringList{"--model", "2", "--pace"} << index << "The unit on Com2 is a 2-axis unit";
        QTest::addRow("2-axis program, silent unit, %s", kind)
            << "2" << QStringList{"--model", "2", "--pace", "--silent-after", "0"} << index
            << "The unit on Com2 has not told its model yet";
    }
}

// A unit not known to be of the program's model is not monitored: a drive
// may run on it that the program knows nothing of. Program and Index Stop
// pause the ticked axes there as STOP and the home search Stop reach them,
// while a start is refused; the program's own drive record stays as it was.
void TestPortChange::driveStopReachesAnyUnit()
{
    QFETCH(QString, program);
    QFETCH(QStringList, unit);
    QFETCH(bool, index);
    QFETCH(QString, told);
    UnitSim first({"--model", program, "--pace"});
    QVERIFY(startUp(first, program));
    UnitSim next(unit, 2);
    QVERIFY(next.isReady());
    m_main->mnuComItem_Click(1);
    QTRY_COMPARE_WITH_TIMEOUT(LineUnitRefusal(), told, kLongWaitMs);
    SetOption(index ? m_main->Option12 : m_main->Option13, true);
    for (QCheckBox *box : {m_main->PrgAxisX, m_main->PrgAxisY, m_main->PrgAxisZ, m_main->PrgAxisU})
        box->setChecked(box == m_main->PrgAxisX);
    m_main->PrgStart->click();
    QCOMPARE(m_main->Label22->text().section(u'\n', -1), told + QStringLiteral(": nothing was sent."));
    m_dialogs->clear();
    const QString pause = index ? QStringLiteral("IST X") : QStringLiteral("PST X");
    // Pressed twice: a drive the program did not start is not asked about.
    for (int press = 0; press < 2; ++press) {
        m_main->PrgStop->click();
        int seen = 0;
        QVERIFY(next.waitForRx([&](const QString &l) { return l == pause && ++seen > press; }, kLongWaitMs));
    }
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(m_main->ProgramPaused[0] + m_main->IndexPaused[0] + m_main->ProgramActive[0] + m_main->IndexActive[0], 0);
    QVERIFY(next.sync());
    QStringList rx = next.rxLines();
    rx.removeAll(QStringLiteral("VER"));
    rx.removeAll(QStringLiteral("VAR"));
    QCOMPARE(rx, (QStringList{pause, pause}));
}

QTEST_MAIN(TestPortChange)
#include "test_portchange.moc"
