/*
 * Helpers that change or read a test's SQLite file behind the program's back. Each uses its own
 * short-lived connection, named "raw" or "held-lock", which is removed again afterwards.
 * StoreElsewhere can replace the file by renaming a changed copy over it, while WriteOver and
 * OverwriteInPlace rewrite the same inode, optionally keeping bytes 24 to 39 of the current file.
 * HeldLock begins a transaction and holds it until release or destruction. A failing QVERIFY or
 * QCOMPARE inside a helper returns from that helper only.
 */
#include "RawSql.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

void RawSql(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &s : statements)
            QVERIFY2(QSqlQuery(db).exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

void StoreElsewhere(const QString &path, const QStringList &statements, bool replace)
{
    if (!replace) {
        RawSql(path, statements);
        return;
    }
    // The changes go to a copy that is then renamed over the path. The path therefore names a new
    // file, a new inode, while an open handle on the old file still sees the old one.
    const QString copy = path + QStringLiteral(".theirs");
    QFile::remove(copy);
    QVERIFY(QFile::copy(path, copy));
    RawSql(copy, statements);
    QCOMPARE(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
}

namespace {
std::optional<ino_t> inodeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_ino;
}
} // namespace

void WriteOver(const QString &path, QByteArray bytes, bool keepHeader)
{
    // With keepHeader set, these 16 bytes at offset 24 are taken from the current file. Both the
    // current file and the new bytes must therefore be at least 40 bytes long.
    constexpr qsizetype kHeaderAt = 24;
    constexpr qsizetype kHeaderBytes = 16;
    const std::optional<ino_t> before = inodeOf(path);
    QVERIFY(before);
    if (keepHeader) {
        const QByteArray now = FileBytes(path);
        QVERIFY(now.size() >= kHeaderAt + kHeaderBytes && bytes.size() >= kHeaderAt + kHeaderBytes);
        bytes.replace(kHeaderAt, kHeaderBytes, now.mid(kHeaderAt, kHeaderBytes));
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    // An unchanged inode shows that the file was rewritten in place and not replaced.
    QCOMPARE(inodeOf(path), before);
}

void OverwriteInPlace(const QString &path, const QStringList &statements, bool keepHeader)
{
    const QString copy = path + QStringLiteral(".theirs");
    QFile::remove(copy);
    QVERIFY(QFile::copy(path, copy));
    RawSql(copy, statements);
    WriteOver(path, FileBytes(copy), keepHeader);
    QFile::remove(copy);
}

void RefuseStoresTo(const QString &path, const QString &table, int reg)
{
    // The trigger aborts any UPDATE on the table whose new Pos equals reg, so only that one
    // register fails to store.
    RawSql(path, {QStringLiteral("CREATE TRIGGER refuse%1 BEFORE UPDATE ON %2 WHEN NEW.Pos = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'register locked'); END")
                      .arg(reg)
                      .arg(table)});
}

QStringList RawQuery(const QString &path, const QString &statement)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(statement))
            while (q.next())
                out << q.value(0).toString();
        // The query is dropped before close so that nothing still uses the connection when it is
        // removed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return out;
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {
const QString kLockConnection = QStringLiteral("held-lock");
}

HeldLock::HeldLock(const QString &path, LockKind kind)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kLockConnection);
    db.setDatabaseName(path);
    // m_held is true only when the file opened and the transaction began. BEGIN EXCLUSIVE and
    // BEGIN IMMEDIATE take their lock at once rather than at the first write.
    m_held = db.open()
             && QSqlQuery(db).exec(kind == LockKind::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                               : QStringLiteral("BEGIN IMMEDIATE"));
}

HeldLock::~HeldLock()
{
    release();
}

void HeldLock::release()
{
    // release can run twice, once from the caller and once from the destructor. After the first
    // run the connection is gone, so the second returns here.
    if (!QSqlDatabase::contains(kLockConnection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kLockConnection, false);
        if (m_held)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(kLockConnection);
    m_held = false;
}

QString ProgramHeldText(const QString &path)
{
    return QStringLiteral("The program could not be read.\nThe database file %1 is in use by another program "
                          "(SQLite: database is locked)")
        .arg(QDir::toNativeSeparators(path));
}

QString ProgramShownAgainText()
{
    return QStringLiteral("The program was read again and is shown now: nothing was done.\n"
                          "Choose again once you have looked it over.");
}
