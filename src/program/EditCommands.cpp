#include "program/EditCommands.h"

#include "link/LineOwner.h"
#include "platform/Dialogs.h"
#include "program/FlexGrid.h"
#include "program/ProgramGridModel.h"
#include "program/ProgramTable.h"
#include "program/RegisterClipboard.h"
#include "program/TextEntry.h"
#include "shared/Shared.h"

namespace {
// Whether storing `fields` would change what register `reg` holds: a text
// box closed on the text it was opened with changes nothing, and may close
// while a transfer runs.
bool changesRegister(const ProgramTable &table, int reg, const std::vector<std::pair<int, QString>> &fields)
{
    const auto record = table.Record(reg);
    if (!record)
        return true;
    for (const auto &f : fields)
        if (f.first < 0 || f.first >= record->size() || (*record)[f.first] != f.second)
            return true;
    return false;
}
// The refusal of a DATA text among `fields` that names a register the unit
// does not have, judged with the command it is stored beside (one stored
// with it, else the register's); empty when there is none.
QString registerRefusal(const ProgramTable &table, int reg, const std::vector<std::pair<int, QString>> &fields)
{
    std::optional<QStringList> record;
    for (const auto &[col, text] : fields) {
        if (KindOfColumn(col) != CellKind::Dat)
            continue;
        QString cmd;
        bool given = false;
        for (const auto &[other, value] : fields)
            if (other == col - 1) {
                cmd = value;
                given = true;
            }
        if (!given) {
            if (!record)
                record = table.Record(reg);
            cmd = record && col - 1 < record->size() ? record->at(col - 1) : QString();
        }
        if (QString refused = RegisterEntryRefusal(table.Kind(), cmd, text); !refused.isEmpty())
            return refused;
    }
    return {};
}
} // namespace

