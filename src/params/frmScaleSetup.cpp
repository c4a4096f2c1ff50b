/*
 * Lets the operator choose each axis's unit of measure and type the length of one pulse in every
 * unit. The constructor builds one frame per axis, each with a radio option and a factor box per
 * unit code. Form_Load and ShowStored copy the stored units (g.ScaleSel) and factors
 * (g.ScaleFactor) into the window and record them in m_taken, so OK can store only what the
 * operator changed. One window is open at a time: a file-scope pointer tracks it, and it is
 * cleared on close and on destruction.
 */
#include "params/frmScaleSetup.h"

#include "link/LineOwner.h"
#include "params/ParamRequests.h"
#include "params/ScaleSetup.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EntryEditing.h"
#include "platform/FitToText.h"
#include "platform/OwnerWindow.h"
#include "platform/WindowFit.h"
#include "shared/AxisFactor.h"
#include "shared/EntryChecks.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Set by the constructor and cleared by closeEvent and the destructor, so after a close
// ShowScaleSetupWindow builds a fresh window.
frmScaleSetup *scaleSetup = nullptr;
}

frmScaleSetup *ScaleSetupWindow()
{
    return scaleSetup;
}

// Form_Load runs only for a new window; an open window keeps the operator's pending entries and is
// just brought forward.
frmScaleSetup *ShowScaleSetupWindow()
{
    frmScaleSetup *w = ScaleSetupWindow();
    if (!w) {
        w = new frmScaleSetup(OwnerWindow());
        w->Form_Load();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

frmScaleSetup::frmScaleSetup(QWidget *parent) : QWidget(parent, Qt::Window)
{
    scaleSetup = this;
    // The window is deleted after it closes, which is why every path that ends it clears
    // scaleSetup.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Axis Scale"));
    buildLayout();
    // The window shows what is stored, also after a data file load changed
    // it while the window stood open.
    connect(&ParamWindowRequests(), &ParamRequests::tablesChanged, this, [this] {
        // A closed window waiting for deletion no longer matches scaleSetup, so it ignores the
        // signal.
        if (scaleSetup == this)
            ShowStored();
    });
}

frmScaleSetup::~frmScaleSetup()
{
    if (scaleSetup == this)
        scaleSetup = nullptr;
}

// Maps an axis index to its member array; any other index gives nullptr, which callers here never
// dereference because they loop below the axis count.
const frmScaleSetup::Options *frmScaleSetup::options(int axis) const
{
    switch (axis) {
    case 0: return &ScaleOpt;
    case 1: return &ScaleOpt1;
    case 2: return &ScaleOpt2;
    case 3: return &ScaleOpt3;
    default: return nullptr;
    }
}

const frmScaleSetup::Boxes *frmScaleSetup::boxes(int axis) const
{
    switch (axis) {
    case 0: return &Text1;
    case 1: return &Text2;
    case 2: return &Text3;
    case 3: return &Text4;
    default: return nullptr;
    }
}

QGroupBox *frmScaleSetup::frame(int axis) const
{
    switch (axis) {
    case 0: return Frame1;
    case 1: return Frame2;
    case 2: return Frame3;
    case 3: return Frame4;
    default: return nullptr;
    }
}

int frmScaleSetup::chosenUnit(int axis) const
{
    // An out-of-range axis gives unit code 0 instead of indexing past m_unit.
    return axis >= 0 && axis < kAxes ? m_unit[size_t(axis)] : 0;
}

void frmScaleSetup::buildLayout()
{
    auto *layout = new QVBoxLayout;
    auto *frames = new QHBoxLayout;
    layout->addLayout(frames);
    const std::array<Options *, kAxes> opts{&ScaleOpt, &ScaleOpt1, &ScaleOpt2, &ScaleOpt3};
    const std::array<Boxes *, kAxes> boxArrays{&Text1, &Text2, &Text3, &Text4};
    const std::array<Labels *, 3> before{&Label1, &Label2, &Label3};
    const std::array<Labels *, 3> behind{&Label7, &Label8, &Label9};
    const std::array<QGroupBox **, kAxes> frameOf{&Frame1, &Frame2, &Frame3, &Frame4};

    // The hidden unit-0 box gets no labels, so labels are indexed by u - 1: unit 1 fills
    // Label1/Label7, and unit 3 fills Label3/Label9, at the axis's slot.
    for (int a = 0; a < kAxes; ++a) {
        auto *f = new QGroupBox(QStringLiteral(" %1-Axis ").arg(AxisLetter(a)), this);
        *frameOf[size_t(a)] = f;
        frames->addWidget(f);
        auto *grid = new QGridLayout(f);
        auto *optionRow = new QHBoxLayout;
        grid->addLayout(optionRow, 0, 0, 1, 3);
        for (int u = 0; u < kScaleUnits; ++u) {
            auto *o = new QRadioButton(UnitCaption(u), f);
            (*opts[size_t(a)])[size_t(u)] = o;
            optionRow->addWidget(o);
            // Toggling fires for the option turned off as well as the one turned on; acting only
            // on `on` records just the new choice.
            connect(o, &QRadioButton::toggled, this, [this, a, u](bool on) {
                if (!on)
                    return;
                switch (a) {
                case 0: ScaleOpt_Click(u); break;
                case 1: ScaleOpt1_Click(u); break;
                case 2: ScaleOpt2_Click(u); break;
                default: ScaleOpt3_Click(u); break;
                }
            });

            auto *box = new QLineEdit(QStringLiteral("1"), f);
            (*boxArrays[size_t(a)])[size_t(u)] = box;
            EntryEditing::watch(box, [this, a, u](int &key) { boxKeyPress(a, u, key); });
            if (u == 0) {
                box->hide();
                continue;
            }
            // A factor of seven decimals, or the longer one the box was
            // loaded with, shows whole.
            FitBoxWidth(box, [box] { return EveryDigit({QStringLiteral("0.0000001")}) << box->text(); });
            auto *lead = new QLabel(QStringLiteral("1 Pulse ="), f);
            auto *unit = new QLabel(UnitCaption(u), f);
            (*before[size_t(u - 1)])[size_t(a)] = lead;
            (*behind[size_t(u - 1)])[size_t(a)] = unit;
            grid->addWidget(lead, u, 0);
            grid->addWidget(box, u, 1);
            grid->addWidget(unit, u, 2);
        }
        // Z and U take part only on the 4-axis unit (enabled by the load).
        if (a >= 2) {
            // Disables the frame, options, boxes and labels of axes Z and U; enableAxis turns them
            // back on when the load finds a 4-axis unit.
            f->setEnabled(false);
            for (int u = 0; u < 4; ++u) {
                (*opts[size_t(a)])[size_t(u)]->setEnabled(false);
                (*boxArrays[size_t(a)])[size_t(u)]->setEnabled(false);
            }
            for (int i = 0; i < 3; ++i) {
                (*before[size_t(i)])[size_t(a)]->setEnabled(false);
                (*behind[size_t(i)])[size_t(a)]->setEnabled(false);
            }
        }
    }

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    FitToScreen(this, layout);
    connect(OkButton, &QPushButton::clicked, this, &frmScaleSetup::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmScaleSetup::CancelButton_Click);
}

void frmScaleSetup::enableAxis(int axis)
{
    frame(axis)->setEnabled(true);
    for (int u = 0; u < 4; ++u) {
        (*options(axis))[size_t(u)]->setEnabled(true);
        (*boxes(axis))[size_t(u)]->setEnabled(true);
    }
    for (const Labels *labels : {&Label1, &Label2, &Label3, &Label7, &Label8, &Label9})
        (*labels)[size_t(axis)]->setEnabled(true);
}

void frmScaleSetup::Form_Load()
{
    takeStored(true);
}

void frmScaleSetup::ShowStored()
{
    takeStored(false);
}

void frmScaleSetup::takeStored(bool all)
{
    // Only the axes the current unit kind has are filled; entries for the other axes keep what
    // they show.
    const int axes = AxisCount(CurrentUnitKind());
    for (int a = 0; a < axes; ++a) {
        const auto axis = size_t(a);
        // On a refresh, an axis's unit is taken again only while m_unit still equals what was last
        // taken, so a unit the operator picked here survives; m_taken then records m_unit as it
        // stands after the option is set.
        if (all || m_unit[axis] == m_taken.unit[axis]) {
            // A stored code with no option leaves the axis with none chosen.
            const int unit = g.ScaleSel[axis];
            if (unit >= 0 && unit < kScaleUnits)
                SetOption((*options(a))[size_t(unit)], true);
            m_taken.unit[axis] = m_unit[axis];
        }
        if (all && a >= 2)
            enableAxis(a);
        for (int u = 0; u < kScaleUnits; ++u) {
            QLineEdit *box = (*boxes(a))[size_t(u)];
            QString &taken = m_taken.factor[axis][size_t(u)];
            // A box whose text differs from what was taken holds an operator edit and is skipped:
            // taken "0.001", typed "0.002", the box keeps "0.002".
            if (!all && box->text() != taken)
                continue;
            // The store is indexed [unit][axis], the reverse of m_taken.factor's [axis][unit].
            taken = g.ScaleFactor[size_t(u)][axis];
            box->setText(taken);
            RefitBoxWidth(box);
        }
    }
}

void frmScaleSetup::chooseUnit(int axis, int Index)
{
    // An out-of-range axis or unit index leaves m_unit unchanged.
    if (axis >= 0 && axis < kAxes && Index >= 0 && Index < 4)
        m_unit[size_t(axis)] = int16_t(Index);
}

void frmScaleSetup::ScaleOpt_Click(int Index) { chooseUnit(0, Index); }
void frmScaleSetup::ScaleOpt1_Click(int Index) { chooseUnit(1, Index); }
void frmScaleSetup::ScaleOpt2_Click(int Index) { chooseUnit(2, Index); }
void frmScaleSetup::ScaleOpt3_Click(int Index) { chooseUnit(3, Index); }

void frmScaleSetup::Text1_KeyPress(int, int &KeyAscii)
{
    // Index is unused: every factor box of every axis applies the same key rule.
    if (!AmountKeyAccepted(KeyAscii))
        KeyAscii = 0;
}

void frmScaleSetup::Text2_KeyPress(int Index, int &KeyAscii) { Text1_KeyPress(Index, KeyAscii); }
void frmScaleSetup::Text3_KeyPress(int Index, int &KeyAscii) { Text1_KeyPress(Index, KeyAscii); }
void frmScaleSetup::Text4_KeyPress(int Index, int &KeyAscii) { Text1_KeyPress(Index, KeyAscii); }

void frmScaleSetup::boxKeyPress(int axis, int unit, int &key)
{
    switch (axis) {
    case 0: Text1_KeyPress(unit, key); break;
    case 1: Text2_KeyPress(unit, key); break;
    case 2: Text3_KeyPress(unit, key); break;
    default: Text4_KeyPress(unit, key); break;
    }
}

void frmScaleSetup::OkButton_Click()
{
    // A running transfer converts register by register with the factors in
    // force: the window stays open with its entries for once it has ended.
    if (!MayChangeTransferData())
        return;
    const int axes = AxisCount(CurrentUnitKind());
    // What the operator changed here, and what is stored for the rest: a
    // value the window showed from before is never put back.
    ScaleChoice choice;
    for (int a = 0; a < axes; ++a) {
        const auto axis = size_t(a);
        // An untouched unit takes the current store, not the window's copy: taken 1 with the
        // operator still on 1, it sends g.ScaleSel, and a change stored meanwhile is not undone.
        choice.unit[axis] = m_unit[axis] != m_taken.unit[axis] ? m_unit[axis] : g.ScaleSel[axis];
        for (int u = 0; u < kScaleUnits; ++u) {
            const QString typed = (*boxes(a))[size_t(u)]->text();
            choice.factor[axis][size_t(u)] =
                typed != m_taken.factor[axis][size_t(u)] ? typed : g.ScaleFactor[size_t(u)][axis];
        }
    }
    // On refusal the operator sees the reason and the window stays open with its entries; nothing
    // is announced to the other windows.
    if (const auto refused = StoreScale(choice, axes)) {
        MsgBox(ScaleRefusedMessage(*refused), MsgButtons::Ok, {}, MsgIcon::Exclamation);
        return;
    }
    // The main window converts its displays for the stored axes before the parameter grid is told
    // the tables changed.
    emit ParamWindowRequests().showScaleOnMain(axes);
    // The parameter grid shows the offset in the new units.
    emit ParamWindowRequests().tablesChanged();
    close();
}

void frmScaleSetup::CancelButton_Click()
{
    close();
}

void frmScaleSetup::closeEvent(QCloseEvent *event)
{
    // Clearing the pointer at close, not only at deletion, lets a reopen build a new window before
    // this one is destroyed.
    if (scaleSetup == this)
        scaleSetup = nullptr;
    event->accept();
}
