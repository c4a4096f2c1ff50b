/*
 * Data-driven checks of the shared number helpers: reading the leading number of a text, reading a
 * whole text as one number or as an operand, half-even rounding, the plain and signed written
 * forms, hexadecimal padding and field reading, and the start values of the shared state. Each
 * check pairs a _data slot that lists rows with a slot that fetches one row and compares it, and
 * QtTest runs that slot once per row. The extremes rows tie reading and writing together: whatever
 * LeadingNumber gives, PlainForm writes, and that text must read back through WholeNumber to the
 * same written form. startValues changes the shared state g, so it resets it first.
 */
#include "shared/NumberText.h"
#include "shared/Shared.h"

#include <QtTest>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void wholeNumber_data();
    void wholeNumber();
    void operandNumber_data();
    void operandNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void forms_data();
    void forms();
    void extremes_data();
    void extremes();
    void hexPadding_data();
    void hexPadding();
    void hexField_data();
    void hexField();
    void startValues();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The rows expect a reading that stops at the first character that cannot continue a number
    // and gives 0 when no digit comes first. So "12abc" gives 12, "1.2.3" stops at the second
    // point with 1.2, and "7E" drops the dangling E and gives 7. A leading quote, as in "\"300\"",
    // leaves no number at all and gives 0.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank then number") << " 95" << 95.0;
    QTest::newRow("number then letters") << "12abc" << 12.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("minus only") << "-" << 0.0;
    QTest::newRow("negative decimal") << "-2.5mm" << -2.5;
    QTest::newRow("point first") << " .001" << 0.001;
    QTest::newRow("exponent") << "1.5E+03x" << 1500.0;
    QTest::newRow("dangling exponent") << "7E" << 7.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("quoted") << "\"300\"" << 0.0;
    // Too large for a double: the largest one, so range checks refuse it.
    QTest::newRow("overflow") << "1e400" << std::numeric_limits<double>::max();
    QTest::newRow("negative overflow") << "-1e400x" << -std::numeric_limits<double>::max();
    // Four hundred nines overflow just like "1e400" and are expected to clamp to the largest
    // finite double, not to infinity.
    QTest::newRow("many digits") << QString(400, '9') << std::numeric_limits<double>::max();
    // Underflow goes to zero, not to the smallest double.
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void TestNumbers::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Unlike LeadingNumber, WholeNumber takes the whole text. Blanks around the number are
    // allowed, but anything else left over gives no value, such as trailing letters, an inner
    // blank or a comma. An overflowing "1e999" also gives no value instead of being clamped.
    QTest::newRow("integer") << "1000" << true << 1000.0;
    QTest::newRow("surrounding blanks") << "  -12.5 " << true << -12.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("minus only") << "-" << false << 0.0;
    QTest::newRow("trailing letters") << "12a" << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("exponent") << "2e3" << true << 2000.0;
    QTest::newRow("huge overflows") << "1e999" << false << 0.0;
}

void TestNumbers::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = WholeNumber(text);
    QCOMPARE(v.has_value(), ok);
    // On rows that expect failure the value column is not compared.
    if (ok)
        QCOMPARE(*v, value);
}

void TestNumbers::operandNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Only blanks and tabs count as empty. A no-break space, whether alone or after the digits,
    // makes the operand fail, as do letters and a second sign.
    QTest::newRow("empty stands for 0") << "" << true << 0.0;
    QTest::newRow("blanks and tabs only stand for 0") << " \t " << true << 0.0;
    QTest::newRow("blanks around") << " 12 " << true << 12.0;
    // The fraction comes back unrounded: 1.5 stays 1.5.
    QTest::newRow("fraction kept for rounding") << "1.5" << true << 1.5;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("letters only") << "abc" << false << 0.0;
    QTest::newRow("second sign") << "+-5" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("no-break space only") << "\u00a0" << false << 0.0;
    QTest::newRow("no-break space after") << "12\u00a0" << false << 0.0;
}

// A one-number operand is the whole text or nothing; only an empty one has a
// value of its own.
void TestNumbers::operandNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = OperandNumber(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

void TestNumbers::roundHalfEven_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // Ties go to the even neighbour: 0.5 goes to 0, 1.5 to 2, 2.5 to 2 and -2.5 to -2. A value off
    // the tie, such as 250.6, rounds to the nearest whole number, 251.
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("250.6") << 250.6 << 251.0;
}

void TestNumbers::roundHalfEven()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(RoundHalfEven(in), out);
}

