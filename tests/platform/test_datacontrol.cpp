// The data control and record set over SQLite: creation, checking of
// damaged files, positioning, stores seen by every control on a file,
// transactions, and failures that leave the file and the program sound.

#include "FullDisk.h"
#include "RawSql.h"
#include "platform/DataControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Sets or clears a file's immutable flag (nobody may open it for writing,
// while its permissions stay as they are); false when this process may not.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Clears the flag when it leaves, so that a failed test can still remove
// the file.
struct ImmutableUndo {
    QString path;
    ~ImmutableUndo()
    {
        if (!path.isEmpty())
            setImmutable(path, false);
    }
};

TableSchema smallTable(int records = 5)
{
    TableSchema t;
    t.table = QStringLiteral("Prog");
    t.fields = {QStringLiteral("Reg"), QStringLiteral("X-axis"), QStringLiteral("Note")};
    t.records = records;
    t.seed = [](int pos, int field) { return field == 0 ? QString::number(pos) : QString(); };
    return t;
}

} // namespace

class TestDataControl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createdWithItsRecords();
    void storeSeenByEveryControl();
    void positioningAndRefusals();
    void transactionAllOrNothing();
    void storeWithoutPositioning();
    void storeRefused_data();
    void storeRefused();
    void damagedFilesRefused_data();
    void damagedFilesRefused();
    void refusedWriteKeepsRecord();
    void storeByNumber_data();
    void storeByNumber();
    void vanishedFileNotRecreated();
    void lockToldAsInUse_data();
    void lockToldAsInUse();
    void refusalEndsWithItsCause_data();
    void refusalEndsWithItsCause();
    void replacedByAnotherShape();
    void markChangesWithOthersOnly();
    void transactionNotCommittedToAFileGone_data();
    void transactionNotCommittedToAFileGone();
    void pinnedStoresStayInOneFile_data();
    void pinnedStoresStayInOneFile();
    void overwrittenFileReadAsItIs_data();
    void overwrittenFileReadAsItIs();
    void ownStoresNeverSeenAsAnotherProgram();

private:
    QString open(DataControl &d);
    // Does `cause` to the file under m_path: "removed", "moved" (renamed to
    // `aside`), "moved back" (from `aside`), "replaced" (a copy of it with
    // record 4 changed is renamed over it), "overwritten" (such a copy is
    // written over it in place), "overwritten alike" (the same, with the
    // header bytes SQLite compares as the file had them).
    void leaveName(const QString &cause, const QString &aside);
    // Whether the file `cause` leaves under m_path is one the program may
    // store into once nothing is pinned.
    static bool fileStands(const QString &cause) { return cause == u"replaced" || cause.startsWith(u"overwritten"); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestDataControl::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Data/prog.sqlite"));
}

void TestDataControl::cleanup()
{
    CloseDatabase(m_path);
    m_dir.reset();
}

QString TestDataControl::open(DataControl &d)
{
    d.DatabaseName = m_path;
    d.RecordSource = QStringLiteral("Prog");
    return d.Refresh() ? QString() : d.ErrorText() + u'!';
}

void TestDataControl::createdWithItsRecords()
{
    const auto made = EnsureDatabase(m_path, {smallTable()});
    QVERIFY2(!made, qPrintable(made.value_or(QString())));
    QVERIFY(QFile::exists(m_path));
    QVERIFY(!QFile::exists(m_path + QStringLiteral(".new")));
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    QCOMPARE(rs.RecordCount(), 5);
    QCOMPARE(rs.FieldNames(), (QStringList{"Reg", "X-axis", "Note"}));
    QCOMPARE(rs.AbsolutePosition(), 0);
    const auto rows = d.ReadAll();
    QCOMPARE(int(rows.size()), 5);
    QCOMPARE(rows[4], (QStringList{"4", "", ""}));
    // A sound file is left as it is.
    const QByteArray before = FileBytes(m_path);
    CloseDatabase(m_path);
    QCOMPARE(EnsureDatabase(m_path, {smallTable()}), std::nullopt);
    QCOMPARE(FileBytes(m_path), before);
}

void TestDataControl::storeSeenByEveryControl()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl a, b;
    QCOMPARE(open(a), QString());
    QCOMPARE(open(b), QString());
    Recordset &ra = a.recordset();
    QVERIFY(ra.setAbsolutePosition(3));
    ra.Edit();
    QVERIFY(ra.setField(QStringLiteral("X-axis"), QStringLiteral("ABS")));
    QVERIFY(ra.setField(2, QStringLiteral("a \"quoted\" note")));
    QCOMPARE(ra.Field(1), QStringLiteral("ABS"));   // the edit is read back before the store
    QVERIFY(ra.Update());
    QVERIFY(b.recordset().setAbsolutePosition(3));
    QCOMPARE(b.recordset().Field(QStringLiteral("X-axis")), QStringLiteral("ABS"));
    QCOMPARE(b.recordset().Field(QStringLiteral("Note")), QStringLiteral("a \"quoted\" note"));
    QCOMPARE(b.ReadAll()[3][1], QStringLiteral("ABS"));
    // A positioning before Update drops the edit.
    ra.Edit();
    ra.setField(1, QStringLiteral("INC"));
    QVERIFY(ra.setAbsolutePosition(0));
    QVERIFY(ra.setAbsolutePosition(3));
    QCOMPARE(ra.Field(1), QStringLiteral("ABS"));
    // And the store outlives the connection.
    CloseDatabase(m_path);
    DataControl c;
    QCOMPARE(open(c), QString());
    c.recordset().MoveLast();
    QCOMPARE(c.recordset().AbsolutePosition(), 4);
    QVERIFY(c.recordset().setAbsolutePosition(3));
    QCOMPARE(c.recordset().Field(1), QStringLiteral("ABS"));
}

