/*
 * Supplies the register steps both unit models share. DownloadWords reads the whole program table
 * on its first use, then encodes each register of each axis when first asked and keeps the word or
 * the encoder's reason, so the check before the transfer and the words sent agree. On upload, each
 * reply is classified and decoded into the axis's four fields, then held in HeldStores until it
 * writes them in batches. CheckDownloadWith and StoreUploadedRegisters fill a TransferSteps with
 * lambdas that hold these objects by shared pointer, so they outlive the call that set them up.
 */
#include "transfer/ProgramSteps.h"

#include "program/ProgramLayout.h"
#include "shared/Shared.h"

#include <QElapsedTimer>
#include <memory>

namespace {

// Control opcodes that only the X axis gives: it alone waits for and runs
// the other axes. The 2-axis unit has RNY and WTY only.
bool xAxisOnly(UnitKind kind, uint32_t opcodeByte)
{
    if (opcodeByte == 0xCE || opcodeByte == 0xCF)
        return true;
    // The range D1 to D4 counts only on the 4-axis unit.
    return kind == UnitKind::FourAxis && opcodeByte >= 0xD1 && opcodeByte <= 0xD4;
}

// Register stores held back and written together.
class HeldStores
{
public:
    explicit HeldStores(ProgramTable &table) : m_table(table), m_pin(table) { m_since.start(); }

    void hold(int reg, ProgramTable::FieldValues fields)
    {
        // An empty field set is dropped here, which is how a register that gives no field keeps
        // what it held.
        if (!fields.empty())
            m_pending.emplace_back(reg, std::move(fields));
    }

    std::optional<int> flush(bool final)
    {
        // Holds the batch unless this is the final flush, 200 stores are pending, or 500 ms have
        // passed since the last write. Example: 150 pending after 300 ms are held; the same 150
        // after 600 ms are written.
        if (m_pending.empty() || (!final && int(m_pending.size()) < kBatch && !m_since.hasExpired(kBatchMs)))
            return std::nullopt;
        m_since.start();
        std::optional<int> refused;
        const bool all = m_table.InTransaction([&] {
            for (const auto &[reg, fields] : m_pending)
                if (!m_table.WriteFields(reg, fields))
                    return false;
            return true;
        });
        if (!all) {
            // Nothing of the batch was kept: one by one, up to the register
            // the table refuses.
            for (const auto &[reg, fields] : m_pending)
                if (!m_table.WriteFields(reg, fields)) {
                    refused = reg;
                    m_refusal = {reg, m_table.ErrorText()};
                    break;
                }
        }
        // Cleared even after a refusal, so the stores after the refused register are dropped and
        // never written.
        m_pending.clear();
        return refused;
    }

    // Why the table refused register `reg`; empty when it did not.
    QString refusal(int reg) const { return m_refusal && m_refusal->first == reg ? m_refusal->second : QString(); }
    // Why the registers stored so far are not where the program reads.
    PinnedLoss gone() const { return m_pin.Gone(); }

private:
    static constexpr int kBatch = 200;
    static constexpr int kBatchMs = 500;
    ProgramTable &m_table;
    // Every batch goes to the file the first one went to.
    StorePin m_pin;
    std::vector<std::pair<int, ProgramTable::FieldValues>> m_pending;
    std::optional<std::pair<int, QString>> m_refusal;
    QElapsedTimer m_since;
};

} // namespace

DownloadWords::DownloadWords(ProgramTable &table, UnitKind kind) : m_table(table), m_kind(kind) {}

std::optional<InstructionWord> DownloadWords::Word(int axis, int reg, QString *why)
{
    // Out-of-range asks leave `why` untouched and are not cached.
    if (axis < 0 || axis >= AxisCount(m_kind) || reg < 0 || reg > LastRegister(m_kind))
        return std::nullopt;
    if (!read()) {
        if (why)
            *why = m_readError;
        return std::nullopt;
    }
    std::vector<std::optional<Encoded>> &encoded = m_encoded[size_t(axis)];
    // Sized on first use only, so an axis never asked for allocates nothing.
    if (encoded.empty())
        encoded.resize(size_t(RegisterCount(m_kind)));
    std::optional<Encoded> &e = encoded[size_t(reg)];
    if (!e) {
        // Emplaced before encoding, so a refused register is cached too and is not encoded again.
        // A row that is missing or too short leaves both the word and `why` empty.
        e.emplace();
        const int first = AxisFieldColumn(axis, 0);
        if (size_t(reg) < m_rows->size() && first >= 0 && (*m_rows)[size_t(reg)].size() >= first + 4) {
            const QStringList &row = (*m_rows)[size_t(reg)];
            e->word = EncodeForAxis(m_kind, {row[first], row[first + 1], row[first + 2], row[first + 3]}, axis,
                                    &e->why);
            // The encoder may write to `why` on its way to success; clearing it keeps a stored
            // reason only for a failure.
            if (e->word)
                e->why.clear();
        }
    }
    if (why && !e->word)
        *why = e->why;
    return e->word;
}

