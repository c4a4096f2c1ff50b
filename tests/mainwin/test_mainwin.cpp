// The main window's monitor poll, menus and small dialogs against a
// pseudo-terminal whose far end the test plays.

#include "ProgramState.h"
#include "Pty.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "Waits.h"
#include "link/LineOwner.h"
#include "mainwin/SmallDialogs.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmIo.h"
#include "mainwin/frmSelect.h"
#include "platform/AppInfo.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "shared/Language.h"
#include "mainwin/SettingsFile.h"
#include "shared/Shared.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QByteArray PositionLine()
{
    return "POS 00000000  00000000  00000000  00000000\r";
}
} // namespace

// Each slot runs between init and cleanup, so every test starts with reset program state, a new
// main window, a new scripted-dialog recorder and a pseudo-terminal that nothing has written to
// yet.
class TestMainWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pollCycle();
    void pollIdle_data();
    void pollIdle();
    void pollRegisterQueries();
    void pollOneQueryAtATime_data();
    void pollOneQueryAtATime();
    void drivesEndedTogether();
    void unitRunDriveEndsWithoutEdp();

    void portChange();
    void portChangeMissingDevice();
    void speedTicks();
    void speedChangeSends_data();
    void speedChangeSends();
    void speedTicksNameWhatWasSent_data();
    void speedTicksNameWhatWasSent();
    void speedWindowWaitsForTransfer();
    void scanTime_data();
    void scanTime();
    void scanTimeKeepsIoOwnership();
    void aboutBox();
    void accessCode_data();
    void accessCode();
    void languageTexts();
    void portErrorTexts_data();
    void portErrorTexts();
    void modelChoiceKeys_data();
    void modelChoiceKeys();
    void modelKeptWhileTransferRuns();

private:
    // The port number becomes a device through the ZT_COM<n> variables that init or the test set,
    // so port 1 reaches m_pty. It returns true only when the open reports MSComm::NoError.
    bool openPort(int port = 1);
    // Takes one line the program wrote to the pty. Each call consumes one query, so two calls in a
    // row check two queries and their order.
    QByteArray sent() { return m_pty->readLine(); }
    // Everything written since the last read, up to a marker: no wait for
    // something that must not come.
    QByteArray allSent() { return m_pty->readAllWritten(*m_main->MSComm1); }

    // The four objects are created in init and deleted in cleanup; no test deletes them itself.
    TestHome *m_home = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    Pty *m_pty = nullptr;
    frmMain *m_main = nullptr;
};

void TestMainWin::init()
{
    // The shared program state is reset and given its start values before the window is built, so
    // nothing is left over from the previous slot.
    ResetProgramState();
    SetStartValues();
    m_home = new TestHome;
    m_dialogs = new ScriptedDialogs;
    m_pty = new Pty;
    // ZT_COM1 is set before frmMain exists and before any openPort, so port 1 opens this test's
    // pty and not a real device.
    qputenv("ZT_COM1", m_pty->devicePath().toLocal8Bit());
    m_main = new frmMain;
}

void TestMainWin::cleanup()
{
    // A test may create an frmIo without keeping a pointer to it, as scanTimeKeepsIoOwnership
    // does, so it is found through IoWindow() and deleted before the main window.
    delete IoWindow();
    delete m_main;
    delete m_pty;
    delete m_dialogs;
    delete m_home;
    // Undoes the locale that languageTexts forces, so later slots compare the English texts.
    SetLocaleIdOverride(-1);
    // Clears every port variable from 1 to 9, including ZT_COM3 and ZT_COM4 set by the port-change
    // tests. Otherwise a later frmMain could open a device left from another slot.
    for (int i = 1; i <= 9; ++i)
        qunsetenv(QByteArray("ZT_COM") + QByteArray::number(i));
}

bool TestMainWin::openPort(int port)
{
    m_main->MSComm1->setCommPort(port);
    return m_main->MSComm1->setPortOpen(true) == MSComm::NoError;
}

