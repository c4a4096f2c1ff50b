// The program transfers of the 2-axis unit from the main window against the
// simulated unit: the menus for every Index, the "All" entries, the 2-axis
// editor's menus, the wire transcripts, echo mismatches, time-outs, cancel,
// failures and the closing messages, each leaving the line free and the
// monitor polling.

#include "RawSql.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileWriter.h"
#include "TransferRig.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "params/ParamExchange.h"
#include "transfer/frmMsgPrgDoUp.h"
#include "platform/AppInfo.h"
#include "params/frmScaleSetup.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"
#include "platform/frmMessage.h"
#include "program/ProgramLayout.h"
#include "program/frmPrgEdit.h"
#include "program/frmPrgEdit2.h"
#include "shared/Shared.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"
#include "transfer/TransferWindow.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(MsgResult)
Q_DECLARE_METATYPE(UnitKind)

namespace {

const QString kUnitTitle = QStringLiteral("ZT260A/ZT460A");
constexpr int kLast = 53;

// The lines a download of one axis sends, as the unit logs them: every
// register, C0000000 where `words` names none.
QStringList writes(QChar letter, const QMap<int, QString> &words = {})
{
    QStringList out;
    for (int reg = 0; reg <= kLast; ++reg)
        out << QStringLiteral("IXS %1%2,%3").arg(letter).arg(reg).arg(words.value(reg, QStringLiteral("C0000000")));
    return out;
}

QStringList reads(QChar letter, int last = kLast)
{
    QStringList out;
    for (int reg = 0; reg <= last; ++reg)
        out << QStringLiteral("IXR %1%2").arg(letter).arg(reg);
    return out;
}

// The editor of the model's program, opened and active: its grid and its
// DownLoad menu (nothing when it did not open).
std::pair<ProgramGridModel *, QAction *> showEditor(UnitKind kind)
{
    if (kind == UnitKind::TwoAxis) {
        frmPrgEdit *editor = ShowPrgEdit();
        if (!editor || !QTest::qWaitForWindowActive(editor, kEventWaitMs))
            return {};
        return {&editor->logic.model, editor->DownLoad};
    }
    frmPrgEdit2 *editor = ShowPrgEdit2();
    if (!editor || !QTest::qWaitForWindowActive(editor, kEventWaitMs))
        return {};
    return {&editor->logic.model, editor->DownLoad};
}

// The program's lines among what the unit received (registers 0 to 53).
QStringList programLines(const QStringList &rx)
{
    QStringList out;
    for (const QString &l : rx) {
        if (!l.startsWith(u"IXS ") && !l.startsWith(u"IXR "))
            continue;
        const int reg = l.mid(5).section(u',', 0, 0).toInt();
        if (reg <= kLast)
            out << l;
    }
    return out;
}

// The longest wait for a reply the unit holds back on purpose; every other
// reply comes far sooner.
constexpr int kStrayWaitMs = 2000;

// The program the unit holds before a download: a word of its own in every
// register of X and Y.
quint32 oldWord(int axis, int reg)
{
    return quint32(0xC1000100u + quint32(axis * 100 + reg));
}

void presetOldProgram(UnitSim &sim)
{
    for (int a : {0, 1})
        for (int reg = 0; reg <= kLast; ++reg)
            sim.control(QStringLiteral("reg %1 %2 %3").arg(QChar("XY"[a])).arg(reg).arg(oldWord(a, reg), 8, 16));
}

// The registers of X and Y that no longer hold it, as "X 13" (or a note
// that the unit did not answer).
QStringList changedFromOld(UnitSim &sim)
{
    QStringList changed;
    for (int a : {0, 1})
        for (int reg = 0; reg <= kLast; ++reg)
            if (sim.registerWord(QChar("XY"[a]), reg) != std::optional<quint32>(oldWord(a, reg)))
                changed << QStringLiteral("%1 %2").arg(QChar("XY"[a])).arg(reg);
    return changed;
}

void runMenu(frmMain &m, bool download, int Index)
{
    if (Index >= 0 && Index <= 4)
        (download ? m.mnuZT260DoProgItem : m.mnuZT260UpProgitem)[size_t(Index)]->trigger();
    else if (download)
        m.mnuZT260DoProgItem_Click(Index);
    else
        m.mnuZT260UpProgitem_Click(Index);
}

} // namespace

class TestTransfer2 : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();


    void downloadRoad();
    void uploadRoad();
    void menusByIndex_data();
    void menusByIndex();
    void portClosed_data();
    void portClosed();
    void echoMismatch_data();
    void echoMismatch();
    void timeOut_data();
    void timeOut();
    void cancel_data();
    void cancel();
    void failures_data();
    void failures();
    void allChains_data();
    void allChains();
    void editorMenus();
    void refusedWhole_data();
    void refusedWhole();
    void allRefusedBeforeFirstLine_data();
    void allRefusedBeforeFirstLine();
    void fourAxisAllRefusedAfterParameters();
    void fourAxisAllKeepsOneUnitAndSetup_data();
    void fourAxisAllKeepsOneUnitAndSetup();
    void fourAxisAllEndsSayingWhatWent_data();
    void fourAxisAllEndsSayingWhatWent();
    void twoAxisAllEndsSayingWhatWent_data();
    void twoAxisAllEndsSayingWhatWent();
    void downloadUnderLock_data();
    void downloadUnderLock();
    void uploadStoredOnceCauseGone_data();
    void uploadStoredOnceCauseGone();
    void unsendableDataNotSent_data();
    void unsendableDataNotSent();
    void editorDownloadAfterAFailedRead_data();
    void editorDownloadAfterAFailedRead();
    void editorDownloadAfterAChangeElsewhere_data();
    void editorDownloadAfterAChangeElsewhere();

private:
    // The line free, the monitor polling, the wait window gone, the
    // progress bar and the pending replies reset.
    void checkEnded(TransferRig &rig);
};

void TestTransfer2::cleanup()
{
    if (frmMain *m = MainWindow())   // the flag lives and dies with the rig's main window
        m->UploadProgramAtStart = false;
}

void TestTransfer2::checkEnded(TransferRig &rig)
{
    QVERIFY(!LineHeld());
    QCOMPARE(g.TransferBusy, 0);
    QVERIFY(rig.main->Timer1->isActive());
    QVERIFY(!LoadedMessageWindow());
    QCOMPARE(rig.main->ProgressBar1->value(), 0);
    QCOMPARE(MainWindow()->Link->PositionReplyPending, 0);
    QCOMPARE(MainWindow()->Link->SpeedReplyPending, 0);
}

// ---- against the simulated unit ----------------------------------------------

// File, DownLoad, Program, All: X then Y, register by register, with the
// line held and the monitor quiet until the closing message; nothing else
// gets on the line meanwhile.
void TestTransfer2::downloadRoad()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    QVERIFY(rig.put(0, 0, {"ABS", "50000", "1", "0", "a"}));
    QVERIFY(rig.put(12, 0, {"JMP ", "5", "", "", "b"}));
    QVERIFY(rig.put(3, 1, {"CW ", "-100", "4", "1", "c"}));
    QVERIFY(rig.put(53, 1, {"END", "", "", "", "d"}));
    frmMain &m = *rig.main;
    m.Timer1->start();

    QStringList seen;   // at Y 53: title, register, line held, monitor, progress
    rig.sim->watchLog([&](const QString &line) {
        // A second transfer chosen while this one waits starts nothing.
        if (line.startsWith(u"RX IXS X20,")) {
            m.mnuZT260UpProgitem[0]->trigger();
            m.mnuZT260DoAll->trigger();
            m.mnuZT260DoParamItem[0]->trigger();
        }
        if (line.startsWith(u"RX IXS Y53") && LoadedMessageWindow())
            seen << LoadedMessageWindow()->Label1->text() << LoadedMessageWindow()->Label2->text()
                 << QString::number(g.TransferBusy) << QString::number(m.Timer1->isActive())
                 << QString::number(m.ProgressBar1->value());
    });
    QStringList atClosing;
    rig.dialogs.onShow = [&](const QString &text) {
        if (text == u"Download Complete!!")
            atClosing << QString::number(LineHeld()) << QString::number(m.Timer1->isActive())
                      << QString::number(LoadedMessageWindow() != nullptr);
    };
    m.mnuZT260DoProgItem[0]->trigger();

    const QMap<int, QString> x{{0, "0100C350"}, {12, "C1000005"}};
    const QMap<int, QString> y{{3, "96FFFF9C"}, {53, "FF000000"}};
    QCOMPARE(rig.received(), writes('X', x) + writes('Y', y));
    QCOMPARE(rig.sim->registerWord('X', 12), std::optional<quint32>(0xC1000005));
    QCOMPARE(rig.sim->registerWord('Y', 3), std::optional<quint32>(0x96FFFF9C));
    QCOMPARE(rig.sim->registerWord('Y', 53), std::optional<quint32>(0xFF000000));
    QCOMPARE(seen, (QStringList{"Data download PRGRAM", "Y axis : Reg No. 53", "1", "0", "53"}));
    const QString refused = QStringLiteral("The program download is using the line: nothing was started.");
    QCOMPARE(rig.dialogs.texts(), (QStringList{refused, refused, refused, "Download Complete!!"}));
    QCOMPARE(rig.dialogs.shown().last().title, QStringLiteral("Message"));
    QCOMPARE(atClosing, (QStringList{"0", "1", "0"}));
    QCOMPARE(g.TransferResult, 54);
    QCOMPARE(MainWindow()->Link->IxsReplyLine, QString());
    checkEnded(rig);
    rig.sim->watchLog({});
}

