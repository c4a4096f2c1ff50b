// The simulated unit on its pseudo-terminal, driven through the program's own
// serial control: reply layouts against the receive thresholds, motion,
// drives, stored registers and parameters, and the faults on demand.

#include "Pty.h"
#include "UnitSim.h"
#include "Waits.h"

#include "platform/EventPump.h"
#include "platform/MSComm.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLockFile>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>

namespace {

// The program's serial control opened on the simulated unit's device.
class Link
{
public:
    Link()
    {
        // Only receive and carrier-detect events are handled; any other event is ignored. A
        // carrier-detect event is taken to mean the unit hung up, and faultAfterTwoLines checks
        // for exactly that.
        QObject::connect(&comm, &MSComm::OnComm, &comm, [this] {
            if (comm.CommEvent() == MSComm::comEvReceive)
                received += comm.Input().toLatin1();
            else if (comm.CommEvent() == MSComm::comEvCD)
                hungUp = true;
        });
        // An input length of 0 makes each Input() call take everything waiting, so one event can
        // add several characters to received at once.
        comm.setInputLen(0);
        comm.setRThreshold(1);   // every received character raises the event
    }

    // The three steps are chained with &&, so the first failing step stops the rest and open
    // returns false; the port opens only after the settings are accepted. Tests pass other
    // settings either to match a unit running at another speed or to mismatch it on purpose.
    bool open(const QString &settings = QStringLiteral("9600,N,8,1"))
    {
        return comm.setCommPort(1) == MSComm::NoError && comm.setSettings(settings) == MSComm::NoError
               && comm.setPortOpen(true) == MSComm::NoError;
    }

    // Each line ends in a single CR, with no LF. Latin-1 maps each byte to one character, so any
    // byte value passes through unchanged.
    void send(const QByteArray &line) { comm.Output(QString::fromLatin1(line + '\r')); }

    // The first CR-ended line received, CR included; empty on time-out.
    QByteArray firstLine(int timeoutMs = kEventWaitMs)
    {
        // The result of the wait is not used; the search for a CR below decides between a line and
        // an empty result.
        WaitUntil([this] { return received.contains('\r'); }, timeoutMs);
        // received is left untouched, so a second call returns the same line. The CR is kept so
        // meetsThreshold can count it in the reply's length.
        const qsizetype cr = received.indexOf('\r');
        return cr < 0 ? QByteArray() : received.left(cr + 1);
    }

    // Clearing first means only text that arrives after this point can be taken as the reply.
    // Tests therefore send() commands that give no reply and use ask() where a reply is expected.
    QByteArray ask(const QByteArray &line, int timeoutMs = kEventWaitMs)
    {
        // Without this clear, an earlier reply still in the buffer would be returned instead of
        // this one's.
        received.clear();
        send(line);
        return firstLine(timeoutMs);
    }

    // Only text from receive events is added to received; it is emptied only by ask().
    MSComm comm;
    QByteArray received;
    // Stays false until a carrier-detect event arrives; nothing resets it.
    bool hungUp = false;
};

// For example, modelArgs(4, {"--pace"}) yields "--model 4 --pace".
QStringList modelArgs(int model, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--model"), QString::number(model)} + more;
}

// A simulated unit that has taken the setup control commands, with the
// program's serial control open on it.
struct Bench
{
    // Setup commands reach the unit before the link opens, so the unit's state is in place before
    // the first command on the line.
    explicit Bench(const QStringList &args, const QStringList &setup = {},
                   const QString &settings = QStringLiteral("9600,N,8,1"))
        : sim(args)
    {
        for (const QString &command : setup)
            sim.control(command);
        // && keeps the order: the link is not opened when the simulator is not ready or does not
        // answer sync. Every test must check ready before going on.
        ready = sim.isReady() && sim.sync() && link.open(settings);
    }

