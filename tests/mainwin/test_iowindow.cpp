// The I/O monitor window: opening per model, its poll, the lamp evaluation,
// output switching and the title editor.

#include "ManualRig.h"
#include "Waits.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/frmIo.h"
#include "mainwin/frmTitleEdit.h"
#include "platform/AppInfo.h"
#include "platform/EventPump.h"
#include "platform/Lamp.h"
#include "platform/MSComm.h"
#include "shared/EntryChecks.h"
#include "shared/Shared.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QClipboard>
#include <QtTest>

#include <functional>

namespace {
// Lamp states as a text of 0, 1 and - (never set).
template <std::size_t N>
QString lampText(const std::array<Lamp *, N> &group, int first = 0, int count = int(N))
{
    QString s;
    // Each lamp gives one character: '-' for a negative state, else the digit '0' plus the state,
    // so states 1, 0, -1 read "10-". The range is not checked against N, so first + count must
    // stay within the array.
    for (int i = first; i < first + count; ++i)
        s += group[std::size_t(i)]->state() < 0 ? u'-' : QChar(u'0' + group[std::size_t(i)]->state());
    return s;
}

// Lists the indexes of the hidden labels in rising order, joined by commas, such as "4,5,19,20".
// It gives an empty string when every label is shown, which is what the 4-axis rows expect.
template <std::size_t N>
QString hiddenOnes(const std::array<QLabel *, N> &labels)
{
    QStringList idx;
    for (std::size_t i = 0; i < N; ++i)
        if (labels[i]->isHidden())
            idx << QString::number(i);
    return idx.join(u',');
}

// True only when the condition came true within kEventWaitMs. Bytes sent on the pty reach the port
// through the event loop, so each check of a reply waits here rather than reading at once.
bool waitFor(const std::function<bool()> &cond)
{
    return WaitUntil(cond, kEventWaitMs) == WaitResult::Done;
}
} // namespace

// Every slot gets its own ManualRig, built by open() or built directly, and cleanup() deletes it
// after each test function and each data row. The frmIo statics (IoTitle, IoPollStep, the state
// words and the reported flags) are checked straight on the class.
class TestIoWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void opening_data();
    void opening();
    void openTwiceKeepsOneWindow();
    void openingKeepsAwaitedReply();
    void pollFourAxis();
    void pollTwoAxis();
    void pollIdleWhenClosedOrBusy();
    void lamps_data();
    void lamps();
    void axisLampsRedrawnOnlyOnChange();
    void axisOutputs_data();
    void axisOutputs();
    void switchesWaitForTheReport();
    void portOutputs();
    void generalOutputs();
    void doubleClicksThatDoNothing();
    void hiddenOutputsSwitchNothing();
    void titleEdit_data();
    void titleEdit();
    void titleTakesTypingAtOnce_data();
    void titleTakesTypingAtOnce();
    void titleRefusedWhenPasted();
    void titleKeptOverARestart();
    void titleEditRefusedWhileTransferRuns();
    void exitHandsPollingBack_data();
    void exitHandsPollingBack();

private:
    // Replaces any rig with a fresh one for the model and starts Timer1, so a test can see that
    // opening stops it. It then shows the I/O window and stops its poll timer.
    frmIo *open(const QString &model);
    // Stores the line as a received status line, marks it ready, then runs the lamp evaluation at
    // once. The evaluation reads a line only while StatusReady is 1, as
    // axisLampsRedrawnOnlyOnChange shows.
    void evaluate(const QString &statusLine);
    // Owned here: deleted in cleanup(), and replaced whenever open() or a test builds another one.
    ManualRig *m_rig = nullptr;
};

void TestIoWindow::cleanup()
{
    delete m_rig;
    // Reset so that a later delete in open(), or a second cleanup, deletes nothing twice.
    m_rig = nullptr;
}

frmIo *TestIoWindow::open(const QString &model)
{
    // A test that opens a second time, such as titleKeptOverARestart, gets a new rig; the old one
    // is deleted first.
    delete m_rig;
    m_rig = new ManualRig(model);
    m_rig->w->Timer1->start();
    frmIo *io = ShowIoWindow();
    io->Timer2->stop();   // the test ticks the poll itself
    return io;
}

void TestIoWindow::evaluate(const QString &statusLine)
{
    MainWindow()->Link->StatusLine = statusLine;
    MainWindow()->Link->StatusReady = 1;
    IoWindow()->UpdateIoLamps();
}

void TestIoWindow::opening_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("hiddenAxisTitles");
    QTest::addColumn<QString>("hiddenPortNames");
    QTest::addColumn<bool>("expandedShown");
    // The Label5 indexes hidden on the 2-axis unit: 14 to 27, then 32 to 35, giving
    // "14,15,...,27,32,33,34,35".
    QString zu;
    for (int i = 14; i <= 27; ++i)
        zu += QString::number(i) + u',';
    zu += QStringLiteral("32,33,34,35");
    // The 4-axis unit hides no title, no port name and no Label7 entry, and it shows Frame2 and
    // Label3.
    QTest::newRow("4-axis unit") << "4" << "" << "" << true;
    QTest::newRow("2-axis unit") << "2" << zu << "4,5,19,20" << false;
}