// File, UpLoad, Program, ALL: each register's word decoded into its axis;
// comments and the Y fields of X-only instructions kept; an open editor
// reads the table once.
void TestTransfer2::uploadRoad()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    for (const char *preset : {"reg X 0 0100C350", "reg X 12 C1000035", "reg X 20 CE010005", "reg Y 3 96FFFF9C",
                               "reg Y 4 4A000010", "reg Y 20 CE010005", "reg Y 21 D1000000", "reg Y 53 FF000000"})
        rig.sim->control(QLatin1String(preset));
    QVERIFY(rig.sim->sync());
    QVERIFY(rig.put(40, 0, {"INC", "7", "2", "1", "x note"}));
    QVERIFY(rig.put(20, 1, {"OUT", "1,1", "", "", "y note"}));
    QVERIFY(rig.put(21, 1, {"OUT", "1,1", "", "", ""}));
    frmPrgEdit *editor = ShowPrgEdit();
    QVERIFY(editor);
    QSignalSpy refreshes(&rig.table, &ProgramTable::refreshRequested);

    rig.main->mnuZT260UpProgitem[0]->trigger();

    QCOMPARE(rig.received(), reads('X') + reads('Y'));
    QCOMPARE(rig.axis(0, 0), (ClipRow{"ABS", "50000", "1", "0", ""}));
    QCOMPARE(rig.axis(12, 0), (ClipRow{"JMP", "53", "", "", ""}));
    QCOMPARE(rig.axis(20, 0), (ClipRow{"RNY", "5,1", "", "", ""}));
    QCOMPARE(rig.axis(40, 0), (ClipRow{"", "", "", "", "x note"}));
    QCOMPARE(rig.axis(3, 1), (ClipRow{"CW ", "-100", "4", "1", ""}));
    QCOMPARE(rig.axis(4, 1), (ClipRow{"LN2", "16", "2", "0", ""}));
    QCOMPARE(rig.axis(20, 1), (ClipRow{"OUT", "1,1", "", "", "y note"}));
    QCOMPARE(rig.axis(21, 1), ClipRow{});
    QCOMPARE(rig.axis(53, 1), (ClipRow{"END", "", "", "", ""}));
    QCOMPARE(refreshes.size(), 1);
    QCOMPARE(editor->logic.model.Text(RowOfRegister(12), 1), QStringLiteral("JMP"));
    QCOMPARE(rig.dialogs.texts(), QStringList{"Upload Complete!!"});
    QCOMPARE(g.TransferResult, 0);
    checkEnded(rig);
}

void TestTransfer2::menusByIndex_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("Index");
    QTest::addColumn<QString>("axes");   // the axes that travel, in order

    for (bool download : {true, false}) {
        const char *menu = download ? "download" : "upload";
        QTest::addRow("%s All", menu) << download << 0 << "XY";
        QTest::addRow("%s X-axis", menu) << download << 1 << "X";
        QTest::addRow("%s Y-axis", menu) << download << 2 << "Y";
        QTest::addRow("%s Z-Axis", menu) << download << 3 << "";
        QTest::addRow("%s U-Axis", menu) << download << 4 << "";
        QTest::addRow("%s Index 5", menu) << download << 5 << "";
    }
}

// On the 2-axis unit the menu transfers at once, the axes of its Index
// only; the unit has no Z or U, so those entries send nothing.
void TestTransfer2::menusByIndex()
{
    QFETCH(bool, download);
    QFETCH(int, Index);
    QFETCH(QString, axes);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    rig.main->Timer1->start();
    runMenu(*rig.main, download, Index);

    QStringList expected;
    for (QChar a : axes)
        expected += download ? writes(a) : reads(a);
    QCOMPARE(rig.received(), expected);
    const QString closing = download ? QStringLiteral("Download Complete!!") : QStringLiteral("Upload Complete!!");
    QCOMPARE(rig.dialogs.texts(), axes.isEmpty() ? QStringList{} : QStringList{closing});
    QVERIFY(!SendPrgWindow() && !RecvPrgWindow());
    checkEnded(rig);
}

void TestTransfer2::portClosed_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("entry");

    for (const char *entry : {"DownLoad Program All", "DownLoad Program Y-axis", "UpLoad Program ALL",
                              "UpLoad Program X-axis", "DownLoad All", "UpLoad ALL", "editor DownLoad",
                              "editor UpLoad"})
        QTest::addRow("2-axis unit, %s", entry) << UnitKind::TwoAxis << entry;
    QTest::addRow("4-axis unit, DownLoad All") << UnitKind::FourAxis << "DownLoad All";
    QTest::addRow("4-axis unit, UpLoad ALL") << UnitKind::FourAxis << "UpLoad ALL";
}

// Only "The port is not open.": no wait window, nothing opened, the monitor
// timer untouched.
void TestTransfer2::portClosed()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, entry);

    TransferRig rig(kind);
    frmMain &m = *rig.main;
    m.Timer1->start();
    frmPrgEdit *editor = entry.startsWith(u"editor") ? ShowPrgEdit() : nullptr;
    const bool monitor = m.Timer1->isActive();
    bool waitWindowShown = false;
    rig.dialogs.onShow = [&](const QString &) { waitWindowShown |= LoadedMessageWindow() != nullptr; };
    QStringList expected{"The port is not open."};

    if (entry == u"DownLoad Program All")
        m.mnuZT260DoProgItem[0]->trigger();
    else if (entry == u"DownLoad Program Y-axis")
        m.mnuZT260DoProgItem[2]->trigger();
    else if (entry == u"UpLoad Program ALL")
        m.mnuZT260UpProgitem[0]->trigger();
    else if (entry == u"UpLoad Program X-axis")
        m.mnuZT260UpProgitem[1]->trigger();
    else if (entry == u"DownLoad All")
        m.mnuZT260DoAll->trigger();
    else if (entry == u"UpLoad ALL")
        m.mnuZT260UpAll->trigger();
    else if (entry == u"editor DownLoad") {
        editor->DownLoad->trigger();
        expected.prepend("Start DownLoad ?");
    } else {
        editor->UpLoad->trigger();
        expected.prepend("Start UpLoad ?");
    }

    QCOMPARE(rig.dialogs.texts(), expected);
    QCOMPARE(rig.dialogs.shown().last().title, kUnitTitle);
    QVERIFY(!waitWindowShown);
    QVERIFY(!LoadedMessageWindow());
    QVERIFY(!SendPrgWindow() && !RecvPrgWindow());
    QCOMPARE(m.Timer1->isActive(), monitor);
    QVERIFY(!LineHeld());
}

void TestTransfer2::echoMismatch_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QList<MsgResult>>("answers");
    QTest::addColumn<int>("sendsOfX0");
    QTest::addColumn<QStringList>("dialogs");

    const QString question = QStringLiteral("Send data ->IXS X0,C0000000\r\rRecv data -> IXS X0, C0000001");
    QTest::newRow("one bad echo is sent again silently")
        << QStringList{} << QList<MsgResult>{} << 2 << QStringList{"Download Complete!!"};
    QTest::newRow("Retry grants two more resends, Cancel and Yes leave")
        << QStringList{"--corrupt-echo"} << QList<MsgResult>{MsgResult::Retry, MsgResult::Cancel, MsgResult::Yes} << 6
        << QStringList{question, question, "Exit DownLoad Program!",
                       "Cancel!\nX axis Reg No. 0 was sent, but no matching echo came back; the unit keeps its old "
                       "program in X axis Reg No. 1 to 53."};
}

void TestTransfer2::echoMismatch()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QList<MsgResult>, answers);
    QFETCH(int, sendsOfX0);
    QFETCH(QStringList, dialogs);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect(simOptions));
    if (simOptions.isEmpty())
        rig.sim->control(QStringLiteral("corrupt"));   // the next echo only
    QVERIFY(rig.sim->sync());
    for (MsgResult a : answers)
        rig.dialogs.answer(a);

    rig.main->mnuZT260DoProgItem[1]->trigger();

    const QStringList rx = rig.received();
    QCOMPARE(rx.count(QStringLiteral("IXS X0,C0000000")), sendsOfX0);
    QCOMPARE(rig.dialogs.texts(), dialogs);
    if (dialogs.size() > 1) {
        QCOMPARE(rx.size(), sendsOfX0);
        QCOMPARE(rig.dialogs.shown().first().buttons, MsgButtons::RetryCancel);
        QCOMPARE(g.TransferResult, 9999);
    } else {
        QCOMPARE(rx.mid(sendsOfX0), writes('X').mid(1));
        QCOMPARE(g.TransferResult, 54);
    }
    checkEnded(rig);
}

void TestTransfer2::timeOut_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("strayAnswer");
    QTest::addColumn<QStringList>("dialogs");

    const QString silent = QStringLiteral("\rThe unit did not answer within 0.3 seconds.");
    // Cancel and Yes: "Cancel!" and what the unit or the table now holds.
    QTest::newRow("download") << true << false
                              << QStringList{"Send data ->IXS X0,C0000000\r\rRecv data -> " + silent,
                                             "Exit DownLoad Program!",
                                             "Cancel!\nX axis Reg No. 0 was sent, but no matching echo came back; the "
                                             "unit keeps its old program in X axis Reg No. 1 to 53, Y axis Reg No. 0 "
                                             "to 53."};
    QTest::newRow("upload") << false << false
                            << QStringList{"Send data ->IXR X0\r\rRecv data -> " + silent, "Exit DownLoad Program!",
                                           "Cancel!\nThe program was not read: the program table is as it was."};
    QTest::newRow("upload, an answer of another register is not taken")
        << false << true
        << QStringList{"Send data ->IXR X0\r\rRecv data -> \rThe unit did not answer within 2 seconds.",
                       "Upload Complete!!"};
}

