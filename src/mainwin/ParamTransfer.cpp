// The parameter transfer menu handlers of the main window: the frame around
// the three groups (wait window, monitor off and on, progress bar), the
// choice of groups by unit model and menu index, and the "SET" commands that
// make the unit take a download.

#include "link/LineOwner.h"
#include "mainwin/ManualSend.h"
#include "mainwin/frmMain.h"
#include "params/ParamExchange.h"
#include "params/ParamRequests.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"
#include "platform/frmMessage.h"
#include "shared/Shared.h"

#include <QProgressBar>

namespace {

// Index 0: every axis of the model; 1 to 4: that one axis if the model has it.
AxisFlags flagsFor(int Index, int axes)
{
    AxisFlags flags{};
    for (int a = 0; a < axes && a < kAxes; ++a)
        if (Index == 0 || Index == a + 1)
            flags[size_t(a)] = 1;
    return flags;
}

// The groups in the order a transfer runs them.
constexpr ParamGroup kUploadGroups[] = {ModeUpLoad, HomeUpLoad, ParamUpLoad};
constexpr ParamGroup kDownloadGroups[] = {ModeDownLoad, HomeDownLoad, ParamDownLoad};

bool runGroups(ParamSession &session, bool download, UnitKind kind, const AxisFlags &flags)
{
    for (ParamGroup group : download ? kDownloadGroups : kUploadGroups)
        if (!group(session, kind, flags))
            return false;
    return true;
}

// The groups' own refusal comes after the first check passed, so the
// groups before it have sent their words already.
const QString kSentUpToRefusal =
    QStringLiteral("The parameters before the first one named were sent, none from it on, and no SET went out.");

// What the unit or the tables hold once a transfer of the axes `planned`
// (letters) ends: after a download, which axes took their new parameters
// (their SET went out: `sent`) and which did not; after an upload, whether
// the tables hold all it asked for (`whole`) or only what was read before it
// ended. Told when it did not go whole, and when the close ends it.
QString paramHoldsText(bool download, bool whole, const QStringList &sent, const QStringList &planned)
{
    if (download) {
        QStringList notSent;
        for (const QString &letter : planned)
            if (!sent.contains(letter))
                notSent << letter;
        return SetLinesText(sent, notSent);
    }
    return whole ? QStringLiteral("Every parameter asked for was read into the tables.")
                 : QStringLiteral("The parameters read before it ended are in the tables; the others keep what they "
                                  "held.");
}

// `rest`: a line told below the message of a transfer that did not end
// whole, saying what of a chain did not follow it.
ParamTransferResult runParamTransfer(frmMain &m, bool download, int Index, const QString &rest)
{
    const auto withRest = [&rest](const QString &text) { return rest.isEmpty() ? text : text + u'\n' + rest; };
    if (!m.MSComm1->PortOpen())
        return ParamTransferResult::PortClosed;

    const UnitKind kind = CurrentUnitKind();
    const int axes = AxisCount(kind);
    const AxisFlags flags = flagsFor(Index, axes);
    QStringList planned;
    for (int a = 0; a < axes; ++a)
        if (flags[size_t(a)] == 1)
            planned << AxisLetter(a);
    const bool anyAxis = !planned.isEmpty();
    // How far it came, for what the unit or the tables hold however it ends.
    bool completed = false;
    QStringList setSent;
    int setFailure = MSComm::NoError;
    const auto holds = [&] {
        return paramHoldsText(download, completed && setFailure == MSComm::NoError, setSent, planned);
    };

    LineHold hold(LineUser::Transfer);
    if (!hold.owns()) {
        TellTransferUsesLine();
        return ParamTransferResult::Busy;
    }
    hold.NameTransfer(ParamTransferName(download));

    // Every value is checked before the first command, so a download never
    // stops half-way on a value it cannot send.
    if (const auto refused = download ? m.ParamDownloadRefusals(Index) : std::vector<UnsendableParam>{};
        !refused.empty()) {
        hold.release();
        MsgBox(withRest(BadSettingMessage(refused)), MsgButtons::Ok, {}, MsgIcon::Critical);
        return ParamTransferResult::BadSetting;
    }
    // Ended to close the program: what the unit or the tables now hold, and
    // what of a chain did not follow.
    hold.TellOnEnd([&] { return withRest(holds()); });

    ParamSession session(*m.Link, m.ProgressBar1, m.ParamReplyTimeoutMs);
    SetMessageLine1(download ? QStringLiteral("Data download PARAMETER")
                             : QStringLiteral("Data upload PARAMETER"));
    ShowMessageWindow();
    MonitorHold monitor;

    completed = !anyAxis || runGroups(session, download, kind, flags);
    // The unit takes the new parameters only after a complete download. The
    // events that came meanwhile are handled after each SET, so that a line
    // that closed stops the ones after it; the operator is told which went.
    if (download && completed)
        for (const QString &letter : planned) {
            setFailure = m.MSComm1->Output(QStringLiteral("SET ") + letter + u'\r');
            if (setFailure != MSComm::NoError)
                break;
            setSent << letter;
            DoEvents();
            if (!m.MSComm1->PortOpen()) {
                setFailure = MSComm::PortNotOpen;
                break;
            }
        }

    m.Link->PositionReplyPending = 0;
    m.Link->SpeedReplyPending = 0;
    m.ProgressBar1->setValue(0);
    // The line is free again before the monitor resumes and before the
    // operator reads how the transfer ended.
    hold.release();
    monitor.resume();
    UnloadMessageWindow();
    // An upload, whole or stopped part-way, changed the tables: an open
    // parameter grid shows them before the operator reads how it ended.
    if (!download && anyAxis)
        emit ParamWindowRequests().tablesChanged();

    if (!completed) {
        if (session.badSetting) {
            MsgBox(withRest(BadSettingMessage(session.unsendable) + u'\n' + kSentUpToRefusal), MsgButtons::Ok, {},
                   MsgIcon::Critical);
            return ParamTransferResult::BadSetting;
        }
        const ExchangeResult &stopped = session.stopped.value_or(ExchangeResult{});
        MsgBox(withRest(stopped.message() + u'\n' + holds()), MsgButtons::Ok, {}, MsgIcon::Critical);
        return stopped.outcome == ExchangeOutcome::WriteFailed ? ParamTransferResult::WriteFailed
                                                               : ParamTransferResult::NoReply;
    }
    // A line lost during the SETs (also after the last one) is told here:
    // the transfer held the line, so nothing else has told it.
    if (setFailure != MSComm::NoError) {
        const bool closed = !m.MSComm1->PortOpen();
        const ExchangeResult failed{closed ? ExchangeOutcome::LineClosed : ExchangeOutcome::WriteFailed, {},
                                    m.MSComm1->FailureDetail()};
        MsgBox(withRest(failed.message() + u'\n' + holds()), MsgButtons::Ok, {}, MsgIcon::Critical);
        return closed ? ParamTransferResult::NoReply : ParamTransferResult::WriteFailed;
    }
    if (!session.unreadable.isEmpty()) {
        MsgBox(withRest(UnreadableMessage(session.unreadable)), MsgButtons::Ok, {}, MsgIcon::Exclamation);
        return ParamTransferResult::Unreadable;
    }
    return ParamTransferResult::Done;
}

} // namespace

std::vector<UnsendableParam> frmMain::ParamDownloadRefusals(int Index) const
{
    const int axes = AxisCount(CurrentUnitKind());
    const AxisFlags flags = flagsFor(Index, axes);
    if (std::none_of(flags.begin(), flags.end(), [](int16_t f) { return f == 1; }))
        return {};
    return UnsendableParams(flags, axes);
}

ParamTransferResult frmMain::RunParamUpLoad(int Index, const QString &rest)
{
    return runParamTransfer(*this, false, Index, rest);
}

ParamTransferResult frmMain::RunParamDownLoad(int Index, const QString &rest)
{
    return runParamTransfer(*this, true, Index, rest);
}

void frmMain::mnuZT260UpParamItem_Click(int Index)
{
    RunParamUpLoad(Index);
}

void frmMain::mnuZT260DoParamItem_Click(int Index)
{
    RunParamDownLoad(Index);
}