bool DownloadWords::read()
{
    if (!m_rows) {
        m_rows = m_table.ReadAll();
        // m_rows is kept even when its length is wrong, so the table is read only once. The error
        // stays, and every later call fails without reading the table again.
        if (int(m_rows->size()) != RegisterCount(m_kind)) {
            m_readError = m_table.ErrorText();
            if (m_readError.isEmpty())
                m_readError = QStringLiteral("the database gave no reason");
        }
    }
    return m_readError.isEmpty();
}

std::optional<RegisterRefusal> DownloadWords::Check(const std::vector<DownloadRange> &ranges)
{
    // Only a non-empty range forces the read. With ranges that are all empty, nothing is read and
    // the check passes.
    for (const DownloadRange &r : ranges)
        if (r.from <= r.to && !read())
            return RegisterRefusal{r.axis, r.from, m_readError, 0, true};
    std::optional<RegisterRefusal> refusal;
    for (const DownloadRange &r : ranges)
        for (int reg = r.from; reg <= r.to; ++reg) {
            QString why;
            if (Word(r.axis, reg, &why))
                continue;
            if (refusal)
                ++refusal->more;
            else
                refusal = RegisterRefusal{r.axis, reg, why, 0};
        }
    return refusal;
}

void CheckDownloadWith(TransferSteps &steps, const std::shared_ptr<DownloadWords> &words, int axis)
{
    steps.refusal = [words, axis](int reg) {
        QString why;
        words->Word(axis, reg, &why);
        return why;
    };
    steps.checkFirst = [words, axis](int from, int to) { return words->Check({{axis, from, to}}); };
}

std::optional<ProgramTable::FieldValues> RegisterFields(UnitKind kind, int axis, const QString &reply)
{
    if (axis < 0 || axis >= kAxes)
        return std::nullopt;
    const std::optional<ClassifiedWord> word = ChkACT(reply, kind);
    if (!word)
        return std::nullopt;
    // Subtracting kClassControl leaves the opcode's low six bits, and OR 0xC0 restores the control
    // class's top bits. Example: class 256 + 0x0E gives 0xCE. For motion classes the result is
    // meaningless, which is why the next line tests the class first.
    const uint32_t opcodeByte = uint32_t(word->instructionClass - kClassControl) | 0xC0;
    if (word->instructionClass >= kClassControl && axis != 0 && xAxisOnly(kind, opcodeByte))
        return ProgramTable::FieldValues{};   // the register keeps what it held
    const std::optional<AxisInstruction> texts = DecodeForAxis(kind, word->wordText, axis);
    if (!texts)
        return std::nullopt;
    return ProgramTable::FieldValues{{AxisFieldColumn(axis, 0), texts->CMD},
                                     {AxisFieldColumn(axis, 1), texts->DAT},
                                     {AxisFieldColumn(axis, 2), texts->SPD},
                                     {AxisFieldColumn(axis, 3), texts->TIM}};
}

void StoreUploadedRegisters(TransferSteps &steps, ProgramTable &table, UnitKind kind, int axis)
{
    // One HeldStores is shared by all four lambdas, so stores, flushes and refusals see the same
    // pending batch and pin.
    auto held = std::make_shared<HeldStores>(table);
    steps.store = [held, kind, axis](int reg, const QString &line) {
        auto fields = RegisterFields(kind, axis, line);
        if (!fields)
            return false;
        held->hold(reg, std::move(*fields));
        return true;
    };
    steps.flush = [held](bool final) { return held->flush(final); };
    steps.storeRefusal = [held](int reg) { return held->refusal(reg); };
    steps.storesGone = [held] { return held->gone(); };
}
