// The main window's "ABS.Position Set" button: the ticked axes' current
// positions taught into the start register as absolute moves.

#include "link/LineOwner.h"
#include "link/MonitorHold.h"
#include "mainwin/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/frmMessage.h"
#include "program/ProgramTable.h"
#include "program/Teaching.h"
#include "program/frmPrgEdit.h"
#include "program/frmQuestion.h"
#include "shared/AxisFactor.h"
#include "shared/RefusalText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The button stays disabled while a teaching runs, so none starts inside it.
class ButtonHeld
{
public:
    // The button is disabled for the object's lifetime and re-enabled in the destructor, so every
    // return from AbsPoSet_Click gives it back. Copying is deleted so that no second object
    // re-enables it early.
    explicit ButtonHeld(QPushButton *b) : m_button(b) { m_button->setEnabled(false); }
    ~ButtonHeld() { m_button->setEnabled(true); }
    ButtonHeld(const ButtonHeld &) = delete;
    ButtonHeld &operator=(const ButtonHeld &) = delete;

private:
    QPushButton *m_button;
};

// Builds the teaching request from the window. For each axis it takes the tick, the shown position
// text and the axis factor. It also takes the register text and the index of the first checked
// speed option; with none checked, speedChoice keeps the request's initial value.
TeachRequest readBoxes(const frmMain &w, UnitKind kind)
{
    TeachRequest r;
    r.kind = kind;
    for (int a = 0; a < kAxes; ++a) {
        r.ticked[std::size_t(a)] = w.prgAxisBox(a)->isChecked();
        r.shown[std::size_t(a)] = w.positionBox(a)->text();
        r.factor[std::size_t(a)] = CurrentAxisFactor(a);
    }
    r.regNo = w.RegNo->text();
    const QRadioButton *speeds[] = {w.Option7, w.Option8, w.Option9, w.Option10, w.Option11};
    for (int i = 0; i < 5; ++i)
        if (speeds[i]->isChecked()) {
            r.speedChoice = i;
            break;
        }
    return r;
}
} // namespace

void frmMain::AbsPoSet_Click()
{
    // A call made while ButtonHeld has the button disabled ends here, so no second teaching starts
    // inside the first.
    if (!AbsPoSet->isEnabled())
        return;
    // Refused before anything is asked, shown or closed: a running transfer
    // keeps its wait window, and an upload would write over what is taught.
    if (!MayChangeTransferData())
        return;
    ButtonHeld held(AbsPoSet);
    MonitorHold monitor;

    // With SkipConfirm at 0 the question is asked and only answer 1 goes on; any other SkipConfirm
    // teaches without asking.
    const bool asked = g.SkipConfirm == 0;
    if (asked)
        AskQuestion(QStringLiteral("Are you sure ?"), QStringLiteral("Not appear this confirmation since next time."));
    if (!asked || g.QuestionAnswer == 1) {
        const UnitKind kind = CurrentUnitKind();
        ProgramTable &table = ProgramTableOf(kind);
        // A refusal text from Open is shown and nothing is taught.
        if (const auto refused = table.Open()) {
            MsgBox(*refused, MsgButtons::Ok, QStringLiteral("ZT260A/ZT460A"), MsgIcon::Critical);
        } else {
            if (kind == UnitKind::TwoAxis) {
                // The operator sees the 2-axis program taught; the main
                // window stays in front.
                frmPrgEdit *editor = PrgEditWindow();
                if (!editor || !editor->isVisible()) {
                    ShowPrgEdit();
                    show();
                    raise();
                    activateWindow();
                }
            } else {
                SetMessageLine1(QStringLiteral("Database Update"));
                SetMessageLine2(QStringLiteral("Plese wait!"));
                ShowMessageWindow();
                DoEvents();
            }
            teachInto(table, kind);
        }
        // Runs after a refusal as well as after teaching. It closes the wait window that only the
        // non-2-axis path opened.
        UnloadMessageWindow();
    }
}

void frmMain::teachInto(ProgramTable &table, UnitKind kind)
{
    QString why;
    // An empty plan means the boxes could not be turned into a register, and why holds the reason
    // shown.
    const auto plan = PlanTeaching(readBoxes(*this, kind), &why);
    if (!plan) {
        MsgBox(WithReason(QStringLiteral("Value can't configure it."), why), MsgButtons::Ok,
               kind == UnitKind::TwoAxis ? QStringLiteral("zt260a") : QStringLiteral("zt460a"), MsgIcon::Critical);
        return;
    }
    // A plan with no fields writes nothing and leaves RegNo unchanged.
    if (plan->fields.empty())
        return;
    if (!table.WriteFields(plan->reg, plan->fields)) {
        table.ReportFailure(QStringLiteral("Register %1 could not be taught.").arg(plan->reg));
        return;
    }
    table.RequestRefresh();
    // RegNo moves on so the next press teaches the following register; for example, register 5
    // leaves 6 shown. At the last register it stays, and the operator is told.
    if (plan->reg < table.LastRegister()) {
        RegNo->setText(QString::number(plan->reg + 1));
        RegNo->repaint();
    } else {
        MsgBox(QStringLiteral("It can't be inputted."), MsgButtons::Ok, QString(), MsgIcon::Exclamation);
    }
}
