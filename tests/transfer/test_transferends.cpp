// How a program transfer of either model ends when something else happens
// meanwhile: the program ends during an upload, the line hangs up, the unit
// stays silent, the operator starts a second transfer, or changes what the
// transfer reads or writes (the scale, the port, the line speed, the
// program by an editor or by teaching, a data file save): every change is
// refused, told, and the transfer runs whole.

#include "RawSql.h"
#include "StopRoads.h"
#include "TransferRig.h"
#include "Waits.h"
#include "datafile/frmFile.h"
#include "link/LineOwner.h"
#include "mainwin/SmallDialogs.h"
#include "mainwin/frmMain.h"
#include "params/frmDataGrid1.h"
#include "params/frmScaleSetup.h"
#include "platform/StopReach.h"
#include "platform/AppInfo.h"
#include "platform/MSComm.h"
#include "platform/frmMessage.h"
#include "program/ProgramTable.h"
#include "program/frmPrgEdit.h"
#include "program/frmPrgEdit2.h"
#include "shared/Shared.h"
#include "transfer/ProgramTransfer.h"
#include "transfer/frmMsgPrgDoUp.h"
#include "transfer/frmRecvPrg.h"
#include "transfer/frmSendPrg.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(UnitKind)

namespace {

// The refusal of a second transfer names the one running.
QString refusedBy(const QString &transfer)
{
    return transfer + QStringLiteral(" is using the line: nothing was started.");
}

// Run in place of the program's end.
std::function<void()> atProgramEnd;
void programEnds()
{
    if (atProgramEnd)
        atProgramEnd();
}

QString readLine(UnitKind kind, int reg)
{
    return kind == UnitKind::TwoAxis ? QStringLiteral("IXR X%1").arg(reg) : QStringLiteral("PRX %1").arg(reg);
}

QString writeHead(UnitKind kind, int reg)
{
    return kind == UnitKind::TwoAxis ? QStringLiteral("IXS X%1,").arg(reg) : QStringLiteral("PRX %1,").arg(reg);
}

// X registers 0 to `count` - 1 in the unit: JMP to the register itself.
void loadJumps(TransferRig &rig, int count)
{
    for (int reg = 0; reg < count; ++reg)
        rig.sim->control(QStringLiteral("reg X %1 C1%2").arg(reg).arg(QString::number(reg, 16).toUpper(), 6, QChar(u'0')));
}

QStringList jumps(int count)
{
    QStringList out;
    for (int reg = 0; reg < count; ++reg)
        out << QStringLiteral("JMP,%1").arg(reg);
    return out;
}

// The X command and data of registers 0 to `count` - 1 as the database file
// holds them, read through a connection of its own.
QStringList storedX(TransferRig &rig, int count)
{
    const QString table = rig.kind == UnitKind::TwoAxis ? QStringLiteral("Zt260Prg") : QStringLiteral("Zt460Prg");
    return RawQuery(rig.table.FilePath(),
                    QStringLiteral("SELECT X_CMD || ',' || X_DAT FROM %1 WHERE Pos < %2 ORDER BY Pos").arg(table).arg(count));
}

// The X axis, registers 0 to `last` (0 to 53 on the 2-axis unit): from the
// main window's menu on the 2-axis unit, from the transfer window on the
// 4-axis unit. Returns once the transfer has ended.
void transferX(TransferRig &rig, bool download, int last)
{
    if (rig.kind == UnitKind::TwoAxis) {
        (download ? rig.main->mnuZT260DoProgItem : rig.main->mnuZT260UpProgitem)[1]->trigger();
        return;
    }
    (download ? rig.main->mnuZT260DoProgItem : rig.main->mnuZT260UpProgitem)[1]->trigger();
    TransferWindow *w = download ? static_cast<TransferWindow *>(SendPrgWindow()) : RecvPrgWindow();
    if (!w)
        return;
    w->SelectOpt[0]->click();
    w->Text1[0]->setText(QStringLiteral("0"));
    w->Text2[0]->setText(QString::number(last));
    w->Start_botton->click();
}

// Starts the parameter transfer `what` names from the main window's menus
// or the parameter grid; false when it names none of them.
bool startParameterTransfer(frmMain &m, const QString &what)
{
    if (what == u"parameter DownLoad All") {
        m.mnuZT260DoParamItem[0]->trigger();
    } else if (what == u"parameter UpLoad X-axis") {
        m.mnuZT260UpParamItem[1]->trigger();
    } else if (what == u"DownLoad All") {
        m.mnuZT260DoAll->trigger();
    } else if (what == u"UpLoad ALL") {
        m.mnuZT260UpAll->trigger();
    } else if (what == u"grid DownLoad" || what == u"grid UpLoad") {
        // A grid that does not open refuses nothing: the caller's check of
        // the boxes shown fails.
        if (frmDataGrid1 *grid = ShowDataGridWindow())
            (what == u"grid DownLoad" ? grid->DownLoad : grid->UpLoad)->trigger();
    } else {
        return false;
    }
    return true;
}

// The refusal of a change while the X program transfer of transferX runs.
QString changeRefused(UnitKind kind, bool download, const QString &outcome = QStringLiteral("nothing was changed."))
{
    const QString what = download ? QStringLiteral("download") : QStringLiteral("upload");
    const QString name = kind == UnitKind::TwoAxis
                             ? QStringLiteral("The program %1").arg(what)
                             : QStringLiteral("The program %1 of the \"%2 Program\" window")
                                   .arg(what, download ? QStringLiteral("Download") : QStringLiteral("Upload"));
    return name + QStringLiteral(" is running: ") + outcome + QStringLiteral("\nTry again once it has ended.");
}

// Runs the X transfer of transferX and, once the unit has received a line
// beginning with `at`, does `act` once, while the transfer waits for the
// unit's answer. Whether it acted.
bool transferXActing(TransferRig &rig, bool download, int last, const QString &at, const std::function<void()> &act)
{
    bool acted = false;
    rig.sim->watchLog([&](const QString &line) {
        if (line.startsWith(at) && !std::exchange(acted, true))
            act();
    });
    transferX(rig, download, last);
    rig.sim->watchLog({});
    return acted;
}

// The X registers transferX moves on each model.
int lastOf(UnitKind kind)
{
    return kind == UnitKind::TwoAxis ? LastRegister(UnitKind::TwoAxis) : 59;
}

// Every X register 0 to `last` in the unit: INC of 3000 pulses.
void loadMoves(TransferRig &rig, int last)
{
    for (int reg = 0; reg <= last; ++reg)
        rig.sim->control(QStringLiteral("reg X %1 00000BB8").arg(reg));
}

// The X command and data of registers 0 to `last` in the table.
QStringList tableX(TransferRig &rig, int last)
{
    QStringList out;
    for (int reg = 0; reg <= last; ++reg) {
        const ClipRow row = rig.axis(reg, 0);
        out << row[0] + u',' + row[1];
    }
    return out;
}

// The unit and the program table hold different X programs, registers 0 to
// `last`: the new one is JMP to the register itself (on the PC for a
// download, in the unit for an upload), the old one INC 3000 in the unit or
// INC 1 in the table.
bool twoPrograms(TransferRig &rig, bool download, int last)
{
    if (download) {
        loadMoves(rig, last);
        for (int reg = 0; reg <= last; ++reg)
            if (!rig.put(reg, 0, {"JMP", QString::number(reg), "", "", ""}))
                return false;
    } else {
        loadJumps(rig, last + 1);
        for (int reg = 0; reg <= last; ++reg)
            if (!rig.put(reg, 0, {"INC", "1", "", "", ""}))
                return false;
    }
    return rig.sim->sync();
}

// What the unit or the table holds of twoPrograms once X registers 0 to
// `done` - 1 went and the rest to `last` did not, as a transfer tells it.
QString heldText(bool download, int done, int last)
{
    const QString range = QStringLiteral("X axis Reg No. 0 to %1").arg(done - 1);
    const QString rest = QStringLiteral("X axis Reg No. %1 to %2").arg(done).arg(last);
    return download ? QStringLiteral("The unit holds the new program in %1; it keeps its old program in %2.").arg(range, rest)
                    : QStringLiteral("The program table holds what was read from the unit in %1; it keeps what it "
                                     "held in %2.")
                          .arg(range, rest);
}

// Whether the unit (download) or the database file (upload) holds the new
// program of twoPrograms in X registers 0 to `done` - 1 and the old one in
// the rest to `last`.
bool holdsNewUpTo(TransferRig &rig, bool download, int done, int last)
{
    if (!download)
        return storedX(rig, last + 1) == jumps(done) + QStringList(last + 1 - done, QStringLiteral("INC,1"));
    for (int reg = 0; reg <= last; ++reg)
        if (rig.sim->registerWord('X', reg) != std::optional<quint32>(reg < done ? 0xC1000000u + quint32(reg) : 0xBB8u))
            return false;
    return true;
}

// Whether the wait window of a running transfer stands with its Cancel.
bool waitWindowWithCancel(UnitKind kind)
{
    if (kind == UnitKind::TwoAxis) {
        const frmMessage *w = LoadedMessageWindow();
        return w && w->isVisible() && w->cmdCancel->isVisible();
    }
    const frmMsgPrgDoUp *d = MsgPrgDoUpWindow();
    return d && d->isVisible() && d->CancelBotton->isVisible();
}

// The rig's scripted dialogs, but what is told or asked without waiting is
// shown in real boxes that block nothing, left standing for the test to
// look at and answer. The rig's dialogs come back when it goes.
class FreeBoxes : public DialogService
{
public:
    explicit FreeBoxes(ScriptedDialogs &scripted) : m_scripted(scripted) { SetDialogs(this); }
    ~FreeBoxes() override { SetDialogs(&m_scripted); }
    MsgResult message(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon) override
    {
        return m_scripted.message(text, title, buttons, icon);
    }
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText,
                                 const InputCheck &check) override
    {
        return m_scripted.input(prompt, title, defaultText, check);
    }
    void tell(const QString &text, const QString &title, MsgIcon icon) override
    {
        m_scripted.tell(text, title, icon);
        m_qt.tell(text, title, icon);
    }
    void ask(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
             const std::function<void(MsgResult)> &then) override
    {
        m_scripted.tell(text, title, icon);
        m_qt.ask(text, title, buttons, icon, then);
    }

private:
    ScriptedDialogs &m_scripted;
    QtDialogs m_qt;
};

