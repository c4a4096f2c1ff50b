/*
 * Holds the fixed descriptions of the parameter tables: the picker lists, the grid row and list of
 * each setting, and the numeric parameters that are sent. It also sets the rule for the values a
 * setting may hold. boundsOf takes those values from the setting's picker list; failing that, 0 or
 * 1 when a mode-word bit carries the item; failing that, the whole 16-bit range. SettingAllowed,
 * SettingValueOf, SettingRefusal and SettingValuesText all go through those bounds, so checks,
 * parsing and messages agree.
 */
#include "params/ParamTables.h"

#include "params/ParamWords.h"
#include "shared/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

// An entry's index is the value the table stores. List9 holds "-" at 1 and "+" at 2, while List10
// has them the other way round.
QStringList PickListEntries(PickList list)
{
    switch (list) {
    case PickList::List1: return {QStringLiteral("Instant"), QStringLiteral("Slow")};
    case PickList::List2: return {QStringLiteral("Low"), QStringLiteral("High")};
    case PickList::List3: return {QStringLiteral("Disable"), QStringLiteral("Enable")};
    case PickList::List8: return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    case PickList::List9: return {QStringLiteral("Disable"), QStringLiteral("-"), QStringLiteral("+")};
    case PickList::List10: return {QStringLiteral("Disable"), QStringLiteral("+"), QStringLiteral("-")};
    case PickList::List11: return {QStringLiteral("High"), QStringLiteral("Low")};
    case PickList::None: break;
    }
    return {};
}

// Items 6, 7, 8 and 10 have no grid row: item 6 picks the clear command of
// the main window, 7 and 8 travel in the second mode word, 10 is kept only.
const std::array<SettingItem, kModeItems> kModeSettingItems = {{
    {0, PickList::List1},
    {1, PickList::List2},
    {2, PickList::List3},
    {3, PickList::List2},
    {4, PickList::List3},
    {5, PickList::List2},
    {-1, PickList::None},
    {-1, PickList::None},
    {-1, PickList::None},
    {6, PickList::List3},
    {-1, PickList::None},
}};

// Items 12 to 15 have neither row nor list, so they take 0 or 1 when a mode bit carries them and
// the full 16-bit range when it does not.
const std::array<SettingItem, kHomeItems> kHomeSettingItems = {{
    {0, PickList::List8},
    {1, PickList::List2},
    {2, PickList::List2},
    {3, PickList::List2},
    {4, PickList::List9},
    {5, PickList::List11},
    {6, PickList::List10},
    {7, PickList::List2},
    {8, PickList::List9},
    {9, PickList::List2},
    {10, PickList::List11},
    {11, PickList::List3},
    {-1, PickList::None},
    {-1, PickList::None},
    {-1, PickList::None},
    {-1, PickList::None},
}};

namespace {

// Inclusive limits.
struct SettingBounds {
    int min;
    int max;
};

// Whether a bit of a mode word carries the setting.
bool inModeWord(SettingTable table, int item)
{
    // A bit matches only in the same table (b.home marks the home table) and for the same item.
    return std::any_of(kModeBits.begin(), kModeBits.end(), [&](const ModeBit &b) {
        return b.home == (table == SettingTable::Home) && b.item == item;
    });
}

// The values a setting takes, from its picker list when it has one.
SettingBounds boundsOf(SettingTable table, int item, const SettingItem &s)
{
    // A list of n entries takes 0 to n-1. For example, List8's three entries give 0 to 2.
    if (s.list != PickList::None)
        return {0, int(PickListEntries(s.list).size()) - 1};
    if (inModeWord(table, item))
        return {0, 1};
    // The tables store int16_t, so a setting that is only kept takes the full 16-bit range.
    return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
}

} // namespace

const SettingItem *SettingItemOf(SettingTable table, int item)
{
    // Each table has its own item count: kModeItems or kHomeItems.
    if (table == SettingTable::Mode)
        return item >= 0 && item < kModeItems ? &kModeSettingItems[size_t(item)] : nullptr;
    return item >= 0 && item < kHomeItems ? &kHomeSettingItems[size_t(item)] : nullptr;
}

