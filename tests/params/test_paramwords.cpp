// The parameter words and values as they stand on the line: packing and
// unpacking of the mode and home words, the digits of the numeric
// parameters, the checks before a download and the reply readers.

#include "params/ParamTables.h"
#include "params/ParamWords.h"

#include <QtTest>

// Table-driven Qt tests for the parameter helpers, covering picker lists and setting checks,
// packing and unpacking of the two mode words and the home word, turning ParamTable text into a
// sent number and into fixed-width hex digits, and reading two reply formats selected by model 2
// or 4. Each `_data` slot builds named rows that its partner slot fetches and checks against a
// single library call. The small helpers in the anonymous namespace convert between `QList<int>`
// rows and the fixed-size item arrays the library takes. `homeWordItems` together with
// `kHomeWordItems` places the eight home-word values at their item slots. Fill values such as 7
// and 9 make any item a call left untouched easy to see.
Q_DECLARE_METATYPE(ParamSendFault)
Q_DECLARE_METATYPE(SettingTable)

namespace {

using Ints = QList<int>;

// Copies at most `kModeItems` values into a zero-initialised array, narrowing each to `int16_t`. A
// shorter row leaves the remaining items at 0 and a longer row is cut off, so rows can list only
// the leading items that matter.
ModeItems modeItems(const Ints &v)
{
    ModeItems m{};
    for (int i = 0; i < v.size() && i < kModeItems; ++i)
        m[size_t(i)] = int16_t(v[i]);
    return m;
}

// Works the same way as `modeItems`, bounded by `kHomeItems`. The short home rows in
// modePack_data, such as `{0, 0, 1, 1}`, depend on the trailing items being zero.
HomeItems homeItems(const Ints &v)
{
    HomeItems h{};
    for (int i = 0; i < v.size() && i < kHomeItems; ++i)
        h[size_t(i)] = int16_t(v[i]);
    return h;
}

// Widens an item array back into a list, so QCOMPARE can report every position when a row fails.
Ints ints(const ModeItems &m) { return Ints(m.begin(), m.end()); }
Ints ints(const HomeItems &h) { return Ints(h.begin(), h.end()); }

// The eight settings the home word carries, in the order 0, 4, 5, ..., 10.
const int kHomeWordItems[8] = {0, 4, 5, 6, 7, 8, 9, 10};

// Writes `v[i]` to item `kHomeWordItems[i]` and sets every other item to `others`. For example,
// `{1, 2}` puts 1 in item 0 and 2 in item 4.
HomeItems homeWordItems(const Ints &v, int16_t others = 0)
{
    HomeItems h;
    // The default of 0 suits the round trip, while homePack passes 1. If a setting outside the
    // home word leaked into the packed word, that 1 would change the expected result.
    h.fill(others);
    for (int i = 0; i < 8 && i < v.size(); ++i)
        h[size_t(kHomeWordItems[i])] = int16_t(v[i]);
    return h;
}

} // namespace

// Qt Test runs each private slot as a test, and for every slot `X` that has an `X_data` partner it
// runs `X` once per row.
class TestParamWords : public QObject
{
    Q_OBJECT
private slots:
    void pickLists();
    void settingValues_data();
    void settingValues();
    void settingsFollowTheLists();

    void modePack_data();
    void modePack();
    void modeUnpack_data();
    void modeUnpack();

    void homePack_data();
    void homePack();
    void homeUnpack_data();
    void homeUnpack();
    void homeRoundTrip();

    void sendValue_data();
    void sendValue();
    void wireDigits_data();
    void wireDigits();
    void textFromWire_data();
    void textFromWire();

    void replyMatches_data();
    void replyMatches();
    void replyValue_data();
    void replyValue();
};