// A silent unit: the wait ends, the operator is asked; Cancel and Yes end
// the transfer. A stray answer of another register leaves the wait going;
// Retry asks again and takes the right answer.
void TestTransfer2::timeOut()
{
    QFETCH(bool, download);
    QFETCH(bool, strayAnswer);
    QFETCH(QStringList, dialogs);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    rig.main->ProgramReplyTimeoutMs = strayAnswer ? kStrayWaitMs : 300;
    rig.sim->control(QStringLiteral("reg X 0 C1000007"));
    rig.sim->control(QStringLiteral("silent on"));
    QVERIFY(rig.sim->sync());
    bool sent = false;
    if (strayAnswer) {
        rig.sim->watchLog([&](const QString &line) {
            if (line == u"NOREPLY IXR X0" && !std::exchange(sent, true))
                rig.sim->control(QStringLiteral("send IXR X1, C1000009"));
        });
        rig.dialogs.onShow = [&](const QString &) {
            rig.sim->control(QStringLiteral("silent off"));
            rig.sim->sync();
        };
        rig.dialogs.answer(MsgResult::Retry);
    } else {
        rig.dialogs.answer(MsgResult::Cancel);
        rig.dialogs.answer(MsgResult::Yes);
    }

    runMenu(*rig.main, download, 0);

    QCOMPARE(rig.dialogs.texts(), dialogs);
    const QStringList rx = rig.received();
    if (strayAnswer) {
        QCOMPARE(rx.mid(0, 2), (QStringList{"IXR X0", "IXR X0"}));
        QCOMPARE(rig.axis(0, 0), (ClipRow{"JMP", "7", "", "", ""}));
        QCOMPARE(rig.axis(1, 0), ClipRow{});
    } else {
        QCOMPARE(rx.size(), 1);
        QCOMPARE(g.TransferResult, 9999);
        QCOMPARE(rig.axis(0, 0), ClipRow{});
    }
    checkEnded(rig);
    rig.sim->watchLog({});
}

void TestTransfer2::cancel_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("closeBox");

    QTest::newRow("download, Cancel") << true << false;
    QTest::newRow("download, close box") << true << true;
    QTest::newRow("upload, Cancel") << false << false;
    QTest::newRow("upload, close box") << false << true;
}

// Cancel in the wait window while the unit leaves register 5 of X
// unanswered: the wait for its answer ends after a short grace, not a whole
// time-out; nothing more goes out, "Cancel!" closes; an upload keeps the
// registers read before.
void TestTransfer2::cancel()
{
    QFETCH(bool, download);
    QFETCH(bool, closeBox);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect({"--silent-after", "5"}));
    for (int reg = 0; reg <= 7; ++reg)
        rig.sim->control(QStringLiteral("reg X %1 C100000%1").arg(reg));
    QVERIFY(rig.sim->sync());
    const QString at = download ? QStringLiteral("NOREPLY IXS X5,") : QStringLiteral("NOREPLY IXR X5");
    rig.sim->watchLog([&](const QString &line) {
        frmMessage *w = LoadedMessageWindow();
        if (!line.startsWith(at) || !w)
            return;
        QVERIFY(w->cmdCancel->isVisible());
        if (closeBox)
            w->close();
        else
            w->cmdCancel->click();
    });

    runMenu(*rig.main, download, 0);

    const QStringList rx = rig.received();
    QCOMPARE(rx, (download ? writes('X') : reads('X')).mid(0, 6));
    const QString holds =
        download ? QStringLiteral("The unit holds the new program in X axis Reg No. 0 to 4; X axis Reg No. 5 was sent, "
                                  "but no matching echo came back; it keeps its old program in X axis Reg No. 6 to 53, "
                                  "Y axis Reg No. 0 to 53.")
                 : QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 to 4; it "
                                  "keeps what it held in X axis Reg No. 5 to 53, Y axis Reg No. 0 to 53.");
    QCOMPARE(rig.dialogs.texts(), QStringList{"Cancel!\n" + holds});
    QCOMPARE(g.TransferResult, 9999);
    if (!download) {
        for (int reg = 0; reg < 5; ++reg)
            QCOMPARE(rig.axis(reg, 0), (ClipRow{"JMP", QString::number(reg), "", "", ""}));
        QCOMPARE(rig.axis(6, 0), ClipRow{});
    }
    checkEnded(rig);
    rig.sim->watchLog({});
}

void TestTransfer2::failures_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<int>("result");

    QTest::newRow("download, a command the codec refuses")
        << true << "LN3"
        << QStringList{"ERROR :: X axis / Reg No. 7\nCMD \"LN3\" cannot be sent: the unit does not take this command."
                       "\nNothing was sent.",
                       "Download Error!!"}
        << 2008;
    QTest::newRow("download, data the codec refuses")
        << true << "REP"
        << QStringList{"ERROR :: X axis / Reg No. 7\nDATA \"X-8388608\" of REP cannot be sent: it needs two numbers "
                       "separated by a comma.\nNothing was sent.",
                       "Download Error!!"}
        << 2008;
    QTest::newRow("download, data beyond the unit's pulses")
        << true << "INC"
        << QStringList{"ERROR :: X axis / Reg No. 7\nDATA \"8388608\" of INC cannot be sent: it is beyond the "
                       "-8388608 to 8388607 pulses the unit takes.\nNothing was sent.",
                       "Download Error!!"}
        << 2008;
    // After the failure, what the table now holds.
    const QString holds = QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 "
                                         "to 2; it keeps what it held in X axis Reg No. 3 to 53, Y axis Reg No. 0 to 53.");
    QTest::newRow("upload, a word that does not decode")
        << false << "word" << QStringList{"ERROR :: X axis / Reg No. 3", holds} << 2004;
    // "<file>": the program database's path. A refused store is no line fault.
    QTest::newRow("upload, the database refuses a register")
        << false << "database"
        << QStringList{"X axis : Reg No. 3 was read from the unit but cannot be stored:\nThe database file <file> "
                       "cannot be written.\nSQLite: register locked\nReg No. 0 to 2 of the X axis are stored; the "
                       "rest is not.",
                       holds}
        << 2004;
    QTest::newRow("upload, the line hangs up")
        << false << "hangup" << QStringList{"ERROR :: X axis / Reg No. 3", holds} << 2004;
}

// The failure names its axis and register; nothing of Y travels; a
// download refused for a register it cannot send sends nothing at all; an
// upload keeps what it read before the failing register.
void TestTransfer2::failures()
{
    QFETCH(bool, download);
    QFETCH(QString, fault);
    QFETCH(QStringList, dialogs);
    QFETCH(int, result);

    TransferRig rig(UnitKind::TwoAxis);
    dialogs.replaceInStrings(QStringLiteral("<file>"), QDir::toNativeSeparators(rig.table.FilePath()));
    QStringList options;
    if (fault == u"word")
        options = {"--silent-after", "3"};
    else if (fault == u"hangup")
        options = {"--hangup-after", "3"};
    QVERIFY(rig.connect(options));
    // The monitor polls, as on line: a download refused before it begins
    // leaves it so.
    rig.main->Timer1->start();
    for (int reg = 0; reg <= 5; ++reg)
        rig.sim->control(QStringLiteral("reg X %1 C100000%1").arg(reg));
    QVERIFY(rig.sim->sync());
    // Register 7 holds what the codec refuses.
    if (fault == u"LN3")
        QVERIFY(rig.put(7, 0, {"LN3", "5", "", "", ""}));
    if (fault == u"REP")
        QVERIFY(rig.put(7, 0, {"REP", "X-8388608", "", "", ""}));
    if (fault == u"INC")
        QVERIFY(rig.put(7, 0, {"INC", "8388608", "", "", ""}));
    if (fault == u"word")
        rig.sim->watchLog([&](const QString &line) {
            if (line == u"NOREPLY IXR X3")
                rig.sim->control(QStringLiteral("send IXR X3, C10000G3"));
        });
    if (fault == u"database")
        RefuseStoresTo(rig.table.FilePath(), QStringLiteral("Zt260Prg"), 3);

    runMenu(*rig.main, download, 0);

    QStringList texts = rig.dialogs.texts();
    if (fault == u"hangup" && !texts.isEmpty()) {
        // The register, then the closed line with its device and the hang-up.
        QCOMPARE(texts.first(), dialogs.first() + QStringLiteral("\nThe line to the unit was closed.\nCom1 = ")
                                    + rig.sim->devicePath() + QStringLiteral(": the line was hung up"));
        texts.first() = dialogs.first();
    }
    QCOMPARE(texts, dialogs);
    QCOMPARE(g.TransferResult, result);
    const QStringList rx = programLines(rig.sim->rxLines());   // without the monitor's queries
    QVERIFY(!rx.join(u' ').contains(u'Y'));
    if (download) {
        QCOMPARE(rx, QStringList());
    } else {
        for (int reg = 0; reg <= 5; ++reg)
            QCOMPARE(rig.axis(reg, 0), reg < 3 ? (ClipRow{"JMP", QString::number(reg), "", "", ""}) : ClipRow{});
    }
    checkEnded(rig);
    rig.sim->watchLog({});
}

