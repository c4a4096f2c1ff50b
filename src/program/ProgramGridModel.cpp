/*
 * Holds the texts shown by a program grid: two header rows kept in a fixed array and one string
 * list per register. Grid rows below kHeaderRows address the header, and later rows address
 * registers. The Qt view sees only the registers as its rows and joins the two header rows into
 * each column title. Fill and Forget replace every register row inside a model reset. setText
 * changes a single cell and signals only that cell.
 */
#include "program/ProgramGridModel.h"

ProgramGridModel::ProgramGridModel(int registers, QObject *parent)
    : QAbstractTableModel(parent), m_registers(registers), m_rows(std::size_t(registers))
{
}

// Returns a writable cell, or null outside the grid. A register row shorter than kProgramFields is
// padded first, so the pointer always lands inside the list.
QString *ProgramGridModel::cell(int row, int col)
{
    if (col < 0 || col >= kProgramFields || row < 0 || row >= GridRows())
        return nullptr;
    if (row < kHeaderRows)
        return &m_header[std::size_t(row)][std::size_t(col)];
    QStringList &r = m_rows[std::size_t(RegisterOfRow(row))];
    if (r.size() != kProgramFields)
        r.resize(kProgramFields);
    return &r[col];
}

QString ProgramGridModel::Text(int row, int col) const
{
    // Reads without padding: a column that a short register row lacks reads as an empty string.
    if (col < 0 || col >= kProgramFields || row < 0 || row >= GridRows())
        return {};
    if (row < kHeaderRows)
        return m_header[std::size_t(row)][std::size_t(col)];
    const QStringList &r = m_rows[std::size_t(RegisterOfRow(row))];
    return col < r.size() ? r[col] : QString();
}

void ProgramGridModel::setText(int row, int col, const QString &text)
{
    QString *c = cell(row, col);
    // An unchanged text emits no signal.
    if (!c || *c == text)
        return;
    *c = text;
    // Header texts reach the view through column titles, and register texts through model rows,
    // which count registers, not grid rows.
    if (row < kHeaderRows)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(RegisterOfRow(row), col), index(RegisterOfRow(row), col), {Qt::DisplayRole});
}

QString ProgramGridModel::TextArray(int index) const
{
    // The index is row * kProgramFields + col; a negative index reads empty and writes nothing.
    return index < 0 ? QString() : Text(index / kProgramFields, index % kProgramFields);
}

void ProgramGridModel::setTextArray(int index, const QString &text)
{
    if (index >= 0)
        setText(index / kProgramFields, index % kProgramFields, text);
}

void ProgramGridModel::WriteHeaders(QString (*text)(int row, int col))
{
    for (int col = 0; col < kProgramFields; ++col)
        for (int row = 0; row < kHeaderRows; ++row)
            setText(row, col, text(row, col));
}

void ProgramGridModel::Fill(std::vector<QStringList> records, std::optional<ContentMark> mark)
{
    beginResetModel();
    // Pads with empty lists or drops the extra records, so there is always one row per register.
    records.resize(std::size_t(m_registers));
    m_rows = std::move(records);
    m_showsTable = true;
    m_readMark = mark;
    endResetModel();
}

bool ProgramGridModel::ShowsRecords(const std::vector<QStringList> &records) const
{
    if (records.size() != m_rows.size())
        return false;
    for (std::size_t reg = 0; reg < records.size(); ++reg)
        for (int col = 0; col < kProgramFields; ++col) {
            const QStringList &shown = m_rows[reg];
            const QStringList &stored = records[reg];
            // A cell missing from either side counts as empty, so a short record equals one padded
            // with empty strings.
            if ((col < shown.size() ? shown[col] : QString()) != (col < stored.size() ? stored[col] : QString()))
                return false;
        }
    return true;
}

void ProgramGridModel::Forget()
{
    beginResetModel();
    m_rows.assign(std::size_t(m_registers), QStringList());
    m_showsTable = false;
    m_readMark.reset();
    endResetModel();
}

int ProgramGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : m_registers;
}

int ProgramGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kProgramFields;
}

QVariant ProgramGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Model rows are registers, so the header rows are added back to reach the grid row.
    return Text(index.row() + kHeaderRows, index.column());
}

QVariant ProgramGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only horizontal titles use this alignment; vertical headers keep Qt's default.
    if (role == Qt::TextAlignmentRole)
        return int(m_headerAlignment);
    if (role != Qt::DisplayRole)
        return {};
    return Text(0, section) + u'\n' + Text(1, section);
}
