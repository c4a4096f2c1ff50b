// The 4-axis editor's grid behaviour without a window: which editor goes
// over which cell, selections widened to one axis and recorded for the Edit
// menu, typing on the grid, the text entry's store-and-move, and the
// pickers' choices, each on a program database of its own.

#include "EditorRig.h"
#include "RawSql.h"
#include "program/PickerLists.h"
#include "program/RegisterClipboard.h"
#include "shared/Shared.h"

#include <QtTest>

// Drives a FourAxisEditor held by an EditorRig through its event handlers (grid mouse, key, scroll
// and row/column changes, text-box keys and changes, picker clicks, Edit items, form activation
// and page tabs). After each step it checks three things: which in-place editor the rig reports as
// shown, what the grid cell displays and what the table stores. A fresh rig is built before every
// test function and every data row and deleted after it, so no grid state carries over. The fields
// g.ExtendedCmdSet and clip live outside the rig, and tests set or read them directly. The data
// imply register n sits at grid row n + 2, with columns 0 to 10 holding REG then X's and Y's CMD,
// DATA, SPD, TIM and COMMENT, column 11 a second REG, and 12 to 21 Z and U.
Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(std::optional<InPlace>)

namespace {
// The empty optional, used in data rows where no in-place editor is expected to be shown or no
// picker to open.
const std::optional<InPlace> kNone;
// A full X axis record in the order CMD, DATA, SPD, TIM, COMMENT; pickerChoices and
// refusedStoreShowsRecord write it, then check which of its five fields a choice or a refused
// store leaves.
const ClipRow kFullX{QStringLiteral("ABS"), QStringLiteral("1000"), QStringLiteral("2"), QStringLiteral("1"),
                     QStringLiteral("note")};
}

// A Qt Test case whose private slots QTEST_MAIN runs in declaration order, calling init before and
// cleanup after every slot and every data row.
class TestEditorLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // QtTest pairs each slot named x_data with x and runs x once for each row the former adds; the
    // slots without a _data partner run once.
    void headersAndPages();
    void pickerItems_data();
    void pickerItems();
    void placementByColumn_data();
    void placementByColumn();
    void selectionWidened_data();
    void selectionWidened();
    void plainClickKeepsSelection();
    void releaseButtons();
    void dataTextRule_data();
    void dataTextRule();
    void typingOnNumberCells_data();
    void typingOnNumberCells();
    void typingStartsTextEntry_data();
    void typingStartsTextEntry();
    void textEntryStoreAndMove_data();
    void textEntryStoreAndMove();
    void textEntryRefusals();
    void pastedTextRefused_data();
    void pastedTextRefused();
    void registerTheUnitLacksRefused_data();
    void registerTheUnitLacksRefused();
    void changeRuleAndCaret_data();
    void changeRuleAndCaret();
    void pickerChoices_data();
    void pickerChoices();
    void refusedStoreShowsRecord();
    void unreadGridReadsAgain_data();
    void unreadGridReadsAgain();
    void changedElsewhereReadsAgain_data();
    void changedElsewhereReadsAgain();
    void pickerToOpen_data();
    void pickerToOpen();
    void currentItem_data();
    void currentItem();

private:
    // The rig under test; it is valid only between init and cleanup, which allocate and delete it
    // for each test function and data row.
    EditorRig *r = nullptr;
};

void TestEditorLogic::init()
{
    r = new EditorRig;
}

void TestEditorLogic::cleanup()
{
    delete r;
    r = nullptr;
}

// Starts with the view on page 15 and the cursor on register 1510's Y DATA cell (column 7), so
// that activating the form has both a cursor and a page it could reset.
void TestEditorLogic::headersAndPages()
{
    r->ed.grid.setTopRow(RowOfRegister(1500));
    r->ed.grid.setCursor(RowOfRegister(1510), 7);
    r->ed.Form_Activate();
    // Expected header text per column: the first string is the upper header row, the axis letter
    // padded to sit over the field name, and the second is the lower row at kProgramFields + col;
    // columns 0 and 11 carry only REG.
    const struct {
        int col;
        const char *top, *bottom;
    } headers[] = {{0, "", "REG"},           {1, "  X", "CMD"},           {2, "      X", "   DATA"},
                   {3, "  X", "SPD"},        {4, "  X", "TIM"},           {5, "             X", "       COMMENT"},
                   {11, "", "REG"},          {13, "      Z", "   DATA"}, {21, "             U", "       COMMENT"}};
    for (const auto &h : headers) {
        QCOMPARE(r->ed.model.TextArray(h.col), QString::fromLatin1(h.top));
        QCOMPARE(r->ed.model.TextArray(kProgramFields + h.col), QString::fromLatin1(h.bottom));
    }
    // The cursor goes back to register 0's X CMD cell; the page shown stays.
    QCOMPARE(r->ed.grid.Row(), 2);
    QCOMPARE(r->ed.grid.Col(), 1);
    QCOMPARE(r->ed.grid.TopRow(), RowOfRegister(1500));
    QCOMPARE(r->shown(), std::optional(InPlace::X_CMD));

    // The last page asks for more than a tall view can scroll.
    r->ed.SSTab1_Click(19);
    // Page 19 puts register 1900 at the top, which is row 1900 + 2 = 1902, when nothing limits the
    // scroll.
    QCOMPARE(r->ed.grid.TopRow(), 1902);
    // With the scroll limit set to register 1890 (row 1892), the same page click stops at the
    // limit instead of 1902.
    r->ed.grid.setMaxTopRow(RowOfRegister(1890));
    r->ed.SSTab1_Click(19);
    QCOMPARE(r->ed.grid.TopRow(), RowOfRegister(1890));
    // Page 3 puts register 300 at the top: row 302.
    r->ed.SSTab1_Click(3);
    QCOMPARE(r->ed.grid.TopRow(), 302);
    // A click on page 20 changes neither the top row nor the cursor row, which stays on row 2.
    r->ed.SSTab1_Click(20);
    QCOMPARE(r->ed.grid.TopRow(), 302);
    QCOMPARE(r->ed.grid.Row(), 2);
    // The captions for pages 15 and 18 differ in spacing around the dash, and each is checked
    // exactly as it is.
    QCOMPARE(RegisterPageCaption(15), QStringLiteral("1500 -1599"));
    QCOMPARE(RegisterPageCaption(18), QStringLiteral("1800 - 1899"));
}

// Each row gives a list's size, its last item, items it must hold and items it must not hold. ext
// holds the three commands only the extended lists add, and xOnly the commands naming Y, Z or U
// that the 4-axis X lists hold and the Y lists lack.
void TestEditorLogic::pickerItems_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("lacks");
    const QStringList ext{"MOV", "STO", "SPD"};
    const QStringList xOnly{"RNY", "RNZ", "RNU", "WTY", "WTZ", "WTU"};
    QTest::newRow("X basic") << PickerList::X4 << 25 << "END" << xOnly << ext;
    // Extended X adds exactly the three ext items: 25 + 3 = 28; likewise Y goes from 19 to 22.
    QTest::newRow("X extended") << PickerList::X4Ext << 28 << "END" << xOnly + ext << QStringList();
    QTest::newRow("Y basic") << PickerList::Y4 << 19 << "END" << QStringList{"HOM", "LN3"} << xOnly + ext;
    QTest::newRow("Y extended") << PickerList::Y4Ext << 22 << "END" << ext << xOnly;
    // The 4-axis speed and timer lists end with the (NULL) item, so four values plus (NULL) make
    // five; speed holds 1 and 4 but not 0, and timer holds 0 and 3 but not 4.
    QTest::newRow("speed") << PickerList::Spd4 << 5 << "(NULL)" << QStringList{"1", "4"} << QStringList{"0"};
    QTest::newRow("timer") << PickerList::Tim4 << 5 << "(NULL)" << QStringList{"0", "3"} << QStringList{"4"};
    QTest::newRow("2-axis X") << PickerList::X2 << 20 << "END" << QStringList{"RNY", "WTY"}
                              << QStringList{"LN3", "RNZ", "WTU", "MOV"};
    QTest::newRow("2-axis Y") << PickerList::Y2 << 18 << "END" << QStringList{"HOM"} << QStringList{"LN3", "RNY"};
    // The 2-axis speed and timer lists have no (NULL) item, so their last entries are the values 4
    // and 3 and there are only four.
    QTest::newRow("2-axis speed") << PickerList::Spd2 << 4 << "4" << QStringList{"1"} << QStringList{"(NULL)"};
    QTest::newRow("2-axis timer") << PickerList::Tim2 << 4 << "3" << QStringList{"0"} << QStringList{"(NULL)"};
}

