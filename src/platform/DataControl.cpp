#include "platform/DataControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPosColumn = QStringLiteral("Pos");
constexpr int kBusyTimeoutMs = 2000;

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString fieldList(const QStringList &fields)
{
    QStringList q;
    q.reserve(fields.size());
    for (const QString &f : fields)
        q << quoted(f);
    return q.join(u',');
}

// Which file stands under a name, whether it may be written, and what it
// holds as far as the file system tells. Its owner may not write it, or
// nobody may (a read-only file system, an immutable file): a file SQLite
// could not open for writing it opens read-only, and keeps so; once it may
// be written again, its connection is opened anew. Its size and time of
// change tell another program's write even where SQLite would not see it:
// a copy written over the file whose header happens to match the one SQLite
// read keeps SQLite's cache of the old pages in use.
struct FileMark {
    dev_t device = 0;
    ino_t inode = 0;
    bool readOnly = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileMark &) const = default;
};

std::optional<FileMark> fileMark(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    return FileMark{st.st_dev, st.st_ino, !(st.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0,
                    qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Which file it is, whatever may be done to it: a file made read-only or
// writable is the same file, one renamed over it is another.
using FileId = std::pair<quint64, quint64>;
FileId idOf(const FileMark &m)
{
    return {quint64(m.device), quint64(m.inode)};
}

// The same file, written since `before` by someone.
bool changedInPlace(const FileMark &now, const FileMark &before)
{
    return idOf(now) == idOf(before) && (now.size != before.size || now.modifiedNs != before.modifiedNs);
}

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Empty while `file` stands under `path` (`now` is what does); else why
// what went into it is not where the program reads: nothing stands there
// now (removed, moved away), or another file does.
QString goneFrom(const QString &path, const std::optional<FileMark> &now, const FileId &file)
{
    if (now && idOf(*now) == file)
        return {};
    return now ? QStringLiteral("The database file %1 was replaced by another file").arg(nativeName(path))
               : QStringLiteral("The database file %1 no longer exists").arg(nativeName(path));
}

QString goneFrom(const QString &path, const FileId &file)
{
    return goneFrom(path, fileMark(path), file);
}

QString changedByOthers(const QString &path)
{
    return QStringLiteral("The database file %1 was changed by another program").arg(nativeName(path));
}

// The shared connection of each file, what a transaction on it noted, and
// the statements prepared on it (kept, since a record is read and stored
// thousands of times in a row by a bulk command).
struct Connection {
    QString name;
    // The file it was opened on, whether it was opened read-only, and its
    // size and time as this program last wrote or found them.
    FileMark opened;
    // Each opening of a file gets a new one, so that a record set opened on
    // an earlier connection knows to look at its table again.
    int serial = 0;
    int transactionDepth = 0;
    bool storeFailed = false;
    // SQLite's count of changes by others, as last asked before a store,
    // and asked anew after a write of this program's own failed (the failure
    // resets SQLite's cache, which counts as such a change).
    std::optional<qint64> dataVersion;
    // The bytes of the file's header that SQLite compares, before it uses
    // its cache, with the ones it last read or wrote (the change counter
    // and the page counts), as this program last wrote or found them.
    QByteArray versionBytes;
    // Another program changed the file in place and left those bytes as they
    // were: SQLite's cache still holds what it held before, so the file is
    // opened anew.
    bool stale = false;
    // A write of its own failed on the way to the file (see ownWriteFailed).
    bool ownWriteFailed = false;
    std::map<QString, QSqlQuery> prepared;
};

std::map<QString, Connection> &connections()
{
    static std::map<QString, Connection> map;
    return map;
}

// How many changes by another program were seen in each file, for the stores
// pinned to it; kept over the openings of the file.
std::map<QString, int> &changesSeen()
{
    static std::map<QString, int> map;
    return map;
}

int changesSeenIn(const QString &key)
{
    const auto it = changesSeen().find(key);
    return it == changesSeen().end() ? 0 : it->second;
}

// The bytes of the header at `path` that SQLite compares (see
// Connection::versionBytes); empty when they cannot be read.
QByteArray versionBytes(const QString &path)
{
    constexpr qint64 kOffset = 24;
    constexpr qint64 kLength = 16;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !f.seek(kOffset))
        return {};
    const QByteArray bytes = f.read(kLength);
    return bytes.size() == kLength ? bytes : QByteArray();
}

// The file of `c` is as this program left it or has now found it.
void noteFileAsFound(const QString &key, Connection &c, const FileMark &now)
{
    c.opened.size = now.size;
    c.opened.modifiedNs = now.modifiedNs;
    c.versionBytes = versionBytes(key);
}

// Another program changed the file of `c` in place (`now` is what it is
// now): counted, and, where SQLite would not see it, the file is opened
// anew at its next use outside a transaction.
void noteChangeByOthers(const QString &key, Connection &c, const FileMark &now)
{
    ++changesSeen()[key];
    const QByteArray before = c.versionBytes;
    noteFileAsFound(key, c, now);
    if (c.versionBytes == before)
        c.stale = true;
}

QString keyOf(const QString &path)
{
    // Asked for every statement: the answer for the last path is kept.
    static QString lastPath, lastKey;
    if (path != lastPath || lastKey.isEmpty()) {
        lastKey = QFileInfo(path).absoluteFilePath();
        lastPath = path;
    }
    return lastKey;
}

// What SQLite itself says of a failure, without the driver's words around it.
QString sqliteText(const QSqlError &e)
{
    const QString own = e.databaseText().trimmed();
    return own.isEmpty() ? e.text().trimmed() : own;
}

// A file its owner may not write is opened read-only, whoever runs the
// program: a store into it is then refused as for every other user.
bool markedReadOnly(const QString &path)
{
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

void dropConnection(const QString &key);

// SQLITE_BUSY or SQLITE_LOCKED: another connection holds a lock the
// statement needs, and the busy timeout ran out waiting for it. Such a file
// is in use, not damaged: once the lock goes, it reads and checks as before.
bool lockedOut(const QSqlError &e)
{
    constexpr int kBusy = 5;
    constexpr int kLocked = 6;
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return e.isValid() && (code == kBusy || code == kLocked);
}

const QString kInUse = QStringLiteral("it is in use by another program");

// Why a check or an open failed, said of the file ("it ...").
QString checkFailure(const QSqlError &e)
{
    return lockedOut(e) ? kInUse + QStringLiteral(" (SQLite: %1)").arg(sqliteText(e)) : sqliteText(e);
}

// Why a read failed, naming the file when another program holds it.
QString readFailure(const QString &path, const QSqlError &e)
{
    if (!lockedOut(e))
        return sqliteText(e);
    return QStringLiteral("the database file %1 is in use by another program (SQLite: %2)")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), sqliteText(e));
}

// The reason a store was refused: a sentence naming the file, with why when
// it is known (read-only, in use, full), and SQLite's own text on a line of
// its own.
QString storeRefusal(const QString &path, const QSqlError &e)
{
    constexpr int kReadOnly = 8;   // SQLITE_READONLY and its extended codes
    constexpr int kFull = 13;      // SQLITE_FULL
    constexpr int kCantOpen = 14;  // SQLITE_CANTOPEN: the journal could not be made
    const int code = e.nativeErrorCode().toInt() & 0xff;
    const QFileInfo file(path);
    const bool folderWritable = QFileInfo(file.absolutePath()).isWritable();
    const bool fileWritable = file.isWritable() && !markedReadOnly(path);
    QString why;
    if (code == kReadOnly)
        why = !fileWritable || folderWritable ? QStringLiteral("it is read-only")
                                              : QStringLiteral("its folder is read-only");
    else if (code == kCantOpen && !folderWritable)
        why = QStringLiteral("its folder is read-only");
    else if (lockedOut(e))
        why = kInUse;
    else if (code == kFull)
        why = QStringLiteral("the disk is full");
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    if (why.isEmpty())
        return QStringLiteral("The database file %1 cannot be written.\nSQLite: %2").arg(name, sqliteText(e));
    return QStringLiteral("The database file %1 cannot be written: %2.\nSQLite: %3").arg(name, why, sqliteText(e));
}

// Opens the file's connection once; later calls return it. A connection
// whose file has since been replaced, removed, made writable or read-only,
// or written by another program is let go first and the file opened anew
// (not inside a transaction, which ends on the connection it began on): a
// refusal lasts as long as its cause, and what is read and stored is the
// file that now stands under the name, never SQLite's cache of what it held
// before. An invalid database when the file cannot be opened.
QSqlDatabase connectionOf(const QString &path, QString *error, Connection **record = nullptr)
{
    const QString key = keyOf(path);
    auto it = connections().find(key);
    const std::optional<FileMark> now = fileMark(key);
    if (it != connections().end() && it->second.transactionDepth == 0) {
        if (now && changedInPlace(*now, it->second.opened))
            noteChangeByOthers(key, it->second, *now);
        if (it->second.stale || now != it->second.opened) {
            dropConnection(key);
            it = connections().end();
        }
    }
    if (it == connections().end()) {
        // A file that vanished must not be created again, empty, by opening it.
        if (!now) {
            if (error)
                *error = QStringLiteral("it does not exist");
            return QSqlDatabase();
        }
        static int serial = 0;
        Connection c;
        c.serial = ++serial;
        c.name = QStringLiteral("zt-db-%1").arg(c.serial);
        c.opened = *now;
        c.versionBytes = versionBytes(key);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.name);
        db.setDatabaseName(key);
        // A lock another program holds for a moment is waited out, for 2 s
        // at most; a longer one fails the step, told as in use.
        const QString timeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        db.setConnectOptions(now->readOnly ? timeout + QStringLiteral(";QSQLITE_OPEN_READONLY") : timeout);
        if (!db.open()) {
            if (error)
                *error = checkFailure(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(c.name);
            return QSqlDatabase();
        }
        // Every store is its own commit; the disk need not be synced for each.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // Nothing of a transaction reaches the file before its commit: a file
        // another program wrote over meanwhile is left as that program left
        // it when the transaction is refused and rolled back.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_spill=OFF"));
        it = connections().emplace(key, c).first;
    }
    if (record)
        *record = &it->second;
    return QSqlDatabase::database(it->second.name, false);
}

// The statement `sql` prepared once on the file's open connection (the
// record set checked it just before); nullptr when there is none or the
// statement cannot be prepared (`error` says why, as a store's refusal when
// `forStore`).
QSqlQuery *preparedQuery(const QString &path, const QString &sql, QString *error, bool forStore = false)
{
    const auto found = connections().find(keyOf(path));
    if (found == connections().end()) {
        if (error)
            *error = QStringLiteral("no database is open");
        return nullptr;
    }
    Connection *c = &found->second;
    QSqlDatabase db = QSqlDatabase::database(c->name, false);
    auto it = c->prepared.find(sql);
    if (it == c->prepared.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            if (error)
                *error = forStore ? storeRefusal(path, q.lastError()) : readFailure(path, q.lastError());
            return nullptr;
        }
        it = c->prepared.emplace(sql, std::move(q)).first;
    }
    return &it->second;
}

