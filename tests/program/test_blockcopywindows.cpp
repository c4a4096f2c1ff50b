// The block copy windows offscreen, on the 4-axis program: opened from the
// 4-axis editor, their boxes' rules, Start's results and refusals, a move
// whose ranges overlap, the expanded window's questions, and the editor
// showing the result from the same first row; Start refused while a
// transfer runs.

#include "ProgramState.h"
#include "RawSql.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "platform/Timer.h"
#include "platform/frmMessage.h"
#include "program/ProgramTable.h"
#include "program/frmEditAct.h"
#include "program/frmEditActMain.h"
#include "program/frmPrgEdit.h"
#include "program/frmPrgEdit2.h"
#include "shared/Language.h"
#include "program/RegisterClipboard.h"
#include "mainwin/frmIo.h"
#include "mainwin/SettingsFile.h"
#include "shared/Shared.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

// Drives the block copy windows offscreen against the 4-axis program table. Before each test, init
// resets the global program state, selects the 4-axis model and builds the scripted dialogs, the
// main window and the 4-axis editor; cleanup tears them down again. Each test fills registers with
// rowFor rows, opens the normal window by right-clicking the editor's grid or the expanded window
// from the editor's menu, and sets the check and register boxes with simulated clicks and keys. It
// then presses Start and compares the table's rows against rowFor values and the message texts
// that ScriptedDialogs recorded, in the order they were shown. All table access goes through
// table(), which returns the shared 4-axis ProgramTable.
Q_DECLARE_METATYPE(MsgResult)

namespace {

// Gives every register and axis a row no other pair shares: the second field is reg*10+axis, which
// is unique while the axis is below 10. For example, register 5 on axis 0 gives INC, 50, 2, 1 and
// AxisLetter(0) followed by 5, so a compare shows which register and axis a copied row came from.
ClipRow rowFor(int reg, int axis)
{
    return {QStringLiteral("INC"), QString::number(reg * 10 + axis), QStringLiteral("2"), QStringLiteral("1"),
            AxisLetter(axis) + QString::number(reg)};
}

// Replaces the box's whole text the way a user would, key by key, so each typed character passes
// through the box's own input handling; text set with setText would skip that handling.
void type(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
} // namespace

// QtTest runs init before and cleanup after each private slot, so each test starts with a new main
// window, a new editor and an empty message log.
class TestBlockCopyWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedFromTheEditor();
    void registerBoxes();
    void normalCopy();
    void editorUnreadCopiesNothing();
    void normalRefusals_data();
    void normalRefusals();
    void greyedClearNeverErases();
    void overlappingMove();
    void expandedCopyIntoOtherAxes_data();
    void expandedCopyIntoOtherAxes();
    void expandedRefusesSourceWithoutDestination();
    void nothingStartsInside();
    void noEditorOpened();
    void refusedWhileTransferRuns_data();
    void refusedWhileTransferRuns();

private:
    frmEditActMain *openNormal();
    frmEditAct *openExpanded();
    void fill(int first, int count);
    // Every test works on the 4-axis table, matching the unit model that init sets.
    ProgramTable &table() { return ProgramTableOf(UnitKind::FourAxis); }

    // Created in init and deleted in cleanup; m_editor belongs to m_main's window tree, and
    // noEditorOpened sets it to null once it has closed the editor.
    TestHome *m_home = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_main = nullptr;
    frmPrgEdit2 *m_editor = nullptr;
};

void TestBlockCopyWindows::init()
{
    // The state is reset and the model set to the 4-axis unit before any window is built, so the
    // main window and the editor are created on that model.
    ResetProgramState();
    SetStartValues();
    g.UnitModel = QStringLiteral("4");
    m_home = new TestHome;
    m_dialogs = new ScriptedDialogs;
    m_main = new frmMain;
    // The editor must exist because openNormal and openExpanded both work through it.
    m_editor = ShowPrgEdit2();
    QVERIFY(m_editor);
}

// Teardown runs roughly in reverse of init: the main window goes first, then the message window
// that a test may have left loaded, then the tables, so the next init opens them again from
// scratch.
void TestBlockCopyWindows::cleanup()
{
    delete m_main;   // takes the editor and the block copy windows with it
    UnloadMessageWindow();
    CloseProgramTables();
    delete m_dialogs;
    delete m_home;
}