// Walks one full monitor cycle, state 0 to 1 to 2 to 3 and back to 0. Each tick writes at most one
// query, and the test pins the receive threshold set for that query's reply: 43 for SPD and POS,
// 33 for INR XYZU, 18 for INR XY.
void TestMainWin::pollCycle()
{
    QVERIFY(openPort());
    MSComm *c = m_main->MSComm1;
    UnitLink *link = m_main->Link;
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("SPD\r"));
    QCOMPARE(c->RThreshold(), 43);
    QCOMPARE(link->SpeedReplyPending, 1);
    QCOMPARE(m_main->MonitorState, int16_t(1));
    // Nothing more goes out while the speeds are not in.
    m_main->Timer1_Timer();
    QCOMPARE(allSent(), QByteArray());
    QCOMPARE(m_main->MonitorState, int16_t(1));
    m_pty->send("SPD 00000000  00000000  00000000  00000000\r");
    // Replies are read through the event loop, so the test waits until the link lets the poll ask
    // again. A tick before that writes nothing, as the second tick above shows.
    QVERIFY(WaitUntil([&] { return link->PollMayAsk(); }, kEventWaitMs) == WaitResult::Done);
    // With no drive marked active, the state-1 tick writes no register query and only moves the
    // state on to 2.
    m_main->Timer1_Timer();                       // no drive runs: nothing
    QCOMPARE(m_main->MonitorState, int16_t(2));
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("INR XYZU\r"));
    QCOMPARE(c->RThreshold(), 33);
    m_pty->send("INR X00 Y00 Z00 U00, 00000000 0000\r");
    // The status reply moves the state from 2 to 3 while it is handled, not on the next tick.
    QVERIFY(WaitUntil([&] { return m_main->MonitorState == 3; }, kEventWaitMs) == WaitResult::Done);
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("POS\r"));
    QCOMPARE(c->RThreshold(), 43);
    QCOMPARE(m_main->MonitorState, int16_t(0));
    m_pty->send(PositionLine());
    QVERIFY(WaitUntil([&] { return link->PollMayAsk(); }, kEventWaitMs) == WaitResult::Done);

    // The 2-axis unit asks for its own status.
    g.UnitModel = "2";
    m_main->MonitorState = 2;
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("INR XY\r"));
    QCOMPARE(c->RThreshold(), 18);
}

void TestMainWin::pollIdle_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("busy");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("nextState");
    QTest::addColumn<QByteArray>("wire");
    // A closed port and a transfer holding the line both leave the state, the wire and
    // ProgramStarted untouched.
    QTest::newRow("port closed") << false << 0 << 0 << 0 << QByteArray();
    QTest::newRow("transfer busy") << true << 1 << 3 << 3 << QByteArray();
    // The query waits for its reply; the drive end check still runs.
    QTest::newRow("speed reply pending") << true << 0 << 0 << 1 << QByteArray("EDP X\r");
    QTest::newRow("position reply pending") << true << 0 << 3 << 0 << QByteArray("EDP X\r");
}

void TestMainWin::pollIdle()
{
    QFETCH(bool, open);
    QFETCH(int, busy);
    QFETCH(int, state);
    QFETCH(int, nextState);
    QFETCH(QByteArray, wire);
    if (open)
        QVERIFY(openPort());
    // The hold lives until the end of the slot, so the tick below runs while the transfer owns the
    // line.
    std::optional<LineHold> hold;
    if (busy)
        hold.emplace(LineUser::Transfer);
    // Both replies are marked pending, so no state's query can go out. ProgramWasActive and
    // ProgramStarted[0] make a drive end due, so EDP X is the only line the tick may write.
    MainWindow()->Link->SpeedReplyPending = 1;
    MainWindow()->Link->PositionReplyPending = 1;
    MainWindow()->ProgramWasActive = 1;
    MainWindow()->ProgramStarted[0] = 1;
    m_main->MonitorState = int16_t(state);
    m_main->Timer1_Timer();
    QCOMPARE(int(m_main->MonitorState), nextState);
    QCOMPARE(allSent(), wire);
    // ProgramStarted[0] is cleared exactly in the rows where EDP X went out, and it stays 1 where
    // the poll did nothing.
    QCOMPARE(MainWindow()->ProgramStarted[0], int16_t(wire.isEmpty() ? 1 : 0));
}

void TestMainWin::pollRegisterQueries()
{
    QVERIFY(openPort());
    // X and Z are marked active, so the tick writes one IDC query for each, in axis order, and
    // none for Y or U.
    MainWindow()->ProgramActive = {1, 0, 1, 0};
    m_main->MonitorState = 1;
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("IDC X\r"));
    QCOMPARE(sent(), QByteArray("IDC Z\r"));
    QCOMPARE(m_main->MSComm1->RThreshold(), 9);
    QCOMPARE(m_main->MonitorState, int16_t(2));
    QCOMPARE(MainWindow()->ProgramWasActive, int16_t(1));
    // The value field 0012 is read as hexadecimal, 0x12 = 18. The test expects Text19 to show "18"
    // once the Z reply has been handled.
    m_pty->send("IDC Z0012\r");
    QVERIFY(WaitUntil([&] { return m_main->Text19->text() == "18"; }, kEventWaitMs) == WaitResult::Done);
}

