/*
 * Links the rows of the Mode and Home Search grid tabs to items of the two setting tables. It
 * turns a held value into the picker text a cell shows, and a picked index back into the table.
 * GridFillText reads g.ModeSetTable or g.HomeSetTable, or ParamCellText on the Parameter tab.
 * StorePick writes a pick only after the row's list and SettingAllowed accept it. CursorColumn
 * decides where a grid's cursor is sent after a move.
 */
#include "params/ParamGridCells.h"

#include "params/ParamChecks.h"
#include "shared/Shared.h"
#include "shared/UnitKind.h"

namespace {

// These equal the highest gridRow plus one in kModeSettingItems (rows 0 to 6) and
// kHomeSettingItems (rows 0 to 11).
constexpr int kModeGridRows = 7;
constexpr int kHomeGridRows = 12;

// The item shown in grid row `row`; -1 when no item has that row.
template <size_t N>
int itemOfRow(const std::array<SettingItem, N> &items, int row)
{
    // The row >= 0 test keeps row -1 from matching the items that carry gridRow -1. For example,
    // Mode row 6 finds item 9.
    for (size_t i = 0; i < N; ++i)
        if (items[i].gridRow == row && row >= 0)
            return int(i);
    return -1;
}

} // namespace

int GridRows(GridTab tab)
{
    switch (tab) {
    case GridTab::Mode: return kModeGridRows;
    case GridTab::HomeSearch: return kHomeGridRows;
    case GridTab::Parameter: return kSentParamItems;
    }
    return 0;
}

int SettingItemOfRow(GridTab tab, int row)
{
    switch (tab) {
    case GridTab::Mode: return itemOfRow(kModeSettingItems, row);
    case GridTab::HomeSearch: return itemOfRow(kHomeSettingItems, row);
    case GridTab::Parameter: break;
    }
    return -1;
}

PickList RowList(GridTab tab, int row)
{
    const int item = SettingItemOfRow(tab, row);
    if (item < 0)
        return PickList::None;
    return tab == GridTab::Mode ? kModeSettingItems[size_t(item)].list : kHomeSettingItems[size_t(item)].list;
}

QString PickText(PickList list, int index)
{
    const QStringList entries = PickListEntries(list);
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

QString GridFillText(GridTab tab, int row, int axis, const QString &unitModel)
{
    // Axes at or beyond the count AxisCount gives for the model's kind show empty text, as does
    // any axis outside the tables.
    if (axis < 0 || axis >= kAxes || axis >= AxisCount(UnitKindOf(unitModel)))
        return {};
    if (tab == GridTab::Parameter)
        return ParamCellText(row, axis);
    const int item = SettingItemOfRow(tab, row);
    if (item < 0)
        return {};
    const int16_t value = tab == GridTab::Mode ? g.ModeSetTable[size_t(axis)][size_t(item)]
                                               : g.HomeSetTable[size_t(axis)][size_t(item)];
    // PickText gives empty text for a held value outside the list, so such a value shows blank.
    return PickText(RowList(tab, row), value);
}

bool StorePick(GridTab tab, int row, int column, PickList list, int index)
{
    // Column 0 holds the row titles, so column 1 is axis 0.
    const int axis = column - 1;
    const int item = SettingItemOfRow(tab, row);
    const SettingTable table = tab == GridTab::Mode ? SettingTable::Mode : SettingTable::Home;
    // The list must be this row's own, and the index one the setting may hold; otherwise the table
    // is left as it was.
    if (item < 0 || axis < 0 || axis >= kAxes || list == PickList::None || RowList(tab, row) != list
        || !SettingAllowed(table, item, index))
        return false;
    if (tab == GridTab::Mode)
        g.ModeSetTable[size_t(axis)][size_t(item)] = int16_t(index);
    else
        g.HomeSetTable[size_t(axis)][size_t(item)] = int16_t(index);
    return true;
}

std::optional<int> CursorColumn(int lastCol, int newCol)
{
    // The cursor goes to the first axis column on the first move (lastCol -1), past the last axis
    // column (5 or more), or from an axis column back onto the titles. For example, lastCol 2 and
    // newCol 0 gives the first axis column. Any other move stays where it is.
    if (lastCol == -1 || newCol >= 5 || (lastCol >= 1 && newCol == 0))
        return AxisColumn(0);
    return std::nullopt;
}