// SQLite's count of the changes others made to the file, asked on its open
// connection; nothing when it cannot be asked. Unless `wait`, a lock another
// program holds is not waited out for it.
std::optional<qint64> dataVersionOf(const QString &path, bool wait)
{
    QSqlQuery *ask = preparedQuery(path, QStringLiteral("PRAGMA data_version"), nullptr);
    if (!ask)
        return std::nullopt;
    // Set anew each time: SQLite applies a busy timeout when the pragma is
    // prepared, not when a prepared one runs again.
    auto setTimeout = [&](int ms) {
        QSqlQuery q(QSqlDatabase::database(connections().find(keyOf(path))->second.name, false));
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    };
    if (!wait)
        setTimeout(0);
    std::optional<qint64> version;
    if (ask->exec() && ask->next())
        version = ask->value(0).toLongLong();
    ask->finish();
    if (!wait)
        setTimeout(kBusyTimeoutMs);
    return version;
}

// Before a store outside a transaction: a change another program made to
// the file since the last is counted (SQLite has let go of its cache of it).
// A lock another program holds is not waited out for it: the store waits
// for it, and that program's change is seen by the file's time.
void noteDataVersion(const QString &key, Connection &c)
{
    if (c.transactionDepth > 0 || c.stale)
        return;
    const std::optional<qint64> now = dataVersionOf(key, false);
    if (!now)
        return;
    if (c.dataVersion && *c.dataVersion != *now)
        ++changesSeen()[key];
    c.dataVersion = now;
}

