// The register loop of the program transfers: the steps of both models
// (command texts and thresholds, reply tests, the decoding into the program
// table), result codes and closing messages, and against the simulated unit
// the whole exchange: echoes, mismatches and the operator's answers, time-
// outs, pause, resume and cancel through the progress dialog, and the
// unit's faults.

#include "RawSql.h"
#include "TransferRig.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "platform/MSComm.h"
#include "program/ProgramLayout.h"
#include "shared/NumberText.h"
#include "shared/Shared.h"
#include "transfer/ProgramSteps.h"
#include "transfer/ProgramSteps2.h"
#include "transfer/ProgramSteps4.h"
#include "transfer/frmMsgPrgDoUp.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Registering these enums as metatypes lets addColumn and QFETCH carry them as columns of the
// data-driven tests below; the data tables would not compile without it.
Q_DECLARE_METATYPE(TransferEnd)
Q_DECLARE_METATYPE(MsgResult)
Q_DECLARE_METATYPE(UnitKind)

namespace {

// The title the tests expect on the cancel message, on the closed-port message and on the mismatch
// question, and in ledgerClosing whenever the result code gives no message of its own.
const QString kUnitTitle = QStringLiteral("ZT260A/ZT460A");

// A view that shows in the progress dialog and runs `onReached` as each
// register comes up.
class ActingView : public TransferView
{
public:
    // Every call is forwarded to the dialog, so its progress bar, buttons and Tag behave as in a
    // real transfer; the dialog is not owned here and must outlive the view.
    explicit ActingView(frmMsgPrgDoUp *dialog) : m_dialog(dialog) {}
    // Set by a test to act at a chosen register, for example pressing Stop once register 1 comes
    // up; the axis is dropped before it is called.
    std::function<void(int reg)> onReached;
    void Begin(int n) override { m_dialog->Begin(n); }
    void Progress(int done) override { m_dialog->Progress(done); }
    void Reached(int axis, int reg) override
    {
        // The dialog is told first, so by the time onReached runs the dialog already shows that
        // register.
        m_dialog->Reached(axis, reg);
        if (onReached)
            onReached(reg);
    }
    void Ended(bool failed) override { m_dialog->Ended(failed); }

private:
    frmMsgPrgDoUp *m_dialog;
};

// The lines a download of these registers of axis `letter` sends, as the
// unit logs them.
QStringList writes(const QString &letter, const QStringList &regsAndWords)
{
    // Each entry "reg,word" becomes "PR" + letter + blank + entry; writes("X", {"10,C1000005"})
    // gives "PRX 10,C1000005". The unit logs lines without the carriage return that the built
    // commands end with.
    QStringList out;
    for (const QString &rw : regsAndWords)
        out << QStringLiteral("PR") + letter + u' ' + rw;
    return out;
}

} // namespace

// Each private slot is one QtTest case, and a *_data slot feeds its namesake one row at a time.
// The first group checks the pure steps, codes and ledger texts without any line; the second group
// drives RunRegisterTransfer against the simulated unit that the rig owns.
class TestProgramTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void replyTests_data();
    void replyTests();
    void cmdAnalyze_data();
    void cmdAnalyze();
    void ledger_data();
    void ledger();
    void ledgerClosing_data();
    void ledgerClosing();
    void resultCodes_data();
    void resultCodes();

    void downloadWritesTheUnit();
    void uploadFillsTheTable();
    void mismatchSequence_data();
    void mismatchSequence();
    void uploadAsksAtOnce();
    void timeOut_data();
    void timeOut();
    void pauseHoldsThenResumesOrCancels_data();
    void pauseHoldsThenResumesOrCancels();
    void cancelEndsAWait_data();
    void cancelEndsAWait();
    void lineFaults_data();
    void lineFaults();
    void refusedRegisterStopsDownload();
    void uploadFailures_data();
    void uploadFailures();

private:
    // The model's program table (the 2-axis one opened beside the rig's)
    // and its steps of one axis.
    ProgramTable &tableOf(UnitKind kind);
    // The steps of one axis for either model, built over tableOf(kind); kinds other than TwoAxis
    // get the 4-axis steps.
    TransferSteps stepsOf(UnitKind kind, bool download, int axis);
    // Runs one range on the rig's line with the 4-axis steps; tests of the 2-axis model go only
    // through stepsOf and never reach a line.
    TransferOutcome run(bool download, int axis, int from, int to, int timeoutMs = kReplyTimeoutMs,
                        frmMsgPrgDoUp *dialog = nullptr, TransferView *view = nullptr);
    // Rebuilt by init and deleted by cleanup around every test function and every data row, so the
    // simulator's settings, queued dialog answers and table contents do not carry from one row to
    // the next.
    TransferRig *m_rig = nullptr;
};

void TestProgramTransfer::init()
{
    m_rig = new TransferRig;
}

void TestProgramTransfer::cleanup()
{
    delete m_rig;
    m_rig = nullptr;
}

TransferOutcome TestProgramTransfer::run(bool download, int axis, int from, int to, int timeoutMs,
                                         frmMsgPrgDoUp *dialog, TransferView *view)
{
    // Always the 4-axis steps over the rig's own table, whichever unit kind a row names elsewhere.
    TransferSteps steps = download ? DownloadSteps4(m_rig->table, axis) : UploadSteps4(m_rig->table, axis);
    // The default kReplyTimeoutMs holds unless a test shortens it (300 ms in timeOut, for a quick
    // question) or lengthens it (20000 ms in cancelEndsAWait, so that only the cancel can end the
    // wait).
    steps.timeoutMs = timeoutMs;
    // The view falls back to the dialog, so a plain dialog run still shows progress; when neither
    // is given, RunRegisterTransfer gets null for both.
    return RunRegisterTransfer(*m_rig->main->Link, dialog, axis, from, to, steps, view ? view : dialog);
}

ProgramTable &TestProgramTransfer::tableOf(UnitKind kind)
{
    // The 4-axis table is the rig's, which the rig has already opened; only other kinds open their
    // table here.
    if (kind == UnitKind::FourAxis)
        return m_rig->table;
    ProgramTable &table = ProgramTableOf(kind);
    // Open yields a reason only when it refuses. qFatal stops the whole run, because no later row
    // could use a table that was not opened.
    if (const auto refused = table.Open())
        qFatal("program table not opened: %s", qPrintable(*refused));
    return table;
}

TransferSteps TestProgramTransfer::stepsOf(UnitKind kind, bool download, int axis)
{
    ProgramTable &table = tableOf(kind);
    // Any kind other than TwoAxis falls through to the 4-axis steps.
    if (kind == UnitKind::TwoAxis)
        return download ? DownloadSteps2(table, axis) : UploadSteps2(table, axis);
    return download ? DownloadSteps4(table, axis) : UploadSteps4(table, axis);
}

// ---- pure steps -------------------------------------------------------------

