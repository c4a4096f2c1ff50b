// The 4-axis editor's Edit menu on a program database of its own: cut,
// copy and paste of one axis's registers through the shared copy buffer,
// clearing the program, the table's bounds, and commands that are all or
// nothing when the database refuses a store; and every road of both
// editors that writes the program, refused while a transfer runs.

#include "EditorRig.h"
#include "link/LineOwner.h"
#include "program/RegisterClipboard.h"
#include "program/TwoAxisEditor.h"
#include "shared/Shared.h"

#include <QtTest>

// Runs the 4-axis editor's Edit menu through an EditorRig, which owns a program fixture (its table
// and scripted dialogs) and the editor ed. The shared clip object carries the copy buffer, as
// ClipBuf and ClipCount, together with the last selection's place. Each test fills registers with
// rowFor, moves the grid with drag, click or setCursor, and calls EditItem_Click with one of the
// command numbers. It then compares the table, the grid cells, clip and the recorded message
// texts. init builds a new rig for each test; the transfer rows for the 2-axis model build a
// fixture and a TwoAxisEditor of their own instead.
Q_DECLARE_METATYPE(UnitKind)

namespace {

// Item numbers passed to EditItem_Click for the Edit menu's commands.
enum { Cut = 0, Copy = 1, Paste = 2, Clear = 4 };

// Rows differ by register in every field but the first, and by axis only in the note. For example,
// register 10 on axis 2 gives INC, 100, 3, 2 and AxisLetter(2) + " note 10".
ClipRow rowFor(int reg, int axis)
{
    const QString a = AxisLetter(axis);
    return {QStringLiteral("INC"), QString::number(reg * 10), QString::number(1 + reg % 4), QString::number(reg % 4),
            a + QStringLiteral(" note %1").arg(reg)};
}

} // namespace

// Each private slot runs on a new EditorRig built in init and deleted in cleanup.
class TestEditMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyIntoAnotherAxis();
    void pasteGoesToCursorAxis_data();
    void pasteGoesToCursorAxis();
    void pasteOverItsOwnRows();
    void cutEmptiesOnlyItsAxis();
    void pastePastTheEnd();
    void refusedStoreChangesNothing_data();
    void refusedStoreChangesNothing();
    void clearAsksFirst();
    void selectionOfTheOtherEditor();
    void refusedWhileTransferRuns_data();
    void refusedWhileTransferRuns();

private:
    // Fills registers first..first+count-1 of every axis with distinct values.
    void fill(int first, int count);
    // Can be null during refusedWhileTransferRuns' 2-axis rows, which delete it; deleting null in
    // cleanup does nothing.
    EditorRig *r = nullptr;
};

void TestEditMenu::init()
{
    r = new EditorRig;
}

void TestEditMenu::cleanup()
{
    delete r;
    r = nullptr;
}

void TestEditMenu::fill(int first, int count)
{
    QVERIFY(r->fixture.table.InTransaction([&] {
        for (int reg = first; reg < first + count; ++reg)
            for (int axis = 0; axis < 4; ++axis)
                if (!r->fixture.put(reg, axis, rowFor(reg, axis)))
                    return false;
        return true;
    }));
    // Makes the editor read the table again so the grid cells match the new rows.
    QVERIFY(r->ed.Refresh());
}

