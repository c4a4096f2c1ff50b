#include "shared/RegisterOperand.h"

#include "shared/NumberText.h"

#include <optional>

namespace {

struct Operand {
    std::optional<double> value;
    const char *named;   // how the cause names the operand
};

// The register operand of a command, read as the encoder reads it: the
// target of JMP and SUB as the one-number operand the whole DATA is, the
// others by the strict read of their number.
std::optional<Operand> registerOperand(const QString &cmd, const QString &dat)
{
    if (cmd == u"JMP" || cmd == u"SUB")
        return Operand{OperandNumber(dat), "it names"};
    const QStringList parts = dat.split(u',');
    if (cmd == u"REP")
        return parts.size() < 2 ? std::nullopt : std::optional(Operand{WholeNumber(parts[0]), "its first number names"});
    if (cmd == u"IJP")
        return parts.size() < 3 ? std::nullopt
                                : std::optional(Operand{WholeNumber(parts.mid(2).join(u',')), "its third number names"});
    if (cmd == u"RNY" || cmd == u"RNZ" || cmd == u"RNU")
        return parts.size() < 2 ? Operand{WholeNumber(dat), "it names"}
                                : Operand{WholeNumber(parts[0]), "its first number names"};
    return std::nullopt;
}

} // namespace

QString RegisterOperandRefusal(UnitKind kind, const QString &cmd, const QString &dat)
{
    const auto operand = registerOperand(TrimTrailingBlanks(cmd), dat);
    if (!operand || !operand->value)
        return {};
    const double reg = RoundHalfEven(*operand->value);
    if (reg >= 0 && reg <= LastRegister(kind))
        return {};
    return QStringLiteral("%1 register %2, and the unit's registers are 0 to %3")
        .arg(QLatin1String(operand->named), PlainForm(reg))
        .arg(LastRegister(kind));
}