void TestEditorLogic::pickerItems()
{
    QFETCH(PickerList, list);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QStringList, has);
    QFETCH(QStringList, lacks);
    const QStringList &items = PickerItems(list);
    QCOMPARE(items.size(), count);
    QCOMPARE(items.last(), last);
    for (const QString &s : has)
        QVERIFY2(items.contains(s), qPrintable(s));
    for (const QString &s : lacks)
        QVERIFY2(!items.contains(s), qPrintable(s));
    // The no-value entries store the empty text; no index outside the list stores anything.
    for (int i = 0; i < count; ++i) {
        const auto stored = StoredChoice(list, i);
        QVERIFY(stored);
        // An item beginning with '(' is a no-value entry, so, for example, index 4 of the speed
        // list, (NULL), must store the empty text rather than its own label.
        QCOMPARE(*stored, items[i].startsWith(u'(') ? QString() : items[i]);
    }
    // Both ends just outside the list, -1 and count itself, must yield no value at all.
    QVERIFY(!StoredChoice(list, -1));
    QVERIFY(!StoredChoice(list, count));
}

// In each case the cell text is laid into register 40's grid cell at col, then the cursor is put
// there. The row states which editor lands on the cell, its width in twips, the text it takes, and
// whether the grid takes focus.
void TestEditorLogic::placementByColumn_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("extended");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<std::optional<InPlace>>("editor");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gridFocus");
    // Neither REG column gets an editor, but only the second gives the grid focus; the first
    // leaves focus unchanged.
    QTest::newRow("first REG") << 0 << 0 << "12" << kNone << 0 << "" << false;
    QTest::newRow("second REG") << 11 << 0 << "12" << kNone << 0 << "" << true;
    // Column 1 gets the X picker and the U, Z and Y CMD columns (17, 12, 6) get the Y picker, each
    // switched to its extended variant when extended is 1; all are 700 twips wide.
    QTest::newRow("X CMD basic") << 1 << 0 << "ABS" << std::optional(InPlace::X_CMD) << 700 << "ABS" << true;
    QTest::newRow("X CMD extended") << 1 << 1 << "ABS" << std::optional(InPlace::EX_CMD) << 700 << "ABS" << true;
    QTest::newRow("U CMD basic") << 17 << 0 << "INC" << std::optional(InPlace::Y_CMD) << 700 << "INC" << true;
    QTest::newRow("Z CMD extended") << 12 << 1 << "" << std::optional(InPlace::EY_CMD) << 700 << "" << true;
    // A command the basic list does not hold still goes into the picker's text unchanged.
    QTest::newRow("mnemonic the list lacks") << 1 << 0 << "MOV" << std::optional(InPlace::X_CMD) << 700 << "MOV"
                                             << true;
    // DATA cells get the 1000-twip text box and COMMENT cells the 2000-twip one, both with blanks
    // trimmed from each end of the cell text.
    QTest::newRow("DATA trimmed") << 2 << 0 << "  12,5 " << std::optional(InPlace::TextInput1) << 1000 << "12,5"
                                  << true;
    QTest::newRow("COMMENT trimmed") << 21 << 0 << " a b  " << std::optional(InPlace::TextInput1) << 2000 << "a b"
                                     << true;
    // Speed and timer cells get their own 520-twip pickers; column 8 is Y SPD and column 20 is U
    // TIM.
    QTest::newRow("SPD") << 8 << 0 << "3" << std::optional(InPlace::Spd) << 520 << "3" << true;
    QTest::newRow("TIM") << 20 << 0 << "0" << std::optional(InPlace::Tim) << 520 << "0" << true;
}

void TestEditorLogic::placementByColumn()
{
    QFETCH(int, col);
    QFETCH(int, extended);
    QFETCH(QString, cellText);
    QFETCH(std::optional<InPlace>, editor);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, gridFocus);
    // The row's extended setting goes into g.ExtendedCmdSet before the cursor moves, because which
    // CMD picker is laid (X_CMD or EX_CMD, Y_CMD or EY_CMD) depends on it.
    g.ExtendedCmdSet = int16_t(extended);
    const int row = RowOfRegister(40);
    r->ed.model.setText(row, col, cellText);
    // Setting the cursor alone is enough to lay the editor; no click or key is sent.
    r->ed.grid.setCursor(row, col);
    QCOMPARE(r->shown(), editor);
    QCOMPARE(r->ed.focus, gridFocus ? FourAxisEditor::Focus::Grid : FourAxisEditor::Focus::Unchanged);
    if (editor) {
        const InPlaceEditor &e = r->ed.editor(*editor);
        QCOMPARE(e.WidthTwips, width);
        QCOMPARE(e.Text, text);
        QCOMPARE(e.row, row);
        QCOMPARE(e.col, col);
    }
    // Nothing is written by laying an editor, and the selection stays unrecorded.
    QStringList seed(kProgramFields, QString());
    // The expected record has every field empty except the two REG fields, which hold 40, because
    // cellText went into the grid model only.
    seed[0] = seed[11] = QStringLiteral("40");
    QCOMPARE(r->fixture.table.Record(40), std::optional(seed));
    // A drag sets SelGrid to 4, as selectionWidened checks; laying an editor must leave it at 0.
    QCOMPARE(clip.SelGrid, 0);
}

// Each row either drags from one cell to another, or places the cursor and the selection corner
// and fires a row/column change. It then checks the recorded selection, the grid's column span and
// the editor shown. The columns widen to the five fields of the axis where the press went down,
// whatever column the other end is in.
void TestEditorLogic::selectionWidened_data()
{
    QTest::addColumn<QList<int>>("from");   // row, col where the press went down
    QTest::addColumn<QList<int>>("to");     // row, col where the drag ended
    QTest::addColumn<bool>("byCursorMove"); // completed by a cursor move instead of the release
    QTest::addColumn<QList<int>>("sel");    // SelCol, SelTopRow, SelRowSel, SelCount
    QTest::addColumn<QList<int>>("cols");   // Col, ColSel after widening
    QTest::addColumn<std::optional<InPlace>>("editor");
    // A press on X DATA (column 2) dragged to Y SPD (column 8) widens to X's columns 1 to 5 only,
    // and rows 12 to 16 count 16 - 12 + 1 = 5.
    QTest::newRow("down across two axes") << QList{12, 2} << QList{16, 8} << false << QList{1, 12, 16, 5}
                                          << QList{1, 5} << std::optional(InPlace::X_CMD);
    // Dragging upwards from Y TIM on row 16 to row 12 gives both SelTopRow and SelRowSel as 12,
    // the row where the drag ended, and a count of 5; the Y columns are 6 to 10.
    QTest::newRow("upwards") << QList{16, 9} << QList{12, 3} << false << QList{6, 12, 12, 5} << QList{6, 10}
                             << std::optional(InPlace::Y_CMD);
    QTest::newRow("within one row") << QList{2, 2} << QList{2, 4} << false << QList{1, 2, 2, 1} << QList{1, 5}
                                    << std::optional(InPlace::X_CMD);
    // A drag begun on a CMD cell leaves no picker shown, whereas drags begun on other columns lay
    // the axis's CMD picker on the cursor row.
    QTest::newRow("from the CMD column") << QList{20, 1} << QList{25, 3} << false << QList{1, 20, 25, 6}
                                         << QList{1, 5} << kNone;
    // A press on the second REG column has already moved the cursor on to Z CMD.
    QTest::newRow("dragged from the second REG") << QList{30, 11} << QList{31, 14} << false << QList{12, 30, 31, 2}
                                                 << QList{12, 16} << kNone;
    // Moved there by cursor, the cursor itself stands on the second REG. Z still takes columns 12
    // to 16, but unlike the drag from the same cell, the Y picker used for Z is shown.
    QTest::newRow("cursor on the second REG") << QList{30, 11} << QList{31, 11} << true << QList{12, 30, 31, 2}
                                              << QList{12, 16} << std::optional(InPlace::Y_CMD);
    // A drag down the first REG column selects X's columns over four rows, 30 to 33, and lays the
    // X picker.
    QTest::newRow("from the first REG") << QList{30, 0} << QList{33, 0} << false << QList{1, 30, 33, 4}
                                        << QList{1, 5} << std::optional(InPlace::X_CMD);
    // The cursor corner at row 30, column 8 (Y SPD) and the other corner at row 25 give Y's
    // columns and 30 - 25 + 1 = 6 rows, recorded from row 25.
    QTest::newRow("cursor move over a range") << QList{30, 8} << QList{25, 3} << true << QList{6, 25, 25, 6}
                                              << QList{6, 10} << std::optional(InPlace::Y_CMD);
    // Row 2001 is register 1999, the last one; U's columns are 17 to 21, and rows 1999 to 2001
    // make 3.
    QTest::newRow("last register") << QList{2001, 19} << QList{1999, 21} << false << QList{17, 1999, 1999, 3}
                                   << QList{17, 21} << std::optional(InPlace::Y_CMD);
}