void TestMainWin::pollOneQueryAtATime_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("end");   // how the query stops being awaited
    // Each entry gives the monitor state the query is written from, the query itself, and the
    // reply the far end plays.
    const struct {
        int state;
        const char *name;
        QByteArray query, reply;
    } queries[] = {
        {0, "speeds", "SPD\r", "SPD 00000000  00000000  00000000  00000000\r"},
        {1, "running register", "IDC X\r", "IDC X0012\r"},
        {2, "status", "INR XYZU\r", "INR X00 Y00 Z00 U00, 00000000 0000\r"},
        {3, "positions", "POS\r", PositionLine()},
    };
    // Crosses the four queries with the four ends, giving sixteen rows named "<query>, <end>".
    for (const auto &q : queries)
        for (const char *end : {"answered", "lost", "X STOP throws the reply away", "X STOP, no reply after it"})
            QTest::addRow("%s, %s", q.name, end) << q.state << q.query << q.reply << QString::fromLatin1(end);
}

// However often the monitor ticks, it writes no query while the last one is
// unanswered: the query is answered, taken as lost once no reply can come
// any more, or taken as lost soon after a stop threw its reply away.
void TestMainWin::pollOneQueryAtATime()
{
    QFETCH(int, state);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, reply);
    QFETCH(QString, end);
    QVERIFY(openPort());
    // The test ticks; X STOP switches the monitor on again, but it does not
    // tick within the test.
    m_main->Timer1->setInterval(3600 * 1000);
    UnitLink *link = m_main->Link;
    // Only the way under test can end the wait in time.
    link->StatusLostAfterMs = end == u"lost" ? 200 : 600000;
    // At state 1 the register query goes out only for an active drive, so X is marked active in
    // that row alone.
    m_main->ProgramActive[0] = state == 1 ? 1 : 0;
    m_main->MonitorState = int16_t(state);
    m_main->Timer1_Timer();
    QCOMPARE(sent(), query);
    // The state has already moved on when the query was written. The extra ticks must leave it at
    // this value.
    const int16_t stateAfter = m_main->MonitorState;
    // Five more ticks: each must keep the link closed to new queries and leave the state alone.
    for (int i = 0; i < 5; ++i) {
        m_main->Timer1_Timer();
        QVERIFY(!link->PollMayAsk());
        QCOMPARE(m_main->MonitorState, stateAfter);
    }
    // Once the five ticks are done, the pty has received nothing after the first query.
    QCOMPARE(allSent(), QByteArray());

    // Only "answered" and the first X STOP row send the reply. "lost" and "no reply after it"
    // leave the far end silent.
    if (end == u"answered" || end.contains(u"throws"))
        m_pty->send(reply);
    if (end.startsWith(u"X STOP")) {
        // X STOP throws away what was received and not read yet: the reply,
        // or nothing when it is still to come.
        m_main->X_STOP_SW->click();
        QCOMPARE(sent(), QByteArray("STO X\r"));
    }
    QVERIFY(WaitUntil([&] { return link->PollMayAsk(); }, kEventWaitMs) == WaitResult::Done);
    // The poll asks again: the next query of the cycle, or the status query
    // once more when it was the one lost.
    m_main->ProgramActive[0] = 0;
    m_main->MonitorState = int16_t(2);
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("INR XYZU\r"));
}

// X was started, paused and active; Y was started but not active. Both drives end in the same
// status reply, and the ends are handled on the tick after it.
void TestMainWin::drivesEndedTogether()
{
    QVERIFY(openPort());
    MainWindow()->ProgramStarted = {1, 1, 0, 0};
    MainWindow()->ProgramPaused = {1, 0, 0, 0};
    MainWindow()->ProgramActive = {1, 0, 0, 0};
    m_main->Text17->setText("5");
    m_main->Text18->setText("6");
    m_main->MonitorState = 2;
    // The first tick still sees X active and records that a drive was running.
    m_main->Timer1_Timer();                                 // X still runs
    QCOMPARE(sent(), QByteArray("INR XYZU\r"));
    QCOMPARE(MainWindow()->ProgramWasActive, int16_t(1));
    m_pty->send("INR X00 Y00 Z00 U00, 00000000 0000\r");   // no drive any more
    QVERIFY(WaitUntil([&] { return MainWindow()->ProgramActive[0] == 0; }, kEventWaitMs) == WaitResult::Done);
    // At state 3 the tick writes POS first, then one EDP for each drive that was started, X before
    // Y. It clears the started and paused flags, empties Text17 and Text18, and drops
    // ProgramWasActive.
    m_main->Timer1_Timer();
    QCOMPARE(sent(), QByteArray("POS\r"));
    QCOMPARE(sent(), QByteArray("EDP X\r"));
    QCOMPARE(sent(), QByteArray("EDP Y\r"));
    QCOMPARE(MainWindow()->ProgramStarted, (std::array<int16_t, 4>{0, 0, 0, 0}));
    QCOMPARE(MainWindow()->ProgramPaused[0], int16_t(0));
    QCOMPARE(m_main->Text17->text(), QString());
    QCOMPARE(m_main->Text18->text(), QString());
    QCOMPARE(MainWindow()->ProgramWasActive, int16_t(0));
}