// The message boxes standing open.
QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

} // namespace

class TestTransferEnds : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void closeDuringTransfer_data();
    void closeDuringTransfer();
    void closeStopsJogBeforeTellingEnd();
    void closeDuringParameterTransfer_data();
    void closeDuringParameterTransfer();
    void lineHangsUp_data();
    void lineHangsUp();
    void unitFallsSilentMidTransfer_data();
    void unitFallsSilentMidTransfer();
    void cancelFinishesRegisterInFlight_data();
    void cancelFinishesRegisterInFlight();
    void progressCloseRefusedWhileRunning_data();
    void progressCloseRefusedWhileRunning();
    void databaseGoneDuringUpload_data();
    void databaseGoneDuringUpload();
    void timeOutQuestion_data();
    void timeOutQuestion();
    void secondTransferRefused_data();
    void secondTransferRefused();
    void openWindowNamedInRefusal_data();
    void openWindowNamedInRefusal();
    void stopDuringTransfer_data();
    void stopDuringTransfer();
    void stopOfADriveRunJustBeforeDownload_data();
    void stopOfADriveRunJustBeforeDownload();
    void scaleKeptDuringUpload();
    void lineKeptDuringDownload_data();
    void lineKeptDuringDownload();
    void fileNotSavedDuringUpload();
    void programKeptDuringUpload_data();
    void programKeptDuringUpload();
    void waitWindowOfParameterTransferKept_data();
    void waitWindowOfParameterTransferKept();
    void lineClosedUnderOpenWindow_data();
    void lineClosedUnderOpenWindow();
    void boxesHoldNothing_data();
    void boxesHoldNothing();
    void editorAsksNothingFirst();
};

void TestTransferEnds::cleanup()
{
    SetEndProgramHook(nullptr);
    atProgramEnd = {};
}

void TestTransferEnds::closeDuringTransfer_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("fileExit");   // else the main window's close box
    QTest::addColumn<bool>("endIt");      // the operator's answer
    QTest::addColumn<int>("silentAfter"); // the unit stops answering after so many lines; 0: never

    QTest::newRow("4-axis download, File Exit, Yes") << UnitKind::FourAxis << true << true << true << 0;
    QTest::newRow("4-axis download, close box, No") << UnitKind::FourAxis << true << false << false << 0;
    QTest::newRow("4-axis upload, close box, Yes") << UnitKind::FourAxis << false << false << true << 0;
    QTest::newRow("4-axis upload, File Exit, No") << UnitKind::FourAxis << false << true << false << 0;
    QTest::newRow("4-axis upload, unit silent, close box, Yes") << UnitKind::FourAxis << false << false << true << 30;
    QTest::newRow("2-axis download, close box, Yes") << UnitKind::TwoAxis << true << false << true << 0;
    QTest::newRow("2-axis upload, File Exit, Yes") << UnitKind::TwoAxis << false << true << true << 0;
    QTest::newRow("2-axis upload, close box, No") << UnitKind::TwoAxis << false << false << false << 0;
}

// The unit and the program table hold different programs; the program is
// closed while the X transfer waits for register 20 (or for the register
// the unit no longer answers). The operator is asked first, in a box that
// does not hold the transfer. No: the transfer runs whole and the program
// stays. Yes: the register in flight is finished, none after it goes, the
// operator is told exactly what the unit or the table now holds, and only
// then the program ends, with that stored.
void TestTransferEnds::closeDuringTransfer()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(bool, fileExit);
    QFETCH(bool, endIt);
    QFETCH(int, silentAfter);

    TransferRig rig(kind);
    QVERIFY(rig.connect(silentAfter ? QStringList{"--silent-after", QString::number(silentAfter)} : QStringList{}));
    frmMain &m = *rig.main;
    const int last = lastOf(kind);
    QVERIFY(twoPrograms(rig, download, last));

    bool ended = false;
    QStringList toldAtEnd, storedAtEnd;
    atProgramEnd = [&] {
        ended = true;
        toldAtEnd = rig.dialogs.texts();
        storedAtEnd = storedX(rig, last + 1);
    };
    SetEndProgramHook(programEnds);
    rig.dialogs.answer(endIt ? MsgResult::Yes : MsgResult::No);
    const int at = silentAfter ? silentAfter : 20;
    const QString head = download ? writeHead(kind, at) : readLine(kind, at);
    QVERIFY(transferXActing(rig, download, last, (silentAfter ? QStringLiteral("NOREPLY ") : QStringLiteral("RX ")) + head,
                            [&] { fileExit ? m.mnufileitem[7]->trigger() : (void)m.close(); }));

    const QString name = QStringLiteral("The program %1%2")
                             .arg(download ? QStringLiteral("download") : QStringLiteral("upload"),
                                  kind == UnitKind::TwoAxis ? QString()
                                  : download ? QStringLiteral(" of the \"Download Program\" window")
                                             : QStringLiteral(" of the \"Upload Program\" window"));
    const QString question =
        name + QStringLiteral(" is running.\nEnd it and close the program?\n(No: it goes on to its end, and the program stays open.)");
    QVERIFY(!rig.dialogs.shown().isEmpty());
    QCOMPARE(rig.dialogs.shown().first().text, question);
    QVERIFY2(!rig.dialogs.shown().first().waits, "the question held the transfer");

    const QStringList rx = rig.received();
    for (int reg = 0; reg < rx.size(); ++reg)
        QVERIFY2(download ? rx[reg].startsWith(writeHead(kind, reg)) : rx[reg] == readLine(kind, reg), qPrintable(rx[reg]));
    const QString oldRow = download ? QString() : QStringLiteral("INC,1");
    if (!endIt) {
        QVERIFY(!ended);
        QCOMPARE(rig.dialogs.texts(), (QStringList{question, download ? "Download Complete!!" : "Upload Complete!!"}));
        QCOMPARE(rx.size(), last + 1);
        if (!download)
            QCOMPARE(storedX(rig, last + 1), jumps(last + 1));
        // Once it has ended the program closes without a question.
        rig.dialogs.clear();
        m.mnufileitem[7]->trigger();
        QVERIFY(ended);
        QCOMPARE(toldAtEnd, QStringList());
        return;
    }

    QVERIFY(ended);
    // Every register before the one the transfer ended at is done, the one
    // in flight included; none after it went out.
    const int done = silentAfter ? at : int(rx.size());
    QVERIFY2(done > at || (silentAfter && done == at), qPrintable(QString::number(done)));
    QVERIFY(done <= last);
    if (silentAfter)
        QCOMPARE(rx.size(), at + 1);   // the unanswered one was the last to go out
    const QString range = QStringLiteral("X axis Reg No. 0 to %1").arg(done - 1);
    const QString rest = QStringLiteral("X axis Reg No. %1 to %2").arg(done).arg(last);
    const QString holds = download ? QStringLiteral("The unit holds the new program in %1; it keeps its old program in %2.")
                                         .arg(range, rest)
                                   : QStringLiteral("The program table holds what was read from the unit in %1; it keeps "
                                                    "what it held in %2.")
                                         .arg(range, rest);
    QCOMPARE(toldAtEnd, (QStringList{question, name + QStringLiteral(" was ended to close the program.\n") + holds}));
    if (download) {
        for (int reg = 0; reg <= last; ++reg)
            QCOMPARE(rig.sim->registerWord('X', reg),
                     std::optional<quint32>(reg < done ? 0xC1000000u + quint32(reg) : 0xBB8u));
    } else {
        QCOMPARE(storedAtEnd, jumps(done) + QStringList(last + 1 - done, oldRow));
    }
}

