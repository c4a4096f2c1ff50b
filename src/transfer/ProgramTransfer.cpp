#include "transfer/ProgramTransfer.h"

#include "link/LineOwner.h"
#include "platform/AppInfo.h"
#include "platform/MSComm.h"
#include "program/ProgramTable.h"
#include "shared/NumberText.h"
#include "shared/RefusalText.h"
#include "shared/Shared.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const QString kUnitTitle = QStringLiteral("ZT260A/ZT460A");

// How long a cancel waits for the answer of the register in flight: ample
// for an answer on its way at any line speed, short enough that a unit gone
// silent does not hold the cancel for a whole time-out.
constexpr int kCancelGraceMs = 1000;

enum class Answer { SendAgain, Exit };

// The operator decides after a mismatch or a silent line (`question`):
// Retry sends again, Cancel asks whether to leave; No to that sends again too.
Answer askOperator(const QString &question)
{
    // The transfer's own question: it cannot go on without the answer.
    const WaitsForOwnAnswer own;
    if (MsgBox(question, MsgButtons::RetryCancel) == MsgResult::Retry)
        return Answer::SendAgain;
    return MsgBox(ExitQuestionText(), MsgButtons::YesNo) == MsgResult::Yes ? Answer::Exit : Answer::SendAgain;
}

// The caller's hooks, and the work the loop does while the unit answers:
// once a request is out, the answer before it is kept and the next request
// made, off the line's critical path.
class OverlapHooks : public ExchangeHooks
{
public:
    explicit OverlapHooks(ExchangeHooks *inner) : m_inner(inner) {}
    bool CancelRequested() override { return failed || (m_inner && m_inner->CancelRequested()); }
    // A transfer asked to end is not held by a pause: it ends at once.
    bool PauseRequested() override { return !TransferEndAsked() && m_inner && m_inner->PauseRequested(); }
    void Sent(const ExchangeRequest &request) override
    {
        if (m_inner)
            m_inner->Sent(request);
        requestOut = true;
        if (std::exchange(armed, false) && afterSend)
            afterSend();
    }

    // Runs once after the next send (not after a resend of the same request).
    std::function<void()> afterSend;
    bool armed = false;
    bool failed = false;   // keeping an answer failed: the wait ends
    // The request of the register in hand went out, once or more: the unit
    // may have acted on it.
    bool requestOut = false;

private:
    ExchangeHooks *m_inner;
};

} // namespace

