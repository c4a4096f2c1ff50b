/*
 * Shows a transfer's axis, register and progress and carries the operator's Stop, Restart and
 * Cancel to it through Tag, which the ExchangeHooks overrides read. At most one dialog is
 * reachable at a time through the file's dialog pointer, which the constructor sets and the
 * destructor clears only while it still points to this one. The TransferView calls record their
 * values, and a single-shot timer paces how often these reach the label and bar.
 */
#include "transfer/frmMsgPrgDoUp.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
// LoadMsgPrgDoUp replaces it; MsgPrgDoUpWindow and UnloadMsgPrgDoUp read it.
frmMsgPrgDoUp *dialog = nullptr;
}

frmMsgPrgDoUp::frmMsgPrgDoUp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMsgPrgDoUp"));
    setWindowTitle(QStringLiteral("Form1"));
    auto *layout = new QGridLayout(this);
    Label = new QLabel(QStringLiteral("Label1"), this);
    Label->setAlignment(Qt::AlignCenter);
    RestartBotton = new QPushButton(QStringLiteral("Restart"), this);
    StopBotton = new QPushButton(QStringLiteral("Stop"), this);
    CancelBotton = new QPushButton(QStringLiteral("Cancel"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(10);
    layout->addWidget(Label, 0, 0, 1, 3);
    layout->addWidget(RestartBotton, 1, 0);
    layout->addWidget(StopBotton, 1, 1);
    layout->addWidget(CancelBotton, 1, 2);
    layout->addWidget(ProgressBar1, 2, 0, 1, 3);
    for (QPushButton *b : {RestartBotton, StopBotton, CancelBotton})
        b->setEnabled(false);
    setMinimumWidth(300);
    connect(StopBotton, &QPushButton::clicked, this, &frmMsgPrgDoUp::StopBotton_Click);
    connect(RestartBotton, &QPushButton::clicked, this, &frmMsgPrgDoUp::RestartBotton_Click);
    connect(CancelBotton, &QPushButton::clicked, this, &frmMsgPrgDoUp::CancelBotton_Click);
    m_show.setSingleShot(true);
    // A timeout with something pending shows it and rearms for kShowMs, and a quiet timeout ends
    // the cycle: an update at 0 ms shows at the next pass of events, one at 50 ms waits until 200
    // ms.
    connect(&m_show, &QTimer::timeout, this, [this] {
        if (!m_showPending)
            return;
        m_showPending = false;
        showNow();
        m_show.start(kShowMs);
    });
    dialog = this;
    Form_Load();
}

frmMsgPrgDoUp::~frmMsgPrgDoUp()
{
    // A newer dialog may already own the pointer; only this dialog's own entry is cleared.
    if (dialog == this)
        dialog = nullptr;
}

void frmMsgPrgDoUp::Form_Load()
{
    Tag = QStringLiteral("0");
    StopBotton->setEnabled(true);
}

void frmMsgPrgDoUp::StopBotton_Click()
{
    // Any Tag other than "0" and "9" reads as paused.
    Tag = QStringLiteral("1");
    RestartBotton->setEnabled(true);
    CancelBotton->setEnabled(true);
    StopBotton->setEnabled(false);
}

void frmMsgPrgDoUp::RestartBotton_Click()
{
    Tag = QStringLiteral("0");
    RestartBotton->setEnabled(false);
    CancelBotton->setEnabled(false);
    StopBotton->setEnabled(true);
}

void frmMsgPrgDoUp::CancelBotton_Click()
{
    // The buttons stay as they are; the transfer ends once it reads "9".
    Tag = QStringLiteral("9");
}

void frmMsgPrgDoUp::closeEvent(QCloseEvent *event)
{
    // The close box does what Cancel does, and only while Cancel is offered
    // (paused): a running transfer goes on. The window stays either way; the
    // transfer reads the Tag until it ends, and the window that started it
    // unloads the dialog then.
    if (CancelBotton->isEnabled())
        CancelBotton_Click();
    event->ignore();
}

void frmMsgPrgDoUp::showNow()
{
    if (m_axis >= 0)
        Label->setText(RegisterCaption(m_axis, m_reg));
    ProgressBar1->setValue(m_done);
}

void frmMsgPrgDoUp::showSoon()
{
    // Shown at the next pass of events, while the unit answers, rather than
    // before the next command goes out; then at most every kShowMs.
    m_showPending = true;
    // A running timer keeps its time, so updates in between only set the flag.
    if (!m_show.isActive())
        m_show.start(0);
}

void frmMsgPrgDoUp::Begin(int registers)
{
    ProgressBar1->setMaximum(registers);
    m_done = 0;
    // A new axis is shown at once, not paced.
    showNow();
}

void frmMsgPrgDoUp::Progress(int done)
{
    m_done = done;
    showSoon();
}

void frmMsgPrgDoUp::Reached(int axis, int reg)
{
    m_axis = axis;
    m_reg = reg;
    showSoon();
}

void frmMsgPrgDoUp::Ended(bool failed)
{
    // A transfer that went through empties the bar; a failed one leaves it where it stopped.
    if (!failed)
        m_done = 0;
    showNow();
}

frmMsgPrgDoUp *LoadMsgPrgDoUp(const QString &caption)
{
    // A dialog still loaded is deleted first, so the new one starts with Tag "0".
    UnloadMsgPrgDoUp();
    auto *w = new frmMsgPrgDoUp;
    w->setWindowTitle(caption);
    return w;
}

frmMsgPrgDoUp *MsgPrgDoUpWindow()
{
    return dialog;
}

void UnloadMsgPrgDoUp()
{
    // Deleting nullptr does nothing, and the destructor clears the pointer.
    delete dialog;
}