    UnitSim sim;
    Link link;
    bool ready = false;
};

// Repeats a check that asks the unit (and so processes events) until it
// holds or the time is up.
bool eventually(const std::function<bool()> &check, int timeoutMs = kEventWaitMs)
{
    // The loop has no sleep: it relies on the check itself to do the waiting and event work. The
    // check runs before the deadline test, so a check that holds at once passes even with a
    // timeout of 0.
    const QDeadlineTimer deadline(timeoutMs);
    while (!check()) {
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

// A reply the program takes under this receive threshold: its CR stands at
// the threshold or later.
bool meetsThreshold(const QByteArray &reply, int threshold)
{
    // For example, "IDC Z0012\r" is 10 bytes long, so it passes a threshold of 9. A reply without
    // a final CR always fails.
    return reply.endsWith('\r') && reply.size() >= threshold;
}

// Returns -1 when the lengths differ, so a change in length never counts as one differing
// character. Equal inputs give 0.
int differingCharacters(const QByteArray &a, const QByteArray &b)
{
    // A size mismatch fails any comparison with 0 or 1 in corruptedEcho.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// One leading blank, then four 8-digit hex fields separated by two blanks. After a 3-letter head,
// field n starts at column 5 + 10·(n−1), counted from 1. jogMovesUntilStopped and moveEndsAt
// compute their columns the same way.
const QString kFourFields = QStringLiteral(" [0-9A-F]{8}  [0-9A-F]{8}  [0-9A-F]{8}  [0-9A-F]{8}$");

} // namespace

// Each pair of X_data and X slots runs X once per row added in X_data, with the row's values read
// by QFETCH.
class TestUnitSim : public QObject
{
    Q_OBJECT
private slots:
    void replyLayout_data();
    void replyLayout();
    void versionQueries_data();
    void versionQueries();
    void noReply_data();
    void noReply();
    void jogMovesUntilStopped_data();
    void jogMovesUntilStopped();
    void moveEndsAt_data();
    void moveEndsAt();
    void outputCommands_data();
    void outputCommands();
    void programDriveRunsToEnd();
    void programDriveSteps();
    void writeEchoAndReadBack_data();
    void writeEchoAndReadBack();
    void presetIsReadOverTheLine_data();
    void presetIsReadOverTheLine();
    void faultAfterTwoLines_data();
    void faultAfterTwoLines();
    void markerKeepsItsPlace_data();
    void markerKeepsItsPlace();
    void corruptedEcho_data();
    void corruptedEcho();
    void noise_data();
    void noise();
    void otherSpeedIsNotUnderstood_data();
    void otherSpeedIsNotUnderstood();
    void speedChangeCommand();
    void delayAndPacing_data();
    void delayAndPacing();
    void lockedNumberPassedOver();
    void pacedLineHoldsBothWays_data();
    void pacedLineHoldsBothWays();
    void pacedUnitTakesOneCommandAtATime_data();
    void pacedUnitTakesOneCommandAtATime();
    void pacedInputComesAtTheLineSpeed();
    void deafUnitReadsNothing();
};

// threshold is the least length a reply may have, its CR included. column is the 1-based position
// in the reply, without its CR, where field must appear.
void TestUnitSim::replyLayout_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");

    // Head, blank, three two-digit groups, blank, any 8 characters, blank. With a 3-letter head
    // the model digit falls at column 3+1+8+1+8+1+1 = 23, which gives a 24-byte reply.
    const QString version = QStringLiteral(" \\d\\d\\.\\d\\d\\.\\d\\d .{8} ");
    // "INR XX XX, " takes 11 characters, so the X status is at column 5, the Y status at column 8
    // and the port word at column 12.
    const QString inr2 = QStringLiteral("^INR [0-9A-F]{2} [0-9A-F]{2}, [0-9A-F]{8}$");
    // The axis fields start at columns 5, 9, 13 and 17, the port word at 22 and the 4-digit
    // general inputs at 31. The whole reply is 34 characters plus the CR.
    const QString inr4 = QStringLiteral("^INR X[0-9A-F]{2} Y[0-9A-F]{2} Z[0-9A-F]{2} U[0-9A-F]{2}, [0-9A-F]{8} [0-9A-F]{4}$");

    QTest::newRow("VER model 4") << 4 << QStringList{} << QByteArray("VER") << 24
                                 << "^VER" + version + "4$" << 23 << "4";
    QTest::newRow("VAR model 2") << 2 << QStringList{} << QByteArray("VAR") << 24
                                 << "^VAR" + version + "2$" << 23 << "2";
    // A position of -2 shows as its 32-bit two's complement, FFFFFFFE.
    QTest::newRow("POS 4 Y negative") << 4 << QStringList{"pos Y -2"} << QByteArray("POS") << 43
                                      << "^POS" + kFourFields << 15 << "FFFFFFFE";
    QTest::newRow("POS 4 U") << 4 << QStringList{"pos U 1500"} << QByteArray("POS") << 43
                             << "^POS" + kFourFields << 35 << "000005DC";
    QTest::newRow("POS 2 Y") << 2 << QStringList{"pos Y 10"} << QByteArray("POS") << 43
                             << "^POS" + kFourFields << 15 << "0000000A";
    // On the 2-axis model, Z and U are still printed, as zeros.
    QTest::newRow("POS 2 no Z") << 2 << QStringList{"pos X 7"} << QByteArray("POS") << 43
                                << "^POS" + kFourFields << 5 << "00000007  00000000  00000000  00000000";
    QTest::newRow("SPD 2 standing") << 2 << QStringList{} << QByteArray("SPD") << 43
                                    << "^SPD" + kFourFields << 5 << "00000000";
    // The register index is printed as hex: 18 becomes 0012 and 53 becomes 0035.
    QTest::newRow("IDC 4 Z") << 4 << QStringList{"run Z 18"} << QByteArray("IDC Z") << 9
                             << "^IDC Z[0-9A-F]{4}$" << 6 << "0012";
    QTest::newRow("IDC 2 Y") << 2 << QStringList{"run Y 53"} << QByteArray("IDC Y") << 9
                             << "^IDC Y[0-9A-F]{4}$" << 6 << "0035";
    QTest::newRow("INR 2 status Y") << 2 << QStringList{"status Y 82"} << QByteArray("INR XY") << 18
                                    << inr2 << 8 << "82";
    // Running X adds 00020000 to the port word: port 00010003 reads back as 00030003.
    QTest::newRow("INR 2 port and X-RUN") << 2 << QStringList{"run X 3", "port 00010003"}
                                          << QByteArray("INR XY") << 18 << inr2 << 12 << "00030003";
    // On the 2-axis model the axis status byte does not show a running bit. The 4-axis row below
    // shows U20 for a running U.
    QTest::newRow("INR 2 no running bit") << 2 << QStringList{"run X 3"} << QByteArray("INR XY") << 18
                                          << inr2 << 5 << "00";
    QTest::newRow("INR 4 status Z") << 4 << QStringList{"status Z 81"} << QByteArray("INR XYZU") << 33
                                    << inr4 << 13 << "Z81";
    QTest::newRow("INR 4 running bit U") << 4 << QStringList{"run U 0"} << QByteArray("INR XYZU") << 33
                                         << inr4 << 17 << "U20";
    // On the 4-axis model, running Y adds 00040000: 00010003 becomes 00050003.
    QTest::newRow("INR 4 port and Y-RUN") << 4 << QStringList{"run Y 0", "port 00010003"}
                                          << QByteArray("INR XYZU") << 33 << inr4 << 22 << "00050003";
    QTest::newRow("INR 4 general inputs") << 4 << QStringList{"inputs FFFE"} << QByteArray("INR XYZU") << 33
                                          << inr4 << 31 << "FFFE";
    QTest::newRow("OUT 4 U") << 4 << QStringList{} << QByteArray("OUT U") << 8
                             << "^OUT U[0-9A-F]{2}$" << 6 << "00";
    // The INP word carries the general outputs in its first 4 digits and the inputs in its last 4,
    // so inputs 1234 is at column 9 and genout 0005 at column 5.
    QTest::newRow("INP 4") << 4 << QStringList{"inputs 1234"} << QByteArray("INP") << 13
                           << "^INP [0-9A-F]{8}$" << 9 << "1234";
    QTest::newRow("OUT 4 Y set by the unit") << 4 << QStringList{"outputs Y 02"} << QByteArray("OUT Y") << 8
                                             << "^OUT Y[0-9A-F]{2}$" << 6 << "02";
    QTest::newRow("INP 4 general outputs set by the unit") << 4 << QStringList{"genout 0005"} << QByteArray("INP")
                                                           << 13 << "^INP [0-9A-F]{8}$" << 5 << "0005";
}

// The reply must first meet the threshold. The regex and the column are then checked on the text
// with its CR removed, so $ anchors at the last real character.
void TestUnitSim::replyLayout()
{
    QFETCH(int, model);
    QFETCH(QStringList, setup);
    QFETCH(QByteArray, query);
    QFETCH(int, threshold);
    QFETCH(QString, pattern);
    QFETCH(int, column);
    QFETCH(QString, field);

    Bench b(modelArgs(model), setup);
    QVERIFY(b.ready);
    Link &link = b.link;

    const QByteArray reply = link.ask(query);
    QVERIFY2(meetsThreshold(reply, threshold), reply.constData());
    const QString text = QString::fromLatin1(reply.chopped(1));
    QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    // column - 1 turns the 1-based column into a 0-based index.
    QCOMPARE(text.mid(column - 1, field.size()), field);
}

void TestUnitSim::versionQueries_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("answersVer");
    QTest::addColumn<bool>("answersVar");

    // By default the 4-axis unit answers only VER and the 2-axis unit only VAR; --answers
    // overrides this per unit.
    QTest::newRow("4-axis default") << 4 << QStringList{} << true << false;
    QTest::newRow("2-axis default") << 2 << QStringList{} << false << true;
    QTest::newRow("4-axis VAR") << 4 << QStringList{"--answers", "VAR"} << false << true;
    QTest::newRow("2-axis both") << 2 << QStringList{"--answers", "both"} << true << true;
    QTest::newRow("4-axis none") << 4 << QStringList{"--answers", "none"} << false << false;
}

void TestUnitSim::versionQueries()
{
    QFETCH(int, model);
    QFETCH(QStringList, options);
    QFETCH(bool, answersVer);
    QFETCH(bool, answersVar);

    Bench b(modelArgs(model, options));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    // The three lines are sent without reading in between; POS is always answered and serves as
    // the last reply.
    link.send("VER");
    link.send("VAR");
    link.send("POS");
    // Replies leave in order, so once "POS" is answered the others are too.
    QVERIFY(sim.waitForTx([](const QString &t) { return t.startsWith(u"POS "); }));

    const QStringList tx = sim.txLines();
    const QString digit = QString::number(model);
    // The expected version text is fixed apart from the model digit, which appears twice.
    QCOMPARE(tx.contains("VER 01.02.03 ZT" + digit + "60A   " + digit), answersVer);
    QCOMPARE(tx.contains("VAR 01.02.03 ZT" + digit + "60A   " + digit), answersVar);
    // Exactly one reply for POS plus one for each version query that is answered; no other line
    // may be sent.
    QCOMPARE(tx.size(), 1 + int(answersVer) + int(answersVar));
}

void TestUnitSim::noReply_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("line");