void TestDataControl::positioningAndRefusals()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable(3)}));
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    for (int n : {-1, 3, 1 << 30})
        QVERIFY(!rs.setAbsolutePosition(n));
    QCOMPARE(rs.AbsolutePosition(), 0);
    QVERIFY(!rs.setField(1, QStringLiteral("x")));      // no Edit
    QVERIFY(!rs.Update());
    rs.Edit();
    QVERIFY(!rs.setField(QStringLiteral("Y-axis"), QStringLiteral("x")));
    QVERIFY(!rs.setField(7, QStringLiteral("x")));
    rs.CancelUpdate();
    QCOMPARE(rs.Field(QStringLiteral("Nope")), QString());
    QCOMPARE(rs.Field(-1), QString());
    QStringList seen;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        seen << rs.Field(0);
    QCOMPARE(seen, (QStringList{"0", "1", "2"}));
    QCOMPARE(rs.AbsolutePosition(), -1);
    QCOMPARE(rs.Field(0), QString());
    rs.Edit();                                           // no current record: nothing to edit
    QVERIFY(!rs.setField(0, QStringLiteral("x")));
}

void TestDataControl::transactionAllOrNothing()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    auto writeAll = [&](const QString &text) {
        for (int n = 0; n < rs.RecordCount(); ++n) {
            if (!rs.setAbsolutePosition(n))
                return false;
            rs.Edit();
            rs.setField(1, text);
            if (!rs.Update())
                return false;
        }
        return true;
    };
    QVERIFY(d.InTransaction([&] { return writeAll(QStringLiteral("A")); }));
    QVERIFY(!d.InTransaction([&] { return writeAll(QStringLiteral("B")) && false; }));
    for (const QStringList &row : d.ReadAll())
        QCOMPARE(row[1], QStringLiteral("A"));
    QCOMPARE(rs.Field(1), QStringLiteral("A"));   // the current record is read again
    // A nested failure rolls the outer transaction back too.
    QVERIFY(!d.InTransaction([&] {
        writeAll(QStringLiteral("C"));
        return !d.InTransaction([] { return false; });
    }));
    QCOMPARE(d.ReadAll()[0][1], QStringLiteral("A"));
}

void TestDataControl::storeWithoutPositioning()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    QVERIFY(rs.setAbsolutePosition(1));
    // Another record is stored, in the order the fields are given; the
    // current record stays current and as it was.
    QVERIFY(rs.Store(3, {2, 1}, {QStringLiteral("note"), QStringLiteral("ABS")}));
    QCOMPARE(rs.AbsolutePosition(), 1);
    QCOMPARE(rs.Field(1), QString());
    QCOMPARE(d.ReadAll()[3], (QStringList{"3", "ABS", "note"}));
    // A store onto the current record is what it reads from then on, until
    // a transaction around the store fails.
    QVERIFY(rs.Store(1, {1}, {QStringLiteral("INC")}));
    QCOMPARE(rs.Field(1), QStringLiteral("INC"));
    QVERIFY(!d.InTransaction([&] { return rs.Store(1, {1}, {QStringLiteral("JMP")}) && false; }));
    QCOMPARE(rs.Field(1), QStringLiteral("INC"));
    QCOMPARE(d.ReadAll()[1][1], QStringLiteral("INC"));
    // Some fields, in the order asked for; a field that does not exist gives nothing.
    QCOMPARE(d.ReadAll({2, 0})[3], (QStringList{"note", "3"}));
    QVERIFY(d.ReadAll({0, 3}).empty());
    QVERIFY(!d.ErrorText().isEmpty());
}

void TestDataControl::storeRefused_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("record past the last") << 5 << QList<int>{1} << QStringList{"x"};
    QTest::newRow("record below the first") << -1 << QList<int>{1} << QStringList{"x"};
    QTest::newRow("field past the last") << 2 << QList<int>{1, 3} << QStringList{"x", "y"};
    QTest::newRow("negative field") << 2 << QList<int>{-1, 1} << QStringList{"x", "y"};
    QTest::newRow("fewer values than fields") << 2 << QList<int>{1, 2} << QStringList{"x"};
}