// Checks fixed entries of the pick lists and item tables. The expected strings are also the names
// the refusal messages in settingValues_data quote.
void TestParamWords::pickLists()
{
    QCOMPARE(PickListEntries(PickList::List1), QStringList({"Instant", "Slow"}));
    QCOMPARE(PickListEntries(PickList::List9), QStringList({"Disable", "-", "+"}));
    QCOMPARE(PickListEntries(PickList::List10), QStringList({"Disable", "+", "-"}));
    QCOMPARE(PickListEntries(PickList::List11), QStringList({"High", "Low"}));
    QCOMPARE(PickListEntries(PickList::None), QStringList());
    // Settings without a grid row have no list.
    QCOMPARE(kModeSettingItems[6].gridRow, -1);
    QCOMPARE(kModeSettingItems[9].gridRow, 6);
    QCOMPARE(kHomeSettingItems[11].list, PickList::List3);
    // The rows accept 10 and reject 13 and -1, which bounds the items ParamItemOf looks up.
    // ParamSendValue reports the same two numbers as NotSent.
    QVERIFY(ParamItemOf(13) == nullptr);
    QVERIFY(ParamItemOf(-1) == nullptr);
    QCOMPARE(QString(ParamItemOf(10)->mnemonic), QStringLiteral("OG1"));
    QCOMPARE(ParamItemOf(10)->reg, 56);
}

// Each row names a table, an item and the text typed for it. It then gives the value
// SettingValueOf should take and the exact message SettingRefusal should return.
void TestParamWords::settingValues_data()
{
    QTest::addColumn<SettingTable>("table");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");      // -99999: refused
    QTest::addColumn<QString>("why");    // the refusal, empty when taken
    const auto mode = SettingTable::Mode;
    const auto home = SettingTable::Home;
    // The sentinel marks a refused row. No row expects -99999 as a real value, so the slot can
    // turn it into `has_value()`.
    const int no = -99999;
    const QString slow = "it takes 0 (\"Instant\") or 1 (\"Slow\")";
    const QString level = "it takes 0 (\"Low\") or 1 (\"High\")";
    QTest::newRow("as written") << mode << 0 << "1" << 1 << "";
    QTest::newRow("blanks and a tab around") << mode << 0 << " \t1 " << 1 << "";
    QTest::newRow("sign, point, exponent") << mode << 1 << "+1.0E0" << 1 << "";
    // Mode item 0 uses the Instant/Slow list, so 7 lies outside its two entries. The message first
    // names the fault and then lists the allowed numbers with their labels.
    QTest::newRow("beyond the list") << mode << 0 << "7" << no << "is none of its values; " + slow;
    QTest::newRow("negative") << mode << 3 << "-1" << no << "is none of its values; " + level;
    QTest::newRow("letters") << mode << 1 << "abc" << no << "is not a number; " + level;
    QTest::newRow("empty") << mode << 1 << "" << no << "is empty; " + level;
    QTest::newRow("two numbers") << home << 7 << "1 1" << no << "is not one number; " + level;
    QTest::newRow("number then letters") << home << 7 << "1x" << no << "is not one number; " + level;
    // "1.5" is refused as not whole, while "+1.0E0" earlier is taken. A sign, a decimal point or
    // an exponent is accepted only when the number comes out whole.
    QTest::newRow("fraction") << home << 0 << "1.5" << no
                              << "is not a whole number; it takes 0 (\"1\"), 1 (\"2\") or 2 (\"3\")";
    QTest::newRow("last of three") << home << 6 << "2" << 2 << "";
    QTest::newRow("one past three") << home << 6 << "3" << no
                                    << "is none of its values; it takes 0 (\"Disable\"), 1 (\"+\") or 2 (\"-\")";
    // Items 7 and 8 are bits of the second mode word, without a grid row.
    QTest::newRow("mode-word bit 1") << mode << 8 << "1" << 1 << "";
    QTest::newRow("mode-word bit 2") << mode << 7 << "2" << no << "is none of its values; it takes 0 or 1";
    // Only kept: any 16-bit number.
    QTest::newRow("clear command choice") << mode << 6 << "-32768" << -32768 << "";
    QTest::newRow("kept item 10") << mode << 10 << "32767" << 32767 << "";
    // Kept items accept the signed 16-bit range, so 32768 is refused by the same "none of its
    // values" rule as a value off a list.
    QTest::newRow("kept item beyond 16 bits") << home << 15 << "32768" << no
                                              << "is none of its values; it takes a whole number from -32768 to 32767";
    QTest::newRow("kept item, letters") << home << 12 << "x" << no
                                        << "is not a number; it takes a whole number from -32768 to 32767";
    // An item past the home table is refused with an empty reason, unlike a refused text.
    QTest::newRow("item out of range") << home << 16 << "0" << no << "";
}

