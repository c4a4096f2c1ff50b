// The texts the program shows in the system's language: the table they come
// from is what the windows show, and every text of it, in each language, can
// be read: no character of it lacks a glyph in the fonts the widgets resolve
// to, the system's font fallback included.

#include "platform/AppInfo.h"
#include "shared/Language.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>

namespace {

constexpr int kEnglish = 1033;

// The fonts the texts are shown in: the program's own and those of the
// widget kinds that show them, plain and bold.
QList<QFont> shownFonts()
{
    QList<QFont> fonts;
    for (const char *kind : {"QLabel", "QPlainTextEdit", "QLineEdit", "QPushButton"}) {
        for (QFont f : {QApplication::font(), QApplication::font(kind)}) {
            fonts << f;
            f.setBold(true);
            fonts << f;
        }
    }
    return fonts;
}

// The glyphs of the text laid out as a widget draws it, and how many of
// them are glyph 0: the empty box of a character no font has.
std::pair<int, int> glyphsOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    int shown = 0, missing = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes()) {
            ++shown;
            missing += glyph == 0 ? 1 : 0;
        }
    return {shown, missing};
}

// The characters of the text that show as empty boxes, by their codes.
QStringList missingCharacters(const QString &text, const QFont &font)
{
    QStringList codes;
    for (const QChar c : text)
        if (glyphsOf(QString(c), font).second > 0)
            codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    return codes;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void tableIsWhatShows_data();
    void tableIsWhatShows();
    void everyTextHasItsGlyphs_data();
    void everyTextHasItsGlyphs();
};

void TestLanguage::cleanup()
{
    SetLocaleIdOverride(-1);
}

void TestLanguage::tableIsWhatShows_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("Japanese") << kLocaleJapanese;
    QTest::newRow("English") << kEnglish;
}

void TestLanguage::tableIsWhatShows()
{
    QFETCH(int, locale);
    SetLocaleIdOverride(locale);
    QCOMPARE(LanguageTexts(locale), (QStringList{GetComWarning(), GetRangeMark()}));
    // The Japanese texts are Japanese: each holds a character beyond Latin-1.
    for (const QString &text : LanguageTexts(locale))
        QCOMPARE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; }),
                 locale == kLocaleJapanese);
}

void TestLanguage::everyTextHasItsGlyphs_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("text");
    for (const int locale : {kLocaleJapanese, kEnglish}) {
        const QStringList texts = LanguageTexts(locale);
        for (qsizetype i = 0; i < texts.size(); ++i)
            QTest::addRow("%s text %lld", locale == kLocaleJapanese ? "Japanese" : "English", static_cast<long long>(i))
                << locale << texts[i];
    }
}

void TestLanguage::everyTextHasItsGlyphs()
{
    QFETCH(int, locale);
    QFETCH(QString, text);
    QVERIFY(!text.isEmpty());
    for (const QFont &font : shownFonts()) {
        const auto [shown, missing] = glyphsOf(text, font);
        QVERIFY2(shown > 0, qPrintable(text));
        QVERIFY2(missing == 0,
                 qPrintable(QStringLiteral("\"%1\" in %2 (%3): %4 of its characters show as empty boxes (%5): no "
                                           "installed font has them.%6")
                                .arg(text, font.family(), QFontInfo(font).family())
                                .arg(missing)
                                .arg(missingCharacters(text, font).join(QStringLiteral(", ")),
                                     locale == kLocaleJapanese
                                         ? QStringLiteral(" A font with Japanese letters is missing: "
                                                          "scripts/install-deps.sh installs fonts-vlgothic.")
                                         : QString())));
    }
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