void TestDataControl::storeRefused()
{
    QFETCH(int, record);
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, values);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    const auto before = d.ReadAll();
    QVERIFY(!d.recordset().Store(record, fields, values));
    QVERIFY(!d.ErrorText().isEmpty());
    QVERIFY(d.ReadAll() == before);
}

void TestDataControl::damagedFilesRefused_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    const QByteArray none;
    QTest::newRow("not a database") << QStringList() << QByteArray(4096, 'z') << "not a database";
    QTest::newRow("table missing") << QStringList{"DROP TABLE Prog", "CREATE TABLE Other (Pos INTEGER)"} << none
                                   << "Prog is missing";
    QTest::newRow("field missing") << QStringList{"ALTER TABLE Prog DROP COLUMN Note"} << none << "Note";
    QTest::newRow("record missing") << QStringList{"DELETE FROM Prog WHERE Pos = 4"} << none << "4 records";
    QTest::newRow("record added") << QStringList{"INSERT INTO Prog (Pos) VALUES (5)"} << none << "6 records";
    QTest::newRow("gap in the order") << QStringList{"UPDATE Prog SET Pos = 9 WHERE Pos = 2"} << none
                                      << "not numbered";
    QTest::newRow("empty file") << QStringList() << QByteArray("") << "Prog is missing";
}