void TestEditorLogic::selectionWidened()
{
    QFETCH(QList<int>, from);
    QFETCH(QList<int>, to);
    QFETCH(bool, byCursorMove);
    QFETCH(QList<int>, sel);
    QFETCH(QList<int>, cols);
    QFETCH(std::optional<InPlace>, editor);
    // This path sets the cursor and the selection corner directly and leaves the recording to
    // MSFlexGrid1_RowColChange, with no mouse press.
    if (byCursorMove) {
        r->ed.grid.setCursor(from[0], from[1]);
        r->ed.grid.setRowSel(to[0]);
        r->ed.grid.setColSel(to[1]);
        r->ed.MSFlexGrid1_RowColChange();
    } else {
        r->drag(from[0], from[1], to[0], to[1]);
    }
    // The braced list is wrapped in parentheses because its commas would otherwise split the
    // QCOMPARE macro's arguments.
    QCOMPARE((QList<int>{clip.SelCol, clip.SelTopRow, clip.SelRowSel, clip.SelCount}), sel);
    // 4 marks a selection recorded by this editor's grid; plainClickKeepsSelection uses 2 for the
    // other editor's.
    QCOMPARE(clip.SelGrid, 4);
    const FlexGrid &grid = r->ed.grid;
    QCOMPARE((QList<int>{grid.Col(), grid.ColSel()}), cols);
    // The cursor stays on the row where the drag began; the other corner on where it ended.
    QCOMPARE(grid.Row(), from[0]);
    QCOMPARE(grid.RowSel(), to[0]);
    QCOMPARE(r->shown(), editor);
    if (editor) {
        // When a picker is shown, it lies on the press row and on the first column of the widened
        // span, which is the axis's CMD column.
        QCOMPARE(r->ed.editor(*editor).row, from[0]);
        QCOMPARE(r->ed.editor(*editor).col, cols[0]);
    }
}

void TestEditorLogic::plainClickKeepsSelection()
{
    r->drag(12, 2, 16, 3);
    // Plain clicks afterwards, on a Y DATA cell and on the second REG, leave the recorded 5-row X
    // selection of rows 12 to 16 as it was.
    r->click(40, 7);
    r->click(41, 11);
    QCOMPARE((QList<int>{clip.SelCol, clip.SelTopRow, clip.SelRowSel, clip.SelCount}), (QList<int>{1, 12, 16, 5}));
    // A selection recorded by the other editor's grid is not this one's.
    clip.SelGrid = 2;
    // A plain click does not claim the record for this grid, so SelGrid stays 2.
    r->click(42, 7);
    QCOMPARE(clip.SelGrid, 2);
}

void TestEditorLogic::releaseButtons()
{
    int blockCopies = 0;
    // The lambda replaces the OpenBlockCopy callback and only counts its calls.
    r->ed.OpenBlockCopy = [&] { ++blockCopies; };
    r->click(10, 2);
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    // Button 2 on the same DATA cell hides the box and calls OpenBlockCopy once.
    r->click(10, 2, 2);
    QCOMPARE(r->shown(), kNone);
    QCOMPARE(blockCopies, 1);
    r->click(10, 3);
    QCOMPARE(r->shown(), std::optional(InPlace::Spd));
    // Button 4 on the speed cell hides the picker without another OpenBlockCopy call.
    r->click(10, 3, 4);
    QCOMPARE(r->shown(), kNone);
    QCOMPARE(blockCopies, 1);
    // A press on the second REG column moves on to Z CMD.
    r->click(10, 11);
    QCOMPARE(r->ed.grid.Col(), 12);
    QCOMPARE(r->shown(), std::optional(InPlace::Y_CMD));
    // After a scroll no editor stays; the next click lays it again.
    r->ed.MSFlexGrid1_Scroll();
    QCOMPARE(r->shown(), kNone);
    // Column 12 (Z CMD) uses the Y picker, as the other non-X axes do.
    r->click(10, 12);
    QCOMPARE(r->shown(), std::optional(InPlace::Y_CMD));
    // None of these clicks recorded a selection.
    QCOMPARE(clip.SelGrid, 0);
}

// The box already holds "typed before" when the DATA or COMMENT cell under the cursor is clicked
// again. The typed text stays only when the cell is empty and the command last laid into the
// shared picker is a motion of the clicked column's axis. Otherwise the box takes the cell text
// with trailing blanks dropped.
void TestEditorLogic::dataTextRule_data()
{
    QTest::addColumn<int>("cmdCol");      // CMD column clicked last, holding `command`
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("col");         // DATA or COMMENT column clicked then
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("text");    // the box's text after the click
    QTest::addColumn<int>("width");
    QTest::newRow("motion, empty cell") << 1 << "ABS" << 2 << "" << "typed before" << 1000;
    // CW followed by a blank still counts as an X motion.
    QTest::newRow("motion with a blank") << 1 << "CW " << 2 << "" << "typed before" << 1000;
    QTest::newRow("motion, filled cell") << 1 << "ABS" << 2 << "500 " << "500" << 1000;
    QTest::newRow("no motion") << 1 << "JMP" << 2 << "" << "" << 1000;
    // Two blanks make the cell non-empty, so the box takes the cell text, which after dropping
    // trailing blanks is empty.
    QTest::newRow("blanks only are not empty") << 1 << "ABS" << 2 << "  " << "" << 1000;
    // Column 6 lays CW into the picker shared by Y, Z and U, and CW is no motion for Z DATA
    // (column 13). LN3 laid from U's column 17 is a Z motion, but LN3 is no motion for U's DATA
    // column 18.
    QTest::newRow("CW is no Z motion") << 6 << "CW" << 13 << "" << "" << 1000;
    QTest::newRow("LN3 is a Z motion") << 17 << "LN3" << 13 << "" << "typed before" << 1000;
    QTest::newRow("LN3 is no U motion") << 12 << "LN3" << 18 << "" << "" << 1000;
    // A COMMENT cell keeps its leading blanks and drops only trailing ones, and the box widens to
    // 2000 twips.
    QTest::newRow("comment keeps leading blanks") << 1 << "ABS" << 5 << "  abc   " << "  abc" << 2000;
}