// SQLITE_IOERR or SQLITE_FULL: a write of this program's own failed on the
// way to the file. What it wrote of it and undid, and SQLite's cache reset
// by the failure, are no other program's change.
bool ownWriteFailed(const QSqlError &e)
{
    constexpr int kIoErr = 10;
    constexpr int kFull = 13;
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return e.isValid() && (code == kIoErr || code == kFull);
}

// Once such a failure has ended (its transaction rolled back): the file as
// it is now is what this program left. SQLite may undo what reached the
// file only at its next read (a commit that failed half-way leaves its
// journal to be played back): one is made first.
void afterOwnWriteFailed(const QString &key, Connection &c)
{
    c.ownWriteFailed = false;
    if (c.stale)
        return;
    c.dataVersion = dataVersionOf(key, true);
    if (const std::optional<FileMark> now = fileMark(key); now && idOf(*now) == idOf(c.opened))
        noteFileAsFound(key, c, *now);
}

// The name of the i-th value of a store. Values are bound by name, with the
// names made once: Qt makes a name of its own for every value bound by
// position, which a bulk store of thousands of records pays for each value.
const QString &valueName(int i)
{
    static QStringList names;
    while (names.size() <= i)
        names << QStringLiteral(":v%1").arg(names.size());
    return names[i];
}

const QString kPosName = QStringLiteral(":pos");

// Every field is text; an unset text is stored as the empty text, never NULL.
QString textValue(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QString cannotUse(const QString &path, const QString &why)
{
    return QStringLiteral("The database file %1 cannot be used: %2.").arg(QDir::toNativeSeparators(path), why);
}

// Field names of a table in their stored order, without the position
// column; nothing when the table does not exist or cannot be read.
std::optional<QStringList> tableFields(QSqlDatabase &db, const QString &table, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
        if (error)
            *error = checkFailure(q.lastError());
        return std::nullopt;
    }
    QStringList fields;
    bool hasPos = false;
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (name == kPosColumn)
            hasPos = true;
        else
            fields << name;
    }
    // A read that stops early is no list of fields.
    if (q.lastError().isValid()) {
        if (error)
            *error = checkFailure(q.lastError());
        return std::nullopt;
    }
    if (!hasPos) {
        if (error)
            *error = fields.isEmpty() ? QStringLiteral("table %1 is missing").arg(table)
                                      : QStringLiteral("table %1 has no record positions").arg(table);
        return std::nullopt;
    }
    return fields;
}