TransferOutcome RunRegisterTransfer(UnitLink &link, ExchangeHooks *hooks, int axis, int from, int to,
                                    const TransferSteps &steps, TransferView *view)
{
    // Refused whole, before anything touches the line.
    if (steps.checkFirst)
        if (const auto refused = steps.checkFirst(from, to)) {
            RefuseDownload(*refused);
            return {TransferEnd::Failed, refused->reg};
        }

    OverlapHooks overlap(hooks);
    LineExchange line(link, &overlap);

    // An answer matched and not yet kept, and the register that could not
    // be kept.
    std::optional<std::pair<int, QString>> unkept;
    std::optional<int> keptFailedAt;
    auto keep = [&] {
        if (!unkept || keptFailedAt)
            return !keptFailedAt;
        const auto [reg, text] = std::move(*unkept);
        unkept.reset();
        if (steps.store && !steps.store(reg, text))
            keptFailedAt = reg;
        else if (steps.flush)
            keptFailedAt = steps.flush(false);
        return !keptFailedAt;
    };
    // The next register's request, made while the one before is answered.
    std::optional<std::pair<int, std::optional<RegisterRequest>>> prepared;
    auto requestOf = [&](int reg) {
        if (prepared && prepared->first == reg)
            return std::exchange(prepared, std::nullopt)->second;
        return steps.request ? steps.request(reg) : std::nullopt;
    };

    int sentReg = from;

    // Every way out: what was held back is written, a failure is shown with
    // its `cause` (a closed line, a register that cannot be sent) on the
    // lines below the register.
    auto finish = [&](TransferEnd end, int reg, const QString &cause = {}) -> TransferOutcome {
        keep();
        std::optional<int> bad = keptFailedAt;
        if (steps.flush)
            if (const auto last = steps.flush(true); last && (!bad || *last < *bad))
                bad = last;
        QString why = cause;
        QString refused;
        if (bad && (end != TransferEnd::Failed || *bad < reg)) {
            end = TransferEnd::Failed;
            reg = *bad;
            why.clear();
            if (steps.storeRefusal)
                refused = steps.storeRefusal(reg);
        }
        if (!refused.isEmpty())
            MsgBox(RegisterNotStoredText(axis, from, reg, refused, steps.storesGone ? steps.storesGone() : PinnedLoss{}));
        else if (end == TransferEnd::Failed)
            MsgBox(why.isEmpty() ? RegisterErrorText(axis, reg) : RegisterErrorText(axis, reg) + u'\n' + why);
        if (view)
            view->Ended(end == TransferEnd::Failed);
        return {end, reg, end != TransferEnd::Done && overlap.requestOut && reg == sentReg};
    };
    // Holds while paused (with the answers so far kept); what stopped it.
    auto holdWhilePaused = [&](int reg) -> std::optional<TransferOutcome> {
        if (overlap.PauseRequested() && !keep())
            return finish(TransferEnd::Failed, *keptFailedAt);
        if (const auto stop = line.HoldWhilePaused()) {
            if (*stop == ExchangeOutcome::Cancelled)
                return finish(TransferEnd::Cancelled, reg);
            return finish(TransferEnd::Failed, reg, LineClosedMessage(link.port().FailureDetail()));
        }
        return std::nullopt;
    };

    // Made once, armed for every register: the register whose request is out.
    overlap.afterSend = [&] {
        if (view)
            view->RequestOut();
        if (!keep()) {
            overlap.failed = true;
            return;
        }
        if (sentReg < to)
            prepared.emplace(sentReg + 1, steps.request ? steps.request(sentReg + 1) : std::nullopt);
    };

    // The exchange in flight. Should the program end while it waits, what
    // was read is stored first: the answers held back and one that came in
    // but was not yet taken.
    const ExchangeRequest *inFlight = nullptr;
    const RegisterRequest *inFlightRequest = nullptr;
    const BeforeProgramEnd storeOnEnd([&] {
        keep();
        const QString *arrived = inFlight ? &link.kept(inFlight->reply) : nullptr;
        bool arrivedKept = false;
        if (arrived && !arrived->isEmpty() && !unkept
            && (!inFlight->accepts || inFlight->accepts(*arrived))
            && (!steps.matches || steps.matches(*inFlightRequest, *arrived))) {
            unkept.emplace(sentReg, *arrived);
            arrivedKept = keep();
        }
        std::optional<int> bad = keptFailedAt;
        if (steps.flush)
            if (const auto last = steps.flush(true); last && (!bad || *last < *bad))
                bad = last;
        // The program ends here, with no caller left to learn how the axis
        // ended: its ledger learns it, to tell what the transfer left.
        if (TransferLedger *ledger = TransferLedger::Running()) {
            if (bad)
                ledger->Ran(axis, {TransferEnd::Failed, *bad, false});
            else if (arrivedKept)
                ledger->Ran(axis, {TransferEnd::Cancelled, sentReg + 1, false});
            else
                ledger->Ran(axis, {TransferEnd::Cancelled, sentReg, inFlight != nullptr && overlap.requestOut});
        }
    });

    // A cancel ends the transfer once the register in flight is finished: its
    // answer, standing already (it came during a pause) or on its way, is
    // taken as any answer is, so that what the unit or the table now holds
    // is told as it is. It is not sent again, nor asked about.
    auto cancelAfter = [&](const ExchangeRequest &x, const RegisterRequest &rq, int reg) -> TransferOutcome {
        if (overlap.requestOut) {
            ExchangeRequest rest = x;
            rest.command.clear();      // only waits
            rest.clearReply = false;   // an answer standing is the one
            rest.timeoutMs = std::min(x.timeoutMs, kCancelGraceMs);
            LineExchange waitOnly(link);   // the cancel is given: nothing pauses or cancels this wait
            inFlight = &rest;
            const ExchangeResult res = waitOnly.Exchange(rest);
            inFlight = nullptr;
            if (res.answered() && (!steps.matches || steps.matches(rq, res.line))) {
                unkept.emplace(reg, res.line);
                return finish(TransferEnd::Cancelled, reg + 1);
            }
        }
        return finish(TransferEnd::Cancelled, reg);
    };

    line.ClearReceiveSide(steps.clear);
    if (view)
        view->Begin(std::abs(to - from) + 1);

    for (int reg = from; reg <= to; ++reg) {
        if (view)
            view->Progress(reg - from);
        if (const auto stopped = holdWhilePaused(reg))
            return *stopped;
        // Asked to end (the program closes): the registers before this one
        // are done and kept, this one is not sent.
        if (TransferEndAsked())
            return finish(TransferEnd::Cancelled, reg);
        if (view)
            view->Reached(axis, reg);
        const std::optional<RegisterRequest> rq = requestOf(reg);
        if (!rq)
            return finish(TransferEnd::Failed, reg, steps.refusal ? steps.refusal(reg) : QString());

        ExchangeRequest x;
        x.command = rq->command;
        x.reply = steps.reply;
        x.accepts = rq->accepts ? rq->accepts : steps.accepts;
        x.threshold = rq->threshold;
        x.thresholdAt = rq->thresholdAt;
        x.clearReply = true;   // a line left from an earlier send never answers this one
        x.timeoutMs = steps.timeoutMs;
        sentReg = reg;
        overlap.requestOut = false;
        overlap.armed = true;

        int resends = 0;
        for (;;) {
            inFlight = &x;
            inFlightRequest = &*rq;
            const ExchangeResult res = line.Exchange(x);
            inFlight = nullptr;
            if (overlap.failed)
                return finish(TransferEnd::Failed, reg);
            if (res.outcome == ExchangeOutcome::Cancelled)
                return cancelAfter(x, *rq, reg);
            if (res.outcome == ExchangeOutcome::LineClosed || res.outcome == ExchangeOutcome::WriteFailed)
                return finish(TransferEnd::Failed, reg, res.message());
            const bool answered = res.answered();
            if (answered && (!steps.matches || steps.matches(*rq, res.line))) {
                unkept.emplace(reg, res.line);
                break;
            }
            // Asked to end: a register without its answer is not tried again.
            if (TransferEndAsked())
                return finish(TransferEnd::Cancelled, reg);
            if (answered && resends < steps.silentResends) {
                ++resends;
            } else {
                const QString question = answered ? MismatchText(*rq, res.line) : TimeOutText(*rq, x.timeoutMs);
                if (askOperator(question) == Answer::Exit)
                    return finish(TransferEnd::Cancelled, reg);
                resends = 0;
            }
            // A pause or cancel pressed meanwhile holds or ends the transfer
            // before the request goes out again.
            if (const auto stopped = holdWhilePaused(reg))
                return *stopped;
        }
    }
    return finish(TransferEnd::Done, to);
}