void TestTransfer2::allChains_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("dialogs");

    const QString timeOut = QStringLiteral("Error is Time Out of Cominucation!!");
    QTest::newRow("2-axis, DownLoad All") << UnitKind::TwoAxis << true << "" << QStringList{"Download Complete!!"};
    QTest::newRow("2-axis, UpLoad ALL") << UnitKind::TwoAxis << false << "" << QStringList{"Upload Complete!!"};
    // A chain stopped in its parameters says that its program did not follow.
    QTest::newRow("2-axis, DownLoad All, parameters time out")
        << UnitKind::TwoAxis << true << "silent"
        << QStringList{timeOut + u'\n' + SetLinesText({}, {"X", "Y"}) + "\nThe program was not sent."};
    const QString partRead =
        QStringLiteral("\nThe parameters read before it ended are in the tables; the others keep what they held.");
    QTest::newRow("2-axis, UpLoad ALL, parameters time out")
        << UnitKind::TwoAxis << false << "silent" << QStringList{timeOut + partRead + "\nThe program was not read."};
    QTest::newRow("2-axis, DownLoad All, a value refused")
        << UnitKind::TwoAxis << true << "value"
        << QStringList{"Bad Setting.\nY axis, RAT holds \"abc\" (not one number).\n"
                       "Nothing was sent: neither the parameters nor the program."};
    QTest::newRow("4-axis, DownLoad All") << UnitKind::FourAxis << true << "" << QStringList{};
    QTest::newRow("4-axis, UpLoad ALL, parameters time out")
        << UnitKind::FourAxis << false << "silent" << QStringList{timeOut + partRead + "\nThe program was not read."};
    QTest::newRow("4-axis, DownLoad All, parameters time out")
        << UnitKind::FourAxis << true << "silent"
        << QStringList{timeOut + u'\n' + SetLinesText({}, {"X", "Y", "Z", "U"}) + "\nThe program was not sent."};
}

// Parameters first; the program only when they travelled: at once on the
// 2-axis unit, its window on the 4-axis unit.
void TestTransfer2::allChains()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(QString, fault);
    QFETCH(QStringList, dialogs);

    TransferRig rig(kind);
    QVERIFY(rig.connect());
    rig.main->Timer1->start();
    SendableParameters();
    if (fault == u"silent") {
        rig.sim->control(QStringLiteral("silent on"));
        QVERIFY(rig.sim->sync());
        rig.main->ParamReplyTimeoutMs = 300;
    }
    if (fault == u"value")
        g.ParamTable[1][0] = QStringLiteral("abc");

    (download ? rig.main->mnuZT260DoAll : rig.main->mnuZT260UpAll)->trigger();

    QCOMPARE(rig.dialogs.texts(), dialogs);
    const QStringList rx = rig.received();
    const bool travelled = fault.isEmpty();
    if (kind == UnitKind::TwoAxis) {
        const QStringList program = programLines(rx);
        QCOMPARE(program, travelled ? (download ? writes('X') + writes('Y') : reads('X') + reads('Y')) : QStringList{});
        if (travelled && download)
            QVERIFY(rx.indexOf(QStringLiteral("SET Y")) < rx.indexOf(program.first()));
        if (travelled && !download)
            QVERIFY(rx.indexOf(program.first()) > 0);   // the parameters' reads came first
        if (fault == u"value")
            QCOMPARE(rx, QStringList{});
        checkEnded(rig);
    } else {
        QCOMPARE(SendPrgWindow() != nullptr, travelled && download);
        QVERIFY(!RecvPrgWindow());
        QVERIFY(!rx.join(u' ').contains(QStringLiteral("PRX")));
        if (travelled)
            QVERIFY(rx.contains(QStringLiteral("SET U")));
    }
}

// The editor's DownLoad and UpLoad: asked first, then X and Y in front of
// the wait window, the menus locked meanwhile; afterwards the monitor polls
// and the editor shows what came up. The editor may close during a
// transfer.
void TestTransfer2::editorMenus()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    QVERIFY(rig.put(0, 0, {"JMP", "5", "", "", ""}));
    frmPrgEdit *editor = ShowPrgEdit();
    QVERIFY(editor);
    QVERIFY(!m.Timer1->isActive());

    // Cancel to the question: nothing.
    rig.dialogs.answer(MsgResult::Cancel);
    editor->DownLoad->trigger();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Start DownLoad ?"});
    QCOMPARE(rig.dialogs.shown().first().buttons, MsgButtons::OkCancel);
    QCOMPARE(rig.dialogs.shown().first().title, kUnitTitle);
    QCOMPARE(rig.received(), QStringList{});
    QVERIFY(!LoadedMessageWindow());
    QVERIFY(!m.Timer1->isActive());

    // OK: X then Y; the menus are locked while the unit answers.
    rig.dialogs.clear();
    QStringList seen;
    rig.sim->watchLog([&](const QString &line) {
        if (line.startsWith(u"RX IXS Y0,") && LoadedMessageWindow())
            seen << LoadedMessageWindow()->Label1->text() << QString::number(editor->DownLoad->isEnabled())
                 << QString::number(editor->UpLoad->isEnabled());
    });
    editor->DownLoad->trigger();
    QCOMPARE(seen, (QStringList{"Data download PROGRAM", "0", "0"}));
    QCOMPARE(rig.received(), writes('X', {{0, "C1000005"}}) + writes('Y'));
    QCOMPARE(rig.dialogs.texts(), (QStringList{"Start DownLoad ?", "Download Complete!!"}));
    QVERIFY(editor->DownLoad->isEnabled() && editor->UpLoad->isEnabled());
    checkEnded(rig);

    // The upload puts what the unit holds in the editor's grid.
    rig.dialogs.clear();
    rig.sim->clearLog();
    rig.sim->control(QStringLiteral("reg Y 7 C1000035"));
    QVERIFY(rig.sim->sync());
    seen.clear();
    rig.sim->watchLog([&](const QString &line) {
        if (line == u"RX IXR Y0" && LoadedMessageWindow())
            seen << LoadedMessageWindow()->Label1->text();
    });
    editor->UpLoad->trigger();
    QCOMPARE(seen, QStringList{"Data upload PROGRAM"});
    QCOMPARE(rig.dialogs.texts(), (QStringList{"Start UpLoad ?", "Upload Complete!!"}));
    QCOMPARE(editor->logic.model.Text(RowOfRegister(7), AxisFieldColumn(1, 0)), QStringLiteral("JMP"));
    QCOMPARE(editor->logic.model.Text(RowOfRegister(7), AxisFieldColumn(1, 1)), QStringLiteral("53"));

    // Closed during an upload: the transfer ends as it would; the monitor's
    // timer, switched on by the closing editor, sends nothing meanwhile.
    rig.dialogs.clear();
    rig.sim->clearLog();
    rig.sim->watchLog([&](const QString &line) {
        if (line == u"RX IXR X10" && PrgEditWindow())
            PrgEditWindow()->Zt260PrgEditExit->click();
    });
    editor->UpLoad->trigger();
    QVERIFY(!PrgEditWindow());
    QCOMPARE(rig.dialogs.texts(), (QStringList{"Start UpLoad ?", "Upload Complete!!"}));
    QCOMPARE(rig.received(), reads('X') + reads('Y'));
    checkEnded(rig);
    rig.sim->watchLog({});
}

void TestTransfer2::refusedWhole_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("Index");        // the axes: 0 X and Y, 1 X, 2 Y
    QTest::addColumn<bool>("xBad");        // X 53 holds data beyond the unit's pulses
    QTest::addColumn<bool>("yBad");        // Y 10 holds a command the unit does not take
    QTest::addColumn<QString>("refusal");  // <sent>: what is chosen goes out whole
    QTest::addColumn<int>("result");
    const QString x53 = QStringLiteral("ERROR :: X axis / Reg No. 53\nDATA \"99999999\" of INC cannot be sent: it is "
                                       "beyond the -8388608 to 8388607 pulses the unit takes.\n");
    const QString y10 = QStringLiteral("ERROR :: Y axis / Reg No. 10\nCMD \"LN3\" cannot be sent: the unit does not take "
                                       "this command.\n");
    const QString none = QStringLiteral("Nothing was sent.");
    QTest::newRow("File menu, All") << "menu" << 0 << true << false << x53 + none << 2054;
    QTest::newRow("File menu, All, a second one on Y")
        << "menu" << 0 << true << true << x53 + "1 more register cannot be sent either; nothing was sent." << 2054;
    QTest::newRow("File menu, All, one on Y: X is not sent either") << "menu" << 0 << false << true << y10 + none << 2011;
    QTest::newRow("File menu, X-axis: Y's is not counted") << "menu" << 1 << true << true << x53 + none << 2054;
    QTest::newRow("File menu, Y-axis: X's is not sent") << "menu" << 2 << true << false << "<sent>" << 54;
    QTest::newRow("DownLoad All chain")
        << "all" << 0 << true << false << x53 + "Nothing was sent: neither the parameters nor the program." << 2054;
    QTest::newRow("2-axis editor's DownLoad") << "editor" << 0 << true << false << x53 + none << 2054;
}