void TestParamWords::settingValues()
{
    QFETCH(SettingTable, table);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, why);
    const auto taken = SettingValueOf(table, item, text);
    // A missing value and a non-empty reason are checked separately. A row can therefore catch a
    // call that refuses without saying why.
    QCOMPARE(taken.has_value(), value != -99999);
    if (taken)
        QCOMPARE(int(*taken), value);
    QCOMPARE(SettingRefusal(table, item, text), why);
}

// What a setting may hold is what its picker list offers, no more: the
// pickers' own entries decide, for every item of both tables.
void TestParamWords::settingsFollowTheLists()
{
    // Walks every item of both tables and lets PickListEntries decide what SettingAllowed must
    // accept. A new item or a changed list is covered without adding rows.
    for (const SettingTable table : {SettingTable::Mode, SettingTable::Home}) {
        const int items = table == SettingTable::Mode ? kModeItems : kHomeItems;
        for (int item = 0; item < items; ++item) {
            const SettingItem *s = SettingItemOf(table, item);
            QVERIFY(s);
            const QString where = QStringLiteral("table %1 item %2").arg(int(table)).arg(item);
            const int entries = int(PickListEntries(s->list).size());
            if (s->list == PickList::None) {
                // Without a list: a mode-word bit takes 0 and 1, a kept item any number.
                const bool bit = std::any_of(kModeBits.begin(), kModeBits.end(), [&](const ModeBit &b) {
                    // An item counts as a mode-word bit when a `kModeBits` entry has the same
                    // table side (home or mode) and the same item number.
                    return b.home == (table == SettingTable::Home) && b.item == item;
                });
                // The value 2 separates the two kinds of listless item. A mode-word bit refuses it
                // and a kept item takes it.
                QCOMPARE(SettingAllowed(table, item, 2), !bit);
                QVERIFY2(SettingAllowed(table, item, 1) && SettingAllowed(table, item, 0), qPrintable(where));
                continue;
            }
            // The loop runs from -1 to `entries`, which puts one value just outside each end of
            // the list. For a three-entry list it checks -1, 0, 1, 2 and 3, and only 0 to 2 may
            // pass.
            for (int v = -1; v <= entries; ++v)
                QVERIFY2(SettingAllowed(table, item, v) == (v >= 0 && v < entries),
                         qPrintable(where + QStringLiteral(" value %1").arg(v)));
        }
    }
    // The item number one past the end and the number -1 must give a null pointer, which the
    // `QVERIFY(s)` in the loop relies on for valid numbers.
    QVERIFY(!SettingItemOf(SettingTable::Mode, kModeItems));
    QVERIFY(!SettingItemOf(SettingTable::Home, -1));
}