namespace {
TransferLedger *runningLedger = nullptr;
}

TransferLedger::~TransferLedger()
{
    if (runningLedger == this)
        runningLedger = nullptr;
}

TransferLedger *TransferLedger::Running()
{
    return runningLedger;
}

void TransferLedger::Plan(int axis, int from, int to)
{
    m_parts.push_back({axis, from, to, from - 1});
    runningLedger = this;
}

void TransferLedger::Ran(int axis, const TransferOutcome &outcome)
{
    for (Part &p : m_parts) {
        if (p.axis != axis || p.ran)
            continue;
        p.ran = true;
        // A register a transfer stopped at is not done: not sent whole, or
        // read but not kept.
        p.doneTo = outcome.end == TransferEnd::Done ? p.to : std::min(outcome.reg - 1, p.to);
        p.unanswered = outcome.end != TransferEnd::Done && outcome.unanswered && outcome.reg <= p.to;
        return;
    }
}

namespace {
// Where registers stored under a pin that `gone` broke went.
QString writtenTo(const PinnedLoss &gone)
{
    return gone.changedInPlace ? QStringLiteral("written to it before it changed and may no longer be in it")
                               : QStringLiteral("written to a file that has gone");
}

QString rangeText(int axis, int from, int to)
{
    const QString head = AxisLetter(axis) + QStringLiteral(" axis Reg No. ") + QString::number(from);
    return from == to ? head : head + QStringLiteral(" to ") + QString::number(to);
}
} // namespace

