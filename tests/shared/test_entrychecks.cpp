// The value checks and conversions behind the entry boxes and the title editor.

#include "shared/EntryChecks.h"
#include "shared/Shared.h"

#include <QtTest>

#include <limits>

// Qt Test fixture: each slot with a _data partner runs once per row added there, and QFETCH reads
// that row's columns by name and type.
class TestEntryChecks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void axisFactor_data();
    void axisFactor();
    void amountInPulses_data();
    void amountInPulses();
    void presetCount_data();
    void presetCount();
    void speedText_data();
    void speedText();
    void boxNumber_data();
    void boxNumber();
    void registerText_data();
    void registerText();
    void fitTitle_data();
    void fitTitle();
};

// Runs before each test function so that a value written into g.ScaleFactor by one test cannot
// leak into the next; the start values are set on the freshly reset state.
void TestEntryChecks::init()
{
    ResetSharedState();
    SetStartValues();
}

void TestEntryChecks::axisFactor_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("stored");
    // The unit code picks the first index of g.ScaleFactor; the stored text sits at axis 1.
    QTest::addColumn<double>("factor");   // -1: no usable factor
    QTest::newRow("pulse") << 0 << "1" << 1.0;
    QTest::newRow("mm thousandth") << 1 << "0.001" << 0.001;
    QTest::newRow("leading blank") << 2 << " .5" << 0.5;
    QTest::newRow("zero") << 1 << "0" << -1.0;
    QTest::newRow("negative") << 1 << "-2" << -1.0;
    QTest::newRow("not a number") << 3 << "abc" << -1.0;
    QTest::newRow("empty") << 3 << "" << -1.0;
    // 1e400 lies past the largest double, about 1.8e308, so the overflowing parse must be refused.
    QTest::newRow("too large for a double") << 1 << "1e400" << -1.0;
    // A one 331 places after the point lies below the smallest subnormal double, about 4.9e-324,
    // so underflow to zero is refused too.
    QTest::newRow("too small for a double") << 1 << "0." + QString(330, '0') + "1" << -1.0;
    QTest::newRow("number then letters") << 1 << "2abc" << -1.0;
    // 1e302 times a 24-bit count of 16777216 is about 1.7e309, past the double range, so it is
    // refused; 1e300 times the same count is about 1.7e306 and fits.
    QTest::newRow("a 24-bit count times it overflows") << 1 << "1e302" << -1.0;
    QTest::newRow("large but finite for every count") << 1 << "1e300" << 1e300;
    QTest::newRow("thousandth") << 1 << "0.001" << 0.001;
    QTest::newRow("unit code past the table") << 7 << "1" << -1.0;
    QTest::newRow("negative unit code") << -1 << "1" << -1.0;
}

void TestEntryChecks::axisFactor()
{
    QFETCH(int, unit);
    QFETCH(QString, stored);
    QFETCH(double, factor);
    // Only in-range codes get a stored string, so the out-of-range rows exercise AxisFactor's own
    // bound without indexing past g.ScaleFactor.
    if (unit >= 0 && unit < kUnitCodes)
        g.ScaleFactor[unit][1] = stored;
    const auto f = AxisFactor(unit, 1);
    // Every accepted factor in the table is positive, so a row's -1 demands an empty optional and
    // any other value demands that exact factor.
    QCOMPARE(f.has_value(), factor > 0);
    if (f)
        QCOMPARE(*f, factor);
    // A negative unit is clamped to 0 here so this check fails on the axis bound alone, not on the
    // unit bound.
    QVERIFY(!AxisFactor(unit < 0 ? 0 : unit, 4));   // axis out of range
}

void TestEntryChecks::amountInPulses_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("pulses");   // empty: the stored amount stays
    // The amount is divided by the factor: 1.5 / 0.001 gives 1500.
    QTest::newRow("1.5 mm at 0.001") << "1.5" << 0.001 << "1500";
    QTest::newRow("not rounded to whole pulses") << "0.0015" << 0.001 << "1.5";
    // In binary, 0.3 / 0.1 is 2.9999999999999996; the expected "3" shows that the result is
    // written to fifteen significant digits, which is also why 1 / 3 gives fifteen threes.
    QTest::newRow("0.3 at 0.1") << "0.3" << 0.1 << "3";
    QTest::newRow("fifteen digits") << "1" << 3.0 << "0.333333333333333";
    QTest::newRow("leading zeros") << "007" << 1.0 << "7";
    QTest::newRow("zero") << "0" << 1.0 << "0";
    QTest::newRow("point alone") << "." << 1.0 << "";
    QTest::newRow("two points") << "1.2.3" << 1.0 << "";
    QTest::newRow("factor 0") << "5" << 0.0 << "";
    QTest::newRow("negative factor") << "5" << -1.0 << "";
    // 1e300 / 1e-300 would be 1e600, past the double range, so nothing is returned.
    QTest::newRow("overflowing quotient") << "1e300" << 1e-300 << "";
}