// A jog the program started and never stopped is stopped as soon as the
// operator chooses to close during a transfer: before the transfer's end is
// told, not once that box has been read.
void TestTransferEnds::closeStopsJogBeforeTellingEnd()
{
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    const int last = lastOf(UnitKind::FourAxis);
    loadJumps(rig, last + 1);
    SetOption(m.Option2, true);   // Continuous
    m.JogSW_Press(0);
    m.JogSW_Release(0);
    QVERIFY(rig.sim->sync());
    QVERIFY(rig.sim->rxLines().contains(QStringLiteral("JOG +X")));

    bool ended = false;
    bool told = false;
    bool stoppedWhenTold = false;
    atProgramEnd = [&] { ended = true; };
    SetEndProgramHook(programEnds);
    rig.dialogs.answer(MsgResult::Yes);
    rig.dialogs.onShow = [&](const QString &text) {
        if (!text.contains(QStringLiteral("was ended to close the program")))
            return;
        told = true;
        stoppedWhenTold = rig.sim->sync() && rig.sim->rxLines().contains(QStringLiteral("STO X"));
    };
    QVERIFY(transferXActing(rig, false, last, QStringLiteral("RX ") + readLine(UnitKind::FourAxis, 20),
                            [&] { m.mnufileitem[7]->trigger(); }));
    rig.dialogs.onShow = {};
    QVERIFY(told);
    QVERIFY(stoppedWhenTold);
    QVERIFY(ended);
}

void TestTransferEnds::closeDuringParameterTransfer_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("lastLine");   // the transfer's last command when it runs whole
    QTest::addColumn<QString>("holds");
    QTest::addColumn<bool>("chain");   // the parameters of the "All" entry
    const QString noSet = QStringLiteral("X, Y, Z and U did not take their new parameters: no SET went out for them.");
    const QString partRead =
        QStringLiteral("The parameters read before it ended are in the tables; the others keep what they held.");
    QTest::newRow("4-axis download") << UnitKind::FourAxis << true << "SET U" << noSet << false;
    QTest::newRow("2-axis upload") << UnitKind::TwoAxis << false << "IXR Y71" << partRead << false;
    QTest::newRow("4-axis DownLoad All, in its parameters")
        << UnitKind::FourAxis << true << "SET U" << noSet + "\nThe program was not sent." << true;
    QTest::newRow("2-axis UpLoad ALL, in its parameters")
        << UnitKind::TwoAxis << false << "IXR Y71" << partRead + "\nThe program was not read." << true;
}

// Yes to the question on closing during a parameter transfer: no command
// goes out after the one in flight, the operator is told what the unit or
// the tables now hold (and, in an "All" entry, that its program did not
// follow), and then the program ends.
void TestTransferEnds::closeDuringParameterTransfer()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(QString, lastLine);
    QFETCH(QString, holds);
    QFETCH(bool, chain);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    SendableParameters();
    frmMain &m = *rig.main;
    std::optional<QStringList> toldAtEnd;
    atProgramEnd = [&] { toldAtEnd = rig.dialogs.texts(); };
    SetEndProgramHook(programEnds);
    rig.dialogs.answer(MsgResult::Yes);
    int lines = 0;
    QString holdsMidway;   // what the running transfer says it has left, asked while it runs
    rig.sim->watchLog([&](const QString &line) {
        if (line.startsWith(u"RX ") && ++lines == 5) {
            holdsMidway = TransferHoldsText();
            m.mnufileitem[7]->trigger();
        }
    });
    if (chain)
        (download ? m.mnuZT260DoAll : m.mnuZT260UpAll)->trigger();
    else
        (download ? m.mnuZT260DoParamItem : m.mnuZT260UpParamItem)[0]->trigger();
    rig.sim->watchLog({});

    const QString name = download ? QStringLiteral("The parameter download") : QStringLiteral("The parameter upload");
    QVERIFY(toldAtEnd);
    QCOMPARE(*toldAtEnd,
             (QStringList{name + QStringLiteral(" is running.\nEnd it and close the program?\n"
                                                "(No: it goes on to its end, and the program stays open.)"),
                          name + QStringLiteral(" was ended to close the program.\n") + holds}));
    QCOMPARE(holdsMidway, holds);
    const QStringList rx = rig.received();
    QVERIFY2(rx.size() >= 5 && !rx.contains(lastLine), qPrintable(rx.join(u'|')));
    QVERIFY(!rx.join(u' ').contains(QStringLiteral("SET")));
    QVERIFY(!SendPrgWindow() && !RecvPrgWindow());
}

void TestTransferEnds::lineHangsUp_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("after");

    // Register 3 went out as the line closed: the unit may or may not hold it.
    const QString sent = QStringLiteral("Download Error!!\nThe unit holds the new program in X axis Reg No. 0 to 2; "
                                        "X axis Reg No. 3 was sent, but no matching echo came back; it keeps its old "
                                        "program in X axis Reg No. 4 to %1.");
    const QString read = QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 to "
                                        "2; it keeps what it held in X axis Reg No. 3 to %1.");
    QTest::newRow("2-axis, download") << UnitKind::TwoAxis << true << QStringList{sent.arg(53)};
    QTest::newRow("2-axis, upload") << UnitKind::TwoAxis << false << QStringList{read.arg(53)};
    QTest::newRow("4-axis, download") << UnitKind::FourAxis << true << QStringList{sent.arg(9)};
    QTest::newRow("4-axis, upload") << UnitKind::FourAxis << false << QStringList{read.arg(9)};
}

// The line hangs up at register 3: the message names the register and, on
// the lines below, that the line closed, with the device and the hang-up as
// the reason; then what the unit or the table now holds.
void TestTransferEnds::lineHangsUp()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(QStringList, after);

    TransferRig rig(kind);
    QVERIFY(rig.connect({"--hangup-after", "3"}));
    loadJumps(rig, 4);
    QVERIFY(rig.sim->sync());
    const QString device = rig.sim->devicePath();

    transferX(rig, download, 9);

    QStringList texts = rig.dialogs.texts();
    QVERIFY2(!texts.isEmpty(), "nothing was told");
    QCOMPARE(texts.first(), QStringLiteral("ERROR :: X axis / Reg No. 3\nThe line to the unit was closed.\nCom1 = ")
                                + device + QStringLiteral(": the line was hung up"));
    QCOMPARE(texts.mid(1), after);
    QCOMPARE(g.TransferResult, 3 + kResultErrorBase);
    if (!download)
        QCOMPARE(storedX(rig, 4), jumps(3) << QStringLiteral(","));
    QVERIFY(!LineHeld());
}

void TestTransferEnds::unitFallsSilentMidTransfer_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::newRow("2-axis download") << UnitKind::TwoAxis << true;
    QTest::newRow("2-axis upload") << UnitKind::TwoAxis << false;
    QTest::newRow("4-axis download") << UnitKind::FourAxis << true;
    QTest::newRow("4-axis upload") << UnitKind::FourAxis << false;
}