void TestProgramTransfer::requests_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("reg");
    // Four texts written to the register before the request is built; an empty list leaves the
    // register untouched.
    QTest::addColumn<QStringList>("texts");   // CMD, DAT, SPD, TIM in the table
    QTest::addColumn<QString>("command");     // empty: the register cannot be sent
    QTest::addColumn<int>("threshold");

    const auto four = UnitKind::FourAxis;
    // The threshold is the length of the text awaited back. For a download that text is the echo
    // of the command itself, so "PRX 12,C1000005\r" gives 3+1+2+1+8+1 = 16 characters.
    QTest::newRow("JMP 5 in X 12") << four << true << 0 << 12 << QStringList{"JMP", "5", "", ""} << "PRX 12,C1000005\r" << 16;
    // Empty texts still send a word, C0000000; the four-digit register makes the command 18
    // characters long.
    QTest::newRow("empty U 1999") << four << true << 3 << 1999 << QStringList{"", "", "", ""} << "PRU 1999,C0000000\r" << 18;
    // The low digits 0x3E8 = 1000 carry the data; speed and timer sit in the high digits.
    QTest::newRow("INC with speed and timer, Z 7") << four
        << true << 2 << 7 << QStringList{"INC", "1000", "2", "1"} << "PRZ 7,120003E8\r" << 15;
    QTest::newRow("CW with its blank, Y 0") << four << true << 1 << 0 << QStringList{"CW ", "100", "1", "0"} << "PRY 0,80000064\r"
                                             << 15;
    // Rows with an empty command expect request to yield nothing: data is missing, the mnemonic is
    // unknown, the value does not fit, or the model has no such register.
    QTest::newRow("motion without data") << four << true << 0 << 3 << QStringList{"INC", "", "", ""} << "" << 0;
    QTest::newRow("unknown command") << four << true << 0 << 3 << QStringList{"XYZ", "1", "", ""} << "" << 0;
    // 8388608 is 2^23, one past the largest value a signed 24-bit field holds.
    QTest::newRow("value too wide") << four << true << 0 << 3 << QStringList{"INC", "8388608", "", ""} << "" << 0;
    QTest::newRow("no register 2000") << four << true << 0 << 2000 << QStringList{} << "" << 0;
    // A read waits for the answer, not for the echo of its request: "PRX 0,C0000000\r" has 15
    // characters, while "PRX 0\r" has only 6.
    QTest::newRow("read X 0") << four << false << 0 << 0 << QStringList{} << "PRX 0\r" << 15;
    QTest::newRow("read U 1999") << four << false << 3 << 1999 << QStringList{} << "PRU 1999\r" << 18;

    // The 2-axis unit: its echo adds a blank after the comma, its answer
    // may too; data in pulses whatever the unit of measure.
    const auto two = UnitKind::TwoAxis;
    // The command has 17 characters; the threshold of 18 allows for the blank that the 2-axis echo
    // adds after the comma.
    QTest::newRow("2-axis JMP 5 in X 12") << two << true << 0 << 12 << QStringList{"JMP", "5", "", ""}
                                          << "IXS X12,C1000005\r" << 18;
    QTest::newRow("2-axis empty X 0") << two << true << 0 << 0 << QStringList{"", "", "", ""} << "IXS X0,C0000000\r"
                                      << 17;
    QTest::newRow("2-axis trailing blank of JMP") << two << true << 1 << 53 << QStringList{"JMP ", "5", "", ""}
                                                  << "IXS Y53,C1000005\r" << 18;
    QTest::newRow("2-axis CW with its blank, speed and timer")
        << two << true << 1 << 3 << QStringList{"CW ", "-100", "4", "1"} << "IXS Y3,96FFFF9C\r" << 17;
    // ABS 50000 encodes as 0x0000C350 = 50000 pulses although the axis has a scale factor of 0.001
    // selected.
    QTest::newRow("2-axis pulses whatever the unit of measure")
        << two << true << 0 << 4 << QStringList{"ABS", "50000", "1", "0"} << "IXS X4,0100C350\r" << 17;
    QTest::newRow("2-axis lower case") << two << true << 0 << 3 << QStringList{"jmp", "5", "", ""} << "" << 0;
    QTest::newRow("2-axis LN3") << two << true << 0 << 3 << QStringList{"LN3", "5", "", ""} << "" << 0;
    QTest::newRow("2-axis RNZ") << two << true << 0 << 3 << QStringList{"RNZ", "5", "", ""} << "" << 0;
    QTest::newRow("2-axis value too wide") << two << true << 1 << 3 << QStringList{"INC", "8388608", "", ""} << ""
                                           << 0;
    QTest::newRow("2-axis no register 54") << two << true << 0 << 54 << QStringList{} << "" << 0;
    // The 2-axis read counts the answer without its optional blank: "IXR X9,C0000000\r" is 16
    // characters.
    QTest::newRow("2-axis read X 9") << two << false << 0 << 9 << QStringList{} << "IXR X9\r" << 16;
    QTest::newRow("2-axis read Y 53") << two << false << 1 << 53 << QStringList{} << "IXR Y53\r" << 17;
    QTest::newRow("2-axis no register 54 to read") << two << false << 0 << 54 << QStringList{} << "" << 0;
    // The 2-axis model has axes 0 and 1 only, so axis 2 yields no request.
    QTest::newRow("2-axis no Z axis to read") << two << false << 2 << 0 << QStringList{} << "" << 0;
}

void TestProgramTransfer::requests()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(int, axis);
    QFETCH(int, reg);
    QFETCH(QStringList, texts);
    QFETCH(QString, command);
    QFETCH(int, threshold);

    // A unit of measure reaches the 4-axis unit's words only.
    if (kind == UnitKind::TwoAxis) {
        // Scale 1 with factor 0.001 is selected only for 2-axis rows, to prove that their words
        // ignore it.
        g.ScaleSel[axis] = 1;
        g.ScaleFactor[1][axis] = QStringLiteral("0.001");
    }
    if (!texts.isEmpty())
        QVERIFY(tableOf(kind).WriteAxis(reg, axis, {texts[0], texts[1], texts[2], texts[3], "note"}));
    const TransferSteps steps = stepsOf(kind, download, axis);
    // Only the 2-axis upload waits on ReplyLine; the downloads of both models and the 4-axis
    // upload wait on IxsReplyLine.
    QCOMPARE(steps.reply, kind == UnitKind::TwoAxis && !download ? ReplyKept::ReplyLine : ReplyKept::IxsReplyLine);
    const auto rq = steps.request(reg);
    if (command.isEmpty()) {
        QVERIFY(!rq);
        return;
    }
    QVERIFY(rq);
    QCOMPARE(rq->command, command);
    QCOMPARE(rq->threshold, threshold);
    // Every row that builds a request expects its threshold to apply before the send.
    QCOMPARE(rq->thresholdAt, ThresholdAt::BeforeSend);
}

void TestProgramTransfer::replyTests_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("matches");

    const auto four = UnitKind::FourAxis;
    QTest::newRow("echo") << four << true << 0 << 12 << "PRX 12,C0000000\r" << true << true;
    QTest::newRow("echo with a digit changed") << four << true << 0 << 12 << "PRX 12,C0000001\r" << true << false;
    QTest::newRow("echo of another register") << four << true << 0 << 12 << "PRX 13,C0000000\r" << true << false;
    // A 4-axis download does not accept the 2-axis echo at all, so the match test is never
    // reached.
    QTest::newRow("write echo of the 2-axis unit") << four << true << 0 << 12 << "IXS X12, C0000000\r" << false << false;
    QTest::newRow("read answer") << four << false << 1 << 123 << "PRY 123,C0000000\r" << true << true;
    QTest::newRow("answer of register 124") << four << false << 1 << 123 << "PRY 124,C0000000\r" << true << false;
    // Register 1234 begins with the digits of 123, so the register number must be compared whole;
    // a test that only checked the prefix would accept this reply.
    QTest::newRow("answer of register 1234") << four << false << 2 << 123 << "PRZ 1234,C0000000\r" << true << false;
    QTest::newRow("answer of another axis") << four << false << 3 << 5 << "PRX 5,C0000000\r" << true << false;
    // The 4-axis upload accepts a line without a comma; only the match test rejects it.
    QTest::newRow("answer without a comma") << four << false << 0 << 5 << "PRX 5 C0000000\r" << true << false;

    // The 2-axis upload takes only the answer of its own axis and register.
    const auto two = UnitKind::TwoAxis;
    // The 2-axis echo has a blank after the comma that the command lacks, and the match test must
    // still accept it.
    QTest::newRow("2-axis echo with its blank") << two << true << 0 << 12 << "IXS X12, C0000000\r" << true << true;
    QTest::newRow("2-axis echo with a digit changed") << two << true << 0 << 12 << "IXS X12, C0000001\r" << true
                                                      << false;
    QTest::newRow("2-axis echo of another register") << two << true << 0 << 12 << "IXS X13, C0000000\r" << true
                                                     << false;
    QTest::newRow("2-axis echo of another axis") << two << true << 0 << 12 << "IXS Y12, C0000000\r" << true << false;
    QTest::newRow("2-axis echo without its comma") << two << true << 0 << 12 << "IXS X12 C0000000\r" << true << false;
    QTest::newRow("4-axis echo to the 2-axis download") << two << true << 0 << 12 << "PRX 12,C0000000\r" << false
                                                        << false;
    QTest::newRow("2-axis answer") << two << false << 1 << 7 << "IXR Y7, C1000035\r" << true << true;
    QTest::newRow("2-axis answer without the blank") << two << false << 1 << 7 << "IXR Y7,C1000035\r" << true << true;
    // For the 2-axis upload, an answer of another register or axis is refused already by accepts
    // and never reaches matches.
    QTest::newRow("2-axis answer of register 17") << two << false << 1 << 7 << "IXR Y17, C1000035\r" << false << false;
    QTest::newRow("2-axis answer of register 8") << two << false << 1 << 7 << "IXR Y8, C1000035\r" << false << false;
    QTest::newRow("2-axis answer of the other axis") << two << false << 1 << 7 << "IXR X7, C1000035\r" << false
                                                     << false;
    QTest::newRow("2-axis answer without a comma") << two << false << 1 << 7 << "IXR Y7 C1000035\r" << false << false;
}

