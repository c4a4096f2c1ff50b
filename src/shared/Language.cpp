/*
 * Keeps each text as a fixed pair of English and Japanese strings and picks one language per call.
 * The single-text getters follow the system's locale id, while LanguageTexts takes any id and
 * returns the whole table in table order.
 */
#include "shared/Language.h"

#include "platform/AppInfo.h"

#include <array>

namespace {

// One text in both languages (UTF-8).
struct LanguageText {
    const char *english;
    const char *japanese;
};

// TextCount must stay last because it sizes kTexts: a new text needs its id before it and its pair
// at the same index.
enum TextId { ComWarning, RangeMark, TextCount };

constexpr std::array<LanguageText, TextCount> kTexts = {{
    {"Warning ! System will change Connection Setting of Motion Control Unit too.",
     "本体側の通信設定も変更します。"},
    {"-", "～"},   // U+FF5E, the full-width tilde
}};

QString textIn(const LanguageText &text, int localeId)
{
    // Any id other than kLocaleJapanese gives English.
    return QString::fromUtf8(localeId == kLocaleJapanese ? text.japanese : text.english);
}

QString text(TextId id)
{
    return textIn(kTexts[size_t(id)], SystemLocaleId());
}

} // namespace

QString GetComWarning()
{
    return text(ComWarning);
}

QString GetRangeMark()
{
    return text(RangeMark);
}

QStringList LanguageTexts(int localeId)
{
    QStringList texts;
    for (const LanguageText &t : kTexts)
        texts << textIn(t, localeId);
    return texts;
}
