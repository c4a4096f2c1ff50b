/*
 * Shows a DataControl's recordset in a QTableWidget and writes operator edits back to it. ReBind
 * copies every record into items. A typed edit arrives through itemChanged in cellEdited, which
 * asks BeforeColUpdate, stores with WriteCell and emits AfterColEdit. The m_writing flag separates
 * the grid's own writes from operator edits, so filling or showing cells never re-enters the store
 * path. Each move of the current cell updates the row marker in the vertical header and places one
 * shared drop-down button over the current cell when its column has one.
 */
#include "platform/DataGrid.h"

#include "platform/DataControl.h"
#include "platform/KeyCodes.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {
// The cell entry takes what is typed and judges it once entered; an Alt
// chord's character is no typing, so it never gets in.
class CellEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        DropTypingChords(editor);
        return editor;
    }
};
} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed opens the editor on any typed key, which is why the delegate filters chords
    // from it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellEntryDelegate(this));

    // The button is a child of the viewport, so the viewport coordinates from visualRect place it
    // directly; NoFocus keeps the keyboard focus on the grid when it is pressed.
    m_button = new QToolButton(viewport());
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] {
        // Col() is -1 when there is no current cell, and no click is reported then.
        if (Col() >= 0)
            emit ButtonClick(Col());
    });
    connect(this, &QTableWidget::itemChanged, this, &DataGrid::cellEdited);
    connect(this, &QTableWidget::currentCellChanged, this, &DataGrid::currentMoved);
}

void DataGrid::EnterOpenCell()
{
    // Outside EditingState there is no open editor, so there is nothing to commit.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // commitData writes the editor's text into the item, and itemChanged then reaches
        // cellEdited; closeEditor with NoHint leaves the current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QTableWidgetItem *DataGrid::cell(int col, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Columns beyond the end of m_lockedColumns count as editable.
    if (col < m_lockedColumns.size() && m_lockedColumns[col])
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void DataGrid::setDataSource(DataControl *data)
{
    m_data = data;
    ReBind();
}

void DataGrid::ReBind()
{
    // The flag stays set while the items are created, so itemChanged during the fill stores
    // nothing.
    m_writing = true;
    clearContents();
    const std::vector<QStringList> rows = m_data ? m_data->ReadAll() : std::vector<QStringList>{};
    // The column count comes from the field names, and a row with fewer values is padded: with 3
    // fields and a row of 2 values, the third cell is empty.
    const int cols = m_data && m_data->IsOpen() ? int(m_data->recordset().FieldNames().size()) : 0;
    setColumnCount(cols);
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // Every row gets an empty header item, so markRow and currentMoved always have text to
        // set.
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < cols; ++c)
            setItem(r, c, cell(c, c < rows[size_t(r)].size() ? rows[size_t(r)][c] : QString()));
    }
    m_writing = false;
    markRow(Row());
    placeButton();
}

int DataGrid::Row() const
{
    // While cellEdited runs, this returns the edited row even if the cursor has already moved on.
    return m_editRow >= 0 ? m_editRow : currentRow();
}

int DataGrid::Col() const
{
    return m_editCol >= 0 ? m_editCol : currentColumn();
}

void DataGrid::setRow(int row)
{
    // The current column is kept, or column 0 when there is none.
    if (row >= 0 && row < rowCount())
        setCurrentCell(row, qMax(0, currentColumn()));
}

void DataGrid::setCol(int col)
{
    if (col >= 0 && col < columnCount())
        setCurrentCell(qMax(0, currentRow()), col);
}

QString DataGrid::CellText(int row, int col) const
{
    const QTableWidgetItem *it = (row >= 0 && col >= 0) ? item(row, col) : nullptr;
    return it ? it->text() : QString();
}

