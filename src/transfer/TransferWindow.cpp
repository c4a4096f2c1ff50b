/*
 * Builds and drives the shared window of the 4-axis program transfers: per axis a None, Select or
 * All choice, From and To register boxes and twenty hundred-register block buttons, then Start,
 * which turns the chosen axes into jobs and runs them through the subclass's TransferAxis in front
 * of the progress dialog. The From and To values, the texts saved on click and the block-click
 * flags live in static arrays, so every window reads and writes the same ranges. Form_Load takes
 * the line and quiets the monitor, and finish gives both back, runs only once and then deletes the
 * window. While m_running is set the controls are locked, and Cancel or the close box only asks
 * the progress dialog to cancel.
 */
#include "transfer/TransferWindow.h"

#include "link/LinePort.h"
#include "link/MonitorHold.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/ControlEvents.h"
#include "platform/EntryEditing.h"
#include "platform/MSComm.h"
#include "platform/Timer.h"
#include "platform/WindowFit.h"
#include "program/ProgramTable.h"
#include "shared/Bounds.h"
#include "shared/Language.h"
#include "shared/RefusalText.h"
#include "shared/Shared.h"
#include "transfer/frmMsgPrgDoUp.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// Group box captions; rangeRefusal trims them to name an axis in its messages, so the spaces only
// pad the frame titles.
const QString kAxisTitles[kAxes] = {QStringLiteral(" X-Axis "), QStringLiteral(" Y-Axis "),
                                    QStringLiteral(" Z-Axis "), QStringLiteral(" U-Axis ")};

// The refusal, with a line saying what is refused: the boxes are put back
// or left as they are, and the operator could not tell why.
void refuseValue(const QString &why)
{
    MsgBox(WithReason(QStringLiteral("Value can't configure it."), why), MsgButtons::Ok, QStringLiteral("zt260/460"),
           MsgIcon::Critical);
}

// A range box's text as a register number: digits only, 0 to 2000. The
// empty text is no number either.
std::optional<int> rangeNumber(const QString &text)
{
    // Five is the boxes' maximum length, so longer text is no number, and empty text yields
    // nothing for the callers to handle.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // A sign, a space or any other non-digit refuses the text, so "-5" or " 7" is no number.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int v = text.toInt();
    // 2000 itself passes here; Start still refuses a To of 2000 in rangeRefusal.
    return v <= kRangeLimit ? std::optional<int>(v) : std::nullopt;
}

} // namespace

TransferWindow::TransferWindow(ProgramTable &table, QWidget *parent) : QWidget(parent, Qt::Window), m_table(table)
{
    // The layout must come first: Form_Load fills the boxes, labels and buttons that buildLayout
    // creates.
    buildLayout();
    Form_Load();
}

TransferWindow::~TransferWindow() = default;

void TransferWindow::ResetRanges()
{
    // Zeroes the shared ranges and block-click flags and empties the saved texts; a window loaded
    // afterwards shows 0 to 0 on every axis.
    TransferFrom = {};
    TransferTo = {};
    SavedFromText = {};
    SavedToText = {};
    BlockFirstClick = {};
}