void TestParamWords::modePack_data()
{
    QTest::addColumn<Ints>("mode");
    QTest::addColumn<Ints>("home");
    QTest::addColumn<int>("word1");
    QTest::addColumn<int>("word2");
    // Three mode items and two home items are set. Word 1 gets three bits (0x45 is 1 + 4 + 64) and
    // word 2 gets two bits (0x21 is 1 + 32).
    QTest::newRow("worked example") << Ints{1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}
                                    << Ints{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << 0x45 << 0x21;
    QTest::newRow("all clear") << Ints(11, 0) << Ints(16, 0) << 0x00 << 0x00;
    // Setting all items sets seven bits in each word (0x7F and 0x6F), which means seven items of
    // the two tables reach each word.
    QTest::newRow("all set") << Ints(11, 1) << Ints(16, 1) << 0x7F << 0x6F;
    // Only the value 1 sets a bit. Both this row and the next one show that 2 and -1 leave the
    // words at zero.
    QTest::newRow("2 counts as 0") << Ints(11, 2) << Ints(16, 2) << 0x00 << 0x00;
    QTest::newRow("-1 counts as 0") << Ints(11, -1) << Ints(16, -1) << 0x00 << 0x00;
    // Mode items 6 and 10 and the home word's settings are not in the mode words.
    QTest::newRow("items not carried") << Ints{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}
                                       << Ints{1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1}
                                       << 0x00 << 0x00;
    QTest::newRow("word 2 bits") << Ints{0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}
                                 << Ints{0, 0, 1, 1} << 0x00 << 0x4E;
}

void TestParamWords::modePack()
{
    QFETCH(Ints, mode);
    QFETCH(Ints, home);
    QFETCH(int, word1);
    QFETCH(int, word2);
    // Each item array is built from a short row with its tail filled with zeros. The packing reads
    // from both tables.
    const ModeWords w = PackModeWords(modeItems(mode), homeItems(home));
    QCOMPARE(int(w.word1), word1);
    QCOMPARE(int(w.word2), word2);
}

void TestParamWords::modeUnpack_data()
{
    QTest::addColumn<QString>("word1");
    QTest::addColumn<QString>("word2");
    QTest::addColumn<Ints>("mode");
    QTest::addColumn<Ints>("home");
    // Every item starts at 7, so an item the words do not carry shows as 7.
    QTest::newRow("0041 and 0068") << "0041" << "0068"
                                   << Ints{1, 0, 0, 0, 0, 0, 7, 1, 1, 1, 7}
                                   << Ints{7, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 1, 7, 7, 7, 7};
    // Items that a word does not carry stay at the starting 7. Carried items take 0 or 1 from
    // their bit, even when they were 7 before.
    QTest::newRow("only bit 4 of word 2") << "0000" << "0010"
                                          << Ints{0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 7}
                                          << Ints{7, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 0, 7, 7, 7, 7};
    QTest::newRow("FFFF") << "FFFF" << "FFFF"
                          << Ints{1, 1, 1, 1, 1, 1, 7, 1, 1, 1, 7}
                          << Ints{7, 1, 1, 1, 7, 7, 7, 7, 7, 7, 7, 1, 7, 7, 7, 7};
}

void TestParamWords::modeUnpack()
{
    QFETCH(QString, word1);
    QFETCH(QString, word2);
    QFETCH(Ints, mode);
    QFETCH(Ints, home);
    ModeItems m;
    HomeItems h;
    // Filling with 7, which no bit can produce, shows which items the two calls wrote and which
    // they left alone.
    m.fill(7);
    h.fill(7);
    // Word 1 and word 2 are unpacked in separate calls that choose the word by number. Both calls
    // write into the same arrays.
    UnpackModeWord(1, word1.toUInt(nullptr, 16), m, h);
    UnpackModeWord(2, word2.toUInt(nullptr, 16), m, h);
    QCOMPARE(ints(m), mode);
    QCOMPARE(ints(h), home);
}

void TestParamWords::homePack_data()
{
    QTest::addColumn<Ints>("items");   // items 0, 4, 5, 6, 7, 8, 9, 10
    QTest::addColumn<int>("word");
    // Lists the eight home-word settings in the order of kHomeWordItems, meaning items 0 and 4 to
    // 10. Each row gives the packed 16-bit word expected.
    QTest::newRow("worked example") << Ints{1, 2, 0, 1, 1, 2, 0, 1} << 0x4155;
    QTest::newRow("all first entries") << Ints{0, 0, 0, 0, 0, 0, 0, 0} << 0x1004;
    QTest::newRow("bit 15 set") << Ints{2, 1, 0, 2, 1, 1, 1, 0} << 0x9666;
    // Item 0 at 3 packs the same as the all-zero row. The next two rows show that this does not
    // hold for every out-of-list value.
    QTest::newRow("item 0 = 3") << Ints{3, 0, 0, 0, 0, 0, 0, 0} << 0x1004;
    QTest::newRow("item 4 = 5") << Ints{0, 5, 0, 0, 0, 0, 0, 0} << 0x1004;
    // The two-way items set to 2 give 0x0000 rather than the all-first-entries value of 0x1004. An
    // entry outside the list therefore does not pack like entry 0.
    QTest::newRow("two-way item = 2") << Ints{0, 0, 2, 0, 2, 0, 2, 2} << 0x0000;
    QTest::newRow("negative") << Ints{-1, -1, -1, -1, -1, -1, -1, -1} << 0x0000;
    QTest::newRow("minus sides") << Ints{0, 1, 1, 2, 0, 1, 0, 1} << 0x0222;
}

// Every setting outside the home word is set to 1 through `homeWordItems`, so the expected word
// also shows that those settings are ignored.
void TestParamWords::homePack()
{
    QFETCH(Ints, items);
    QFETCH(int, word);
    // The other settings of the table do not reach the word.
    QCOMPARE(int(PackHomeWord(homeWordItems(items, 1))), word);
}

void TestParamWords::homeUnpack_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<Ints>("items");   // items 0, 4, 5, ..., 10 after; every item was 7
    // Each word is unpacked over items that all start at 7. A 7 in the expected list means that
    // field of the word held no entry the reader accepts.
    QTest::newRow("4155") << "4155" << Ints{1, 2, 0, 1, 1, 2, 0, 1};
    QTest::newRow("000C") << "000C" << Ints{0, 0, 7, 0, 0, 0, 0, 1};
    // When every bit is set, none of the eight fields gives a valid entry, so all eight items keep
    // their earlier 7.
    QTest::newRow("FFFF") << "FFFF" << Ints{7, 7, 7, 7, 7, 7, 7, 7};
    QTest::newRow("2888") << "2888" << Ints{0, 0, 7, 0, 7, 0, 7, 7};
    QTest::newRow("9666") << "9666" << Ints{2, 1, 0, 2, 1, 1, 1, 0};
}