void TestIoWindow::opening()
{
    QFETCH(QString, model);
    QFETCH(QString, hiddenAxisTitles);
    QFETCH(QString, hiddenPortNames);
    QFETCH(bool, expandedShown);
    delete m_rig;
    m_rig = new ManualRig(model);
    frmMain *w = m_rig->w;
    // Titles are set before opening to check where the window shows them. IoTitle[5] shows on
    // Label5[5], IoTitle[40] on Label7[4] (offset 36) and IoTitle[67] on Label8[15] (offset 52).
    // titleEdit_data uses the same offsets.
    frmIo::IoTitle[5] = QStringLiteral("LIMIT  X+ ");
    frmIo::IoTitle[40] = QStringLiteral("Pump");     // a short title as stored
    frmIo::IoTitle[67] = QStringLiteral("Valve 16  ");
    // Stale poll state is set beforehand; opening must clear it: StatusReady to 0, IoPollStep to 0
    // and every IoLastField to "0".
    MainWindow()->Link->StatusReady = 1;
    frmIo::IoPollStep = 2;
    frmIo::IoLastField.fill(QStringLiteral("7"));
    // Something unread waits on the line from before.
    m_rig->pty.send("stale\r");
    // Waits until all six bytes of "stale\r" are buffered, so the check that opening empties the
    // input buffer means something.
    QVERIFY(waitFor([&] { return w->MSComm1->InBufferCount() >= 6; }));
    w->Timer1->start();

    frmIo *io = ShowIoWindow();
    QVERIFY(io);
    QCOMPARE(IoWindow(), io);
    QCOMPARE(io->windowTitle(), QStringLiteral("Input/Output"));
    // Opening hands the polling over: the main Timer1 stops and the window's Timer2 runs every 100
    // ms.
    QVERIFY(!w->Timer1->isActive());
    QVERIFY(io->Timer2->isActive());
    QCOMPARE(io->Timer2->interval(), 100);
    QCOMPARE(MainWindow()->Link->StatusReady, 0);
    QCOMPARE(frmIo::IoPollStep, 0);
    QCOMPARE(frmIo::IoLastField, (std::array<QString, 4>{"0", "0", "0", "0"}));
    QCOMPARE(w->MSComm1->InBufferCount(), 0);
    QVERIFY(!io->Check1->isChecked());
    QCOMPARE(io->Label5[5]->text(), QStringLiteral("LIMIT  X+ "));
    QCOMPARE(io->Label7[4]->text(), QStringLiteral("Pump"));
    QCOMPARE(io->Label8[15]->text(), QStringLiteral("Valve 16  "));
    QCOMPARE(io->Label5[0]->text(), QString(10, u' '));   // never set: shows blank
    QCOMPARE(hiddenOnes(io->Label5), hiddenAxisTitles);
    QCOMPARE(hiddenOnes(io->Label6), hiddenPortNames);
    // The expanded part (Frame2, Label3 and the Label7 entries) shows only on the 4-axis unit.
    QCOMPARE(io->Frame2->isHidden(), !expandedShown);
    QCOMPARE(io->Label3->isHidden(), !expandedShown);
    QCOMPARE(hiddenOnes(io->Label7).isEmpty(), expandedShown);
    QVERIFY(!io->Picture3[0]->isHidden());   // lamps stay
}

void TestIoWindow::openTwiceKeepsOneWindow()
{
    frmIo *io = open(QStringLiteral("4"));
    // A second ShowIoWindow returns the same window instead of building another.
    QCOMPARE(ShowIoWindow(), io);
}

void TestIoWindow::openingKeepsAwaitedReply()
{
    // Opened while a transfer waits for its reply: the reply, and the part of
    // a line collected so far, stay for the transfer.
    delete m_rig;
    m_rig = new ManualRig(QStringLiteral("4"));
    frmMain *w = m_rig->w;
    // "MO1 X0041\r" is ten bytes, and all ten must be buffered before the window opens.
    m_rig->pty.send("MO1 X0041\r");
    QVERIFY(waitFor([&] { return w->MSComm1->InBufferCount() >= 10; }));
    // A part of a line already collected, which the transfer still needs.
    MainWindow()->Link->ReceiveBuffer = QStringLiteral("HOS X");
    // The transfer holds the line until the end of this scope. Under it, opening must leave the
    // buffer, ReceiveBuffer and the poll step as they were, yet still stop Timer1.
    LineHold hold(LineUser::Transfer);
    frmIo *io = ShowIoWindow();
    io->Timer2->stop();
    QCOMPARE(w->MSComm1->InBufferCount(), 10);
    QCOMPARE(MainWindow()->Link->ReceiveBuffer, QStringLiteral("HOS X"));
    QCOMPARE(frmIo::IoPollStep, 0);
    QVERIFY(!w->Timer1->isActive());
}