void TestNumbers::forms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("signedForm");
    // SignedForm differs from PlainForm only in two ways: it puts a leading blank before a
    // non-negative value, and it drops the zero before the point. So 0.001 becomes " .001" and
    // -0.5 becomes "-.5", while 300 and -5 keep their digits.
    QTest::newRow("zero") << 0.0 << "0" << " 0";
    QTest::newRow("300") << 300.0 << "300" << " 300";
    QTest::newRow("-5") << -5.0 << "-5" << "-5";
    QTest::newRow("thousandth") << 0.001 << "0.001" << " .001";
    QTest::newRow("negative half") << -0.5 << "-0.5" << "-.5";
    // 0.1 + 0.2 is not exactly 0.3 as a double, but written with 15 significant digits it prints
    // as "0.3".
    QTest::newRow("15 digits") << 0.1 + 0.2 << "0.3" << " .3";
    // Exponent form uses a signed exponent of at least two digits. 999999999999999 has 15 digits
    // and stays plain, while 1e15 would need 16 digits and is written as "1E+15".
    QTest::newRow("large") << 1e20 << "1E+20" << " 1E+20";
    QTest::newRow("tiny") << 2.5e-12 << "2.5E-12" << " 2.5E-12";
    QTest::newRow("decimal") << 1234.5 << "1234.5" << " 1234.5";
    QTest::newRow("whole, 15 digits") << 999999999999999.0 << "999999999999999" << " 999999999999999";
    QTest::newRow("whole, negative") << -8388608.0 << "-8388608" << "-8388608";
    QTest::newRow("10 to the 15th") << 1e15 << "1E+15" << " 1E+15";
    // Rounded to 15 digits the largest double would pass itself; it is cut.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "1.79769313486231E+308"
                              << " 1.79769313486231E+308";
}

void TestNumbers::forms()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, signedForm);
    QCOMPARE(PlainForm(value), plain);
    QCOMPARE(SignedForm(value), signedForm);
    // Both forms read back as the value they were made from.
    QCOMPARE(LeadingNumber(signedForm), LeadingNumber(plain));
}

void TestNumbers::extremes_data()
{
    using L = std::numeric_limits<double>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");      // what the leading read gives
    QTest::addColumn<bool>("whole");        // whether the whole-text read gives it too
    QTest::addColumn<QString>("written");   // the plain form of that value
    // tiny is "0." followed by 323 zeros and a 1, which is 1e-324. That is below the smallest
    // denormal, about 4.94e-324, so it reads as 0. huge is a 1 followed by 309 zeros and then
    // "E-0", which leaves its value at 1e309, beyond the largest double.
    const QString tiny = "0." + QString(323, '0') + "1";
    const QString huge = "1" + QString(309, '0') + "E-0";
    QTest::newRow("too small, no exponent") << tiny << 0.0 << true << "0";
    // Reading keeps the sign of a negative zero, which signbit checks below, but the written form
    // is "0" with no minus.
    QTest::newRow("too small, negative") << "-" + tiny << -0.0 << true << "0";
    // Every row whose read was clamped has whole set to false, so a clamped value never passes as
    // a valid whole-text entry.
    QTest::newRow("too large, with E-") << huge << L::max() << false << "1.79769313486231E+308";
    QTest::newRow("too large, negative, with E-") << "-" + huge << -L::max() << false
                                                  << "-1.79769313486231E+308";
    // 1.79769313486232E+308 is the largest double rounded up at 15 digits, and it lies above that
    // double, so it overflows. For this reason the largest double is written cut down to
    // ...231E+308, which still reads back as a finite value.
    QTest::newRow("15 digits of the largest, rounded up") << "1.79769313486232E+308" << L::max() << false
                                                          << "1.79769313486231E+308";
    QTest::newRow("largest") << "1.7976931348623157E+308" << L::max() << true << "1.79769313486231E+308";
    QTest::newRow("largest, negative") << "-1.7976931348623157E+308" << -L::max() << true
                                       << "-1.79769313486231E+308";
    QTest::newRow("just below the largest") << "1.79769313486231E+308" << 1.79769313486231e308 << true
                                            << "1.79769313486231E+308";
    QTest::newRow("smallest") << "4.9406564584124654E-324" << L::denorm_min() << true
                              << "4.94065645841247E-324";
    QTest::newRow("smallest, negative") << "-4.9406564584124654E-324" << -L::denorm_min() << true
                                        << "-4.94065645841247E-324";
    QTest::newRow("smallest normal") << "2.2250738585072014E-308" << L::min() << true << "2.2250738585072E-308";
    QTest::newRow("1e-400") << "1e-400" << 0.0 << true << "0";
    QTest::newRow("1e400") << "1e400" << L::max() << false << "1.79769313486231E+308";
    QTest::newRow("-1e400") << "-1e400" << -L::max() << false << "-1.79769313486231E+308";
    QTest::newRow("-0") << "-0" << -0.0 << true << "0";
    QTest::newRow("+42") << "+42" << 42.0 << true << "42";
    QTest::newRow("15 digits") << "-000000000012345" << -12345.0 << true << "-12345";
    // Sixteen digits exceed the 15 that PlainForm keeps, so the value is written rounded and in
    // exponent form.
    QTest::newRow("16 digits") << "1234567890123456" << 1234567890123456.0 << true << "1.23456789012346E+15";
    // An exponent too long for any integer type still clamps, to the largest double here and to 0
    // in the next row, matching 1e400 and 1e-400.
    QTest::newRow("exponent beyond any count") << "1e99999999999999999999" << L::max() << false
                                               << "1.79769313486231E+308";
    QTest::newRow("tiny exponent beyond any count") << "5e-99999999999999999999" << 0.0 << true << "0";
}