void TestParamWords::homeUnpack()
{
    QFETCH(QString, word);
    QFETCH(Ints, items);
    HomeItems h;
    h.fill(7);
    UnpackHomeWord(word.toUInt(nullptr, 16), h);
    Ints got;
    // The eight home-word items are gathered in the same order as the rows. The loop right after
    // this checks the eight items outside the word separately.
    for (int item : kHomeWordItems)
        got << h[size_t(item)];
    QCOMPARE(got, items);
    // Settings outside the home word stay as they were.
    for (int item : {1, 2, 3, 11, 12, 13, 14, 15})
        QCOMPARE(int(h[size_t(item)]), 7);
}

void TestParamWords::homeRoundTrip()
{
    // Every combination of list entries comes back as it went out.
    const int sizes[8] = {3, 3, 2, 3, 2, 3, 2, 2};
    // Uses the list sizes 3, 3, 2, 3, 2, 3, 2 and 2. Their product is 1296, which is the number of
    // combinations tested.
    int combos = 1;
    for (int s : sizes)
        combos *= s;
    for (int c = 0; c < combos; ++c) {
        Ints v;
        // Splits `c` into mixed-radix digits, one for each list size. For example, c = 5 gives 5 %
        // 3 = 2, then 1 % 3 = 1, then zeros, so the combination is {2, 1, 0, 0, 0, 0, 0, 0}.
        int rest = c;
        for (int s : sizes) {
            v << rest % s;
            rest /= s;
        }
        const HomeItems sent = homeWordItems(v);
        HomeItems back;
        // The 9 lies outside every list, so any item that packing and unpacking failed to bring
        // back would keep that 9 and fail the comparison.
        back.fill(9);
        UnpackHomeWord(PackHomeWord(sent), back);
        for (int item : kHomeWordItems)
            QCOMPARE(back[size_t(item)], sent[size_t(item)]);
    }
}