    // The rows mix unknown or malformed lines, queries that fit only the other model, out-of-range
    // numbers, and commands that are never answered.
    QTest::newRow("unknown head") << 4 << QByteArray("XYZ");
    QTest::newRow("version with text after") << 4 << QByteArray("VER X");
    QTest::newRow("2-axis status query on 4-axis") << 4 << QByteArray("INR XY");
    QTest::newRow("4-axis status query on 2-axis") << 2 << QByteArray("INR XYZU");
    QTest::newRow("axis Z on 2-axis") << 2 << QByteArray("IDC Z");
    QTest::newRow("general I/O on 2-axis") << 2 << QByteArray("INP");
    QTest::newRow("program register past the end") << 4 << QByteArray("PRX 2000");
    QTest::newRow("4-axis register on 2-axis") << 2 << QByteArray("PRX 12");
    QTest::newRow("2-axis register on 4-axis") << 4 << QByteArray("IXR X12");
    QTest::newRow("2-axis register gap") << 2 << QByteArray("IXR X54");
    QTest::newRow("parameter mnemonic on 2-axis") << 2 << QByteArray("RAT X");
    QTest::newRow("output state out of range") << 4 << QByteArray("OUT X04");
    QTest::newRow("jog") << 4 << QByteArray("JOG +X");
    QTest::newRow("drive start") << 2 << QByteArray("PRG Y12");
    QTest::newRow("parameter set") << 4 << QByteArray("SET U");
}

void TestUnitSim::noReply()
{
    QFETCH(int, model);
    QFETCH(QByteArray, line);

    Bench b(modelArgs(model));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    // The answered POS that follows acts as a fence: replies go out in order, so once it is in,
    // the unit has dealt with the line.
    link.send(line);
    const QByteArray first = link.ask("POS");
    QVERIFY2(first.startsWith("POS "), first.constData());
    // sync makes the log and line records complete before they are read.
    QVERIFY(sim.sync());
    QCOMPARE(sim.rxLines(), (QStringList{QString::fromLatin1(line), "POS"}));
    // Only POS was answered.
    QCOMPARE(sim.txLines().size(), 1);
    // Said at once, right after the line.
    const QStringList log = sim.log();
    const qsizetype rx = log.indexOf("RX " + QString::fromLatin1(line));
    QVERIFY(rx >= 0 && rx + 1 < log.size());
    QCOMPARE(log[rx + 1], "NOREPLY " + QString::fromLatin1(line));
    // A single NOREPLY shows that POS did not also end up unanswered.
    QCOMPARE(log.filter(QRegularExpression("^NOREPLY")).size(), 1);
}

void TestUnitSim::jogMovesUntilStopped_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("speed");
    QTest::addColumn<QByteArray>("jog");
    QTest::addColumn<QChar>("axis");
    QTest::addColumn<int>("direction");

    // SPD 8000 shows as 00001F40 while moving; a minus jog shows -8000 as FFFFE0C0. Leading commas
    // pick the axis field, and "SPD ,, 8000" checks that a blank before the value is accepted.
    QTest::newRow("X plus") << 4 << QByteArray("SPD 8000") << QByteArray("JOG +X") << QChar('X') << 1;
    QTest::newRow("U plus without sign") << 4 << QByteArray("SPD ,,,8000") << QByteArray("JOG U") << QChar('U') << 1;
    QTest::newRow("Z minus") << 4 << QByteArray("SPD ,, 8000") << QByteArray("JOG -Z") << QChar('Z') << -1;
    QTest::newRow("2-axis Y minus") << 2 << QByteArray("SPD ,8000") << QByteArray("JOG -Y") << QChar('Y') << -1;
}

void TestUnitSim::jogMovesUntilStopped()
{
    QFETCH(int, model);
    QFETCH(QByteArray, speed);
    QFETCH(QByteArray, jog);
    QFETCH(QChar, axis);
    QFETCH(int, direction);

    Bench b(modelArgs(model));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    // The index of the axis in "XYZU" picks the field: X gives 5, U gives 35.
    const int column = 5 + 10 * QStringLiteral("XYZU").indexOf(axis);

    link.send(speed);
    link.send(jog);
    // value_or(0) counts a missing axis as not moved. Multiplying by direction turns a minus jog
    // past -100 into a positive check.
    QVERIFY(eventually([&] { return sim.position(axis).value_or(0) * direction > 100; }));
    const QByteArray moving = link.ask("SPD");
    QCOMPARE(moving.mid(column - 1, 8), QByteArray(direction > 0 ? "00001F40" : "FFFFE0C0"));

    // The stop is only sent; the SPD query after it is answered only once the stop has been taken,
    // because the unit handles lines in order.
    link.send("STO " + QByteArray(1, char(axis.unicode())));
    const QByteArray stopped = link.ask("SPD");
    QCOMPARE(stopped.mid(column - 1, 8), QByteArray("00000000"));
    const QByteArray before = link.ask("POS");
    // Without this check, two empty replies would compare equal and pass as "stopped".
    QVERIFY(!before.isEmpty());
    QCOMPARE(link.ask("POS"), before);
}