// Something was active, but no drive was started. The state-1 tick clears ProgramWasActive and
// writes no EDP at all.
void TestMainWin::unitRunDriveEndsWithoutEdp()
{
    QVERIFY(openPort());
    MainWindow()->ProgramWasActive = 1;
    m_main->MonitorState = 1;
    m_main->Timer1_Timer();
    QCOMPARE(MainWindow()->ProgramWasActive, int16_t(0));
    QCOMPARE(allSent(), QByteArray());
}

void TestMainWin::portChange()
{
    // A second pty stands for the unit on port 3. It is destroyed when the slot returns, before
    // cleanup runs.
    Pty other;
    qputenv("ZT_COM3", other.devicePath().toLocal8Bit());
    QVERIFY(openPort(1));
    // The menu index is zero-based: index 2 selects COM3.
    m_main->mnuComItem_Click(2);
    QCOMPARE(m_main->MSComm1->CommPort(), 3);
    QVERIFY(m_main->MSComm1->PortOpen());
    // Only the third of the nine port items stays ticked.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(m_main->mnuComItem[i]->isChecked(), i == 2);
    QVERIFY(m_dialogs->shown().isEmpty());
    // The unit there is asked which model it is, as at start-up.
    QCOMPARE(other.readLine(), QByteArray("VER\r"));
    QCOMPARE(other.readLine(), QByteArray("VAR\r"));
    m_main->MSComm1->Output("SPD\r");
    QCOMPARE(other.readLine(), QByteArray("SPD\r"));
}

void TestMainWin::portChangeMissingDevice()
{
    QVERIFY(openPort(1));
    // Port 4 names a path that does not exist, so opening it fails with the system's own error
    // text.
    qputenv("ZT_COM4", "/nonexistent/ttyX");
    m_main->mnuComItem_Click(3);
    // The text stays; the second line names the device and what the system said.
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Error No. 8002. Comport Invalid.\nCom4 = /nonexistent/ttyX: No such file or directory"});
    QCOMPARE(m_dialogs->shown()[0].title, QStringLiteral("Error Message"));
    // The tick moves to COM4 even though the open failed, and the port is left closed.
    QVERIFY(m_main->mnuComItem[3]->isChecked());
    QVERIFY(!m_main->MSComm1->PortOpen());
}

void TestMainWin::speedTicks()
{
    // With the port closed, a speed item only moves the tick. No speed window opens.
    m_main->mnuBPS_Click(1);
    QVERIFY(!m_main->mnuBPS[0]->isChecked() && m_main->mnuBPS[1]->isChecked() && !m_main->mnuBPS[2]->isChecked());
    QVERIFY(!ChgComWindow());   // port closed: only the ticks change
    QVERIFY(openPort());
    m_main->mnuBPS_Click(0);
    // With the port open, the same menu brings up the speed window. The test owns it and deletes
    // it here.
    QVERIFY(ChgComWindow());
    delete ChgComWindow();
}

void TestMainWin::speedChangeSends_data()
{
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("held");   // a transfer holds the line
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("idleWindow");   // the open window that keeps the line, if any
    const QString hint = "If you want to reset the ZT260A/ZT460A. Please to tarn the power on again after you tun it off.";
    // Tick order is index 0 for 38400, index 1 for 19200 and index 2 for 9600. When several are
    // ticked, the lowest index is sent.
    QTest::newRow("19200") << QList<bool>{false, true, false} << true << false << QByteArray("SCI 19200\r") << hint << QString();
    QTest::newRow("first ticked wins") << QList<bool>{false, true, true} << true << false << QByteArray("SCI 19200\r") << hint << QString();
    QTest::newRow("38400") << QList<bool>{true, false, false} << true << false << QByteArray("SCI 38400\r") << hint << QString();
    QTest::newRow("none ticked") << QList<bool>{false, false, false} << true << false << QByteArray()
                                 << "No speed is ticked in the Speed menu: nothing was sent." << QString();
    // A tick on 9600 is not enough when the port has been closed since the window opened: nothing
    // goes out and the user is told.
    QTest::newRow("port closed") << QList<bool>{false, false, true} << false << false << QByteArray()
                                 << "The port is not open." << QString();
    // The window stays for an OK once the transfer has ended.
    QTest::newRow("line held by a running transfer")
        << QList<bool>{false, true, false} << true << true << QByteArray()
        << "A transfer with the unit is running: nothing was sent.\nTry again once it has ended." << QString();
    // A named idle holder is refused with a message naming that window. Unlike a running transfer,
    // the speed window still closes.
    QTest::newRow("line kept by an idle transfer window")
        << QList<bool>{false, true, false} << true << true << QByteArray()
        << "The \"Download Program\" window is open and keeps the line for its transfer: nothing was sent.\n"
           "Close that window first."
        << "Download Program";
}

