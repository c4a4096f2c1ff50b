/*
 * Builds the fixed item lists that the program editors' drop-down pickers offer, and maps a picked
 * item to the text stored in a cell and back. Each list is built once, on the first call to
 * PickerItems, and kept in a static array indexed by the PickerList value. StoredChoice turns the
 * null entries into an empty cell. CurrentItem goes the other way, from a cell's text to a list
 * index. IsMotionCommand tells which commands move a given axis.
 */
#include "program/PickerLists.h"

#include "program/TextEntry.h"
#include "shared/NumberText.h"

namespace {

QStringList commands(bool xAxis, bool extended)
{
    // The first item is the null entry, so index 0 of every command list stores an empty cell.
    QStringList items{QStringLiteral("(NUL)"), QStringLiteral("ABS"), QStringLiteral("INC"), QStringLiteral("LN2"),
                      QStringLiteral("LN3"),   QStringLiteral("CW"),  QStringLiteral("CCW"), QStringLiteral("CNT"),
                      QStringLiteral("JMP"),   QStringLiteral("REP"), QStringLiteral("INP"), QStringLiteral("IJP"),
                      QStringLiteral("OUT"),   QStringLiteral("OTP"), QStringLiteral("TIM"), QStringLiteral("SUB"),
                      QStringLiteral("RET")};
    // Only the X axis waits for or runs the other axes.
    if (xAxis)
        items << QStringLiteral("RNY") << QStringLiteral("RNZ") << QStringLiteral("RNU") << QStringLiteral("WTY")
              << QStringLiteral("WTZ") << QStringLiteral("WTU");
    items << QStringLiteral("HOM");
    if (extended)
        items << QStringLiteral("MOV") << QStringLiteral("STO") << QStringLiteral("SPD");
    items << QStringLiteral("END");
    return items;
}

// The 2-axis unit has no three-axis line and drives no Z or U.
QStringList commands2(bool xAxis)
{
    // Built from the X or Y 4-axis list without extensions. For the Y axis the RN and WT names
    // were never added, so removing them changes nothing.
    QStringList items = commands(xAxis, false);
    items.removeAll(QStringLiteral("LN3"));
    for (const char *other : {"RNZ", "RNU", "WTZ", "WTU"})
        items.removeAll(QLatin1String(other));
    return items;
}

// Gives four consecutive numbers from first, and optionally a null entry: numbers(1, true) is "1",
// "2", "3", "4", "(NULL)".
QStringList numbers(int first, bool withNull)
{
    QStringList items;
    for (int i = first; i < first + 4; ++i)
        items << QString::number(i);
    if (withNull)
        items << QStringLiteral("(NULL)");
    return items;
}

} // namespace

const QStringList &PickerItems(PickerList list)
{
    // The order here must follow the PickerList enum values, because a list is found by the enum's
    // integer value.
    static const QStringList lists[] = {
        commands(true, false), commands(true, true), commands(false, false), commands(false, true),
        numbers(1, true),      numbers(0, true),     commands2(true),        commands2(false),
        numbers(1, false),     numbers(0, false),
    };
    return lists[int(list)];
}

std::optional<QString> StoredChoice(PickerList list, int index)
{
    const QStringList &items = PickerItems(list);
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const QString &item = items[index];
    // Both null spellings store an empty cell; any other item is stored exactly as listed.
    if (item == u"(NUL)" || item == u"(NULL)")
        return QStringLiteral("");
    return item;
}

int CurrentItem(PickerList list, const QString &cellText)
{
    // Trailing blanks are trimmed first, so "ABS  " finds "ABS". For a Spd list an empty cell
    // matches the "(NULL)" item at index 4. Text that matches no item falls back to index 0, the
    // first item of the list.
    const QString stored = TrimTrailingBlanks(cellText);
    for (int i = 0; i < PickerItems(list).size(); ++i)
        if (StoredChoice(list, i) == stored)
            return i;
    return 0;
}

PickerList CommandList4(int axis, bool extended)
{
    if (axis == 0)
        return extended ? PickerList::X4Ext : PickerList::X4;
    return extended ? PickerList::Y4Ext : PickerList::Y4;
}

// Axes 0 and 1 accept the planar moves, axis 2 accepts ABS, INC and LN3, and axis 3 accepts ABS
// and INC. Any other axis number gives false, so "LN3" on axis 3 is false.
bool IsMotionCommand(int axis, const QString &command)
{
    static const QStringList planar{QStringLiteral("ABS"), QStringLiteral("INC"), QStringLiteral("CW"),
                                    QStringLiteral("CCW"), QStringLiteral("CNT"), QStringLiteral("LN2"),
                                    QStringLiteral("LN3")};
    static const QStringList zAxis{QStringLiteral("ABS"), QStringLiteral("INC"), QStringLiteral("LN3")};
    static const QStringList uAxis{QStringLiteral("ABS"), QStringLiteral("INC")};
    const QString cmd = TrimTrailingBlanks(command);
    switch (axis) {
    case 0:
    case 1: return planar.contains(cmd);
    case 2: return zAxis.contains(cmd);
    case 3: return uAxis.contains(cmd);
    default: return false;
    }
}