void TestProgramTransfer::replyTests()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(int, axis);
    QFETCH(int, reg);
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(bool, matches);

    const TransferSteps steps = stepsOf(kind, download, axis);
    const auto rq = steps.request(reg);
    QVERIFY(rq);
    // A request may carry its own accepts test; when it has none, the step set's shared test
    // decides.
    QCOMPARE((rq->accepts ? rq->accepts : steps.accepts)(line), accepted);
    // matches is asked only of accepted lines, and only when the step set has a match test;
    // otherwise the row's matches column is not checked.
    if (accepted && steps.matches)
        QCOMPARE(steps.matches(*rq, line), matches);
}

void TestProgramTransfer::cmdAnalyze_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("factor");      // of the axis's unit (mm); empty: pulses
    QTest::addColumn<QStringList>("fields");  // CMD, DAT, SPD, TIM; {"kept"}: none; {}: refused

    // Marker for "decoded but nothing to write": the table keeps whatever that register held.
    const QStringList kept{"kept"};
    const auto four = UnitKind::FourAxis;
    // 120003E8 gives INC with data 0x3E8 = 1000, speed 2 and timer 1, the reverse of the "INC with
    // speed and timer" request row.
    QTest::newRow("INC") << four << 0 << "PRX 12,120003E8\r" << "" << QStringList{"INC", "1000", "2", "1"};
    // The low 24 bits FFFFFF, read as a signed 24-bit value, give -1.
    QTest::newRow("ABS -1") << four << 1 << "PRY 1,01FFFFFF\r" << "" << QStringList{"ABS", "-1", "1", "0"};
    QTest::newRow("LN3") << four << 1 << "PRY 3,4800000A\r" << "" << QStringList{"LN3", "10", "1", "0"};
    QTest::newRow("CW keeps its blank") << four << 0 << "PRX 4,80000064\r" << "" << QStringList{"CW ", "100", "1", "0"};
    QTest::newRow("CCW on Z") << four << 2 << "PRZ 4,81000064\r" << "" << QStringList{"CCW", "100", "1", "0"};
    QTest::newRow("LN2 on U") << four << 3 << "PRU 4,4000000A\r" << "" << QStringList{"LN2", "10", "1", "0"};
    // 0x4D2 = 1234 pulses times factor 0.001 gives 1.234 in the axis's unit.
    QTest::newRow("mm") << four << 2 << "PRZ 0,000004D2\r" << "0.001" << QStringList{"INC", "1.234", "1", "0"};
    // CNT is scaled as well: 3 pulses times 0.5 gives 1.5.
    QTest::newRow("CNT in mm") << four << 0 << "PRX 0,C9000003\r" << "0.5" << QStringList{"CNT", "1.5", "", ""};
    // 0x7CF = 1999 is a jump target and is never scaled.
    QTest::newRow("JMP") << four << 3 << "PRU 9,C10007CF\r" << "" << QStringList{"JMP", "1999", "", ""};
    QTest::newRow("no mnemonic empties") << four << 2 << "PRZ 9,D8000000\r" << "" << QStringList{"", "", "", ""};
    QTest::newRow("RNY on X") << four << 0 << "PRX 9,CE010005\r" << "" << QStringList{"RNY", "5,1", "", ""};
    QTest::newRow("RNY on Y keeps the register") << four << 1 << "PRY 9,CE010005\r" << "" << kept;
    QTest::newRow("WTU on U keeps the register") << four << 3 << "PRU 9,D4000000\r" << "" << kept;
    // Blanks after the comma are skipped before the eight hex digits are read.
    QTest::newRow("blanks after the comma") << four << 0 << "PRX 5,  C10003E7\r" << "" << QStringList{"JMP", "999", "", ""};
    // Without a comma, the whole reply is taken as the word.
    QTest::newRow("no comma") << four << 0 << "C10003E7" << "" << QStringList{"JMP", "999", "", ""};
    QTest::newRow("not hexadecimal") << four << 0 << "PRX 5,C10003G7\r" << "" << QStringList{};
    QTest::newRow("no word") << four << 0 << "PRX 5,\r" << "" << QStringList{};
    QTest::newRow("short word") << four << 0 << "PRX 5,C1\r" << "" << QStringList{};
    // With a factor of 0, a motion word cannot be scaled and the whole register is refused.
    QTest::newRow("factor 0 refuses motion") << four << 1 << "PRY 5,00000001\r" << "0" << QStringList{};
    // JMP is not scaled, so the same factor of 0 still lets it through.
    QTest::newRow("factor 0 leaves JMP") << four << 1 << "PRY 5,C1000001\r" << "0" << QStringList{"JMP", "1", "", ""};

    // The 2-axis unit: pulses whatever the unit of measure, no LN3, and
    // only RNY and WTY are the X axis's.
    const auto two = UnitKind::TwoAxis;
    QTest::newRow("2-axis ABS") << two << 0 << "IXR X0, 0100C350\r" << "" << QStringList{"ABS", "50000", "1", "0"};
    QTest::newRow("2-axis CW keeps its blank") << two << 1 << "IXR Y1, 96FFFF9C\r" << "" << QStringList{"CW ", "-100", "4", "1"};
    // The 2-axis model has no LN3, so the LN3 flag decodes as LN2.
    QTest::newRow("2-axis LN3 flag reads as LN2") << two << 1 << "IXR Y2, 4A000010\r" << "" << QStringList{"LN2", "16", "2", "0"};
    // The 2-axis model ignores the 0.5 factor: 0xFFFFFB read as 24 bits gives -5 pulses.
    QTest::newRow("2-axis CNT in pulses") << two << 0 << "IXR X3, C9FFFFFB\r" << "0.5" << QStringList{"CNT", "-5", "", ""};
    QTest::newRow("2-axis RNY on X") << two << 0 << "IXR X4, CE010005\r" << "" << QStringList{"RNY", "5,1", "", ""};
    QTest::newRow("2-axis RNY on Y keeps the register") << two << 1 << "IXR Y4, CE010005\r" << "" << kept;
    QTest::newRow("2-axis WTY on Y keeps the register") << two << 1 << "IXR Y4, CF000000\r" << "" << kept;
    QTest::newRow("2-axis D1 empties Y") << two << 1 << "IXR Y5, D1000000\r" << "" << QStringList{"", "", "", ""};
    QTest::newRow("2-axis not hexadecimal") << two << 0 << "IXR X5, C10003G7\r" << "" << QStringList{};
}