// At the line's pace the unit answers registers 0 to 19 of X and then no
// more: the time-out is asked, Cancel and Yes to "Exit DownLoad Program!"
// end the transfer, and "Cancel!" is followed by what the unit or the table
// now holds, which is what it holds.
void TestTransferEnds::unitFallsSilentMidTransfer()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    TransferRig rig(kind);
    constexpr int answered = 20;
    QVERIFY(rig.connect({"--pace", "--silent-after", QString::number(answered)}));
    const int last = lastOf(kind);
    QVERIFY(twoPrograms(rig, download, last));
    rig.dialogs.answer(MsgResult::Cancel);
    rig.dialogs.answer(MsgResult::Yes);

    transferX(rig, download, last);

    const QString holds =
        download ? QStringLiteral("The unit holds the new program in X axis Reg No. 0 to %1; X axis Reg No. %2 was sent, "
                                  "but no matching echo came back; it keeps its old program in X axis Reg No. %3 to %4.")
                       .arg(answered - 1)
                       .arg(answered)
                       .arg(answered + 1)
                       .arg(last)
                 : QStringLiteral("The program table holds what was read from the unit in X axis Reg No. 0 to %1; it "
                                  "keeps what it held in X axis Reg No. %2 to %3.")
                       .arg(answered - 1)
                       .arg(answered)
                       .arg(last);
    const QStringList texts = rig.dialogs.texts();
    QCOMPARE(texts.size(), 3);
    QVERIFY2(texts[0].endsWith(QStringLiteral("The unit did not answer within 3 seconds.")), qPrintable(texts[0]));
    QCOMPARE(texts.mid(1), (QStringList{"Exit DownLoad Program!", "Cancel!\n" + holds}));
    QCOMPARE(rig.dialogs.shown().last().title, QStringLiteral("ZT260A/ZT460A"));
    QCOMPARE(g.TransferResult, kResultCancelled);
    QCOMPARE(rig.received().size(), answered + 1);
    if (download) {
        for (int reg = 0; reg <= last; ++reg)
            if (reg != answered)
                QCOMPARE(rig.sim->registerWord('X', reg),
                         std::optional<quint32>(reg < answered ? 0xC1000000u + quint32(reg) : 0xBB8u));
    } else {
        QCOMPARE(storedX(rig, last + 1), jumps(answered) + QStringList(last + 1 - answered, QStringLiteral("INC,1")));
    }
    QVERIFY(!LineHeld());
}

void TestTransferEnds::cancelFinishesRegisterInFlight_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("way");
    for (const bool download : {true, false}) {
        const char *what = download ? "download" : "upload";
        for (const char *way : {"Stop, Cancel", "Stop, the dialog's close box", "Stop, the window's Cancel",
                                "Stop, the window's close box", "Stop, Restart, Stop, Cancel"})
            QTest::addRow("4-axis %s, %s", what, way) << UnitKind::FourAxis << download << QString::fromLatin1(way);
        for (const char *way : {"the wait window's Cancel", "the wait window's close box"})
            QTest::addRow("2-axis %s, %s", what, way) << UnitKind::TwoAxis << download << QString::fromLatin1(way);
    }
}

// At the line's pace the operator cancels while the X transfer waits for the
// answer of register 20 (or the one after it): on the 4-axis unit by Stop
// and, once that answer has come in during the pause, a cancel; on the
// 2-axis unit, which has no pause, at once while the answer is on its way.
// The register in flight is finished: "Cancel!" is followed by what the unit
// or the table holds with that register sent and echoed (read and stored),
// which is what they hold, and nothing after it went out.
void TestTransferEnds::cancelFinishesRegisterInFlight()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(QString, way);
    TransferRig rig(kind);
    QVERIFY(rig.connect({"--pace"}));
    const int last = lastOf(kind);
    QVERIFY(twoPrograms(rig, download, last));

    auto transferWindow = [download]() -> TransferWindow * {
        return download ? static_cast<TransferWindow *>(SendPrgWindow()) : RecvPrgWindow();
    };
    auto cancel = [&] {
        frmMsgPrgDoUp *d = MsgPrgDoUpWindow();
        frmMessage *wait = LoadedMessageWindow();
        if (way.endsWith(u"Stop, Cancel") && d)
            d->CancelBotton->click();
        else if (way == u"Stop, the dialog's close box" && d)
            d->close();
        else if (way == u"Stop, the window's Cancel" && transferWindow())
            transferWindow()->Cancel_botton->click();
        else if (way == u"Stop, the window's close box" && transferWindow())
            transferWindow()->close();
        else if (way == u"the wait window's Cancel" && wait)
            wait->cmdCancel->click();
        else if (way == u"the wait window's close box" && wait)
            wait->close();
    };
    // The 4-axis transfer is stopped while it waits for the answer of the
    // register the unit has just received (twice with a Restart between);
    // once that answer has come in and is held by the pause, Restart or the
    // cancel follows.
    const int stopsWanted = way.contains(u"Restart") ? 2 : 1;
    int stops = 0;
    bool acted = false;
    QTimer onceAnswered;
    onceAnswered.setInterval(1);
    QObject::connect(&onceAnswered, &QTimer::timeout, [&] {
        frmMsgPrgDoUp *d = MsgPrgDoUpWindow();
        if (!d || d->Tag != u"1" || rig.main->Link->IxsReplyLine.isEmpty())
            return;
        onceAnswered.stop();
        if (stops < stopsWanted)
            d->RestartBotton->click();
        else
            cancel();
    });
    const QString head = QStringLiteral("RX ") + (download ? writeHead(kind, 20) : readLine(kind, 20));
    rig.sim->watchLog([&](const QString &line) {
        if (!line.startsWith(u"RX ") || (!acted && !line.startsWith(head)))
            return;
        if (kind == UnitKind::TwoAxis) {
            if (!std::exchange(acted, true))
                cancel();
            return;
        }
        frmMsgPrgDoUp *d = MsgPrgDoUpWindow();
        if (!d || stops == stopsWanted || d->Tag != u"0")
            return;
        acted = true;
        QVERIFY(!d->CancelBotton->isEnabled());
        d->StopBotton->click();
        ++stops;
        onceAnswered.start();
    });
    transferX(rig, download, last);
    rig.sim->watchLog({});
    QVERIFY(acted);
    QCOMPARE(stops, kind == UnitKind::TwoAxis ? 0 : stopsWanted);
    QVERIFY(!onceAnswered.isActive());

    // Every register that went out was the one in flight or answered before it.
    const QStringList rx = rig.received();
    const int done = int(rx.size());
    QVERIFY2(done > 20 && done <= last, qPrintable(QString::number(done)));
    for (int reg = 0; reg < done; ++reg)
        QVERIFY2(download ? rx[reg].startsWith(writeHead(kind, reg)) : rx[reg] == readLine(kind, reg), qPrintable(rx[reg]));
    QCOMPARE(rig.dialogs.texts(), QStringList{"Cancel!\n" + heldText(download, done, last)});
    QCOMPARE(g.TransferResult, kResultCancelled);
    QVERIFY(holdsNewUpTo(rig, download, done, last));
    QVERIFY(!LineHeld());
}

void TestTransferEnds::progressCloseRefusedWhileRunning_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("escape");
    QTest::newRow("upload, the close box") << false << false;
    QTest::newRow("upload, Escape") << false << true;
    QTest::newRow("download, the close box") << true << false;
    QTest::newRow("download, Escape") << true << true;
}

// While the 4-axis transfer runs, its progress dialog greys Cancel, and
// neither the dialog's close box nor Escape does what Cancel may not: the
// dialog stays, nothing is asked or told meanwhile, and the transfer runs to
// its end at the line's pace.
void TestTransferEnds::progressCloseRefusedWhileRunning()
{
    QFETCH(bool, download);
    QFETCH(bool, escape);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect({"--pace"}));
    const int last = lastOf(UnitKind::FourAxis);
    QVERIFY(twoPrograms(rig, download, last));

    QStringList seen;
    const QString head = download ? writeHead(UnitKind::FourAxis, 20) : readLine(UnitKind::FourAxis, 20);
    QVERIFY(transferXActing(rig, download, last, QStringLiteral("RX ") + head, [&] {
        frmMsgPrgDoUp *d = MsgPrgDoUpWindow();
        if (!d)
            return;
        seen << (d->CancelBotton->isEnabled() ? QStringLiteral("Cancel offered") : QStringLiteral("Cancel greyed"));
        if (escape)
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        else
            d->close();
        seen << (d->isVisible() ? QStringLiteral("stays") : QStringLiteral("gone")) << d->Tag;
        seen += rig.dialogs.texts();
    }));

    QCOMPARE(seen, (QStringList{"Cancel greyed", "stays", "0"}));
    QCOMPARE(rig.dialogs.texts(), QStringList{download ? "Download Complete!!" : "Upload Complete!!"});
    QCOMPARE(rig.received().size(), last + 1);
    QVERIFY(holdsNewUpTo(rig, download, last + 1, last));
    QVERIFY(!MsgPrgDoUpWindow());
    QVERIFY(!LineHeld());
}