void TransferWindow::buildLayout()
{
    auto *outer = new QVBoxLayout;
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    for (int i = 0; i < kAxes; ++i) {
        Frame1[i] = new QGroupBox(kAxisTitles[i], this);
        auto *frame = new QVBoxLayout(Frame1[i]);
        auto *options = new QHBoxLayout;
        AllOpt[i] = new QRadioButton(QStringLiteral("All"), Frame1[i]);
        SelectOpt[i] = new QRadioButton(QStringLiteral("Select"), Frame1[i]);
        NoneOpt[i] = new QRadioButton(QStringLiteral("None"), Frame1[i]);
        for (QRadioButton *o : {AllOpt[i], SelectOpt[i], NoneOpt[i]})
            options->addWidget(o);
        auto *range = new QHBoxLayout;
        Text1[i] = new QLineEdit(Frame1[i]);
        Label1[i] = new QLabel(Frame1[i]);
        Text2[i] = new QLineEdit(Frame1[i]);
        for (QLineEdit *box : {Text1[i], Text2[i]}) {
            box->setMaxLength(5);
            // The design's width, or what the longest number it takes needs.
            FitBoxWidth(box, [box] { return EveryDigit({QString(box->maxLength(), u'0')}); }, 70);
            // Routes clicks and keys of this box to its handlers; the flag tells Text2 from Text1.
            watchRangeBox(i, box == Text2[i]);
        }
        range->addWidget(Text1[i]);
        range->addWidget(Label1[i]);
        range->addWidget(Text2[i]);
        range->addStretch();
        frame->addLayout(options);
        frame->addLayout(range);
        grid->addWidget(Frame1[i], i, 0);

        auto *blocks = new QGridLayout;
        blocks->setSpacing(2);
        // Picks this axis's array of twenty block buttons; blockButton maps axes to arrays the
        // same way.
        auto &buttons = i == 0 ? Command1 : i == 1 ? Command2 : i == 2 ? Command3 : Command4;
        for (int j = 0; j < kBlockButtons; ++j) {
            buttons[j] = new QPushButton(this);
            buttons[j]->setFixedWidth(36);
            // Five per row: button 7 goes to row 1, column 2, giving four rows of five.
            blocks->addWidget(buttons[j], j / 5, j % 5);
            // i and j are captured by value, so each button reports its own axis and number.
            connect(buttons[j], &QPushButton::clicked, this, [this, i, j] { blockClick(i, j); });
        }
        grid->addLayout(blocks, i, 1);

        // toggled also fires for the button being turned off; only the one turned on runs its
        // handler.
        connect(AllOpt[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) AllOpt_Click(i); });
        connect(SelectOpt[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) SelectOpt_Click(i); });
        connect(NoneOpt[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) NoneOpt_Click(i); });
        // Every edit, whether typed, pasted or set by code, goes through rangeChange.
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i] { Text2_Change(i); });
    }
    auto *buttons = new QHBoxLayout;
    Start_botton = new QPushButton(QStringLiteral("Start"), this);
    Cancel_botton = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(Start_botton);
    buttons->addWidget(Cancel_botton);
    buttons->addStretch();
    outer->addLayout(buttons);
    FitToScreen(this, outer);
    connect(Start_botton, &QPushButton::clicked, this, &TransferWindow::Start_botton_Click);
    connect(Cancel_botton, &QPushButton::clicked, this, &TransferWindow::Cancel_botton_Click);
}

QPushButton *TransferWindow::blockButton(int axis, int j) const
{
    // An axis outside 0..3 gives nullptr; the callers check the axis before asking.
    switch (axis) {
    case 0: return At(Command1, j);
    case 1: return At(Command2, j);
    case 2: return At(Command3, j);
    case 3: return At(Command4, j);
    default: return nullptr;
    }
}

void TransferWindow::Form_Load()
{
    // Clears the shared flags, so the first block click in a new window always sets a whole block.
    BlockFirstClick.fill(0);
    // The window owns the line until it closes.
    m_monitor.emplace();
    holdLine();
    for (int i = 0; i < kAxes; ++i) {
        // Setting the texts runs rangeChange, which stores the same numbers back into the shared
        // arrays.
        Text1[i]->setText(QString::number(TransferFrom[i]));
        Text2[i]->setText(QString::number(TransferTo[i]));
    }
    for (int j = 0; j < kBlockButtons; ++j)
        for (int a = 0; a < kAxes; ++a) {
            // Each button is captioned with its number and stays disabled until Select enables its
            // axis.
            blockButton(a, j)->setText(QString::number(j));
            blockButton(a, j)->setEnabled(false);
        }
    for (QLabel *mark : Label1)
        mark->setText(GetRangeMark());
}

void TransferWindow::setRangeControls(int axis, bool enabled)
{
    // An out-of-range axis does nothing; boxes and block buttons are always switched together.
    if (axis < 0 || axis >= kAxes)
        return;
    Text1[axis]->setEnabled(enabled);
    Text2[axis]->setEnabled(enabled);
    for (int j = 0; j < kBlockButtons; ++j)
        blockButton(axis, j)->setEnabled(enabled);
}