void TestProgramTransfer::cmdAnalyze()
{
    QFETCH(UnitKind, kind);
    QFETCH(int, axis);
    QFETCH(QString, reply);
    QFETCH(QString, factor);
    QFETCH(QStringList, fields);

    // The factor is installed in g only when the row gives one; otherwise the axis reads in
    // pulses.
    if (!factor.isEmpty()) {
        g.ScaleSel[axis] = 1;
        g.ScaleFactor[1][axis] = factor;
    }
    // The 4-axis decoding is CmdAnalyze; other kinds use RegisterFields, which takes the kind as
    // well.
    const auto got = kind == UnitKind::FourAxis ? CmdAnalyze(axis, reply) : RegisterFields(kind, axis, reply);
    // A refused reply gives no value; a kept register gives an empty field map, so nothing in the
    // table changes.
    if (fields.isEmpty()) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    if (fields == QStringList{"kept"}) {
        QVERIFY(got->empty());
        return;
    }
    // The map holds all four columns of the axis, so decoding always rewrites the register's four
    // fields together, even when they are empty.
    const ProgramTable::FieldValues expected{{AxisFieldColumn(axis, 0), fields[0]},
                                             {AxisFieldColumn(axis, 1), fields[1]},
                                             {AxisFieldColumn(axis, 2), fields[2]},
                                             {AxisFieldColumn(axis, 3), fields[3]}};
    QCOMPARE(*got, expected);
}

void TestProgramTransfer::resultCodes_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<TransferEnd>("end");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // A finished download gives to + 1: 9 gives 10, and 1999 gives 2000.
    QTest::newRow("download done") << true << TransferEnd::Done << 5 << 9 << 9 << 10 << "Download Complete!!"
                                   << "Message";
    QTest::newRow("download to 1999") << true << TransferEnd::Done << 0 << 1999 << 1999 << 2000
                                      << "Download Complete!!" << "Message";
    // The empty range 7..3 gives 7, not to + 1 = 4.
    QTest::newRow("download of an empty range") << true << TransferEnd::Done << 7 << 3 << 3 << 7
                                                << "Download Complete!!" << "Message";
    // The range 0..-1 gives 0, and code 0 has no closing message for a download.
    QTest::newRow("download from 0 to -1") << true << TransferEnd::Done << 0 << -1 << -1 << 0 << "" << "";
    // A failure gives 2001 + reg: register 0 gives 2001, and register 1999 gives 4000.
    QTest::newRow("download failed at 0") << true << TransferEnd::Failed << 0 << 9 << 0 << 2001 << "Download Error!!"
                                          << "Error";
    QTest::newRow("download failed at 1999") << true << TransferEnd::Failed << 0 << 1999 << 1999 << 4000
                                             << "Download Error!!" << "Error";
    // A cancel gives 9999 whatever the register, and closes under the unit's title rather than
    // "Message" or "Error".
    QTest::newRow("download cancelled") << true << TransferEnd::Cancelled << 0 << 9 << 4 << 9999 << "Cancel!"
                                        << kUnitTitle;
    QTest::newRow("upload done") << false << TransferEnd::Done << 0 << 9 << 9 << 0 << "Upload Complete!!"
                                 << "Message";
    // 2001 + 3 = 2004. A failed upload has no closing message, because the failure was already
    // told at its register.
    QTest::newRow("upload failed") << false << TransferEnd::Failed << 0 << 9 << 3 << 2004 << "" << "";
    QTest::newRow("upload cancelled") << false << TransferEnd::Cancelled << 0 << 9 << 3 << 9999 << "Cancel!"
                                      << kUnitTitle;
}

void TestProgramTransfer::resultCodes()
{
    QFETCH(bool, download);
    QFETCH(TransferEnd, end);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, reg);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, title);

    const TransferOutcome outcome{end, reg};
    // The download code needs the range it ran; the upload code comes from the outcome alone.
    QCOMPARE(download ? DownloadResultCode(outcome, from, to) : UploadResultCode(outcome), code);
    const auto closing = download ? DownloadClosing(code) : UploadClosing(code);
    QCOMPARE(closing.has_value(), !text.isEmpty());
    if (closing) {
        QCOMPARE(closing->text, text);
        QCOMPARE(closing->title, title);
    }
    // In every row, kResultPortClosed closes both directions with the same text and the unit's
    // title.
    for (const auto &port : {DownloadClosing(kResultPortClosed), UploadClosing(kResultPortClosed)}) {
        QVERIFY(port);
        QCOMPARE(port->text, QStringLiteral("The port is not open."));
        QCOMPARE(port->title, kUnitTitle);
    }
}

// One planned range: axis, from, to, and how it ran: "done", "none" (not
// run), or "cancelled R" / "failed R" / "cancelled R out" (R's request out
// unanswered).
struct LedgerPart {
    // The axis is 0 to 3, named X, Y, Z and U in the texts, as the rows show.
    int axis, from, to;
    QString ran;
};
Q_DECLARE_METATYPE(QList<LedgerPart>)

void TestProgramTransfer::ledger_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QList<LedgerPart>>("parts");
    QTest::addColumn<QString>("holds");

    QTest::newRow("download whole") << true << QList<LedgerPart>{{0, 0, 1999, "done"}}
                                    << "The unit holds the new program in X axis Reg No. 0 to 1999.";
    // A cancel at register 517 splits the range: 0 to 516 hold the new program, and 517 to 1999
    // keep the old one.
    QTest::newRow("download ended before a register")
        << true << QList<LedgerPart>{{0, 0, 1999, "cancelled 517"}}
        << "The unit holds the new program in X axis Reg No. 0 to 516; it keeps its old program in X axis Reg No. 517 "
           "to 1999.";
    // Register 40 went out but no matching echo came back, so it is told on its own and the old
    // part starts at 41; the U range never ran and counts as old whole.
    QTest::newRow("download cut off awaiting an echo, a later axis not run")
        << true << QList<LedgerPart>{{0, 10, 12, "done"}, {1, 0, 99, "cancelled 40 out"}, {3, 5, 5, "none"}}
        << "The unit holds the new program in X axis Reg No. 10 to 12, Y axis Reg No. 0 to 39; Y axis Reg No. 40 was "
           "sent, but no matching echo came back; it keeps its old program in Y axis Reg No. 41 to 99, U axis Reg No. 5.";
    // A failure at the first register with its request out leaves no new part, so the text begins
    // with the unanswered register.
    QTest::newRow("download cut off at its first register")
        << true << QList<LedgerPart>{{2, 0, 53, "failed 0 out"}}
        << "Z axis Reg No. 0 was sent, but no matching echo came back; the unit keeps its old program in Z axis Reg No. 1 "
           "to 53.";
    QTest::newRow("download not run") << true << QList<LedgerPart>{{0, 0, 53, "none"}}
                                      << "The program was not sent: the unit keeps its program as it was.";
    // For an upload, the unanswered register 3 stays with the kept part, and no separate sentence
    // is given to it.
    QTest::newRow("upload cut off awaiting a reply")
        << false << QList<LedgerPart>{{0, 0, 53, "done"}, {1, 0, 53, "cancelled 3 out"}}
        << "The program table holds what was read from the unit in X axis Reg No. 0 to 53, Y axis Reg No. 0 to 2; it "
           "keeps what it held in Y axis Reg No. 3 to 53.";
    QTest::newRow("upload nothing read") << false << QList<LedgerPart>{{0, 0, 5, "cancelled 0 out"}}
                                         << "The program was not read: the program table is as it was.";
}

