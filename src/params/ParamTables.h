#pragma once
// What the three parameter tables of the shared store hold: the picker lists
// of the settings, which grid row and list each item has, and the numeric
// parameters with their register number, mnemonic and accepted range.
//
// The tables themselves live in the shared store (g.ModeSetTable,
// g.HomeSetTable, g.ParamTable); every integer item starts at 0 (the first
// entry of its list) and every text item as the empty text.

#include "shared/Shared.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// Picker lists of the settings, by the names the parameter grid uses.
enum class PickList { None, List1, List2, List3, List8, List9, List10, List11 };

// The entries of a list, index 0 first; empty for PickList::None.
QStringList PickListEntries(PickList list);

// A setting of ModeSetTable or HomeSetTable.
struct SettingItem {
    int gridRow;      // row on its tab of the parameter grid, -1 for none
    PickList list;
};

extern const std::array<SettingItem, kModeItems> kModeSettingItems;
extern const std::array<SettingItem, kHomeItems> kHomeSettingItems;

// ---- what a setting may hold
// Every road into the two tables (the grid's pickers, a data file) and the
// download that sends them hold a setting to the same values, so that what
// the grid shows is what the unit gets: the indexes of its picker list; 0
// or 1 for a mode-word bit without a list; any 16-bit number for an item
// that is only kept.

enum class SettingTable { Mode, Home };

// The entry of a table's item; nullptr for an index out of range.
const SettingItem *SettingItemOf(SettingTable table, int item);

// The value setting `item` of `axis` holds in its table; nothing for an
// index out of range.
std::optional<int16_t> SettingHeld(SettingTable table, int axis, int item);

// Whether `value` may stand in setting `item` of `table`.
bool SettingAllowed(SettingTable table, int item, int value);

// The value a text stands for as that setting: one whole number, blanks
// around it allowed, that the setting may hold; nothing for anything else
// (letters, two numbers, a fraction, a value outside its list).
std::optional<int16_t> SettingValueOf(SettingTable table, int item, QStringView text);

// Why `text` cannot stand in that setting, and what it takes, as the
// operator is told ("is not a number; it takes 0 ("Instant") or 1
// ("Slow")"); empty for a text it takes.
QString SettingRefusal(SettingTable table, int item, QStringView text);

// What the setting takes: 0 ("Instant") or 1 ("Slow"); 0 or 1; a whole
// number from -32768 to 32767.
QString SettingValuesText(SettingTable table, int item);

// The numeric parameters that travel to and from the unit: ParamTable items
// 0 to 12. Item 13 is kept only in the table and the data file.
constexpr int kSentParamItems = 13;

struct ParamItem {
    int item;           // ParamTable item
    int reg;            // numbered parameter of the 2-axis unit
    const char *mnemonic;   // parameter command of the 4-axis unit
    int32_t min, max;   // accepted values (OFS in pulses)
};

// In the order every transfer handles them.
extern const std::array<ParamItem, kSentParamItems> kSentParams;

// The entry of kSentParams for a ParamTable item; nullptr for item 13 or an
// index out of range.
const ParamItem *ParamItemOf(int item);

// OFS: a signed pulse count, the one item that is 32 bits wide on both units.
constexpr int kOffsetItem = 12;