void TestUnitSim::moveEndsAt_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QChar>("axis");
    QTest::addColumn<int>("target");

    // A preset move is relative: "preset U adds" starts at 10 and moves by -7, ending at 3. CLR,
    // CLL and the home search all end at 0. The trailing blank in "HOM XZ " checks that it is
    // tolerated.
    QTest::newRow("preset X") << 4 << QStringList{} << QByteArrayList{"SPD 8000", "PIC 1500"} << QChar('X') << 1500;
    QTest::newRow("preset Y minus") << 2 << QStringList{} << QByteArrayList{"SPD ,8000", "PIC ,-300"} << QChar('Y') << -300;
    QTest::newRow("preset U adds") << 4 << QStringList{"pos U 10"} << QByteArrayList{"SPD ,,,8000", "PIC ,,,-7"}
                                   << QChar('U') << 3;
    QTest::newRow("clear CLR") << 4 << QStringList{"pos Z 500"} << QByteArrayList{"CLR Z"} << QChar('Z') << 0;
    QTest::newRow("clear CLL") << 2 << QStringList{"pos Y -500"} << QByteArrayList{"CLL Y"} << QChar('Y') << 0;
    QTest::newRow("home search") << 4 << QStringList{"pos Z -300"} << QByteArrayList{"SPD ,,8000", "HOM XZ "}
                                 << QChar('Z') << 0;
}

void TestUnitSim::moveEndsAt()
{
    QFETCH(int, model);
    QFETCH(QStringList, setup);
    QFETCH(QByteArrayList, commands);
    QFETCH(QChar, axis);
    QFETCH(int, target);

    Bench b(modelArgs(model), setup);
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;

    for (const QByteArray &c : commands)
        link.send(c);
    // Comparing an empty optional with an int yields false, so an axis the model lacks never
    // matches.
    QVERIFY(eventually([&] { return sim.position(axis) == target; }));
    // The move is over: no speed on that axis.
    const int column = 5 + 10 * QStringLiteral("XYZU").indexOf(axis);
    QCOMPARE(link.ask("SPD").mid(column - 1, 8), QByteArray("00000000"));
}

void TestUnitSim::outputCommands_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("commandReply");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("reply");

    // An empty commandReply marks a command without a reply; its effect is checked through the
    // query instead.
    QTest::newRow("axis outputs 4") << 4 << QByteArray("OUT Z01") << QByteArray("OUT Z01\r")
                                    << QByteArray("OUT Z") << QByteArray("OUT Z01\r");
    QTest::newRow("axis outputs 2") << 2 << QByteArray("OUT Y03") << QByteArray("OUT Y03\r")
                                    << QByteArray("OUT Y") << QByteArray("OUT Y03\r");
    QTest::newRow("general outputs") << 4 << QByteArray("OTP 8000") << QByteArray()
                                     << QByteArray("INP") << QByteArray("INP 8000FFFF\r");
    // The port outputs land in the upper half of the port word: "POT  5", with two blanks, reads
    // back as 00050000. The general inputs default to FFFF, as the INP row also shows.
    QTest::newRow("port outputs 4") << 4 << QByteArray("POT  5") << QByteArray()
                                    << QByteArray("INR XYZU") << QByteArray("INR X00 Y00 Z00 U00, 00050000 FFFF\r");
    QTest::newRow("port outputs 2") << 2 << QByteArray("POT  1") << QByteArray()
                                    << QByteArray("INR XY") << QByteArray("INR 00 00, 00010000\r");
}

void TestUnitSim::outputCommands()
{
    QFETCH(int, model);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, commandReply);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, reply);

    Bench b(modelArgs(model));
    QVERIFY(b.ready);
    Link &link = b.link;
    // Asking a command that has an echo consumes that echo, so the query's ask sees only its own
    // reply.
    if (commandReply.isEmpty())
        link.send(command);
    else
        QCOMPARE(link.ask(command), commandReply);
    QCOMPARE(link.ask(query), reply);
}

void TestUnitSim::programDriveRunsToEnd()
{
    // Register 6 is never set because the jump at 5 skips it. INC 100 is followed by ABS 1000, so
    // the drive ends with Y at 1000, not 1100.
    Bench b(modelArgs(4), {"reg Y 4 00000064",    // INC 100
                           "reg Y 5 C1000007",    // JMP 7
                           "reg Y 7 010003E8",    // ABS 1000
                           "reg Y 8 FF000000"});  // END
    QVERIFY(b.ready);
    Link &link = b.link;

    // Started paused, so that it is still there to be seen however slowly
    // the question comes; a paused drive counts as running.
    link.send("PSP Y");
    link.send("PRG Y4");
    const QByteArray running = link.ask("INR XYZU");
    // 0-based offset 8 is column 9, the Y status field, where 20 is the running bit. Offset 21 is
    // column 22, the port word.
    QCOMPARE(running.mid(8, 3), QByteArray("Y20"));
    QCOMPARE(running.mid(21, 8), QByteArray("00040000"));   // Y-RUN

    link.send("PRS Y");
    // Once PRS Y is sent, the drive runs on until the Y status drops to 00.
    QVERIFY(eventually([&] { return link.ask("INR XYZU").mid(8, 3) == "Y00"; }));
    // The register index now stands at 8, the END register.
    QCOMPARE(link.ask("IDC Y"), QByteArray("IDC Y0008\r"));
    QCOMPARE(b.sim.position('Y'), std::optional<qint32>(1000));
    QCOMPARE(link.ask("INR XYZU").mid(21, 8), QByteArray("00000000"));
}

void TestUnitSim::programDriveSteps()
{
    // Each register holds INC 100, so one executed step moves X by 100.
    Bench b(modelArgs(2), {"reg X 0 00000064", "reg X 1 00000064"});   // INC 100 twice
    QVERIFY(b.ready);
    Link &link = b.link;

    // A step before the start makes the drive start paused at its register.
    link.send("PSP X");
    link.send("PRG X0");
    // On the 2-axis model the running drive shows only in the port word, as 00020000; the status
    // fields stay 00.
    QCOMPARE(link.ask("INR XY"), QByteArray("INR 00 00, 00020000\r"));
    QCOMPARE(link.ask("IDC X"), QByteArray("IDC X0000\r"));
    // This second PSP executes one register: the index advances from 0 to 1 and X has moved by
    // 100.
    link.send("PSP X");
    QCOMPARE(link.ask("IDC X"), QByteArray("IDC X0001\r"));
    QCOMPARE(b.sim.position('X'), std::optional<qint32>(100));
    // EDP ends the drive, so the running bit leaves the port word.
    link.send("EDP X");
    QCOMPARE(link.ask("INR XY"), QByteArray("INR 00 00, 00000000\r"));
}

