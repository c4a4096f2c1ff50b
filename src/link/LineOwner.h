#pragma once
// Who may write to the one serial line.
//
// A transfer (program or parameters) or a drive start holds the line from
// its first command to its last reply, a paused transfer included: while it
// is held nothing else may write but a stop, so no poll query or manual
// command comes between a command and the reply awaited for it. While the
// I/O window is open its poll takes the monitor poll's place.
//
// A writer asks before it writes:
//
//     if (!MayWrite(LineUser::Manual))
//         return;
//
// A transfer or drive start takes the line for its life:
//
//     LineHold hold(LineUser::Transfer);
//     if (!hold.owns())
//         return;   // another transfer or a drive start holds it
//     ...           // given back when `hold` ends (or by hold.release())
//
// A window that holds the line while it stays open keeps a
// std::optional<LineHold> and emplaces it on loading.
//
// The shared TransferBusy is 1 exactly while a LineHold holds the line;
// nothing else sets it, and it is read through LineHeld().
//
// A running transfer reads or writes, register by register, the scale, the
// port, the line speed, the unit model and the program and parameter
// tables: changed in between, the unit or the tables would get half of one
// setup and half of another. Every road that changes any of them (or saves
// them to a file) asks first, before it shows or closes anything:
//
//     if (!MayChangeTransferData())
//         return;   // the operator has been told; everything stays as it was
//
// A window that stands open for a transfer not yet started (NameIdleHolder)
// runs nothing: its transfer reads what it needs from its Start on. Only
// when it is the rest of a transfer begun before it (the parameters of a
// DownLoad "All" went, its program waits for Start) it counts as running
// (CountAsRunning): the program must go to the same unit with the same setup.
//
// Closing the program ends a running transfer only as the operator chooses
// (EndTransferBeforeClosing): asked, it ends as its Cancel ends it, after the
// register or command in flight, tells what the unit or the tables now hold
// (TellOnEnd), and only then the program closes.
//
// While a transfer exchanges with the unit no box waits for the operator
// (platform/Dialogs.h, the gate): it would hold the transfer still.
//
// A port opened again may reach another unit than the one the program set
// up for. Until a unit of the program's model has answered there, nothing of
// that model goes out but a stop (SetLineUnitRefusal): the monitor poll asks
// the unit's version instead of its cycle, every other writer is refused and
// told why (LineRefusalText).

#include <QString>
#include <functional>

enum class LineUser {
    MonitorPoll,   // the main window's monitor timer
    IoPoll,        // the I/O window's poll timer
    Manual,        // jog, clear, speeds, home search start, output switches, speed change
    Stop,          // a stop of an axis, of a home search or of a drive (pause, end): always goes out
    Drive,         // program and index drive start and step; a start takes a LineHold
    Transfer,      // program and parameter transfers; take a LineHold
};

// Whether `who` may write to the line now.
//
//   holder            MonitorPoll  IoPoll  Manual  Stop  Drive  Transfer
//   nobody            yes          yes     yes     yes   yes    yes
//   I/O window open   no           yes     yes     yes   yes    yes
//   a LineHold        no           no      no      yes   no     no
//   unit not known    yes (*)      no      no      yes   no     no
// (*) the version query only.
bool MayWrite(LineUser who);

// The unit on the line is not known to be of the program's model: `why`
// names it ("The unit on Com1 is a 2-axis unit"); empty when it is.
void SetLineUnitRefusal(const QString &why);
QString LineUnitRefusal();
// Why the line refuses a writer now, ending in `outcome` ("nothing was
// sent."): a transfer that holds it (TransferUsesLineText) or the unit on
// it; empty when neither refuses it.
QString LineRefusalText(const QString &outcome);

// Whether a transfer or a drive start holds the line.
bool LineHeld();
// Whether a transfer holds it: a transfer tells the operator itself how its
// exchanges ended, a closed line included.
bool TransferHoldsLine();