void TransferWindow::AllOpt_Click(int Index)
{
    // All sends the whole range at Start, so its boxes and block buttons are not needed.
    setRangeControls(Index, false);
}

void TransferWindow::SelectOpt_Click(int Index)
{
    setRangeControls(Index, true);
}

void TransferWindow::NoneOpt_Click(int Index)
{
    setRangeControls(Index, false);
}

void TransferWindow::Text1_KeyPress(int, int &KeyAscii)
{
    // 8 is Backspace; any other non-digit becomes 0, which the caller reads as a dropped key. The
    // axis index is not used.
    if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9'))
        KeyAscii = 0;
}

void TransferWindow::Text2_KeyPress(int Index, int &KeyAscii)
{
    Text1_KeyPress(Index, KeyAscii);
}

void TransferWindow::Text1_Click(int Index)
{
    // Remembers the box's text at the click so rangeChange can put it back after a refused entry;
    // when Slot yields no slot, nothing is saved.
    if (QString *saved = Slot(SavedFromText, Index))
        *saved = Text1[size_t(Index)]->text();
}

void TransferWindow::Text2_Click(int Index)
{
    if (QString *saved = Slot(SavedToText, Index))
        *saved = Text2[size_t(Index)]->text();
}

void TransferWindow::Text1_Change(int Index)
{
    rangeChange(Index, false);
}

void TransferWindow::Text2_Change(int Index)
{
    rangeChange(Index, true);
}

void TransferWindow::rangeChange(int axis, bool to)
{
    if (axis < 0 || axis >= kAxes)
        return;
    QLineEdit *box = to ? Text2[axis] : Text1[axis];
    const QString text = box->text();
    if (text.isEmpty())
        return;   // stores nothing; Start refuses an empty box
    if (const auto v = rangeNumber(text)) {
        (to ? TransferTo : TransferFrom)[axis] = int16_t(*v);
        return;
    }
    // One depth counter per box: axis 2's To box uses slot 5.
    int &depth = m_restoreDepth[size_t(axis * 2 + (to ? 1 : 0))];
    // Nonzero means this call comes from the setText below, within the same change.
    if (depth > 0) {
        box->clear();   // the text put back was refused as well
        return;
    }
    refuseValue(QStringLiteral("A register box takes 0 to %1, not \"%2\".").arg(kRangeLimit).arg(text));
    ++depth;
    // setText runs rangeChange again at once through textChanged; the raised depth makes that
    // inner call clear the box instead of refusing twice. Typing 2500 over a saved 300 shows the
    // refusal, puts 300 back, and the inner call stores 300.
    box->setText((to ? SavedToText : SavedFromText)[axis]);
    --depth;
}

void TransferWindow::Command1_Click(int Index)
{
    // The four Command handlers differ only in the axis they pass to blockClick.
    blockClick(0, Index);
}

void TransferWindow::Command2_Click(int Index)
{
    blockClick(1, Index);
}

void TransferWindow::Command3_Click(int Index)
{
    blockClick(2, Index);
}

void TransferWindow::Command4_Click(int Index)
{
    blockClick(3, Index);
}

void TransferWindow::blockClick(int axis, int j)
{
    if (axis < 0 || axis >= kAxes || j < 0 || j >= kBlockButtons)
        return;
    // A first click on another axis is forgotten, so a pair of clicks must stay on one axis.
    for (int a = 0; a < kAxes; ++a)
        if (a != axis)
            BlockFirstClick[a] = 0;
    // Block 3 covers registers 300 to 399.
    const int first = j * 100;
    const int last = first + 99;
    // A second click needs the From number; with the box emptied it starts
    // a new range instead.
    const auto from = rangeNumber(Text1[axis]->text());
    // Second click: a block below From moves From down, and any other block moves To up. With From
    // 300 and To 399, block 1 gives From 100 and block 5 gives To 599; the other box keeps its
    // value.
    if (BlockFirstClick[axis] && from) {
        if (first < *from)
            Text1[axis]->setText(QString::number(first));
        else
            Text2[axis]->setText(QString::number(last));
        BlockFirstClick[axis] = 0;
        return;
    }
    // First click, or a second one with no From number: the block alone becomes the range.
    Text1[axis]->setText(QString::number(first));
    Text2[axis]->setText(QString::number(last));
    BlockFirstClick[axis] = 1;
}