void TestNumbers::extremes()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, whole);
    QFETCH(QString, written);
    const double read = LeadingNumber(text);
    QCOMPARE(read, value);
    // -0.0 compares equal to 0.0 as a double, so the sign bit is compared on its own.
    QCOMPARE(std::signbit(read), std::signbit(value));
    const auto w = WholeNumber(text);
    QCOMPARE(w.has_value(), whole);
    if (w)
        QCOMPARE(*w, value);
    QCOMPARE(PlainForm(read), written);
    // Every written form reads back as a number, and writes the same again.
    for (const QString &form : {PlainForm(read), SignedForm(read)}) {
        const auto back = WholeNumber(form);
        QVERIFY2(back.has_value(), qPrintable(form));
        // A clamped value must be written as text that reads back finite. Without the cut, the
        // largest double would be written as a text that overflows.
        QVERIFY(std::isfinite(*back));
        QCOMPARE(PlainForm(*back), written);
    }
}

void TestNumbers::hexPadding_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("eight");
    QTest::addColumn<QString>("four");
    // dStrSet pads a hexadecimal text to eight digits with leading zeros and gives an empty text
    // when the input has more than eight. dStrSet2 keeps the last four digits, padding a shorter
    // text and cutting a longer one, so "12345" becomes "2345".
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("1A") << "1A" << "0000001A" << "001A";
    QTest::newRow("7") << "7" << "00000007" << "0007";
    QTest::newRow("four digits") << "ABCD" << "0000ABCD" << "ABCD";
    QTest::newRow("five digits") << "12345" << "00012345" << "2345";
    QTest::newRow("eight digits") << "120003E8" << "120003E8" << "03E8";
    QTest::newRow("nine digits") << "123456789" << "" << "6789";
}

void TestNumbers::hexPadding()
{
    QFETCH(QString, in);
    QFETCH(QString, eight);
    QFETCH(QString, four);
    QCOMPARE(dStrSet(in), eight);
    QCOMPARE(dStrSet2(in), four);
}

void TestNumbers::hexField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");
    // HexField accepts one to eight hexadecimal digits in either case; for example 000005DC is
    // 1500. An empty field, a non-hex character, a blank or a ninth digit gives no value.
    QTest::newRow("upper") << "000005DC" << true << 1500u;
    QTest::newRow("lower") << "fffffa24" << true << 0xFFFFFA24u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("stray") << "00G1" << false << 0u;
    QTest::newRow("blank") << " 12" << false << 0u;
    QTest::newRow("too long") << "123456789" << false << 0u;
}

void TestNumbers::hexField()
{
    QFETCH(QString, field);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    const auto v = HexField(field);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

void TestNumbers::startValues()
{
    // The state is reset first so that every value compared comes from SetStartValues alone.
    ResetSharedState();
    SetStartValues();
    QCOMPARE(g.UnitModel, QStringLiteral("4"));
    QCOMPARE(g.UnitVersion, QStringLiteral("--.--.--"));
    // The version text joins the placeholder version and a status line with a carriage return.
    QCOMPARE(g.UnitVersionText, QStringLiteral("--.--.--\r      ( ZT260A/ZT460A Non Active)"));
    // ScaleFactor is indexed by unit code first and axis second. Each axis starts on selection 0,
    // and every unit's factor on it starts as the text "1".
    for (int a = 0; a < kAxes; ++a) {
        QCOMPARE(g.ScaleSel[a], int16_t(0));
        for (int u = 0; u < kUnitCodes; ++u)
            QCOMPARE(g.ScaleFactor[u][a], QStringLiteral("1"));
    }
}

// These checks need no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