bool DataGrid::WriteCell(int row, int col, const QString &text)
{
    if (!m_data || row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return false;
    Recordset &rs = m_data->recordset();
    // The grid row is the record's absolute position, because ReBind lays the records out in
    // order.
    bool ok = rs.setAbsolutePosition(row);
    if (ok) {
        rs.Edit();
        ok = rs.setField(col, text) && rs.Update();
        // CancelUpdate drops the pending edit, so a refused store does not leave the record in
        // edit mode.
        if (!ok)
            rs.CancelUpdate();
    }
    // ShowCell raises m_writing, so showing the text does not come back here as a new edit.
    ShowCell(row, col, text);
    return ok;
}

void DataGrid::ShowCell(int row, int col, const QString &text)
{
    // The previous value is restored, so a call made inside ReBind or cellEdited does not clear
    // their flag.
    const bool wasWriting = m_writing;
    m_writing = true;
    if (QTableWidgetItem *it = (row >= 0 && col >= 0) ? item(row, col) : nullptr)
        it->setText(text);
    m_writing = wasWriting;
}

void DataGrid::cellEdited(QTableWidgetItem *item)
{
    // The grid's own writes are ignored; only operator edits go on.
    if (m_writing || !item)
        return;
    const int row = item->row();
    const int col = item->column();
    const QString text = item->text();
    // The edit may end because the cursor moved on: the event still
    // belongs to the edited cell.
    const int outerRow = m_editRow, outerCol = m_editCol;
    // The values are saved and restored around the call, so a nested edit hands the outer one back
    // its state.
    const bool outerStored = m_editStored;
    m_editRow = row;
    m_editCol = col;
    // A text the window refuses never reaches the record, not even while
    // the window tells why.
    if (!BeforeColUpdate || BeforeColUpdate(col)) {
        m_editStored = WriteCell(row, col, text);
        emit AfterColEdit(col);
    }
    // After this, Row() and Col() follow the current cell again.
    m_editRow = outerRow;
    m_editCol = outerCol;
    m_editStored = outerStored;
}

void DataGrid::currentMoved(int row, int, int lastRow, int lastCol)
{
    markRow(row);
    // lastRow is -1 on the first move, so nothing is cleared then.
    if (lastRow >= 0 && lastRow < rowCount() && verticalHeaderItem(lastRow))
        verticalHeaderItem(lastRow)->setText(QString());
    placeButton();
    emit RowColChange(lastRow, lastCol);
}

void DataGrid::markRow(int row)
{
    // The record selector points at the current record.
    if (row >= 0 && row < rowCount())
        if (QTableWidgetItem *h = verticalHeaderItem(row))
            h->setText(QStringLiteral("\u25B6"));
}

namespace {

// Sets the flag of a column in a per-column list that grows as needed;
// false for a negative column.
bool setColumnFlag(QList<bool> &flags, int col, bool on)
{
    if (col < 0)
        return false;
    // Setting column 5 on a list of 2 grows it to 6 entries, and the new ones are false.
    if (flags.size() <= col)
        flags.resize(col + 1, false);
    flags[col] = on;
    return true;
}

} // namespace

void DataGrid::setButtonColumn(int col, bool on)
{
    if (setColumnFlag(m_buttonColumns, col, on))
        placeButton();
}

void DataGrid::setLockedColumn(int col, bool locked)
{
    if (!setColumnFlag(m_lockedColumns, col, locked))
        return;
    // Items that already exist are changed here; later ones get their flags from cell().
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, col))
            it->setFlags(locked ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
}

int DataGrid::RowTop(int row) const
{
    return rowViewportPosition(row);
}

int DataGrid::RowHeightOf() const
{
    // This is the header's default size, not the measured height of a particular row.
    return verticalHeader()->defaultSectionSize();
}

int DataGrid::ColumnLeft(int col) const
{
    return columnViewportPosition(col);
}

void DataGrid::placeButton()
{
    const int row = currentRow();
    const int col = currentColumn();
    const bool on = row >= 0 && col >= 0 && col < m_buttonColumns.size() && m_buttonColumns[col];
    if (!on) {
        m_button->hide();
        return;
    }
    const QRect r = visualRect(model()->index(row, col));
    // The button is square and sits at the right edge: for a cell 20 high and 80 wide it is 20×20
    // at x = right - 19.
    const int w = qMin(r.height(), r.width());
    m_button->setGeometry(r.right() - w + 1, r.top(), w, r.height());
    m_button->show();
    // raise keeps the button above the cell's editor widget.
    m_button->raise();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Resizing moves the cell rectangles, so the button is placed again.
    placeButton();
}