void TestTransferEnds::databaseGoneDuringUpload_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("cause");
    for (UnitKind kind : {UnitKind::TwoAxis, UnitKind::FourAxis})
        for (const char *cause : {"removed", "moved", "replaced", "overwritten", "overwritten alike"})
            QTest::addRow("%s, %s", kind == UnitKind::TwoAxis ? "2-axis" : "4-axis", cause)
                << kind << QString::fromLatin1(cause);
}

// The program database leaves its name while an upload of X stores into
// it, once some registers are committed: removed, moved away, or replaced
// by another file renamed over it; or another file is copied over it in
// place (its header bytes that SQLite compares different, or alike).
// Nothing is told as stored: the registers committed before are told as
// written to a file that has gone, or to the file before it changed, the
// next register is refused with the cause, and nothing goes into a file put
// under the name or over it. The next store opens what then stands under
// the name, or refuses with its cause.
void TestTransferEnds::databaseGoneDuringUpload()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, cause);
    TransferRig rig(kind);
    QVERIFY(rig.connect({"--pace"}));
    const int last = lastOf(kind);
    loadJumps(rig, last + 1);
    QVERIFY(rig.sim->sync());
    const QString path = rig.table.FilePath();
    const QString name = QDir::toNativeSeparators(path);
    const QString aside = rig.home.file(QStringLiteral("aside.sqlite"));
    const QString other = rig.home.file(QStringLiteral("other.sqlite"));
    QVERIFY(QFile::copy(path, other));   // the program as it was: empty
    const QString table = ProgramTableName(kind);
    const QString jmpCount = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE X_CMD = 'JMP'").arg(table);
    const bool stands = cause == u"replaced" || cause.startsWith(u"overwritten");

    // Once a first batch is in the file, it leaves its name.
    int committed = -1;
    rig.sim->watchLog([&](const QString &line) {
        if (committed >= 0 || !line.startsWith(u"RX "))
            return;
        const int n = RawQuery(path, jmpCount).value(0).toInt();
        if (n == 0)
            return;
        committed = n;
        if (cause == u"removed") {
            QVERIFY(QFile::remove(path));
        } else if (cause == u"moved") {
            QVERIFY(QFile::rename(path, aside));
        } else if (cause == u"replaced") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
        } else {
            WriteOver(path, FileBytes(other), cause == u"overwritten alike");
        }
    });
    transferX(rig, false, last);
    rig.sim->watchLog({});
    QVERIFY(committed > 0 && committed <= last);

    const QString gone = cause == u"replaced"   ? QStringLiteral("The database file %1 was replaced by another file").arg(name)
                         : stands               ? QStringLiteral("The database file %1 was changed by another program").arg(name)
                                                : QStringLiteral("The database file %1 no longer exists").arg(name);
    const QString written = cause.startsWith(u"overwritten")
                                ? QStringLiteral("written to it before it changed and may no longer be in it")
                                : QStringLiteral("written to a file that has gone");
    const QString range = committed == 1 ? QStringLiteral("Reg No. 0") : QStringLiteral("Reg No. 0 to %1").arg(committed - 1);
    const QStringList told{
        QStringLiteral("X axis : Reg No. %1 was read from the unit but cannot be stored:\n%2.\n%3 of the X axis %4 %5.")
            .arg(committed)
            .arg(gone, range, committed == 1 ? QStringLiteral("was") : QStringLiteral("were"), written),
        QStringLiteral("%1: X axis %2 %3 %4.")
            .arg(gone, range, committed == 1 ? QStringLiteral("was") : QStringLiteral("were"), written)};
    QCOMPARE(rig.dialogs.texts(), told);
    QVERIFY(!rig.dialogs.texts().join(u'\n').contains(QStringLiteral("stored;")));
    QCOMPARE(g.TransferResult, committed + kResultErrorBase);
    QVERIFY(!LineHeld());

    // What the files hold is what was told: the registers went to the file
    // that left the name; none went to the one put there or over it, which
    // is as the other program left it.
    if (cause == u"moved")
        QCOMPARE(RawQuery(aside, jmpCount), QStringList{QString::number(committed)});
    if (stands) {
        QCOMPARE(RawQuery(path, jmpCount), QStringList{"0"});
        QCOMPARE(RawQuery(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    }
    QCOMPARE(QFile::exists(path), stands);

    // The next store: into the file now under the name, or refused with
    // its cause (and no file made in its place).
    const bool stored = rig.put(0, 0, {"END", "", "", "", ""});
    QCOMPARE(stored, stands);
    if (!stored)
        QVERIFY2(rig.table.ErrorText().contains(QStringLiteral("it does not exist")), qPrintable(rig.table.ErrorText()));
    QCOMPARE(QFile::exists(path), stands);
    if (!stands)
        return;
    QCOMPARE(RawQuery(path, QStringLiteral("SELECT X_CMD FROM %1 WHERE Pos = 0").arg(table)), QStringList{"END"});
    rig.dialogs.clear();
    transferX(rig, false, last);
    QCOMPARE(rig.dialogs.texts(), QStringList{"Upload Complete!!"});
    QCOMPARE(storedX(rig, last + 1), jumps(last + 1));
}

void TestTransferEnds::timeOutQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("question");

    QTest::newRow("4-axis download") << "PRX 916,C10007AF\r" << 17
                                     << "Send data ->PRX 916,C10007AF\rRecv data -> \r"
                                        "The unit did not answer within 3 seconds.";
    QTest::newRow("2-axis upload") << "IXR X5\r" << 16
                                   << "Send data ->IXR X5\r\rRecv data -> \r"
                                      "The unit did not answer within 3 seconds.";
}

// The Retry/Cancel question after a silent wait keeps its two lines and
// says that the unit did not answer in time.
void TestTransferEnds::timeOutQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, threshold);
    QFETCH(QString, question);
    RegisterRequest rq;
    rq.command = command;
    rq.threshold = threshold;
    QCOMPARE(TimeOutText(rq, kReplyTimeoutMs), question);
}

void TestTransferEnds::secondTransferRefused_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("second");

    for (const char *second : {"program DownLoad All", "program UpLoad Y-axis", "parameter DownLoad All",
                               "parameter UpLoad X-axis", "DownLoad All", "UpLoad ALL", "grid DownLoad",
                               "grid UpLoad"})
        QTest::addRow("2-axis upload, %s", second) << UnitKind::TwoAxis << QString::fromLatin1(second);
    for (const char *second : {"upload window Start", "parameter UpLoad X-axis", "UpLoad ALL"})
        QTest::addRow("4-axis download, %s", second) << UnitKind::FourAxis << QString::fromLatin1(second);
}

// A second transfer started while the first waits for register 3 is told
// once, in a box, and sends nothing; the first goes on to its end.
void TestTransferEnds::secondTransferRefused()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, second);

    TransferRig rig(kind);
    QVERIFY(rig.connect());
    const bool download = kind == UnitKind::FourAxis;
    const int last = download ? 9 : LastRegister(UnitKind::TwoAxis);
    frmMain &m = *rig.main;
    bool started = false;
    const QString at = QStringLiteral("RX ") + (download ? writeHead(kind, 3) : readLine(kind, 3));
    rig.sim->watchLog([&](const QString &line) {
        if (!line.startsWith(at) || std::exchange(started, true))
            return;
        if (second == u"program DownLoad All") {
            m.mnuZT260DoProgItem[0]->trigger();
        } else if (second == u"program UpLoad Y-axis") {
            m.mnuZT260UpProgitem[2]->trigger();
        } else if (second == u"upload window Start") {
            m.mnuZT260UpProgitem[1]->trigger();
            frmRecvPrg *w = RecvPrgWindow();
            QVERIFY(w);
            w->SelectOpt[0]->click();
            w->Start_botton->click();
        } else {
            startParameterTransfer(m, second);
        }
    });

    transferX(rig, download, last);
    rig.sim->watchLog({});

    QVERIFY(started);
    const QString running = download ? QStringLiteral("The program download of the \"Download Program\" window")
                                     : QStringLiteral("The program upload");
    QCOMPARE(rig.dialogs.texts(), (QStringList{refusedBy(running), download ? QStringLiteral("Download Complete!!")
                                                                          : QStringLiteral("Upload Complete!!")}));
    const QStringList rx = rig.received();
    QCOMPARE(rx.size(), last + 1);
    for (int reg = 0; reg <= last; ++reg)
        QVERIFY2(download ? rx[reg].startsWith(writeHead(kind, reg)) : rx[reg] == readLine(kind, reg),
                 qPrintable(rx[reg]));
    QVERIFY(!LineHeld());
}