std::optional<int16_t> SettingHeld(SettingTable table, int axis, int item)
{
    // Both the axis and the item must lie inside the table before it is indexed.
    if (axis < 0 || axis >= kParamAxes || !SettingItemOf(table, item))
        return std::nullopt;
    return table == SettingTable::Mode ? g.ModeSetTable[size_t(axis)][size_t(item)]
                                       : g.HomeSetTable[size_t(axis)][size_t(item)];
}

bool SettingAllowed(SettingTable table, int item, int value)
{
    const SettingItem *s = SettingItemOf(table, item);
    if (!s)
        return false;
    const SettingBounds b = boundsOf(table, item, *s);
    return value >= b.min && value <= b.max;
}

std::optional<int16_t> SettingValueOf(SettingTable table, int item, QStringView text)
{
    // The 1e9 bound keeps the conversion to int in range before SettingAllowed sees the value. For
    // example, "2.5" fails the floor test, and " 1 " for a List1 item gives 1.
    const auto v = WholeNumber(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e9 || !SettingAllowed(table, item, int(*v)))
        return std::nullopt;
    return int16_t(*v);
}

QString SettingValuesText(SettingTable table, int item)
{
    const SettingItem *s = SettingItemOf(table, item);
    if (!s)
        return {};
    // A setting without a list has numeric bounds: 0 to 1 reads as a bit, anything else as a
    // range.
    if (s->list == PickList::None) {
        const SettingBounds b = boundsOf(table, item, *s);
        if (b.min == 0 && b.max == 1)
            return QStringLiteral("0 or 1");   // a bit of a mode word
        return QStringLiteral("a whole number from %1 to %2").arg(b.min).arg(b.max);
    }
    const QStringList entries = PickListEntries(s->list);
    QStringList choices;
    // For example, List1 gives 0 ("Instant") and 1 ("Slow"), and List8 gives 0 ("1"), 1 ("2"), 2
    // ("3").
    for (qsizetype i = 0; i < entries.size(); ++i)
        choices << QStringLiteral("%1 (\"%2\")").arg(i).arg(entries[i]);
    // With fewer than two choices there is no "or" to put in.
    if (choices.size() < 2)
        return choices.join(QString());
    // All choices but the last are joined with commas, and the last with " or ": 0 ("1"), 1 ("2")
    // or 2 ("3").
    return choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + choices.last();
}

QString SettingRefusal(SettingTable table, int item, QStringView text)
{
    // Empty for an unknown item or a text the setting takes.
    if (!SettingItemOf(table, item) || SettingValueOf(table, item, text))
        return {};
    const auto v = WholeNumber(text);
    const bool digits = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // The tests run in order. Blank text first; then unparsed text that has a digit ("1 2"), then
    // text with none ("abc"); then a fraction. Anything left parses but is outside the bounds,
    // including numbers beyond 1e9.
    const QString what = text.trimmed().isEmpty() ? QStringLiteral("is empty")
                         : !v && digits           ? QStringLiteral("is not one number")
                         : !v                     ? QStringLiteral("is not a number")
                         : *v != std::floor(*v)   ? QStringLiteral("is not a whole number")
                                                  : QStringLiteral("is none of its values");
    return what + QStringLiteral("; it takes ") + SettingValuesText(table, item);
}

// Each entry holds the item, the 2-axis register, the 4-axis mnemonic and the inclusive min and
// max. The registers are not in item order: OG1 is 56 but OFS is 68.
const std::array<ParamItem, kSentParamItems> kSentParams = {{
    {0, 60, "RAT", 1, 500},
    {1, 61, "ACS", 1, 8000},
    {2, 62, "DRS", 1, 8000},
    {3, 63, "DR1", 1, 8000},
    {4, 64, "DR2", 1, 8000},
    {5, 65, "DR3", 1, 8000},
    {6, 66, "DR4", 1, 8000},
    {7, 69, "TM1", 1, 65535},
    {8, 70, "TM2", 1, 65535},
    {9, 71, "TM3", 1, 65535},
    {10, 56, "OG1", 1, 8000},
    {11, 57, "OG2", 1, 8000},
    {12, 68, "OFS", -8388608, 8388607},
}};

// Items 13 and above, and negative items, have no entry.
const ParamItem *ParamItemOf(int item)
{
    if (item < 0 || item >= kSentParamItems)
        return nullptr;
    return &kSentParams[size_t(item)];
}