// A register the download would send holds what the unit cannot take (X 53,
// the last register; Y 10): the download is refused before its first
// register, from every entry; nothing reaches the line and the unit keeps
// its whole old program. Mended, the whole download goes out.
void TestTransfer2::refusedWhole()
{
    QFETCH(QString, entry);
    QFETCH(int, Index);
    QFETCH(bool, xBad);
    QFETCH(bool, yBad);
    QFETCH(QString, refusal);
    QFETCH(int, result);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    SendableParameters();
    presetOldProgram(*rig.sim);
    QVERIFY(rig.sim->sync());
    QVERIFY(rig.put(0, 0, {"JMP", "5", "", "", ""}));
    QVERIFY(rig.put(3, 1, {"JMP", "7", "", "", ""}));
    QVERIFY(rig.put(kLast, 0, {"INC", xBad ? "99999999" : "1000", "", "", ""}));
    if (yBad)
        QVERIFY(rig.put(10, 1, {"LN3", "5", "", "", ""}));
    frmPrgEdit *editor = entry == u"editor" ? ShowPrgEdit() : nullptr;
    if (!editor)   // the monitor polls, as on line (an open editor stops it)
        rig.main->Timer1->start();
    auto download = [&] {
        rig.sim->clearLog();
        rig.dialogs.clear();
        if (editor)
            editor->DownLoad->trigger();
        else if (entry == u"all")
            rig.main->mnuZT260DoAll->trigger();
        else
            runMenu(*rig.main, true, Index);
    };
    const QStringList asked = editor ? QStringList{"Start DownLoad ?"} : QStringList{};

    const bool polling = rig.main->Timer1->isActive();
    download();
    const QStringList rx = rig.received();
    QCOMPARE(g.TransferResult, result);
    if (refusal == u"<sent>") {
        QCOMPARE(rig.dialogs.texts(), asked + QStringList{"Download Complete!!"});
        QCOMPARE(programLines(rx), writes('Y', {{3, "C1000007"}}));
        QCOMPARE(rig.sim->registerWord('X', kLast), std::optional<quint32>(oldWord(0, kLast)));
        checkEnded(rig);
        return;
    }
    QCOMPARE(rig.dialogs.texts(), (asked + QStringList{refusal, "Download Error!!"}));
    QCOMPARE(rig.dialogs.shown().last().title, QStringLiteral("Error"));
    QCOMPARE(programLines(rx), QStringList());
    if (entry == u"all")   // the parameters are held back with the program
        QVERIFY(!rx.contains(QStringLiteral("SET Y")));
    QCOMPARE(changedFromOld(*rig.sim), QStringList());
    // Nothing began: the line is free, no wait window, the monitor as it was.
    QVERIFY(!LineHeld());
    QCOMPARE(g.TransferBusy, 0);
    QVERIFY(!LoadedMessageWindow());
    QCOMPARE(rig.main->ProgressBar1->value(), 0);
    QCOMPARE(rig.main->Timer1->isActive(), entry == u"all" || polling);

    // Mended: every register of the chosen axes goes out.
    QVERIFY(rig.put(kLast, 0, {"INC", "1000", "", "", ""}));
    QVERIFY(rig.put(10, 1, {"", "", "", "", ""}));
    download();
    QCOMPARE(rig.dialogs.texts(), asked + QStringList{"Download Complete!!"});
    const QStringList x = writes('X', {{0, "C1000005"}, {kLast, "000003E8"}});
    const QStringList y = writes('Y', {{3, "C1000007"}});
    QCOMPARE(programLines(rig.received()), Index == 1 ? x : x + y);
    QCOMPARE(rig.sim->registerWord('X', kLast), std::optional<quint32>(0x3E8));
    QCOMPARE(rig.sim->registerWord('Y', 0), std::optional<quint32>(Index == 1 ? oldWord(1, 0) : 0xC0000000u));
    checkEnded(rig);
}

void TestTransfer2::allRefusedBeforeFirstLine_data()
{
    QTest::addColumn<bool>("badRegister");    // X 13 holds INC 99999999
    QTest::addColumn<bool>("secondRegister"); // Y 20 as well
    QTest::addColumn<bool>("badParameter");   // Y's RAT holds "abc"
    QTest::addColumn<QStringList>("told");
    const QString x13 = QStringLiteral("ERROR :: X axis / Reg No. 13\nDATA \"99999999\" of INC cannot be sent: it is "
                                       "beyond the -8388608 to 8388607 pulses the unit takes.\n");
    const QString rat = QStringLiteral("Bad Setting.\nY axis, RAT holds \"abc\" (not one number).\n");
    const QString nothing = QStringLiteral("neither the parameters nor the program.");
    const QString error = QStringLiteral("Download Error!!");
    QTest::newRow("a program register") << true << false << false
                                        << QStringList{x13 + "Nothing was sent: " + nothing, error};
    QTest::newRow("two program registers")
        << true << true << false
        << QStringList{x13 + "1 more register cannot be sent either; nothing was sent: " + nothing, error};
    QTest::newRow("a parameter") << false << false << true << QStringList{rat + "Nothing was sent: " + nothing};
    QTest::newRow("a parameter and a register")
        << true << false << true << QStringList{rat + x13 + "Nothing was sent: " + nothing, error};
}

// File, DownLoad, All on the 2-axis unit checks the parameters and every
// register of X and Y before its first parameter goes out: a refusal of
// either puts no line at all on the wire, names what is refused and says
// that nothing was sent; the unit keeps its parameters and its program.
// Mended, both go.
void TestTransfer2::allRefusedBeforeFirstLine()
{
    QFETCH(bool, badRegister);
    QFETCH(bool, secondRegister);
    QFETCH(bool, badParameter);
    QFETCH(QStringList, told);

    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    SendableParameters();
    presetOldProgram(*rig.sim);
    for (const char *letter : {"X", "Y"})
        rig.sim->control(QStringLiteral("par %1 RAT 0BAD").arg(QLatin1String(letter)));
    QVERIFY(rig.sim->sync());
    rig.sim->clearLog();
    QVERIFY(rig.put(13, 0, {"INC", badRegister ? "99999999" : "1000", "", "", ""}));
    QVERIFY(rig.put(20, 1, {"INC", secondRegister ? "99999999" : "2000", "", "", ""}));
    if (badParameter)
        g.ParamTable[1][0] = QStringLiteral("abc");
    g.TransferResult = 0;

    rig.main->mnuZT260DoAll->trigger();
    QCOMPARE(rig.dialogs.texts(), told);
    QCOMPARE(rig.received(), QStringList());
    for (QChar letter : {u'X', u'Y'})
        QCOMPARE(rig.sim->parameter(letter, QStringLiteral("RAT")), std::optional<quint32>(0x0BAD));
    QCOMPARE(changedFromOld(*rig.sim), QStringList());
    QCOMPARE(g.TransferResult, badRegister ? 13 + 2001 : 0);
    QVERIFY(!LineHeld());
    QVERIFY(!LoadedMessageWindow());

    // Mended: the parameters, then the program.
    QVERIFY(rig.put(13, 0, {"INC", "1000", "", "", ""}));
    QVERIFY(rig.put(20, 1, {"INC", "2000", "", "", ""}));
    g.ParamTable[1][0] = QStringLiteral("1");
    rig.dialogs.clear();
    rig.main->mnuZT260DoAll->trigger();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Download Complete!!"});
    const QStringList rx = rig.received();
    QVERIFY(rx.indexOf(QStringLiteral("SET Y")) >= 0);
    QVERIFY(rx.indexOf(QStringLiteral("SET Y")) < rx.indexOf(QStringLiteral("IXS X0,C0000000")));
    QCOMPARE(rig.sim->parameter(u'Y', QStringLiteral("RAT")), std::optional<quint32>(1));
    QCOMPARE(rig.sim->registerWord('X', 13), std::optional<quint32>(0x3E8));
    QCOMPARE(rig.sim->registerWord('Y', 20), std::optional<quint32>(0x7D0));
    checkEnded(rig);
}

// The 4-axis DownLoad "All" sends the parameters, then opens the download
// window: a download refused there says that the parameters went and the
// program did not. A window opened from the Program menu still says that
// nothing was sent.
void TestTransfer2::fourAxisAllRefusedAfterParameters()
{
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    SendableParameters();
    QVERIFY(rig.put(13, 0, {"INC", "99999999", "", "", ""}));
    frmMain &m = *rig.main;
    m.mnuZT260DoAll->trigger();
    QVERIFY(rig.received().contains(QStringLiteral("SET U")));
    QCOMPARE(rig.dialogs.texts(), QStringList());

    auto startX = [&] {
        frmSendPrg *w = SendPrgWindow();
        QVERIFY(w);
        rig.sim->clearLog();
        rig.dialogs.clear();
        w->AllOpt[0]->click();
        w->Start_botton->click();
        QVERIFY(!SendPrgWindow());
        QVERIFY(!rig.received().join(u' ').contains(QStringLiteral("PRX")));
    };
    const QString x13 = QStringLiteral("ERROR :: X axis / Reg No. 13\nDATA \"99999999\" of INC cannot be sent: divided "
                                       "by the factor 1 of the axis's unit it is beyond the -8388608 to 8388607 "
                                       "pulses the unit takes.\n");
    startX();
    QCOMPARE(rig.dialogs.texts(),
             (QStringList{x13 + "The parameters were sent, the program was not.", "Download Error!!"}));

    m.mnuZT260DoProgItem[1]->trigger();
    startX();
    QCOMPARE(rig.dialogs.texts(), (QStringList{x13 + "Nothing was sent.", "Download Error!!"}));
}

// What the 4-axis "All" entries are called for the operator while their
// program window waits for Start.
QString allWaiting(bool download)
{
    return download
               ? QStringLiteral("The DownLoad \"All\" (its program waits for Start in the \"Download Program\" window)")
               : QStringLiteral("The UpLoad \"ALL\" (its program waits for Start in the \"Upload Program\" window)");
}

// The program window of the 4-axis "All" entry, open after its parameters.
TransferWindow *allWindow(bool download)
{
    return download ? static_cast<TransferWindow *>(SendPrgWindow()) : RecvPrgWindow();
}

// The first lines of what an "All" entry ended after its parameters says.
QString parametersWent(bool download)
{
    return download ? QStringLiteral("The parameters went to the unit and it took them.\n")
                    : QStringLiteral("The parameters were read from the unit: the parameter tables hold what it "
                                     "sent.\n");
}

// Every later store into program register `reg` is refused by the database;
// Y register `reg` of the unit holds JMP 1, so that its upload has something
// to store.
void refuseStoresTo(TransferRig &rig, int reg)
{
    const ProgramTable &table = rig.table;
    rig.sim->control(QStringLiteral("reg Y %1 C1000001").arg(reg));
    QVERIFY(rig.sim->sync());
    RefuseStoresTo(table.FilePath(), ProgramTableName(table.Kind()), reg);
}