// What a transfer ended early tells of what the unit or the table holds.
void TestProgramTransfer::ledger()
{
    QFETCH(bool, download);
    QFETCH(QList<LedgerPart>, parts);
    QFETCH(QString, holds);
    TransferLedger ledger;
    // Every range is planned before any of them is reported as run.
    for (const LedgerPart &p : parts)
        ledger.Plan(p.axis, p.from, p.to);
    for (const LedgerPart &p : parts) {
        const QStringList words = p.ran.split(u' ');
        // "none" is planned but never reported as run.
        if (words[0] == u"none")
            continue;
        TransferOutcome out;
        out.end = words[0] == u"done" ? TransferEnd::Done
                  : words[0] == u"failed" ? TransferEnd::Failed
                                          : TransferEnd::Cancelled;
        // The register comes from the second word; "done" has none and gets 0.
        out.reg = words.size() > 1 ? words[1].toInt() : 0;
        // Any third word, "out", marks that register's request as sent and left unanswered.
        out.unanswered = words.size() > 2;
        ledger.Ran(p.axis, out);
    }
    QCOMPARE(ledger.HoldsText(download), holds);
}

void TestProgramTransfer::ledgerClosing_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("ran");          // of X 0..9: "done", "cancelled R", "failed R", "" (nothing planned)
    QTest::addColumn<bool>("afterParameters"); // the program part of an "All" entry
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("told");         // empty: no message

    // Cancelling or failing at register 4 of X 0..9 leaves 0 to 3 new and 4 to 9 old.
    const QString sentTo4 = QStringLiteral("The unit holds the new program in X axis Reg No. 0 to 3; it keeps its old "
                                           "program in X axis Reg No. 4 to 9.");
    const QString readTo2 = QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 "
                                           "to 2; it keeps what it held in X axis Reg No. 3 to 9.");
    const QString paramsWent = QStringLiteral("The parameters went to the unit and it took them.\n");
    QTest::newRow("download whole") << true << "done" << false << 10 << "Download Complete!!";
    // The holds text follows the closing message on a new line.
    QTest::newRow("download cancelled") << true << "cancelled 4" << false << 9999 << "Cancel!\n" + sentTo4;
    // 2001 + 4 = 2005.
    QTest::newRow("download failed") << true << "failed 4" << false << 2005 << "Download Error!!\n" + sentTo4;
    QTest::newRow("upload whole") << false << "done" << false << 0 << "Upload Complete!!";
    QTest::newRow("upload cancelled") << false << "cancelled 3" << false << 9999 << "Cancel!\n" + readTo2;
    // The failure itself was told at its register: what the table holds
    // comes alone.
    QTest::newRow("upload failed") << false << "failed 3" << false << 2004 << readTo2;
    // With nothing planned, the result's own message is told alone.
    QTest::newRow("port closed, nothing planned") << true << "" << false << 5000 << "The port is not open.";
    // For the program part of an "All" entry, the parameters line comes between the closing
    // message and the holds text.
    QTest::newRow("All, download cancelled") << true << "cancelled 4" << true << 9999
                                             << "Cancel!\n" + paramsWent + sentTo4;
    // A code of -1 stands for a window closed before anything started, so there is no message of
    // its own; only the parameters line and the not-sent text are told.
    QTest::newRow("All, window closed unstarted")
        << true << "" << true << -1
        << paramsWent + QStringLiteral("The program was not sent: the unit keeps its program as it was.");
}

// How a transfer closes: the closing message by its result as it is when
// everything went; else what the unit or the table holds below it, or alone.
void TestProgramTransfer::ledgerClosing()
{
    QFETCH(bool, download);
    QFETCH(QString, ran);
    QFETCH(bool, afterParameters);
    QFETCH(int, code);
    QFETCH(QString, told);
    TransferLedger ledger;
    if (!ran.isEmpty()) {
        ledger.Plan(0, 0, 9);
        const QStringList words = ran.split(u' ');
        TransferOutcome out;
        out.end = words[0] == u"done" ? TransferEnd::Done
                  : words[0] == u"failed" ? TransferEnd::Failed
                                          : TransferEnd::Cancelled;
        // "done" carries no register and gets 9, the last register of the planned range.
        out.reg = words.size() > 1 ? words[1].toInt() : 9;
        ledger.Ran(0, out);
    }
    const std::optional<ClosingMessage> own =
        code < 0 ? std::nullopt : download ? DownloadClosing(code) : UploadClosing(code);
    const std::optional<ClosingMessage> closing = ledger.Closing(own, download, afterParameters);
    QCOMPARE(closing.has_value(), !told.isEmpty());
    if (!closing)
        return;
    QCOMPARE(closing->text, told);
    // The title comes from the result's own message, or from the unit when there is none.
    QCOMPARE(closing->title, own ? own->title : kUnitTitle);
}

// ---- against the simulated unit ----------------------------------------------

void TestProgramTransfer::downloadWritesTheUnit()
{
    QVERIFY(m_rig->connect());
    // The fifth field is a note that never goes on the line.
    QVERIFY(m_rig->put(10, 0, {"JMP", "5", "", "", "a"}));
    QVERIFY(m_rig->put(11, 0, {"INC", "1000", "2", "1", "b"}));
    // The Y entry at register 11 is in the table, but an X download must not send it.
    QVERIFY(m_rig->put(11, 1, {"ABS", "-1", "", "", "c"}));
    // Register 12 was never written, so it goes out as the empty word C0000000.
    const TransferOutcome out = run(true, 0, 10, 12);
    QCOMPARE(out.end, TransferEnd::Done);
    // A finished range 10..12 gives to + 1 = 13.
    QCOMPARE(DownloadResultCode(out, 10, 12), 13);
    QCOMPARE(m_rig->received(), writes("X", {"10,C1000005", "11,120003E8", "12,C0000000"}));
    QCOMPARE(m_rig->sim->registerWord('X', 10), std::optional<quint32>(0xC1000005));
    QCOMPARE(m_rig->sim->registerWord('X', 11), std::optional<quint32>(0x120003E8));
    QCOMPARE(m_rig->sim->registerWord('Y', 11), std::optional<quint32>(0xC0000000));
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
    // After the download, IxsReplyLine is left empty, so no echo lingers for a later exchange.
    QCOMPARE(MainWindow()->Link->IxsReplyLine, QString());
}

void TestProgramTransfer::uploadFillsTheTable()
{
    QVERIFY(m_rig->connect());
    // The presets are the words the unit will answer with: INC 1000 2 1, RNY (which the Y axis
    // keeps), an empty register, and an X word that this Y upload must not read.
    for (const char *preset : {"reg Y 3 120003E8", "reg Y 4 CE010005", "reg Y 5 C0000000", "reg X 3 C1000007"})
        m_rig->sim->control(QLatin1String(preset));
    // sync makes sure the simulator has taken every control line before the transfer starts.
    QVERIFY(m_rig->sim->sync());
    // The X entry and the notes prove that an upload rewrites only the four fields of the axis it
    // reads.
    QVERIFY(m_rig->put(3, 0, {"ABS", "7", "1", "0", "x note"}));
    for (int reg = 3; reg <= 5; ++reg)
        QVERIFY(m_rig->put(reg, 1, {"OUT", "1,1", "", "", "note"}));

    const TransferOutcome out = run(false, 1, 3, 5);
    QCOMPARE(out.end, TransferEnd::Done);
    QCOMPARE(m_rig->received(), (QStringList{"PRY 3", "PRY 4", "PRY 5"}));
    QCOMPARE(m_rig->axis(3, 1), (ClipRow{"INC", "1000", "2", "1", "note"}));
    // The RNY word decodes to nothing for Y, so the OUT entry written before survives.
    QCOMPARE(m_rig->axis(4, 1), (ClipRow{"OUT", "1,1", "", "", "note"}));   // RNY is the X axis's
    QCOMPARE(m_rig->axis(5, 1), (ClipRow{"", "", "", "", "note"}));
    QCOMPARE(m_rig->axis(3, 0), (ClipRow{"ABS", "7", "1", "0", "x note"}));
    // Register 6 lies outside the range and is not created.
    QCOMPARE(m_rig->axis(6, 1), ClipRow{});
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
}