void TransferWindow::PrepareAxes(int Index)
{
    // Index 0 offers all four axes, and 1 to 4 offers only that axis (3 is Z); any other Index, or
    // a running transfer, changes nothing.
    if (m_running || Index < 0 || Index > kAxes)
        return;
    for (int j = 0; j < kAxes; ++j) {
        const bool offered = Index == 0 || j == Index - 1;
        Frame1[j]->setEnabled(offered);
        SelectOpt[j]->setEnabled(offered);
        AllOpt[j]->setEnabled(offered);
        // With every axis offered, the None buttons keep whatever enabled state they had.
        if (Index != 0)
            NoneOpt[j]->setEnabled(offered);
        // Checking None fires its handler, which disables that axis's range controls as well.
        if (offered)
            NoneOpt[j]->setChecked(true);
        // Boxes and block buttons wait for Select, on every axis.
        setRangeControls(j, false);
    }
}

bool TransferWindow::axisChosen(int axis) const
{
    // A frame disabled by PrepareAxes or a checked None both leave the axis out of Start.
    return Frame1[axis]->isEnabled() && !NoneOpt[axis]->isChecked()
           && (SelectOpt[axis]->isChecked() || AllOpt[axis]->isChecked());
}

QString TransferWindow::rangeRefusal() const
{
    // Empty boxes are refused on every axis, chosen or not, checked from X to U with From before
    // To; only the first problem found is reported.
    for (int i = 0; i < kAxes; ++i) {
        const QString axis = kAxisTitles[i].trimmed();
        for (const QLineEdit *box : {Text1[i], Text2[i]})
            if (box->text().isEmpty())
                return QStringLiteral("The %1 %2 box is empty.").arg(axis, box == Text1[i] ? "From" : "To");
        // A range the unit does not hold is refused before anything is sent.
        if (axisChosen(i) && SelectOpt[i]->isChecked()) {
            const auto from = rangeNumber(Text1[i]->text());
            const auto to = rangeNumber(Text2[i]->text());
            if (!from || !to)
                return QStringLiteral("The %1 range is no pair of register numbers.").arg(axis);
            if (*from > *to)
                return QStringLiteral("%1: From %2 comes after To %3.").arg(axis).arg(*from).arg(*to);
            // A To of 2000, which the box accepts, is refused here: the message names kRangeLimit
            // - 1 as the last register.
            if (*to >= kRangeLimit)
                return QStringLiteral("%1: To %2 is past the last register, %3.")
                    .arg(axis)
                    .arg(*to)
                    .arg(kRangeLimit - 1);
        }
    }
    return {};
}

void TransferWindow::lockForTransfer()
{
    // Cancel stays enabled so that a running transfer can still be cancelled.
    Start_botton->setEnabled(false);
    for (int i = 0; i < kAxes; ++i) {
        for (QWidget *w : std::initializer_list<QWidget *>{AllOpt[i], SelectOpt[i], NoneOpt[i]})
            w->setEnabled(false);
        setRangeControls(i, false);
    }
}

void TransferWindow::holdLine()
{
    // Emplacing replaces any earlier hold; whether the line was got is read afterwards through
    // HoldsLine.
    m_hold.emplace(LineUser::Transfer);
    // Standing open with nothing running, the window itself keeps the line:
    // a transfer refused meanwhile names it.
    m_hold->NameIdleHolder([this] { return m_running ? QString() : windowTitle().trimmed(); });
    // Asked to end while it waits for Start, it closes as by its Cancel; a
    // running transfer ends in its register loop.
    m_hold->EndWhenAsked([this] {
        if (!m_running)
            Cancel_botton_Click();
    });
    // What the hold reports when it ends is DoneText, what has gone so far.
    m_hold->TellOnEnd([this] { return DoneText(); });
}