// The box of an upload whose store into Y register `reg` (of 0 to ...) the
// database refused.
QString yNotStored(const ProgramTable &table, int reg)
{
    return QStringLiteral("Y axis : Reg No. %1 was read from the unit but cannot be stored:\nThe database file %2 "
                          "cannot be written.\nSQLite: register locked\nReg No. 0 to %3 of the Y axis are stored; "
                          "the rest is not.")
        .arg(reg)
        .arg(QDir::toNativeSeparators(table.FilePath()))
        .arg(reg - 1);
}

void TestTransfer2::fourAxisAllKeepsOneUnitAndSetup_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("DownLoad All") << true;
    QTest::newRow("UpLoad ALL") << false;
}

// A second unit on Com2, and the scale window with X in mm at 0.001 mm a
// pulse, OK not pressed. Between the parameters of a 4-axis "All" entry and
// the Start of its program window, Scale OK, Com > Port > Com2 and Com >
// Speed are refused, naming the entry; Start then sends the program to the
// first unit, in pulses, or reads it from that unit, in pulses. Once the
// entry has ended the same OK takes.
void TestTransfer2::fourAxisAllKeepsOneUnitAndSetup()
{
    QFETCH(bool, download);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    UnitSim second({"--model", "4"}, 2);
    QVERIFY(second.isReady());
    SendableParameters();
    // INC 1000 goes to the first unit, or comes from it; the unit on Com2
    // holds INC 2000.
    for (int reg = 0; reg <= 9; ++reg) {
        if (download) {
            QVERIFY(rig.put(reg, 0, {"INC", "1000", "", "", ""}));
            continue;
        }
        rig.sim->control(QStringLiteral("reg X %1 000003E8").arg(reg));
        second.control(QStringLiteral("reg X %1 000007D0").arg(reg));
    }
    QVERIFY(rig.sim->sync() && second.sync());
    frmMain &m = *rig.main;
    QPointer<frmScaleSetup> scale = ShowScaleSetupWindow();
    QVERIFY(scale);
    (*scale->options(0))[1]->click();
    (*scale->boxes(0))[1]->setText(QStringLiteral("0.001"));

    (download ? m.mnuZT260DoAll : m.mnuZT260UpAll)->trigger();
    TransferWindow *w = allWindow(download);
    QVERIFY(w);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    const QStringList parameters = rig.received();
    // The last line of the parameters.
    QVERIFY(parameters.contains(download ? QStringLiteral("SET U") : QStringLiteral("OFS U")));
    QVERIFY(!parameters.join(u' ').contains(QStringLiteral("PRX")));
    QVERIFY(TransferRunning());
    rig.dialogs.clear();
    QTest::mouseClick(scale->OkButton, Qt::LeftButton);
    m.mnuComItem[1]->trigger();
    m.mnuBPS[1]->trigger();
    const QString refused =
        allWaiting(download) + QStringLiteral(" is running: nothing was changed.\nTry again once it has ended.");
    QCOMPARE(rig.dialogs.texts(), (QStringList{refused, refused, refused}));
    QCOMPARE(g.ScaleSel[0], int16_t(0));
    QCOMPARE(m.MSComm1->CommPort(), 1);
    QVERIFY(m.mnuComItem[0]->isChecked() && !m.mnuComItem[1]->isChecked() && m.mnuBPS[2]->isChecked());

    rig.sim->clearLog();
    rig.dialogs.clear();
    w->SelectOpt[0]->click();
    w->Text1[0]->setText(QStringLiteral("0"));
    w->Text2[0]->setText(QStringLiteral("9"));
    w->Start_botton->click();
    QCOMPARE(rig.dialogs.texts(), QStringList{download ? "Download Complete!!" : "Upload Complete!!"});
    QCOMPARE(rig.received().size(), 10);
    for (int reg = 0; reg <= 9; ++reg) {
        if (download)
            QCOMPARE(rig.sim->registerWord('X', reg), std::optional<quint32>(1000));
        else
            QCOMPARE(rig.axis(reg, 0), (ClipRow{"INC", "1000", "1", "0", ""}));
    }
    QVERIFY(second.sync());
    QCOMPARE(second.rxLines(), QStringList());
    QVERIFY(!TransferRunning());

    QTest::mouseClick(scale->OkButton, Qt::LeftButton);
    QCOMPARE(g.ScaleSel[0], int16_t(1));
    delete scale;
}

void TestTransfer2::fourAxisAllEndsSayingWhatWent_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("how");
    for (const bool download : {true, false})
        for (const char *how : {"window Cancel", "window close box", "File Exit, Yes", "Start, then Cancel at Y"})
            QTest::addRow("%s, %s", download ? "DownLoad All" : "UpLoad ALL", how)
                << download << QString::fromLatin1(how);
    // An upload's failure is told at its register, with no closing message
    // of its own.
    QTest::newRow("UpLoad ALL, Start, then Y 20 not stored") << false << QStringLiteral("Start, Y 20 not stored");
}

// The parameters of a 4-axis "All" entry went (to the unit, or from it into
// the tables); however its program window ends, the operator is told that
// they went and what of the program did and did not.
void TestTransfer2::fourAxisAllEndsSayingWhatWent()
{
    QFETCH(bool, download);
    QFETCH(QString, how);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect({"--delay", "5"}));
    SendableParameters();
    frmMain &m = *rig.main;
    (download ? m.mnuZT260DoAll : m.mnuZT260UpAll)->trigger();
    TransferWindow *w = allWindow(download);
    QVERIFY(w);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    rig.sim->clearLog();
    // What was told by the time the program ends.
    static std::optional<QStringList> toldAtEnd;
    static ScriptedDialogs *dialogs = nullptr;
    toldAtEnd.reset();
    dialogs = &rig.dialogs;
    SetEndProgramHook([] { toldAtEnd = dialogs->texts(); });
    const QString went = parametersWent(download);
    const QString notDone = download ? QStringLiteral("The program was not sent: the unit keeps its program as it was.")
                                     : QStringLiteral("The program was not read: the program table is as it was.");

    QStringList told;
    if (how == u"window Cancel") {
        w->Cancel_botton->click();
        told << went + notDone;
    } else if (how == u"window close box") {
        w->close();
        told << went + notDone;
    } else if (how == u"File Exit, Yes") {
        rig.dialogs.answer(MsgResult::Yes);
        m.mnufileitem[7]->trigger();
        QVERIFY(toldAtEnd);
        QCOMPARE(rig.dialogs.shown().first().waits, true);   // nothing ran that a box could hold
        told << allWaiting(download)
                    + QStringLiteral(" is running.\nEnd it and close the program?\n"
                                     "(No: it goes on to its end, and the program stays open.)")
             << allWaiting(download) + QStringLiteral(" was ended to close the program.\n") + went + notDone;
    } else {
        w->SelectOpt[0]->click();
        w->Text1[0]->setText(QStringLiteral("0"));
        w->Text2[0]->setText(QStringLiteral("9"));
        w->SelectOpt[1]->click();
        w->Text1[1]->setText(QStringLiteral("0"));
        w->Text2[1]->setText(QStringLiteral("99"));
        const bool cancel = how == u"Start, then Cancel at Y";
        if (cancel)
            rig.sim->watchLog([&](const QString &line) {
                if (line == u"RX PRY 20" || line.startsWith(u"RX PRY 20,"))
                    CancelInDialog(MsgPrgDoUpWindow(), false);
            });
        else
            refuseStoresTo(rig, 20);
        w->Start_botton->click();
        rig.sim->watchLog({});
        const QStringList y = rig.received().filter(QStringLiteral("PRY "));
        if (cancel) {
            // Every Y register sent was answered: the cancel finished the
            // one in flight.
            QVERIFY(y.size() > 20 && y.size() < 100);
            told << QStringLiteral("Cancel!\n") + went
                        + (download ? QStringLiteral("The unit holds the new program in X axis Reg No. 0 to 9, Y axis "
                                                     "Reg No. 0 to %1; it keeps its old program in Y axis Reg No. %2 "
                                                     "to 99.")
                                    : QStringLiteral("The program table holds what was read from the unit in X axis "
                                                     "Reg No. 0 to 9, Y axis Reg No. 0 to %1; it keeps what it held "
                                                     "in Y axis Reg No. %2 to 99."))
                               .arg(y.size() - 1)
                               .arg(y.size());
        } else {
            QVERIFY(y.size() > 20 && y.size() < 100);
            told << yNotStored(rig.table, 20)
                 << went
                        + QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 "
                                         "to 9, Y axis Reg No. 0 to 19; it keeps what it held in Y axis Reg No. 20 "
                                         "to 99.");
        }
    }
    QCOMPARE(toldAtEnd.value_or(rig.dialogs.texts()), told);
    QVERIFY(!SendPrgWindow() && !RecvPrgWindow());
    QVERIFY(!LineHeld());
    SetEndProgramHook(nullptr);
}

void TestTransfer2::twoAxisAllEndsSayingWhatWent_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("how");
    for (const bool download : {true, false})
        for (const char *how : {"wait window Cancel", "wait window close box", "File Exit, Yes"})
            QTest::addRow("%s, %s", download ? "DownLoad All" : "UpLoad ALL", how)
                << download << QString::fromLatin1(how);
    QTest::newRow("UpLoad ALL, Y 10 not stored") << false << QStringLiteral("Y 10 not stored");
}