QString TransferLedger::HoldsText(bool download) const
{
    QStringList done, unsure, left;
    int doneCount = 0;
    for (const Part &p : m_parts) {
        if (p.doneTo >= p.from) {
            done << rangeText(p.axis, p.from, p.doneTo);
            doneCount += p.doneTo - p.from + 1;
        }
        int next = std::max(p.from, p.doneTo + 1);
        // A register written without its echo may hold either word.
        if (download && p.unanswered && next <= p.to) {
            unsure << rangeText(p.axis, next, next);
            ++next;
        }
        if (next <= p.to)
            left << rangeText(p.axis, next, p.to);
    }
    // Read into a file that is no longer under its name, or that another
    // program changed since: not told as stored where the program reads.
    if (const PinnedLoss gone = download ? PinnedLoss{} : storesGone(); !gone.isEmpty()) {
        if (done.isEmpty())
            return gone.cause + QStringLiteral(": nothing read was stored.");
        return gone.cause + QStringLiteral(": %1 %2 %3.")
                                .arg(done.join(QStringLiteral(", ")), doneCount == 1 ? "was" : "were", writtenTo(gone));
    }
    const QString unsureText =
        unsure.isEmpty() ? QString()
                         : QStringLiteral("; %1 %2 sent, but no matching echo came back")
                               .arg(unsure.join(QStringLiteral(", ")), unsure.size() == 1 ? "was" : "were");
    if (done.isEmpty() && unsure.isEmpty())
        return download ? QStringLiteral("The program was not sent: the unit keeps its program as it was.")
                        : QStringLiteral("The program was not read: the program table is as it was.");
    QString text;
    if (done.isEmpty())
        text = AsSentence(unsureText.mid(2));
    else
        text = (download ? QStringLiteral("The unit holds the new program in %1")
                         : QStringLiteral("The program table holds what was read from the unit in %1"))
                   .arg(done.join(QStringLiteral(", ")))
               + unsureText;
    // "it" is the unit or the table named before; a text that began with a
    // register names the unit here.
    const QString keeper = done.isEmpty() ? QStringLiteral("the unit") : QStringLiteral("it");
    if (!left.isEmpty())
        text += (download ? QStringLiteral("; %1 keeps its old program in %2") : QStringLiteral("; %1 keeps what it held in %2"))
                    .arg(keeper, left.join(QStringLiteral(", ")));
    return text + u'.';
}

QString TransferLedger::HoldsTextAfterParameters(bool download) const
{
    return (download ? QStringLiteral("The parameters went to the unit and it took them.\n")
                     : QStringLiteral("The parameters were read from the unit: the parameter tables hold what it "
                                      "sent.\n"))
           + HoldsText(download);
}

bool TransferLedger::Whole() const
{
    return !m_parts.empty()
           && std::all_of(m_parts.begin(), m_parts.end(), [](const Part &p) { return p.ran && p.doneTo >= p.to; });
}

std::optional<ClosingMessage> TransferLedger::Closing(std::optional<ClosingMessage> closing, bool download,
                                                      bool afterParameters) const
{
    const bool gone = !download && !storesGone().isEmpty();
    if ((Whole() && !gone) || (m_parts.empty() && !afterParameters))
        return closing;
    const QString holds = afterParameters ? HoldsTextAfterParameters(download) : HoldsText(download);
    // Read whole, but into a file that has gone or changed: no completion
    // to tell.
    if (Whole())
        closing.reset();
    if (!closing)
        return ClosingMessage{holds, kUnitTitle, MsgIcon::Exclamation};
    closing->text += u'\n' + holds;
    return closing;
}

void TransferLedger::StoresInto(ProgramTable &table)
{
    m_pin = std::make_shared<StorePin>(table);
    m_gone = {};
}

void TransferLedger::EndStores()
{
    if (!m_pin)
        return;
    m_gone = m_pin->Gone();
    m_pin.reset();
}

PinnedLoss TransferLedger::storesGone() const
{
    return m_pin ? m_pin->Gone() : m_gone;
}

int DownloadResultCode(const TransferOutcome &outcome, int from, int to)
{
    switch (outcome.end) {
    case TransferEnd::Done: return from > to ? from : to + 1;
    case TransferEnd::Cancelled: return kResultCancelled;
    case TransferEnd::Failed: break;
    }
    return outcome.reg + kResultErrorBase;
}

int UploadResultCode(const TransferOutcome &outcome)
{
    switch (outcome.end) {
    case TransferEnd::Done: return 0;
    case TransferEnd::Cancelled: return kResultCancelled;
    case TransferEnd::Failed: break;
    }
    return outcome.reg + kResultErrorBase;
}

QString ProgramTransferName(bool download)
{
    return download ? QStringLiteral("the program download") : QStringLiteral("the program upload");
}

QString RegisterCaption(int axis, int reg)
{
    const QString letter = AxisLetter(axis);
    return letter.isEmpty() ? QString() : letter + QStringLiteral(" axis : Reg No.") + SignedForm(reg);
}

QString RegisterErrorText(int axis, int reg)
{
    const QString letter = AxisLetter(axis);
    return letter.isEmpty() ? QString()
                            : QStringLiteral("ERROR :: ") + letter + QStringLiteral(" axis / Reg No.") + SignedForm(reg);
}