void TestIoWindow::pollFourAxis()
{
    frmIo *io = open(QStringLiteral("4"));
    MSComm *port = m_rig->w->MSComm1;
    // Drains the bytes sent so far, so each comparison below sees only what that tick sent.
    m_rig->wire();

    // Step 0 sends the status query for all four axes and moves to step 1.
    io->Timer2_Timer();
    QCOMPARE(m_rig->wire(), QStringLiteral("INR XYZU|"));
    QCOMPARE(frmIo::IoPollStep, 1);
    // The status reply comes; it is shown at the next status step.
    m_rig->pty.send("INR X01 Y00 Z00 U00, 00010003 0000\r");
    QVERIFY(waitFor([] { return MainWindow()->Link->StatusReady == 1; }));
    QCOMPARE(lampText(io->Picture1, 0, 7), QStringLiteral("-------"));

    io->Timer2_Timer();
    // The output step sets the receive threshold to 8 and queries each axis's outputs. Without a
    // reply it asks again on every tick.
    QCOMPARE(port->RThreshold(), 8);
    QCOMPARE(m_rig->wire(), QStringLiteral("OUT X|OUT Y|OUT Z|OUT U|"));
    io->Timer2_Timer();   // no reply yet: asked again
    QCOMPARE(m_rig->wire(), QStringLiteral("OUT X|OUT Y|OUT Z|OUT U|"));
    // X03 lights both X output lamps (Picture1 14, 15 as "11"), and Z02 gives "01" on Picture3 14,
    // 15. Y and U got no reply, so their lamps stay '-'. Both replies move the poll to step 2.
    m_rig->pty.send("OUT X03\rOUT Z02\r");
    QVERIFY(waitFor([&] { return io->Picture3[15]->state() == 1; }));
    QCOMPARE(frmIo::IoPollStep, 2);
    QCOMPARE(lampText(io->Picture1, 14, 4), QStringLiteral("11--"));
    QCOMPARE(lampText(io->Picture3, 14, 4), QStringLiteral("01--"));

    io->Timer2_Timer();
    // The input step uses a threshold of 13, and its reply moves the poll back to 0.
    QCOMPARE(port->RThreshold(), 13);
    QCOMPARE(m_rig->wire(), QStringLiteral("INP|"));
    io->Timer2_Timer();
    QCOMPARE(m_rig->wire(), QStringLiteral("INP|"));
    // By the expected lamps, 8001 lights Picture5 lamps 0 and 15, while FFFE lights only Picture4
    // lamp 0.
    m_rig->pty.send("INP 8001FFFE\r");
    QVERIFY(waitFor([] { return frmIo::IoPollStep == 0; }));
    QCOMPARE(lampText(io->Picture5), QStringLiteral("1000000000000001"));
    QCOMPARE(lampText(io->Picture4), QStringLiteral("1000000000000000"));

    // Back at step 0 with a 33-byte threshold. The status reply kept from earlier is drawn now:
    // X01 lights X lamp 0. Port field 00010003 lights port lamps 0, 1 and 16 and sets PortOutWord
    // to 1.
    io->Timer2_Timer();
    QCOMPARE(port->RThreshold(), 33);
    QCOMPARE(m_rig->wire(), QStringLiteral("INR XYZU|"));
    QCOMPARE(lampText(io->Picture1, 0, 7), QStringLiteral("1000000"));
    QCOMPARE(lampText(io->Picture2), QStringLiteral("110000000000000010000000"));
    QCOMPARE(frmIo::PortOutWord, 1);
}

void TestIoWindow::pollTwoAxis()
{
    frmIo *io = open(QStringLiteral("2"));
    m_rig->wire();
    QStringList sent;
    // Six ticks cover two full cycles; on the 2-axis unit only the status step sends anything, and
    // it uses a threshold of 18.
    for (int tick = 0; tick < 6; ++tick) {
        io->Timer2_Timer();
        sent << m_rig->wire();
    }
    // The status query every third tick, nothing else.
    QCOMPARE(sent, (QStringList{"INR XY|", "", "", "INR XY|", "", ""}));
    QCOMPARE(m_rig->w->MSComm1->RThreshold(), 18);
}

void TestIoWindow::pollIdleWhenClosedOrBusy()
{
    frmIo *io = open(QStringLiteral("4"));
    m_rig->wire();
    // With the line held by a transfer, a tick at any step sends nothing and leaves the step where
    // it was.
    for (int step : {0, 1, 2}) {
        frmIo::IoPollStep = int16_t(step);
        LineHold hold(LineUser::Transfer);
        io->Timer2_Timer();
        QCOMPARE(frmIo::IoPollStep, step);
        QCOMPARE(m_rig->wire(), QString());
    }
    // With the port closed as well, the steps do not move.
    m_rig->closePort();
    for (int step : {0, 1, 2}) {
        frmIo::IoPollStep = int16_t(step);
        io->Timer2_Timer();
        QCOMPARE(frmIo::IoPollStep, step);
    }
    QCOMPARE(m_rig->wire(), QString());
    QVERIFY(!m_rig->w->Timer1->isActive());   // the main monitor stays off until Exit
}

void TestIoWindow::lamps_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("line");
    // Four groups of seven lamps, separated by blanks: Picture1 0-6 and 7-13, then Picture3 0-6
    // and 7-13.
    QTest::addColumn<QString>("axisLamps");   // X Y Z U, seven each
    QTest::addColumn<QString>("portLamps");
    QTest::addColumn<int>("portOutWord");     // 77 before
    // A '-' marks a lamp the evaluation never set; after that row's line it is still unset.
    const QString none(7, u'-');
    const QString noPort(24, u'-');
    QTest::newRow("4-axis X 01, port 00010003")
        << "4" << "INR X01 Y00 Z00 U00, 00010003 0000\r"
        << "1000000 " + none + u' ' + none + u' ' + none << "110000000000000010000000" << 1;
    // X byte 20 lights no X lamp on the 4-axis unit, but on the 2-axis unit it lights lamp 5 (next
    // row), so the bit layout depends on the model.
    QTest::newRow("4-axis X 20 has no lamp")
        << "4" << "INR X20 Y00 Z00 U00, 00000000 0000\r"
        << "0000000 " + none + u' ' + none + u' ' + none << QString(24, u'0') << 0;
    QTest::newRow("4-axis every bit column")
        << "4" << "INR XFF Y40 Z80 U10, 00000000 0000\r"
        << "1111111 0000010 0000001 0000100" << QString(24, u'0') << 0;
    QTest::newRow("2-axis X 20 is lamp 5")
        << "2" << "INR 20 00, 00000000\r" << "0000010 " + none + u' ' + none + u' ' + none
        << QString(24, u'0') << 0;
    QTest::newRow("2-axis Y 40 and 80")
        << "2" << "INR 00 C0, 00000000\r" << none + " 0000001 " + none + u' ' + none
        << QString(24, u'0') << 0;
    // The port's upper half, FFFF, taken as a signed 16-bit value, gives PortOutWord -1.
    QTest::newRow("port field all set, word keeps its sign")
        << "4" << "INR X00 Y00 Z00 U00, FFFFFFFF 0000\r"
        << none + u' ' + none + u' ' + none + u' ' + none << QString(24, u'1') << -1;
    QTest::newRow("port outputs")
        << "2" << "INR 00 00, 00FF0000\r" << none + u' ' + none + u' ' + none + u' ' + none
        << QString(16, u'0') + QString(8, u'1') << 255;
    // A field that does not convert leaves every port lamp unset and PortOutWord at its 77.
    QTest::newRow("unconvertible port field changes nothing")
        << "4" << "INR X01 Y00 Z00 U00, 0002XX00 0000\r"
        << none + u' ' + none + u' ' + none + u' ' + none << noPort << 77;
    // Only the bad Y byte is skipped: X and U are still drawn, and the port field still converts.
    QTest::newRow("unconvertible Y byte leaves Y")
        << "4" << "INR X01 YG1 Z00 U02, 00000001 0000\r"
        << "1000000 " + none + u' ' + none + " 0100000" << "1" + QString(23, u'0') << 0;
    QTest::newRow("line without fields") << "4" << "INR\r"
        << none + u' ' + none + u' ' + none + u' ' + none << noPort << 77;
}

