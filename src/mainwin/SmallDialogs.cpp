/*
 * Builds four modeless windows: the serial speed change, the About box, the access code and the
 * special options. Each constructor records its window in a file-level pointer, and its destructor
 * clears that pointer, so the show functions and accessors can bring an open window to the front
 * instead of making a second one. The About box's picture opens the access code window, and the
 * right code opens the special options, which read and write g.ExtendedCmdSet. The speed window
 * holds a MonitorHold from Form_Load until OK or its close, and puts back the Speed ticks it was
 * given when nothing was sent.
 */
#include "mainwin/SmallDialogs.h"

#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/ControlEvents.h"
#include "platform/Dialogs.h"
#include "platform/MSComm.h"
#include "shared/Language.h"
#include "shared/Shared.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Each is set by its window's constructor and cleared by its destructor: nullptr whenever that
// window is not open.
frmChgCom *chgCom = nullptr;
frmVersion *version = nullptr;
frmPass *pass = nullptr;
frmSoption *soption = nullptr;

// Every window here is modeless and is gone once it is closed.
void makeWindow(QWidget *w, const QString &caption)
{
    // With this attribute close() destroys the widget, so the destructor, and with it the clearing
    // of the file-level pointer, runs on every close.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
}

// The stretch goes in first, so the buttons sit together at the right edge in the order given.
QHBoxLayout *buttonRow(QVBoxLayout *layout, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return row;
}
} // namespace

frmChgCom *ChgComWindow() { return chgCom; }
frmVersion *VersionWindow() { return version; }
frmPass *PassWindow() { return pass; }
frmSoption *SoptionWindow() { return soption; }

// ---- serial speed change

frmChgCom::frmChgCom(QWidget *parent) : QWidget(parent, Qt::Window)
{
    chgCom = this;
    makeWindow(this, QStringLiteral("Com Setup for ZT460A"));
    auto *layout = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(Text1);
    buttonRow(layout, {OkButton});
    connect(OkButton, &QPushButton::clicked, this, &frmChgCom::OkButton_Click);
}

frmChgCom::~frmChgCom()
{
    // The pointer is cleared only while it still names this window, so a later window that took
    // the pointer over keeps it.
    if (chgCom == this)
        chgCom = nullptr;
}

void frmChgCom::Form_Load()
{
    // Held from here until OK or closeEvent resets it; per closeEvent's note, the monitor polls
    // again once it is gone.
    m_monitor.emplace();
    Text1->setPlainText(GetComWarning());
}

void frmChgCom::OkButton_Click()
{
    frmMain *m = MainWindow();
    if (!m)
        return;
    // A new line speed under a running transfer would cut it off from the
    // unit: the window stays, so OK can be pressed once the transfer ended.
    if (!MayChangeTransferData(QStringLiteral("nothing was sent.")))
        return;
    // In the order of mnuBPS and SpeedTicks: 38400, 19200, 9600. The first ticked item wins; with
    // only index 1 ticked the command is "SCI 19200".
    static const char *const commands[] = {"SCI 38400", "SCI 19200", "SCI 9600"};
    QString command;
    for (int i = 0; i < 3 && command.isEmpty(); ++i)
        if (m->mnuBPS[i]->isChecked())
            command = QLatin1String(commands[i]);
    // The power-cycle hint is only true once the command went out; while a
    // transfer holds the line neither its threshold nor the line is touched.
    const bool free = MayWrite(LineUser::Manual);
    // The threshold is changed only when the line is free for manual use.
    if (free)
        m->MSComm1->setRThreshold(16);
    // Every branch but the last leaves sent false, and then the Speed ticks go back to how they
    // were before.
    bool sent = false;
    if (command.isEmpty())
        MsgBox(QStringLiteral("No speed is ticked in the Speed menu: nothing was sent."), MsgButtons::Ok,
               QStringLiteral("Message"));
    else if (!free)
        MsgBox(LineRefusalText(QStringLiteral("nothing was sent.")), MsgButtons::Ok, QStringLiteral("Message"));
    else if (m->MSComm1->Output(command + u'\r') != MSComm::NoError)
        MsgBox(QStringLiteral("The port is not open."), MsgButtons::Ok, QStringLiteral("Message"));
    else
        sent = true;
    if (sent)
        MsgBox(QStringLiteral("If you want to reset the ZT260A/ZT460A. Please to tarn the power on again after you tun it off."),
               MsgButtons::Ok, QStringLiteral("Message"));
    else
        restoreTicks();
    // m_done is set before close(), so closeEvent does not put the old ticks back over the new
    // speed after a send.
    m_monitor.reset();
    m_done = true;
    close();
}

void frmChgCom::restoreTicks()
{
    frmMain *m = MainWindow();
    if (!m || !TicksBefore)
        return;
    // TicksBefore holds three entries, matching the first three Speed items.
    for (size_t i = 0; i < TicksBefore->size(); ++i)
        m->mnuBPS[i]->setChecked((*TicksBefore)[i]);
}

void frmChgCom::closeEvent(QCloseEvent *event)
{
    // Closed by its frame: the monitor polls again as after OK, and nothing
    // was sent.
    if (!m_done)
        restoreTicks();
    m_monitor.reset();
    event->accept();
}

void ShowChgComWindow(std::optional<SpeedTicks> ticksBefore)
{
    // An open window keeps the ticks it was opened with; ticksBefore is dropped here.
    if (chgCom) {
        chgCom->raise();
        chgCom->activateWindow();
        return;
    }
    auto *w = new frmChgCom;
    w->TicksBefore = ticksBefore;
    // Filled before it is shown, so the warning text is there from the first paint.
    w->Form_Load();
    w->show();
    // Without a window manager a new window gets the keys only when asked.
    w->raise();
    w->activateWindow();
}