QString RegisterNotStoredText(int axis, int from, int reg, const QString &why, const PinnedLoss &gone)
{
    const QString letter = AxisLetter(axis);
    if (letter.isEmpty())
        return why;
    const QString written = writtenTo(gone);
    QString kept;
    if (reg <= from)
        kept = QStringLiteral("Nothing read of the %1 axis was stored.").arg(letter);
    else if (!gone.isEmpty() && reg == from + 1)
        kept = QStringLiteral("Reg No.%1 of the %2 axis was %3.").arg(SignedForm(from), letter, written);
    else if (!gone.isEmpty())
        kept = QStringLiteral("Reg No.%1 to %2 of the %3 axis were %4.")
                   .arg(SignedForm(from), QString::number(reg - 1), letter, written);
    else if (reg == from + 1)
        kept = QStringLiteral("Reg No.%1 of the %2 axis is stored; the rest is not.").arg(SignedForm(from), letter);
    else
        kept = QStringLiteral("Reg No.%1 to %2 of the %3 axis are stored; the rest is not.")
                   .arg(SignedForm(from), QString::number(reg - 1), letter);
    return RegisterCaption(axis, reg) + QStringLiteral(" was read from the unit but cannot be stored:\n")
           + AsSentence(why) + u'\n' + kept;
}

QString RegisterRefusalText(const RegisterRefusal &refusal, const QString &outcome)
{
    if (refusal.unread)
        return QStringLiteral("The program could not be read.\n")
               + (refusal.why.isEmpty() ? QStringLiteral("The database gave no reason.") : AsSentence(refusal.why))
               + u'\n' + AsSentence(outcome);
    QString text = RegisterErrorText(refusal.axis, refusal.reg);
    if (!refusal.why.isEmpty())
        text += u'\n' + refusal.why;
    if (refusal.more > 0)
        text += u'\n'
                + (refusal.more == 1 ? QStringLiteral("1 more register cannot be sent either; %1")
                                     : QStringLiteral("%1 more registers cannot be sent either; %2").arg(refusal.more))
                      .arg(outcome);
    else if (!outcome.isEmpty())
        text += u'\n' + AsSentence(outcome);
    return text;
}

int RefuseDownload(const RegisterRefusal &refusal, const QString &outcome)
{
    MsgBox(RegisterRefusalText(refusal, outcome));
    return refusal.reg + kResultErrorBase;
}

QString MismatchText(const RegisterRequest &request, const QString &received)
{
    const int n = qMax(0, request.threshold - 1);
    return QStringLiteral("Send data ->") + request.command.left(n) + u'\r' + QStringLiteral("Recv data -> ")
           + received.left(n);
}

QString TimeOutText(const RegisterRequest &request, int timeoutMs)
{
    return MismatchText(request, QString()) + u'\r' + QStringLiteral("The unit did not answer within ")
           + QString::number(timeoutMs / 1000.0)
           + (timeoutMs == 1000 ? QStringLiteral(" second.") : QStringLiteral(" seconds."));
}

QString ExitQuestionText()
{
    return QStringLiteral("Exit DownLoad Program!");
}

namespace {
std::optional<ClosingMessage> commonClosing(int code)
{
    if (code == kResultPortClosed)
        return ClosingMessage{QStringLiteral("The port is not open."), kUnitTitle, MsgIcon::Critical};
    if (code == kResultCancelled)
        return ClosingMessage{QStringLiteral("Cancel!"), kUnitTitle, MsgIcon::Critical};
    return std::nullopt;
}
} // namespace

std::optional<ClosingMessage> DownloadClosing(int code)
{
    if (code >= 1 && code <= 2000)
        return ClosingMessage{QStringLiteral("Download Complete!!"), QStringLiteral("Message"), MsgIcon::Information};
    if (code >= 2001 && code <= 4000)
        return ClosingMessage{QStringLiteral("Download Error!!"), QStringLiteral("Error"), MsgIcon::Critical};
    return commonClosing(code);
}

std::optional<ClosingMessage> UploadClosing(int code)
{
    if (code == 0)
        return ClosingMessage{QStringLiteral("Upload Complete!!"), QStringLiteral("Message"), MsgIcon::Information};
    return commonClosing(code);
}

void ShowClosing(const ClosingMessage &message)
{
    MsgBox(message.text, MsgButtons::Ok, message.title, message.icon);
}