void TestEditorLogic::dataTextRule()
{
    QFETCH(int, cmdCol);
    QFETCH(QString, command);
    QFETCH(int, col);
    QFETCH(QString, cellText);
    QFETCH(QString, text);
    QFETCH(int, width);
    // The picker holds the command last laid into it, from any row.
    r->ed.model.setText(RowOfRegister(3), cmdCol, command);
    // This click lays the command into the picker; the cell tested afterwards is in another
    // register, register 9.
    r->click(RowOfRegister(3), cmdCol);
    // The cursor already stands on the cell and the box holds a typed text
    // when the cell is clicked again.
    r->ed.model.setText(RowOfRegister(9), col, cellText);
    r->ed.grid.setCursor(RowOfRegister(9), col);
    // Writing the box text directly stands for text typed earlier and not yet stored.
    r->ed.editor(InPlace::TextInput1).Text = QStringLiteral("typed before");
    // Mouse down and up with button 1 and no cursor move act as a click on the cell already under
    // the cursor.
    r->ed.MSFlexGrid1_MouseDown(1);
    r->ed.MSFlexGrid1_MouseUp(1);
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    QCOMPARE(r->ed.editor(InPlace::TextInput1).Text, text);
    QCOMPARE(r->ed.editor(InPlace::TextInput1).WidthTwips, width);
    QCOMPARE(r->ed.focus, FourAxisEditor::Focus::Text);
}

// A key typed on a grid cell with no box open. Speed refuses 5, 0 and letters, and timer refuses
// 4, each refusal leaving value, cursor and picker as they were. Accepted keys store, show and
// move one column right.
void TestEditorLogic::typingOnNumberCells_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("after");   // stored and shown
    QTest::addColumn<int>("colAfter");
    QTest::addColumn<std::optional<InPlace>>("editor");
    // Storing on X SPD (column 3) moves the cursor to X TIM (column 4), whose picker is then
    // shown.
    QTest::newRow("speed 3") << 7 << 3 << "" << QChar('3') << "3" << 4 << std::optional(InPlace::Tim);
    // Key 9 on U TIM (column 20) stores the empty text and moves on to U COMMENT (21), opening the
    // text box; being the last register does not stop the column move.
    QTest::newRow("timer cleared on the last register") << 1999 << 20 << "2" << QChar('9') << "" << 21
                                                        << std::optional(InPlace::TextInput1);
    QTest::newRow("speed 5 refused") << 7 << 8 << "2" << QChar('5') << "2" << 8 << std::optional(InPlace::Spd);
    QTest::newRow("speed 0 refused") << 7 << 14 << "2" << QChar('0') << "2" << 14 << std::optional(InPlace::Spd);
    QTest::newRow("letter on speed") << 7 << 19 << "2" << QChar('a') << "2" << 19 << std::optional(InPlace::Spd);
    QTest::newRow("timer 4 refused") << 7 << 9 << "1" << QChar('4') << "1" << 9 << std::optional(InPlace::Tim);
    // Timer 0 on Z TIM (column 15) stores and moves on to Z COMMENT with the text box.
    QTest::newRow("timer 0") << 7 << 15 << "" << QChar('0') << "0" << 16 << std::optional(InPlace::TextInput1);
    // Typing the value already stored still counts as a store and moves on.
    QTest::newRow("same speed again") << 7 << 3 << "2" << QChar('2') << "2" << 4 << std::optional(InPlace::Tim);
    // Digits do nothing on CMD or REG cells; the CMD cell keeps its picker, and REG shows none.
    QTest::newRow("digit on CMD") << 7 << 1 << "ABS" << QChar('1') << "ABS" << 1 << std::optional(InPlace::X_CMD);
    QTest::newRow("digit on REG") << 7 << 11 << "7" << QChar('1') << "7" << 11 << kNone;
}

void TestEditorLogic::typingOnNumberCells()
{
    QFETCH(int, reg);
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(QChar, key);
    QFETCH(QString, after);
    QFETCH(int, colAfter);
    QFETCH(std::optional<InPlace>, editor);
    // The value is written straight to the table, and Refresh reads it into the grid, so each row
    // starts from a stored value rather than grid text alone.
    QVERIFY(r->fixture.table.WriteFields(reg, {{col, before}}));
    QVERIFY(r->ed.Refresh());
    r->ed.grid.setCursor(RowOfRegister(reg), col);
    r->ed.MSFlexGrid1_KeyPress(key.unicode());
    // The table and the grid must both show the same result.
    QCOMPARE(r->stored(reg, col), after);
    QCOMPARE(r->cell(reg, col), after);
    QCOMPARE(r->ed.grid.Row(), RowOfRegister(reg));
    QCOMPARE(r->ed.grid.Col(), colAfter);
    QCOMPARE(r->shown(), editor);
}

// A key on a DATA or COMMENT cell opens the text box over it. A printable key starts the text, and
// Enter (13) and Backspace (8) open it empty. A double quote is dropped, so the box keeps the cell
// text "old".
void TestEditorLogic::typingStartsTextEntry_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("scrolled");   // the grid scrolled after the editor was laid
    QTest::addColumn<QString>("text");
    QTest::newRow("letter on Y COMMENT") << 10 << int('A') << false << "A";
    QTest::newRow("Enter on DATA") << 2 << 13 << false << "";
    QTest::newRow("Backspace on DATA") << 18 << 8 << false << "";
    QTest::newRow("double quote dropped") << 2 << int('"') << false << "old";
    // Column 13 is Z DATA; a scroll before the key does not stop the box from opening.
    QTest::newRow("after a scroll") << 13 << int('7') << true << "7";
}

void TestEditorLogic::typingStartsTextEntry()
{
    QFETCH(int, col);
    QFETCH(int, key);
    QFETCH(bool, scrolled);
    QFETCH(QString, text);
    const int row = RowOfRegister(4);
    // "old" goes into the grid model only, so nothing is in the table and stored stays empty after
    // the key.
    r->ed.model.setText(row, col, QStringLiteral("old"));
    r->ed.grid.setCursor(row, col);
    if (scrolled)
        r->ed.MSFlexGrid1_Scroll();
    r->ed.MSFlexGrid1_KeyPress(key);
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    QCOMPARE(r->ed.editor(InPlace::TextInput1).Text, text);
    // The caret sits at the end of the text: 1 for "A", 3 for "old" and 0 for an empty box.
    QCOMPARE(r->ed.TextCaret, text.size());
    QCOMPARE(r->ed.focus, FourAxisEditor::Focus::Text);
    QCOMPARE(r->stored(4, col), QString());
    QCOMPARE(r->ed.grid.Col(), col);
}

// Keys are given by code: 13 Enter, 37 Left, 38 Up, 39 Right, 40 Down. Each row stores the box
// text, with blanks trimmed, into the register's cell. Then Enter and Right move one column on,
// Left one column back, and Up and Down one row, but never past the first or last register or the
// last column.
void TestEditorLogic::textEntryStoreAndMove_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("cursor");   // row, col after
    QTest::addColumn<std::optional<InPlace>>("editor");
    const auto box = std::optional(InPlace::TextInput1);
    // Register 5 is row 7; Enter on X DATA stores 100 and lands on X SPD, column 3, with its
    // picker.
    QTest::newRow("Enter on DATA") << 5 << 2 << "  100  " << 13 << "100" << QList{7, 3} << std::optional(InPlace::Spd);
    // An empty box stores the empty text over "was".
    QTest::newRow("empty text") << 5 << 7 << "" << 13 << "" << QList{7, 8} << std::optional(InPlace::Spd);
    // Down on register 1999 keeps row 2001 and Up on register 0 keeps row 2, both with no editor
    // shown; a move that does happen reopens the box on the new row.
    QTest::newRow("Down on the last register") << 1999 << 13 << "9" << 40 << "9" << QList{2001, 13} << kNone;
    QTest::newRow("Up on register 0") << 0 << 16 << "z" << 38 << "z" << QList{2, 16} << kNone;
    QTest::newRow("Up on register 1") << 1 << 16 << "z" << 38 << "z" << QList{2, 16} << box;
    QTest::newRow("Down keeps the column") << 5 << 18 << "-40" << 40 << "-40" << QList{8, 18} << box;
    // Column 21 is the last one, so Enter and Right both stay on it and lay nothing.
    QTest::newRow("Enter on U COMMENT") << 5 << 21 << "end" << 13 << "end" << QList{7, 21} << kNone;
    QTest::newRow("Right on U COMMENT") << 5 << 21 << "end" << 39 << "end" << QList{7, 21} << kNone;
    QTest::newRow("Left from DATA to CMD") << 5 << 2 << "1" << 37 << "1" << QList{7, 1} << std::optional(InPlace::X_CMD);
    QTest::newRow("Left from COMMENT to TIM") << 5 << 10 << "c" << 37 << "c" << QList{7, 9} << std::optional(InPlace::Tim);
    // Enter from Y COMMENT reaches the second REG column, which has no editor; from X COMMENT it
    // reaches Y CMD and its picker.
    QTest::newRow("Enter from Y COMMENT to REG") << 5 << 10 << "c" << 13 << "c" << QList{7, 11} << kNone;
    QTest::newRow("Enter from X COMMENT to Y CMD") << 5 << 5 << "c" << 13 << "c" << QList{7, 6}
                                                   << std::optional(InPlace::Y_CMD);
}

