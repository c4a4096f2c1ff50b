#pragma once
// The texts a program grid shows: the two header rows and one row per
// register, as the grid's last fill left them plus the cells its window
// wrote since. Addressed in grid rows (register n in row n + 2); a Qt view
// shows the registers as its rows and the header rows as its column titles.

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "platform/DataControl.h"
#include "program/ProgramLayout.h"

class ProgramGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ProgramGridModel(int registers, QObject *parent = nullptr);

    int Registers() const { return m_registers; }
    int GridRows() const { return m_registers + kHeaderRows; }

    // Cell text by grid row and column; "" outside the grid.
    QString Text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    // The same by cell index row x 22 + column.
    QString TextArray(int index) const;
    void setTextArray(int index, const QString &text);

    // Writes the two header rows from `text` (row 0 or 1, column).
    void WriteHeaders(QString (*text)(int row, int col));

    // Replaces every register row (record n into row n + 2). Rows missing
    // from `records` show empty; extra ones are dropped. The grid then shows
    // the table, read when the file bore `mark`.
    void Fill(std::vector<QStringList> records, std::optional<ContentMark> mark = std::nullopt);
    // Whether every register row shows what `records` hold.
    bool ShowsRecords(const std::vector<QStringList> &records) const;
    // The file's mark when the rows were read (nothing: it was not known),
    // and the same rows found again under a newer one.
    const std::optional<ContentMark> &ReadMark() const { return m_readMark; }
    void setReadMark(std::optional<ContentMark> mark) { m_readMark = mark; }
    // The table could not be read: every register row shows empty, and the
    // grid no longer shows the table.
    void Forget();
    // Whether the rows are the table as last read (a fill, and the cells
    // its window wrote since); false before the first fill and after Forget.
    bool ShowsTable() const { return m_showsTable; }

    // How the column titles stand (left by default: the 4-axis header texts
    // place themselves with leading blanks).
    void setHeaderAlignment(Qt::Alignment alignment) { m_headerAlignment = alignment; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString *cell(int row, int col);
    int m_registers;
    Qt::Alignment m_headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::array<std::array<QString, kProgramFields>, kHeaderRows> m_header;
    std::vector<QStringList> m_rows;
    bool m_showsTable = false;
    std::optional<ContentMark> m_readMark;
};
