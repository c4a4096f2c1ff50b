/*
 * Builds the error display's lines for jogs refused because no Jog Mode is chosen or the chosen
 * speed cannot be sent. JogRefusalText puts the Jog Mode line first, then groups the axes by
 * trouble in a fixed order and asks troubleLine for one sentence per group, naming the axes and
 * where their speed comes from. JogRefusalTexts runs JogRefusalText over every case in which each
 * axis has some trouble, so the display can be fitted to its longest texts.
 */
#include "mainwin/JogRefusal.h"

#include "params/ParamTables.h"
#include "params/ParamWords.h"

namespace {

// One line for the axes refused for `trouble`; empty for none.
QString troubleLine(int choice, JogSpeedTrouble trouble, const QList<int> &axes)
{
    if (axes.isEmpty() || trouble == JogSpeedTrouble::None)
        return {};
    QStringList letters;
    for (int axis : axes)
        letters << AxisLetter(axis);
    const bool one = letters.size() == 1;
    // With letters A, B and C this gives "A, B and C"; with one letter, that letter alone. The
    // counts of one or several also choose "its" or "their", "does" or "they do", and "box" or
    // "boxes".
    const QString names = one ? letters.first()
                              : letters.mid(0, letters.size() - 1).join(QStringLiteral(", "))
                                    + QStringLiteral(" and ") + letters.last();
    const QString their = one ? QStringLiteral("its") : QStringLiteral("their");
    const QString noJog = one ? names + QStringLiteral(" does not jog.") : QStringLiteral("they do not jog.");
    const QString boxes = one ? QStringLiteral("Speed5 box") : QStringLiteral("Speed5 boxes");
    switch (trouble) {
    case JogSpeedTrouble::NoNumber: {
        // Speed 1 to 4 reads parameter item 2 + choice, the same item jogSpeedValue reads, so
        // Speed 1 names item 3. A choice outside 1 to 4, or an item or range not found, gives no
        // line rather than a half-filled one.
        const int item = 2 + choice;
        const ParamItem *p = ParamItemOf(item);
        const auto range = ParamWireRangeOf(item);
        if (choice < 1 || choice > 4 || !p || !range)
            return {};
        return QStringLiteral("Speed %1 was not sent for %2: %3 %4 holds no number from %5 to %6, so %7")
            .arg(choice)
            .arg(names, their, QLatin1String(p->mnemonic))
            .arg(range->min)
            .arg(range->max)
            .arg(noJog);
    }
    case JogSpeedTrouble::BoxEmpty:
        return QStringLiteral("Speed 5 was not sent for %1: %2 %3 %4 empty, so %5")
            .arg(names, their, boxes, one ? QStringLiteral("is") : QStringLiteral("are"), noJog);
    case JogSpeedTrouble::Zero: {
        // For Speed 1 to 4 the item's mnemonic is named, and for Speed 5 the boxes; any other
        // choice gives no line. "hold" is used only for several axes at Speed 5, where the subject
        // is the plural boxes.
        const ParamItem *p = choice >= 1 && choice <= 4 ? ParamItemOf(2 + choice) : nullptr;
        const QString where = p ? QLatin1String(p->mnemonic) : choice == 5 ? boxes : QString();
        if (where.isEmpty())
            return {};
        return QStringLiteral("Speed %1 is 0 for %2: %3 %4 %5 0, so %6")
            .arg(choice)
            .arg(names, their, where, one || p ? QStringLiteral("holds") : QStringLiteral("hold"), noJog);
    }
    case JogSpeedTrouble::None:
        break;
    }
    return {};
}

} // namespace

QString JogRefusalText(bool noJogMode, int choice, const std::array<JogSpeedTrouble, kAxes> &troubles)
{
    QStringList lines;
    if (noJogMode)
        lines << kNoJogModeText;
    // This fixed order puts NoNumber lines before BoxEmpty, and BoxEmpty before Zero, whatever the
    // axis order.
    for (JogSpeedTrouble trouble : {JogSpeedTrouble::NoNumber, JogSpeedTrouble::BoxEmpty, JogSpeedTrouble::Zero}) {
        QList<int> axes;
        for (int axis = 0; axis < kAxes; ++axis)
            if (troubles[size_t(axis)] == trouble)
                axes << axis;
        const QString line = troubleLine(choice, trouble, axes);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(u'\n');
}

QStringList JogRefusalTexts()
{
    // The empty text and the Jog Mode line alone are the shortest cases.
    QStringList texts{QString(), kNoJogModeText};
    for (int choice = 1; choice <= 5; ++choice) {
        // The two troubles a choice can have besides a speed of 0.
        const JogSpeedTrouble other = choice == 5 ? JogSpeedTrouble::BoxEmpty : JogSpeedTrouble::NoNumber;
        // Bit a of `zeros` puts axis a at Zero, and every other axis gets `other`. For example,
        // zeros = 0b0101 puts axes 0 and 2 at 0 and refuses axes 1 and 3 the other way. Each
        // pattern is then taken with and without the Jog Mode line.
        for (int zeros = 0; zeros < (1 << kAxes); ++zeros) {
            std::array<JogSpeedTrouble, kAxes> troubles{};
            for (int axis = 0; axis < kAxes; ++axis)
                troubles[size_t(axis)] = (zeros >> axis) & 1 ? JogSpeedTrouble::Zero : other;
            for (bool noJogMode : {false, true})
                texts << JogRefusalText(noJogMode, choice, troubles);
        }
    }
    return texts;
}