void TestEditMenu::copyIntoAnotherAxis()
{
    fill(10, 5);
    const std::vector<QStringList> before = r->fixture.table.ReadAll();
    r->ed.grid.setTopRow(90);
    // The drag covers registers 10 to 14 in columns 2 to 4; Copy takes those five rows of axis 0
    // into the buffer and writes nothing.
    r->drag(RowOfRegister(10), 2, RowOfRegister(14), 4);
    r->ed.EditItem_Click(Copy);
    QCOMPARE(clip.ClipCount, 5);
    QCOMPARE(clip.ClipBuf[0], rowFor(10, 0));
    QVERIFY(r->fixture.table.ReadAll() == before);

    // Clicking column 8 puts the cursor on axis 1, where the paste lands.
    r->click(RowOfRegister(100), 8);
    r->ed.EditItem_Click(Paste);
    std::vector<QStringList> after = r->fixture.table.ReadAll();
    for (int i = 0; i < 5; ++i) {
        const ClipRow x = rowFor(10 + i, 0);
        for (int part = 0; part < kAxisFields; ++part) {
            const int col = AxisFieldColumn(1, part);
            QCOMPARE(after[std::size_t(100 + i)][col], x[std::size_t(part)]);
            QCOMPARE(r->cell(100 + i, col), x[std::size_t(part)]);
            // Each pasted field is set back to its old value, so the final compare proves the
            // paste touched nothing else.
            after[std::size_t(100 + i)][col] = before[std::size_t(100 + i)][col];
        }
    }
    QVERIFY(after == before);
    // The buffer stays for another paste; the view keeps its first row and
    // the cursor is back on register 0.
    QCOMPARE(clip.ClipCount, 5);
    QCOMPARE(r->ed.grid.TopRow(), 90);
    QCOMPARE(r->ed.grid.Row(), 2);
    QCOMPARE(r->ed.grid.Col(), 1);
    QVERIFY(r->fixture.dialogs.shown().isEmpty());
}

// Any column of an axis, including its REG and COMMENT columns, sends the paste to that axis.
void TestEditMenu::pasteGoesToCursorAxis_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("axis");
    QTest::newRow("first REG to X") << 0 << 0;
    QTest::newRow("X COMMENT to X") << 5 << 0;
    QTest::newRow("second REG to Z") << 11 << 2;
    QTest::newRow("Z DATA to Z") << 13 << 2;
    QTest::newRow("U COMMENT to U") << 21 << 3;
}

void TestEditMenu::pasteGoesToCursorAxis()
{
    QFETCH(int, col);
    QFETCH(int, axis);
    clip.ClipBuf[0] = rowFor(1, 1);
    clip.ClipBuf[1] = rowFor(2, 1);
    clip.ClipBuf[2] = rowFor(3, 1);   // beyond ClipCount: not pasted
    clip.ClipCount = 2;
    r->ed.grid.setCursor(RowOfRegister(50), col);
    r->ed.EditItem_Click(Paste);
    QCOMPARE(r->fixture.table.Axis(50, axis), std::optional(rowFor(1, 1)));
    QCOMPARE(r->fixture.table.Axis(51, axis), std::optional(rowFor(2, 1)));
    // Register 52 stays empty because only ClipCount rows are pasted.
    QCOMPARE(r->fixture.table.Axis(52, axis), std::optional(ClipRow{}));
    for (int other = 0; other < 4; ++other)
        if (other != axis)
            QCOMPARE(r->fixture.table.Axis(50, other), std::optional(ClipRow{}));
}

void TestEditMenu::pasteOverItsOwnRows()
{
    fill(10, 5);
    // Column 18 selects registers 10 to 14 of axis 3.
    r->drag(RowOfRegister(10), 18, RowOfRegister(14), 18);
    r->ed.EditItem_Click(Copy);
    r->ed.grid.setCursor(RowOfRegister(12), 17);
    r->ed.EditItem_Click(Paste);
    // The buffer was complete before the first row was written.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r->fixture.table.Axis(12 + i, 3), std::optional(rowFor(10 + i, 3)));
    // Register 10 lies above the paste at 12, so it keeps its row.
    QCOMPARE(r->fixture.table.Axis(10, 3), std::optional(rowFor(10, 3)));
}

