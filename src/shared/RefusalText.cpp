/*
 * Builds the wording of refusal messages. CharName names a character, RefusedCharLine turns that
 * name into a sentence through AsSentence, and WithReason puts such a line under a first line.
 */
#include "shared/RefusalText.h"

QString CharName(QChar c)
{
    const char16_t u = c.unicode();
    const QString code = QStringLiteral("U+") + QStringLiteral("%1").arg(uint(u), 4, 16, QChar(u'0')).toUpper();
    // Line breaks are tested before the control range, so U+000A reads "a line break" rather than
    // "the control character U+000A".
    if (u == u'\n' || u == u'\r' || u == 0x0b || u == 0x0c || u == 0x85 || u == 0x2028 || u == 0x2029)
        return QStringLiteral("a line break");
    if (u == u'\t')
        return QStringLiteral("a tab");
    if (u == u'"')
        return QStringLiteral("the double quote (\")");
    if (u < 0x20 || (u >= 0x7f && u < 0xa0))
        return QStringLiteral("the control character ") + code;
    return QStringLiteral("the character \"") + c + QStringLiteral("\" (") + code + u')';
}

QString RefusedCharLine(QChar c)
{
    return AsSentence(CharName(c)) + QStringLiteral(" cannot go into this text.");
}

QString WithReason(const QString &first, const QString &reason)
{
    // With an empty reason the first line comes back alone, with no trailing line break.
    return reason.isEmpty() ? first : first + u'\n' + reason;
}

QString AsSentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
