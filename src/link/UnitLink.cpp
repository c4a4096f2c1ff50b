#include "link/UnitLink.h"

#include "link/LineExchange.h"
#include "link/LineOwner.h"
#include "link/ReplyFields.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QStringList>

namespace {

// Heads of the lines kept whole for the windows that wait for them.
bool isReplyLineHead(const QString &head)
{
    static const QStringList heads = {
        QStringLiteral("IXR"), QStringLiteral("OG1"), QStringLiteral("OG2"), QStringLiteral("MO1"),
        QStringLiteral("MO2"), QStringLiteral("RAT"), QStringLiteral("ACS"), QStringLiteral("DRS"),
        QStringLiteral("DR1"), QStringLiteral("DR2"), QStringLiteral("DR3"), QStringLiteral("DR4"),
        QStringLiteral("HOS"), QStringLiteral("OFS"), QStringLiteral("TM1"), QStringLiteral("TM2"),
        QStringLiteral("TM3")};
    return heads.contains(head);
}

bool isIxsReplyLineHead(const QString &head)
{
    return head == u"IXS" || head == u"PRX" || head == u"PRY" || head == u"PRZ" || head == u"PRU";
}

std::optional<int> asInt(std::optional<uint32_t> v)
{
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

} // namespace

UnitLink::UnitLink(MSComm &port, QObject *parent)
    // A reply later than twice the time any exchange waits for one is not
    // coming.
    : QObject(parent), StatusLostAfterMs(2 * kReplyTimeoutMs), m_port(port), m_modelAsk(new QTimer(this))
{
    // Looked at often enough that a lost query is followed up soon after
    // it counts as lost; what goes out stays one query at a time.
    m_modelAsk->setInterval(100);
    connect(m_modelAsk, &QTimer::timeout, this, &UnitLink::askModelWhenDue);
    // A new line: nothing is known against its unit yet.
    SetLineUnitRefusal({});
    m_clock.start();
    connect(&m_port, &MSComm::OnComm, this, &UnitLink::OnComm);
    connect(&m_port, &MSComm::InputDiscarded, this, &UnitLink::DiscardCollectedLine);
}

void UnitLink::DiscardCollectedLine()
{
    ReceiveBuffer.clear();
    m_assembler = LineAssembler();
    if (!m_port.PortOpen()) {
        // The line closed: nothing asked on it can be answered, and what
        // was known of its unit holds no more.
        m_pollAwaited.clear();
        setLineUnit(std::nullopt, {});
        return;
    }
    // The reply to what the poll awaits may have been among what was thrown
    // away; if it was still to come, it comes within the longest reply's time.
    const qint64 lostAt = m_clock.elapsed() + DiscardedReplyLostAfterMs();
    for (Awaited &a : m_pollAwaited) {
        a.lostAt = qMin(a.lostAt, lostAt);
        a.inputDropped = true;
    }
}

int UnitLink::DiscardedReplyLostAfterMs() const
{
    CommSettings s;
    const int baud = ParseCommSettings(m_port.Settings(), &s) ? s.baud : 9600;
    // The longest reply: 43 characters of 10 bits.
    return qMax(200, 4 * 43 * 10 * 1000 / qMax(1, baud));
}

bool UnitLink::PollMayAsk()
{
    const qint64 now = m_clock.elapsed();
    bool modelLost = false;
    while (!m_pollAwaited.empty() && now >= m_pollAwaited.front().lostAt) {
        // A reply thrown away with the input tells nothing of the unit.
        const Awaited &lost = m_pollAwaited.front();
        modelLost = modelLost || (lost.heads == ModelReplyHeads() && !lost.inputDropped);
        m_pollAwaited.pop_front();
    }
    if (modelLost)
        emit ModelUnanswered();
    return m_pollAwaited.empty();
}

bool UnitLink::PollAsk(const UnitQuery &query, const QStringList &answeredBy)
{
    if (!SendQuery(query))
        return false;
    m_pollAwaited.push_back({answeredBy.isEmpty() ? QStringList{query.command.left(3)} : answeredBy,
                             m_clock.elapsed() + StatusLostAfterMs, false});
    return true;
}

void UnitLink::pollAnswered(const QString &head)
{
    // Answered in order: the queries before the one answered were lost.
    for (auto it = m_pollAwaited.begin(); it != m_pollAwaited.end(); ++it)
        if (it->heads.contains(head)) {
            m_pollAwaited.erase(m_pollAwaited.begin(), it + 1);
            return;
        }
}

UnitQuery UnitLink::ModelQuery()
{
    return {VersionQuery(UnitKind::FourAxis).command + VersionQuery(UnitKind::TwoAxis).command,
            VersionQuery(UnitKind::FourAxis).threshold};
}

QStringList UnitLink::ModelReplyHeads()
{
    return {QStringLiteral("VER"), QStringLiteral("VAR")};
}

void UnitLink::AskUnitModel()
{
    setLineUnit(std::nullopt, UnitNotToldText(m_port.CommPort()));
    PollAsk(ModelQuery(), ModelReplyHeads());
    m_modelAsk->start();
}

void UnitLink::askModelWhenDue()
{
    // Once the unit has told its model the monitor poll asks it as it polls.
    if (!m_port.PortOpen() || LineUnitRefusal() != UnitNotToldText(m_port.CommPort())) {
        m_modelAsk->stop();
        return;
    }
    // A hold on the line waits for its own replies: nothing comes between.
    if (!LineHeld() && PollMayAsk())
        PollAsk(ModelQuery(), ModelReplyHeads());
}

QString UnitLink::OtherUnitNote() const
{
    return m_otherUnit ? OtherUnitNoteText(m_port.CommPort(), *m_otherUnit, CurrentUnitKind()) : QString();
}

QString UnitLink::OtherUnitNoteText(int port, UnitKind unit, UnitKind program)
{
    return QStringLiteral("%1; the program runs for the %2-axis unit until it is started again")
        .arg(OtherUnitText(port, unit))
        .arg(AxisCount(program));
}

QString UnitLink::OtherUnitText(int port, UnitKind unit)
{
    return QStringLiteral("The unit on Com%1 is a %2-axis unit").arg(port).arg(AxisCount(unit));
}

QString UnitLink::UnitNotToldText(int port)
{
    return QStringLiteral("The unit on Com%1 has not told its model yet").arg(port);
}

void UnitLink::weighVersion(const QString &line)
{
    const std::optional<UnitKind> unit = KnownModel(line.mid(22, 1));
    if (!unit)
        return;
    if (*unit != CurrentUnitKind()) {
        setLineUnit(unit, OtherUnitText(m_port.CommPort(), *unit));
        return;
    }
    setLineUnit(std::nullopt, {});
    g.UnitVersion = line.mid(4, 8);
    g.UnitVersionText = line.mid(13, 8);
    emit VersionReported();
}

void UnitLink::setLineUnit(std::optional<UnitKind> other, const QString &refusal)
{
    const bool changed = other != m_otherUnit || refusal != LineUnitRefusal();
    m_otherUnit = other;
    SetLineUnitRefusal(refusal);
    if (changed)
        emit LineUnitChanged();
}

void UnitLink::OnComm()
{
    if (m_port.CommEvent() != MSComm::comEvReceive) {
        // Line errors and modem line changes are ignored, but not a line
        // that closed under the program: every sender would do nothing.
        if (!m_port.PortOpen())
            emit LineClosed();
        return;
    }
    // One line per event: characters after its CR wait for the next event.
    const QString chunk = m_port.InputThrough(u'\r', kMaxLineLength + 2);
    QString line;
    for (const QChar c : chunk) {
        if (m_assembler.feed(c, ReceiveBuffer, &line)) {
            DispatchReply(line);
            return;
        }
    }
}

bool UnitLink::SendQuery(const UnitQuery &query)
{
    m_port.setRThreshold(query.threshold);
    if (m_port.Output(query.command) != MSComm::NoError)
        return false;
    if (query.command.startsWith(u"INR")) {
        ++m_statusAsked;
        m_statusOpenSince.push_back(m_clock.elapsed());
    }
    return true;
}

void UnitLink::EmptyReceiveBuffer()
{
    for (int i = 0; i < 11; ++i) {
        DoEvents();
        m_port.setInputLen(0);
        m_port.Input();
    }
}

void UnitLink::DispatchReply(const QString &line)
{
    if (LineMeetsThreshold(line, m_port.RThreshold())) {
        emit Replied();
        AnalyzeReply(line);
    }
    SpeedReplyPending = 0;
    PositionReplyPending = 0;
}

void UnitLink::AnalyzeReply(const QString &line)
{
    const QString head = line.left(3);
    pollAnswered(head);
    if (head == u"SPD" || head == u"POS") {
        const bool speed = head == u"SPD";
        const int axes = AxisCount(CurrentUnitKind());
        AxisWords words{};
        for (int axis = 0; axis < axes && axis < kAxes; ++axis)
            words[size_t(axis)] = Word32At(line, 5 + 10 * axis);
        if (speed)
            emit SpeedsReported(words);
        else
            emit PositionsReported(words);
        ReceiveBuffer.clear();
        (speed ? SpeedReplyPending : PositionReplyPending) = 0;
        return;
    }

    if ((head == u"VER" || head == u"VAR") && m_modelKept) {
        weighVersion(line);
        ReceiveBuffer.clear();
        return;
    }
    if (head == u"VER" || head == u"VAR") {
        g.UnitVersion = line.mid(4, 8);
        g.UnitVersionText = line.mid(13, 8);
        // Only a model the program knows is taken from the line, and not
        // under a running transfer, which reads and writes for the model it
        // began with.
        const QString model = line.mid(22, 1);
        if (KnownModel(model) && !TransferRunning())
            g.UnitModel = model;
        // The unit is the program's.
        if (KnownModel(model) == CurrentUnitKind())
            setLineUnit(std::nullopt, {});
        emit VersionReported();
        ReceiveBuffer.clear();
        return;
    }

    if (isReplyLineHead(head)) {
        ReplyLine = line;
        return;
    }
    if (isIxsReplyLineHead(head)) {
        IxsReplyLine = line;
        return;
    }

    if (head == u"INR") {
        StatusLine = line;
        StatusReady = 1;
        // Queries open too long were lost; this reply answers the oldest
        // one left. A reply no query asked for is not counted.
        const qint64 now = m_clock.elapsed();
        while (!m_statusOpenSince.empty() && now - m_statusOpenSince.front() >= StatusLostAfterMs) {
            m_statusOpenSince.pop_front();
            ++m_statusAnswered;
        }
        if (!m_statusOpenSince.empty()) {
            m_statusOpenSince.pop_front();
            ++m_statusAnswered;
        }
        emit StatusReported(line);
        return;
    }

    if (head == u"OUT") {
        const int axis = AxisIndex(line.size() > 4 ? line[4] : QChar());
        emit AxisOutputsReported(axis, asInt(HexAt(line, 6, 2)));
        return;
    }

    if (head == u"IDC") {
        const int axis = AxisIndex(line.size() > 4 ? line[4] : QChar());
        emit RunningRegisterReported(axis, RunningRegister(line));
        return;
    }

    if (head == u"INP") {
        emit IoPortsReported(asInt(HexAt(line, 5, 4)), asInt(HexAt(line, 9, 4)));
        return;
    }
}