void TestIoWindow::lamps()
{
    QFETCH(QString, model);
    QFETCH(QString, line);
    QFETCH(QString, axisLamps);
    QFETCH(QString, portLamps);
    QFETCH(int, portOutWord);
    frmIo *io = open(model);
    // 77 is a marker: a row that expects 77 shows that the evaluation never wrote PortOutWord.
    frmIo::PortOutWord = 77;
    frmIo::IoPollStep = 0;
    evaluate(line);
    const QString got = lampText(io->Picture1, 0, 7) + u' ' + lampText(io->Picture1, 7, 7) + u' '
                        + lampText(io->Picture3, 0, 7) + u' ' + lampText(io->Picture3, 7, 7);
    QCOMPARE(got, axisLamps);
    QCOMPARE(lampText(io->Picture2), portLamps);
    QCOMPARE(frmIo::PortOutWord, portOutWord);
    // The evaluation uses up the line (StatusReady back to 0) and moves the poll from step 0 to 1,
    // whatever the line held.
    QCOMPARE(MainWindow()->Link->StatusReady, 0);
    QCOMPARE(frmIo::IoPollStep, 1);
}

void TestIoWindow::axisLampsRedrawnOnlyOnChange()
{
    frmIo *io = open(QStringLiteral("4"));
    const QString line = QStringLiteral("INR X01 Y00 Z00 U00, 00000000 0000\r");
    evaluate(line);
    QCOMPARE(lampText(io->Picture1, 0, 7), QStringLiteral("1000000"));
    // The X field is kept as text ("1" for X01). The next evaluation compares against it to decide
    // whether the X lamps need redrawing.
    QCOMPARE(frmIo::IoLastField[0], QStringLiteral("1"));
    // The lamps are changed by hand so that a redraw would show: the X lamp is put out, a port
    // lamp is lit.
    io->Picture1[0]->setLit(false);
    io->Picture2[0]->setLit(true);
    evaluate(line);   // same byte: the X lamps are left alone, the port lamps not
    QCOMPARE(lampText(io->Picture1, 0, 7), QStringLiteral("0000000"));
    QCOMPARE(io->Picture2[0]->state(), 0);
    // A changed byte (X03) redraws the X lamps, giving "1100000".
    evaluate(QStringLiteral("INR X03 Y00 Z00 U00, 00000000 0000\r"));
    QCOMPARE(lampText(io->Picture1, 0, 7), QStringLiteral("1100000"));
    // No new status line: nothing changes, the poll still moves on.
    io->Picture1[0]->setLit(false);
    // StatusReady is already 0 from the last evaluation, so this call finds no line.
    frmIo::IoPollStep = 0;
    io->UpdateIoLamps();
    QCOMPARE(io->Picture1[0]->state(), 0);
    QCOMPARE(frmIo::IoPollStep, 1);
}

void TestIoWindow::axisOutputs_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("report");   // the unit's output replies before the clicks
    // Label5 indexes: 28 and 29 are X OUT0 and OUT1, 30 and 31 are Y, 32 and 33 are Z, 34 and 35
    // are U.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("states");   // AxisOutState X Y Z U
    QTest::addColumn<QString>("lampsXY");  // Picture1(14..17)
    const QString allOff = "OUT X00\rOUT Y00\rOUT Z00\rOUT U00\r";
    // Each click flips one bit and sends the axis's whole byte. From 00, click 28 gives 01, again
    // gives 00, then 29 gives 02, leaving X in state 2.
    QTest::newRow("X OUT0 twice, then OUT1") << "4" << allOff << QList<int>{28, 28, 29}
        << "OUT X01|OUT X00|OUT X02|" << "2000" << "0000";
    QTest::newRow("Y both") << "4" << allOff << QList<int>{30, 31} << "OUT Y01|OUT Y03|" << "0300" << "0000";
    QTest::newRow("Z and U") << "4" << allOff << QList<int>{33, 34, 35, 34}
        << "OUT Z02|OUT U01|OUT U03|OUT U02|" << "0022" << "0000";
    // The untouched output stays as the unit reported it (and the lamp shows).
    QTest::newRow("from the unit's report") << "4" << "OUT X02\rOUT Y01\rOUT Z03\rOUT U00\r"
        << QList<int>{28, 31, 32} << "OUT X03|OUT Y03|OUT Z02|" << "3320" << "0110";
    // With no report, each click redraws only the lamp of the output it switched. X OUT1 is never
    // clicked, so Picture1 15 stays '-'.
    QTest::newRow("2-axis lamps follow the switch") << "2" << "" << QList<int>{30, 31, 28, 30}
        << "OUT Y01|OUT Y03|OUT X01|OUT Y02|" << "1200" << "1-01";
}