void TestEditMenu::cutEmptiesOnlyItsAxis()
{
    fill(10, 5);
    // The drag runs backwards, from register 14 column 16 to register 10 column 12; Cut still
    // takes registers 10 to 14 of axis 2 in top-down order.
    r->drag(RowOfRegister(14), 16, RowOfRegister(10), 12);
    r->click(RowOfRegister(300), 3);   // a plain click elsewhere keeps the selection
    r->ed.EditItem_Click(Cut);
    QCOMPARE(clip.ClipCount, 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(clip.ClipBuf[std::size_t(i)], rowFor(10 + i, 2));
        QCOMPARE(r->fixture.table.Axis(10 + i, 2), std::optional(ClipRow{}));
        QCOMPARE(r->cell(10 + i, 12), QString());
        for (int axis : {0, 1, 3})
            QCOMPARE(r->fixture.table.Axis(10 + i, axis), std::optional(rowFor(10 + i, axis)));
        // Column 11, which a cleared row also keeps at the register number, is left in place by
        // the cut.
        QCOMPARE(r->stored(10 + i, 11), QString::number(10 + i));
    }
    // Pasted back wherever the cursor stands.
    r->ed.grid.setCursor(RowOfRegister(10), 14);
    r->ed.EditItem_Click(Paste);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r->fixture.table.Axis(10 + i, 2), std::optional(rowFor(10 + i, 2)));
}

void TestEditMenu::pastePastTheEnd()
{
    for (int i = 0; i < 5; ++i)
        clip.ClipBuf[std::size_t(i)] = rowFor(i, 0);
    clip.ClipCount = 5;
    // Five rows starting at register 1997 fit only 1997, 1998 and 1999, so 2 rows are left out and
    // one message says so.
    r->ed.grid.setCursor(RowOfRegister(1997), 1);
    r->ed.EditItem_Click(Paste);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r->fixture.table.Axis(1997 + i, 0), std::optional(rowFor(i, 0)));
    QCOMPARE(r->fixture.dialogs.shown().size(), 1);
    QCOMPARE(r->fixture.dialogs.texts().first(),
             QStringLiteral("2 row(s) fell outside registers 0 to 1999 and were left out."));
    // Register 0 did not take the rows that did not fit.
    QCOMPARE(r->fixture.table.Axis(0, 0), std::optional(ClipRow{}));
    QCOMPARE(clip.ClipCount, 5);
}

// Each of these commands writes register 25, which the fixture refuses to store.
void TestEditMenu::refusedStoreChangesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("cut") << int(Cut);
    QTest::newRow("paste") << int(Paste);
    QTest::newRow("clear") << int(Clear);
}

void TestEditMenu::refusedStoreChangesNothing()
{
    QFETCH(int, command);
    fill(20, 10);
    r->drag(RowOfRegister(20), 7, RowOfRegister(29), 7);
    clip.ClipBuf[0] = rowFor(900, 1);
    clip.ClipCount = 10;
    // Register 25 lies inside the cut range 20..29 and the paste range 22..31, and Clear writes
    // every register, so each command fails partway.
    r->fixture.refuseStoresTo(25);
    const std::vector<QStringList> before = r->fixture.table.ReadAll();
    // ClipBuf[0] holds a row no register holds, so a cut that replaced the buffer would be seen.
    const auto buffer = clip.ClipBuf;

    r->ed.grid.setCursor(RowOfRegister(22), 6);
    r->ed.EditItem_Click(command);
    QVERIFY(r->fixture.table.ReadAll() == before);
    QCOMPARE(r->cell(22, 6), before[22][6]);
    QVERIFY(clip.ClipBuf == buffer);
    QCOMPARE(clip.ClipCount, 10);
    // One question for Clear, and one message saying nothing was changed.
    const QStringList texts = r->fixture.dialogs.texts();
    QCOMPARE(texts.size(), command == Clear ? 2 : 1);
    QVERIFY2(texts.last().contains(QStringLiteral("unchanged")), qPrintable(texts.last()));
    QVERIFY2(texts.last().contains(QStringLiteral("register locked")), qPrintable(texts.last()));
}