void TestUnitSim::writeEchoAndReadBack_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QByteArray>("echo");
    QTest::addColumn<int>("writeThreshold");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("readReply");
    QTest::addColumn<int>("readThreshold");
    QTest::addColumn<QChar>("axis");
    QTest::addColumn<QString>("stored");   // register number or parameter name
    QTest::addColumn<quint32>("value");

    // 4-axis program registers: the echo is the command; a read is answered
    // with the request, "," and the word (threshold: request with CR + 9).
    QTest::newRow("PR X 12") << 4 << QByteArray("PRX 12,C1000005") << QByteArray("PRX 12,C1000005\r") << 16
                             << QByteArray("PRX 12") << QByteArray("PRX 12,C1000005\r") << 16
                             << QChar('X') << "12" << quint32(0xC1000005);
    QTest::newRow("PR U 1999") << 4 << QByteArray("PRU 1999,120003E8") << QByteArray("PRU 1999,120003E8\r") << 18
                               << QByteArray("PRU 1999") << QByteArray("PRU 1999,120003E8\r") << 18
                               << QChar('U') << "1999" << quint32(0x120003E8);
    // 2-axis registers: the echo has a blank after the comma (threshold:
    // command with CR + 1); a program register read has threshold 17.
    QTest::newRow("IXS X 12") << 2 << QByteArray("IXS X12,C1000005") << QByteArray("IXS X12, C1000005\r") << 18
                              << QByteArray("IXR X12") << QByteArray("IXR X12, C1000005\r") << 17
                              << QChar('X') << "12" << quint32(0xC1000005);
    QTest::newRow("IXS Y 0") << 2 << QByteArray("IXS Y0,FF000000") << QByteArray("IXS Y0, FF000000\r") << 17
                             << QByteArray("IXR Y0") << QByteArray("IXR Y0, FF000000\r") << 17
                             << QChar('Y') << "0" << quint32(0xFF000000);
    // 4-axis parameters: echo as sent, read answered in the same form.
    QTest::newRow("RAT") << 4 << QByteArray("RAT X01F4") << QByteArray("RAT X01F4\r") << 10
                         << QByteArray("RAT X") << QByteArray("RAT X01F4\r") << 9
                         << QChar('X') << "RAT" << quint32(0x1F4);
    QTest::newRow("TM1") << 4 << QByteArray("TM1 YFFFF") << QByteArray("TM1 YFFFF\r") << 10
                         << QByteArray("TM1 Y") << QByteArray("TM1 YFFFF\r") << 9
                         << QChar('Y') << "TM1" << quint32(0xFFFF);
    QTest::newRow("OFS") << 4 << QByteArray("OFS YFFFFFC18") << QByteArray("OFS YFFFFFC18\r") << 14
                         << QByteArray("OFS Y") << QByteArray("OFS YFFFFFC18\r") << 13
                         << QChar('Y') << "OFS" << quint32(0xFFFFFC18);
    QTest::newRow("MO2") << 4 << QByteArray("MO2 Z006F") << QByteArray("MO2 Z006F\r") << 10
                         << QByteArray("MO2 Z") << QByteArray("MO2 Z006F\r") << 10
                         << QChar('Z') << "MO2" << quint32(0x6F);
    QTest::newRow("HOS") << 4 << QByteArray("HOS U4155") << QByteArray("HOS U4155\r") << 10
                         << QByteArray("HOS U") << QByteArray("HOS U4155\r") << 10
                         << QChar('U') << "HOS" << quint32(0x4155);
    // 2-axis parameters: numbered registers, 4 digits read back (8 for 68).
    QTest::newRow("IXS 60 RAT") << 2 << QByteArray("IXS X60,000001F4") << QByteArray("IXS X60, 000001F4\r") << 13
                                << QByteArray("IXR X60") << QByteArray("IXR X60, 01F4\r") << 13
                                << QChar('X') << "RAT" << quint32(0x1F4);
    QTest::newRow("IXS 68 OFS") << 2 << QByteArray("IXS Y68,FFFFFC18") << QByteArray("IXS Y68, FFFFFC18\r") << 17
                                << QByteArray("IXR Y68") << QByteArray("IXR Y68, FFFFFC18\r") << 17
                                << QChar('Y') << "OFS" << quint32(0xFFFFFC18);
    QTest::newRow("IXS 58 MO1") << 2 << QByteArray("IXS Y58,00000045") << QByteArray("IXS Y58, 00000045\r") << 13
                                << QByteArray("IXR Y58") << QByteArray("IXR Y58, 0045\r") << 13
                                << QChar('Y') << "MO1" << quint32(0x45);
    QTest::newRow("IXS 67 HOS") << 2 << QByteArray("IXS X67,00004155") << QByteArray("IXS X67, 00004155\r") << 13
                                << QByteArray("IXR X67") << QByteArray("IXR X67, 4155\r") << 13
                                << QChar('X') << "HOS" << quint32(0x4155);
}

void TestUnitSim::writeEchoAndReadBack()
{
    QFETCH(int, model);
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, echo);
    QFETCH(int, writeThreshold);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, readReply);
    QFETCH(int, readThreshold);
    QFETCH(QChar, axis);
    QFETCH(QString, stored);
    QFETCH(quint32, value);

    Bench b(modelArgs(model));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;

    // The echo is checked first, then the value held inside the simulator, then the read over the
    // line. A fault can therefore be told apart as lying in the write path or in the read path.
    const QByteArray gotEcho = link.ask(write);
    QCOMPARE(gotEcho, echo);
    QVERIFY(meetsThreshold(gotEcho, writeThreshold));
    bool isRegister = false;
    // toInt decides between the two kinds: "0" and "12" convert and are treated as registers,
    // while names like "RAT" fail and are looked up as parameters.
    const int reg = stored.toInt(&isRegister);
    QCOMPARE(isRegister ? sim.registerWord(axis, reg) : sim.parameter(axis, stored), std::optional<quint32>(value));
    const QByteArray gotRead = link.ask(read);
    QCOMPARE(gotRead, readReply);
    QVERIFY(meetsThreshold(gotRead, readThreshold));
}