void TestTransferEnds::openWindowNamedInRefusal_data()
{
    QTest::addColumn<bool>("downloadWindow");
    QTest::addColumn<QString>("second");
    for (bool download : {true, false})
        for (const char *second : {"parameter DownLoad All", "parameter UpLoad X-axis", "DownLoad All", "UpLoad ALL",
                                   "grid DownLoad", "grid UpLoad", "other window Start"})
            QTest::addRow("%s window open, %s", download ? "download" : "upload", second)
                << download << QString::fromLatin1(second);
}

// An open transfer window that runs nothing keeps the line until it is
// closed: a transfer started meanwhile is refused once, names the window to
// close and sends nothing; closed, the window frees the line.
void TestTransferEnds::openWindowNamedInRefusal()
{
    QFETCH(bool, downloadWindow);
    QFETCH(QString, second);

    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    (downloadWindow ? m.mnuZT260DoProgItem : m.mnuZT260UpProgitem)[0]->trigger();
    TransferWindow *open = downloadWindow ? static_cast<TransferWindow *>(SendPrgWindow()) : RecvPrgWindow();
    QVERIFY(open && open->HoldsLine());
    const QStringList before = rig.received();

    if (!startParameterTransfer(m, second)) {
        (downloadWindow ? m.mnuZT260UpProgitem : m.mnuZT260DoProgItem)[1]->trigger();
        TransferWindow *other = downloadWindow ? static_cast<TransferWindow *>(RecvPrgWindow()) : SendPrgWindow();
        QVERIFY(other && other != open);
        other->SelectOpt[0]->click();
        other->Start_botton->click();
    }

    const QString name = downloadWindow ? QStringLiteral("Download Program") : QStringLiteral("Upload Program");
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("The \"") + name
                                              + QStringLiteral("\" window is open and keeps the line for its "
                                                               "transfer: nothing was started.\nClose that window "
                                                               "first.")});
    QCOMPARE(rig.received(), before);
    open->Cancel_botton->click();
    QVERIFY(!LineHeld());
}

void TestTransferEnds::stopDuringTransfer_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("road");   // index into kStopRoads
    for (int r = 0; r < int(std::size(kStopRoads)); ++r) {
        QTest::addRow("2-axis download, %s", kStopRoads[r].name) << UnitKind::TwoAxis << true << r;
        QTest::addRow("4-axis upload, %s", kStopRoads[r].name) << UnitKind::FourAxis << false << r;
    }
    QTest::newRow("2-axis upload, Program Stop") << UnitKind::TwoAxis << false << int(StopRoad::ProgramPause);
    QTest::newRow("4-axis download, Program Stop on a paused drive")
        << UnitKind::FourAxis << true << int(StopRoad::ProgramEnd);
}

// A stop taken while a program transfer holds the line goes out at once;
// the transfer goes on whole (every register in the unit or the database,
// every line of it on the wire, its own closing message).
void TestTransferEnds::stopDuringTransfer()
{
    QFETCH(UnitKind, kind);
    QFETCH(bool, download);
    QFETCH(int, road);
    const StopRoadCase &stop = kStopRoads[road];

    TransferRig rig(kind);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    const int last = kind == UnitKind::TwoAxis ? LastRegister(UnitKind::TwoAxis) : 39;
    QStringList lines;   // the transfer's own, in order
    for (int reg = 0; reg <= last; ++reg) {
        const QString word = QStringLiteral("C1%1").arg(reg, 6, 16, QChar(u'0')).toUpper();
        if (download) {
            QVERIFY(rig.put(reg, 0, {"JMP", QString::number(reg), "", "", ""}));
            lines << writeHead(kind, reg) + word;
        } else {
            lines << readLine(kind, reg);
        }
    }
    if (!download)
        loadJumps(rig, last + 1);
    QVERIFY(rig.sim->sync());
    rig.sim->clearLog();
    PrepareStop(m, stop.road);

    bool pressed = false;
    bool heldWhenPressed = false;
    const QString at = QStringLiteral("RX ") + lines[1];
    rig.sim->watchLog([&](const QString &line) {
        if (line != at || std::exchange(pressed, true))
            return;
        heldWhenPressed = TransferHoldsLine();
        PressStop(m, stop.road);
    });
    transferX(rig, download, last);
    rig.sim->watchLog({});

    QVERIFY(pressed);
    QVERIFY(heldWhenPressed);
    QStringList rx = rig.received();
    const int stopAt = rx.indexOf(QLatin1String(stop.line));
    QVERIFY2(stopAt > 0, qPrintable(rx.join(u'|')));
    rx.removeAt(stopAt);
    QCOMPARE(rx.mid(0, lines.size()), lines);
    QVERIFY2(stopAt < lines.size(), "the stop went out after the transfer");

    const QStringList asked = stop.road == StopRoad::ProgramEnd
                                  ? QStringList{QStringLiteral("Do you finish an Program drive? ( X-axis )")}
                              : stop.road == StopRoad::IndexEnd
                                  ? QStringList{QStringLiteral("Do you finish an index drive? ( X-axis )")}
                                  : QStringList{};
    QCOMPARE(rig.dialogs.texts(),
             asked + QStringList{download ? QStringLiteral("Download Complete!!") : QStringLiteral("Upload Complete!!")});
    if (download) {
        for (int reg = 0; reg <= last; ++reg)
            QCOMPARE(rig.sim->registerWord('X', reg), std::optional<quint32>(0xC1000000u + quint32(reg)));
    } else {
        QCOMPARE(storedX(rig, last + 1), jumps(last + 1));
    }
    QCOMPARE(DriveFlags(m, stop.road), QString::fromLatin1(stop.flags));
    QVERIFY(!LineHeld());
}

void TestTransferEnds::stopOfADriveRunJustBeforeDownload_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::newRow("2-axis") << UnitKind::TwoAxis;
    QTest::newRow("4-axis") << UnitKind::FourAxis;
}

// Program mode, X ticked: Run, and a program download at once, before any
// status reply has told of the drive. Program Stop during the download
// pauses the drive there and then; the download runs whole.
void TestTransferEnds::stopOfADriveRunJustBeforeDownload()
{
    QFETCH(UnitKind, kind);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    const int last = kind == UnitKind::TwoAxis ? LastRegister(UnitKind::TwoAxis) : 39;
    QStringList lines;
    for (int reg = 0; reg <= last; ++reg) {
        QVERIFY(rig.put(reg, 0, {"JMP", QString::number(reg), "", "", ""}));
        lines << writeHead(kind, reg) + QStringLiteral("C1%1").arg(reg, 6, 16, QChar(u'0')).toUpper();
    }
    loadJumps(rig, 1);   // the unit's program of X runs on at register 0
    QVERIFY(rig.sim->sync());
    rig.sim->clearLog();
    m.Timer1->stop();
    SetOption(m.Option13, true);
    m.PrgAxisX->setChecked(true);
    m.RegNo->setText(QStringLiteral("0"));
    m.PrgStart->click();

    bool pressed = false;
    const QString at = QStringLiteral("RX ") + lines[1];
    rig.sim->watchLog([&](const QString &line) {
        if (line == at && !std::exchange(pressed, true))
            m.PrgStop->click();
    });
    transferX(rig, true, last);
    rig.sim->watchLog({});

    QVERIFY(pressed);
    QStringList rx = rig.received();
    QCOMPARE(rx.value(0), QStringLiteral("PRG X0"));
    rx.removeFirst();
    const int stopAt = rx.indexOf(QStringLiteral("PST X"));
    QVERIFY2(stopAt > 0 && stopAt < lines.size(), qPrintable(rx.join(u'|')));
    rx.removeAt(stopAt);
    QCOMPARE(rx.mid(0, lines.size()), lines);
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Download Complete!!")});
    QCOMPARE(m.ProgramPaused[0], 1);
}