// What a download sends of a ParamTable text: the whole text as one
// number, rounded half to even, whatever the grid's entry range; refused
// only when it is empty, not one number, or beyond what the unit holds
// (16 bits for RAT to OG2, 32 bits for OFS). Rows that the earlier check
// refused for lying outside the grid's range now go out as held.
void TestParamWords::sendValue_data()
{
    // The `item` column uses ParamItemOf numbering, where 0 is RAT, 10 is OG1 and 12 is OFS. In
    // rows that are refused, `value` is unused.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ParamSendFault>("fault");
    QTest::addColumn<int>("value");
    const auto sent = ParamSendFault::None;
    const auto empty = ParamSendFault::Empty;
    const auto notOne = ParamSendFault::NotOneNumber;
    const auto beyond = ParamSendFault::BeyondField;
    QTest::newRow("RAT 500") << 0 << "500" << sent << 500;
    QTest::newRow("RAT 1") << 0 << "1" << sent << 1;
    QTest::newRow("RAT 0, below the grid's range") << 0 << "0" << sent << 0;
    QTest::newRow("RAT 501, above the grid's range") << 0 << "501" << sent << 501;
    // 500.5 lies exactly halfway, so it rounds to the even neighbour 500. The DR1 rows show 1234.5
    // rounding down and 1235.5 rounding up.
    QTest::newRow("RAT 500.5 to even") << 0 << "500.5" << sent << 500;
    QTest::newRow("RAT empty") << 0 << "" << empty << 0;
    QTest::newRow("RAT blanks only") << 0 << "  " << empty << 0;
    QTest::newRow("RAT letters") << 0 << "abc" << notOne << 0;
    QTest::newRow("RAT leading blank") << 0 << " 12" << sent << 12;
    QTest::newRow("RAT blanks around") << 0 << "\t12 " << sent << 12;
    QTest::newRow("RAT number then letters") << 0 << "12abc" << notOne << 0;
    QTest::newRow("RAT two numbers") << 0 << "1 2" << notOne << 0;
    QTest::newRow("RAT comma") << 0 << "1,5" << notOne << 0;
    // ACS refuses negative numbers as BeyondField, but -0.5 rounds to 0 before the range check and
    // is therefore sent.
    QTest::newRow("ACS negative") << 1 << "-5" << beyond << 0;
    QTest::newRow("ACS -1") << 1 << "-1" << beyond << 0;
    QTest::newRow("ACS -0.5 rounds to 0") << 1 << "-0.5" << sent << 0;
    QTest::newRow("DR1 8000") << 3 << "8000" << sent << 8000;
    QTest::newRow("DR1 8001") << 3 << "8001" << sent << 8001;
    QTest::newRow("DR1 half to even down") << 3 << "1234.5" << sent << 1234;
    QTest::newRow("DR1 half to even up") << 3 << "1235.5" << sent << 1236;
    QTest::newRow("OG1 point first") << 10 << ".9" << sent << 1;
    QTest::newRow("OG1 2.5") << 10 << "2.5" << sent << 2;
    QTest::newRow("OG2 65535") << 11 << "65535" << sent << 65535;
    QTest::newRow("TM1 65535") << 7 << "65535" << sent << 65535;
    QTest::newRow("TM1 65536") << 7 << "65536" << beyond << 0;
    // Rounding takes place before the 16-bit limit is checked. 65535.5 rounds to the even 65536
    // and is then refused.
    QTest::newRow("TM1 65535.5 rounds past 16 bits") << 7 << "65535.5" << beyond << 0;
    QTest::newRow("TM3 70000") << 9 << "70000" << beyond << 0;
    QTest::newRow("TM2 exponent") << 8 << "1E3" << sent << 1000;
    // A number too large even for a double is reported as BeyondField, not as NotOneNumber.
    QTest::newRow("TM2 too large for any number") << 8 << "1e400" << beyond << 0;
    QTest::newRow("OFS grid's lowest") << 12 << "-8388608" << sent << -8388608;
    QTest::newRow("OFS grid's highest") << 12 << "8388607" << sent << 8388607;
    QTest::newRow("OFS above the grid's range") << 12 << "8388608" << sent << 8388608;
    QTest::newRow("OFS below the grid's range") << 12 << "-8388609" << sent << -8388609;
    QTest::newRow("OFS 32-bit highest") << 12 << "2147483647" << sent << 2147483647;
    // The 64-bit literal avoids writing -2147483648 as a negated int literal that would not fit,
    // and is then narrowed to int.
    QTest::newRow("OFS 32-bit lowest") << 12 << "-2147483648" << sent << int(-2147483648LL);
    QTest::newRow("OFS beyond 32 bits") << 12 << "2147483648" << beyond << 0;
    QTest::newRow("OFS below 32 bits") << 12 << "-2147483649" << beyond << 0;
    QTest::newRow("OFS too large for any number") << 12 << "1e400" << beyond << 0;
    QTest::newRow("OFS zero") << 12 << "0" << sent << 0;
    QTest::newRow("OFS empty") << 12 << "" << empty << 0;
    QTest::newRow("OFS letters") << 12 << "abc" << notOne << 0;
    QTest::newRow("OFS sign only") << 12 << "-" << notOne << 0;
    QTest::newRow("OFS fraction") << 12 << "1234.5" << sent << 1234;
    QTest::newRow("OFS negative half") << 12 << "-2.5" << sent << -2;
    QTest::newRow("OFS -1000") << 12 << "-1000" << sent << -1000;
    QTest::newRow("item 13") << 13 << "5" << ParamSendFault::NotSent << 0;
    QTest::newRow("item -1") << -1 << "5" << ParamSendFault::NotSent << 0;
}

