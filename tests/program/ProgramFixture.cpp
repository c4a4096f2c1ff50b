/*
 * Sets up one unit kind's program table in a fresh test home: shared state and the edit clipboard
 * are reset, the file is copied from the run's saved one unless a new one is wanted, then opened,
 * and the first file made for each kind is saved for later fixtures.
 */
#include "ProgramFixture.h"

#include "program/RegisterClipboard.h"
#include "shared/Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>


namespace {
// New program files made once per run, copied for every later fixture.
QString madeFile(UnitKind kind)
{
    // The static folder lasts the whole run, so each kind's saved file is made only once.
    static QTemporaryDir dir;
    return dir.filePath(kind == UnitKind::TwoAxis ? QStringLiteral("2.sqlite") : QStringLiteral("4.sqlite"));
}
}

ProgramFixture::ProgramFixture(UnitKind kind, bool makeNew) : table(ProgramTableOf(kind))
{
    ResetSharedState();
    ResetEditClipboard();
    SetStartValues();
    const QString made = madeFile(kind);
    // Copying before Open makes the table open the copy, not make its own.
    if (!makeNew && QFile::exists(made)) {
        QDir().mkpath(QFileInfo(table.FilePath()).absolutePath());
        QFile::copy(made, table.FilePath());
    }
    if (const auto refused = table.Open())
        qFatal("program table not opened: %s", qPrintable(*refused));
    // Only when no file was saved yet, so later fixtures copy this one.
    if (!QFile::exists(made))
        QFile::copy(table.FilePath(), made);
}

ProgramFixture::~ProgramFixture()
{
    CloseProgramTables();
}

void ProgramFixture::refuseStoresTo(int reg) const
{
    RefuseStoresTo(table.FilePath(), ProgramTableName(table.Kind()), reg);
}

bool ProgramFixture::put(int reg, int axis, const ClipRow &row)
{
    return table.WriteAxis(reg, axis, row);
}

void ProgramFixture::putShortProgram()
{
    QVERIFY(put(0, 0, {"INC", "100", "", "", ""}));
    QVERIFY(put(1, 0, {"END", "", "", "", ""}));
    clip.ClipBuf[0] = ClipRow{"ABS", "5", "", "", ""};
    clip.ClipCount = 1;
}
