#pragma once
// Reaching a database file outside the program's own connections, to damage
// it or to look at its bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the SQL statements on the file through a connection of its own; a
// statement that fails fails the test.
void RawSql(const QString &path, const QStringList &statements);

// Another program changes the file: the statements run on the file itself,
// or (`replace`) on a copy of it that is then renamed over the file.
void StoreElsewhere(const QString &path, const QStringList &statements, bool replace);

// Another program writes `bytes` over the file in place, as a copy does: the
// same file (checked), emptied and written anew. `keepHeader`: the header
// bytes SQLite compares to see that another program changed the file (the
// change counter and the page counts, 16 bytes at offset 24) are left as the
// file had them, as in a copy whose own happen to match.
void WriteOver(const QString &path, QByteArray bytes, bool keepHeader = false);

// Another program changes the file in place: the statements run on a copy
// of it that is then written over it (WriteOver).
void OverwriteInPlace(const QString &path, const QStringList &statements, bool keepHeader = false);

// From now on every store into register `reg` of the program table `table`
// is refused by the database itself, with SQLite's words "register locked".
void RefuseStoresTo(const QString &path, const QString &table, int reg);

// The first column of every row a query gives, as text; empty when the
// query fails.
QStringList RawQuery(const QString &path, const QString &statement);

// The file's bytes, empty when it cannot be read.
QByteArray FileBytes(const QString &path);

// Another program's hold on a database file while the object lives: a
// connection of its own inside a transaction that took the lock. Writing:
// others may read the file but not change it; Exclusive: they may do
// neither.
enum class LockKind { Writing, Exclusive };

class HeldLock
{
public:
    HeldLock(const QString &path, LockKind kind);
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    // Whether the lock was taken.
    bool held() const { return m_held; }
    // Lets the lock go before the object does.
    void release();

private:
    bool m_held = false;
};

// What the operator is told when a program cannot be read from `path`
// because another program holds the file whole.
QString ProgramHeldText(const QString &path);

// What an editor says when an Edit command or a copy was chosen over rows it
// no longer shows: it read the program again and did nothing.
QString ProgramShownAgainText();