// 4-axis: the unit holds 1000 pulses in every X register, and the scale
// window has X in mm at 0.001 mm a pulse with OK not yet pressed. OK
// pressed during the upload is refused and told; every register is decoded
// in pulses, and the window keeps its entries for once the upload has ended.
void TestTransferEnds::scaleKeptDuringUpload()
{
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    const int last = lastOf(rig.kind);
    for (int reg = 0; reg <= last; ++reg)
        rig.sim->control(QStringLiteral("reg X %1 000003E8").arg(reg));
    QVERIFY(rig.sim->sync());
    QPointer<frmScaleSetup> scale = ShowScaleSetupWindow();
    QVERIFY(scale);
    (*scale->options(0))[1]->click();
    (*scale->boxes(0))[1]->setText(QStringLiteral("0.001"));

    QVERIFY(transferXActing(rig, false, last, QStringLiteral("RX PRX 30"),
                            [&] { QTest::mouseClick(scale->OkButton, Qt::LeftButton); }));
    QCOMPARE(rig.dialogs.texts(), (QStringList{changeRefused(rig.kind, false), "Upload Complete!!"}));
    QCOMPARE(tableX(rig, last), QStringList(last + 1, QStringLiteral("INC,1000")));
    QCOMPARE(g.ScaleSel[0], int16_t(0));
    QCOMPARE(rig.main->scale0->text(), QStringLiteral("Pulse"));
    QVERIFY(scale && scale->isVisible());
    QVERIFY((*scale->options(0))[1]->isChecked());
    QCOMPARE((*scale->boxes(0))[1]->text(), QStringLiteral("0.001"));
    // Once the upload has ended the same OK takes.
    QTest::mouseClick(scale->OkButton, Qt::LeftButton);
    QCOMPARE(g.ScaleSel[0], int16_t(1));
    QCOMPARE(rig.main->scale0->text(), QStringLiteral("mm"));
    delete scale;
}

void TestTransferEnds::lineKeptDuringDownload_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("menu");
    QTest::newRow("2-axis, Com > Port > Com2") << UnitKind::TwoAxis << "port";
    QTest::newRow("4-axis, Com > Port > Com2") << UnitKind::FourAxis << "port";
    QTest::newRow("4-axis, Com > Speed > 19200BPS") << UnitKind::FourAxis << "speed";
}

// A second unit on Com2. A download of X runs to the first unit; a port or
// speed chosen half-way is refused and told, the menu's ticks stay where
// they were, the second unit receives nothing, and the first unit gets every
// register before "Download Complete!!". Once the download has ended the
// port can be changed.
void TestTransferEnds::lineKeptDuringDownload()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, menu);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    UnitSim second({"--model", ModelText(kind)}, 2);
    QVERIFY(second.isReady());
    frmMain &m = *rig.main;
    const int last = lastOf(kind);
    const QList<bool> portTicks{true, false}, speedTicks{false, false, true};
    QVERIFY(m.mnuComItem[0]->isChecked() && !m.mnuComItem[1]->isChecked());
    QVERIFY(m.mnuBPS[2]->isChecked() && !m.mnuBPS[1]->isChecked());

    QVERIFY(transferXActing(rig, true, last, QStringLiteral("RX ") + writeHead(kind, 20),
                            [&] { (menu == u"port" ? m.mnuComItem[1] : m.mnuBPS[1])->trigger(); }));
    QCOMPARE(rig.dialogs.texts(), (QStringList{changeRefused(kind, true), "Download Complete!!"}));
    const QStringList rx = rig.received();
    QCOMPARE(rx.size(), last + 1);
    for (int reg = 0; reg <= last; ++reg)
        QVERIFY2(rx[reg].startsWith(writeHead(kind, reg)), qPrintable(rx[reg]));
    QVERIFY(second.sync());
    QCOMPARE(second.rxLines(), QStringList());
    QCOMPARE((QList<bool>{m.mnuComItem[0]->isChecked(), m.mnuComItem[1]->isChecked()}), portTicks);
    QCOMPARE((QList<bool>{m.mnuBPS[0]->isChecked(), m.mnuBPS[1]->isChecked(), m.mnuBPS[2]->isChecked()}),
             speedTicks);
    QVERIFY(!ChgComWindow());
    QCOMPARE(m.MSComm1->CommPort(), 1);
    QVERIFY(m.MSComm1->PortOpen());

    m.mnuComItem[1]->trigger();
    QCOMPARE(m.MSComm1->CommPort(), 2);
    QVERIFY(m.MSComm1->PortOpen() && m.mnuComItem[1]->isChecked() && !m.mnuComItem[0]->isChecked());
}

// Save pressed in the data file window during an upload is refused and
// told: no file, and the window keeps the name as it was typed.
void TestTransferEnds::fileNotSavedDuringUpload()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    const int last = lastOf(rig.kind);
    loadMoves(rig, last);
    QVERIFY(rig.sim->sync());
    g.FileMode = 2;
    QPointer<frmFile> w = ShowFileWindow();
    QVERIFY(w);
    w->Text1->setText(QStringLiteral("half"));
    const QString path = QDir(AppPath()).filePath(QStringLiteral("half.zqd"));

    QVERIFY(transferXActing(rig, false, last, QStringLiteral("RX IXR X10"),
                            [&] { QTest::mouseClick(w->Command2, Qt::LeftButton); }));
    QCOMPARE(rig.dialogs.texts(),
             (QStringList{changeRefused(rig.kind, false, QStringLiteral("nothing was saved.")), "Upload Complete!!"}));
    QVERIFY(!QFile::exists(path));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->Text1->text(), QStringLiteral("half"));
    // Once the upload has ended the same Save writes the whole program.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(QFile::exists(path));
}

void TestTransferEnds::programKeptDuringUpload_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("road");
    for (UnitKind kind : {UnitKind::TwoAxis, UnitKind::FourAxis})
        for (const char *road : {"editor Clear", "teaching"})
            QTest::addRow("%s, %s", kind == UnitKind::TwoAxis ? "2-axis" : "4-axis", road)
                << kind << QString::fromLatin1(road);
}

// The unit holds INC 3000 in every X register. During the upload the open
// editor's Clear, or teaching X (position 777 into register 3), is refused
// and told before it asks or shows anything; the upload runs whole with its
// wait window and Cancel, and the table holds the unit's program.
void TestTransferEnds::programKeptDuringUpload()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, road);
    TransferRig rig(kind);
    QVERIFY(rig.connect());
    const int last = lastOf(kind);
    loadMoves(rig, last);
    QVERIFY(rig.sim->sync());
    frmMain &m = *rig.main;
    QAction *clear = nullptr;
    if (road == u"editor Clear") {
        if (kind == UnitKind::TwoAxis)
            clear = ShowPrgEdit()->EditItem[4];
        else
            clear = ShowPrgEdit2()->EditItem[4];
    } else {
        g.SkipConfirm = 0;   // the question would come first
        m.prgAxisBox(0)->setChecked(true);
        m.positionBox(0)->setText(QStringLiteral("777"));
        m.RegNo->setText(QStringLiteral("3"));
    }

    bool acted = false;
    QList<bool> waitWindow;   // right after the refusal, and 30 registers on
    const QString at = QStringLiteral("RX ") + readLine(kind, 10);
    const QString later = QStringLiteral("RX ") + readLine(kind, 40);
    rig.sim->watchLog([&](const QString &line) {
        if (line == later)
            waitWindow << waitWindowWithCancel(kind);
        if (line != at || std::exchange(acted, true))
            return;
        if (clear)
            clear->trigger();
        else
            QTest::mouseClick(m.AbsPoSet, Qt::LeftButton);
        waitWindow << waitWindowWithCancel(kind);
    });
    transferX(rig, false, last);
    rig.sim->watchLog({});

    QVERIFY(acted);
    QCOMPARE(rig.dialogs.texts(), (QStringList{changeRefused(kind, false), "Upload Complete!!"}));
    QCOMPARE(waitWindow, (QList<bool>{true, true}));
    QCOMPARE(tableX(rig, last), QStringList(last + 1, QStringLiteral("INC,3000")));
    if (!clear)   // a teaching moves the start register on; a refused one does not
        QCOMPARE(m.RegNo->text(), QStringLiteral("3"));
}

void TestTransferEnds::waitWindowOfParameterTransferKept_data()
{
    QTest::addColumn<bool>("closeBox");   // else a program window opened from the File menu
    QTest::newRow("program window opened") << false;
    QTest::newRow("the wait window's close box") << true;
}