void TestDataControl::damagedFilesRefused()
{
    QFETCH(QStringList, damage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    CloseDatabase(m_path);
    if (!damage.isEmpty())
        RawSql(m_path, damage);
    if (!bytes.isNull()) {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    const QByteArray before = FileBytes(m_path);
    const auto message = EnsureDatabase(m_path, {smallTable()});
    QVERIFY(message);
    QVERIFY2(message->contains(QStringLiteral("prog.sqlite")), qPrintable(*message));
    QVERIFY2(message->contains(why), qPrintable(*message));
    QCOMPARE(FileBytes(m_path), before);
}

void TestDataControl::refusedWriteKeepsRecord()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    CloseDatabase(m_path);
    // The file refuses every change (as a read-only or locked file would).
    RawSql(m_path, {"CREATE TRIGGER refuse BEFORE UPDATE ON Prog BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    QVERIFY(rs.setAbsolutePosition(1));
    rs.Edit();
    rs.setField(1, QStringLiteral("ABS"));
    QVERIFY(!rs.Update());
    QVERIFY(!d.ErrorText().isEmpty());
    QCOMPARE(rs.Field(1), QString());
    QVERIFY(!d.InTransaction([&] {
        rs.Edit();
        rs.setField(1, QStringLiteral("INC"));
        return rs.Update();
    }));
    QCOMPARE(d.ReadAll()[1][1], QString());
}

void TestDataControl::storeByNumber_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("refusing");   // the file refuses every change
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("record");   // record 2 afterwards

    const QStringList untouched{"2", "", ""};
    QTest::newRow("fields stored") << 2 << QList<int>{2, 1} << QStringList{"note", "ABS"} << false << true
                                   << QStringList{"2", "ABS", "note"};
    QTest::newRow("a field named twice keeps the last text")
        << 2 << QList<int>{1, 1} << QStringList{"ABS", "INC"} << false << true << QStringList{"2", "INC", ""};
    QTest::newRow("another record") << 3 << QList<int>{1} << QStringList{"ABS"} << false << true << untouched;
    // Only what changes is stored: the same texts need no change the file
    // could refuse.
    QTest::newRow("unchanged texts in a refusing file")
        << 2 << QList<int>{0, 1} << QStringList{"2", ""} << true << true << untouched;
    QTest::newRow("a change in a refusing file")
        << 2 << QList<int>{0, 1} << QStringList{"2", "ABS"} << true << false << untouched;
    QTest::newRow("no such field") << 2 << QList<int>{1, 3} << QStringList{"ABS", "x"} << false << false << untouched;
    QTest::newRow("no such record") << 5 << QList<int>{1} << QStringList{"ABS"} << false << false << untouched;
    QTest::newRow("before the first record") << -1 << QList<int>{1} << QStringList{"ABS"} << false << false
                                             << untouched;
}

// A record stored by its number, without positioning on it: the fields
// named are stored as an Edit and Update would store them, the current
// record shows what is stored, and a refusal fails the transaction around.
void TestDataControl::storeByNumber()
{
    QFETCH(int, pos);
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, texts);
    QFETCH(bool, refusing);
    QFETCH(bool, stored);
    QFETCH(QStringList, record);

    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    if (refusing) {
        CloseDatabase(m_path);
        RawSql(m_path, {"CREATE TRIGGER refuse BEFORE UPDATE ON Prog BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    }
    DataControl d;
    QCOMPARE(open(d), QString());
    Recordset &rs = d.recordset();
    QVERIFY(rs.setAbsolutePosition(2));
    std::vector<std::pair<int, QString>> values;
    for (qsizetype i = 0; i < fields.size(); ++i)
        values.emplace_back(fields[i], texts[i]);

    QCOMPARE(d.StoreFields(pos, values), stored);
    QCOMPARE(d.ErrorText().isEmpty(), stored);
    QCOMPARE(d.ReadAll()[2], record);
    QCOMPARE(rs.AbsolutePosition(), 2);
    QCOMPARE((QStringList{rs.Field(0), rs.Field(1), rs.Field(2)}), record);

    // Inside a transaction: a refusal undoes what was stored before it.
    const bool inTransaction = d.InTransaction([&] {
        return d.StoreFields(4, {{1, QStringLiteral("END")}}) && d.StoreFields(pos, values);
    });
    QCOMPARE(inTransaction, stored && !refusing);
    QCOMPARE(d.ReadAll()[4][1], inTransaction ? QStringLiteral("END") : QString());
}

void TestDataControl::vanishedFileNotRecreated()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    CloseDatabase(m_path);
    QVERIFY(QFile::remove(m_path));
    DataControl d;
    QVERIFY(!open(d).isEmpty());
    QVERIFY(!d.IsOpen());
    QVERIFY(d.ReadAll().empty());
    QVERIFY(!d.recordset().setAbsolutePosition(0));
    QVERIFY(!d.InTransaction([] { return true; }));
    QVERIFY(!QFile::exists(m_path));
}

void TestDataControl::lockToldAsInUse_data()
{
    QTest::addColumn<bool>("whole");     // the other program keeps out readers too, not only writers
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");   // what the failure says; empty: the action works under the lock
    const QString check = QStringLiteral("cannot be used: it is in use by another program (SQLite: database is locked).");
    const QString read = QStringLiteral("is in use by another program (SQLite: database is locked)");
    const QString write = QStringLiteral("cannot be written: it is in use by another program.\nSQLite: database is locked");
    QTest::newRow("held for writing: checked") << false << "check" << "";
    QTest::newRow("held for writing: opened") << false << "open" << "";
    QTest::newRow("held for writing: read") << false << "read" << "";
    QTest::newRow("held for writing: stored") << false << "store" << write;
    QTest::newRow("held for writing: stored in a transaction") << false << "transaction" << write;
    QTest::newRow("held whole: checked") << true << "check" << check;
    QTest::newRow("held whole: opened") << true << "open" << "it is in use by another program (SQLite: database is locked)";
    QTest::newRow("held whole: read") << true << "read" << read;
    QTest::newRow("held whole: stored") << true << "store" << read;
}

// A file another program holds locked is told as in use, with SQLite's own
// words, never as damaged; nothing is written to it, and once the lock goes
// it checks sound and every action works.
void TestDataControl::lockToldAsInUse()
{
    QFETCH(bool, whole);
    QFETCH(QString, action);
    QFETCH(QString, told);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    CloseDatabase(m_path);
    DataControl d;
    if (action != u"open" && action != u"check")
        QCOMPARE(open(d), QString());
    const QByteArray before = FileBytes(m_path);

    // What the action gives: "" when it worked, else the failure's text.
    auto act = [&]() -> QString {
        if (action == u"check")
            return EnsureDatabase(m_path, {smallTable()}).value_or(QString());
        if (action == u"open") {
            const QString opened = open(d);
            return opened.isEmpty() ? QString() : d.ErrorText();
        }
        if (action == u"read")
            return d.ReadAll().size() == 5 ? QString() : d.ErrorText();
        if (action == u"store")
            return d.StoreFields(2, {{1, QStringLiteral("ABS")}}) ? QString() : d.ErrorText();
        const bool stored = d.InTransaction([&] {
            return d.StoreFields(1, {{2, QStringLiteral("one")}}) && d.StoreFields(2, {{1, QStringLiteral("ABS")}});
        });
        return stored ? QString() : d.ErrorText();
    };

    HeldLock lock(m_path, whole ? LockKind::Exclusive : LockKind::Writing);
    QVERIFY(lock.held());
    const QString underLock = act();
    if (told.isEmpty()) {
        QCOMPARE(underLock, QString());
    } else {
        QVERIFY2(underLock.contains(told), qPrintable(underLock));
        // An open's reason is said of the file its caller names.
        if (action != u"open")
            QVERIFY2(underLock.contains(QStringLiteral("prog.sqlite")), qPrintable(underLock));
        QVERIFY2(!underLock.contains(QStringLiteral("damaged")), qPrintable(underLock));
        QVERIFY2(!underLock.contains(QStringLiteral("not a database")), qPrintable(underLock));
    }
    QCOMPARE(FileBytes(m_path), before);

    lock.release();
    CloseDatabase(m_path);
    QCOMPARE(EnsureDatabase(m_path, {smallTable()}), std::nullopt);
    if (action != u"check" && !d.IsOpen())
        QCOMPARE(open(d), QString());
    QCOMPARE(act(), QString());
    if (action == u"store" || action == u"transaction")
        QCOMPARE(d.ReadAll()[2][1], QStringLiteral("ABS"));
}

void TestDataControl::refusalEndsWithItsCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");   // what a store under the cause says; empty: it is stored
    QTest::newRow("read-only from the opening, then made writable") << "read-only at opening" << "it is read-only";
    // As on a file system mounted read-only, then writable: the permissions
    // say nothing, SQLite itself opened the file read-only.
    QTest::newRow("not writable by anyone from the opening, then writable")
        << "immutable at opening" << "it is read-only";
    QTest::newRow("made read-only, then writable again") << "read-only" << "it is read-only";
    QTest::newRow("held by another program, then let go") << "locked" << "it is in use by another program";
    QTest::newRow("removed, then put back") << "removed" << "prog.sqlite cannot be used: it does not exist";
    QTest::newRow("on a full disk, then with room") << "full" << "prog.sqlite cannot be written";
    // Another program put its own copy in place, as a rename does: it is
    // the file read and written from then on.
    QTest::newRow("replaced by a rename") << "replaced" << "";
}

// A file refused for a cause is opened again when next read or stored: once
// the cause has gone, with the same control and no new start, the store
// goes into the file that stands under the name, and a read reads it.
void TestDataControl::refusalEndsWithItsCause()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    CloseDatabase(m_path);
    const auto writable = QFile::permissions(m_path);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (cause == u"read-only at opening")
        QVERIFY(QFile::setPermissions(m_path, readOnly));
    ImmutableUndo undo;
    if (cause == u"immutable at opening") {
        // The tests run as root (test.sh installs what they need) on a file
        // system that keeps the flag.
        QVERIFY2(setImmutable(m_path, true), "the file could not be made immutable: this needs root with CAP_LINUX_IMMUTABLE, on ext4, xfs or btrfs");
        undo.path = m_path;
    }
    DataControl d;
    QCOMPARE(open(d), QString());
    QCOMPARE(d.ReadAll().size(), size_t(5));
    const QString aside = m_dir->filePath(QStringLiteral("aside.sqlite"));

    std::optional<HeldLock> lock;
    std::optional<FullDisk> full;
    if (cause == u"read-only") {
        QVERIFY(QFile::setPermissions(m_path, readOnly));
    } else if (cause == u"locked") {
        lock.emplace(m_path, LockKind::Writing);
        QVERIFY(lock->held());
    } else if (cause == u"removed") {
        QVERIFY(QFile::rename(m_path, aside));
    } else if (cause == u"full") {
        full.emplace();
    } else if (cause == u"replaced") {
        QVERIFY(QFile::copy(m_path, aside));
        RawSql(aside, {"UPDATE Prog SET Note = 'theirs' WHERE Pos = 4"});
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QFile::rename(aside, m_path));
    }
    const QByteArray before = FileBytes(m_path);
    const bool stored = d.StoreFields(2, {{1, QStringLiteral("ABS")}});
    full.reset();
    if (told.isEmpty()) {
        QVERIFY2(stored, qPrintable(d.ErrorText()));
    } else {
        QVERIFY(!stored);
        QVERIFY2(d.ErrorText().contains(told), qPrintable(d.ErrorText()));
        QCOMPARE(FileBytes(m_path), before);

        if (cause.startsWith(u"read-only"))
            QVERIFY(QFile::setPermissions(m_path, writable));
        if (cause == u"immutable at opening")
            QVERIFY(setImmutable(m_path, false));
        lock.reset();
        if (cause == u"removed")
            QVERIFY(QFile::rename(aside, m_path));
        QVERIFY2(d.StoreFields(2, {{1, QStringLiteral("ABS")}}), qPrintable(d.ErrorText()));
    }
    QCOMPARE(RawQuery(m_path, QStringLiteral("SELECT \"X-axis\" FROM Prog WHERE Pos = 2")), QStringList{"ABS"});
    const auto rows = d.ReadAll();
    QCOMPARE(rows.size(), size_t(5));
    QCOMPARE(rows[2][1], QStringLiteral("ABS"));
    QCOMPARE(rows[4][2], cause == u"replaced" ? QStringLiteral("theirs") : QString());
}