// Whether the positions of the table are exactly the whole numbers
// 0 .. count-1, each once; the count. A position such as 51.5 would make one
// register missing for a read by number and another row appear in its place
// for a read in order.
std::optional<int> recordCount(QSqlDatabase &db, const QString &table, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*), MIN(%1), MAX(%1), COUNT(DISTINCT %1), "
                               "TOTAL(typeof(%1) <> 'integer') FROM %2")
                    .arg(quoted(kPosColumn), quoted(table)))
        || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? checkFailure(q.lastError())
                                             : QStringLiteral("table %1 cannot be counted").arg(table);
        return std::nullopt;
    }
    const int count = q.value(0).toInt();
    if (count == 0)
        return 0;
    if (q.value(4).toDouble() != 0) {
        if (error)
            *error = QStringLiteral("the records of table %1 are not numbered 0 to %2: a position is not a whole number")
                         .arg(table)
                         .arg(count - 1);
        return std::nullopt;
    }
    if (q.value(1).toLongLong() != 0 || q.value(2).toLongLong() != count - 1 || q.value(3).toInt() != count) {
        if (error)
            *error = QStringLiteral("the records of table %1 are not numbered 0 to %2").arg(table).arg(count - 1);
        return std::nullopt;
    }
    return count;
}

// SQLite's own check of the file: nothing when it calls the file "ok", else
// why the file cannot be used: not a database, damaged (SQLite's first
// complaint), or in use (a lock kept the check from reading it: that file is
// not called damaged). The quick check does not compare an index with its
// table, so a file that holds an index gets the whole check.
std::optional<QString> sqliteComplaint(QSqlDatabase &db)
{
    auto damaged = [](const QString &complaint) {
        if (complaint.contains(QStringLiteral("not a database"), Qt::CaseInsensitive))
            return QStringLiteral("it is not a database");
        return QStringLiteral("SQLite finds it damaged (%1)").arg(complaint);
    };
    auto failed = [&](const QSqlQuery &q, const QString &noAnswer) {
        const QSqlError e = q.lastError();
        if (!e.isValid())
            return damaged(noAnswer);
        return lockedOut(e) ? checkFailure(e) : damaged(sqliteText(e));
    };
    auto check = [&](const QString &pragma) -> std::optional<QString> {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(pragma) || !q.next())
            return failed(q, QStringLiteral("its check gives no answer"));
        QString answer = q.value(0).toString();
        if (answer == u"ok")
            return std::nullopt;
        // The first complaint may come after the name of the database.
        static const QString kIn = QStringLiteral("*** in database main ***");
        if (answer.startsWith(kIn))
            answer = answer.mid(kIn.size()).trimmed();
        return damaged(answer.section(u'\n', 0, 0).trimmed());
    };
    if (auto complaint = check(QStringLiteral("PRAGMA quick_check")))
        return complaint;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")) || !q.next())
        return failed(q, QStringLiteral("its tables cannot be listed"));
    if (q.value(0).toInt() > 0)
        return check(QStringLiteral("PRAGMA integrity_check"));
    return std::nullopt;
}

