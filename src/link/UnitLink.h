#pragma once
// The receive side of the one serial line: takes what the serial control has
// received, assembles it into lines, applies the receive threshold in force
// and hands each line on. Lines a waiting exchange needs are kept in the
// reply variables below; values the main window shows (speeds, positions,
// status, I/O, running registers) are told by signal.
//
// Connect the signals directly: a listener runs inside the receive event, in
// the order the lines arrived, as a nested wait of the program expects.
//
//     UnitLink link(*port);
//     connect(&link, &UnitLink::PositionsReported, window, &Window::showPositions);
//     link.SendQuery(PositionQuery(kind));
//     ...                           // the reply arrives in the event loop
//
// One line is handed on per receive event; characters after its CR stay in
// the serial control and are delivered by the next event, so a threshold set
// by the line's listener is in force for the line after it.
//
// The monitor poll asks one query at a time: it writes through PollAsk, and
// only when PollMayAsk says that nothing it asked is still awaited. A unit
// answers its commands in order, so whatever the poll has asked stands on
// the line ahead of a stop written after it; one query (the longest reply
// 43 characters, 45 ms at 9600 bit/s) is all a stop ever waits behind.

#include "shared/UnitKind.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "link/LineAssembly.h"

class MSComm;

// The two lines the link keeps for a waiting exchange.
enum class ReplyKept { ReplyLine, IxsReplyLine };

// Per-axis 32-bit values of a speed or position reply, X to U; nothing where
// the field did not convert (its box stays as it was).
using AxisWords = std::array<std::optional<int32_t>, 4>;

class UnitLink : public QObject
{
    Q_OBJECT
public:
    explicit UnitLink(MSComm &port, QObject *parent = nullptr);

    MSComm &port() const { return m_port; }

    // Sets the receive threshold of the query's reply and writes the query;
    // whether it went out.
    bool SendQuery(const UnitQuery &query);

    // ---- the monitor poll's queries, one at a time
    // Whether the poll may write now: nothing it asked is awaited any more.
    // A query is answered by a reply with its head (the unit answers in
    // order: a reply answers the awaited query it belongs to and every one
    // before it, whose replies were lost), and taken as lost when none came
    // StatusLostAfterMs after it was written, or, once received input that
    // may have held its reply was thrown away (a stop does that), when the
    // longest reply has had time to come since (DiscardedReplyLostAfterMs).
    bool PollMayAsk();
    // Writes a query of the poll (SendQuery) and awaits one reply whose head
    // is one of `answeredBy` (none given: the command's own head). False
    // when it did not go out; nothing is awaited then.
    bool PollAsk(const UnitQuery &query, const QStringList &answeredBy = {});
    // The time the reply to a query may still come after input was thrown
    // away: four line times of the longest reply at the port's speed, at
    // least 200 ms.
    int DiscardedReplyLostAfterMs() const;

    // ---- the unit's model on the line
    // From the end of the start-up on, the program keeps the model it set
    // up for: a version reply no longer changes it but tells whether the
    // unit on the line is of that model. A unit of the other model gets
    // nothing of the program's model (LineOwner.h, SetLineUnitRefusal) until
    // a unit of the right one answers.
    void KeepUnitModel() { m_modelKept = true; }
    // A port opened again: its unit has not told its model yet. Asks it
    // (ModelQuery) at once, and again whenever the last query is taken as
    // lost until it answers, whether the monitor polls or not (it may be
    // off, or the I/O window may hold its poll): the refusal for a model not
    // told lasts only as long as that. The monitor poll asks too, as often
    // as it polls, so that a unit of the other model is asked on.
    void AskUnitModel();
    // The version queries of both models in one write ("VER", "VAR"): each
    // unit answers its own.
    static UnitQuery ModelQuery();
    // The heads of the replies to ModelQuery.
    static QStringList ModelReplyHeads();
    // "The unit on Com1 is a 2-axis unit; the program runs for the 4-axis
    // unit until it is started again" while a unit of the other model is on
    // the line; empty otherwise.
    QString OtherUnitNote() const;
    // The texts of the unit on port `port`: the note above for a unit of
    // `unit` while the program runs for `program`, and the causes a refused
    // writer is told (LineRefusalText): the unit is of `unit`, or has not
    // told its model yet.
    static QString OtherUnitNoteText(int port, UnitKind unit, UnitKind program);
    static QString OtherUnitText(int port, UnitKind unit);
    static QString UnitNotToldText(int port);