void TestParamWords::sendValue()
{
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(ParamSendFault, fault);
    QFETCH(int, value);
    // Starts at a value the row does not expect, so the call must set it.
    ParamSendFault why = fault == ParamSendFault::None ? ParamSendFault::NotSent : ParamSendFault::None;
    // The call with the out-parameter must leave `why` equal to the row's fault, and the call
    // without it must give the same optional.
    const auto v = ParamSendValue(item, text, &why);
    QCOMPARE(why, fault);
    QCOMPARE(v.has_value(), fault == ParamSendFault::None);
    if (v)
        QCOMPARE(*v, value);
    // The same without asking why.
    QCOMPARE(ParamSendValue(item, text), v);
}

void TestParamWords::wireDigits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("digits");
    QTest::newRow("500 in 8") << 500 << 8 << "000001F4";
    // At width 8 a negative number is written as its 32-bit two's complement, so -1000 becomes
    // 0xFFFFFC18.
    QTest::newRow("-1000 in 8") << -1000 << 8 << "FFFFFC18";
    QTest::newRow("-1 in 8") << -1 << 8 << "FFFFFFFF";
    QTest::newRow("8000 in 4") << 8000 << 4 << "1F40";
    QTest::newRow("65535 in 4") << 65535 << 4 << "FFFF";
    QTest::newRow("0 in 4") << 0 << 4 << "0000";
    // Never cut to 4 digits or wrapped.
    QTest::newRow("70000 in 4") << 70000 << 4 << "";
    QTest::newRow("-1 in 4") << -1 << 4 << "";
    // Widths 4 and 8 are the only ones that give digits. Any other width returns an empty string,
    // as an out-of-range value does.
    QTest::newRow("other width") << 5 << 6 << "";
}

void TestParamWords::wireDigits()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, digits);
    QCOMPARE(WireDigits(value, width), digits);
}

void TestParamWords::textFromWire_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("text");
    // Eight digits are read as a signed 32-bit number, so FFFFFF9C gives -100. Four digits are
    // read unsigned, so FFFF gives 65535.
    QTest::newRow("FFFFFF9C") << "FFFFFF9C" << "-100";
    QTest::newRow("FFFFFC18") << "FFFFFC18" << "-1000";
    QTest::newRow("7FFFFFFF") << "7FFFFFFF" << "2147483647";
    QTest::newRow("FFFF") << "FFFF" << "65535";
    QTest::newRow("01F4") << "01F4" << "500";
    QTest::newRow("0000") << "0000" << "0";
}

void TestParamWords::textFromWire()
{
    QFETCH(QString, digits);
    QFETCH(QString, text);
    // The width comes from the length of the digit string. "01F4" is therefore read as four digits
    // even though its value would fit in fewer.
    QCOMPARE(ParamTextFromWire(digits.toUInt(nullptr, 16), int(digits.size())), text);
}