// A file put in place of the one opened whose table has other fields is
// refused, never read or written by the old field order.
void TestDataControl::replacedByAnotherShape()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    const QString other = m_dir->filePath(QStringLiteral("other.sqlite"));
    TableSchema swapped = smallTable();
    swapped.fields = QStringList{"Note", "X-axis", "Reg"};
    QVERIFY(!EnsureDatabase(other, {swapped}));
    CloseDatabase(other);
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QFile::rename(other, m_path));
    const QByteArray before = FileBytes(m_path);

    QVERIFY(!d.StoreFields(2, {{0, QStringLiteral("x")}}));
    QVERIFY2(d.ErrorText().contains(QStringLiteral("was replaced")), qPrintable(d.ErrorText()));
    QVERIFY(d.ReadAll().empty());
    QVERIFY(!d.recordset().setAbsolutePosition(1));
    QCOMPARE(FileBytes(m_path), before);
    // Opened again, it is read by its own field order.
    QCOMPARE(open(d), QString());
    QCOMPARE(d.recordset().FieldNames(), swapped.fields);
}

// The mark a reader keeps of what it read: this program's own stores leave
// it as it is; another program's store, or another file put under the name
// by a rename, gives a new one. While another program holds the file whole
// it is not known, and once the lock has gone it is what it was.
void TestDataControl::markChangesWithOthersOnly()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    const std::optional<ContentMark> first = d.Mark();
    QVERIFY(first);
    QVERIFY(d.StoreFields(2, {{1, QStringLiteral("ABS")}}));
    QVERIFY(d.InTransaction([&] { return d.StoreFields(3, {{1, QStringLiteral("INC")}}); }));
    QVERIFY(d.Mark() == first);

    RawSql(m_path, {"UPDATE Prog SET Note = 'theirs' WHERE Pos = 4"});
    const std::optional<ContentMark> stored = d.Mark();
    QVERIFY(stored && stored != first);
    QVERIFY(d.Mark() == stored);

    StoreElsewhere(m_path, {"UPDATE Prog SET Note = 'copied' WHERE Pos = 3"}, true);
    const std::optional<ContentMark> replaced = d.Mark();
    QVERIFY(replaced && replaced != stored);

    {
        HeldLock lock(m_path, LockKind::Exclusive);
        QVERIFY(lock.held());
        QVERIFY(!d.Mark());
    }
    QVERIFY(d.Mark() == replaced);
    QCOMPARE(d.ReadAll()[3][2], QStringLiteral("copied"));
}