void TestMainWin::speedChangeSends()
{
    QFETCH(QList<bool>, ticks);
    QFETCH(bool, open);
    QFETCH(bool, held);
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    QFETCH(QString, idleWindow);
    QVERIFY(openPort());
    // The monitor is running, so the test can see the speed window stop it while it is open.
    m_main->Timer1->start();
    std::optional<LineHold> hold;
    if (held) {
        hold.emplace(LineUser::Transfer);
        if (!idleWindow.isEmpty())
            hold->NameIdleHolder([idleWindow] { return idleWindow; });
        // The holder's own threshold is 7. After OK it must still be 7, while a free line goes
        // back to 16.
        m_main->MSComm1->setRThreshold(7);   // the transfer's own
    }
    ShowChgComWindow();
    frmChgCom *w = ChgComWindow();
    QVERIFY(w);
    QVERIFY(!m_main->Timer1->isActive());
    QCOMPARE(w->Text1->toPlainText(), GetComWarning());
    // The ticks are set after the window opened and the port may be closed after it, so OK reads
    // the menu and port state as they are at the moment of the click.
    for (int i = 0; i < 3; ++i)
        m_main->mnuBPS[i]->setChecked(ticks[i]);
    if (!open)
        m_main->MSComm1->setPortOpen(false);
    w->OkButton_Click();
    // The window stays only when a running transfer refuses the OK. In that case the monitor also
    // stays stopped.
    const bool stays = held && idleWindow.isEmpty();
    // The threshold belongs to whoever holds the line.
    QCOMPARE(m_main->MSComm1->RThreshold(), held ? 7 : 16);
    QCOMPARE(m_main->Timer1->isActive(), !stays);
    m_main->Timer1->stop();   // keep monitor queries off the line while it is read
    QCOMPARE(allSent(), line);
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    if (stays) {
        QCOMPARE(ChgComWindow(), w);
        QVERIFY(w->isVisible());
        delete w;
        return;
    }
    // The window closes through the event loop, so the test waits for ChgComWindow() to become
    // null instead of checking at once.
    QVERIFY(WaitUntil([] { return ChgComWindow() == nullptr; }, kEventWaitMs) == WaitResult::Done);
}

void TestMainWin::scanTime_data()
{
    // An invalid QVariant scripts Cancel; any other value is typed into the input box.
    QTest::addColumn<QVariant>("answer");   // invalid: Cancel
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("refused");      // told, the period kept
    // 300 is the period in force before the menu is used. Cancel and every refused answer keep it.
    QTest::newRow("500") << QVariant("500") << 500 << false;
    QTest::newRow("cancel") << QVariant() << 300 << false;
    QTest::newRow("250.6") << QVariant("250.6") << 251 << false;
    // Halves round to even, so 2.5 becomes 2. Text with no number, such as "abc" or "fast", is
    // taken as 0.
    QTest::newRow("2.5 to the even 2") << QVariant("2.5") << 2 << false;
    QTest::newRow("no number") << QVariant("abc") << 0 << false;
    QTest::newRow("fast") << QVariant("fast") << 0 << false;
    QTest::newRow("0") << QVariant("0") << 0 << false;
    QTest::newRow("-0.4 rounds to 0") << QVariant("-0.4") << 0 << false;
    QTest::newRow("1") << QVariant("1") << 1 << false;
    QTest::newRow("longest") << QVariant("65535") << 65535 << false;
    // 65535.5 rounds to 65536, above the largest period, so it is refused. In the same way -0.6
    // rounds to -1 and is refused, while -0.4 rounds to 0 and is accepted.
    QTest::newRow("65535.5 rounds past the longest") << QVariant("65535.5") << 300 << true;
    QTest::newRow("too long") << QVariant("70000") << 300 << true;
    QTest::newRow("eleven digits") << QVariant("99999999999") << 300 << true;
    QTest::newRow("negative") << QVariant("-5") << 300 << true;
    QTest::newRow("-0.6 rounds to -1") << QVariant("-0.6") << 300 << true;
}