// Cancel at the question leaves the table as it was; Ok empties every register down to a row
// holding only its register number.
void TestEditMenu::clearAsksFirst()
{
    fill(0, 3);
    fill(1997, 3);
    clip.ClipBuf[0] = rowFor(5, 0);
    clip.ClipCount = 1;
    const std::vector<QStringList> before = r->fixture.table.ReadAll();
    r->fixture.dialogs.answer(MsgResult::Cancel);
    r->ed.EditItem_Click(Clear);
    QCOMPARE(r->fixture.dialogs.shown().size(), 1);
    const ShownBox &box = r->fixture.dialogs.shown().first();
    QCOMPARE(box.text, QStringLiteral("All of program will be delete! OK?"));
    QCOMPARE(box.title, QStringLiteral("Message"));
    QCOMPARE(box.buttons, MsgButtons::OkCancel);
    QVERIFY(r->fixture.table.ReadAll() == before);

    r->fixture.dialogs.answer(MsgResult::Ok);
    r->ed.EditItem_Click(Clear);
    const std::vector<QStringList> after = r->fixture.table.ReadAll();
    for (int reg : {0, 2, 1000, 1999}) {
        // A cleared row has empty fields except fields 0 and 11, which keep the register number;
        // for example register 1000 keeps 1000 in both.
        QStringList seed(kProgramFields, QString());
        seed[0] = seed[11] = QString::number(reg);
        QCOMPARE(after[std::size_t(reg)], seed);
        QCOMPARE(r->cell(reg, 1), QString());
        QCOMPARE(r->cell(reg, 11), QString::number(reg));
    }
    // The buffer outlives the clear.
    r->ed.grid.setCursor(RowOfRegister(7), 1);
    r->ed.EditItem_Click(Paste);
    QCOMPARE(r->fixture.table.Axis(7, 0), std::optional(rowFor(5, 0)));
}

// With nothing selected, Cut and Copy leave the buffer count at 0, and Paste then writes nothing.
void TestEditMenu::selectionOfTheOtherEditor()
{
    fill(0, 5);
    // Before any selection Cut and Copy take nothing.
    r->ed.EditItem_Click(Copy);
    r->ed.EditItem_Click(Cut);
    QCOMPARE(clip.ClipCount, 0);
    r->ed.EditItem_Click(Paste);
    QCOMPARE(r->fixture.table.Axis(0, 0), std::optional(rowFor(0, 0)));

    // Rows the 2-axis editor copied: its selection does nothing here, its
    // buffer pastes.
    clip.SelGrid = 2;
    clip.SelCol = 1;
    clip.SelTopRow = 2;
    clip.SelRowSel = 4;
    // The selection is marked as the 2-axis editor's, so this editor's Cut and Copy must ignore it
    // while Paste still uses the buffer.
    clip.SelCount = 3;
    clip.ClipBuf[0] = rowFor(40, 1);
    clip.ClipCount = 1;
    const std::vector<QStringList> before = r->fixture.table.ReadAll();
    r->ed.EditItem_Click(Cut);
    r->ed.EditItem_Click(Copy);
    QVERIFY(r->fixture.table.ReadAll() == before);
    QCOMPARE(clip.ClipCount, 1);
    QCOMPARE(clip.ClipBuf[0], rowFor(40, 1));
    r->ed.grid.setCursor(RowOfRegister(3), 17);
    r->ed.EditItem_Click(Paste);
    QCOMPARE(r->fixture.table.Axis(3, 3), std::optional(rowFor(40, 1)));
}

// Each road is named by a row; the 4-axis rows use the rig's editor and the 2-axis rows use an
// editor built on a 2-axis fixture.
void TestEditMenu::refusedWhileTransferRuns_data()
{
    QTest::addColumn<UnitKind>("kind");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("refused");
    for (const char *road : {"SPD key", "DATA entry", "COMMENT entry by arrow", "command picker", "speed picker",
                             "Cut", "Paste", "Clear"})
        QTest::addRow("4-axis, %s", road) << UnitKind::FourAxis << QString::fromLatin1(road) << true;
    // A text box closed on the text it opened with changes nothing.
    QTest::newRow("4-axis, DATA left as it was") << UnitKind::FourAxis << "DATA kept" << false;
    for (const char *road : {"DATA entry box", "command list", "timer list", "Cut", "Paste", "ALL Clear"})
        QTest::addRow("2-axis, %s", road) << UnitKind::TwoAxis << QString::fromLatin1(road) << true;
}