// Writes registers first..first+count-1 on every axis inside one transaction; the lambda returns
// false at the first write that fails. For example, fill(0, 12) fills registers 0 to 11 on every
// axis.
void TestBlockCopyWindows::fill(int first, int count)
{
    // A QVERIFY failure in this void helper returns from fill only; the calling test still records
    // the failure.
    QVERIFY(table().InTransaction([&] {
        for (int reg = first; reg < first + count; ++reg)
            for (int axis = 0; axis < kAxes; ++axis)
                if (!table().WriteAxis(reg, axis, rowFor(reg, axis)))
                    return false;
        return true;
    }));
    // Asks the open editor to read the table again so its grid shows the new rows.
    table().RequestRefresh();
}

// Right-clicks column 3 of register 0's row and returns the normal window, or null if none opened;
// callers QVERIFY the result.
frmEditActMain *TestBlockCopyWindows::openNormal()
{
    // The right button on the 4-axis grid.
    QTableView *grid = m_editor->MSFlexGrid1;
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, m_editor->cellRect(RowOfRegister(0), 3).center());
    return EditActMainWindow();
}

frmEditAct *TestBlockCopyWindows::openExpanded()
{
    // Uses the editor's expand menu action, because openedFromTheEditor shows the grid's right
    // button opens the normal window.
    m_editor->BlockCopyExpandItem->trigger();
    return EditActWindow();
}

// A fresh normal window holds 0 in every range box with all of them greyed, and only its source
// and clear boxes usable, until a source axis is ticked.
void TestBlockCopyWindows::openedFromTheEditor()
{
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Edit Control"));
    QCOMPARE(w->Label2->text(), GetRangeMark());
    for (QLineEdit *box : w->rangeBoxes()) {
        QCOMPARE(box->text(), QStringLiteral("0"));
        QVERIFY(!box->isEnabled());
    }
    for (int a = 0; a < kAxes; ++a) {
        QVERIFY(w->sourceBoxes()[std::size_t(a)]->isEnabled());
        QVERIFY(w->clearBoxes()[std::size_t(a)]->isEnabled());
        QVERIFY(!w->destBoxes()[std::size_t(a)]->isEnabled());
    }
    // Expand switches to the other window, which starts reset, and back.
    QTest::mouseClick(w->Expand_Botton, Qt::LeftButton);
    // The window is expected to close through the event loop, so QTRY_VERIFY keeps polling until
    // it has gone or the timeout runs out.
    QTRY_VERIFY(!EditActMainWindow());
    frmEditAct *x = EditActWindow();
    QVERIFY(x);
    QCOMPARE(x->windowTitle(), QStringLiteral("Edit Control Expand"));
    QCOMPARE(x->Label8->text(), GetRangeMark());
    QVERIFY(!x->U_REG_C->isEnabled());
    QTest::mouseClick(x->Normal_Button, Qt::LeftButton);
    QTRY_VERIFY(!EditActWindow());
    QVERIFY(EditActMainWindow());
    // The editor's Edit menu opens both windows too.
    QTest::mouseClick(EditActMainWindow()->Exit_Botton, Qt::LeftButton);
    QTRY_VERIFY(!EditActMainWindow());
    m_editor->BlockCopyItem->trigger();
    QVERIFY(EditActMainWindow());
    QVERIFY(openExpanded());
}