void TestIoWindow::axisOutputs()
{
    QFETCH(QString, model);
    QFETCH(QString, report);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, bytes);
    QFETCH(QString, states);
    QFETCH(QString, lampsXY);
    frmIo *io = open(model);
    m_rig->wire();
    if (!report.isEmpty()) {
        // With threshold 8 the replies are read as output replies. The wait ends once all four
        // axes are flagged as reported.
        m_rig->w->MSComm1->setRThreshold(8);   // as the poll's output queries set it
        m_rig->pty.send(report.toLatin1());
        QVERIFY(waitFor([] { return frmIo::AxisOutReported == std::array<bool, kAxes>{true, true, true, true}; }));
    }
    for (int i : clicks)
        io->Label5_DblClick(i);
    QCOMPARE(m_rig->wire(), bytes);
    QCOMPARE(QStringLiteral("%1%2%3%4").arg(frmIo::AxisOutState[0]).arg(frmIo::AxisOutState[1])
                 .arg(frmIo::AxisOutState[2]).arg(frmIo::AxisOutState[3]), states);
    QCOMPARE(lampText(io->Picture1, 14, 4), lampsXY);
    // Switching leaves the receive threshold where the output queries set it.
    QCOMPARE(m_rig->w->MSComm1->RThreshold(), 8);
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
}

// On the 4-axis unit a switch sends the whole word of its outputs: before
// the unit has reported them since the window opened, it sends nothing and
// says why; the general and the axis outputs each wait for their own report.
void TestIoWindow::switchesWaitForTheReport()
{
    frmIo *io = open(QStringLiteral("4"));
    m_rig->wire();
    const QString told = QStringLiteral("Nothing was switched: the unit has not yet reported the state of these "
                                        "outputs, and a switch sends them all.\nTry again once the lamps show them.");
    // Before any report, both the general and the axis switch refuse: they send no bytes and show
    // the same message twice.
    io->Label8_DblClick(1);
    io->Label5_DblClick(28);
    QCOMPARE(m_rig->wire(), QString());
    QCOMPARE(m_rig->dialogs.texts(), (QStringList{told, told}));

    m_rig->w->MSComm1->setRThreshold(8);   // as the poll's output queries set it
    // INP 0005FFFF reports the general outputs as 0005. OUT X02 reports X only, so Y is still
    // unreported.
    m_rig->pty.send("INP 0005FFFF\rOUT X02\r");
    QVERIFY(waitFor([] { return frmIo::GenOutReported && frmIo::AxisOutReported[0]; }));
    QCOMPARE(lampText(io->Picture5, 0, 4), QStringLiteral("1010"));
    // Flipping bit 1 of 0005 sends the whole word, 0007. X02 with OUT0 flipped sends 03.
    io->Label8_DblClick(1);
    io->Label5_DblClick(28);
    io->Label5_DblClick(30);   // Y not reported yet
    QCOMPARE(m_rig->wire(), QStringLiteral("OTP 0007|OUT X03|"));
    QCOMPARE(m_rig->dialogs.texts().size(), 3);

    // Reopened, the window waits for new reports: the unit's own program may
    // have switched outputs meanwhile.
    io->Command1_Click();
    io = ShowIoWindow();
    io->Timer2->stop();
    io->Label8_DblClick(1);
    QCOMPARE(m_rig->wire(), QString());
    QCOMPARE(m_rig->dialogs.texts().size(), 4);
}

void TestIoWindow::portOutputs()
{
    frmIo *io = open(QStringLiteral("4"));
    m_rig->wire();
    // "ACK" twice from a reported word of 0.
    evaluate(QStringLiteral("INR X00 Y00 Z00 U00, 00000000 0000\r"));
    // Label6 16 to 23 switch bits 0 to 7 of PortOutWord. A positive value goes out after a blank,
    // a negative one with its minus: word 0 becomes 1, then 0.
    io->Label6_DblClick(16);
    io->Label6_DblClick(16);
    QCOMPARE(m_rig->wire(), QStringLiteral("POT  1|POT  0|"));
    // A status reply in between replaces the word.
    io->Label6_DblClick(21);   // ERR0
    // The report's upper field, 0080, sets bit 7, which is Label6 23. It replaces the 32 left by
    // the ERR0 click, so flipping bit 7 sends 0.
    evaluate(QStringLiteral("INR X00 Y00 Z00 U00, 00800000 0000\r"));
    io->Label6_DblClick(23);   // ERR2, set by the unit's report
    QCOMPARE(m_rig->wire(), QStringLiteral("POT  32|POT  0|"));
    // FFFF makes the word -1, and clearing bit 0 sends -2.
    evaluate(QStringLiteral("INR X00 Y00 Z00 U00, FFFF0000 0000\r"));
    io->Label6_DblClick(16);
    QCOMPARE(m_rig->wire(), QStringLiteral("POT -2|"));
    // Through a real double-click on the "X-RUN" name.
    evaluate(QStringLiteral("INR X00 Y00 Z00 U00, 00000000 0000\r"));
    // The real double-click on Label6[17] flips bit 1 of a reported 0, sending 2.
    QTest::mouseDClick(io->Label6[17], Qt::LeftButton);
    QCOMPARE(m_rig->wire(), QStringLiteral("POT  2|"));
}