void TestEditorLogic::textEntryStoreAndMove()
{
    QFETCH(int, reg);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, stored);
    QFETCH(QList<int>, cursor);
    QFETCH(std::optional<InPlace>, editor);
    // "was" is stored first, so each row shows that the new text replaced a stored value.
    QVERIFY(r->fixture.table.WriteFields(reg, {{col, QStringLiteral("was")}}));
    QVERIFY(r->ed.Refresh());
    r->ed.grid.setCursor(RowOfRegister(reg), col);
    QCOMPARE(r->enter(text, key), 0);
    QCOMPARE(r->stored(reg, col), stored);
    QCOMPARE(r->cell(reg, col), stored);
    QCOMPARE((QList<int>{r->ed.grid.Row(), r->ed.grid.Col()}), cursor);
    QCOMPARE(r->shown(), editor);
    // Whatever editor is shown, focus returns to the grid after the store.
    QCOMPARE(r->ed.focus, FourAxisEditor::Focus::Grid);
}

void TestEditorLogic::textEntryRefusals()
{
    const int row = RowOfRegister(6);
    r->ed.grid.setCursor(row, 5);
    // A double quote and a control character are dropped as they are typed.
    int key = '"';
    // TextInput1_KeyPress takes the key by reference and sets it to 0 to drop the character.
    r->ed.TextInput1_KeyPress(key);
    QCOMPARE(key, 0);
    // 27 is the Escape control character.
    key = 27;
    r->ed.TextInput1_KeyPress(key);
    QCOMPARE(key, 0);
    // The characters whose codes are the arrows' key codes are plain text.
    key = '(';
    r->ed.TextInput1_KeyPress(key);
    QCOMPARE(key, int('('));
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));

    // Moving away with the mouse stores nothing.
    r->ed.editor(InPlace::TextInput1).Text = QStringLiteral("unsaved");
    // The click lands on register 8's X COMMENT and leaves register 6 empty in the table.
    r->click(RowOfRegister(8), 5);
    QCOMPARE(r->stored(6, 5), QString());
}

// Each row puts the text into the box all at once and stores it with Enter. The message names the
// refused character after the "Bad Setting." first line.
void TestEditorLogic::pastedTextRefused_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString first = QStringLiteral("Bad Setting.\n");
    QTest::newRow("double quote in a comment")
        << 5 << "say \"hi\"" << first + "The double quote (\") cannot go into this text.";
    QTest::newRow("line feed in a comment") << 5 << "two\nlines" << first + "A line break cannot go into this text.";
    QTest::newRow("carriage return in data") << 2 << "12\r5" << first + "A line break cannot go into this text.";
    // U+2028, the Unicode line separator, counts as a line break too.
    QTest::newRow("line separator in data")
        << 2 << QString("12") + QChar(0x2028) + "5" << first + "A line break cannot go into this text.";
    QTest::newRow("tab in a comment") << 21 << "a\tb" << first + "A tab cannot go into this text.";
    // Other control characters are named by their code point, here U+001B.
    QTest::newRow("escape in data") << 18 << "1\x1b" << first + "The control character U+001B cannot go into this text.";
    // The first character refused is the one named.
    QTest::newRow("quote before a line break")
        << 5 << "\"a\nb" << first + "The double quote (\") cannot go into this text.";
}

// A pasted text with a character the field does not take is not stored,
// and the message says which character it is.
void TestEditorLogic::pastedTextRefused()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    r->ed.grid.setCursor(RowOfRegister(6), col);
    QCOMPARE(r->enter(text, 13), 0);
    QCOMPARE(r->fixture.dialogs.texts(), QStringList{message});
    QCOMPARE(r->fixture.dialogs.shown().first().title, QStringLiteral("ZT260A/ZT460A"));
    QCOMPARE(r->stored(6, col), QString());
    // The box stays shown with the cursor on the same column.
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    QCOMPARE(r->ed.grid.Col(), col);
}

// axis runs 0 to 3 for X, Y, Z and U. The command goes into that axis's CMD field of register 6
// and the text into its DATA field. Numbers that name registers must lie in 0 to 1999, and which
// number of the DATA names one depends on the command.
void TestEditorLogic::registerTheUnitLacksRefused_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");   // the refusal's second line; empty: stored
    const QString units = QStringLiteral(", and the unit's registers are 0 to 1999.");
    QTest::newRow("JMP 51500") << 0 << "JMP" << "51500"
                               << "DATA \"51500\" of JMP cannot be stored: it names register 51500" + units;
    QTest::newRow("SUB one past the last") << 1 << "SUB" << "2000"
                                           << "DATA \"2000\" of SUB cannot be stored: it names register 2000" + units;
    // Blanks around the text are trimmed before the message quotes it: " 2000,3 " is named as
    // "2000,3".
    QTest::newRow("REP's register") << 2 << "REP" << " 2000,3 "
                                    << "DATA \"2000,3\" of REP cannot be stored: its first number names register "
                                       "2000" + units;
    // IJP's register is its third number, so 4095 after 1,1 is the one refused.
    QTest::newRow("IJP's register") << 3 << "IJP" << "1,1,4095"
                                    << "DATA \"1,1,4095\" of IJP cannot be stored: its third number names register "
                                       "4095" + units;
    QTest::newRow("RNY's register") << 0 << "RNY" << "2047,1"
                                    << "DATA \"2047,1\" of RNY cannot be stored: its first number names register "
                                       "2047" + units;
    QTest::newRow("RNZ negative") << 0 << "RNZ" << "-1"
                                  << "DATA \"-1\" of RNZ cannot be stored: it names register -1" + units;
    // 1999 is the last register and is stored. REP's second number is a count, so 255 passes, and
    // INC's DATA names no register, so 51500 is stored.
    QTest::newRow("the last register") << 0 << "JMP" << "1999" << "";
    QTest::newRow("REP's count is no register") << 1 << "REP" << "5,255" << "";
    QTest::newRow("a move of 51500") << 0 << "INC" << "51500" << "";
}