// ---- About box

frmVersion::frmVersion(QWidget *parent) : QWidget(parent, Qt::Window)
{
    version = this;
    makeWindow(this, QStringLiteral("ZT460a") + QStringLiteral(" Version Information"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Picture1 = new QLabel(this);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    top->addWidget(Picture1);
    auto *texts = new QVBoxLayout;
    lblTitle = new QLabel(QStringLiteral("ZT260A/ZT460A"), this);
    lblVersion = new QLabel(this);
    Label1 = new QLabel(this);
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(Label1);
    top->addLayout(texts, 1);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    WatchControl(Image1, [this](QEvent *event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        Image1_Click();
        return true;
    });
    top->addWidget(Image1);
    layout->addLayout(top);
    lblDisclaimer = new QLabel(QStringLiteral("This program operates and programs the ZT260A/ZT460A motion control units."), this);
    lblDisclaimer->setWordWrap(true);
    layout->addWidget(lblDisclaimer);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdSysInfo = new QPushButton(QStringLiteral("System Inf."), this);
    buttonRow(layout, {cmdOK, cmdSysInfo});
    connect(cmdOK, &QPushButton::clicked, this, &frmVersion::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmVersion::cmdSysInfo_Click);
}

frmVersion::~frmVersion()
{
    if (version == this)
        version = nullptr;
}

void frmVersion::Form_Load()
{
    // A label breaks its lines at LF only: the not-active note that follows
    // the CR belongs on a line of its own.
    QString text = QStringLiteral("Version ") + g.UnitVersion + QStringLiteral("- Rel ") + g.UnitVersionText;
    // UnitVersionText may hold a CR; turned into LF here so the label starts a new line.
    lblVersion->setText(text.replace(u'\r', u'\n'));
    // The CR LF between the version and the title still breaks the line, since a label breaks at
    // the LF.
    Label1->setText(QStringLiteral("This App. Version : %1.%2.%3\r\n%4")
                        .arg(AppVersionMajor()).arg(AppVersionMinor()).arg(AppVersionRevision())
                        .arg(AppTitle()));
}

void frmVersion::cmdOK_Click()
{
    close();
}

void frmVersion::cmdSysInfo_Click()
{
    StartSysInfo();
}

QString SystemInformationProgram()
{
    // The first name found on the PATH, in this order, is used; an empty string when none is
    // found.
    for (const char *name : {"hardinfo", "gnome-system-monitor", "lshw-gtk", "ksysguard"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void frmVersion::StartSysInfo()
{
    const QString program = SystemInformationProgram();
    // Not found and failed to start give the same message.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        MsgBox(QStringLiteral("Can't open SYSTEM INFORMATION."));
}

void frmVersion::Image1_Click()
{
    // The frmPass constructor sets pass, so pass is non-null below on both paths.
    if (!pass)
        (new frmPass)->show();
    pass->raise();
    pass->activateWindow();
}

void ShowVersionWindow()
{
    if (version) {
        version->raise();
        version->activateWindow();
        return;
    }
    auto *w = new frmVersion;
    w->Form_Load();
    w->show();
    w->raise();
    w->activateWindow();
}

// ---- access code

frmPass::frmPass(QWidget *parent) : QWidget(parent, Qt::Window)
{
    pass = this;
    makeWindow(this, QStringLiteral("Password"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Password"), this);
    PassText = new QLineEdit(this);
    PassText->setEchoMode(QLineEdit::Password);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(Label1);
    layout->addWidget(PassText);
    buttonRow(layout, {Ok, Cancel});
    connect(Ok, &QPushButton::clicked, this, &frmPass::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmPass::Cancel_Click);
}

frmPass::~frmPass()
{
    if (pass == this)
        pass = nullptr;
}

void frmPass::Ok_Click()
{
    // An exact, case-sensitive match opens or raises the options; any other text just closes this
    // window.
    if (PassText->text() == u"QWZ") {
        if (!soption) {
            // The frmSoption constructor sets soption, which the raise below relies on.
            auto *w = new frmSoption;
            w->Form_Load();
            w->show();
        }
        soption->raise();
        soption->activateWindow();
    }
    close();
}

void frmPass::Cancel_Click()
{
    close();
}

// ---- special options

frmSoption::frmSoption(QWidget *parent) : QWidget(parent, Qt::Window)
{
    soption = this;
    makeWindow(this, QStringLiteral("Specal Option"));
    auto *layout = new QVBoxLayout(this);
    EPM = new QCheckBox(QStringLiteral("Extention Program Mode"), this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(EPM);
    buttonRow(layout, {Ok, Cancel});
    connect(Ok, &QPushButton::clicked, this, &frmSoption::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmSoption::Cancel_Click);
}

frmSoption::~frmSoption()
{
    if (soption == this)
        soption = nullptr;
}

void frmSoption::Form_Load()
{
    // Only the value 1 ticks the box; any other value shows it unticked.
    EPM->setChecked(g.ExtendedCmdSet == 1);
}

void frmSoption::Ok_Click()
{
    // OK writes 1 or 0, so any other stored value is replaced by 0 when the box is left unticked.
    g.ExtendedCmdSet = EPM->isChecked() ? 1 : 0;
    close();
}

void frmSoption::Cancel_Click()
{
    // Cancel closes without writing g.ExtendedCmdSet.
    close();
}
