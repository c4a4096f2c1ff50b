/*
 * Reads and checks the text of entry boxes. BoxNumber trims spaces and tabs, takes only decimal
 * digits and caps overflow at the largest qint64; the speed, register and register-number checks
 * are built on it. Preset amounts are read with WholeNumber and divided by the axis factor, either
 * as pulse text or as a rounded pulse count, and PresetRefusal names why a count was refused.
 * Titles are limited to printable ASCII without double quotes and fitted to 10 characters.
 */
#include "shared/EntryChecks.h"

#include "shared/NumberText.h"
#include "shared/Shared.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Only space and tab count as blanks; any other whitespace makes BoxNumber refuse the text.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool allBlank(QStringView text)
{
    for (QChar c : text)
        if (!isBlank(c))
            return false;
    return true;
}

} // namespace

std::optional<qint64> BoxNumber(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    if (from == to)
        return std::nullopt;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // The test catches v * 10 + digit overflowing before it happens. Once v reaches kLargest,
        // the test stays true for every later digit, so a long digit string ends at kLargest.
        v = v > (kLargest - digit) / 10 ? kLargest : v * 10 + digit;
    }
    return v;
}

std::optional<QString> AmountInPulses(const QString &amount, std::optional<double> factor)
{
    const auto v = WholeNumber(amount);
    if (!v || !factor || !FactorAccepted(*factor))
        return std::nullopt;
    const double q = *v / *factor;
    if (!std::isfinite(q))
        return std::nullopt;
    return PlainForm(q);
}

std::optional<int32_t> PresetCount(const QString &amount, std::optional<double> factor)
{
    const auto v = WholeNumber(amount);
    if (!v || *v < 0 || !factor || !FactorAccepted(*factor))
        return std::nullopt;
    // Halves go to the even neighbour: amount 5 with factor 2 gives 2.5, which becomes 2.
    const double n = RoundHalfEven(*v / *factor);
    if (!std::isfinite(n) || n < 1 || n > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(n);
}

QString PresetRefusal(int axis, const QString &amount, std::optional<double> factor)
{
    // The reasons below are checked in the same order as PresetCount's conditions, so the first
    // that applies is the one reported.
    if (PresetCount(amount, factor))
        return {};
    const QString box = QStringLiteral("The ") + AxisLetter(axis) + QStringLiteral(" amount");
    const QString shown = box + QStringLiteral(" \"") + amount + QStringLiteral("\"");
    const auto v = WholeNumber(amount);
    if (!v)
        return shown + QStringLiteral(" is not one number.");
    if (*v < 0)
        return shown + QStringLiteral(" is negative: the jog button gives the direction.");
    if (!factor || !FactorAccepted(*factor))
        return box + QStringLiteral(" cannot be turned into pulses: the axis's unit has no usable factor.");
    if (RoundHalfEven(*v / *factor) < 1)
        return shown + QStringLiteral(" comes to 0 pulses.");
    // Reached when the rounded count is above the int32 limit or is not finite.
    return shown + QStringLiteral(" comes to more pulses than the unit counts.");
}

bool AmountKeyAccepted(int key)
{
    // 8 is the Backspace key code.
    return (key >= '0' && key <= '9') || key == 8 || key == '.';
}

bool SpeedTextAccepted(const QString &text)
{
    if (allBlank(text))
        return true;
    const auto v = BoxNumber(text);
    return v && *v <= kMaxManualSpeed;
}

bool RegisterTextAccepted(const QString &text, UnitKind model)
{
    if (allBlank(text))
        return true;
    const auto v = BoxNumber(text);
    return v && *v <= LastRegister(model);
}

int RegisterNumber(const QString &text)
{
    // Text with no number gives 0, and a value too large for int is capped, so "99999999999" gives
    // 2147483647.
    return int(std::min<qint64>(BoxNumber(text).value_or(0), std::numeric_limits<int>::max()));
}

QString FitTitle(const QString &title)
{
    // "AB" becomes "AB" followed by eight blanks; a 12-character title loses its last two
    // characters.
    return title.left(10).leftJustified(10, u' ');
}

bool TitleCharAccepted(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E && c != u'"';
}

std::optional<QString> TitleFromEntry(const QString &entry)
{
    for (QChar c : entry)
        if (!TitleCharAccepted(c))
            return std::nullopt;
    return FitTitle(entry);
}

QString ShownTitle(const QString &title)
{
    return QString(title).replace(QChar(0), u' ');
}