// A program window opened from the File menu while a parameter transfer
// runs, or the close box of that transfer's wait window (it has no Cancel),
// leaves the wait window as it was; the transfer runs whole.
void TestTransferEnds::waitWindowOfParameterTransferKept()
{
    QFETCH(bool, closeBox);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    QStringList seen;
    bool acted = false;
    rig.sim->watchLog([&](const QString &line) {
        if (!line.startsWith(u"RX RAT") || std::exchange(acted, true))
            return;
        if (closeBox) {
            if (frmMessage *w = LoadedMessageWindow())
                w->close();
        } else {
            m.mnuZT260UpProgitem[1]->trigger();
        }
        const frmMessage *w = LoadedMessageWindow();
        seen << (w && w->isVisible() ? w->Label1->text() : QStringLiteral("<no wait window>"));
    });
    m.mnuZT260UpParamItem[0]->trigger();
    rig.sim->watchLog({});

    QVERIFY(acted);
    QCOMPARE(seen, QStringList{"Data upload PARAMETER"});
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QVERIFY(rig.received().contains(QStringLiteral("OFS U")));   // the last parameter the upload reads
    QVERIFY(!LoadedMessageWindow());
    if (frmRecvPrg *w = RecvPrgWindow())
        w->Cancel_botton->click();
}

void TestTransferEnds::lineClosedUnderOpenWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("download window") << "download";
    QTest::newRow("upload window") << "upload";
    QTest::newRow("download window of the DownLoad All") << "all";
    QTest::newRow("upload window of the UpLoad ALL") << "upall";
}

// A line that closes under a transfer window standing open with nothing
// running is told in a box naming the port and its device, as anywhere
// else: no transfer is there to tell it.
void TestTransferEnds::lineClosedUnderOpenWindow()
{
    QFETCH(QString, window);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    if (window == u"all") {
        SendableParameters();
        m.mnuZT260DoAll->trigger();
    } else if (window == u"upall") {
        m.mnuZT260UpAll->trigger();
    } else {
        (window == u"download" ? m.mnuZT260DoProgItem : m.mnuZT260UpProgitem)[0]->trigger();
    }
    const bool upload = window == u"upload" || window == u"upall";
    TransferWindow *open = upload ? static_cast<TransferWindow *>(RecvPrgWindow()) : SendPrgWindow();
    QVERIFY(open && open->HoldsLine());
    rig.dialogs.clear();

    rig.sim->control(QStringLiteral("hangup"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.dialogs.shown().isEmpty(); }, kEventWaitMs));
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("The line to the unit was closed.\nCom1 = ")
                                              + rig.sim->devicePath() + QStringLiteral(": the line was hung up")});
    QCOMPARE(rig.dialogs.shown().first().title, QStringLiteral("Error Message"));
    QVERIFY(!m.MSComm1->PortOpen());
}

void TestTransferEnds::boxesHoldNothing_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("told");
    const QString running = QStringLiteral("The program upload of the \"Upload Program\" window is running: ");
    const QString again = QStringLiteral("\nTry again once it has ended.");
    QTest::newRow("Scale OK") << "scale" << running + "nothing was changed." + again;
    QTest::newRow("Com > Port > Com2") << "port" << running + "nothing was changed." + again;
    QTest::newRow("Option > ScanTime") << "scantime" << running + "nothing was done." + again;
    QTest::newRow("Program Stop on a paused drive") << "drive end" << "Do you finish an Program drive? ( X-axis )";
}

// A paced 4-axis upload of X 0 to 99. At register 5 a road shows a box: a
// refusal, or the question before ending a paused drive. The box blocks no
// window and is left unanswered while 80 more registers are read; an X STOP
// clicked meanwhile goes out at once; the upload ends whole with its
// closing message. Then the box is answered: a drive's end goes out.
void TestTransferEnds::boxesHoldNothing()
{
    QFETCH(QString, road);
    QFETCH(QString, told);
    TransferRig rig(UnitKind::FourAxis);
    QVERIFY(rig.connect({"--pace"}));
    frmMain &m = *rig.main;
    const int last = 99;
    loadJumps(rig, last + 1);
    QVERIFY(rig.sim->sync());
    QPointer<frmScaleSetup> scale;
    if (road == u"scale") {
        scale = ShowScaleSetupWindow();
        QVERIFY(scale);
        (*scale->options(0))[1]->click();
        (*scale->boxes(0))[1]->setText(QStringLiteral("0.001"));
    }
    if (road == u"drive end")
        PrepareStop(m, StopRoad::ProgramEnd);
    const int period = m.Timer1->interval();
    FreeBoxes boxes(rig.dialogs);

    QPointer<QMessageBox> box;
    bool blocksNothing = false, standing = false, stopClicked = false;
    rig.sim->watchLog([&](const QString &line) {
        if (line == u"RX PRX 5" && !box) {
            if (road == u"scale")
                QTest::mouseClick(scale->OkButton, Qt::LeftButton);
            else if (road == u"port")
                m.mnuComItem[1]->trigger();
            else if (road == u"scantime")
                m.mnuOptionItem[0]->trigger();
            else
                m.PrgStop->click();
            const QList<QMessageBox *> open = openBoxes();
            if (open.size() == 1 && open.first()->text() == told)
                box = open.first();
            blocksNothing = box && box->windowModality() == Qt::NonModal && !WaitingBox();
        }
        if (line == u"RX PRX 85" && box) {
            standing = box->isVisible() && !WaitingBox();
            QTest::mouseClick(m.X_STOP_SW, Qt::LeftButton);
            stopClicked = true;
        }
    });
    transferX(rig, false, last);
    rig.sim->watchLog({});

    QVERIFY2(box, "no box that blocks nothing was shown");
    QVERIFY(blocksNothing);
    QVERIFY2(standing, "the box was gone, or blocked, by register 85");
    QVERIFY(stopClicked);
    QStringList rx = rig.received();
    const int stopAt = rx.indexOf(QStringLiteral("STO X"));
    QVERIFY2(stopAt > 85 && stopAt < rx.indexOf(QStringLiteral("PRX 99")), qPrintable(rx.join(u'|')));
    rx.removeAt(stopAt);
    QStringList reads;
    for (int reg = 0; reg <= last; ++reg)
        reads << readLine(UnitKind::FourAxis, reg);
    QCOMPARE(rx, reads);
    QCOMPARE(rig.dialogs.texts(), (QStringList{told, "Upload Complete!!"}));
    QCOMPARE(storedX(rig, last + 1), jumps(last + 1));
    QCOMPARE(g.ScaleSel[0], int16_t(0));
    QVERIFY(m.mnuComItem[0]->isChecked() && m.MSComm1->CommPort() == 1);
    QCOMPARE(m.Timer1->interval(), period);

    // Answered now, the box does what it asked.
    QVERIFY(box && box->isVisible());
    box->button(QMessageBox::Ok)->click();
    QVERIFY(QTest::qWaitFor([&] { return box.isNull(); }, kEventWaitMs));
    if (road == u"drive end") {
        QVERIFY(rig.sim->waitForRx(QStringLiteral("EDP X")));
        QCOMPARE(DriveFlags(m, StopRoad::ProgramEnd), QStringLiteral("00"));
    }
    delete scale;
}

// The 2-axis editor's DownLoad during a parameter upload is refused before
// its question: nothing holds the upload, which runs whole.
void TestTransferEnds::editorAsksNothingFirst()
{
    TransferRig rig(UnitKind::TwoAxis);
    QVERIFY(rig.connect());
    frmMain &m = *rig.main;
    frmPrgEdit *editor = ShowPrgEdit();
    QVERIFY(editor);
    bool acted = false;
    rig.sim->watchLog([&](const QString &line) {
        if (line.startsWith(u"RX IXR") && !std::exchange(acted, true))
            editor->DownLoad->trigger();
    });
    m.mnuZT260UpParamItem[0]->trigger();
    rig.sim->watchLog({});

    QVERIFY(acted);
    QCOMPARE(rig.dialogs.texts(), QStringList{refusedBy(QStringLiteral("The parameter upload"))});
    QVERIFY(!rig.dialogs.shown().first().waits);
    const QStringList rx = rig.received();
    QVERIFY(!rx.join(u' ').contains(QStringLiteral("IXS")));
    QVERIFY(rx.contains(QStringLiteral("IXR Y71")));   // the last parameter of the upload
}

QTEST_MAIN(TestTransferEnds)
#include "test_transferends.moc"