void TestIoWindow::generalOutputs()
{
    frmIo *io = open(QStringLiteral("4"));
    m_rig->wire();
    // Threshold 13 makes the INP reply count as the general outputs' report, so GenOutReported
    // goes true with a word of 0000.
    m_rig->w->MSComm1->setRThreshold(13);   // as the poll's input query sets it
    m_rig->pty.send("INP 0000FFFF\r");
    QVERIFY(waitFor([] { return frmIo::GenOutReported; }));
    io->Label8_DblClick(15);
    QCOMPARE(m_rig->wire(), QStringLiteral("OTP 8000|"));
    // This second click turns bit 15 off again. Its OTP 0000 stays on the wire and is read
    // together with the first loop click.
    io->Label8_DblClick(15);
    QStringList sent;
    // Each double-click on Label8[i] sets bit i, so the word builds up: after bit 9 it is 03FF,
    // and after bit 15 it is FFFF, which is -1 as int16_t.
    for (int i = 0; i < 16; ++i) {
        QTest::mouseDClick(io->Label8[std::size_t(i)], Qt::LeftButton);
        sent << m_rig->wire();
    }
    QCOMPARE(sent.first(), QStringLiteral("OTP 0000|OTP 0001|"));
    QCOMPARE(sent[9], QStringLiteral("OTP 03FF|"));
    QCOMPARE(sent.last(), QStringLiteral("OTP FFFF|"));
    QCOMPARE(frmIo::GenOutWord, int16_t(-1));
    // A report replaces the word: outputs 0 and 2 on, a switch of output 1
    // leaves them on.
    m_rig->pty.send("INP 0005FFFF\r");
    // The report replaces the word built by the clicks. Bit 1 then turns 0005 into 0007.
    QVERIFY(waitFor([] { return frmIo::GenOutWord == 5; }));
    QTest::mouseDClick(io->Label8[1], Qt::LeftButton);
    QCOMPARE(m_rig->wire(), QStringLiteral("OTP 0007|"));
}

// On the 2-axis unit the Z and U outputs and the general outputs are hidden:
// a double-click that reaches one all the same switches nothing.
void TestIoWindow::hiddenOutputsSwitchNothing()
{
    frmIo *io = open(QStringLiteral("2"));
    m_rig->wire();
    // Z OUT0, U OUT1 and the first and last general outputs are all hidden on the 2-axis unit.
    // Each still gets a double-click sent to it.
    for (QLabel *hidden : {io->Label5[32], io->Label5[35], io->Label8[0], io->Label8[15]}) {
        QVERIFY(hidden->isHidden());
        QTest::mouseDClick(hidden, Qt::LeftButton);
    }
    QCOMPARE(m_rig->wire(), QString());
    QCOMPARE(QStringLiteral("%1%2%3%4").arg(frmIo::AxisOutState[0]).arg(frmIo::AxisOutState[1])
                 .arg(frmIo::AxisOutState[2]).arg(frmIo::AxisOutState[3]), QStringLiteral("0000"));
    // No hidden switch changed a state word or an axis state.
    QCOMPARE(frmIo::GenOutWord, int16_t(0));
    // The X output beside them still switches.
    QTest::mouseDClick(io->Label5[28], Qt::LeftButton);
    QCOMPARE(m_rig->wire(), QStringLiteral("OUT X01|"));
}

void TestIoWindow::doubleClicksThatDoNothing()
{
    frmIo *io = open(QStringLiteral("4"));
    m_rig->wire();
    // Switch mode on inputs, and indexes outside the arrays.
    for (int i : {0, 27, -1, 36, 99})
        io->Label5_DblClick(i);
    for (int i : {0, 15, -1, 24})
        io->Label6_DblClick(i);
    for (int i : {0, 15, -1, 16})
        io->Label7_DblClick(i);
    for (int i : {-1, 16})
        io->Label8_DblClick(i);
    // Title mode on the parallel port: neither switch nor editor.
    io->Check1->setChecked(true);
    io->Label6_DblClick(16);
    io->Label5_DblClick(36);
    QCOMPARE(m_rig->wire(), QString());
    // A transfer holding the line, then the port closed: nothing goes out and
    // the state words stay as they were. The transfer's refusal is told for
    // each switch; a closed port stays silent, as every switch does then.
    io->Check1->setChecked(false);
    // Recorded so that a refused switch can be shown to leave the threshold alone.
    const int threshold = m_rig->w->MSComm1->RThreshold();
    for (bool held : {true, false}) {
        std::optional<LineHold> hold;
        if (held) {
            hold.emplace(LineUser::Transfer);
            // The name given here appears, capitalised, in the refusal message.
            hold->NameTransfer(QStringLiteral("the parameter upload"));
        } else
            m_rig->closePort();
        io->Label5_DblClick(28);
        io->Label6_DblClick(16);
        io->Label8_DblClick(0);
        // Under either cause the state words stay 0, so a later report or switch starts from the
        // unit's own state.
        QCOMPARE(frmIo::AxisOutState[0], 0);
        QCOMPARE(frmIo::PortOutWord, 0);
        QCOMPARE(frmIo::GenOutWord, 0);
        if (held) {
            QCOMPARE(m_rig->wire(), QString());
            QCOMPARE(m_rig->w->MSComm1->RThreshold(), threshold);
            // Named, and told in boxes that do not hold the transfer.
            const QString refused = QStringLiteral("The parameter upload is using the line: nothing was sent.");
            QCOMPARE(m_rig->dialogs.texts(), (QStringList{refused, refused, refused}));
            for (const ShownBox &box : m_rig->dialogs.shown())
                QVERIFY(!box.waits);
            m_rig->dialogs.clear();
        }
    }
    QVERIFY(m_rig->dialogs.shown().isEmpty());
    QVERIFY(!TitleEditWindow());
}