// Ticking X enables its register boxes. Typed characters that are not digits are dropped without a
// message, 2000 is accepted, and 2001 resets the box to 0 with one message.
void TestBlockCopyWindows::registerBoxes()
{
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    QVERIFY(w->X_REG_E->isEnabled());
    // Only the digits survive: a, space, minus and dot are dropped, leaving "12".
    type(w->X_REG_E, QStringLiteral("a1 -2."));
    QCOMPARE(w->X_REG_E->text(), QStringLiteral("12"));
    QVERIFY(m_dialogs->shown().isEmpty());
    type(w->X_REG_E, QStringLiteral("2000"));
    QCOMPARE(w->X_REG_E->text(), QStringLiteral("2000"));
    type(w->X_REG_E, QStringLiteral("2001"));
    QCOMPARE(w->X_REG_E->text(), QStringLiteral("0"));
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("Value can't configure it.\nA register box takes 0 to 2000, not \"2001\".")});
    QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("zt260/460"));
    // Pasted text is held to digits as typed text is.
    w->X_REG_S->clear();
    // Unlike typed text, a pasted string holding any non-digit is not trimmed to its digits; the
    // whole box becomes 0 and a second message is recorded.
    w->X_REG_S->insert(QStringLiteral("12ab"));
    QCOMPARE(w->X_REG_S->text(), QStringLiteral("0"));
    QCOMPARE(m_dialogs->shown().size(), 2);

    // The expanded window's Y band has the same rules.
    frmEditAct *x = openExpanded();
    QVERIFY(x);
    QTest::mouseClick(x->YCheck, Qt::LeftButton);
    // Only 9 is kept from "x9y", with no message, since the count of shown messages is still 2
    // before the next step.
    type(x->Y_REG_C, QStringLiteral("x9y"));
    QCOMPARE(x->Y_REG_C->text(), QStringLiteral("9"));
    // 5000 is beyond 2000, so the U box falls back to 0 and the third message is shown.
    x->U_REG_S->insert(QStringLiteral("5000"));
    QCOMPARE(x->U_REG_S->text(), QStringLiteral("0"));
    QCOMPARE(m_dialogs->shown().size(), 3);
}

void TestBlockCopyWindows::normalCopy()
{
    fill(0, 12);
    fill(100, 12);
    // The editor shows register 500 at the top.
    m_editor->MSFlexGrid1->verticalScrollBar()->setValue(500);
    QCOMPARE(m_editor->viewTopRow(), RowOfRegister(500));

    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    type(w->X_REG_E, QStringLiteral("9"));
    type(w->X_REG_C, QStringLiteral("100"));
    QTest::mouseClick(w->XCheckX, Qt::LeftButton);
    QTest::mouseClick(w->XCheckU, Qt::LeftButton);
    // X registers 0 to 9 (start left at 0, end 9) are copied to register 100 onward on axes X and
    // U, with the source clear left unticked.
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);

    QVERIFY(m_dialogs->shown().isEmpty());
    // Registers 100 to 109 take the X rows of 0 to 9 on X and U, their Y rows stay as filled, and
    // the source rows remain because nothing was cleared.
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(table().Axis(100 + k, 0), std::optional(rowFor(k, 0)));
        QCOMPARE(table().Axis(100 + k, 3), std::optional(rowFor(k, 0)));
        QCOMPARE(table().Axis(100 + k, 1), std::optional(rowFor(100 + k, 1)));
        QCOMPARE(table().Axis(k, 0), std::optional(rowFor(k, 0)));
    }
    // Register 110 lies just past the 10 copied registers, so its row keeps the fill.
    QCOMPARE(table().Axis(110, 0), std::optional(rowFor(110, 0)));
    // The editor shows the result from the same first row.
    QCOMPARE(m_editor->logic.model.Text(RowOfRegister(105), 17), QStringLiteral("INC"));
    // Register 105's U copy is rowFor(5, 0), whose second field is 5*10+0 = 50; columns 17 and 18
    // of that grid row show INC and 50.
    QCOMPARE(m_editor->logic.model.Text(RowOfRegister(105), 18), QStringLiteral("50"));
    QCOMPARE(m_editor->viewTopRow(), RowOfRegister(500));
    // A Start that succeeds closes the window and leaves no wait window loaded.
    QTRY_VERIFY(!EditActMainWindow());
    QVERIFY(!LoadedMessageWindow());
}

