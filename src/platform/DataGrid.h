#pragma once
// Our data-bound grid: a table whose columns are the fields of a data
// control's table and whose rows are its records, in order. A cell written
// through the grid is stored in its record at once. The cell shows the text
// written even when the database refuses it: the window that wrote it holds
// the value and tells why it is not stored.
//
// Events, as the windows above it expect them:
// - ButtonClick(col): the drop-down button of the current cell was pressed
//   (only in the columns that have one);
// - BeforeColUpdate(col) (a function the window sets, not a signal): the
//   operator finished typing into a cell; it judges the text before
//   anything is stored: false leaves the record untouched (the window puts
//   the cell right), true lets it be stored;
// - AfterColEdit(col): a text the window took was stored, or refused by the
//   database (EditStored() says which);
//   while either runs, Row() and Col() are the edited cell, even when the
//   edit ended because the cursor moved on;
// - RowColChange(lastRow, lastCol): the current cell moved; -1 when there
//   was none before.

#include "platform/OpenEntries.h"

#include <QTableWidget>
#include <functional>

class DataControl;
class QToolButton;

class DataGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // Binds the grid to a data control (not owned) and shows its records.
    void setDataSource(DataControl *data);
    DataControl *dataSource() const { return m_data; }
    // Reads every record again into the cells.
    void ReBind();

    // The current cell; -1 when there is none.
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);

    QString CellText(int row, int col) const;
    // Stores `text` into field `col` of record `row` and shows it. False for
    // a cell out of range (the cell unchanged) or a store the database
    // refused (the data control's ErrorText() says why).
    bool WriteCell(int row, int col, const QString &text);
    // Shows `text` in a cell without storing it.
    void ShowCell(int row, int col, const QString &text);
    // While AfterColEdit runs: whether the typed text was stored.
    bool EditStored() const { return m_editStored; }
    // A cell being typed into ends as when the cursor leaves it: its text is
    // entered (AfterColEdit follows when it changed). Nothing when no cell
    // is being typed into.
    void EnterOpenCell();
    // Judges a typed text before it is stored (see above); unset, every
    // text is stored.
    std::function<bool(int colIndex)> BeforeColUpdate;

    // Columns whose current cell shows a drop-down button.
    void setButtonColumn(int col, bool on);
    // Columns the operator cannot type into.
    void setLockedColumn(int col, bool locked);

    // Geometry of the cells, in the grid's viewport.
    int RowTop(int row) const;
    int RowHeightOf() const;
    int ColumnLeft(int col) const;

    QToolButton *cellButton() const { return m_button; }

signals:
    void ButtonClick(int colIndex);
    void AfterColEdit(int colIndex);
    void RowColChange(int lastRow, int lastCol);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cellEdited(QTableWidgetItem *item);
    void currentMoved(int row, int col, int lastRow, int lastCol);
    void placeButton();
    void markRow(int row);
    QTableWidgetItem *cell(int col, const QString &text);

    DataControl *m_data = nullptr;
    QToolButton *m_button = nullptr;
    QList<bool> m_buttonColumns;
    QList<bool> m_lockedColumns;
    bool m_writing = false;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_editStored = true;
    // A data file save or the program's end enters the cell being typed into.
    OpenEntry m_openCell{[this] { EnterOpenCell(); }};
};
