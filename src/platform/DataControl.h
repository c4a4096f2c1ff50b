#pragma once
// Our data control and record set over SQLite (Qt Sql): the members the
// program's windows use on a database table, and the creation and checking of
// the database files the program keeps beside itself.
//
// A table is a list of records in a fixed order; record n is the row whose
// position column ("Pos", not one of the record's fields) holds n. Records
// are never added or deleted by the program. Every field is text.
//
// One connection per database file, shared by every data control on it, so a
// record stored through one control is what any other control reads when it
// positions on that record. A control keeps no copy of the records: reading
// a field reads the stored record (the current record is cached until the
// next positioning or store).
//
// Failures never throw and never crash: a member that cannot do its work
// returns false (or an empty text) and leaves the reason in ErrorText().
// A refusal lasts as long as its cause: a file replaced, removed or made
// writable (or read-only, its file system too) since it was opened is
// opened anew at the next read or store, so what is read and stored is the
// file now under the name; one whose table no longer has the fields and
// records opened is refused until the control is refreshed.
//
// Stored means stored where the program reads: a store, or a transaction's
// commit, that finds another file under the name than the one it went to,
// or none, is refused with that cause ("The database file ... no longer
// exists", "... was replaced by another file"), also when it was already
// written into the file that has gone. A file another program changed in
// place (a copy written over it, another program's store) since this
// program last wrote or read it is opened anew before the next read or
// store, so that nothing is read from or written over what it held before;
// a transaction it changed under is not committed ("... was changed by
// another program").

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a database file must hold: one table, its fields in order, and the
// fixed number of records it is created with.
struct TableSchema {
    QString table;
    QStringList fields;
    int records = 0;
    // Whether a table with more records than `records` is sound (the extra
    // ones are left alone), or the count must be exact.
    bool moreRecordsAllowed = false;
    // The text of field `field` of record `pos` in a new table ("" if unset).
    std::function<QString(int pos, int field)> seed;
};

// Makes sure the file at `path` holds the tables: a missing file (and its
// folder) is created with every table seeded; a missing table in a file
// that exists is NOT created. Nothing when the file is sound, else a message
// naming the file and what is wrong with it (not a database, table missing,
// wrong record count, field missing); nothing is written to a damaged file.
std::optional<QString> EnsureDatabase(const QString &path, const std::vector<TableSchema> &tables);

// Drops the shared connection of a file (tests use it before they remove or
// damage a file; the next access opens it again).
void CloseDatabase(const QString &path);

// What a reader keeps to know later whether the file still holds what it
// read: another program's store into the file, a copy written over it, or
// another file put under its name, gives a new mark; this program's own
// stores do not.
struct ContentMark {
    int connection = 0;
    qint64 version = 0;
    bool operator==(const ContentMark &) const = default;
};

// Why stores pinned to one file are not where the program reads: the
// cause, naming the file, and whether the file still stands under its name
// but another program changed it in place since (what went into it may no
// longer be there), rather than having left the name.
struct PinnedLoss {
    QString cause;
    bool changedInPlace = false;
    bool isEmpty() const { return cause.isEmpty(); }
};

class Recordset;

class DataControl
{
public:
    DataControl();
    ~DataControl();
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;

    QString DatabaseName;   // full path of the database file
    QString RecordSource;   // table name

    // Opens (or opens again) the table named by DatabaseName and
    // RecordSource and makes record 0 current. False when the file or the
    // table cannot be read; Recordset() then holds no records.
    bool Refresh();
    // Stores pending changes of the current record (an Edit not yet Updated).
    bool UpdateRecord();

    bool IsOpen() const;
    Recordset &recordset();

    // Every record of the table in order, field texts in field order (the
    // bound grids fill themselves from this). Empty on failure.
    std::vector<QStringList> ReadAll() const;
    // The same with only these fields (by index), in the order given: one
    // forward-only statement, made once. Empty when an index is out of range.
    std::vector<QStringList> ReadAll(const QList<int> &fields) const;

    // Stores `fields` (field index, text) of record `pos` without making it
    // the current record, so that a writer who knows the record's number
    // reads only the fields it names, not the whole record. As with Edit and
    // Update, only the fields whose text changes are stored. False, and
    // nothing stored, when `pos` or a field index is out of range or the
    // store is refused (a transaction around it fails then too).
    bool StoreFields(int pos, const std::vector<std::pair<int, QString>> &fields);