// DATA naming a register the unit does not have is refused where it is
// typed: the box stays open with the text, the register keeps what it held.
void TestEditorLogic::registerTheUnitLacksRefused()
{
    QFETCH(int, axis);
    QFETCH(QString, cmd);
    QFETCH(QString, text);
    QFETCH(QString, why);
    // put writes the command, with empty DATA, SPD, TIM and COMMENT, into register 6's fields for
    // the axis.
    QVERIFY(r->fixture.put(6, axis, {cmd, "", "", "", ""}));
    r->ed.Refresh();
    // Part 1 is the axis's DATA column, part 0 being CMD, as pickerChoices' loop over the five
    // parts shows.
    const int col = AxisFieldColumn(axis, 1);
    r->ed.grid.setCursor(RowOfRegister(6), col);
    r->enter(text, 13);
    if (why.isEmpty()) {
        QCOMPARE(r->fixture.dialogs.texts(), QStringList());
        // The stored text is compared trimmed, as the store trims it.
        QCOMPARE(r->stored(6, col), text.trimmed());
        return;
    }
    QCOMPARE(r->fixture.dialogs.texts(), QStringList{"Bad Setting.\n" + why});
    QCOMPARE(r->stored(6, col), QString());
    QCOMPARE(r->cell(6, col), QString());
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    // The box keeps the untrimmed text as it was entered.
    QCOMPARE(r->ed.editor(InPlace::TextInput1).Text, text);
}

// TextInput1_Change empties the box when its text begins with Backspace (8), Tab (9) or CR (13),
// and keeps anything else, including code 14. The caret goes to the end of the kept text. label
// reads "line column" for that caret.
void TestEditorLogic::changeRuleAndCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("label");   // caret label at the next key
    QTest::newRow("plain") << "abc" << "abc" << "1 3";
    QTest::newRow("Backspace first") << "\babc" << "" << "1 0";
    QTest::newRow("Tab first") << "\tx" << "" << "1 0";
    QTest::newRow("CR first") << "\rx" << "" << "1 0";
    QTest::newRow("code 14 stays") << "\x0e" "x" << "\x0e" "x" << "1 2";
    // Caret 5 in "ab", newline, "cd" stands after "cd" on the second line, giving "2 2".
    QTest::newRow("two lines") << "ab\ncd" << "ab\ncd" << "2 2";
}

void TestEditorLogic::changeRuleAndCaret()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, label);
    r->ed.grid.setCursor(RowOfRegister(1), 2);
    r->ed.editor(InPlace::TextInput1).Text = text;
    r->ed.TextInput1_Change();
    QCOMPARE(r->ed.editor(InPlace::TextInput1).Text, kept);
    QCOMPARE(r->ed.TextCaret, kept.size());
    // KeyDown with key code 65 is what updates Label1 from the caret here.
    r->ed.TextInput1_KeyDown(65);
    QCOMPARE(r->ed.Label1, label);
    QCOMPARE(CaretLabelText(QStringLiteral("ab\ncd"), 1), QStringLiteral("1 1"));
}

// Each row clicks a cell in register 12 (or 1999) whose axis holds kFullX, then picks an index
// from a picker. A command choice stores the command and empties DATA, SPD and TIM but keeps the
// comment, even when the same command is chosen again. A speed or timer choice stores only that
// field, and a store moves the cursor one column right.
void TestEditorLogic::pickerChoices_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("col");
    QTest::addColumn<InPlace>("picker");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("fields");   // the axis's CMD .. CMT after the choice
    QTest::addColumn<int>("colAfter");
    QTest::addColumn<std::optional<InPlace>>("editor");
    const auto box = std::optional(InPlace::TextInput1);
    // Index 0 is the no-value item, so CMD is stored empty.
    QTest::newRow("(NUL) on X") << 12 << 1 << InPlace::X_CMD << 0 << QStringList{"", "", "", "", "note"} << 2 << box;
    QTest::newRow("same command again") << 12 << 1 << InPlace::X_CMD << 1 << QStringList{"ABS", "", "", "", "note"}
                                        << 2 << box;
    // Index 24 of the extended X list is MOV; the extended lists apply because ExtendedCmdSet is
    // set from the picker kind.
    QTest::newRow("extended MOV on X") << 12 << 1 << InPlace::EX_CMD << 24
                                       << QStringList{"MOV", "", "", "", "note"} << 2 << box;
    QTest::newRow("U command") << 12 << 17 << InPlace::Y_CMD << 2 << QStringList{"INC", "", "", "", "note"} << 18
                               << box;
    // Index 4 of the speed list is (NULL), so SPD becomes empty and the cursor goes on to TIM.
    QTest::newRow("speed (NULL)") << 12 << 3 << InPlace::Spd << 4 << QStringList{"ABS", "1000", "", "1", "note"} << 4
                                  << std::optional(InPlace::Tim);
    // Index 3 is speed 4; being the last register does not stop the move to TIM.
    QTest::newRow("speed on the last register") << 1999 << 3 << InPlace::Spd << 3
                                                << QStringList{"ABS", "1000", "4", "1", "note"} << 4
                                                << std::optional(InPlace::Tim);
    QTest::newRow("timer 3") << 12 << 20 << InPlace::Tim << 3 << QStringList{"ABS", "1000", "2", "3", "note"} << 21
                             << box;
    // X4 holds 25 items, 0 to 24, so index 25 stores nothing and the cursor stays with the X
    // picker.
    QTest::newRow("index outside the list") << 12 << 1 << InPlace::X_CMD << 25
                                            << QStringList{"ABS", "1000", "2", "1", "note"} << 1
                                            << std::optional(InPlace::X_CMD);
    // The X picker's choice is ignored while the cursor is on Y CMD, column 6.
    QTest::newRow("X picker over a Y cell") << 12 << 6 << InPlace::X_CMD << 1
                                            << QStringList{"ABS", "1000", "2", "1", "note"} << 6
                                            << std::optional(InPlace::Y_CMD);
}

void TestEditorLogic::pickerChoices()
{
    QFETCH(int, reg);
    QFETCH(int, col);
    QFETCH(InPlace, picker);
    QFETCH(int, index);
    QFETCH(QStringList, fields);
    QFETCH(int, colAfter);
    QFETCH(std::optional<InPlace>, editor);
    // AxisOfColumn maps the clicked column to 0 to 3, so kFullX lands on the clicked column's
    // axis.
    const int axis = AxisOfColumn(col);
    QVERIFY(r->fixture.put(reg, axis, kFullX));
    QVERIFY(r->ed.Refresh());
    // The comparison gives 1 for an extended picker and 0 otherwise.
    g.ExtendedCmdSet = picker == InPlace::EX_CMD || picker == InPlace::EY_CMD;
    r->click(RowOfRegister(reg), col);
    r->ed.PickerClick(picker, index);
    for (int part = 0; part < kAxisFields; ++part) {
        const int c = AxisFieldColumn(axis, part);
        QCOMPARE(r->stored(reg, c), fields[part]);
        QCOMPARE(r->cell(reg, c), fields[part]);
    }
    QCOMPARE(r->ed.grid.Row(), RowOfRegister(reg));
    QCOMPARE(r->ed.grid.Col(), colAfter);
    QCOMPARE(r->shown(), editor);
    // No row raises a dialog, the ignored choices included.
    QVERIFY(r->fixture.dialogs.shown().isEmpty());
}