void TestDataControl::leaveName(const QString &cause, const QString &aside)
{
    if (cause == u"removed") {
        QVERIFY(QFile::remove(m_path));
    } else if (cause == u"moved") {
        QVERIFY(QFile::rename(m_path, aside));
    } else if (cause == u"moved back") {
        QVERIFY(QFile::rename(aside, m_path));
    } else if (cause == u"replaced") {
        StoreElsewhere(m_path, {"UPDATE Prog SET Note = 'theirs' WHERE Pos = 4"}, true);
    } else if (cause.startsWith(u"overwritten")) {
        OverwriteInPlace(m_path, {"UPDATE Prog SET Note = 'theirs' WHERE Pos = 4"}, cause == u"overwritten alike");
    } else {
        QFAIL("no such cause");
    }
}

void TestDataControl::transactionNotCommittedToAFileGone_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("lastStore");   // after the transaction's last store, else between two
    QTest::addColumn<QString>("told");
    QTest::newRow("removed between two stores") << "removed" << false << "prog.sqlite no longer exists";
    QTest::newRow("moved away before the commit") << "moved" << true << "prog.sqlite no longer exists";
    QTest::newRow("replaced between two stores") << "replaced" << false << "prog.sqlite was replaced by another file";
    QTest::newRow("replaced before the commit") << "replaced" << true << "prog.sqlite was replaced by another file";
    QTest::newRow("overwritten between two stores")
        << "overwritten alike" << false << "prog.sqlite was changed by another program";
    QTest::newRow("overwritten before the commit") << "overwritten" << true << "prog.sqlite was changed by another program";
}

// A file that leaves its name while a transaction stores into it would
// take the commit where the program never reads it again, and one written
// over in place would get the transaction's pages mixed with another
// program's: the transaction is refused with that cause and nothing of it
// is kept, neither in the file that left nor in one put under the name or
// written over it. The next store opens what then stands under the name,
// or refuses with its own cause.
void TestDataControl::transactionNotCommittedToAFileGone()
{
    QFETCH(QString, cause);
    QFETCH(bool, lastStore);
    QFETCH(QString, told);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    const QString aside = m_dir->filePath(QStringLiteral("aside.sqlite"));

    const bool committed = d.InTransaction([&] {
        if (!d.StoreFields(1, {{1, QStringLiteral("ABS")}}))
            return false;
        if (!lastStore)
            leaveName(cause, aside);
        const bool stored = d.StoreFields(2, {{1, QStringLiteral("INC")}});
        if (lastStore)
            leaveName(cause, aside);
        return stored;
    });
    QVERIFY(!committed);
    QVERIFY2(d.ErrorText().contains(told), qPrintable(d.ErrorText()));
    const QString stored = QStringLiteral("SELECT \"X-axis\" FROM Prog WHERE Pos IN (1, 2) ORDER BY Pos");
    if (cause == u"moved")
        QCOMPARE(RawQuery(aside, stored), (QStringList{"", ""}));
    if (fileStands(cause))
        QCOMPARE(RawQuery(m_path, stored), (QStringList{"", ""}));

    const bool next = d.StoreFields(3, {{1, QStringLiteral("END")}});
    QCOMPARE(next, fileStands(cause));
    if (next)
        QCOMPARE(RawQuery(m_path, QStringLiteral("SELECT \"X-axis\" || Note FROM Prog WHERE Pos > 2 ORDER BY Pos")),
                 (QStringList{"END", "theirs"}));
    else
        QVERIFY2(d.ErrorText().contains(QStringLiteral("prog.sqlite cannot be used: it does not exist")),
                 qPrintable(d.ErrorText()));
    QCOMPARE(QFile::exists(m_path), fileStands(cause));
}

void TestDataControl::pinnedStoresStayInOneFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("storedFirst");   // a store went before the cause
    QTest::addColumn<QString>("gone");       // what the pin says; empty: the stores are where the program reads
    QTest::newRow("removed") << "removed" << true << "prog.sqlite no longer exists";
    QTest::newRow("moved away") << "moved" << true << "prog.sqlite no longer exists";
    QTest::newRow("replaced") << "replaced" << true << "prog.sqlite was replaced by another file";
    QTest::newRow("overwritten") << "overwritten" << true << "prog.sqlite was changed by another program";
    QTest::newRow("overwritten alike") << "overwritten alike" << true << "prog.sqlite was changed by another program";
    // Nothing was stored yet: the first store fixes the file.
    QTest::newRow("replaced before the first store") << "replaced" << false << "";
    QTest::newRow("overwritten before the first store") << "overwritten alike" << false << "";
}

// Stores pinned to one file (an upload's, one commit after another): once
// the file they went to has left its name, or another program wrote over
// it in place, they are told as gone or changed, and the next pinned store
// is refused with that cause rather than go to what now stands there; the
// same file put back under its name is taken again. Unpinned, stores
// follow the name again.
void TestDataControl::pinnedStoresStayInOneFile()
{
    QFETCH(QString, cause);
    QFETCH(bool, storedFirst);
    QFETCH(QString, gone);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    const QString aside = m_dir->filePath(QStringLiteral("aside.sqlite"));
    d.PinStores();
    d.PinStores();   // pins nest
    QCOMPARE(d.PinnedFileGone().cause, QString());
    if (storedFirst)
        QVERIFY(d.StoreFields(1, {{1, QStringLiteral("ABS")}}));
    leaveName(cause, aside);
    QVERIFY2(d.PinnedFileGone().cause.contains(gone) && d.PinnedFileGone().isEmpty() == gone.isEmpty(),
             qPrintable(d.PinnedFileGone().cause));
    QCOMPARE(d.PinnedFileGone().changedInPlace, !gone.isEmpty() && cause.startsWith(u"overwritten"));

    const bool stored = d.InTransaction([&] { return d.StoreFields(2, {{1, QStringLiteral("INC")}}); });
    QCOMPARE(stored, gone.isEmpty());
    if (!stored)
        QVERIFY2(d.ErrorText().contains(gone), qPrintable(d.ErrorText()));
    QCOMPARE(d.StoreFields(3, {{1, QStringLiteral("END")}}), gone.isEmpty());
    if (fileStands(cause))
        QCOMPARE(RawQuery(m_path, QStringLiteral("SELECT \"X-axis\" FROM Prog WHERE Pos IN (2, 3) ORDER BY Pos")),
                 (gone.isEmpty() ? QStringList{"INC", "END"} : QStringList{"", ""}));
    if (cause == u"moved") {
        leaveName(QStringLiteral("moved back"), aside);
        QCOMPARE(d.PinnedFileGone().cause, QString());
        QVERIFY2(d.StoreFields(3, {{1, QStringLiteral("END")}}), qPrintable(d.ErrorText()));
        leaveName(cause, aside);
    }

    d.UnpinStores();
    QVERIFY(!d.PinnedFileGone().isEmpty() || gone.isEmpty());
    d.UnpinStores();
    QCOMPARE(d.PinnedFileGone().cause, QString());
    // Unpinned: a replaced or overwritten file takes the store; a missing
    // one refuses it.
    const bool next = d.StoreFields(2, {{1, QStringLiteral("INC")}});
    QCOMPARE(next, fileStands(cause));
    if (!next)
        QVERIFY2(d.ErrorText().contains(QStringLiteral("it does not exist")), qPrintable(d.ErrorText()));
}

void TestDataControl::overwrittenFileReadAsItIs_data()
{
    QTest::addColumn<bool>("keepHeader");
    QTest::newRow("header changed") << false;
    // SQLite itself does not see this one and would go on with its cache.
    QTest::newRow("header alike") << true;
}