void TestProgramTransfer::mismatchSequence_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QList<MsgResult>>("answers");
    QTest::addColumn<TransferEnd>("end");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QStringList>("questions");   // "M" the mismatch, "E" the exit question

    // Without options, only the next echo is corrupted: one silent resend makes 2 sends and no
    // question is asked.
    QTest::newRow("one bad echo is sent again silently")
        << QStringList{} << QList<MsgResult>{} << TransferEnd::Done << 2 << QStringList{};
    // Every echo is corrupted. The first question comes after 3 sends (one send and two silent
    // resends); Retry brings three more, to 6; Cancel asks the exit question, and Yes ends the
    // transfer.
    QTest::newRow("Retry grants two more silent resends")
        << QStringList{"--corrupt-echo"} << QList<MsgResult>{MsgResult::Retry, MsgResult::Cancel, MsgResult::Yes}
        << TransferEnd::Cancelled << 6 << QStringList{"M", "M", "E"};
    // Cancel, then No, resumes with three more sends; at the second mismatch, Cancel and then Yes
    // end the transfer at 6 sends.
    QTest::newRow("No to the exit question sends again")
        << QStringList{"--corrupt-echo"}
        << QList<MsgResult>{MsgResult::Cancel, MsgResult::No, MsgResult::Cancel, MsgResult::Yes}
        << TransferEnd::Cancelled << 6 << QStringList{"M", "E", "M", "E"};
}

void TestProgramTransfer::mismatchSequence()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QList<MsgResult>, answers);
    QFETCH(TransferEnd, end);
    QFETCH(int, sends);
    QFETCH(QStringList, questions);

    QVERIFY(m_rig->connect(simOptions));
    // The flag corrupts every echo; the control line corrupts only the next one.
    if (simOptions.isEmpty())
        m_rig->sim->control(QStringLiteral("corrupt"));   // the next echo only
    QVERIFY(m_rig->sim->sync());
    // The answers are queued in order, and each dialog shown takes the next one.
    for (MsgResult a : answers)
        m_rig->dialogs.answer(a);
    // Each resend finds the stored line emptied: a count of sends per
    // question shows that none was taken for an answer.
    QList<int> sendsAtQuestion;
    // Records how many lines the unit had logged when each question appeared.
    m_rig->dialogs.onShow = [&](const QString &) { sendsAtQuestion << int(m_rig->received().size()); };

    const TransferOutcome out = run(true, 0, 0, 0);
    QCOMPARE(out.end, end);
    QCOMPARE(m_rig->received(), QStringList(sends, QStringLiteral("PRX 0,C0000000")));
    QStringList expected;
    for (const QString &q : questions)
        expected << (q == u"M" ? QStringLiteral("Send data ->PRX 0,C0000000\rRecv data -> PRX 0,C0000001")
                               : QStringLiteral("Exit DownLoad Program!"));
    QCOMPARE(m_rig->dialogs.texts(), expected);
    if (!questions.isEmpty()) {
        QCOMPARE(sendsAtQuestion.first(), 3);
        // The mismatch question offers Retry and Cancel; the exit question offers Yes and No.
        QCOMPARE(m_rig->dialogs.shown().first().buttons, MsgButtons::RetryCancel);
        QCOMPARE(m_rig->dialogs.shown().first().title, kUnitTitle);
        QCOMPARE(m_rig->dialogs.shown().last().buttons, MsgButtons::YesNo);
    }
    if (questions == QStringList{"M", "M", "E"})
        QCOMPARE(sendsAtQuestion, (QList<int>{3, 6, 6}));
    if (questions == QStringList{"M", "E", "M", "E"})
        QCOMPARE(sendsAtQuestion, (QList<int>{3, 3, 6, 6}));
}

// A reply to another register is put to the operator at once; Retry asks
// again and the right answer is stored.
void TestProgramTransfer::uploadAsksAtOnce()
{
    QVERIFY(m_rig->connect());
    m_rig->sim->control(QStringLiteral("reg X 5 C1000009"));
    m_rig->sim->control(QStringLiteral("silent on"));
    QVERIFY(m_rig->sim->sync());
    // The unit's only answer to the first request: that of register 6.
    struct Hooks : ExchangeHooks {
        UnitSim *sim = nullptr;
        bool done = false;
        void Sent(const ExchangeRequest &) override
        {
            if (!done)
                sim->control(QStringLiteral("send PRX 6,C0000000"));
            done = true;
        }
    } hooks;
    hooks.sim = m_rig->sim.get();
    // When the question appears, the unit is made to answer again, so the resend after Retry gets
    // register 5's preset.
    m_rig->dialogs.onShow = [&](const QString &) {
        m_rig->sim->control(QStringLiteral("silent off"));
        m_rig->sim->sync();
    };
    m_rig->dialogs.answer(MsgResult::Retry);
    // Called directly, so that the hooks take the place that run fills with the dialog.
    const TransferOutcome out = RunRegisterTransfer(*m_rig->main->Link, &hooks, 0, 5, 5, UploadSteps4(m_rig->table, 0));
    QCOMPARE(out.end, TransferEnd::Done);
    // An upload asks at once, with no silent resend; the question quotes the request with its
    // carriage return and then the stray answer.
    QCOMPARE(m_rig->dialogs.texts(), QStringList{"Send data ->PRX 5\r\rRecv data -> PRX 6,C0000000"});
    QCOMPARE(m_rig->received(), (QStringList{"PRX 5", "PRX 5"}));
    // C1000009 decodes to JMP 9; the note stays empty because register 5 held nothing.
    QCOMPARE(m_rig->axis(5, 0), (ClipRow{"JMP", "9", "", "", ""}));
    // The stray answer for register 6 is never stored.
    QCOMPARE(m_rig->axis(6, 0), ClipRow{});
}

void TestProgramTransfer::timeOut_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QList<MsgResult>>("answers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("sends");

    const QList<MsgResult> leave{MsgResult::Cancel, MsgResult::Yes};
    // The 300 ms time-out given to run is shown as 0.3 seconds.
    const QString silent = QStringLiteral("\rThe unit did not answer within 0.3 seconds.");
    QTest::newRow("download") << true << leave << "Send data ->PRX 0,C0000000\rRecv data -> " + silent << 1;
    // Retry sends once more, and when the unit again says nothing the same question follows and
    // Cancel then Yes leaves.
    QTest::newRow("download, Retry sends again") << true << (QList<MsgResult>{MsgResult::Retry} + leave)
                                                 << "Send data ->PRX 0,C0000000\rRecv data -> " + silent << 2;
    QTest::newRow("upload") << false << leave << "Send data ->PRX 0\r\rRecv data -> " + silent << 1;
}

// A silent unit: no wait lasts for ever, and a line left from before is
// never taken for the answer.
void TestProgramTransfer::timeOut()
{
    QFETCH(bool, download);
    QFETCH(QList<MsgResult>, answers);
    QFETCH(QString, question);
    QFETCH(int, sends);

    QVERIFY(m_rig->connect());
    m_rig->sim->control(QStringLiteral("silent on"));
    QVERIFY(m_rig->sim->sync());
    for (MsgResult a : answers)
        m_rig->dialogs.answer(a);
    // A stale line that would pass as the reply for register 0 is planted before the run; it must
    // be ignored, so nothing is stored for register 0.
    MainWindow()->Link->IxsReplyLine = download ? QStringLiteral("PRX 0,C0000000\r") : QStringLiteral("PRX 0,C1000001\r");

    // The range is 0..3, but the transfer must end at register 0.
    const TransferOutcome out = run(download, 0, 0, 3, 300);
    QCOMPARE(out.end, TransferEnd::Cancelled);
    QCOMPARE(out.reg, 0);
    QCOMPARE(m_rig->received().size(), sends);
    QCOMPARE(m_rig->dialogs.texts().first(), question);
    QCOMPARE(m_rig->dialogs.texts().last(), QStringLiteral("Exit DownLoad Program!"));
    QCOMPARE(m_rig->axis(0, 0), ClipRow{});
}