// The open editor could not read the table again: Start copies nothing
// while the editor shows nothing; it reads the table again (told while it
// cannot), and the copy goes at the next Start, once the registers show.
void TestBlockCopyWindows::editorUnreadCopiesNothing()
{
    fill(0, 12);
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    type(w->X_REG_E, QStringLiteral("9"));
    type(w->X_REG_C, QStringLiteral("100"));
    QTest::mouseClick(w->XCheckY, Qt::LeftButton);
    // The snapshot and the expected text are taken before the lock, while the table can still be
    // read.
    const std::vector<QStringList> before = table().ReadAll();
    const QString unread = ProgramHeldText(table().FilePath());

    // Holding an exclusive lock on the table's file makes the refresh that follows fail, so the
    // editor shows no table.
    HeldLock lock(table().FilePath(), LockKind::Exclusive);
    QVERIFY(lock.held());
    table().RequestRefresh();
    QVERIFY(!m_editor->logic.ShowsTable());
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), (QStringList{unread, unread}));
    QVERIFY(EditActMainWindow());
    lock.release();
    m_dialogs->clear();
    // With the lock released, this Start only makes the editor show the table again and tells so;
    // the table still equals the snapshot and the window stays open.
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{ProgramShownAgainText()});
    QVERIFY(m_editor->logic.ShowsTable());
    QVERIFY(table().ReadAll() == before);
    QVERIFY(EditActMainWindow());

    m_dialogs->clear();
    // The third Start copies X 0..9 to Y at 100 without any message; column 6 of register 105's
    // row shows the copied INC.
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList());
    QCOMPARE(table().Axis(105, 1), std::optional(rowFor(5, 0)));
    QCOMPARE(m_editor->logic.model.Text(RowOfRegister(105), 6), QStringLiteral("INC"));
    QTRY_VERIFY(!EditActMainWindow());
}

// One row per refusal; every message starts with "Bad Setting." and differs only in its second
// line.
void TestBlockCopyWindows::normalRefusals_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("dest");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("copyTo");
    QTest::addColumn<QString>("line");   // the message's second line
    QTest::newRow("no source") << false << false << "0" << "0" << "0" << "No source axis is ticked.";
    QTest::newRow("no destination") << true << false << "0" << "9" << "5" << "No axis to copy to is ticked.";
    QTest::newRow("empty end") << true << true << "0" << "" << "5" << "The end box is empty.";
    QTest::newRow("end past the program") << true << true << "1990" << "2000" << "0"
                                          << "The end box holds 2000: the largest it takes is 1999.";
    // Ten registers, 0 to 9, fit only up to register 1999, so the largest copy-to is 1999 - 9 =
    // 1990 and 1995 is refused.
    QTest::newRow("copy past the program")
        << true << true << "0" << "9" << "1995"
        << "The copy-to box holds 1995: with 10 registers to copy, the largest it takes is 1990.";
}

void TestBlockCopyWindows::normalRefusals()
{
    QFETCH(bool, source);
    QFETCH(bool, dest);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, copyTo);
    QFETCH(QString, line);
    // Registers are filled at both ends of the program, so a copy that slipped past the checks at
    // either end would show up in the snapshot compare.
    fill(0, 10);
    fill(1990, 10);
    const std::vector<QStringList> before = table().ReadAll();
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    if (source)
        QTest::mouseClick(w->YCheck, Qt::LeftButton);
    if (dest)
        QTest::mouseClick(w->XCheckZ, Qt::LeftButton);
    // The clear is ticked in every row, so a refused Start that still ran would also have emptied
    // its source.
    QTest::mouseClick(w->Y_CLR, Qt::LeftButton);
    type(w->X_REG_S, start);
    type(w->X_REG_E, end);
    type(w->X_REG_C, copyTo);
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{"Bad Setting.\n" + line});
    QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("ZT260A/ZT460A"));
    QVERIFY(table().ReadAll() == before);
    // After a refusal the same window stays open and enabled, with its boxes left as they were for
    // another try.
    QCOMPARE(EditActMainWindow(), w);
    QVERIFY(w->isEnabled());
}