// Another program writes a copy over the file in place while it is open:
// a look at the file (an editor's mark) sees the change, a read gives what
// the file now holds, and a store goes into it as it is, writing nothing
// of what the file held before back over the other program's records.
void TestDataControl::overwrittenFileReadAsItIs()
{
    QFETCH(bool, keepHeader);
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    DataControl d;
    QCOMPARE(open(d), QString());
    QVERIFY(d.StoreFields(1, {{1, QStringLiteral("ABS")}}));
    QCOMPARE(d.ReadAll().at(1).at(1), QStringLiteral("ABS"));
    const std::optional<ContentMark> before = d.Mark();
    QVERIFY(before);

    OverwriteInPlace(m_path, {"UPDATE Prog SET \"X-axis\" = 'INC' WHERE Pos = 1", "UPDATE Prog SET Note = 'theirs' WHERE Pos = 4"},
                     keepHeader);
    const std::optional<ContentMark> after = d.Mark();
    QVERIFY(after && after != before);
    const auto rows = d.ReadAll();
    QCOMPARE(rows.size(), size_t(5));
    QCOMPARE(rows[1][1], QStringLiteral("INC"));
    QCOMPARE(rows[4][2], QStringLiteral("theirs"));

    QVERIFY2(d.StoreFields(2, {{1, QStringLiteral("END")}}), qPrintable(d.ErrorText()));
    QCOMPARE(RawQuery(m_path, QStringLiteral("SELECT \"X-axis\" || Note FROM Prog ORDER BY Pos")),
             (QStringList{"", "INC", "END", "", "theirs"}));
    QCOMPARE(RawQuery(m_path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    QVERIFY(d.PinnedFileGone().isEmpty());
}

// Nothing the program does itself is taken for another program's change:
// stores pinned to the file go on through commits of every kind in quick
// succession, from two controls on the file, between marks, and through
// failures of its own (a transaction given up, a store the database
// refuses, a full disk, another program's lock, the file made read-only
// for a while), and end where the program reads them.
void TestDataControl::ownStoresNeverSeenAsAnotherProgram()
{
    QVERIFY(!EnsureDatabase(m_path, {smallTable()}));
    RawSql(m_path, {"CREATE TRIGGER refuse BEFORE UPDATE ON Prog WHEN NEW.Pos = 3 AND NEW.Note = 'no' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    DataControl d, other;
    QCOMPARE(open(d), QString());
    QCOMPARE(open(other), QString());
    d.PinStores();
    auto holds = [&](const char *after) {
        const PinnedLoss loss = d.PinnedFileGone();
        if (!loss.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), loss.cause)), __FILE__, __LINE__);
        return loss.isEmpty();
    };
    QVERIFY(d.StoreFields(0, {{1, QStringLiteral("ABS")}}));
    for (int i = 0; i < 40; ++i) {
        const QString n = QString::number(i);
        QVERIFY(d.StoreFields(i % 5, {{2, n}}));
        QVERIFY(other.InTransaction([&] {
            return other.StoreFields((i + 1) % 5, {{2, u't' + n}}) && other.StoreFields((i + 2) % 5, {{1, u'x' + n}});
        }));
        Recordset &rs = other.recordset();
        QVERIFY(rs.setAbsolutePosition((i + 3) % 5));
        rs.Edit();
        QVERIFY(rs.setField(QStringLiteral("Note"), u'e' + n));
        QVERIFY(rs.Update());
        QVERIFY(d.Mark());
        QVERIFY(holds("quick commits"));
    }

    QVERIFY(!d.InTransaction([&] { return d.StoreFields(1, {{2, QStringLiteral("given up")}}) && false; }));
    QVERIFY(holds("a transaction given up"));
    QVERIFY(!d.StoreFields(3, {{2, QStringLiteral("no")}}));
    QVERIFY(!d.InTransaction([&] { return d.StoreFields(3, {{2, QStringLiteral("no")}}); }));
    QVERIFY(holds("stores the database refused"));
    {
        FullDisk full;
        QVERIFY(!d.StoreFields(1, {{2, QString(4000, u'f')}}));
        QVERIFY(!d.InTransaction([&] { return d.StoreFields(2, {{2, QString(4000, u'g')}}); }));
    }
    QVERIFY(holds("a full disk"));
    // The disk fills up as the file grows, once the commit has written into
    // it: SQLite undoes what reached the file, which changes it again.
    QVERIFY(d.StoreFields(0, {{2, QString(30000, u'n')}}));
    for (bool inTransaction : {false, true}) {
        const QByteArray before = FileBytes(m_path);
        {
            FullDisk full(rlim_t(QFileInfo(m_path).size()));
            auto grow = [&] { return d.StoreFields(1, {{2, QString(40000, u'g')}}); };
            QVERIFY(!(inTransaction ? d.InTransaction(grow) : grow()));
        }
        QCOMPARE(FileBytes(m_path), before);
        QVERIFY(holds(inTransaction ? "a full disk under a growing transaction" : "a full disk under a growing file"));
    }
    {
        HeldLock lock(m_path, LockKind::Writing);
        QVERIFY(lock.held());
        QVERIFY(!d.StoreFields(1, {{2, QStringLiteral("locked")}}));
    }
    QVERIFY(holds("another program's lock"));
    const auto writable = QFile::permissions(m_path);
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner));
    QVERIFY(!d.StoreFields(1, {{2, QStringLiteral("read-only")}}));
    QVERIFY(QFile::setPermissions(m_path, writable));
    QVERIFY(holds("the file made read-only"));

    QVERIFY2(d.StoreFields(4, {{1, QStringLiteral("END")}}), qPrintable(d.ErrorText()));
    QVERIFY(d.InTransaction([&] { return d.StoreFields(3, {{1, QStringLiteral("INC")}}); }));
    QVERIFY(holds("the last stores"));
    QCOMPARE(RawQuery(m_path, QStringLiteral("SELECT \"X-axis\" FROM Prog WHERE Pos > 2 ORDER BY Pos")),
             (QStringList{"INC", "END"}));
    d.UnpinStores();
}

QTEST_MAIN(TestDataControl)
#include "test_datacontrol.moc"