void TestEditorLogic::refusedStoreShowsRecord()
{
    QVERIFY(r->fixture.put(7, 0, kFullX));
    QVERIFY(r->ed.Refresh());
    // From here every store to register 7 is refused by the fixture; register 8 is not affected.
    r->fixture.refuseStoresTo(7);
    const int row = RowOfRegister(7);

    // Picker: one message, the cells show the record, the cursor stays.
    r->click(row, 1);
    // Choosing item 2 from the X picker attempts a store that the fixture refuses.
    r->ed.X_CMD_Click(2);
    QCOMPARE(r->fixture.dialogs.shown().size(), 1);
    QVERIFY(r->fixture.dialogs.texts().first().contains(QStringLiteral("Register 7")));
    QCOMPARE(r->stored(7, 1), QStringLiteral("ABS"));
    QCOMPARE(r->cell(7, 1), QStringLiteral("ABS"));
    // The grid shows the stored record again, DATA 1000 included, instead of the emptied fields a
    // command choice leaves when it is stored.
    QCOMPARE(r->cell(7, 2), QStringLiteral("1000"));
    QCOMPARE(r->ed.grid.Col(), 1);

    // Typing on a speed cell: the same.
    r->ed.grid.setCol(3);
    // '4' is a valid speed, so only the refusal stops it; the cell still shows the stored 2.
    r->ed.MSFlexGrid1_KeyPress('4');
    QCOMPARE(r->fixture.dialogs.shown().size(), 2);
    QCOMPARE(r->cell(7, 3), QStringLiteral("2"));
    QCOMPARE(r->ed.grid.Col(), 3);

    // Text entry: the box stays open with the text and nothing moves.
    r->ed.grid.setCol(2);
    QCOMPARE(r->enter(QStringLiteral("77"), 13), 0);
    QCOMPARE(r->fixture.dialogs.shown().size(), 3);
    QCOMPARE(r->stored(7, 2), QStringLiteral("1000"));
    QCOMPARE(r->cell(7, 2), QStringLiteral("1000"));
    QCOMPARE(r->shown(), std::optional(InPlace::TextInput1));
    QCOMPARE(r->ed.editor(InPlace::TextInput1).Text, QStringLiteral("77"));
    QCOMPARE(r->ed.grid.Col(), 2);

    // Other registers are still written.
    r->ed.grid.setRow(RowOfRegister(8));
    QCOMPARE(r->enter(QStringLiteral("5"), 13), 0);
    QCOMPARE(r->stored(8, 2), QStringLiteral("5"));
}

// move names the action act() performs; laid is the editor expected once the table has been read
// again, none for activation and the Edit commands.
void TestEditorLogic::unreadGridReadsAgain_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<std::optional<InPlace>>("laid");   // once read, over the cursor's cell
    QTest::newRow("a press on a command cell") << "press" << std::optional(InPlace::X_CMD);
    QTest::newRow("a drop-down key") << "drop-down" << std::optional(InPlace::X_CMD);
    QTest::newRow("typing on a data cell") << "type" << std::optional(InPlace::TextInput1);
    QTest::newRow("coming back to the window") << "activate" << kNone;
    QTest::newRow("Edit, Paste") << "paste" << kNone;
    QTest::newRow("Edit, Clear") << "clear" << kNone;
}

// An editor that could not read its table shows nothing of it and lays no
// editor over it; the operator's next move reads it again (told again while
// it cannot be read). Nothing is written meanwhile, and an Edit command
// chosen over the empty grid is not carried out once the table shows.
void TestEditorLogic::unreadGridReadsAgain()
{
    QFETCH(QString, move);
    QFETCH(std::optional<InPlace>, laid);
    // The checks below read register 0 as INC with DATA 100 and register 1 as END.
    r->fixture.putShortProgram();
    QVERIFY(r->ed.Refresh());
    // Every move works on register 0: press clicks X CMD, drop-down asks PickerToOpen, type sends
    // '7' on X DATA, activate reactivates the form, and the rest choose Edit item 2 (paste) or 4
    // (clear).
    auto act = [&] {
        if (move == u"press") {
            r->click(RowOfRegister(0), 1);
        } else if (move == u"drop-down") {
            r->ed.grid.setCursor(RowOfRegister(0), 1);
            r->ed.PickerToOpen();
        } else if (move == u"type") {
            r->ed.grid.setCursor(RowOfRegister(0), 2);
            r->ed.MSFlexGrid1_KeyPress('7');
        } else if (move == u"activate") {
            r->ed.Form_Activate();
        } else {
            r->ed.grid.setCursor(RowOfRegister(0), 1);
            r->ed.EditItem_Click(move == u"paste" ? 2 : 4);
        }
    };
    // The message expected while the file cannot be read, taken before the lock is placed.
    const QString unread = ProgramHeldText(r->fixture.path());

    // An exclusive lock held by the test itself makes the next Refresh fail.
    HeldLock lock(r->fixture.path(), LockKind::Exclusive);
    QVERIFY(lock.held());
    QVERIFY(!r->ed.Refresh());
    QCOMPARE(r->fixture.dialogs.texts(), QStringList{unread});
    QVERIFY(!r->ed.ShowsTable());
    QCOMPARE(r->cell(0, 1), QString());
    QCOMPARE(r->shown(), kNone);
    act();
    // While the lock is held, the move brings the same message again and still shows nothing.
    QCOMPARE(r->fixture.dialogs.texts(), (QStringList{unread, unread}));
    QCOMPARE(r->shown(), kNone);
    QCOMPARE(r->cell(0, 1), QString());

    lock.release();
    r->fixture.dialogs.clear();
    // The same move, now that the lock is gone, reads the table first.
    act();
    // An Edit command is not carried out over what was not in sight: told so.
    QCOMPARE(r->fixture.dialogs.texts(),
             move == u"paste" || move == u"clear"
                 ? QStringList{ProgramShownAgainText()}
                 : QStringList());
    QVERIFY(r->ed.ShowsTable());
    QCOMPARE(r->cell(0, 1), QStringLiteral("INC"));
    QCOMPARE(r->cell(1, 1), QStringLiteral("END"));
    QCOMPARE(r->shown(), laid);
    // The optional compares equal to X_CMD only when it holds that value.
    if (laid == InPlace::X_CMD)
        QCOMPARE(r->ed.editor(InPlace::X_CMD).Text, QStringLiteral("INC"));
    // Nothing was written over the program it had not shown.
    QCOMPARE(r->stored(0, 1), QStringLiteral("INC"));
    QCOMPARE(r->stored(0, 2), QStringLiteral("100"));
    QCOMPARE(r->stored(1, 1), QStringLiteral("END"));
}

void TestEditorLogic::changedElsewhereReadsAgain_data()
{
    QTest::addColumn<QString>("move");
    // "in place", "replaced", "written over" (a copy written over the file
    // in place, whose header bytes SQLite compares happen to match), "held"
    // (nothing changed, the file held)
    QTest::addColumn<QString>("change");
    // held is paired only with press and activate, giving 3 x 4 + 2 = 14 rows.
    for (const char *change : {"in place", "replaced", "written over", "held"})
        for (const char *move : {"press", "activate", "paste", "clear"})
            if (QByteArray(change) != "held" || QByteArray(move) == "press" || QByteArray(move) == "activate")
                QTest::newRow(QByteArray(move) + ", " + change) << move << change;
}