void TransferWindow::Start_botton_Click()
{
    // Start acts once per window: after finish the window is only waiting to be deleted.
    if (m_running || m_finished)
        return;
    if (const QString why = rangeRefusal(); !why.isEmpty()) {
        refuseValue(why);
        return;
    }
    std::vector<TransferJob> jobs;
    for (int i = 0; i < kAxes; ++i) {
        if (!axisChosen(i))
            continue;
        // All takes registers 0 to 1999; Select takes the boxes, which rangeRefusal has already
        // accepted as numbers.
        if (AllOpt[i]->isChecked())
            jobs.push_back({i + 1, 0, kRangeLimit - 1});
        else
            jobs.push_back({i + 1, *rangeNumber(Text1[i]->text()), *rangeNumber(Text2[i]->text())});
    }
    // Nothing chosen is nothing done, and told so, rather than a closing
    // message as if a transfer had run.
    if (jobs.empty()) {
        MsgBox(QStringLiteral("No axis is chosen: nothing was started.\nChoose All or Select for an axis, then Start."),
               MsgButtons::Ok, QStringLiteral("zt260/460"), MsgIcon::Exclamation);
        return;
    }
    MSComm *port = LinePort();
    // With no open port the result code alone picks the closing message, and the window closes
    // without transferring.
    if (!port || !port->PortOpen()) {
        g.TransferResult = kResultPortClosed;
        finish(closingMessage(g.TransferResult));
        return;
    }
    if (!HoldsLine()) {
        // Another transfer held the line when this window opened.
        m_hold.reset();
        // A fresh hold tries the line again; if it is still taken, the operator is told and the
        // window stays open for another Start.
        holdLine();
        if (!HoldsLine()) {
            TellTransferUsesLine();
            return;
        }
    }

    m_hold->NameTransfer(WindowTransferName(ProgramTransferName(Downloads()), windowTitle()));
    g.TransferResult = 0;
    // Set before lockForTransfer and BeforeTransfer, so from here on Cancel and the close box
    // cancel rather than close.
    m_running = true;
    lockForTransfer();
    if (const auto refused = BeforeTransfer(jobs)) {
        // The refusal has told what of an "All" entry went.
        g.TransferResult = *refused;
        m_running = false;
        finish(Closing(g.TransferResult));
        return;
    }
    for (const TransferJob &job : jobs)
        m_ledger.Plan(job.axis - 1, job.from, job.to);
    if (!Downloads())
        m_ledger.StoresInto(m_table);
    // Loaded before the first axis, so RunAxis finds the dialog through MsgPrgDoUpWindow.
    LoadMsgPrgDoUp(ProgressCaption())->show();
    for (const TransferJob &job : jobs) {
        // The last result is the one the closing message reports; StopsAt decides whether it
        // leaves the remaining axes unrun.
        g.TransferResult = TransferAxis(job.axis, job.from, job.to);
        if (StopsAt(g.TransferResult))
            break;
    }
    m_ledger.EndStores();
    AfterTransfer();
    UnloadMsgPrgDoUp();
    m_running = false;
    finish(closingMessage(g.TransferResult));
}

std::optional<TransferOutcome> TransferWindow::RunAxis(int axis, int from, int to, const TransferSteps &steps)
{
    UnitLink *link = LineLink();
    // With no link nothing is returned and the ledger is left unchanged.
    if (!link)
        return std::nullopt;
    frmMsgPrgDoUp *dialog = MsgPrgDoUpWindow();
    // The dialog is passed twice, once as the source of pause and cancel and once as the progress
    // view, since it is both.
    const TransferOutcome outcome = RunRegisterTransfer(*link, dialog, axis, from, to, steps, dialog);
    m_ledger.Ran(axis, outcome);
    return outcome;
}

void TransferWindow::Cancel_botton_Click()
{
    if (m_running) {
        // Ends the transfer at once; Start then closes the window.
        if (frmMsgPrgDoUp *d = MsgPrgDoUpWindow())
            d->CancelBotton_Click();
        return;
    }
    // Closing before any transfer passes no result, so no subclass Closing text is asked for.
    finish(closingMessage(std::nullopt));
}

