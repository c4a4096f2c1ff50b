// The exchange of one parameter command with the unit, and what the groups
// of a transfer share.

#include "params/ParamExchange.h"

#include "link/LineOwner.h"
#include "params/ParamDatabase.h"
#include "params/ParamTables.h"
#include "platform/MSComm.h"
#include "platform/frmMessage.h"
#include "shared/RefusalText.h"

#include <QProgressBar>

namespace {

// Gives the bracketed reason for one refused parameter: a setting lists the values it takes; a
// number names its fault, and a value beyond the field gives the unit's range, with " pulses"
// added for the offset. Any other fault, or a range that is not known, falls back to the general
// phrase at the end.
QString unsendableWhy(const UnsendableParam &p)
{
    if (p.setting)
        return QStringLiteral("it takes ") + SettingValuesText(*p.setting, p.item);
    switch (p.fault) {
    case ParamSendFault::Empty: return QStringLiteral("empty");
    case ParamSendFault::NotOneNumber: return QStringLiteral("not one number");
    case ParamSendFault::BeyondField:
        if (const auto range = ParamWireRangeOf(p.item))
            return QStringLiteral("the unit takes %1 to %2%3")
                .arg(range->min)
                .arg(range->max)
                .arg(p.item == kOffsetItem ? QStringLiteral(" pulses") : QString());
        break;
    case ParamSendFault::None:
    case ParamSendFault::NotSent: break;
    }
    return QStringLiteral("it cannot be sent");
}

// "X", "X and Y", "X, Y and Z".
QString andList(const QStringList &items)
{
    // Fewer than two items join to the lone item or to empty text; otherwise all but the last are
    // joined with commas and " and " adds the last, so {"X","Y","Z"} gives "X, Y and Z".
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// The name of a parameter as the grid shows it; a setting without a grid
// row as a data file holds it.
QString unsendableName(const UnsendableParam &p)
{
    if (!p.setting)
        return ParamRowTitle(GridTab::Parameter, p.item);
    // A setting with no item found, or with a gridRow below zero, is named by its table and its
    // one-based item, so mode item 4 reads "MODE value 5".
    const SettingItem *s = SettingItemOf(*p.setting, p.item);
    if (s && s->gridRow >= 0)
        return ParamRowTitle(*p.setting == SettingTable::Mode ? GridTab::Mode : GridTab::HomeSearch, s->gridRow);
    return QStringLiteral("%1 value %2")
        .arg(*p.setting == SettingTable::Mode ? QStringLiteral("MODE") : QStringLiteral("HOME SEARCH"))
        .arg(p.item + 1);
}

// The settings among `carried` (table, item) of the handled axes that hold
// none of the values they take.
std::vector<UnsendableParam> refusedSettings(const AxisFlags &flags, int n,
                                             const std::vector<std::pair<SettingTable, int>> &carried)
{
    // Only values actually held are checked, so an empty SettingHeld result is never refused here.
    // Each refusal keeps the value as decimal text, fault None and its table, so that the message
    // can list the values it takes.
    std::vector<UnsendableParam> refused;
    for (int a = 0; a < n; ++a) {
        if (!AxisHandled(flags, a, n))
            continue;
        for (const auto &[table, item] : carried) {
            const auto value = SettingHeld(table, a, item);
            if (value && !SettingAllowed(table, item, *value))
                refused.push_back({a, item, QString::number(*value), ParamSendFault::None, table});
        }
    }
    return refused;
}

} // namespace

QString BadSettingMessage(const std::vector<UnsendableParam> &refused)
{
    // At most two refusals are spelled out, joined by "; ", and the rest are counted: four
    // refusals give two entries and "and 2 more". An empty list passes an empty line to
    // WithReason.
    QStringList named;
    for (std::size_t i = 0; i < refused.size() && i < 2; ++i) {
        const UnsendableParam &p = refused[i];
        // The text as it is held: what is refused is the text itself (an
        // offset that is one number in range is never refused).
        named << AxisLetter(p.axis) + QStringLiteral(" axis, ") + unsendableName(p) + QStringLiteral(" holds \"")
                     + p.held + QStringLiteral("\" (") + unsendableWhy(p) + u')';
    }
    if (refused.size() > 2)
        named << QStringLiteral("and %1 more").arg(refused.size() - 2);
    const QString line = named.isEmpty() ? QString() : named.join(QStringLiteral("; ")) + u'.';
    return WithReason(QStringLiteral("Bad Setting."), line);
}

QString ParamTransferName(bool download)
{
    return download ? QStringLiteral("the parameter download") : QStringLiteral("the parameter upload");
}

QString UnreadableMessage(const QStringList &items)
{
    return QStringLiteral("These parameters could not be read from the unit:\n")
           + items.join(u'\n');
}

QString SetLinesText(const QStringList &sent, const QStringList &notSent)
{
    // Builds up to two lines from axis letters, one for the axes whose new parameters went out
    // (each shown as "SET <letter>") and one for those where none did. The possessive and the
    // pronoun follow the count, so a single letter reads "its" and "it".
    QStringList lines;
    if (!sent.isEmpty()) {
        QStringList commands;
        for (const QString &letter : sent)
            commands << QStringLiteral("SET ") + letter;
        lines << QStringLiteral("%1 took %2 new parameters: %3 went out.")
                     .arg(andList(sent), sent.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                          andList(commands));
    }
    if (!notSent.isEmpty())
        lines << QStringLiteral("%1 did not take %2 new parameters: no SET went out for %3.")
                     .arg(andList(notSent), notSent.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                          notSent.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return lines.join(u'\n');
}

int GroupAxisCount(UnitKind kind)
{
    // A group covers only as many axes as both the current unit and the asked kind have, so a
    // 4-axis group run while a 2-axis unit is current handles the 2-axis count.
    return std::min(AxisCount(CurrentUnitKind()), AxisCount(kind));
}

bool AxisHandled(const AxisFlags &flags, int a, int n)
{
    // Only a flag of exactly 1 counts, and only below both n and kAxes, so flags past the group's
    // count are ignored.
    return a >= 0 && a < n && a < kAxes && flags[size_t(a)] == 1;
}

QString AxisCaption(int axis)
{
    const QString letter = AxisLetter(axis);
    // An axis without a letter gives an empty caption; otherwise the letter gets a leading blank
    // and a trailing "-axis ".
    return letter.isEmpty() ? QString() : u' ' + letter + QStringLiteral("-axis ");
}

ParamSession::ParamSession(UnitLink &link, QProgressBar *bar, int timeoutMs)
    : line(link, this), bar(bar), timeoutMs(timeoutMs)
{
}

void ParamSession::Sent(const ExchangeRequest &)
{
    // Shows the axis of the command just sent on the message window, when that window is loaded;
    // RunExchange stores that axis before each exchange.
    if (LoadedMessageWindow())
        SetMessageLine2(AxisCaption(axis));
}

Progress::Progress(QProgressBar *bar, int max) : m_bar(bar)
{
    // A null bar is allowed and counting still goes on; each Progress starts its bar at zero with
    // the given maximum.
    if (m_bar) {
        m_bar->setMaximum(max);
        m_bar->setValue(0);
    }
}

void Progress::step()
{
    ++m_count;
    if (m_bar)
        m_bar->setValue(m_count);
}

bool AxisPass(Progress &progress, const AxisFlags &flags, int n, const std::function<bool(int axis)> &handle)
{
    // Every axis below n steps the progress once, handled or not, before its handler runs; the
    // first handler returning false ends the pass, and the remaining axes are neither stepped nor
    // handled.
    for (int a = 0; a < n; ++a) {
        progress.step();
        if (AxisHandled(flags, a, n) && !handle(a))
            return false;
    }
    return true;
}

QString ExchangeCommand(const Exchange &x)
{
    const QString letter = AxisLetter(x.axis);
    // The 2-axis unit takes register commands, "IXS <letter><reg>,<digits>" to write and "IXR
    // <letter><reg>" to read; the 4-axis unit takes the mnemonic, a blank, the letter and, on
    // writes only, the digits. Every command ends in a carriage return, e.g. a 2-axis read of
    // register 58 is "IXR " + letter + "58\r".
    if (x.unit == UnitKind::TwoAxis) {
        if (x.write)
            return QStringLiteral("IXS ") + letter + QString::number(x.reg) + u',' + x.digits + u'\r';
        return QStringLiteral("IXR ") + letter + QString::number(x.reg) + u'\r';
    }
    return x.name + u' ' + letter + (x.write ? x.digits : QString()) + u'\r';
}

std::optional<QString> RunExchange(ParamSession &session, const Exchange &x)
{
    // Asked to end (the program closes): the command before this one was
    // answered and kept; this one does not go out.
    if (TransferEndAsked()) {
        session.stopped = ExchangeResult{ExchangeOutcome::Cancelled, {}, {}};
        return std::nullopt;
    }
    ExchangeRequest rq;
    rq.command = ExchangeCommand(x);
    // Write echoes of the 2-axis unit come back headed "IXS", every other
    // reply is kept in ReplyLine.
    rq.reply = x.unit == UnitKind::TwoAxis && x.write ? ReplyKept::IxsReplyLine : ReplyKept::ReplyLine;
    // The check captures x by reference, so it is only valid while this call runs the exchange.
    rq.accepts = [&x](const QString &line) {
        if (x.unit == UnitKind::TwoAxis)
            return ReplyMatches2(line, x.write ? QStringLiteral("IXS") : QStringLiteral("IXR"), x.axis, x.reg);
        return ReplyMatches4(line, x.name, x.axis);
    };
    rq.threshold = x.threshold;
    rq.thresholdAt = x.thresholdAfterSend ? ThresholdAt::AfterSend : ThresholdAt::BeforeSend;
    rq.timeoutMs = session.timeoutMs;
    // Stored before the exchange so that the axis shown by Sent is the one of this command.
    session.axis = x.axis;
    ExchangeResult r = session.line.Exchange(rq);
    // Any unanswered outcome is kept in session.stopped and the caller gets no line, which ends
    // the caller's axis pass.
    if (!r.answered()) {
        session.stopped = std::move(r);
        return std::nullopt;
    }
    return r.line;
}

std::optional<uint32_t> ReadReplyValue(ParamSession &session, const Exchange &x, const QString &line,
                                       int digits)
{
    // Parses the reply with the reader for the unit's kind; a value that cannot be read adds the
    // axis caption and mnemonic to session.unreadable and comes back empty, so the caller keeps
    // what it held.
    const auto v = x.unit == UnitKind::TwoAxis ? ReplyValue2(line, digits) : ReplyValue4(line, digits);
    if (!v)
        session.unreadable << AxisCaption(x.axis) + x.name;
    return v;
}

std::vector<UnsendableParam> UnsendableParams(const AxisFlags &flags, int n)
{
    // Gathers refusals of all three groups, in the order mode, home, numbers.
    std::vector<UnsendableParam> refused = UnsendableModeSettings(flags, n);
    for (const auto &more : {UnsendableHomeSettings(flags, n), UnsendableNumbers(flags, n)})
        refused.insert(refused.end(), more.begin(), more.end());
    return refused;
}

std::vector<UnsendableParam> UnsendableModeSettings(const AxisFlags &flags, int n)
{
    std::vector<std::pair<SettingTable, int>> carried;
    // A mode bit may be carried in the home table, so each bit is checked against the table its
    // home flag names.
    for (const ModeBit &b : kModeBits)
        carried.emplace_back(b.home ? SettingTable::Home : SettingTable::Mode, b.item);
    return refusedSettings(flags, n, carried);
}

std::vector<UnsendableParam> UnsendableHomeSettings(const AxisFlags &flags, int n)
{
    std::vector<std::pair<SettingTable, int>> carried;
    for (const HomeField &f : kHomeFields)
        carried.emplace_back(SettingTable::Home, f.item);
    return refusedSettings(flags, n, carried);
}

std::vector<UnsendableParam> UnsendableNumbers(const AxisFlags &flags, int n)
{
    std::vector<UnsendableParam> refused;
    for (int a = 0; a < n; ++a) {
        if (!AxisHandled(flags, a, n))
            continue;
        for (const ParamItem &p : kSentParams) {
            const QString &held = g.ParamTable[size_t(a)][size_t(p.item)];
            ParamSendFault fault = ParamSendFault::None;
            // An item is refused when ParamSendValue gives no value; the fault it reports is kept
            // together with the held text.
            if (!ParamSendValue(p.item, held, &fault))
                refused.push_back({a, p.item, held, fault, std::nullopt});
        }
    }
    return refused;
}

bool RefuseUnsendable(ParamSession &session, std::vector<UnsendableParam> refused)
{
    // Only a non-empty list marks the session as a bad setting and keeps the refusals, returning
    // true so the group sends nothing; an empty list leaves the session as it was and returns
    // false.
    if (refused.empty())
        return false;
    session.badSetting = true;
    session.unsendable = std::move(refused);
    return true;
}