void TestProgramTransfer::pauseHoldsThenResumesOrCancels_data()
{
    QTest::addColumn<bool>("resume");
    QTest::addRow("Restart") << true;
    QTest::addRow("Cancel") << false;
}

// Stop during register 1: once its answer is in and the loop has had a pass
// to go on, register 2 has still not gone out, and the paused transfer still
// holds the line: a monitor tick sends nothing. Restart goes on from there;
// Cancel ends the transfer with nothing more sent.
void TestProgramTransfer::pauseHoldsThenResumesOrCancels()
{
    QFETCH(bool, resume);
    QVERIFY(m_rig->connect());
    // Holding the line as the transfer windows do is what lets the monitor tick below find it
    // taken.
    LineHold hold(LineUser::Transfer);   // as the transfer windows take it
    QVERIFY(hold.owns());
    frmMsgPrgDoUp *dialog = LoadMsgPrgDoUp(QStringLiteral("ZT260A/ZT460A DownLoad"));
    ActingView view(dialog);
    int stage = 0;
    QStringList whilePaused;
    QTimer watch;
    // Polls every 5 ms for the stage changes below.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Stage 1 becomes 2 once the answer for register 1 has arrived.
        if (stage == 1 && !MainWindow()->Link->IxsReplyLine.isEmpty()) {
            stage = 2;   // the answer of register 1 waits; give the loop a pass
        } else if (stage == 2) {
            stage = 3;
            m_rig->main->Timer1_Timer();
            whilePaused = m_rig->received();
            // The dialog's Tag reads "1" while paused.
            QCOMPARE(dialog->Tag, QStringLiteral("1"));
            if (resume) {
                dialog->RestartBotton_Click();
            } else {
                // Cancel is enabled only while paused; while running it is disabled, as the check
                // at Stop shows.
                QVERIFY(dialog->CancelBotton->isEnabled());
                dialog->CancelBotton_Click();
            }
        }
    });
    view.onReached = [&](int reg) {
        // Stops at register 1 only once; the stage guards against later registers.
        if (reg == 1 && stage == 0) {
            QVERIFY(!dialog->CancelBotton->isEnabled());
            dialog->StopBotton_Click();
            stage = 1;
            watch.start();
        }
    };

    const TransferOutcome out = run(true, 0, 0, 3, kReplyTimeoutMs, dialog, &view);
    QCOMPARE(stage, 3);
    // Only registers 0 and 1 went out before the pause held.
    QCOMPARE(whilePaused, writes("X", {"0,C0000000", "1,C0000000"}));
    if (resume) {
        QCOMPARE(out.end, TransferEnd::Done);
        QCOMPARE(m_rig->received(), writes("X", {"0,C0000000", "1,C0000000", "2,C0000000", "3,C0000000"}));
    } else {
        QCOMPARE(out.end, TransferEnd::Cancelled);
        QCOMPARE(DownloadResultCode(out, 0, 3), kResultCancelled);
        QCOMPARE(m_rig->received(), whilePaused);
    }
    // The progress bar is back at 0 after either ending.
    QCOMPARE(dialog->ProgressBar1->value(), 0);
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
}

void TestProgramTransfer::cancelEndsAWait_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("upload, Stop, then Cancel") << false << false;
    QTest::addRow("upload, the close box") << false << true;
    QTest::addRow("download, Stop, then Cancel") << true << false;
    QTest::addRow("download, the close box") << true << true;
}

// A unit that never answers: the operator's cancel ends the wait, long
// before its time-out would have asked anything.
void TestProgramTransfer::cancelEndsAWait()
{
    QFETCH(bool, download);
    QFETCH(bool, closeBox);
    QVERIFY(m_rig->connect());
    m_rig->sim->control(QStringLiteral("silent on"));
    QVERIFY(m_rig->sim->sync());
    frmMsgPrgDoUp *dialog =
        LoadMsgPrgDoUp(download ? QStringLiteral("ZT260A/ZT460A DownLoad") : QStringLiteral("ZT260A/ZT460A UpLoad"));
    // Shown, so that closing by the close box acts on a visible window.
    dialog->show();
    ActingView view(dialog);
    view.onReached = [&](int) {
        // singleShot 0 defers the cancel until the transfer's wait runs events, so it lands while
        // the first request waits for its reply rather than before it is sent.
        QTimer::singleShot(0, dialog, [&] { CancelInDialog(dialog, closeBox); });
    };
    // Queued to end a time-out question should one appear; the empty texts below prove that none
    // did.
    m_rig->dialogs.answer(MsgResult::Cancel);
    m_rig->dialogs.answer(MsgResult::Yes);
    // Axis 2 is Z, registers 7 to 9, with a 20 s time-out that the cancel must cut short.
    const TransferOutcome out = run(download, 2, 7, 9, 20000, dialog, &view);
    QCOMPARE(out.end, TransferEnd::Cancelled);
    QCOMPARE(out.reg, 7);
    QVERIFY(out.unanswered);   // its request went out
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
    QCOMPARE(m_rig->received(), QStringList{download ? "PRZ 7,C0000000" : "PRZ 7"});
    // Closing the dialog only cancels; the dialog is still the loaded window afterwards.
    QCOMPARE(MsgPrgDoUpWindow(), dialog);   // closing only cancels; the window that started it unloads it
}

void TestProgramTransfer::lineFaults_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<TransferEnd>("end");
    QTest::addColumn<int>("stoppedAt");

    // The expected stop is register 3 for the download and register 2 for the upload.
    QTest::newRow("download, hang-up") << true << QStringList{"--hangup-after", "3"} << TransferEnd::Failed << 3;
    QTest::newRow("upload, hang-up") << false << QStringList{"--hangup-after", "2"} << TransferEnd::Failed << 2;
    // Noise and a 40 delay still let both directions finish at register 9.
    QTest::newRow("download, noise") << true << QStringList{"--noise", "--delay", "40"} << TransferEnd::Done << 9;
    QTest::newRow("upload, noise") << false << QStringList{"--noise", "--delay", "40"} << TransferEnd::Done << 9;
}

void TestProgramTransfer::lineFaults()
{
    QFETCH(bool, download);
    QFETCH(QStringList, simOptions);
    QFETCH(TransferEnd, end);
    QFETCH(int, stoppedAt);

    QVERIFY(m_rig->connect(simOptions));
    for (int reg = 0; reg < 10; ++reg) {
        if (download)
            QVERIFY(m_rig->put(reg, 3, {"TIM", QString::number(reg + 100), "", "", ""}));
        else
            m_rig->sim->control(QStringLiteral("reg U %1 %2").arg(reg).arg(0xCB000000u + uint32_t(reg + 100), 8, 16));
    }
    QVERIFY(m_rig->sim->sync());
    const TransferOutcome out = run(download, 3, 0, 9);
    QCOMPARE(out.end, end);
    QCOMPARE(out.reg, stoppedAt);
    // A hang-up names the register, then the closed line with its device
    // and the hang-up.
    const QStringList errors =
        end == TransferEnd::Failed
            ? QStringList{QStringLiteral("ERROR :: U axis / Reg No. %1\nThe line to the unit was closed.\nCom1 = %2: "
                                         "the line was hung up")
                              .arg(stoppedAt)
                              .arg(m_rig->sim->devicePath())}
            : QStringList{};
    QCOMPARE(m_rig->dialogs.texts(), errors);
    // What went through before the fault stays: in the unit after a
    // download, in the table after an upload.
    const int through = end == TransferEnd::Failed ? stoppedAt : 10;
    for (int reg = 0; reg < 10; ++reg) {
        if (download) {
            // Registers from the fault on are not checked after a download.
            if (reg < through)
                QCOMPARE(m_rig->sim->registerWord('U', reg), std::optional<quint32>(0xCB000000u + uint32_t(reg + 100)));
        } else {
            const ClipRow expected = reg < through ? ClipRow{"TIM", QString::number(reg + 100), "", "", ""} : ClipRow{};
            QCOMPARE(m_rig->axis(reg, 3), expected);
        }
    }
}