void TestEntryChecks::amountInPulses()
{
    QFETCH(QString, amount);
    QFETCH(double, factor);
    QFETCH(QString, pulses);
    const auto got = AmountInPulses(amount, factor);
    // value_or with an empty string makes an empty column mean that no value came back.
    QCOMPARE(got.value_or(QString()), pulses);
    // A missing factor, as AxisFactor returns on failure, refuses any amount.
    QVERIFY(!AmountInPulses(amount, std::nullopt));
}

void TestEntryChecks::presetCount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("factor");
    QTest::addColumn<qint64>("count");   // -1: no preset move
    QTest::newRow("1.5 mm at 0.001") << "1.5" << 0.001 << qint64(1500);
    // Rounding is half to even: 12.5 gives 12, 13.5 gives 14 and 2.5 gives 2, while 0.5000001,
    // being above the half, gives 1.
    QTest::newRow("half to even down") << "12.5" << 1.0 << qint64(12);
    QTest::newRow("half to even up") << "13.5" << 1.0 << qint64(14);
    QTest::newRow("2.5 gives 2") << "2.5" << 1.0 << qint64(2);
    // A move of no pulse moves nothing: refused, as is a negative amount
    // (the button gives the direction).
    QTest::newRow("third of a pulse") << "1" << 3.0 << qint64(-1);
    QTest::newRow("zero") << "0" << 1.0 << qint64(-1);
    QTest::newRow("0.4 rounds to 0") << "0.4" << 1.0 << qint64(-1);
    QTest::newRow(".5 rounds to even 0") << ".5" << 1.0 << qint64(-1);
    QTest::newRow("just over a half gives 1") << "0.5000001" << 1.0 << qint64(1);
    QTest::newRow("1.5 gives 2") << "1.5" << 1.0 << qint64(2);
    // -0 rounds to 0 and is refused like any other count below 1.
    QTest::newRow("minus zero") << "-0" << 1.0 << qint64(-1);
    QTest::newRow("negative below half a pulse") << "-0.4" << 1.0 << qint64(-1);
    // The ceiling is 2147483647, so any accepted count fits a signed 32-bit int; one more is
    // refused.
    QTest::newRow("largest count") << "2147483647" << 1.0 << qint64(2147483647);
    QTest::newRow("past 32 bits") << "2147483648" << 1.0 << qint64(-1);
    QTest::newRow("huge") << "99999999999999999999" << 1.0 << qint64(-1);
    QTest::newRow("negative amount") << "-5" << 1.0 << qint64(-1);
    QTest::newRow("point alone") << "." << 1.0 << qint64(-1);
    QTest::newRow("empty") << "" << 1.0 << qint64(-1);
    QTest::newRow("letters") << "12abc" << 1.0 << qint64(-1);
    QTest::newRow("factor 0") << "5" << 0.0 << qint64(-1);
}

void TestEntryChecks::presetCount()
{
    QFETCH(QString, amount);
    QFETCH(double, factor);
    QFETCH(qint64, count);
    const auto got = PresetCount(amount, factor);
    // The comparison is widened to qint64 so the -1 marker and the largest 32-bit count both
    // compare exactly.
    QCOMPARE(got ? qint64(*got) : qint64(-1), count);
}

void TestEntryChecks::speedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Empty and blank text pass this check; the numeric ceiling is 8000, inclusive.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blank") << " " << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("8000") << "8000" << true;
    QTest::newRow("stepped form") << " 90" << true;
    // What the box holds goes out as the speed: digits only.
    QTest::newRow("fraction") << " 13.5" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("8001") << "8001" << false;
    QTest::newRow("80000") << "80000" << false;
    // Twenty nines are refused while twenty-three characters of leading zeros are accepted, so the
    // check rests on the value, not on the length.
    QTest::newRow("huge") << "99999999999999999999" << false;
    QTest::newRow("minus") << "-" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("trailing letters") << "12abc" << false;
    QTest::newRow("exponent") << "1E3" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("blank inside") << "1 2" << false;
    QTest::newRow("tab inside") << "1\t2" << false;
    QTest::newRow("leading zeros") << "0100" << true;
    QTest::newRow("23 digits of leading zeros") << QString(20, u'0') + "100" << true;
    // A trailing tab counts as a blank, but no-break and ideographic spaces do not, and full-width
    // digits are not digits: only ASCII blanks and digits are taken.
    QTest::newRow("tab after") << "100\t" << true;
    QTest::newRow("no-break space before") << QStringLiteral("\u00a0100") << false;
    QTest::newRow("ideographic space before") << QStringLiteral("\u3000100") << false;
    QTest::newRow("full-width digits") << QStringLiteral("\uff11\uff10\uff10") << false;
}

void TestEntryChecks::speedText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(SpeedTextAccepted(text), accepted);
}