// Ticking X as the source greys the Y clear box and unticks it, and Start must then leave the Y
// rows in place.
void TestBlockCopyWindows::greyedClearNeverErases()
{
    fill(0, 10);
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->Y_CLR, Qt::LeftButton);
    QVERIFY(w->Y_CLR->isChecked());
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    QVERIFY(!w->Y_CLR->isEnabled());
    QVERIFY(!w->Y_CLR->isChecked());
    type(w->X_REG_E, QStringLiteral("9"));
    type(w->X_REG_C, QStringLiteral("20"));
    QTest::mouseClick(w->XCheckY, Qt::LeftButton);
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    // Y of 20..29 takes the X rows of 0..9, while Y and X of 0..9 keep their fill, because no
    // clear box was ticked once X became the source.
    for (int reg = 0; reg < 10; ++reg) {
        QCOMPARE(table().Axis(20 + reg, 1), std::optional(rowFor(reg, 0)));
        QCOMPARE(table().Axis(reg, 1), std::optional(rowFor(reg, 1)));
        QCOMPARE(table().Axis(reg, 0), std::optional(rowFor(reg, 0)));
    }
}

// X 10..19 is moved to 15 with the clear ticked, so the ranges 10..19 and 15..24 share registers
// 15 to 19.
void TestBlockCopyWindows::overlappingMove()
{
    fill(0, 30);
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    QTest::mouseClick(w->X_CLR, Qt::LeftButton);
    type(w->X_REG_S, QStringLiteral("10"));
    type(w->X_REG_E, QStringLiteral("19"));
    type(w->X_REG_C, QStringLiteral("15"));
    QTest::mouseClick(w->XCheckX, Qt::LeftButton);
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    // Registers 15 to 24 hold the old 10..19, for example 17 holds rowFor(12, 0); only 10..14 are
    // emptied, since 15..19 were overwritten rather than cleared; all other registers keep their
    // fill.
    for (int reg = 0; reg < 30; ++reg) {
        std::optional<ClipRow> expected = rowFor(reg, 0);
        if (reg >= 15 && reg <= 24)
            expected = rowFor(reg - 5, 0);
        else if (reg >= 10 && reg <= 14)
            expected = ClipRow{};
        QCOMPARE(table().Axis(reg, 0), expected);
    }
}

void TestBlockCopyWindows::expandedCopyIntoOtherAxes_data()
{
    QTest::addColumn<MsgResult>("keep");      // first question
    QTest::addColumn<MsgResult>("confirm");   // second
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("cleared");
    // Yes to the first question keeps the source and No empties it; Cancel at either question
    // copies nothing.
    QTest::newRow("keep the original") << MsgResult::Yes << MsgResult::Ok << true << false;
    QTest::newRow("move") << MsgResult::No << MsgResult::Ok << true << true;
    QTest::newRow("cancel the question") << MsgResult::Cancel << MsgResult::Ok << false << false;
    QTest::newRow("cancel the confirmation") << MsgResult::No << MsgResult::Cancel << false << false;
}

// The Y rows of 100..109 go to X and Z; the copy-to box is left untouched, and the expected rows
// show the copy landing at registers 0 to 9.
void TestBlockCopyWindows::expandedCopyIntoOtherAxes()
{
    QFETCH(MsgResult, keep);
    QFETCH(MsgResult, confirm);
    QFETCH(bool, copied);
    QFETCH(bool, cleared);
    fill(0, 10);
    fill(100, 10);
    frmEditAct *x = openExpanded();
    QVERIFY(x);
    QTest::mouseClick(x->YCheck, Qt::LeftButton);
    type(x->Y_REG_S, QStringLiteral("100"));
    type(x->Y_REG_E, QStringLiteral("109"));
    QTest::mouseClick(x->YCheckX, Qt::LeftButton);
    QTest::mouseClick(x->YCheckZ, Qt::LeftButton);
    // Answers are queued in the order the two questions are asked.
    m_dialogs->answer(keep);
    m_dialogs->answer(confirm);
    QTest::mouseClick(x->Start_Button, Qt::LeftButton);

    QCOMPARE(m_dialogs->texts().first(), QStringLiteral("Does it leave the Original data ?"));
    for (int k = 0; k < 10; ++k) {
        // Only the ticked destinations X and Z change, and only when copied; Y of 0..9 and U of
        // 100..109 keep their fill, and Y of 100..109 is emptied only on a move.
        QCOMPARE(table().Axis(k, 0), std::optional(copied ? rowFor(100 + k, 1) : rowFor(k, 0)));
        QCOMPARE(table().Axis(k, 2), std::optional(copied ? rowFor(100 + k, 1) : rowFor(k, 2)));
        QCOMPARE(table().Axis(k, 1), std::optional(rowFor(k, 1)));
        QCOMPARE(table().Axis(100 + k, 1), std::optional(cleared ? ClipRow{} : rowFor(100 + k, 1)));
        QCOMPARE(table().Axis(100 + k, 3), std::optional(rowFor(100 + k, 3)));
    }
    // Every Start that passed its checks closes the window.
    QTRY_VERIFY(!EditActWindow());
    QVERIFY(!LoadedMessageWindow());
}

