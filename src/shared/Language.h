#pragma once
// Texts that depend on the system's language (Japanese or English).

#include <QString>
#include <QStringList>

// Warning of the serial speed change window.
QString GetComWarning();
// Mark placed between the two ends of a range: a full-width tilde in
// Japanese, else "-".
QString GetRangeMark();

// Every text of the table above in the language of a locale id (Japanese
// for kLocaleJapanese, English for any other), so that what shows them can
// be checked against the fonts the system has.
QStringList LanguageTexts(int localeId);