    // Status queries written, and of those the ones answered or lost, since
    // the start. The unit answers in order, so the reply being handled
    // answers the oldest query still open, number StatusAnswered(): a reply
    // lost makes the later ones count as older, never as newer. A query
    // still open StatusLostAfterMs after it was written is taken as lost
    // (silence, input thrown away), so that a loss is made good once no
    // reply to it can still come.
    quint64 StatusAsked() const { return m_statusAsked; }
    quint64 StatusAnswered() const { return m_statusAnswered; }
    int StatusLostAfterMs;

    // One collected line: taken when it meets the threshold in force (then
    // Replied is raised and the line analysed); either way a speed or
    // position query counts as answered.
    void DispatchReply(const QString &line);
    // Dispatches on the head of a line that was taken.
    void AnalyzeReply(const QString &line);

    // Drops the part of a line collected so far (received input was thrown away).
    void DiscardCollectedLine();

    // Reads everything received, so that no old reply stands for a new one.
    void EmptyReceiveBuffer();

    // ---- the line's variables
    QString ReceiveBuffer;   // the line being collected
    QString ReplyLine;       // the last reply of a parameter query (IXR, RAT, DR1 ...)
    QString IxsReplyLine;    // the last reply of a register or status query (IXS, PRX ...)
    QString StatusLine;      // the last status reply (INR)
    int16_t StatusReady = 0; // 1 once a status reply came; the I/O poll takes it back to 0
    int SpeedReplyPending = 0;     // a speed query went out and is not answered yet
    int PositionReplyPending = 0;  // a position query likewise

    QString &kept(ReplyKept which) { return which == ReplyKept::IxsReplyLine ? IxsReplyLine : ReplyLine; }

signals:
    // A line that met the threshold arrived: the unit answers.
    void Replied();
    // The line closed under the program (the device went away).
    void LineClosed();
    void SpeedsReported(const AxisWords &speeds);
    void PositionsReported(const AxisWords &counts);
    // A version reply; the unit's identity is stored in the shared module.
    // Once the model is kept, only a reply of that model is one.
    void VersionReported();
    // What is known of the unit on the line changed: asked, found of the
    // program's model or of the other (OtherUnitNote), or gone with the line.
    void LineUnitChanged();
    void StatusReported(const QString &line);
    // The outputs of one axis (OUT); bits nothing when they did not convert.
    void AxisOutputsReported(int axis, std::optional<int> bits);
    // The I/O ports (INP): outputs and inputs, nothing where they did not convert.
    void IoPortsReported(std::optional<int> outputs, std::optional<int> inputs);
    void RunningRegisterReported(int axis, int reg);
    // A version query went unanswered until it was taken as lost: the unit
    // on the line does not answer.
    void ModelUnanswered();

private:
    void askModelWhenDue();
    void OnComm();
    void pollAnswered(const QString &head);
    void weighVersion(const QString &line);
    void setLineUnit(std::optional<UnitKind> other, const QString &refusal);

    struct Awaited {
        QStringList heads;
        qint64 lostAt;
        bool inputDropped = false;   // its reply may have been thrown away
    };

    MSComm &m_port;
    std::deque<Awaited> m_pollAwaited;   // oldest first
    QTimer *m_modelAsk;                  // asks the model again while it is not known
    bool m_modelKept = false;
    std::optional<UnitKind> m_otherUnit;   // the unit of the other model on the line
    LineAssembler m_assembler;
    quint64 m_statusAsked = 0;
    quint64 m_statusAnswered = 0;
    // When each status query still open was written, oldest first.
    std::deque<qint64> m_statusOpenSince;
    QElapsedTimer m_clock;
};