// Both X and Y are ticked as sources but only Y has a destination, so Start refuses X by name
// before asking anything.
void TestBlockCopyWindows::expandedRefusesSourceWithoutDestination()
{
    fill(0, 10);
    const std::vector<QStringList> before = table().ReadAll();
    frmEditAct *x = openExpanded();
    QVERIFY(x);
    QTest::mouseClick(x->XCheck, Qt::LeftButton);
    type(x->X_REG_E, QStringLiteral("9"));
    QTest::mouseClick(x->YCheck, Qt::LeftButton);
    type(x->Y_REG_E, QStringLiteral("9"));
    QTest::mouseClick(x->YCheckZ, Qt::LeftButton);
    // Any question that might still come is answered No, yet the refusal must come first and be
    // the only message.
    m_dialogs->setDefault(MsgResult::No);
    QTest::mouseClick(x->Start_Button, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Bad Setting.\nSource X has no axis to copy to ticked.")});
    QVERIFY(table().ReadAll() == before);
    QCOMPARE(EditActWindow(), x);
}

void TestBlockCopyWindows::nothingStartsInside()
{
    fill(0, 10);
    frmEditActMain *w = openNormal();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    QTest::mouseClick(w->X_CLR, Qt::LeftButton);
    type(w->X_REG_E, QStringLiteral("9"));
    type(w->X_REG_C, QStringLiteral("5"));
    QTest::mouseClick(w->XCheckX, Qt::LeftButton);
    // Queued now, these arrive while the run shows its wait window.
    bool arrived = false, startEnabled = true, menuEnabled = true, expandOpened = true;
    // The queued call runs once the event loop turns during the run, and records whether Start,
    // the Edit menu's block copy items and the grid's right button were each shut off.
    QMetaObject::invokeMethod(
        m_main,
        [&] {
            arrived = true;
            startEnabled = w->Start_botton->isEnabled();
            // A second Start from inside the run must not start another copy; the rows checked
            // below show one move only.
            w->Start_botton_Click();
            emit m_editor->Edit->aboutToShow();
            menuEnabled = m_editor->BlockCopyItem->isEnabled() || m_editor->BlockCopyExpandItem->isEnabled();
            // A right-button release on the grid must not open a block copy window while the run
            // is in progress.
            m_editor->logic.MSFlexGrid1_MouseUp(2);
            expandOpened = ShowEditAct() != nullptr;
        },
        Qt::QueuedConnection);
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);
    QVERIFY(arrived);
    QVERIFY(!startEnabled);
    QVERIFY(!menuEnabled);
    QVERIFY(!expandOpened);
    QVERIFY(!EditActWindow());
    // One move: X 5..14 hold the old 0..9, X 0..4 are empty.
    for (int reg = 0; reg < 15; ++reg)
        QCOMPARE(table().Axis(reg, 0), std::optional(reg < 5 ? ClipRow{} : rowFor(reg - 5, 0)));
    // Once the run has ended, opening the Edit menu enables the block copy item again.
    QVERIFY(m_dialogs->shown().isEmpty());
    emit m_editor->Edit->aboutToShow();
    QVERIFY(m_editor->BlockCopyItem->isEnabled());
}