bool ShownAsItWas(GridSight sight)
{
    if (sight == GridSight::ShownAnew)
        MsgBox(QStringLiteral("The program was read again and is shown now: nothing was done.\n"
                              "Choose again once you have looked it over."),
               MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"), MsgIcon::Information);
    return sight == GridSight::Shown;
}

namespace {
// The whole table; when it cannot be read, the grid is emptied first
// (after `beforeChange`), then the operator is told.
std::optional<std::vector<QStringList>> readWhole(ProgramTable &table, ProgramGridModel &model,
                                                  const std::function<void()> &beforeChange)
{
    std::vector<QStringList> records = table.ReadAll();
    if (int(records.size()) == table.RegisterCount())
        return records;
    if (beforeChange)
        beforeChange();
    model.Forget();
    table.ReportFailure(QStringLiteral("The program could not be read."));
    return std::nullopt;
}
} // namespace

bool ReadIntoGrid(ProgramTable &table, ProgramGridModel &model)
{
    // Taken first: a change made between the mark and the read is read
    // again at the next move, never missed.
    const std::optional<ContentMark> mark = table.Mark();
    auto records = readWhole(table, model, {});
    if (!records)
        return false;
    model.Fill(std::move(*records), mark);
    return true;
}

GridSight ReadIfChanged(ProgramTable &table, ProgramGridModel &model, const std::function<void()> &beforeChange)
{
    const std::optional<ContentMark> mark = table.Mark();
    if (model.ShowsTable() && (!mark || mark == model.ReadMark()))
        return GridSight::Shown;
    auto records = readWhole(table, model, beforeChange);
    if (!records)
        return GridSight::Unread;
    // A file opened anew (made writable, say) may hold what the grid shows.
    if (model.ShowsTable() && model.ShowsRecords(*records)) {
        model.setReadMark(mark);
        return GridSight::Shown;
    }
    beforeChange();
    model.Fill(std::move(*records), mark);
    return GridSight::ShownAnew;
}

bool StoreAndShow(ProgramTable &table, ProgramGridModel &model, int row,
                  const std::vector<std::pair<int, QString>> &fields)
{
    if (!model.ShowsTable())
        return false;
    const int reg = RegisterOfRow(row);
    if (changesRegister(table, reg, fields) && !MayChangeTransferData())
        return false;
    if (const QString refused = registerRefusal(table, reg, fields); !refused.isEmpty()) {
        MsgBox(refused, MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"), MsgIcon::Critical);
        return false;
    }
    const bool ok = table.WriteFields(reg, fields);
    if (!ok)
        table.ReportFailure(QStringLiteral("Register %1 could not be stored.").arg(reg));
    if (const auto record = table.Record(reg))
        for (const auto &f : fields)
            if (f.first >= 0 && f.first < record->size())
                model.setText(row, f.first, (*record)[f.first]);
    return ok;
}

void RecordSelection(FlexGrid &grid, int gridAxes)
{
    clip.SelCol = grid.Col();
    clip.SelTopRow = grid.Row();
    clip.SelRowSel = grid.RowSel();
    const int first = AxisStartColumn(SelectionAxis(grid.Col()));
    if (first < 0)
        return;
    // Moving the cursor to the group's first column collapses the selection;
    // it is then drawn again over the whole group.
    grid.setCol(first);
    grid.setRow(clip.SelTopRow);
    grid.setColSel(first + kAxisFields - 1);
    grid.setRowSel(clip.SelRowSel);
    clip.SelCol = grid.Col();
    clip.SelTopRow = grid.Row();
    clip.SelRowSel = grid.RowSel();
    if (clip.SelRowSel == clip.SelTopRow) {
        clip.SelCount = 1;
    } else if (clip.SelTopRow > clip.SelRowSel) {
        clip.SelCount = clip.SelTopRow - clip.SelRowSel + 1;
        clip.SelTopRow = clip.SelRowSel;
    } else {
        clip.SelCount = clip.SelRowSel - clip.SelTopRow + 1;
    }
    clip.SelGrid = gridAxes;
}

bool CopySelection(ProgramTable &table, int gridAxes, bool cut)
{
    if (clip.SelGrid != gridAxes || (cut && !MayChangeTransferData()))
        return false;
    const RegisterRun run{SelectionAxis(clip.SelCol), RegisterOfRow(clip.SelTopRow), clip.SelCount};
    // Checked before anything is read or written: part of a selection is
    // never taken.
    if (run.first < 0 || run.count < 0 || run.first + static_cast<long long>(run.count) > table.RegisterCount()) {
        MsgBox(QStringLiteral("The selection reaches past register %1: nothing was %2.")
                   .arg(table.LastRegister())
                   .arg(cut ? QStringLiteral("cut") : QStringLiteral("copied")),
               MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"), MsgIcon::Exclamation);
        return true;
    }
    const ClipOutcome r = cut ? CutRegisters(table, run) : CopyRegisters(table, run);
    if (!r.ok)
        table.ReportFailure(cut ? QStringLiteral("The registers could not be cut; the program is unchanged.")
                                : QStringLiteral("The registers could not be copied."));
    ReportLeftOut(r.leftOut, table.LastRegister());
    return true;
}

bool PasteBuffer(ProgramTable &table, int axis, int first)
{
    if (!MayChangeTransferData())
        return false;
    const ClipOutcome r = PasteRegisters(table, axis, first);
    if (!r.ok)
        table.ReportFailure(QStringLiteral("The registers could not be pasted; the program is unchanged."));
    ReportLeftOut(r.leftOut, table.LastRegister());
    return true;
}

bool ClearAsked(ProgramTable &table, const QString &question)
{
    if (!MayChangeTransferData())
        return false;
    if (MsgBox(question, MsgButtons::OkCancel, QStringLiteral("Message"), MsgIcon::Critical) != MsgResult::Ok)
        return false;
    if (!ClearProgram(table))
        table.ReportFailure(QStringLiteral("The program could not be cleared; it is unchanged."));
    return true;
}