void TestUnitSim::presetIsReadOverTheLine_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("reply");

    // The value is set by a control command before the link opens, so only the read path over the
    // line is exercised.
    QTest::newRow("4 parameter") << 4 << "par Z DR4 1F40" << QByteArray("DR4 Z") << QByteArray("DR4 Z1F40\r");
    QTest::newRow("2 parameter") << 2 << "par Y OG1 01F4" << QByteArray("IXR Y56") << QByteArray("IXR Y56, 01F4\r");
    QTest::newRow("4 register") << 4 << "reg Y 7 D0000000" << QByteArray("PRY 7") << QByteArray("PRY 7,D0000000\r");
    QTest::newRow("2 register") << 2 << "reg X 53 FF000000" << QByteArray("IXR X53")
                                << QByteArray("IXR X53, FF000000\r");
}

void TestUnitSim::presetIsReadOverTheLine()
{
    QFETCH(int, model);
    QFETCH(QString, preset);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, reply);

    Bench b(modelArgs(model), {preset});
    QVERIFY(b.ready);
    Link &link = b.link;
    QCOMPARE(link.ask(read), reply);
}

void TestUnitSim::faultAfterTwoLines_data()
{
    QTest::addColumn<QStringList>("options");
    // An empty control means the command-line option alone must bring on the fault after two
    // lines.
    QTest::addColumn<QString>("control");   // given after two answered lines
    QTest::addColumn<bool>("hangsUp");

    QTest::newRow("silent after 2") << QStringList{"--silent-after", "2"} << QString() << false;
    QTest::newRow("silent on") << QStringList{} << "silent on" << false;
    QTest::newRow("hang-up after 2") << QStringList{"--hangup-after", "2"} << QString() << true;
    QTest::newRow("hang-up on demand") << QStringList{} << "hangup" << true;
}

void TestUnitSim::faultAfterTwoLines()
{
    QFETCH(QStringList, options);
    QFETCH(QString, control);
    QFETCH(bool, hangsUp);

    Bench b(modelArgs(4, options));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    QVERIFY(link.ask("POS").startsWith("POS "));
    QVERIFY(link.ask("SPD").startsWith("SPD "));
    // Clearing the log makes the waits below see only what happens from the third line on.
    sim.clearLog();
    if (!control.isEmpty()) {
        sim.control(control);
        // sync ensures the fault is in force before the third POS is written.
        QVERIFY(sim.sync());
    }
    link.send("POS");

    if (hangsUp) {
        QVERIFY(sim.waitForLog([](const QString &l) { return l == u"HANGUP"; }));
        // The unit is expected to close the line within 3 s. The carrier-detect event then sets
        // hungUp, and any later Output fails with PortNotOpen.
        QVERIFY(WaitUntil([&] { return !link.comm.PortOpen(); }, 3000) == WaitResult::Done);
        QVERIFY(link.hungUp);
        QCOMPARE(link.comm.Output(QStringLiteral("POS\r")), int(MSComm::PortNotOpen));
    } else {
        QVERIFY(sim.waitForLog([](const QString &l) { return l == u"NOREPLY POS"; }));
        QVERIFY(sim.sync());
        // The two earlier answered lines are expected to be gone from txLines too, so clearLog
        // must also empty the record of sent lines.
        QCOMPARE(sim.txLines(), QStringList());
    }
}

void TestUnitSim::markerKeepsItsPlace_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("log");   // without the TX lines
    // With --silent-after 1 the first POS is answered and the second is logged as NOREPLY. At a
    // mismatched speed both POS lines are garbled, but the markers still appear in place.
    QTest::newRow("unit's speed") << "9600,N,8,1"
        << QStringList{"MARK 1", "RX POS", "MARK 2", "RX POS", "NOREPLY POS", "MARK 3"};
    QTest::newRow("other speed") << "38400,N,8,1"
        << QStringList{"MARK 1", "GARBLED POS", "MARK 2", "GARBLED POS", "MARK 3"};
}

// A test's marker line is logged between the lines written before and after
// it, at any speed, and does not count as a line of the unit's.
void TestUnitSim::markerKeepsItsPlace()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, log);

    Bench b(modelArgs(4, {"--silent-after", "1"}), {}, settings);
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    // A line starting with "~" is a marker; it is logged as MARK followed by the rest of the line.
    for (const char *line : {"~1", "POS", "~2", "POS", "~3"})
        link.send(line);
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"MARK 3"; }));
    // The lookahead keeps every line except TX ones, so the expected list does not depend on the
    // reply text.
    QCOMPARE(sim.log().filter(QRegularExpression("^(?!TX )")), log);
    // The one answer (unless garbled) is the first "POS"'s.
    QVERIFY(sim.sync());
    QCOMPARE(sim.txLines().size(), log.contains("RX POS") ? 1 : 0);

    // "sync" answers after what was written to the line before it.
    link.send("~4");
    QVERIFY(sim.sync());
    // MARK 4 must already be the last log line once sync returns.
    QCOMPARE(sim.log().last(), QStringLiteral("MARK 4"));
}

void TestUnitSim::corruptedEcho_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QByteArray>("cleanEcho");
    QTest::addColumn<bool>("secondCorrupted");

    // --corrupt-echo garbles every echo, while the "corrupt" control garbles only the next one;
    // secondCorrupted tells the two apart.
    QTest::newRow("always, register") << 4 << QStringList{"--corrupt-echo"} << QString()
                                      << QByteArray("PRX 3,C1000005") << QByteArray("PRX 3,C1000005\r") << true;
    QTest::newRow("always, parameter") << 4 << QStringList{"--corrupt-echo"} << QString()
                                       << QByteArray("RAT Y0064") << QByteArray("RAT Y0064\r") << true;
    QTest::newRow("next only, 2-axis") << 2 << QStringList{} << "corrupt"
                                       << QByteArray("IXS X60,000001F4") << QByteArray("IXS X60, 000001F4\r") << false;
}

void TestUnitSim::corruptedEcho()
{
    QFETCH(int, model);
    QFETCH(QStringList, options);
    QFETCH(QString, control);
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, cleanEcho);
    QFETCH(bool, secondCorrupted);

    Bench b(modelArgs(model, options), control.isEmpty() ? QStringList() : QStringList{control});
    QVERIFY(b.ready);
    Link &link = b.link;

    const QByteArray first = link.ask(write);
    // Exactly one character differs and the length is unchanged.
    QCOMPARE(differingCharacters(first, cleanEcho), 1);
    // The first three characters, the command head, are never the ones changed.
    QCOMPARE(first.left(3), cleanEcho.left(3));
    const QByteArray second = link.ask(write);
    QCOMPARE(differingCharacters(second, cleanEcho), secondCorrupted ? 1 : 0);
}