void TransferWindow::ParametersWentFirst()
{
    // Set once and never cleared, so DoneText and closingMessage use the after-parameters wording
    // from then on.
    m_afterParameters = true;
    // Named as its menu entry reads.
    const QString entry = Downloads() ? QStringLiteral("DownLoad \"All\"") : QStringLiteral("UpLoad \"ALL\"");
    // Without a hold, as after finish, nothing more is recorded.
    if (m_hold)
        m_hold->CountAsRunning(QStringLiteral("the %1 (its program waits for Start in the \"%2\" window)")
                                   .arg(entry, windowTitle().trimmed()));
}

QString TransferWindow::DoneText() const
{
    return m_afterParameters ? m_ledger.HoldsTextAfterParameters(Downloads()) : m_ledger.HoldsText(Downloads());
}

std::optional<ClosingMessage> TransferWindow::closingMessage(std::optional<int> result) const
{
    // A result gives the subclass's Closing message for it, no result gives none, and the ledger
    // adds what went.
    return m_ledger.Closing(result ? Closing(*result) : std::nullopt, Downloads(), m_afterParameters);
}

void TransferWindow::finish(std::optional<ClosingMessage> closing)
{
    // Cancel, closeEvent and Start can all end here; only the first call acts.
    if (m_finished)
        return;
    m_finished = true;
    // The line is free and the monitor polls again (unless the I/O window
    // polls) before the operator reads how the transfer ended.
    m_hold.reset();
    m_monitor.reset();
    if (closing)
        ShowClosing(*closing);
    // hide, then deleteLater: the window is deleted after the current event, so the callers still
    // on the stack run on a live object.
    hide();
    deleteLater();
}

void TransferWindow::closeEvent(QCloseEvent *event)
{
    // While transferring, the close is turned into a cancel request and refused; the end of Start
    // then closes the window.
    if (m_running) {
        Cancel_botton_Click();
        event->ignore();
        return;
    }
    finish(closingMessage(std::nullopt));
    event->accept();
}

void TransferWindow::watchRangeBox(int axis, bool to)
{
    WatchControl(to ? Text2[size_t(axis)] : Text1[size_t(axis)], [this, axis, to](QEvent *event) {
        if (event->type() == QEvent::MouseButtonPress) {
            to ? Text2_Click(axis) : Text1_Click(axis);
            // The click is saved but not consumed, so the box still takes focus and the caret.
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        // Characters are judged; editing keys (arrows, Delete, the
        // clipboard's) pass, and what they leave is checked as a change.
        return EntryEditing::dropsKey(static_cast<QKeyEvent *>(event), [this, axis, to](int &key) {
            // Control characters other than Backspace (8) and Enter (13) are not judged; Enter
            // reaches Text1_KeyPress, which sets it to 0 like any non-digit.
            if (key < 0x20 && key != 8 && key != 13)
                return;
            to ? Text2_KeyPress(axis, key) : Text1_KeyPress(axis, key);
        });
    });
}

QString WindowTransferName(const QString &running, const QString &caption)
{
    // The caption is trimmed, so "  Upload Program " is quoted as "Upload Program".
    return QStringLiteral("%1 of the \"%2\" window").arg(running, caption.trimmed());
}

TransferWindow *ShowTransferWindow(TransferWindow *open,
                                   const std::function<TransferWindow *(ProgramTable &table)> &make,
                                   const QString &caption, int Index)
{
    // An open window is reused with its state and only retitled and prepared again; the program
    // table is opened only for a new window.
    TransferWindow *w = open;
    if (!w) {
        ProgramTable &table = ProgramTableOf(UnitKind::FourAxis);
        if (const auto refused = table.Open()) {
            MsgBox(*refused, MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"), MsgIcon::Critical);
            return nullptr;
        }
        w = make(table);
    }
    w->setWindowTitle(caption);
    // After the caption is set; PrepareAxes does nothing while the window runs a transfer.
    w->PrepareAxes(Index);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}