void TestIoWindow::titleEdit_data()
{
    QTest::addColumn<int>("array");     // 5, 7 or 8
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed"); // after clearing the entry
    QTest::addColumn<QString>("how");   // ok, enter, cancel, close
    QTest::addColumn<int>("titleIndex");
    QTest::addColumn<QString>("stored");
    QTest::newRow("general input, OK") << 7 << 3 << "Pump" << "ok" << 39 << "Pump      ";
    QTest::newRow("axis output in title mode") << 5 << 28 << "Lamp" << "enter" << 28 << "Lamp      ";
    QTest::newRow("twelve typed, ten kept") << 5 << 0 << "ABCDEFGHIJKL" << "ok" << 0 << "ABCDEFGHIJ";
    QTest::newRow("empty is ten blanks") << 8 << 15 << "" << "enter" << 67 << "          ";
    QTest::newRow("quote and accent dropped") << 8 << 0 << "a\"b\xe9" << "ok" << 52 << "ab        ";
    QTest::newRow("pasted: quote and line break dropped") << 8 << 0 << "a\"b\r\nc" << "paste" << 52 << "abc       ";
    QTest::newRow("cancel") << 7 << 0 << "New" << "cancel" << 36 << "Old title ";
    QTest::newRow("close box") << 5 << 35 << "New" << "close" << 35 << "Old title ";
}

void TestIoWindow::titleEdit()
{
    QFETCH(int, array);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, titleIndex);
    QFETCH(QString, stored);
    frmIo *io = open(QStringLiteral("4"));
    // The old title lets the test check what the editor opens with, and that cancel and close keep
    // it.
    frmIo::IoTitle[std::size_t(titleIndex)] = QStringLiteral("Old title ");
    // Check1 puts the window into title mode, where a double-click edits the title instead of
    // switching.
    io->Check1->setChecked(true);
    QString shownInEditor;
    // The editor is modal, so the double-click returns only once it closes; the answer therefore
    // runs from inside its show.
    m_rig->dialogs.answerModal([&](QDialog &) {
        frmTitleEdit *ed = TitleEditWindow();
        if (!ed)
            return;
        shownInEditor = ed->Label1->text() + u'/' + ed->Text1->text();
        ed->Text1->clear();
        if (how == u"paste") {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(ed->Text1, Qt::Key_V, Qt::ControlModifier);
        }
        for (QChar c : how == u"paste" ? QString() : typed) {
            // Each character is sent as a key press carrying it as text. The quote gets its own
            // key code, and every other character goes under Key_A.
            QKeyEvent press(QEvent::KeyPress, c == u'"' ? Qt::Key_QuoteDbl : Qt::Key_A, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(ed->Text1, &press);
        }
        if (how == u"ok" || how == u"paste")
            ed->Command1->click();
        else if (how == u"enter")
            QTest::keyClick(ed->Text1, Qt::Key_Return);
        else if (how == u"cancel")
            ed->Command2->click();
        else
            ed->close();
        if (TitleEditWindow())
            ed->reject();   // never leave the test hanging
    });
    // Array 5, 7 or 8 picks Label5, Label7 or Label8. titleIndex gives the matching IoTitle entry:
    // Label7 adds 36 and Label8 adds 52.
    QLabel *label = array == 5 ? io->Label5[std::size_t(index)]
                    : array == 7 ? io->Label7[std::size_t(index)] : io->Label8[std::size_t(index)];
    QTest::mouseDClick(label, Qt::LeftButton);
    // However it closed, the editor is gone. The label shows what IoTitle holds, padded to ten or
    // cut to ten.
    QVERIFY(!TitleEditWindow());
    QCOMPARE(shownInEditor, QStringLiteral("Old title /Old title "));
    QCOMPARE(frmIo::IoTitle[std::size_t(titleIndex)], stored);
    QCOMPARE(label->text(), stored);
    QCOMPARE(m_rig->wire(), QString());   // title mode switches nothing
}

void TestIoWindow::titleTakesTypingAtOnce_data()
{
    QTest::addColumn<QString>("title");   // as IoTitle holds it
    QTest::addColumn<int>("caret");       // -1: as the editor opens, else Home and this many Right
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");      // Enter in place of OK
    QTest::addColumn<QString>("stored");
    // Ten NUL characters, which is what IoTitle holds for a title never set; titleKeptOverARestart
    // shows this.
    QTest::newRow("fresh title, CLAMP") << QString(10, QChar(0)) << -1 << "CLAMP" << false << "CLAMP     ";
    QTest::newRow("ten characters, CLAMP") << "ABCDEFGHIJ" << -1 << "CLAMP" << false << "CLAMP     ";
    QTest::newRow("ten characters, CLAMP, Enter") << "ABCDEFGHIJ" << -1 << "CLAMP" << true << "CLAMP     ";
    QTest::newRow("twelve typed, first ten kept") << "X-IN0     " << -1 << "CLAMP SLIDE2" << false << "CLAMP SLID";
    // Home and five Rights put the caret after "X-IN0". The A goes in there and the trailing
    // blanks shift right, so the first ten characters, "X-IN0A    ", are kept.
    QTest::newRow("one put in after the name") << "X-IN0     " << 5 << "A" << false << "X-IN0A    ";
}

// The editor opens with the title selected: what is typed replaces it, and
// no key is lost to a box already full of the title's blanks.
void TestIoWindow::titleTakesTypingAtOnce()
{
    QFETCH(QString, title);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, stored);
    frmIo *io = open(QStringLiteral("4"));
    frmIo::IoTitle[28] = title;
    io->Check1->setChecked(true);
    QString opened;
    QString selected;
    m_rig->dialogs.answerModal([&](QDialog &) {
        frmTitleEdit *ed = TitleEditWindow();
        if (!ed)
            return;
        opened = ed->Text1->text();
        selected = ed->Text1->selectedText();
        if (caret >= 0) {
            QTest::keyClick(ed->Text1, Qt::Key_Home);
            for (int i = 0; i < caret; ++i)
                QTest::keyClick(ed->Text1, Qt::Key_Right);
        }
        QTest::keyClicks(ed->Text1, typed);
        if (enter)
            QTest::keyClick(ed->Text1, Qt::Key_Return);
        else
            ed->Command1->click();
        if (TitleEditWindow())
            ed->reject();   // never leave the test hanging
    });
    io->Label5_DblClick(28);   // X OUT0
    // The editor opens with the title as ShownTitle gives it, all of it selected.
    QCOMPARE(opened, ShownTitle(title));
    QCOMPARE(selected, opened);
    QCOMPARE(frmIo::IoTitle[28], stored);
    QCOMPARE(io->Label5[28]->text(), stored);

    // The settings file written at exit holds it.
    SetEndProgramHook([] {});
    m_rig->w->SaveSettings();
    SetEndProgramHook(nullptr);
    QStringList lines;
    QVERIFY(ReadSettingsFile(&lines));
    QCOMPARE(lines.value(50 + 4 * kAxisEntries + 28), u'"' + stored + u'"');
}