// While a transfer runs each road that writes the program is refused once,
// with the transfer named, before any question or entry box; the program,
// the copy buffer and the cursor stay as they were. Once the transfer has
// ended the same road writes.
void TestEditMenu::refusedWhileTransferRuns()
{
    QFETCH(UnitKind, kind);
    QFETCH(QString, road);
    QFETCH(bool, refused);

    // Each row stands on a program of its own model.
    std::optional<ProgramFixture> own;
    // For the 2-axis model the rig is deleted and a 2-axis fixture built in its place; the table
    // and dialogs used below come from whichever fixture exists.
    if (kind == UnitKind::TwoAxis) {
        delete r;
        r = nullptr;
        own.emplace(UnitKind::TwoAxis);
    }
    ProgramFixture &fixture = own ? *own : r->fixture;
    ProgramTable &table = fixture.table;
    // Only axes 0 and 1 are filled, so the same rows serve both models.
    QVERIFY(table.InTransaction([&] {
        for (int reg = 0; reg < 5; ++reg)
            for (int axis = 0; axis < 2; ++axis)
                if (!fixture.put(reg, axis, rowFor(reg, axis)))
                    return false;
        return true;
    }));
    // One buffer row, so Paste has something to write and a changed buffer would show.
    clip.ClipBuf[0] = rowFor(9, 1);
    clip.ClipCount = 1;

    std::optional<TwoAxisEditor> two;
    // Puts the 2-axis cursor on a register and column and releases the left button there, as a
    // click would.
    const auto click = [&two](int reg, int col) {
        two->grid.setCursor(RowOfRegister(reg), col);
        two->MSFlexGrid1_MouseUp(1);
    };
    FlexGrid *grid = nullptr;
    std::function<void()> place, write;
    // Columns of fields 1, 2 and 3 of axis 0, where the DATA, speed and timer entries start.
    const int dat = AxisFieldColumn(0, 1), spd = AxisFieldColumn(0, 2), tim = AxisFieldColumn(0, 3);
    // The roads run after this block: everything they use lives as long as
    // the test.
    if (kind == UnitKind::FourAxis) {
        QVERIFY(r->ed.Refresh());
        grid = &r->ed.grid;
        // Each road is a pair: place moves the cursor or selection, and write performs the change.
        const std::map<QString, std::pair<std::function<void()>, std::function<void()>>> roads{
            {"SPD key", {[&] { r->ed.grid.setCursor(RowOfRegister(2), spd); }, [&] { r->ed.MSFlexGrid1_KeyPress('1'); }}},
            {"DATA entry", {[&] { r->click(RowOfRegister(2), dat); }, [&] { r->enter("777", 13); }}},
            {"COMMENT entry by arrow",
             {[&] { r->click(RowOfRegister(2), AxisFieldColumn(0, 4)); }, [&] { r->enter("new note", 40); }}},
            {"command picker", {[&] { r->click(RowOfRegister(2), 1); }, [&] { r->ed.X_CMD_Click(1); }}},
            {"speed picker", {[&] { r->click(RowOfRegister(2), spd); }, [&] { r->ed.Spd_Click(0); }}},
            {"Cut", {[&] { r->drag(RowOfRegister(1), 2, RowOfRegister(2), 2); }, [&] { r->ed.EditItem_Click(Cut); }}},
            {"Paste", {[&] { r->ed.grid.setCursor(RowOfRegister(3), 8); }, [&] { r->ed.EditItem_Click(Paste); }}},
            {"Clear", {[] {}, [&] { r->ed.EditItem_Click(Clear); }}},
            {"DATA kept", {[&] { r->click(RowOfRegister(2), dat); }, [&] { r->enter("20", 40); }}},
        };
        // A row naming a road missing from the map fails here instead of in at().
        QVERIFY(roads.count(road));
        std::tie(place, write) = roads.at(road);
    } else {
        // The 2-axis editor reads the same table that the fixture fills; Form_Activate runs before
        // any road.
        two.emplace(table);
        two->Form_Activate();
        grid = &two->grid;
        // The answer waits for the entry box, which must not open before
        // the transfer has ended.
        fixture.dialogs.answerInput(QStringLiteral("777"));
        const std::map<QString, std::pair<std::function<void()>, std::function<void()>>> roads{
            {"DATA entry box",
             {[&] { two->grid.setCursor(RowOfRegister(2), dat); }, [&] { two->MSFlexGrid1_DblClick(); }}},
            {"command list", {[&] { click(2, 1); }, [&] { two->X_CMD_Click(1); }}},
            {"timer list", {[&] { click(2, tim); }, [&] { two->Tim_Click(0); }}},
            {"Cut",
             {[&] {
                  two->grid.setCursor(RowOfRegister(1), 2);
                  two->grid.setRowSel(RowOfRegister(2));
                  two->grid.setColSel(2);
                  two->MSFlexGrid1_MouseUp(1);
              },
              [&] { two->EditItem_Click(Cut); }}},
            {"Paste", {[&] { two->grid.setCursor(RowOfRegister(3), 8); }, [&] { two->EditItem_Click(Paste); }}},
            {"ALL Clear", {[] {}, [&] { two->EditItem_Click(Clear); }}},
        };
        QVERIFY(roads.count(road));
        std::tie(place, write) = roads.at(road);
    }

    // The snapshot and buffer copy are taken before the transfer, for the refused writes to be
    // compared against.
    const std::vector<QStringList> before = table.ReadAll();
    const auto buffer = clip.ClipBuf;
    {
        // The line is held only inside this block; leaving it, including by the return below, ends
        // the transfer.
        LineHold transfer(LineUser::Transfer);
        QVERIFY(transfer.owns());
        transfer.NameTransfer(QStringLiteral("the program upload"));
        place();
        // The cursor is recorded after place, so a refused write can be seen to leave it where it
        // was.
        const int row = grid->Row(), col = grid->Col();
        write();
        QVERIFY(table.ReadAll() == before);
        QVERIFY(clip.ClipBuf == buffer);
        QCOMPARE(clip.ClipCount, 1);
        // DATA closed on its old text writes nothing, so there is no refusal and the arrow key
        // moves down one row.
        if (!refused) {
            QCOMPARE(fixture.dialogs.shown().size(), 0);
            QCOMPARE(grid->Row(), row + 1);   // the arrow moved on
            return;
        }
        // One box, the refusal: no question, no entry box before it.
        QCOMPARE(fixture.dialogs.texts(),
                 QStringList{"The program upload is running: nothing was changed.\nTry again once it has ended."});
        QCOMPARE(fixture.dialogs.shown().size(), 1);
        // A refused road leaves the cursor where place put it.
        QCOMPARE(grid->Row(), row);
        QCOMPARE(grid->Col(), col);
        // The text box keeps what was typed, for once the transfer has ended.
        if (kind == UnitKind::FourAxis && road.contains(u"entry")) {
            const InPlaceEditor &box = r->ed.editor(InPlace::TextInput1);
            QVERIFY(box.Visible);
            QCOMPARE(box.Text, road == u"DATA entry" ? QStringLiteral("777") : QStringLiteral("new note"));
        }
    }
    // With the transfer ended, the same place and write must change the table without any message
    // about a running transfer.
    fixture.dialogs.clear();
    place();
    write();
    QVERIFY(table.ReadAll() != before);
    for (const QString &text : fixture.dialogs.texts())
        QVERIFY2(!text.contains(u"running"), qPrintable(text));
}

QTEST_MAIN(TestEditMenu)
#include "test_editmenu.moc"