bool createTables(QSqlDatabase &db, const std::vector<TableSchema> &tables, QString *error)
{
    QSqlQuery q(db);
    if (!db.transaction()) {
        *error = sqliteText(db.lastError());
        return false;
    }
    for (const TableSchema &t : tables) {
        QStringList columns{quoted(kPosColumn) + QStringLiteral(" INTEGER PRIMARY KEY")};
        for (const QString &f : t.fields)
            columns << quoted(f) + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.table), columns.join(u',')))) {
            *error = sqliteText(q.lastError());
            db.rollback();
            return false;
        }
        QStringList marks(t.fields.size() + 1, QStringLiteral("?"));
        q.prepare(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (%4)")
                      .arg(quoted(t.table), quoted(kPosColumn), fieldList(t.fields), marks.join(u',')));
        for (int pos = 0; pos < t.records; ++pos) {
            q.bindValue(0, pos);
            for (int f = 0; f < t.fields.size(); ++f)
                q.bindValue(f + 1, textValue(t.seed ? t.seed(pos, f) : QString()));
            if (!q.exec()) {
                *error = sqliteText(q.lastError());
                db.rollback();
                return false;
            }
        }
    }
    if (!db.commit()) {
        *error = sqliteText(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

// A new file is built under a temporary name beside its place and renamed
// into it only when it is complete.
std::optional<QString> createDatabase(const QString &path, const std::vector<TableSchema> &tables)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return cannotUse(path, QStringLiteral("its folder cannot be made"));
    const QString temp = info.absoluteFilePath() + QStringLiteral(".new");
    QFile::remove(temp);
    QString error;
    {
        const QString name = QStringLiteral("zt-db-create");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(temp);
            if (!db.open())
                error = sqliteText(db.lastError());
            else if (createTables(db, tables, &error))
                error.clear();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (error.isEmpty() && !QFile::rename(temp, info.absoluteFilePath()))
        error = QStringLiteral("the new file cannot be put in place");
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return cannotUse(path, QStringLiteral("it cannot be created (%1)").arg(error));
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> EnsureDatabase(const QString &path, const std::vector<TableSchema> &tables)
{
    if (!QFileInfo::exists(path))
        return createDatabase(path, tables);
    QString error;
    QSqlDatabase db = connectionOf(path, &error);
    if (!db.isValid())
        return cannotUse(path, error);
    // The handle is let go before the connection is dropped, so that no
    // query is left on a removed connection.
    auto refuse = [&](const QString &why) {
        db = QSqlDatabase();
        CloseDatabase(path);
        return cannotUse(path, why);
    };
    // A file SQLite itself finds damaged would give nothing or a wrong
    // record on some read, and a store into it could damage it further.
    if (const auto complaint = sqliteComplaint(db))
        return refuse(*complaint);
    for (const TableSchema &t : tables) {
        const auto fields = tableFields(db, t.table, &error);
        if (!fields) {
            if (error.contains(QStringLiteral("not a database"), Qt::CaseInsensitive)
                || error.contains(QStringLiteral("malformed"), Qt::CaseInsensitive))
                error = QStringLiteral("it is not a database");
            return refuse(error);
        }
        for (const QString &f : t.fields)
            if (!fields->contains(f))
                return refuse(QStringLiteral("field %1 of table %2 is missing").arg(f, t.table));
        const auto count = recordCount(db, t.table, &error);
        if (!count)
            return refuse(error);
        if (*count < t.records || (*count > t.records && !t.moreRecordsAllowed))
            return refuse(QStringLiteral("table %1 holds %2 records instead of %3")
                              .arg(t.table)
                              .arg(*count)
                              .arg(t.records));
    }
    return std::nullopt;
}

void CloseDatabase(const QString &path)
{
    dropConnection(keyOf(path));
}

namespace {
void dropConnection(const QString &key)
{
    const auto it = connections().find(key);
    if (it == connections().end())
        return;
    const QString name = it->second.name;
    // Prepared statements go before their connection does.
    it->second.prepared.clear();
    connections().erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

// ---- DataControl ----------------------------------------------------------

DataControl::DataControl() : m_rs(std::make_unique<Recordset>()) {}

DataControl::~DataControl() = default;

bool DataControl::Refresh()
{
    m_rs->close();
    return m_rs->open(DatabaseName, RecordSource);
}

bool DataControl::UpdateRecord()
{
    return !m_rs->EditPending() || m_rs->Update();
}

bool DataControl::IsOpen() const
{
    return !m_rs->m_table.isEmpty();
}

Recordset &DataControl::recordset()
{
    return *m_rs;
}

std::vector<QStringList> DataControl::ReadAll() const
{
    QList<int> all(m_rs->m_fields.size());
    std::iota(all.begin(), all.end(), 0);
    return ReadAll(all);
}

std::vector<QStringList> DataControl::ReadAll(const QList<int> &fields) const
{
    std::vector<QStringList> rows;
    if (!IsOpen())
        return rows;
    QStringList names;
    names.reserve(fields.size());
    for (int f : fields) {
        if (f < 0 || f >= m_rs->m_fields.size()) {
            m_rs->m_error = QStringLiteral("table %1 has no field %2").arg(m_rs->m_table).arg(f);
            return rows;
        }
        names << m_rs->m_fields[f];
    }
    if (!m_rs->usable())
        return rows;
    QString error;
    QSqlQuery *q = preparedQuery(m_rs->m_path,
                                 QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                     .arg(fieldList(names), quoted(m_rs->m_table), quoted(kPosColumn)),
                                 &error);
    if (!q || !q->exec()) {
        m_rs->m_error = q ? readFailure(m_rs->m_path, q->lastError()) : error;
        return rows;
    }
    const int n = int(fields.size());
    rows.reserve(size_t(m_rs->m_count));
    while (q->next()) {
        QStringList row;
        row.reserve(n);
        for (int f = 0; f < n; ++f)
            row << q->value(f).toString();
        rows.push_back(std::move(row));
    }
    // A read that stopped early (a damaged page) is no table.
    const QSqlError stopped = q->lastError();
    q->finish();
    if (stopped.isValid()) {
        m_rs->m_error = readFailure(m_rs->m_path, stopped);
        rows.clear();
    } else if (int(rows.size()) != m_rs->m_count) {
        m_rs->m_error = QStringLiteral("table %1 gives %2 of its %3 records").arg(m_rs->m_table).arg(rows.size()).arg(m_rs->m_count);
        rows.clear();
    }
    return rows;
}

bool DataControl::StoreFields(int pos, const std::vector<std::pair<int, QString>> &fields)
{
    return m_rs->storeFields(pos, fields);
}

bool DataControl::InTransaction(const std::function<bool()> &work)
{
    if (!m_rs->storable())
        return false;
    Connection *c = &connections().find(keyOf(m_rs->m_path))->second;
    QSqlDatabase db = QSqlDatabase::database(c->name, false);
    // Inside a transaction already: the outer one decides.
    if (c->transactionDepth > 0) {
        ++c->transactionDepth;
        const bool ok = work() && !c->storeFailed;
        --c->transactionDepth;
        if (!ok)
            c->storeFailed = true;
        return ok;
    }
    if (!db.transaction()) {
        m_rs->m_error = storeRefusal(m_rs->m_path, db.lastError());
        return false;
    }
    c->storeFailed = false;
    c->transactionDepth = 1;
    bool ok = work() && !c->storeFailed;
    // Committed into a file that has left the name, nothing would be where
    // the program reads; committed into one another program wrote over
    // meanwhile, its pages would be mixed with that program's. Rolled back
    // instead, with the cause.
    if (ok) {
        const QString key = keyOf(m_rs->m_path);
        const std::optional<FileMark> now = fileMark(key);
        QString why = goneFrom(m_rs->m_path, now, idOf(c->opened));
        if (why.isEmpty() && changedInPlace(*now, c->opened)) {
            noteChangeByOthers(key, *c, *now);
            // Rolled back on its connection, the transaction's pages must
            // not stand for what the file holds.
            c->stale = true;
            why = changedByOthers(m_rs->m_path);
        }
        if (!why.isEmpty()) {
            m_rs->m_error = why + u'.';
            ok = false;
        }
    }
    ok = ok && m_rs->pinHolds();
    c->transactionDepth = 0;
    c->storeFailed = false;
    // Committed by a statement of its own: the driver's commit does not
    // keep SQLite's code of a failure, which says why it failed.
    if (QSqlQuery commit(db); ok && !commit.exec(QStringLiteral("COMMIT"))) {
        m_rs->m_error = storeRefusal(m_rs->m_path, commit.lastError());
        c->ownWriteFailed = c->ownWriteFailed || ownWriteFailed(commit.lastError());
        ok = false;
    }
    // Gone just as it was committed: not stored where the program reads.
    ok = ok && m_rs->storedWhereRead();
    if (!ok) {
        db.rollback();
        if (c->ownWriteFailed)
            afterOwnWriteFailed(keyOf(m_rs->m_path), *c);
        // Let go before the record is read again, which may open the file
        // anew (and drop this connection) now that the transaction is over.
        db = QSqlDatabase();
        // The current record may hold values that were just rolled back;
        // why the transaction failed is what stays told.
        m_rs->m_editing = false;
        const QString why = m_rs->m_error;
        if (m_rs->m_pos >= 0)
            m_rs->load(m_rs->m_pos);
        m_rs->m_error = why;
    }
    return ok;
}

void DataControl::PinStores()
{
    ++m_rs->m_pinDepth;
}

void DataControl::UnpinStores()
{
    if (m_rs->m_pinDepth > 0 && --m_rs->m_pinDepth == 0)
        m_rs->m_pinned.reset();
}

PinnedLoss DataControl::PinnedFileGone() const
{
    if (m_rs->m_pinDepth == 0 || !m_rs->m_pinned || m_rs->m_path.isEmpty())
        return {};
    // Another program may have written the file since the last store.
    const QString key = keyOf(m_rs->m_path);
    if (const auto c = connections().find(key); c != connections().end() && c->second.transactionDepth == 0) {
        if (const std::optional<FileMark> now = fileMark(key); now && changedInPlace(*now, c->second.opened))
            noteChangeByOthers(key, c->second, *now);
        noteDataVersion(key, c->second);
    }
    return m_rs->pinLoss();
}

std::optional<ContentMark> DataControl::Mark() const
{
    if (!m_rs->usable())
        return std::nullopt;
    const Connection &c = connections().find(keyOf(m_rs->m_path))->second;
    // Asked at the operator's moves: a lock another program holds is not
    // waited out, the mark is unknown meanwhile.
    const std::optional<qint64> version = dataVersionOf(m_rs->m_path, false);
    if (!version)
        return std::nullopt;
    return ContentMark{c.serial, *version};
}

QString DataControl::ErrorText() const
{
    return m_rs->m_error;
}

// ---- Recordset ------------------------------------------------------------

bool Recordset::open(const QString &path, const QString &table)
{
    QString error;
    Connection *c = nullptr;
    QSqlDatabase db = connectionOf(path, &error, &c);
    if (!db.isValid() || !c) {
        m_error = error;
        return false;
    }
    const auto fields = tableFields(db, table, &error);
    const auto count = fields ? recordCount(db, table, &error) : std::nullopt;
    if (!fields || !count) {
        m_error = error;
        return false;
    }
    m_path = path;
    m_table = table;
    m_fields = *fields;
    m_count = *count;
    m_serial = c->serial;
    m_error.clear();
    if (m_count > 0)
        return load(0);
    m_pos = -1;
    m_eof = true;
    return true;
}

bool Recordset::usable()
{
    if (m_table.isEmpty()) {
        m_error = QStringLiteral("no table is open");
        return false;
    }
    QString error;
    Connection *c = nullptr;
    QSqlDatabase db = connectionOf(m_path, &error, &c);
    if (!db.isValid() || !c) {
        m_error = cannotUse(m_path, error);
        return false;
    }
    if (c->serial == m_serial)
        return true;
    // Opened anew: the file under the name may be another one.
    const auto fields = tableFields(db, m_table, &error);
    const auto count = fields ? recordCount(db, m_table, &error) : std::nullopt;
    if (!fields || !count) {
        m_error = cannotUse(m_path, error);
        return false;
    }
    if (*fields != m_fields || *count != m_count) {
        m_error = cannotUse(m_path, QStringLiteral("it was replaced by a file whose table %1 has other fields or "
                                                   "records than the one opened")
                                        .arg(m_table));
        return false;
    }
    m_serial = c->serial;
    return true;
}

PinnedLoss Recordset::pinLoss() const
{
    if (m_pinDepth == 0 || !m_pinned)
        return {};
    if (QString gone = goneFrom(m_path, m_pinned->file); !gone.isEmpty())
        return {gone, false};
    if (changesSeenIn(keyOf(m_path)) != m_pinned->changesSeen)
        return {changedByOthers(m_path), true};
    return {};
}

bool Recordset::pinHolds()
{
    // Checked before the connection may be opened anew on what now stands
    // under the name.
    const PinnedLoss loss = pinLoss();
    if (loss.isEmpty())
        return true;
    m_error = loss.cause + u'.';
    return false;
}

bool Recordset::storable()
{
    if (m_table.isEmpty()) {
        m_error = QStringLiteral("no table is open");
        return false;
    }
    if (!pinHolds() || !usable())
        return false;
    // Outside a transaction, another program's change since the last store
    // is looked for now (inside one, its start did).
    const auto c = connections().find(keyOf(m_path));
    if (c == connections().end() || c->second.transactionDepth > 0)
        return true;
    noteDataVersion(c->first, c->second);
    return pinHolds();
}

bool Recordset::storedWhereRead()
{
    const auto c = connections().find(keyOf(m_path));
    if (c == connections().end())
        return false;
    Connection &conn = c->second;
    const FileId stored = idOf(conn.opened);
    const std::optional<FileMark> now = fileMark(c->first);
    if (const QString gone = goneFrom(m_path, now, stored); !gone.isEmpty()) {
        m_error = gone + QStringLiteral(": what was stored went to a file that has gone.");
        return false;
    }
    // The file as this program's own store left it.
    noteFileAsFound(c->first, conn, *now);
    if (m_pinDepth > 0 && !m_pinned)
        m_pinned = Pinned{stored, changesSeenIn(c->first)};
    return true;
}

void Recordset::close()
{
    m_selectSql.clear();
    m_selectSomeSql.clear();
    m_updateSql.clear();
    m_path.clear();
    m_table.clear();
    m_fields.clear();
    m_values.clear();
    m_pending.clear();
    m_count = 0;
    m_serial = 0;
    m_pos = -1;
    m_eof = true;
    m_editing = false;
}

bool Recordset::load(int pos)
{
    if (m_selectSql.isEmpty())
        m_selectSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(fieldList(m_fields), quoted(m_table), quoted(kPosColumn));
    QStringList values;
    if (!readRecord(pos, m_selectSql, int(m_fields.size()), &values))
        return false;
    m_values = std::move(values);
    m_pos = pos;
    m_eof = false;
    return true;
}

// The `count` texts that `sql`, a SELECT by position, reads of record `pos`.
// False, with the reason kept, when the record is missing or the read fails.
bool Recordset::readRecord(int pos, const QString &sql, int count, QStringList *values)
{
    if (!usable())
        return false;
    QString error;
    QSqlQuery *q = preparedQuery(m_path, sql, &error);
    if (!q) {
        m_error = error;
        return false;
    }
    q->bindValue(0, pos);
    if (!q->exec() || !q->next()) {
        m_error = q->lastError().isValid() ? readFailure(m_path, q->lastError()) : QString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("record %1 of table %2 is missing").arg(pos).arg(m_table);
        q->finish();
        return false;
    }
    values->clear();
    values->reserve(count);
    for (int f = 0; f < count; ++f)
        *values << q->value(f).toString();
    q->finish();
    return true;
}

int Recordset::RecordCount() const
{
    return m_count;
}

QStringList Recordset::FieldNames() const
{
    return m_fields;
}

bool Recordset::setAbsolutePosition(int n)
{
    if (n < 0 || n >= m_count || m_table.isEmpty())
        return false;
    m_editing = false;
    return load(n);
}

void Recordset::MoveFirst()
{
    setAbsolutePosition(0);
}

void Recordset::MoveNext()
{
    if (m_eof)
        return;
    if (!setAbsolutePosition(m_pos + 1)) {
        m_editing = false;
        m_eof = true;
        m_pos = -1;
        m_values.clear();
    }
}

void Recordset::MoveLast()
{
    setAbsolutePosition(m_count - 1);
}

bool Recordset::EOF_() const
{
    return m_eof;
}

QString Recordset::Field(const QString &name) const
{
    return Field(int(m_fields.indexOf(name)));
}

QString Recordset::Field(int index) const
{
    const QStringList &values = m_editing ? m_pending : m_values;
    return index >= 0 && index < values.size() ? values[index] : QString();
}

void Recordset::Edit()
{
    if (m_pos < 0)
        return;
    m_pending = m_values;
    m_editing = true;
}

bool Recordset::setField(const QString &name, const QString &value)
{
    return setField(int(m_fields.indexOf(name)), value);
}

bool Recordset::setField(int index, const QString &value)
{
    if (!m_editing || index < 0 || index >= m_pending.size())
        return false;
    m_pending[index] = value;
    return true;
}

bool Recordset::Update()
{
    if (!m_editing)
        return false;
    m_editing = false;
    QList<int> changed;
    QStringList values;
    for (int f = 0; f < m_fields.size(); ++f)
        if (m_pending[f] != m_values[f]) {
            changed << f;
            values << m_pending[f];
        }
    if (changed.isEmpty())
        return true;
    if (!write(m_pos, changed, values)) {
        // Show what the record holds, not what failed to be stored; why
        // the store failed stays told.
        const QString why = m_error;
        load(m_pos);
        m_error = why;
        return false;
    }
    m_values = m_pending;
    return true;
}

bool Recordset::Store(int n, const QList<int> &fields, const QStringList &values)
{
    if (m_table.isEmpty() || n < 0 || n >= m_count) {
        m_error = QStringLiteral("record %1 is outside table %2").arg(n).arg(m_table);
        return false;
    }
    if (fields.size() != values.size()) {
        m_error = QStringLiteral("%1 values for %2 fields").arg(values.size()).arg(fields.size());
        return false;
    }
    for (int f : fields)
        if (f < 0 || f >= m_fields.size()) {
            m_error = QStringLiteral("table %1 has no field %2").arg(m_table).arg(f);
            return false;
        }
    if (fields.isEmpty())
        return true;
    if (!write(n, fields, values))
        return false;
    if (n == m_pos)
        for (int i = 0; i < fields.size(); ++i)
            m_values[fields[i]] = values[i];
    return true;
}

// One UPDATE of these fields of record `pos`, prepared once for each set of
// fields. A failure inside a transaction makes the transaction fail.
bool Recordset::write(int pos, const QList<int> &fields, const QStringList &values)
{
    QString &sql = m_updateSql[fields];
    if (sql.isEmpty()) {
        QStringList sets;
        for (int i = 0; i < fields.size(); ++i)
            sets << quoted(m_fields[fields[i]]) + QStringLiteral(" = ") + valueName(i);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                  .arg(quoted(m_table), sets.join(u','), quoted(kPosColumn), kPosName);
    }
    QString error;
    QSqlQuery *q = nullptr;
    if (!storable())
        error = m_error;
    else
        q = preparedQuery(m_path, sql, &error, true);
    bool ok = q != nullptr;
    if (ok) {
        for (int i = 0; i < fields.size(); ++i)
            q->bindValue(valueName(i), textValue(values[i]));
        q->bindValue(kPosName, pos);
        ok = q->exec() && q->numRowsAffected() == 1;
        const QSqlError failure = q->lastError();
        if (!ok)
            error = failure.isValid() ? storeRefusal(m_path, failure)
                                      : QStringLiteral("record %1 of table %2 is missing").arg(pos).arg(m_table);
        q->finish();
        // A store of its own is committed now; one inside a transaction is
        // judged at the commit.
        const auto c = connections().find(keyOf(m_path));
        if (c != connections().end()) {
            c->second.ownWriteFailed = c->second.ownWriteFailed || (!ok && ownWriteFailed(failure));
            if (c->second.transactionDepth == 0) {
                if (ok && !storedWhereRead()) {
                    ok = false;
                    error = m_error;
                }
                if (c->second.ownWriteFailed)
                    afterOwnWriteFailed(c->first, c->second);
            }
        }
    }
    if (!ok) {
        m_error = error;
        if (const auto c = connections().find(keyOf(m_path)); c != connections().end())
            c->second.storeFailed = true;
    }
    return ok;
}

bool Recordset::storeFields(int pos, const std::vector<std::pair<int, QString>> &fields)
{
    if (m_table.isEmpty()) {
        m_error = QStringLiteral("no table is open");
        return false;
    }
    // Refused for the pin's cause before the read, which finds only what
    // stands under the name now.
    if (!pinHolds())
        return false;
    if (pos < 0 || pos >= m_count) {
        m_error = QStringLiteral("record %1 of table %2 is missing").arg(pos).arg(m_table);
        return false;
    }
    // The fields named, in field order, each with the last text given for it.
    std::map<int, QString> given;
    for (const auto &[f, value] : fields) {
        if (f < 0 || f >= m_fields.size()) {
            m_error = QStringLiteral("table %1 has no field %2").arg(m_table).arg(f);
            return false;
        }
        given[f] = value;
    }
    if (given.empty())
        return true;
    QList<int> named;
    for (const auto &entry : given)
        named << entry.first;

    // Only what changes is stored, as an Update stores it.
    QString &sql = m_selectSomeSql[named];
    if (sql.isEmpty()) {
        QStringList columns;
        for (int f : named)
            columns << m_fields[f];
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(fieldList(columns), quoted(m_table), quoted(kPosColumn));
    }
    QStringList inFile;
    if (!readRecord(pos, sql, int(named.size()), &inFile))
        return false;
    QList<int> changed;
    QStringList values;
    int column = 0;
    for (const auto &[f, value] : given)
        if (inFile[column++] != value) {
            changed << f;
            values << value;
        }
    if (changed.isEmpty())
        return true;
    if (!write(pos, changed, values))
        return false;
    // The current record shows what is stored now.
    if (pos == m_pos)
        for (qsizetype i = 0; i < changed.size(); ++i) {
            m_values[changed[i]] = values[i];
            if (m_editing)
                m_pending[changed[i]] = values[i];
        }
    return true;
}

void Recordset::CancelUpdate()
{
    m_editing = false;
}