void TestUnitSim::noise_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("control");

    // The given bytes end in 0D, which is a CR. With --noise the bursts are chosen by the
    // simulator, and the test only learns them from the log.
    QTest::newRow("given bytes") << QStringList{} << "noise 00FF7F0D";
    QTest::newRow("random bursts") << QStringList{"--noise"} << QString();
}

void TestUnitSim::noise()
{
    QFETCH(QStringList, options);
    QFETCH(QString, control);

    Bench b(modelArgs(4, options));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    sim.clearLog();
    if (!control.isEmpty())
        sim.control(control);

    QString sent;
    // The first NOISE line is taken, and the hex that follows it is kept to know which bytes were
    // sent.
    QVERIFY(sim.waitForLog([&](const QString &l) {
        if (!l.startsWith(u"NOISE "))
            return false;
        sent = l.mid(6);
        return true;
    }));
    const QByteArray bytes = QByteArray::fromHex(sent.toLatin1());
    // Every burst is expected to end in a CR, random ones included.
    QVERIFY(bytes.endsWith('\r'));
    // Earlier random bursts may still be on their way; these bytes arrive whole.
    QVERIFY(WaitUntil([&] { return link.received.contains(bytes); }, 3000) == WaitResult::Done);
}

void TestUnitSim::otherSpeedIsNotUnderstood_data()
{
    QTest::addColumn<QString>("unitBaud");
    QTest::addColumn<QString>("wrongSettings");
    QTest::addColumn<QString>("rightSettings");

    // Each row pairs the unit's speed with a different speed for the first try; the 9600 row tries
    // 38400.
    QTest::newRow("unit 19200") << "19200" << "9600,N,8,1" << "19200,N,8,1";
    QTest::newRow("unit 38400") << "38400" << "19200,N,8,1" << "38400,N,8,1";
    QTest::newRow("unit 9600") << "9600" << "38400,N,8,1" << "9600,N,8,1";
}

void TestUnitSim::otherSpeedIsNotUnderstood()
{
    QFETCH(QString, unitBaud);
    QFETCH(QString, wrongSettings);
    QFETCH(QString, rightSettings);

    Bench b(modelArgs(4, {"--baud", unitBaud}), {}, wrongSettings);
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    link.send("VER");
    // At the wrong speed the line is logged as GARBLED, and it is neither recorded as received nor
    // answered.
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"GARBLED VER"; }));
    QVERIFY(sim.sync());
    QCOMPARE(sim.rxLines(), QStringList());
    QCOMPARE(sim.txLines(), QStringList());

    // The speed is changed on the open port, without reopening it.
    QCOMPARE(link.comm.setSettings(rightSettings), int(MSComm::NoError));
    QVERIFY(link.ask("VER").startsWith("VER "));
}

void TestUnitSim::speedChangeCommand()
{
    Bench b(modelArgs(2));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    Link &link = b.link;
    // The echo still comes at the old speed. The unit logs BAUD 38400 once it has switched.
    QCOMPARE(link.ask("SCI 38400"), QByteArray("SCI 38400\r"));
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"BAUD 38400"; }));

    // The 2-axis unit answers VAR by default, but at the old speed this line is only garbled.
    link.send("VAR");
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"GARBLED VAR"; }));
    QCOMPARE(link.comm.setSettings(QStringLiteral("38400,N,8,1")), int(MSComm::NoError));
    QVERIFY(link.ask("VAR").startsWith("VAR "));
}

void TestUnitSim::delayAndPacing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("minimumMs");

    QTest::newRow("delay") << QStringList{"--delay", "300"} << QByteArray("POS") << 300;
    // 43 characters at 9600 bit/s, 10 bits each: 44.8 ms.
    QTest::newRow("paced at 9600") << QStringList{"--pace"} << QByteArray("SPD") << 44;
    // 35 characters at 19200 bit/s: 18.2 ms.
    QTest::newRow("paced at 19200") << QStringList{"--pace", "--baud", "19200"} << QByteArray("INR XYZU") << 18;
}

// Each row sets the least time a reply may take; for paced rows it is the time the reply's
// characters need on the line, rounded down to whole ms.
void TestUnitSim::delayAndPacing()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, query);
    QFETCH(int, minimumMs);

    // contains() matches whole list entries, so only the "--baud 19200" row selects 19200 here.
    const int baud = options.contains("19200") ? 19200 : 9600;
    Bench b(modelArgs(4, options), {}, QStringLiteral("%1,N,8,1").arg(baud));
    QVERIFY(b.ready);
    Link &link = b.link;
    QElapsedTimer clock;
    clock.start();
    const QByteArray reply = link.ask(query);
    QVERIFY(reply.startsWith(query.left(3)));
    QVERIFY2(clock.elapsed() >= minimumMs, qPrintable(QString::number(clock.elapsed())));
}

// A program closing its port lets the terminal go before it removes its lock
// file. A terminal whose number is still locked so is passed over, by the
// simulated unit and the tests' own terminals alike, so that the port opens.
void TestUnitSim::lockedNumberPassedOver()
{
    // The terminal is opened only to learn a device path that will be free once it is closed.
    auto pty = std::make_unique<Pty>();
    QVERIFY(pty->ok());
    const QString freed = pty->devicePath();
    // /tmp is one of the folders a serial port lock is looked for in, and the
    // one every user may write.
    QLockFile lock(QStringLiteral("/tmp/LCK..") + QString(freed).remove(0, 5).replace(u'/', u'_'));
    // A timeout of 0 means the lock is tried only once; the message shows the lock file name on
    // failure.
    QVERIFY2(lock.tryLock(0), qPrintable(lock.fileName()));
    // The terminal is released while the lock stays held until the QLockFile goes out of scope at
    // the end of the test.
    pty.reset();

    Bench b(modelArgs(4));
    QVERIFY(b.ready);
    // Both the simulated unit and a fresh Pty must pick some other terminal than the locked one.
    QVERIFY(b.sim.devicePath() != freed);
    Pty other;
    QVERIFY(other.ok());
    QVERIFY(other.devicePath() != freed);
}

void TestUnitSim::pacedLineHoldsBothWays_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<bool>("write");

    QTest::newRow("register writes at 38400") << 38400 << true;
    QTest::newRow("register reads at 38400") << 38400 << false;
    QTest::newRow("register writes at 9600") << 9600 << true;
}

