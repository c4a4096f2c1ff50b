/*
 * Checks and shapes what the operator types into a data or comment text and on the program grid,
 * with no window involved. The character check feeds both the stored text and the refusal
 * messages. DataEntryRefusal runs it before the register-operand check, so a bad character is
 * reported before a bad register. The grid helpers turn a typed key into a store, and a store key
 * into a cursor move bounded by the register range and the field count.
 */
#include "program/TextEntry.h"

#include "program/ProgramLayout.h"
#include "shared/NumberText.h"
#include "shared/RefusalText.h"
#include "shared/RegisterOperand.h"

QString TrimBlanks(const QString &text)
{
    // Two indices close in from each end; an all-blank text leaves b equal to e and gives an empty
    // string.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

bool EntryCharAccepted(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x20 covers tab, line feed and carriage return; 0x7f is DEL.
    if (u == u'"' || u < 0x20 || u == 0x7f)
        return false;
    // Line and paragraph separators are line breaks too.
    return u != 0x2028 && u != 0x2029 && u != 0x85;
}

std::optional<QString> StoredEntryText(const QString &text)
{
    for (QChar c : text)
        if (!EntryCharAccepted(c))
            return std::nullopt;
    // Only text that passed every character is trimmed: "  A1 " is stored as "A1".
    return TrimBlanks(text);
}

QString EntryRefusal(const QString &text)
{
    for (QChar c : text)
        if (!EntryCharAccepted(c))
            return WithReason(QStringLiteral("Bad Setting."), RefusedCharLine(c));
    return {};
}

QString RegisterEntryRefusal(UnitKind kind, const QString &cmd, const QString &text)
{
    // The operand check and the message both use the trimmed text, and the command is quoted with
    // its trailing blanks cut.
    const QString data = TrimBlanks(text);
    const QString beyond = RegisterOperandRefusal(kind, cmd, data);
    if (beyond.isEmpty())
        return {};
    return WithReason(QStringLiteral("Bad Setting."), QStringLiteral("DATA \"%1\" of %2 cannot be stored: %3.")
                                                          .arg(data, TrimTrailingBlanks(cmd), beyond));
}

QString DataEntryRefusal(UnitKind kind, const QString &cmd, const QString &text)
{
    const QString refused = EntryRefusal(text);
    return refused.isEmpty() ? RegisterEntryRefusal(kind, cmd, text) : refused;
}

QString AfterEntryChange(const QString &text)
{
    // Only the first character is tested, for codes 8 to 13; a control character later in the text
    // is left for EntryRefusal.
    if (!text.isEmpty() && text[0].unicode() >= 8 && text[0].unicode() <= 13)
        return QString();
    return text;
}

QString CaretLabelText(const QString &text, int caret)
{
    // A caret of -1 or past the end is taken as text.size().
    if (caret < 0 || caret > text.size())
        caret = int(text.size());
    const QStringView before = QStringView(text).left(caret);
    const int line = int(before.count(u'\n'));
    const int lineStart = int(before.lastIndexOf(u'\n')) + 1;
    // For "AB\nCDE" with caret 5: one line feed before it, lineStart 3, so the label reads "2 2".
    return QStringLiteral("%1 %2").arg(line + 1).arg(caret - lineStart);
}

GridKeyAction GridKeyFor4(int col, int keyAscii)
{
    switch (KindOfColumn(col)) {
    case CellKind::Dat:
    case CellKind::Cmt:
        return {GridKeyAction::StartText, {}};
    case CellKind::Spd:
    case CellKind::Tim: {
        // SPD takes the keys '1' to '4', TIM '0' to '3'; '9' on either stores an empty text, and
        // any other key does nothing.
        const int first = KindOfColumn(col) == CellKind::Spd ? '1' : '0';
        if (keyAscii == '9')
            return {GridKeyAction::Store, QStringLiteral("")};
        if (keyAscii >= first && keyAscii <= first + 3)
            return {GridKeyAction::Store, QString(QChar(keyAscii))};
        return {};
    }
    default:
        return {};
    }
}

std::optional<GridCell> MoveAfterStore(EntryKey key, int row, int col, int lastReg)
{
    // Bounds are on the register of the row: Down stops at lastReg, Up at register 0.
    const int reg = RegisterOfRow(row);
    switch (key) {
    case EntryKey::Down:
        if (reg >= 0 && reg < lastReg)
            return GridCell{row + 1, col};
        return std::nullopt;
    case EntryKey::Up:
        if (reg > 0 && reg <= lastReg)
            return GridCell{row - 1, col};
        return std::nullopt;
    case EntryKey::Enter:
    case EntryKey::Right:
        if (col >= 0 && col < kProgramFields - 1)
            return GridCell{row, col + 1};
        return std::nullopt;
    case EntryKey::Left:
        // Left stops at column 1 and Right at the last field, so the cursor never reaches column
        // 0.
        if (col > 1 && col < kProgramFields)
            return GridCell{row, col - 1};
        return std::nullopt;
    }
    return std::nullopt;
}