void TestParamWords::replyMatches_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("reg");
    QTest::addColumn<bool>("match");
    // In model 2 the head, the axis letter and the register number must all match. The register
    // number must match exactly, so 6 and 600 both fail against 60.
    QTest::newRow("2: write echo") << 2 << "IXS X60,000001F4\r" << "IXS" << 0 << 60 << true;
    QTest::newRow("2: other axis") << 2 << "IXS Y60,000001F4\r" << "IXS" << 0 << 60 << false;
    QTest::newRow("2: other register") << 2 << "IXS X61,000001F4\r" << "IXS" << 0 << 60 << false;
    QTest::newRow("2: shorter register") << 2 << "IXS X6,000001F4\r" << "IXS" << 0 << 60 << false;
    QTest::newRow("2: longer register") << 2 << "IXS X600,000001F4\r" << "IXS" << 0 << 60 << false;
    // Axis 1 matches the letter Y in this row, and axis 0 matches X in the others.
    QTest::newRow("2: read reply") << 2 << "IXR Y67, 4155\r" << "IXR" << 1 << 67 << true;
    QTest::newRow("2: read reply, other head") << 2 << "IXR X60, 01F4\r" << "IXS" << 0 << 60 << false;
    // For matching, the register number only has to end. Whether a comma follows is left to
    // ReplyValue2, which refuses the same line.
    QTest::newRow("2: no comma still answers") << 2 << "IXR X60 01F4\r" << "IXR" << 0 << 60 << true;
    QTest::newRow("2: no register") << 2 << "IXR X\r" << "IXR" << 0 << 60 << false;
    QTest::newRow("2: axis out of range") << 2 << "IXR X60, 01F4\r" << "IXR" << 4 << 60 << false;
    QTest::newRow("4: reply") << 4 << "RAT X01F4\r" << "RAT" << 0 << 0 << true;
    QTest::newRow("4: other axis") << 4 << "RAT Y01F4\r" << "RAT" << 0 << 0 << false;
    QTest::newRow("4: other head") << 4 << "ACS X01F4\r" << "RAT" << 0 << 0 << false;
    // A model 4 reply is matched on its head and axis letter alone, without a register, so the reg
    // column is 0. Axis 3 goes with the letter U here and in the OFS row.
    QTest::newRow("4: MO2 for MO1") << 4 << "MO2 U0001\r" << "MO1" << 3 << 0 << false;
    QTest::newRow("4: U") << 4 << "OFS UFFFFFF9C\r" << "OFS" << 3 << 0 << true;
    QTest::newRow("4: short") << 4 << "RAT\r" << "RAT" << 0 << 0 << false;
}

void TestParamWords::replyMatches()
{
    QFETCH(int, model);
    QFETCH(QString, line);
    QFETCH(QString, head);
    QFETCH(int, axis);
    QFETCH(int, reg);
    QFETCH(bool, match);
    // The model decides which matcher is called. Only ReplyMatches2 takes the register number.
    QCOMPARE(model == 2 ? ReplyMatches2(line, head, axis, reg) : ReplyMatches4(line, head, axis), match);
}

void TestParamWords::replyValue_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");
    // A model 2 value starts one character after the comma, whatever that character is, and needs
    // exactly `digits` hex digits.
    QTest::newRow("2: blank after comma") << 2 << "IXR X60, 01F4\r" << 4 << true << 0x1F4u;
    QTest::newRow("2: any character after comma") << 2 << "IXR X67,:4155\r" << 4 << true << 0x4155u;
    QTest::newRow("2: offset") << 2 << "IXR X68, FFFFFC18\r" << 8 << true << 0xFFFFFC18u;
    // Without the character after the comma, the value would start one digit early, so the line is
    // refused instead of being read.
    QTest::newRow("2: no character after comma") << 2 << "IXR X60,01F4\r" << 4 << false << 0u;
    QTest::newRow("2: no comma") << 2 << "IXR X60 01F4\r" << 4 << false << 0u;
    QTest::newRow("2: not hexadecimal") << 2 << "IXR X60, 01G4\r" << 4 << false << 0u;
    QTest::newRow("2: too short") << 2 << "IXR X60, 1F\r" << 4 << false << 0u;
    QTest::newRow("4: offset") << 4 << "OFS UFFFFFF9C\r" << 8 << true << 0xFFFFFF9Cu;
    QTest::newRow("4: timer") << 4 << "TM2 XFFFF\r" << 4 << true << 0xFFFFu;
    QTest::newRow("4: lower case") << 4 << "HOS Xab12\r" << 4 << true << 0xAB12u;
    QTest::newRow("4: too short") << 4 << "RAT X01\r" << 4 << false << 0u;
    QTest::newRow("4: blank in field") << 4 << "RAT X 1F4\r" << 4 << false << 0u;
    // Only seven hex digits follow the axis letter while eight are wanted, so the read fails
    // rather than returning the shorter value.
    QTest::newRow("4: short offset") << 4 << "OFS X0000FFF\r" << 8 << false << 0u;
}

void TestParamWords::replyValue()
{
    QFETCH(int, model);
    QFETCH(QString, line);
    QFETCH(int, digits);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    // Both readers return an optional value. When the read fails there is no value, and the row's
    // 0 is never compared.
    const auto v = model == 2 ? ReplyValue2(line, digits) : ReplyValue4(line, digits);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(uint(*v), value);
}

// Generates a `main` that runs the class's slots. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file and not in a header.
QTEST_MAIN(TestParamWords)
#include "test_paramwords.moc"