// The parameters of a 2-axis "All" entry went (to the unit, or from it into
// the tables), and its program went as far as Y register k, which the unit
// left unanswered (or whose store the database refused). However the
// program part then ends, the operator is told that the parameters went and
// what of the program did and did not.
void TestTransfer2::twoAxisAllEndsSayingWhatWent()
{
    QFETCH(bool, download);
    QFETCH(QString, how);
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    SendableParameters();
    frmMain &m = *rig.main;
    static std::optional<QStringList> toldAtEnd;
    static ScriptedDialogs *dialogs = nullptr;
    toldAtEnd.reset();
    dialogs = &rig.dialogs;
    SetEndProgramHook([] { toldAtEnd = dialogs->texts(); });
    if (how == u"File Exit, Yes")
        rig.dialogs.answer(MsgResult::Yes);

    // Silent from Y register 10 on; the first register it leaves unanswered
    // is the one in flight when the operator acts.
    const QString command = download ? QStringLiteral("IXS Y") : QStringLiteral("IXR Y");
    int unanswered = -1;
    bool noWaitWindow = false;
    const bool notStored = how == u"Y 10 not stored";
    if (notStored) {
        refuseStoresTo(rig, 10);
        unanswered = 10;
    } else {
        rig.sim->watchLog([&](const QString &line) {
            const QString tenth = QStringLiteral("RX ") + command + QStringLiteral("10");
            if (line == tenth || line.startsWith(tenth + u','))
                rig.sim->control(QStringLiteral("silent on"));
            if (!line.startsWith(QStringLiteral("NOREPLY ") + command) || unanswered >= 0)
                return;
            unanswered = line.mid(13).section(u',', 0, 0).toInt();
            frmMessage *wait = LoadedMessageWindow();
            if (how == u"File Exit, Yes")
                m.mnufileitem[7]->trigger();
            else if (!wait)
                noWaitWindow = true;
            else if (how == u"wait window close box")
                wait->close();
            else
                wait->cmdCancel->click();
        });
    }
    (download ? m.mnuZT260DoAll : m.mnuZT260UpAll)->trigger();
    rig.sim->watchLog({});
    SetEndProgramHook(nullptr);
    QVERIFY(!noWaitWindow);

    QVERIFY(unanswered >= 10 && unanswered < kLast);
    QVERIFY(rig.received().contains(download ? QStringLiteral("SET Y") : QStringLiteral("IXR Y71")));
    const QString went =
        parametersWent(download)
        + (download ? QStringLiteral("The unit holds the new program in X axis Reg No. 0 to 53, Y axis Reg No. 0 to "
                                     "%1; Y axis Reg No. %2 was sent, but no matching echo came back; it keeps its "
                                     "old program in Y axis Reg No. %3 to 53.")
                          .arg(unanswered - 1)
                          .arg(unanswered)
                          .arg(unanswered + 1)
                    : QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 to 53, "
                                     "Y axis Reg No. 0 to %1; it keeps what it held in Y axis Reg No. %2 to 53.")
                          .arg(unanswered - 1)
                          .arg(unanswered));
    const QString name = download ? QStringLiteral("The program download") : QStringLiteral("The program upload");
    if (how == u"File Exit, Yes") {
        QVERIFY(toldAtEnd);
        QCOMPARE(*toldAtEnd, (QStringList{name + " is running.\nEnd it and close the program?\n"
                                                 "(No: it goes on to its end, and the program stays open.)",
                                          name + " was ended to close the program.\n" + went}));
    } else {
        QVERIFY(!toldAtEnd);
        const QStringList told = notStored ? QStringList{yNotStored(rig.table, 10), went}
                                           : QStringList{"Cancel!\n" + went};
        QCOMPARE(rig.dialogs.texts(), told);
    }
    // Nothing was asked after the register left unanswered.
    const QString next = command + QString::number(unanswered + 1);
    for (const QString &line : programLines(rig.received()))
        QVERIFY2(notStored || (line != next && !line.startsWith(next + u',')), qPrintable(line));
    checkEnded(rig);
}

void TestTransfer2::downloadUnderLock_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("outcome");
    const QString none = QStringLiteral("Nothing was sent.");
    QTest::newRow("2-axis, File menu, All") << UnitKind::TwoAxis << "menu" << none;
    QTest::newRow("2-axis, DownLoad All") << UnitKind::TwoAxis << "all"
                                          << "Nothing was sent: neither the parameters nor the program.";
    QTest::newRow("2-axis editor's DownLoad") << UnitKind::TwoAxis << "editor" << none;
    QTest::newRow("4-axis, the download window") << UnitKind::FourAxis << "menu" << none;
    QTest::newRow("4-axis, DownLoad All") << UnitKind::FourAxis << "all"
                                          << "The parameters were sent, the program was not.";
}

// Another program holds the program database: the download is refused
// before its first register, saying that the program could not be read and
// why, in SQLite's words; no register is blamed. Once the lock is let go,
// the same entry sends the program.
void TestTransfer2::downloadUnderLock()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, entry);
    QFETCH(QString, outcome);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    SendableParameters();
    QVERIFY(rig.put(0, 0, {"JMP", "5", "", "", ""}));
    frmPrgEdit *editor = entry == u"editor" ? ShowPrgEdit() : nullptr;
    // The editor shows the program before the lock is taken.
    if (editor)
        QVERIFY(QTest::qWaitForWindowActive(editor, kEventWaitMs));
    const QStringList asked = editor ? QStringList{"Start DownLoad ?"} : QStringList{};
    auto download = [&] {
        rig.sim->clearLog();
        rig.dialogs.clear();
        if (editor) {
            editor->DownLoad->trigger();
        } else if (kind == UnitKind::TwoAxis) {
            if (entry == u"all")
                rig.main->mnuZT260DoAll->trigger();
            else
                runMenu(*rig.main, true, 0);
        } else {
            (entry == u"all" ? rig.main->mnuZT260DoAll : rig.main->mnuZT260DoProgItem[1])->trigger();
            frmSendPrg *w = SendPrgWindow();
            QVERIFY(w);
            w->AllOpt[0]->click();
            w->Start_botton->click();
            QVERIFY(!SendPrgWindow());
        }
    };
    auto programSent = [&] {
        const QString head = kind == UnitKind::TwoAxis ? QStringLiteral("IXS ") : QStringLiteral("PRX ");
        return !rig.received().filter(head).isEmpty();
    };

    HeldLock lock(rig.table.FilePath(), LockKind::Exclusive);
    QVERIFY(lock.held());
    download();
    const QString read = ProgramHeldText(rig.table.FilePath()) + u'\n';
    QCOMPARE(rig.dialogs.texts(), asked + (QStringList{read + outcome, "Download Error!!"}));
    QVERIFY(!programSent());

    lock.release();
    download();
    QCOMPARE(rig.dialogs.texts(), asked + QStringList{"Download Complete!!"});
    QVERIFY(programSent());
    QCOMPARE(rig.sim->registerWord('X', 0), std::optional<quint32>(0xC1000005));
}

void TestTransfer2::uploadStoredOnceCauseGone_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");   // in the refusal; empty: nothing is refused
    for (UnitKind kind : {UnitKind::TwoAxis, UnitKind::FourAxis}) {
        const char *model = kind == UnitKind::TwoAxis ? "2-axis" : "4-axis";
        QTest::addRow("%s, read-only from the start, then writable", model)
            << kind << "read-only" << "cannot be written: it is read-only";
        QTest::addRow("%s, held by another program, then let go", model)
            << kind << "locked" << "cannot be written: it is in use by another program";
        QTest::addRow("%s, replaced by a rename", model) << kind << "replaced" << "";
    }
}

// A program database refused for a cause stays refused no longer than the
// cause: the next upload once it has gone is stored, in the file that then
// stands under the name, with no new start.
void TestTransfer2::uploadStoredOnceCauseGone()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, cause);
    QFETCH(QString, told);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    const QString path = rig.table.FilePath();
    rig.sim->control(QStringLiteral("reg X 2 C1000007"));
    QVERIFY(rig.sim->sync());
    auto upload = [&] {
        rig.dialogs.clear();
        if (kind == UnitKind::TwoAxis) {
            runMenu(*rig.main, false, 1);
            return;
        }
        rig.main->mnuZT260UpProgitem[1]->trigger();
        TransferWindow *w = RecvPrgWindow();
        QVERIFY(w);
        w->SelectOpt[0]->click();
        w->Text1[0]->setText(QStringLiteral("0"));
        w->Text2[0]->setText(QStringLiteral("3"));
        w->Start_botton->click();
        QVERIFY(!RecvPrgWindow());
    };
    const auto writable = QFile::permissions(path);
    std::optional<HeldLock> lock;
    if (cause == u"read-only") {
        // As at start-up: the file is opened after it was made read-only.
        CloseDatabase(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else if (cause == u"locked") {
        lock.emplace(path, LockKind::Writing);
        QVERIFY(lock->held());
    } else {
        const QString copy = path + QStringLiteral(".copy");
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(copy, path));
    }
    if (!told.isEmpty()) {
        upload();
        QVERIFY2(rig.dialogs.texts().join(u'\n').contains(told), qPrintable(rig.dialogs.texts().join(u'\n')));
        QCOMPARE(rig.axis(2, 0), ClipRow{});
        QVERIFY(QFile::setPermissions(path, writable));
        lock.reset();
    }
    upload();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Upload Complete!!"});
    QCOMPARE(rig.axis(2, 0), (ClipRow{"JMP", "7", "", "", ""}));
    QCOMPARE(RawQuery(path, QStringLiteral("SELECT X_CMD FROM %1 WHERE Pos = 2").arg(ProgramTableName(kind))),
             QStringList{"JMP"});
}