// A transfer (or another writer, with its own `outcome`) that could not take
// the line tells the operator why, once, when a transfer holds it: "The
// parameter upload is using the line: nothing was started." (a transfer
// that did not name itself: "A transfer"), or, when the holder is a window
// that stands open with nothing running, that this window must be closed
// first; or when the unit on the line is not known to be the program's,
// which unit it is.
void TellTransferUsesLine(const QString &outcome = QStringLiteral("nothing was started."));
// The text of that refusal, ending in `outcome` ("nothing was started.").
QString TransferUsesLineText(const QString &outcome);
// The same when the line is kept by the open window titled `idleHolder`
// (none: by the running transfer named `transfer`, none: unnamed).
QString TransferUsesLineText(const QString &outcome, const QString &idleHolder,
                             const QString &transfer = {});

// Whether a transfer runs now: a transfer holds the line and is not a window
// standing open with nothing running (unless it counts as running).
bool TransferRunning();
// Whether a transfer exchanges with the unit now: it runs, and not only as
// a window waiting for its Start.
bool TransferExchanging();
// The operator's message while one runs: which transfer (as it named
// itself), `outcome` ("nothing was changed."), and to try again once it has
// ended.
QString TransferRunningText(const QString &outcome);
// The one rule for changing what a transfer reads or writes: true when no
// transfer runs; else the operator is told TransferRunningText(outcome) and
// the answer is false.
bool MayChangeTransferData(const QString &outcome = QStringLiteral("nothing was changed."));

// Closing the program while a transfer runs: the operator is asked whether
// to end it, naming it, in a box that does not hold the transfer. No: the
// transfer goes on whole. Yes: `closing` runs at once (what may not wait for
// the operator to read how the transfer ended), the transfer ends as its
// Cancel ends it, tells what the unit or the tables now hold, and then
// `close` runs. True when no transfer runs: the caller closes now; false:
// not now (`close` may follow).
bool EndTransferBeforeClosing(const std::function<void()> &close, const std::function<void()> &closing = {});
// The same without a question, when nobody is there to answer (a signal
// ends the program): a running transfer ends as its Cancel ends it, tells
// what the unit or the tables now hold, and then `close` runs. True when no
// transfer runs: the caller closes now.
bool EndTransferUnasked(const std::function<void()> &close);
// What the running transfer has done so far, in the words of that ending
// (TransferEndedText), for a program that ends with no event loop left to
// finish it; empty when no transfer runs.
QString TransferLeftText();
// Whether the operator asked the running transfer to end: its loops end it
// before their next command (the one in flight finished and kept).
bool TransferEndAsked();
// The question and the message of that ending, for the transfer `name`
// ("the program upload") and what it has done (`holds`).
QString EndTransferQuestion(const QString &name);
QString TransferEndedText(const QString &name, const QString &holds);
// What the transfer holding the line has done so far, in the words it
// closes with when it does not go whole (LineHold::TellOnEnd): what the
// unit or the tables now hold. Empty when no transfer holds the line or it
// tells nothing.
QString TransferHoldsText();

// The I/O window tells when its poll starts (window loaded) and ends.
void SetIoPollActive(bool active);
bool IoPollActive();

class LineHold
{
public:
    // Takes the line for a Drive start or a Transfer when it is free; any
    // other user takes nothing.
    explicit LineHold(LineUser who);
    ~LineHold();
    LineHold(const LineHold &) = delete;
    LineHold &operator=(const LineHold &) = delete;

    // Whether this hold took the line.
    bool owns() const { return m_owns; }
    // Gives the line back now, once; the end of the hold does nothing then.
    void release();
    // A window that keeps the line while it stands open names itself here:
    // the window's name while nothing runs in it, the empty text while it
    // transfers. Asked only while this hold owns the line.
    void NameIdleHolder(std::function<QString()> name);
    // A transfer names itself for the operator, as "the parameter upload":
    // a change refused while it runs says which transfer to wait for.
    // Asked only while this hold owns the line.
    void NameTransfer(const QString &name);
    // A window waiting for its Start that is the rest of a transfer begun
    // before it counts as that transfer, named `name`, running.
    void CountAsRunning(const QString &name);
    // What the transfer has done so far (what the unit or the tables hold),
    // told when it ends at the operator's request to close the program.
    void TellOnEnd(std::function<QString()> holds);
    // How a transfer that runs no loop now (a window waiting for its Start)
    // ends when the operator asks; a loop ends by TransferEndAsked().
    void EndWhenAsked(std::function<void()> end);

private:
    bool m_owns = false;
};