void TestMainWin::scanTime()
{
    QFETCH(QVariant, answer);
    QFETCH(int, period);
    QFETCH(bool, refused);
    m_dialogs->answerInput(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
    // The monitor is stopped first, so its active state afterwards shows that the menu started it
    // again.
    m_main->Timer1->stop();
    // The refusal is told with the monitor polling again: the box holds
    // nothing up.
    bool pollingAtTheBox = false;
    // Records at the moment each box appears whether the monitor is already polling again. The
    // hook is cleared right after the menu call, so later boxes are not recorded.
    m_dialogs->onShow = [&](const QString &) { pollingAtTheBox = m_main->Timer1->isActive(); };
    m_main->mnuOptionItem_Click(0);
    m_dialogs->onShow = nullptr;
    QCOMPARE(m_dialogs->shown()[0].text, QStringLiteral(" Monitoring Period (msec) "));
    QCOMPARE(m_dialogs->shown()[0].title, QStringLiteral(" ZT260A/ZT460A"));
    QCOMPARE(m_main->Timer1->interval(), period);
    QVERIFY(m_main->Timer1->isActive());
    if (refused) {
        QCOMPARE(m_dialogs->shown().size(), 2);
        QCOMPARE(m_dialogs->shown()[1].text,
                 QStringLiteral("Value can't configure it.\nThe monitoring period takes 0 to 65535 ms, not \"%1\": "
                                "it stays 300 ms.")
                     .arg(answer.toString()));
        QVERIFY(pollingAtTheBox);
    } else {
        QCOMPARE(m_dialogs->shown().size(), 1);
    }
    // A period of 0 stops the monitor: told at once, and for as long as it
    // lasts; a period above 0 takes the note away.
    QCOMPARE(m_main->Label22->text().contains(MonitorOffText()), period == 0);
    // With the monitor off, a unit message goes below the note. Setting 300 afterwards removes the
    // note and leaves the message.
    if (period == 0) {
        m_main->ShowUnitMessage(QStringLiteral("ALARM  X Axis "));
        QCOMPARE(m_main->Label22->text(), MonitorOffText() + QStringLiteral("\nALARM  X Axis "));
        m_dialogs->answerInput(QStringLiteral("300"));
        m_main->mnuOptionItem_Click(0);
        QCOMPARE(m_main->Label22->text(), QStringLiteral("ALARM  X Axis "));
    }
}

void TestMainWin::scanTimeKeepsIoOwnership()
{
    // An open frmIo owns the monitor. cleanup finds it through IoWindow() and deletes it.
    new frmIo;
    m_main->Timer1->stop();
    m_dialogs->answerInput(QStringLiteral("400"));
    m_main->mnuOptionItem_Click(0);
    // The new period is taken, but the monitor is not restarted while that window is open.
    QCOMPARE(m_main->Timer1->interval(), 400);
    QVERIFY(!m_main->Timer1->isActive());
}

void TestMainWin::aboutBox()
{
    m_main->mnuhelpItem_Click(0);
    frmVersion *v = VersionWindow();
    QVERIFY(v);
    // With no unit answer the version shows as dashes. The test then checks that the label is tall
    // enough for its two lines.
    QCOMPARE(v->windowTitle(), QStringLiteral("ZT460a Version Information"));
    // The not-active note stands on a second line.
    QCOMPARE(v->lblVersion->text(),
             QStringLiteral("Version --.--.--- Rel --.--.--\n      ( ZT260A/ZT460A Non Active)"));
    QVERIFY(v->lblVersion->sizeHint().height() >= 2 * v->lblVersion->fontMetrics().height());
    QCOMPARE(v->Label1->text(), QStringLiteral("This App. Version : %1.%2.%3\r\n%4")
                                    .arg(AppVersionMajor()).arg(AppVersionMinor())
                                    .arg(AppVersionRevision()).arg(AppTitle()));
    // No system information program on this machine's PATH.
    const QByteArray path = qgetenv("PATH");
    // PATH is pointed at nothing, so the system information program cannot be found. It is
    // restored before the compare, so a failed compare cannot leave PATH broken.
    qputenv("PATH", "/nonexistent");
    v->cmdSysInfo_Click();
    qputenv("PATH", path);
    QCOMPARE(m_dialogs->texts(), QStringList{"Can't open SYSTEM INFORMATION."});
    delete v;
}

void TestMainWin::accessCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("opens");
    // Only the exact code opens the options window. Case, a trailing space or an empty entry each
    // close the code window with no message box.
    QTest::newRow("right") << "QWZ" << true;
    QTest::newRow("lower case") << "qwz" << false;
    QTest::newRow("longer") << "QWZ " << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainWin::accessCode()
{
    QFETCH(QString, code);
    QFETCH(bool, opens);
    // The extended set is on beforehand, so the options window opens with EPM ticked.
    g.ExtendedCmdSet = 1;
    ShowVersionWindow();
    VersionWindow()->Image1_Click();
    frmPass *p = PassWindow();
    QVERIFY(p);
    p->PassText->setText(code);
    p->Ok_Click();
    QVERIFY(WaitUntil([] { return PassWindow() == nullptr; }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(SoptionWindow() != nullptr, opens);
    QVERIFY(m_dialogs->shown().isEmpty());
    if (frmSoption *s = SoptionWindow()) {
        QVERIFY(s->EPM->isChecked());
        s->EPM->setChecked(false);
        // Unticking EPM and pressing OK clears ExtendedCmdSet, and the options window then closes
        // through the event loop.
        s->Ok_Click();
        QCOMPARE(g.ExtendedCmdSet, int16_t(0));
        QVERIFY(WaitUntil([] { return SoptionWindow() == nullptr; }, kEventWaitMs) == WaitResult::Done);
    }
    delete VersionWindow();
}

void TestMainWin::languageTexts()
{
    // Locale 1041 gives the Japanese texts and 1033 the English ones, as compared here. cleanup
    // clears the override afterwards.
    SetLocaleIdOverride(1041);
    QCOMPARE(GetRangeMark(), QString(QChar(0xFF5E)));
    QCOMPARE(GetComWarning(), QString::fromUtf8("本体側の通信設定も変更します。"));
    SetLocaleIdOverride(1033);
    QCOMPARE(GetRangeMark(), QStringLiteral("-"));
    QCOMPARE(GetComWarning(),
             QStringLiteral("Warning ! System will change Connection Setting of Motion Control Unit too."));
}

void TestMainWin::portErrorTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    QTest::newRow("8002") << 8002 << "" << "Error No. 8002. Comport Invalid.";
    QTest::newRow("8005") << 8005 << "" << "Error No. 8005. Comport Already Open.";
    QTest::newRow("8015") << 8015 << "" << "Error No. 8015. Comport State Failed.";
    QTest::newRow("8018") << 8018 << "" << "Error No. 8018. Comport Not Open.";
    // An unknown number gives the number followed by an empty description.
    QTest::newRow("other") << 380 << "" << "Error No. 380. ";
    // A detail is added on a second line only when it is not empty.
    QTest::newRow("8018 naming the device")
        << 8018 << "Com2 = /dev/ttyS1: Input/output error"
        << "Error No. 8018. Comport Not Open.\nCom2 = /dev/ttyS1: Input/output error";
    QTest::newRow("8002 naming the device")
        << 8002 << "Com2 = /dev/ttyS1: No such file or directory"
        << "Error No. 8002. Comport Invalid.\nCom2 = /dev/ttyS1: No such file or directory";
}

void TestMainWin::portErrorTexts()
{
    QFETCH(int, number);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QCOMPARE(PortErrorText(number, detail), text);
}

void TestMainWin::modelChoiceKeys_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("tab");          // the focus moved to the other model first
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chosen");
    // Escape closes the port, as closing the window does. Return and Enter leave it open.
    QTest::addColumn<bool>("portClosed");   // as closing the window does
    QTest::newRow("Return, 2-axis current") << "2" << false << int(Qt::Key_Return) << "2" << false;
    QTest::newRow("Enter, 4-axis current") << "4" << false << int(Qt::Key_Enter) << "4" << false;
    QTest::newRow("Return on the other model") << "2" << true << int(Qt::Key_Return) << "4" << false;
    // Every key, Escape included, sets Tag to "1". Escape keeps the current model.
    QTest::newRow("Escape") << "2" << false << int(Qt::Key_Escape) << "2" << true;
}

void TestMainWin::modelChoiceKeys()
{
    QFETCH(QString, current);
    QFETCH(bool, tab);
    QFETCH(int, key);
    QFETCH(QString, chosen);
    QFETCH(bool, portClosed);
    QVERIFY(openPort());
    g.UnitModel = current;
    frmSelect s;
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QVERIFY(QApplication::focusWidget());
    // Tab moves the focus from the current model's button to the other one, so Return then picks
    // the other model.
    if (tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(s.Tag, QStringLiteral("1"));
    QCOMPARE(g.UnitModel, chosen);
    QCOMPARE(m_main->MSComm1->PortOpen(), !portClosed);
}

void TestMainWin::speedTicksNameWhatWasSent_data()
{
    QTest::addColumn<QString>("holder");   // nobody, transfer (running), window (open, nothing running)
    QTest::addColumn<QString>("end");      // how the speed window ends: OK or frame
    QTest::addColumn<bool>("opens");       // the speed window opens
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("told");
    const QString hint = "If you want to reset the ZT260A/ZT460A. Please to tarn the power on again after you tun it off.";
    QTest::newRow("sent") << "nobody" << "OK" << true << QByteArray("SCI 19200\r") << hint;
    QTest::newRow("window closed by its frame") << "nobody" << "frame" << true << QByteArray() << "";
    QTest::newRow("a transfer runs") << "transfer" << "" << false << QByteArray()
                                     << "The parameter download is running: nothing was changed.\n"
                                        "Try again once it has ended.";
    QTest::newRow("line kept by an idle transfer window")
        << "window" << "OK" << true << QByteArray()
        << "The \"Upload Program\" window is open and keeps the line for its transfer: nothing was sent.\n"
           "Close that window first.";
}

// 9600BPS ticked, 19200BPS chosen with the port open: the tick moves only
// when the unit was sent the new speed; refused, closed unsent or refused
// by a transfer, the tick stays on 9600BPS, so the settings file keeps the
// unit's speed.
void TestMainWin::speedTicksNameWhatWasSent()
{
    QFETCH(QString, holder);
    QFETCH(QString, end);
    QFETCH(bool, opens);
    QFETCH(QByteArray, line);
    QFETCH(QString, told);
    QVERIFY(openPort());
    std::optional<LineHold> hold;
    // "window" names an idle holder. "transfer" names the running transfer, whose name starts the
    // refusal text with a capital letter.
    if (holder != u"nobody") {
        hold.emplace(LineUser::Transfer);
        if (holder == u"window")
            hold->NameIdleHolder([] { return QStringLiteral("Upload Program"); });
        else
            hold->NameTransfer(QStringLiteral("the parameter download"));
    }
    // Triggering the 19200 item ticks it at once. With a running transfer, no window opens and the
    // tick goes back to 9600.
    m_main->mnuBPS[1]->trigger();
    QCOMPARE(ChgComWindow() != nullptr, opens);
    if (frmChgCom *w = ChgComWindow()) {
        // While the window is open, the tick shows the speed still to be sent.
        QVERIFY(m_main->mnuBPS[1]->isChecked() && !m_main->mnuBPS[2]->isChecked());
        if (end == u"OK")
            w->OkButton_Click();
        else
            w->close();
    }
    QVERIFY(WaitUntil([] { return ChgComWindow() == nullptr; }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(allSent(), line);
    QCOMPARE(m_dialogs->texts(), told.isEmpty() ? QStringList() : QStringList{told});
    // The tick stays on 19200 only when SCI 19200 reached the wire. In every other row it returns
    // to 9600.
    const bool moved = !line.isEmpty();
    QCOMPARE(m_main->mnuBPS[1]->isChecked(), moved);
    QCOMPARE(m_main->mnuBPS[2]->isChecked(), !moved);
    QVERIFY(!m_main->mnuBPS[0]->isChecked());
}

// The speed window opened before a transfer began: its OK while the
// transfer runs is refused and told, naming the transfer; nothing goes out,
// the window stays with the new speed ticked, and its OK once the transfer
// has ended sends it.
void TestMainWin::speedWindowWaitsForTransfer()
{
    QVERIFY(openPort());
    m_main->mnuBPS[1]->trigger();
    frmChgCom *w = ChgComWindow();
    QVERIFY(w);
    {
        // The hold ends at this closing brace, so the second OK below runs with the line free.
        LineHold transfer(LineUser::Transfer);
        transfer.NameTransfer(QStringLiteral("the parameter upload"));
        w->OkButton_Click();
        QCOMPARE(m_dialogs->texts(),
                 QStringList{"The parameter upload is running: nothing was sent.\nTry again once it has ended."});
        QCOMPARE(allSent(), QByteArray());
        QCOMPARE(ChgComWindow(), w);
        QVERIFY(w->isVisible());
        // The refused OK keeps the pending tick on 19200, ready for the next try.
        QVERIFY(m_main->mnuBPS[1]->isChecked() && !m_main->mnuBPS[2]->isChecked());
    }
    // Clears the recorded boxes so that boxes left from the refusal are not mixed into what the
    // later OK shows.
    m_dialogs->clear();
    w->OkButton_Click();
    QVERIFY(WaitUntil([] { return ChgComWindow() == nullptr; }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(allSent(), QByteArray("SCI 19200\r"));
    QVERIFY(m_main->mnuBPS[1]->isChecked() && !m_main->mnuBPS[2]->isChecked());
}

// The model choice while a transfer runs is refused and told; the window
// waits for a choice once it has ended.
void TestMainWin::modelKeptWhileTransferRuns()
{
    g.UnitModel = QStringLiteral("4");
    frmSelect s;
    {
        LineHold transfer(LineUser::Transfer);
        transfer.NameTransfer(QStringLiteral("the program upload"));
        // Command1 picks the two-axis model, as the result after the hold shows. While the
        // transfer runs, neither the model nor Tag changes.
        s.Command1->click();
        QCOMPARE(g.UnitModel, QStringLiteral("4"));
        QVERIFY(s.Tag.isEmpty());
        QCOMPARE(m_dialogs->texts(),
                 QStringList{"The program upload is running: nothing was changed.\nTry again once it has ended."});
    }
    s.Command1->click();
    QCOMPARE(g.UnitModel, QStringLiteral("2"));
    QCOMPARE(s.Tag, QStringLiteral("1"));
}

// QTEST_MAIN builds the QApplication that the windows, focus and key events in these slots need.
QTEST_MAIN(TestMainWin)
#include "test_mainwin.moc"