void TestTransfer2::unsendableDataNotSent_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("fromDataFile");   // else the database was made by hand
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("dat");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("mended");      // DATA that goes, and its word
    QTest::addColumn<quint32>("word");
    for (const UnitKind kind : {UnitKind::FourAxis, UnitKind::TwoAxis}) {
        const bool four = kind == UnitKind::FourAxis;
        for (const bool file : {false, true}) {
            const char *model = four ? "4-axis" : "2-axis";
            const char *from = file ? "a data file" : "a hand-made database";
            // The unit would keep the register's low bits and jump elsewhere.
            const QString beyond = four ? QStringLiteral("51500") : QStringLiteral("54");
            QTest::addRow("%s, %s, a register the unit lacks", model, from)
                << kind << file << "JMP" << beyond
                << QStringLiteral("it names register %1, and the unit's registers are 0 to %2.")
                       .arg(beyond, four ? QStringLiteral("1999") : QStringLiteral("53"))
                << "12" << quint32(0xC100000C);
            // The grid shows the whole text; its leading number is not it.
            QTest::addRow("%s, %s, letters after a jump's register", model, from)
                << kind << file << "JMP" << "12abc" << "it must be a number from 0 to 16777215." << " 12 "
                << quint32(0xC100000C);
        }
    }
    QTest::addRow("2-axis, a move with letters after its pulses")
        << UnitKind::TwoAxis << false << "INC" << "12abc" << "it is no number." << "1.5" << quint32(2);
    QTest::addRow("2-axis, a count that is no number")
        << UnitKind::TwoAxis << true << "CNT" << "abc" << "it is no number." << "" << quint32(0xC9000000);
    QTest::addRow("4-axis, a bit with letters after it")
        << UnitKind::FourAxis << true << "MOV" << "1abc" << "it must be 0 or 1." << "" << quint32(0xD5000000);
    QTest::addRow("4-axis, a speed with a second sign")
        << UnitKind::FourAxis << false << "SPD" << "+-500" << "it must be a number from 0 to 16777215." << "500"
        << quint32(0xD70001F4);
}

// A register whose DATA the unit cannot take as the editor shows it, typed
// nowhere but brought in by a data file or a database made by hand, is
// refused by the download before its first register, naming the register
// and the text; nothing reaches the unit at the line's real pace. Mended,
// the register goes out.
void TestTransfer2::unsendableDataNotSent()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, fromDataFile);
    QFETCH(QString, cmd);
    QFETCH(QString, dat);
    QFETCH(QString, cause);
    QFETCH(QString, mended);
    QFETCH(quint32, word);
    TransferRig rig(kind);
    QVERIFY(rig.connect({"--pace"}));
    RawSql(rig.table.FilePath(), {QStringLiteral("UPDATE %1 SET X_CMD = '%2', X_DAT = '%3' WHERE Pos = 5")
                                      .arg(ProgramTableName(kind), cmd, dat)});
    if (fromDataFile) {
        const QString file = rig.home.file(QStringLiteral("data.zqd"));
        QCOMPARE(SaveDataFile(file), std::nullopt);
        QVERIFY(rig.put(5, 0, ClipRow{}));
        QCOMPARE(LoadDataFile(file).notLoaded, QStringList());
    }
    QCOMPARE(rig.axis(5, 0), (ClipRow{cmd, dat, "", "", ""}));
    rig.sim->control(QStringLiteral("reg X 5 C1000001"));
    QVERIFY(rig.sim->sync());
    rig.sim->clearLog();

    // The 2-axis unit takes its X axis whole; the 4-axis window X's first
    // registers (the check covers whatever range is chosen).
    auto download = [&] {
        rig.dialogs.clear();
        if (kind == UnitKind::TwoAxis) {
            runMenu(*rig.main, true, 1);
            return;
        }
        rig.main->mnuZT260DoProgItem[1]->trigger();
        frmSendPrg *w = SendPrgWindow();
        QVERIFY(w);
        w->SelectOpt[0]->click();
        w->Text1[0]->setText(QStringLiteral("0"));
        w->Text2[0]->setText(QStringLiteral("9"));
        w->Start_botton->click();
    };
    download();
    QCOMPARE(rig.dialogs.texts(),
             (QStringList{QStringLiteral("ERROR :: X axis / Reg No. 5\nDATA \"%1\" of %2 cannot be sent: %3\nNothing was sent.")
                              .arg(dat, cmd, cause),
                          "Download Error!!"}));
    const QString writesX = kind == UnitKind::TwoAxis ? QStringLiteral("IXS") : QStringLiteral("PRX");
    QVERIFY(rig.received().filter(writesX).isEmpty());
    QCOMPARE(rig.sim->registerWord('X', 5), std::optional<quint32>(0xC1000001));

    QVERIFY(rig.put(5, 0, {cmd, mended, "", "", ""}));
    download();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Download Complete!!"});
    QVERIFY(rig.received().filter(writesX).size() >= 6);
    QCOMPARE(rig.sim->registerWord('X', 5), std::optional<quint32>(word));
}

void TestTransfer2::editorDownloadAfterAFailedRead_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addRow("2-axis editor") << UnitKind::TwoAxis;
    QTest::addRow("4-axis editor") << UnitKind::FourAxis;
}

// An open editor whose reading of the table failed (another program held
// it when an upload asked the editor to read it again) shows nothing and
// sends nothing: its DownLoad reads the table again first and goes on only
// once the editor shows it, so what goes out is what the operator sees.
void TestTransfer2::editorDownloadAfterAFailedRead()
{
    QFETCH(UnitKind, kind);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    const QStringList cmds{"INC", "INC", "INC", "END"};
    const QStringList dats{"100", "200", "300", ""};
    for (int reg = 0; reg < 4; ++reg)
        QVERIFY(rig.put(reg, 0, {cmds[reg], dats[reg], "", "", ""}));
    const auto editor = showEditor(kind);
    ProgramGridModel *grid = editor.first;
    QAction *download = editor.second;
    QVERIFY(grid && download);
    const QString unread = ProgramHeldText(rig.table.FilePath());
    auto shown = [&] {
        QStringList rows;
        for (int reg = 0; reg < 4; ++reg)
            rows << grid->Text(RowOfRegister(reg), 1) + u' ' + grid->Text(RowOfRegister(reg), 2);
        return rows;
    };
    const QStringList program{"INC 100", "INC 200", "INC 300", "END "};
    QCOMPARE(shown(), program);

    HeldLock lock(rig.table.FilePath(), LockKind::Exclusive);
    QVERIFY(lock.held());
    rig.table.RequestRefresh();
    QCOMPARE(rig.dialogs.texts(), QStringList{unread});
    QCOMPARE(shown(), (QStringList{" ", " ", " ", " "}));
    rig.sim->clearLog();
    download->trigger();
    QCOMPARE(rig.dialogs.texts(), (QStringList{unread, unread}));
    QVERIFY(!SendPrgWindow());
    QCOMPARE(rig.received(), QStringList());

    lock.release();
    rig.dialogs.clear();
    QStringList shownAtQuestion;
    rig.dialogs.onShow = [&](const QString &text) {
        if (text == u"Start DownLoad ?")
            shownAtQuestion = shown();
    };
    download->trigger();
    rig.dialogs.onShow = {};
    QCOMPARE(shown(), program);
    if (kind == UnitKind::TwoAxis) {
        QCOMPARE(shownAtQuestion, program);
        QCOMPARE(rig.dialogs.texts(), (QStringList{"Start DownLoad ?", "Download Complete!!"}));
        QCOMPARE(programLines(rig.received()).mid(0, 4),
                 (QStringList{"IXS X0,00000064", "IXS X1,000000C8", "IXS X2,0000012C", "IXS X3,FF000000"}));
    } else {
        QCOMPARE(rig.dialogs.texts(), QStringList());
        QVERIFY(SendPrgWindow());
        SendPrgWindow()->close();
    }
}

void TestTransfer2::editorDownloadAfterAChangeElsewhere_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("replace");   // another file renamed over it, else stored into it
    QTest::addRow("2-axis editor, stored into") << UnitKind::TwoAxis << false;
    QTest::addRow("2-axis editor, replaced") << UnitKind::TwoAxis << true;
    QTest::addRow("4-axis editor, stored into") << UnitKind::FourAxis << false;
    QTest::addRow("4-axis editor, replaced") << UnitKind::FourAxis << true;
}

// Another program changed the program file under an open editor: the
// editor's DownLoad shows the program as stored before it asks or opens
// its window, so what goes out is what the operator sees.
void TestTransfer2::editorDownloadAfterAChangeElsewhere()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, replace);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    QVERIFY(rig.put(0, 0, {"INC", "100", "", "", ""}));
    QVERIFY(rig.put(1, 0, {"END", "", "", "", ""}));
    const auto editor = showEditor(kind);
    ProgramGridModel *grid = editor.first;
    QAction *download = editor.second;
    QVERIFY(grid && download);
    auto shown = [&] { return grid->Text(RowOfRegister(0), 1) + u' ' + grid->Text(RowOfRegister(0), 2); };
    QCOMPARE(shown(), QStringLiteral("INC 100"));

    StoreElsewhere(rig.table.FilePath(),
                   {QStringLiteral("UPDATE %1 SET X_DAT = '999' WHERE Pos = 0").arg(ProgramTableName(kind))}, replace);
    rig.sim->clearLog();
    QString shownAtQuestion;
    rig.dialogs.onShow = [&](const QString &text) {
        if (text == u"Start DownLoad ?")
            shownAtQuestion = shown();
    };
    download->trigger();
    rig.dialogs.onShow = {};
    QCOMPARE(shown(), QStringLiteral("INC 999"));
    if (kind == UnitKind::TwoAxis) {
        QCOMPARE(shownAtQuestion, QStringLiteral("INC 999"));
        QCOMPARE(rig.dialogs.texts(), (QStringList{"Start DownLoad ?", "Download Complete!!"}));
        QCOMPARE(programLines(rig.received()).mid(0, 2), (QStringList{"IXS X0,000003E7", "IXS X1,FF000000"}));
    } else {
        QCOMPARE(rig.dialogs.texts(), QStringList());
        QVERIFY(SendPrgWindow());
        SendPrgWindow()->close();
    }
}

QTEST_MAIN(TestTransfer2)
#include "test_transfer2.moc"