// A client that sends each command the moment the reply to the one before
// is in cannot beat the line: every character, either way, takes 10 bits.
void TestUnitSim::pacedLineHoldsBothWays()
{
    QFETCH(int, baud);
    QFETCH(bool, write);

    const QString speed = QString::number(baud);
    Bench b(modelArgs(4, {"--pace", "--baud", speed}), {}, speed + QStringLiteral(",N,8,1"));
    QVERIFY(b.ready);
    Link &link = b.link;
    // Fewer commands at 9600 keep the test short, since every character there takes four times as
    // long as at 38400.
    const int count = baud == 9600 ? 8 : 30;
    qint64 bytes = 0;
    QElapsedTimer clock;
    clock.start();
    for (int reg = 0; reg < count; ++reg) {
        // Register numbers cycle through 1990 to 1999 to stay below 2000, which noReply shows is
        // past the end. In a write, for example, register 5 gets C1000005.
        const QByteArray command = "PRY " + QByteArray::number(1990 + reg % 10)
                                   + (write ? "," + QByteArray::number(0xC1000000 + reg, 16).toUpper() : "");
        const QByteArray reply = link.ask(command);
        QVERIFY2(reply.startsWith(command), reply.constData());
        // Bytes are counted both ways: the command with its CR, plus the reply.
        bytes += command.size() + 1 + reply.size();
    }
    const qint64 elapsedNs = clock.nsecsElapsed();
    // Each character takes 10 bits on the line. For example, 810 bytes at 38400 bit/s need
    // 810·10/38400 s, about 211 ms.
    const qint64 floorNs = bytes * 10 * 1'000'000'000LL / baud;
    QVERIFY2(elapsedNs >= floorNs, qPrintable(QStringLiteral("%1 bytes in %2 ms, the line needs %3 ms")
                                                  .arg(bytes)
                                                  .arg(elapsedNs / 1e6)
                                                  .arg(floorNs / 1e6)));
}

void TestUnitSim::pacedUnitTakesOneCommandAtATime_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("repliesFirst");   // replies out before the unit takes the stop
    QTest::newRow("paced") << QStringList{"--pace"} << 3;
    QTest::newRow("unpaced") << QStringList{} << 0;
}

// Paced, the unit answers a command before it reads the next: a stop written
// behind three queries is taken once their replies are out, when the unit
// logs that it does not answer it. Unpaced, everything is taken at once.
void TestUnitSim::pacedUnitTakesOneCommandAtATime()
{
    QFETCH(QStringList, options);
    QFETCH(int, repliesFirst);
    Bench b(modelArgs(4, options));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    const auto written = std::chrono::steady_clock::now();
    // One write: the unpaced unit then finds all four in one read, however
    // busy the machine (four writes may reach it one by one).
    b.link.send("POS\rPOS\rPOS\rSTO X");
    // The unit logs NOREPLY for STO X at the moment it takes it. All three POS replies must also
    // be out before the log is read.
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"NOREPLY STO X"; }));
    QVERIFY(sim.waitForTx([](const QString &l) { return l.startsWith(u"POS "); }));
    QVERIFY(sim.sync());
    const QStringList log = sim.log();
    const qsizetype taken = log.indexOf(QStringLiteral("NOREPLY STO X"));
    // The replies logged before the stop was taken: all three when paced, none when unpaced.
    QCOMPARE(log.mid(0, taken).filter(QRegularExpression(QStringLiteral("^TX POS "))).size(), repliesFirst);
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^TX POS "))).size(), 3);
    // handledAt gives the time the unit handled a line; for a line it never received it gives no
    // value.
    const auto handled = sim.handledAt(QStringLiteral("STO X"));
    QVERIFY(handled && *handled >= written);
    QCOMPARE(sim.handledAt(QStringLiteral("never sent")), std::nullopt);
    if (repliesFirst > 0) {
        // Three replies of 43 characters at 9600 bit/s came first.
        const double ms = std::chrono::duration<double, std::milli>(*handled - written).count();
        // 3 × 43 × 10 bits at 9600 bit/s is about 134.4 ms.
        QVERIFY2(ms >= 3 * 43 * 10 * 1000.0 / 9600, qPrintable(QString::number(ms)));
    }
}

// Paced, what the program writes comes in at the line speed: a burst of
// markers reaches the unit no sooner than the line carries it.
void TestUnitSim::pacedInputComesAtTheLineSpeed()
{
    Bench b(modelArgs(4, {"--pace", "--baud", "38400"}), {}, QStringLiteral("38400,N,8,1"));
    QVERIFY(b.ready);
    QElapsedTimer clock;
    clock.start();
    // With a two-digit number each line is 1 + 47 + 2 = 50 characters before the CR. The numbers
    // 10 to 29 keep the length the same for every line.
    const QByteArray marker = "~" + QByteArray(47, 'm');
    for (int i = 10; i < 30; ++i)
        b.link.send(marker + QByteArray::number(i));
    const QString last = QStringLiteral("MARK ") + QString::fromLatin1(marker.mid(1)) + QStringLiteral("29");
    // The last marker is 47 'm's followed by "29", logged without its "~".
    QVERIFY(b.sim.waitForLog([&](const QString &l) { return l == last; }));
    // 20 lines × 50 characters × 10 bits at 38400 bit/s is about 260 ms; the CRs are not counted,
    // which keeps this a floor.
    const double floorMs = 20 * 50 * 10 * 1000.0 / 38400;
    QVERIFY2(clock.nsecsElapsed() / 1e6 >= floorMs, qPrintable(QString::number(clock.nsecsElapsed() / 1e6)));
    // All 20 markers must arrive, with none dropped or merged.
    QCOMPARE(b.sim.log().filter(QRegularExpression(QStringLiteral("^MARK "))).size(), 20);
}

// A deaf unit reads nothing until it hears again; then everything written
// meanwhile comes in, in order.
void TestUnitSim::deafUnitReadsNothing()
{
    Bench b(modelArgs(4));
    QVERIFY(b.ready);
    UnitSim &sim = b.sim;
    sim.control(QStringLiteral("deaf on"));
    // The deaf state must be in force before anything is written.
    QVERIFY(sim.sync());
    b.link.send("POS");
    b.link.send("~written while deaf");
    QVERIFY(sim.sync());   // at once while deaf
    QCOMPARE(sim.rxLines(), QStringList());
    // With nothing read, nothing is answered either.
    QVERIFY(b.link.received.isEmpty());
    sim.control(QStringLiteral("deaf 0"));   // hears again at once
    QVERIFY(sim.waitForLog([](const QString &l) { return l == u"MARK written while deaf"; }));
    // Only POS counts as a received line; the marker is logged as MARK and not recorded as
    // received.
    QCOMPARE(sim.rxLines(), QStringList{"POS"});
    // firstLine is used without clearing, so the reply to the POS written while the unit was deaf
    // is the one read.
    QVERIFY(b.link.firstLine().startsWith("POS "));
}

// The test runs with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUnitSim)
#include "test_unitsim.moc"