    // Runs `work` inside one transaction of the file: committed when it
    // returns true, rolled back (and false returned) otherwise or when a
    // store inside it failed.
    bool InTransaction(const std::function<bool()> &work);

    // Pins the stores to one file: those of a writer whose stores span many
    // commits (an upload's registers) must all land in the file the first
    // of them went to, and stay there. From the first store after
    // PinStores() on, a store that finds another file under the name, or
    // none, or the file changed in place by another program, is refused
    // with that cause rather than following the name, and PinnedFileGone()
    // says it. Pins nest; the last UnpinStores() lets the stores follow the
    // name again (a refusal lasts only as long as its cause).
    void PinStores();
    void UnpinStores();
    // Why what was stored under the pin is not where the program reads;
    // empty while it is, or when nothing is pinned or stored yet.
    PinnedLoss PinnedFileGone() const;

    // The file's mark now; nothing when it cannot be asked (the file
    // missing or replaced by one of another shape, or held whole by another
    // program: that lock is not waited out for a mark).
    std::optional<ContentMark> Mark() const;

    QString ErrorText() const;

private:
    std::unique_ptr<Recordset> m_rs;
};

class Recordset
{
public:
    int RecordCount() const;
    QStringList FieldNames() const;

    // Current record, from 0; -1 when there is none.
    int AbsolutePosition() const { return m_pos; }
    // Makes record n current; false (and the current record unchanged) when
    // n is outside the table.
    bool setAbsolutePosition(int n);
    void MoveFirst();
    void MoveNext();      // past the last record: EOF
    void MoveLast();
    bool EOF_() const;    // no current record after MoveNext past the end

    // Field of the current record by name or by index; "" when there is no
    // such field or no current record.
    QString Field(const QString &name) const;
    QString Field(int index) const;

    // Edit, assign fields, Update: the record is stored at once. Assigning
    // without Edit or to an unknown field is refused (false).
    void Edit();
    bool setField(const QString &name, const QString &value);
    bool setField(int index, const QString &value);
    bool Update();
    void CancelUpdate();

    // Stores values[i] into field fields[i] of record n at once, without
    // making it current (a bulk write needs no read first). False, and
    // nothing stored, when n or an index is out of range or the store fails.
    bool Store(int n, const QList<int> &fields, const QStringList &values);
    bool EditPending() const { return m_editing; }

    QString ErrorText() const { return m_error; }

private:
    friend class DataControl;
    bool open(const QString &path, const QString &table);
    void close();
    // The file's connection is open (opened anew when the file changed) and
    // holds the table as it was opened; false, with the reason kept, else.
    bool usable();
    // The file the pinned stores went to (if any) still stands under the
    // name; false, with the cause kept, else.
    bool pinHolds();
    // A store may go out now: the table is open and usable(), and the pin
    // holds.
    bool storable();
    // After a store or a commit: the file it went to still stands under
    // the name (and the pin notes it); false, with the cause kept, else.
    bool storedWhereRead();
    bool load(int pos);
    bool readRecord(int pos, const QString &sql, int count, QStringList *values);
    bool write(int pos, const QList<int> &fields, const QStringList &values);
    bool storeFields(int pos, const std::vector<std::pair<int, QString>> &fields);

    QString m_path;
    QString m_table;
    QStringList m_fields;
    int m_count = 0;
    int m_serial = 0;     // the connection the table was last checked on
    int m_pos = -1;
    bool m_eof = true;
    // Statements of this table, made once per open.
    QString m_selectSql;
    std::map<QList<int>, QString> m_selectSomeSql;   // by the fields read
    std::map<QList<int>, QString> m_updateSql;   // by the fields an update changes
    QStringList m_values;     // the current record
    QStringList m_pending;    // values being edited
    bool m_editing = false;
    QString m_error;
    int m_pinDepth = 0;
    // The file the pinned stores went to (device and inode), and how many
    // changes by another program had been seen in it then.
    struct Pinned {
        std::pair<quint64, quint64> file;
        int changesSeen = 0;
    };
    std::optional<Pinned> m_pinned;
    // Why a pinned store is refused, or none.
    PinnedLoss pinLoss() const;
};
