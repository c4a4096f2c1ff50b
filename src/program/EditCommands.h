#pragma once
// What the Edit menus and grids of both program editors share: recording a
// selection dragged over a grid, and Cut, Copy, Paste and clearing the whole
// program through the shared copy buffer, with the operator told of every
// failure and of rows that did not fit. Whatever writes the program asks
// first whether a transfer runs, and is refused then with nothing done.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class FlexGrid;
class ProgramGridModel;
class ProgramTable;

// Reads the whole table into an editor's grid. When it cannot be read, the
// grid is emptied first (it no longer shows the table: nothing it showed
// before is taken as stored), then the operator is told; false.
bool ReadIntoGrid(ProgramTable &table, ProgramGridModel &model);

// How an editor's grid stands against its table at the operator's move.
enum class GridSight {
    Shown,       // it shows the program as stored
    ShownAnew,   // it showed nothing or another program: read again now
    Unread,      // it cannot be read: the grid emptied, the operator told
};
// Reads the table again when the grid does not show it, or when another
// program has changed the file (or put another in its place) since the grid
// read it; a file that cannot be asked now (held whole by another program)
// is taken as unchanged: its stores and transfers say why they fail.
// `beforeChange` runs before the rows shown change, to take away what is
// laid over them.
GridSight ReadIfChanged(ProgramTable &table, ProgramGridModel &model, const std::function<void()> &beforeChange);

// Whether an Edit command or a block copy may go on over what the grid
// showed when it was chosen: only if it showed the program as stored. One
// chosen over rows that had to be read anew is not carried out, and the
// operator is told so, to choose again with the program in sight.
bool ShownAsItWas(GridSight sight);

// Stores fields (column, text) of the register in grid row `row`; the grid
// then shows what the record holds, stored or not. False, with the
// operator told, when the store was refused (by the database; because a
// transfer runs and the fields would change the register; or because a
// DATA text names a register the unit does not have: then nothing is
// written or shown). A grid that does not show its table writes nothing
// (false, nothing told: no editor is laid over such a grid, and its window
// reads the table again at the operator's next move).
bool StoreAndShow(ProgramTable &table, ProgramGridModel &model, int row,
                  const std::vector<std::pair<int, QString>> &fields);

// Widens a selection of several cells to the axis group where it began
// (the five field columns of that axis, the rows as selected) and records
// it in the shared selection variables, upper row first, for the editor
// whose grid has `gridAxes` axes (2 or 4).
void RecordSelection(FlexGrid &grid, int gridAxes);

// Copies (with `cut`, then empties) the selection the editor's own grid
// recorded last. False, with nothing done, when the last selection came
// from the other editor's grid or none was made, or when a cut is refused
// while a transfer runs. A selection reaching past
// the table's last register is refused as a whole, with a message.
bool CopySelection(ProgramTable &table, int gridAxes, bool cut);

// Writes the buffer's rows into `axis` from register `first` down; rows
// past the table's end are left out and counted in a message. False, with
// nothing done, while a transfer runs.
bool PasteBuffer(ProgramTable &table, int axis, int first);

// Asks `question` (OK and Cancel, stop icon, title "Message"); on OK
// empties every axis field of every register. True when it was answered OK;
// false, and nothing asked, while a transfer runs.
bool ClearAsked(ProgramTable &table, const QString &question);