void TestEntryChecks::boxNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");   // -1: none
    QTest::newRow("plain") << "100" << qint64(100);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("zeros only") << "000" << qint64(0);
    QTest::newRow("leading zeros") << "0100" << qint64(100);
    QTest::newRow("23 digits, leading zeros") << QString(20, u'0') + "100" << qint64(100);
    QTest::newRow("29 digits, leading zeros") << QString(27, u'0') + "53" << qint64(53);
    QTest::newRow("blank before (stepped form)") << " 100" << qint64(100);
    QTest::newRow("blanks and tabs around") << "\t 7 \t" << qint64(7);
    QTest::newRow("tab after") << "100\t" << qint64(100);
    // Twenty-five nines saturate to the largest qint64, 9223372036854775807, instead of being
    // refused.
    QTest::newRow("past 64 bits reads as the largest") << QString(25, u'9') << std::numeric_limits<qint64>::max();
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("blanks only") << " \t " << qint64(-1);
    QTest::newRow("no-break space before") << QStringLiteral("\u00a0100") << qint64(-1);
    QTest::newRow("ideographic space before") << QStringLiteral("\u3000100") << qint64(-1);
    // A line break is not skipped as a tab is, so the text is refused.
    QTest::newRow("line break after") << "100\n" << qint64(-1);
    QTest::newRow("blank inside") << "1 00" << qint64(-1);
    // Signs are refused, so no real result can be negative and -1 is free as the marker.
    QTest::newRow("plus sign") << "+5" << qint64(-1);
    QTest::newRow("minus sign") << "-5" << qint64(-1);
    QTest::newRow("point") << "1.0" << qint64(-1);
    QTest::newRow("exponent") << "1E3" << qint64(-1);
    QTest::newRow("full-width digits") << QStringLiteral("\uff11\uff10\uff10") << qint64(-1);
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0660") << qint64(-1);
}

// The one read of a speed or register box: what the command carries.
void TestEntryChecks::boxNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    const auto got = BoxNumber(text);
    QCOMPARE(got.value_or(-1), number);
}

void TestEntryChecks::registerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("number");
    // The "2" kind takes registers up to 53 and the "4" kind up to 1999; UnitKindOf maps any other
    // model text, even empty, to the 4-axis kind.
    QTest::newRow("53 on the 2-axis unit") << "53" << "2" << true << 53;
    QTest::newRow("54 on the 2-axis unit") << "54" << "2" << false << 54;
    QTest::newRow("1999 on the 4-axis unit") << "1999" << "4" << true << 1999;
    QTest::newRow("2000 on the 4-axis unit") << "2000" << "4" << false << 2000;
    QTest::newRow("other model text counts as the 4-axis unit") << "2000" << "" << false << 2000;
    // Empty text is accepted and reads as register 0.
    QTest::newRow("empty counts as 0") << "" << "2" << true << 0;
    QTest::newRow("blanks around") << " 12 " << "4" << true << 12;
    QTest::newRow("leading zeros") << "007" << "2" << true << 7;
    // Text that is not plain digits reads as 0, yet 54 and 2000 still read as their own numbers:
    // acceptance and reading are separate checks, so a caller must test acceptance before using
    // the number.
    QTest::newRow("letters") << "1a" << "4" << false << 0;
    QTest::newRow("point") << "1.5" << "4" << false << 0;
    QTest::newRow("minus") << "-1" << "4" << false << 0;
    QTest::newRow("29 digits of leading zeros") << QString(27, u'0') + "53" << "2" << true << 53;
    QTest::newRow("no-break space before") << QStringLiteral("\u00a012") << "4" << false << 0;
}

void TestEntryChecks::registerText()
{
    QFETCH(QString, text);
    QFETCH(QString, model);
    QFETCH(bool, accepted);
    QFETCH(int, number);
    // The model text is first turned into a unit kind; the register number itself does not depend
    // on the model.
    QCOMPARE(RegisterTextAccepted(text, UnitKindOf(model)), accepted);
    QCOMPARE(RegisterNumber(text), number);
}

void TestEntryChecks::fitTitle_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("stored");   // "refused": nothing stored
    // A title is always ten characters: a shorter entry is padded with trailing blanks, and a
    // longer one keeps its first ten.
    QTest::newRow("short, padded") << "Pump" << "Pump      ";
    QTest::newRow("exactly ten") << "0123456789" << "0123456789";
    QTest::newRow("twelve cut after ten") << "ABCDEFGHIJKL" << "ABCDEFGHIJ";
    QTest::newRow("empty is ten blanks") << "" << "          ";
    QTest::newRow("blanks kept") << " a b" << " a b      ";
    // A double quote, any character outside ASCII, and control characters such as a tab make the
    // whole entry refused instead of being stripped.
    QTest::newRow("double quote") << "a\"b" << "refused";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ventil\u00e9") << "refused";
    QTest::newRow("Japanese") << QString::fromUtf8("\u30dd\u30f3\u30d7") << "refused";
    QTest::newRow("control character") << "a\tb" << "refused";
}

void TestEntryChecks::fitTitle()
{
    QFETCH(QString, entry);
    QFETCH(QString, stored);
    // "refused" is the marker that value_or substitutes when TitleFromEntry returns nothing.
    QCOMPARE(TitleFromEntry(entry).value_or(QStringLiteral("refused")), stored);
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEntryChecks)
#include "test_entrychecks.moc"