// An editor whose file another program changed since the editor read it
// (stored into it, renamed another file over it, or wrote a copy over it)
// shows the program as stored at the operator's next move; an Edit command
// chosen over what it showed before is not carried out, the operator told.
// A file another program holds whole is not waited for at a move: the
// editor keeps what it shows.
void TestEditorLogic::changedElsewhereReadsAgain()
{
    QFETCH(QString, move);
    QFETCH(QString, change);
    r->fixture.putShortProgram();
    QVERIFY(r->ed.Refresh());
    auto act = [&] {
        if (move == u"press") {
            r->click(RowOfRegister(0), 1);
        } else if (move == u"activate") {
            r->ed.Form_Activate();
        } else {
            r->ed.grid.setCursor(RowOfRegister(0), 1);
            r->ed.EditItem_Click(move == u"paste" ? 2 : 4);
        }
    };
    const bool edit = move == u"paste" || move == u"clear";

    // An optional so the lock exists only in the held case and can be dropped early with reset.
    std::optional<HeldLock> lock;
    if (change == u"held") {
        lock.emplace(r->fixture.path(), LockKind::Exclusive);
        QVERIFY(lock->held());
    } else {
        // One statement setting register 0's X DATA (Pos 0) to 777 in the table named for the
        // fixture's kind.
        const QStringList statements{
            QStringLiteral("UPDATE %1 SET X_DAT = '777' WHERE Pos = 0").arg(ProgramTableName(r->fixture.table.Kind()))};
        // OverwriteInPlace serves "written over"; StoreElsewhere serves "in place" and, with its
        // flag true, "replaced".
        if (change == u"written over")
            OverwriteInPlace(r->fixture.path(), statements, true);
        else
            StoreElsewhere(r->fixture.path(), statements, change == u"replaced");
    }
    // Only the held case keeps the old 100, since nothing in the file changed.
    const QString data = change == u"held" ? QStringLiteral("100") : QStringLiteral("777");
    // Before the move, the grid still shows the old value in every case.
    QCOMPARE(r->cell(0, 2), QStringLiteral("100"));
    act();
    QCOMPARE(r->fixture.dialogs.texts(),
             edit ? QStringList{ProgramShownAgainText()}
                  : QStringList());
    QVERIFY(r->ed.ShowsTable());
    QCOMPARE(r->cell(0, 1), QStringLiteral("INC"));
    QCOMPARE(r->cell(0, 2), data);
    QCOMPARE(r->cell(1, 1), QStringLiteral("END"));
    if (move == u"press")
        QCOMPARE(r->shown(), std::optional(InPlace::X_CMD));
    // reset releases the lock in the held case, so the stored values below are read with the file
    // free.
    lock.reset();
    QCOMPARE(r->stored(0, 1), QStringLiteral("INC"));
    QCOMPARE(r->stored(0, 2), data);
    QCOMPARE(r->stored(1, 1), QStringLiteral("END"));

    // Chosen again over the program shown, the command is carried out; a
    // move finds nothing new to read.
    r->fixture.dialogs.clear();
    // A second paste is carried out: register 0's X CMD becomes ABS in both table and grid. Clear
    // is not repeated, and press and activate find nothing new and bring no message.
    if (move == u"paste") {
        act();
        QCOMPARE(r->fixture.dialogs.texts(), QStringList());
        QCOMPARE(r->stored(0, 1), QStringLiteral("ABS"));
        QCOMPARE(r->cell(0, 1), QStringLiteral("ABS"));
    } else if (move != u"clear") {
        act();
        QCOMPARE(r->fixture.dialogs.texts(), QStringList());
        QCOMPARE(r->cell(0, 2), data);
    }
}

void TestEditorLogic::pickerToOpen_data()
{
    // The grid as a click, a scroll or a drag left it; then a key that opens
    // a list: the picker whose list opens, and the editor shown afterwards.
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("toCol");   // a drag's other end in register 6, -1 a click
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<int>("extended");
    QTest::addColumn<std::optional<InPlace>>("picker");
    QTest::addColumn<std::optional<InPlace>>("shown");
    const auto spd = std::optional(InPlace::Spd);
    // Column 8 is Y SPD; PickerToOpen returns the Spd picker, and that picker is shown.
    QTest::newRow("speed") << 8 << -1 << false << 0 << spd << spd;
    QTest::newRow("timer after a scroll") << 9 << -1 << true << 0 << std::optional(InPlace::Tim)
                                          << std::optional(InPlace::Tim);
    QTest::newRow("U command after a scroll, extended") << 17 << -1 << true << 1 << std::optional(InPlace::EY_CMD)
                                                        << std::optional(InPlace::EY_CMD);
    QTest::newRow("X command") << 1 << -1 << false << 0 << std::optional(InPlace::X_CMD)
                               << std::optional(InPlace::X_CMD);
    // On a DATA cell no list opens, but the text box is laid; on a comment after a scroll, and on
    // REG, nothing is laid.
    QTest::newRow("data") << 7 << -1 << false << 0 << kNone << std::optional(InPlace::TextInput1);
    QTest::newRow("comment after a scroll") << 21 << -1 << true << 0 << kNone << kNone;
    QTest::newRow("REG") << 0 << -1 << false << 0 << kNone << kNone;
    // A drag from X DATA (column 2) lays the X picker, so a drop-down key opens it; a drag from Y
    // CMD (column 6) lays none and opens none.
    QTest::newRow("drag begun on a data cell") << 2 << 3 << false << 0 << std::optional(InPlace::X_CMD)
                                               << std::optional(InPlace::X_CMD);
    QTest::newRow("drag begun on a command cell") << 6 << 9 << false << 0 << kNone << kNone;
}

void TestEditorLogic::pickerToOpen()
{
    QFETCH(int, col);
    QFETCH(int, toCol);
    QFETCH(bool, scrolled);
    QFETCH(int, extended);
    QFETCH(std::optional<InPlace>, picker);
    QFETCH(std::optional<InPlace>, shown);
    g.ExtendedCmdSet = extended;
    const int row = RowOfRegister(4);
    if (toCol < 0)
        r->click(row, col);
    else
        r->drag(row, col, RowOfRegister(6), toCol);
    if (scrolled)
        r->ed.MSFlexGrid1_Scroll();
    // Cursor column and single-cell state are taken before the call, so the checks after it show
    // that PickerToOpen moved neither.
    const int cursorCol = r->ed.grid.Col();
    const bool single = r->ed.grid.SingleCell();
    // Focus is reset so the check after the call sees only what PickerToOpen set: Grid only when a
    // picker opens after a scroll.
    r->ed.focus = FourAxisEditor::Focus::Unchanged;

    QCOMPARE(r->ed.PickerToOpen(), picker);
    QCOMPARE(r->shown(), shown);
    if (shown) {
        QCOMPARE(r->ed.editor(*shown).row, row);
        QCOMPARE(r->ed.editor(*shown).col, cursorCol);
    }
    // The cursor and the selection stay as they were.
    QCOMPARE(r->ed.grid.Row(), row);
    QCOMPARE(r->ed.grid.Col(), cursorCol);
    QCOMPARE(r->ed.grid.SingleCell(), single);
    QCOMPARE(r->ed.focus, picker && scrolled ? FourAxisEditor::Focus::Grid : FourAxisEditor::Focus::Unchanged);
    // Register 4 keeps only its number in REG columns 0 and 11, so nothing was stored.
    for (int c = 0; c < kProgramFields; ++c)
        QCOMPARE(r->stored(4, c), c == 0 || c == 11 ? QStringLiteral("4") : QString());
    // ExtendedCmdSet is put back to 0 so the row's setting does not stay for the tests run after
    // it.
    g.ExtendedCmdSet = 0;
}

// cell is a grid text and item the list entry CurrentItem picks for it. Trailing blanks are
// ignored, and a text the list lacks picks the first item. An empty cell picks the no-value item
// where the list has one, and the first item otherwise; for example, "7" on the timer list picks
// "0", and an empty 2-axis speed picks "1".
void TestEditorLogic::currentItem_data()
{
    QTest::addColumn<PickerList>("list");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("item");
    QTest::newRow("command") << PickerList::Y4 << "INC" << "INC";
    QTest::newRow("upload's trailing blank") << PickerList::X4 << "CW " << "CW";
    QTest::newRow("empty command") << PickerList::X4Ext << "" << "(NUL)";
    QTest::newRow("extended command in the basic list") << PickerList::Y4 << "MOV" << "(NUL)";
    QTest::newRow("speed") << PickerList::Spd4 << "3" << "3";
    QTest::newRow("empty speed") << PickerList::Spd4 << "" << "(NULL)";
    QTest::newRow("empty timer") << PickerList::Tim4 << "" << "(NULL)";
    QTest::newRow("odd timer") << PickerList::Tim4 << "7" << "0";
    QTest::newRow("the NULL item's own text") << PickerList::Spd4 << "(NULL)" << "1";
    QTest::newRow("2-axis empty speed") << PickerList::Spd2 << "" << "1";
    QTest::newRow("2-axis laid-out text") << PickerList::Tim2 << "Time" << "0";
    QTest::newRow("2-axis timer") << PickerList::Tim2 << "3" << "3";
}

void TestEditorLogic::currentItem()
{
    QFETCH(PickerList, list);
    QFETCH(QString, cell);
    QFETCH(QString, item);
    // QStringList::value returns an empty string for an out-of-range index, so a bad index from
    // CurrentItem fails the comparison instead of crashing.
    QCOMPARE(PickerItems(list).value(CurrentItem(list, cell)), item);
}

QTEST_MAIN(TestEditorLogic)
#include "test_editorlogic.moc"