// With the editor closed, a block copy writes the table and nothing else: no
// editor is loaded to show it, and the monitor keeps running.
void TestBlockCopyWindows::noEditorOpened()
{
    fill(0, 3);
    // The editor is closed and its pointer dropped so nothing later touches the deleted window.
    m_editor->close();
    QTRY_VERIFY(!PrgEdit2Window());
    m_editor = nullptr;
    // The main window's timer is started so the run can be seen to leave it running.
    m_main->Timer1->start();
    frmEditActMain *w = ShowEditActMain();
    QVERIFY(w);
    QTest::mouseClick(w->XCheck, Qt::LeftButton);
    type(w->X_REG_E, QStringLiteral("2"));
    type(w->X_REG_C, QStringLiteral("50"));
    QTest::mouseClick(w->XCheckY, Qt::LeftButton);
    // X 0..2 is copied to Y at register 50.
    QTest::mouseClick(w->Start_botton, Qt::LeftButton);

    QVERIFY(m_dialogs->shown().isEmpty());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(table().Axis(50 + k, 1), std::optional(rowFor(k, 0)));
    QTRY_VERIFY(!EditActMainWindow());
    // No editor of either model is loaded to show the result.
    QVERIFY(!PrgEdit2Window());
    QVERIFY(!PrgEditWindow());
    QVERIFY(m_main->Timer1->isActive());
}

void TestBlockCopyWindows::refusedWhileTransferRuns_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::newRow("normal window") << false;
    QTest::newRow("expanded window") << true;
}

// Start while a transfer runs is refused with the transfer named, before
// any question: the program stays, the window stays with its boxes, and the
// transfer's wait window stays with its Cancel. Once the transfer has ended
// the same Start copies.
void TestBlockCopyWindows::refusedWhileTransferRuns()
{
    // Both rows copy X 0..9 to Y at register 0; only the window and its end box and Start button
    // differ.
    QFETCH(bool, expanded);
    fill(0, 10);
    const std::vector<QStringList> before = table().ReadAll();
    QWidget *window = nullptr;
    QLineEdit *end = nullptr;
    QPushButton *start = nullptr;
    if (expanded) {
        frmEditAct *x = openExpanded();
        QVERIFY(x);
        QTest::mouseClick(x->XCheck, Qt::LeftButton);
        QTest::mouseClick(x->XCheckY, Qt::LeftButton);
        // The window, end box and Start button are picked here so the rest of the test works the
        // same for either window.
        std::tie(window, end, start) = std::tuple(x, x->X_REG_E, x->Start_Button);
    } else {
        frmEditActMain *w = openNormal();
        QVERIFY(w);
        QTest::mouseClick(w->XCheck, Qt::LeftButton);
        QTest::mouseClick(w->XCheckY, Qt::LeftButton);
        std::tie(window, end, start) = std::tuple(w, w->X_REG_E, w->Start_botton);
    }
    type(end, QStringLiteral("9"));

    {
        // The transfer holds the line only inside this block, so its scope end lets the later
        // Start through.
        LineHold transfer(LineUser::Transfer);
        transfer.NameTransfer(QStringLiteral("the program upload"));
        // A wait window is shown as a transfer would, so the refusal can be seen to leave it and
        // its Cancel in place.
        SetMessageLine1(QStringLiteral("Data upload PROGRAM"));
        ShowMessageWindow(true);
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(),
                 QStringList{"The program upload is running: nothing was changed.\nTry again once it has ended."});
        QVERIFY(table().ReadAll() == before);
        QVERIFY(window->isVisible());
        QCOMPARE(end->text(), QStringLiteral("9"));
        frmMessage *wait = LoadedMessageWindow();
        QVERIFY(wait && wait->isVisible() && wait->cmdCancel->isVisible());
        QCOMPARE(wait->Label1->text(), QStringLiteral("Data upload PROGRAM"));
    }
    // With the transfer over, the wait window is unloaded and the dialog log emptied before the
    // second Start.
    UnloadMessageWindow();
    m_dialogs->clear();
    // Yes and Ok answer the questions the expanded window asks; a row that asks none leaves them
    // unused.
    m_dialogs->answer(MsgResult::Yes);
    m_dialogs->answer(MsgResult::Ok);
    QTest::mouseClick(start, Qt::LeftButton);
    // The same Start now copies: Y of registers 0 to 9 holds the X rows.
    for (int k = 0; k < 10; ++k)
        QCOMPARE(table().Axis(k, 1), std::optional(rowFor(k, 0)));
}

QTEST_MAIN(TestBlockCopyWindows)
#include "test_blockcopywindows.moc"