void TestIoWindow::titleRefusedWhenPasted()
{
    frmIo *io = open(QStringLiteral("4"));
    frmIo::IoTitle[40] = QStringLiteral("Old title ");
    io->Check1->setChecked(true);
    bool stayedOpen = false;
    m_rig->dialogs.answerModal([&](QDialog &) {
        frmTitleEdit *ed = TitleEditWindow();
        if (!ed)
            return;
        // Set directly, past the key filter, so the quote reaches OK.
        ed->Text1->setText(QStringLiteral("say \"hi\""));   // as a paste would put it
        ed->Command1->click();
        stayedOpen = TitleEditWindow() == ed;
        ed->Command2->click();
    });
    io->Label7_DblClick(4);
    // OK with a quote leaves the editor open and shows the refusal. The test's Cancel then closes
    // it.
    QVERIFY(stayedOpen);
    QCOMPARE(m_rig->dialogs.texts(),
             (QStringList{"Title Edit", "Bad Setting.\nThe double quote (\") cannot go into this text."}));
    QCOMPARE(frmIo::IoTitle[40], QStringLiteral("Old title "));
}

void TestIoWindow::titleKeptOverARestart()
{
    frmIo *io = open(QStringLiteral("4"));
    io->Check1->setChecked(true);
    m_rig->dialogs.answerModal([](QDialog &) {
        if (frmTitleEdit *ed = TitleEditWindow()) {
            ed->Text1->setText(QStringLiteral("Clamp 3"));
            ed->Command1->click();
            if (TitleEditWindow())
                ed->reject();
        }
    });
    io->Label8_DblClick(2);
    QCOMPARE(frmIo::IoTitle[54], QStringLiteral("Clamp 3   "));
    // The settings file's lines at closing, read back at the next start.
    const QStringList lines = SettingsLines(300);
    delete m_rig;
    m_rig = nullptr;
    frmIo *again = open(QStringLiteral("4"));
    // After a fresh start the entry holds ten NUL characters, the never-set title.
    QCOMPARE(frmIo::IoTitle[54], QString(10, QChar(0)));
    // The window is deleted so that the next ShowIoWindow builds a new one, which reads the
    // restored titles.
    delete again;
    ReadSettingsLines(lines);
    again = ShowIoWindow();
    QCOMPARE(again->Label8[2]->text(), QStringLiteral("Clamp 3   "));
}

void TestIoWindow::exitHandsPollingBack_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Exit") << false;
    QTest::newRow("close box") << true;
}

void TestIoWindow::exitHandsPollingBack()
{
    QFETCH(bool, closeBox);
    frmIo *io = open(QStringLiteral("4"));
    frmMain *w = m_rig->w;
    QVERIFY(!w->Timer1->isActive());
    QPointer<frmIo> guard(io);
    // Exit and the close box must take the same path: Timer1 runs again, IoWindow is cleared and
    // Timer2 stops.
    closeBox ? (void)io->close() : io->Command1->click();
    QVERIFY(w->Timer1->isActive());
    QVERIFY(!IoWindow());
    QVERIFY(!io->Timer2->isActive());
    // The window is deleted later through the event loop, so the guard waits for it to go.
    QVERIFY(waitFor([&] { return guard.isNull(); }));
    // Opening again starts afresh.
    frmIo::IoPollStep = 2;
    frmIo *again = ShowIoWindow();
    QVERIFY(again);
    QCOMPARE(frmIo::IoPollStep, 0);
    QVERIFY(!w->Timer1->isActive());
}

// The title box would hold a running transfer, and its wait window's
// Cancel, until it closed: while a transfer runs it does not open, and the
// operator is told which transfer to wait for.
void TestIoWindow::titleEditRefusedWhileTransferRuns()
{
    frmIo *io = open(QStringLiteral("4"));
    frmIo::IoTitle[36] = QStringLiteral("Old title ");
    io->Check1->setChecked(true);
    bool opened = false;
    // The editor, once it opens, is closed unanswered.
    m_rig->dialogs.answerModal([&](QDialog &) { opened = TitleEditWindow() != nullptr; });
    {
        // The hold and its name last only to the end of this block.
        LineHold transfer(LineUser::Transfer);
        transfer.NameTransfer(QStringLiteral("the program download"));
        QTest::mouseDClick(io->Label7[0], Qt::LeftButton);
        QVERIFY(!opened);
        QCOMPARE(m_rig->dialogs.texts(),
                 QStringList{"The program download is running: nothing was changed.\nTry again once it has ended."});
        QCOMPARE(frmIo::IoTitle[36], QStringLiteral("Old title "));
    }
    // With the hold released, the same double-click opens the editor.
    QTest::mouseDClick(io->Label7[0], Qt::LeftButton);
    QVERIFY(opened);
}

// QTEST_MAIN supplies main(), which builds the application and runs the private slots. The moc
// include supplies the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(TestIoWindow)
#include "test_iowindow.moc"