// A range with registers the codec refuses is refused whole before its
// first register: the first named with the codec's reason, how many more,
// nothing on the line, and the unit keeps what it held.
void TestProgramTransfer::refusedRegisterStopsDownload()
{
    QVERIFY(m_rig->connect());
    m_rig->sim->control(QStringLiteral("reg Y 0 C1000063"));
    QVERIFY(m_rig->sim->sync());
    QVERIFY(m_rig->put(0, 1, {"JMP", "1", "", "", ""}));
    // Register 2 holds INC with empty data, the codec's refusal; registers 1, 3 and 4 are empty
    // and would go out as C0000000.
    QVERIFY(m_rig->put(2, 1, {"INC", "", "", "", ""}));
    TransferOutcome out = run(true, 1, 0, 4);
    QCOMPARE(out.end, TransferEnd::Failed);
    // 2001 + 2 = 2003.
    QCOMPARE(DownloadResultCode(out, 0, 4), 2003);
    QCOMPARE(m_rig->dialogs.texts(),
             QStringList{"ERROR :: Y axis / Reg No. 2\nDATA \"\" of INC cannot be sent: it is empty.\nNothing was sent."});
    QCOMPARE(m_rig->dialogs.shown().first().buttons, MsgButtons::Ok);
    QCOMPARE(m_rig->received(), QStringList());
    // The unit keeps its preset word for register 0, although register 0 itself was valid.
    QCOMPARE(m_rig->sim->registerWord('Y', 0), std::optional<quint32>(0xC1000063));

    // Two more beyond it; one past the range is not counted.
    m_rig->dialogs.clear();
    // Registers 3 and 4 are refused as well; register 5 lies outside 0..4, so the count is 2.
    QVERIFY(m_rig->put(3, 1, {"XYZ", "1", "", "", ""}));
    QVERIFY(m_rig->put(4, 1, {"ABS", "8388608", "", "", ""}));
    QVERIFY(m_rig->put(5, 1, {"INC", "", "", "", ""}));
    out = run(true, 1, 0, 4);
    QCOMPARE(out.end, TransferEnd::Failed);
    QCOMPARE(out.reg, 2);
    QCOMPARE(m_rig->dialogs.texts(), QStringList{"ERROR :: Y axis / Reg No. 2\nDATA \"\" of INC cannot be sent: it is "
                                                 "empty.\n2 more registers cannot be sent either; nothing was sent."});
    QCOMPARE(m_rig->received(), QStringList());

    // Mended, the whole range goes out.
    m_rig->dialogs.clear();
    // Register 5 stays unsendable, but it is outside the range.
    for (int reg : {2, 3, 4})
        QVERIFY(m_rig->put(reg, 1, {"INC", QString::number(reg), "", "", ""}));
    out = run(true, 1, 0, 4);
    QCOMPARE(out.end, TransferEnd::Done);
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
    // The INC data 2, 3 and 4 go out as the plain words 00000002 to 00000004.
    QCOMPARE(m_rig->received(),
             writes("Y", {"0,C1000001", "1,C0000000", "2,00000002", "3,00000003", "4,00000004"}));
}

void TestProgramTransfer::uploadFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addRow("a word the factor cannot scale") << "factor";
    QTest::addRow("the database refuses a register") << "database";
    QTest::addRow("the database refuses the first register") << "database first";
    QTest::addRow("another program holds the database") << "locked";
    QTest::addRow("another program holds the database whole") << "locked whole";
}

// The failure is named with its axis and register; what was read before it
// is stored, nothing after it. A register the database refuses is told as a
// store that failed, with the file and SQLite's reason, not as a line fault.
void TestProgramTransfer::uploadFailures()
{
    QFETCH(QString, fault);
    QVERIFY(m_rig->connect());
    // The bad register is 3 for the factor and single-register database cases, and 0 for the
    // first-register and locked cases.
    const int bad = fault == u"database" || fault == u"factor" ? 3 : 0;
    for (int reg = 0; reg < 6; ++reg)
        m_rig->sim->control(QStringLiteral("reg Y %1 %2").arg(reg).arg(reg == bad ? "00000010" : "C1000001"));
    QVERIFY(m_rig->sim->sync());
    const QString file = QDir::toNativeSeparators(m_rig->table.FilePath());
    QString told = QStringLiteral("ERROR :: Y axis / Reg No. %1").arg(bad);
    std::optional<HeldLock> lock;
    if (fault == u"factor") {
        // Scale 2 with factor 0 for Y refuses motion words, as the cmdAnalyze rows show, while JMP
        // passes.
        g.ScaleSel[1] = 2;
        g.ScaleFactor[2][1] = QStringLiteral("0");
    } else if (fault == u"locked whole") {
        // An exclusive lock and a writing lock are told in different words, but both report that
        // nothing of the Y axis was stored.
        lock.emplace(m_rig->table.FilePath(), LockKind::Exclusive);
        QVERIFY(lock->held());
        told = QStringLiteral("Y axis : Reg No. 0 was read from the unit but cannot be stored:\nThe database file ")
               + file + QStringLiteral(" is in use by another program (SQLite: database is locked)\n"
                                       "Nothing read of the Y axis was stored.");
    } else if (fault == u"locked") {
        lock.emplace(m_rig->table.FilePath(), LockKind::Writing);
        QVERIFY(lock->held());
        told = QStringLiteral("Y axis : Reg No. 0 was read from the unit but cannot be stored:\nThe database file ")
               + file
               + QStringLiteral(" cannot be written: it is in use by another program.\nSQLite: database is locked\n"
                                "Nothing read of the Y axis was stored.");
    } else {
        // Makes the store of register bad in table Zt460Prg fail with the reason "register
        // locked".
        RefuseStoresTo(m_rig->table.FilePath(), QStringLiteral("Zt460Prg"), bad);
        told = QStringLiteral("Y axis : Reg No.%1 was read from the unit but cannot be stored:\nThe database file ")
                   .arg(SignedForm(bad))
               + file + QStringLiteral(" cannot be written.\nSQLite: register locked\n")
               + (bad == 0 ? QStringLiteral("Nothing read of the Y axis was stored.")
                           : QStringLiteral("Reg No. 0 to 2 of the Y axis are stored; the rest is not."));
    }
    const TransferOutcome out = run(false, 1, 0, 5);
    QCOMPARE(out.end, TransferEnd::Failed);
    // 2001 + bad: 2004 for register 3, and 2001 for register 0.
    QCOMPARE(UploadResultCode(out), bad + 2001);
    QCOMPARE(m_rig->dialogs.texts(), QStringList{told});
    // The lock is released before the table is read back.
    lock.reset();
    for (int reg = 0; reg < 6; ++reg)
        QCOMPARE(m_rig->axis(reg, 1), reg < bad ? (ClipRow{"JMP", "1", "", "", ""}) : ClipRow{});
    // A word is decoded while the next register is read: the transfer
    // stops there.
    if (fault == u"factor")
        QCOMPARE(m_rig->received(), (QStringList{"PRY 0", "PRY 1", "PRY 2", "PRY 3", "PRY 4"}));
}

QTEST_MAIN(TestProgramTransfer)
#include "test_programtransfer.moc"
