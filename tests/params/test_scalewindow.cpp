// The scale window against the main window: what it loads, its key filter,
// OK with the main window's unit labels, amount boxes and position displays
// following, a refused factor, and Cancel.

#include "mainwin/ManualRig.h"
#include "mainwin/frmMain.h"
#include "params/frmScaleSetup.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileWriter.h"
#include "platform/Controls.h"
#include "program/ProgramTable.h"
#include "shared/Shared.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {


// Picks axis a's unit caption from scale0 to scale3. The axis must be 0 to 3, because the
// temporary array is indexed unchecked. okConvertsMain expects this caption and the farLabel one
// to show the same unit.
QLabel *nearLabel(frmMain *m, int a) { return std::array{m->scale0, m->scale1, m->scale2, m->scale3}[a]; }
// The second caption set, scale10 to scale13. It is indexed the same way and must follow the
// chosen unit just as nearLabel does.
QLabel *farLabel(frmMain *m, int a) { return std::array{m->scale10, m->scale11, m->scale12, m->scale13}[a]; }

} // namespace

// Each test builds its own ManualRig for a model ("4" or "2" axes) and shows the scale window over
// it. Tests set the globals in g before showing the window, because the window reads what is
// stored when it opens.
class TestScaleWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void loadShowsStored_data();
    void loadShowsStored();
    void okConvertsMain_data();
    void okConvertsMain();
    void refusedFactorStoresNothing();
    void keyFilter();
    void greyedBoxesTakeNothing();
    void cancelStoresNothing();
    void menuOpensOneWindow();
    void showsWhatALoadStored_data();
    void showsWhatALoadStored();

private:
    // Creates the rig first and only then shows the window. Tests that need stored values in place
    // before the window loads do these two steps themselves instead.
    frmScaleSetup *open(const QString &model);
    ManualRig *m_rig = nullptr;
};

frmScaleSetup *TestScaleWindow::open(const QString &model)
{
    m_rig = new ManualRig(model);
    return ShowScaleSetupWindow();
}

void TestScaleWindow::cleanup()
{
    // The window is deleted before the rig it was shown over. After OK or Cancel has closed it,
    // ScaleSetupWindow() gives null, and deleting null does nothing.
    delete ScaleSetupWindow();
    delete m_rig;
    m_rig = nullptr;
}

void TestScaleWindow::loadShowsStored_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("4-axis unit") << "4";
    QTest::newRow("2-axis unit") << "2";
}

void TestScaleWindow::loadShowsStored()
{
    QFETCH(QString, model);
    m_rig = new ManualRig(model);
    // X is set to unit 1, Y to 2, Z to 3 and U to 0 (Pulse). Unit-1 factors run "0.001" to
    // "0.004", and Y's inch factor "007" checks that the box shows the stored text unreformatted.
    g.ScaleSel = {1, 2, 3, 0};
    for (int a = 0; a < kAxes; ++a)
        g.ScaleFactor[1][a] = QStringLiteral("0.00%1").arg(a + 1);
    g.ScaleFactor[3][1] = QStringLiteral("007");
    frmScaleSetup *w = ShowScaleSetupWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Axis Scale"));

    // On the "2" model only X and Y are handled. Z and U come up with their frames disabled, no
    // option checked, each factor box reading "1" and chosenUnit 0.
    const bool four = model == u"4";
    for (int a = 0; a < kAxes; ++a) {
        const bool handled = a < 2 || four;
        QCOMPARE(w->frame(a)->isEnabled(), handled);
        QCOMPARE(w->frame(a)->title(), QStringLiteral(" %1-Axis ").arg(AxisLetter(a)));
        for (int u = 0; u < 4; ++u) {
            QCOMPARE((*w->options(a))[u]->isChecked(), handled && u == g.ScaleSel[a]);
            // Unit 0 is Pulse, which needs no factor, so only units 1 to 3 have boxes to compare.
            if (u > 0)
                QCOMPARE((*w->boxes(a))[u]->text(), handled ? g.ScaleFactor[u][a] : QStringLiteral("1"));
        }
        QCOMPARE(w->chosenUnit(a), handled ? int(g.ScaleSel[a]) : 0);
    }
    // Pulse's box exists in the array but is never shown.
    QVERIFY(!(*w->boxes(0))[0]->isVisibleTo(w));
}

void TestScaleWindow::okConvertsMain_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("fromUnit");
    QTest::addColumn<QString>("fromFactor");
    QTest::addColumn<int>("toUnit");
    QTest::addColumn<QString>("toFactor");
    QTest::addColumn<QString>("amount");      // stored pulse amount
    QTest::addColumn<int>("pulses");          // last position reply, INT_MIN for none
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("amountBox");
    QTest::addColumn<QString>("amountAfter");
    QTest::addColumn<QString>("position");
    // 5000 stored pulses times 0.001 show as 5 in the amount box, and the 1234-pulse reply shows
    // as 1.234. The stored amount itself stays in pulses.
    QTest::newRow("X Pulse to mm") << "4" << 0 << 0 << "1" << 1 << "0.001" << "5000" << 1234 << "mm" << "5"
                                   << "5000" << "1.234";
    QTest::newRow("X mm back to Pulse") << "4" << 0 << 1 << "0.001" << 0 << "1" << "5000" << 1234 << "Pulse"
                                        << "5000" << "5000" << "1234";
    // From the pulse count, not from "1.234" shown in mm (which would give 0.617).
    QTest::newRow("Y mm to um") << "4" << 1 << 1 << "0.001" << 2 << "0.5" << "3" << 1234 << "um" << "1.5"
                                << "3" << "617.0";
    // Times 2, -7 pulses show as -14 in both the amount box and the position.
    QTest::newRow("U inch, negative") << "4" << 3 << 0 << "1" << 3 << "2" << "-7" << -7 << "inch" << "-14"
                                      << "-7" << "-14";
    // An empty stored amount comes back as "0" both in the box and in storage, while the position
    // is 5 pulses times 0.01, that is 0.05.
    QTest::newRow("Z no amount stored") << "4" << 2 << 0 << "1" << 1 << "0.01" << "" << 5 << "mm" << "0"
                                        << "0" << "0.05";
    // The Y axis converts on the 2-axis unit too: 2500 times 0.001 gives 2.5, with the position
    // shown as 2.500.
    QTest::newRow("2-axis Y") << "2" << 1 << 0 << "1" << 1 << "0.001" << "2500" << 2500 << "mm" << "2.5"
                              << "2500" << "2.500";
    // With no position reply, the position box keeps the marker text set before OK.
    QTest::newRow("no position reply yet") << "4" << 0 << 0 << "1" << 1 << "0.001" << "5000" << INT_MIN
                                           << "mm" << "5" << "5000" << "<as it was>";
}

void TestScaleWindow::okConvertsMain()
{
    QFETCH(QString, model);
    QFETCH(int, axis);
    QFETCH(int, fromUnit);
    QFETCH(QString, fromFactor);
    QFETCH(int, toUnit);
    QFETCH(QString, toFactor);
    QFETCH(QString, amount);
    QFETCH(int, pulses);
    QFETCH(QString, caption);
    QFETCH(QString, amountBox);
    QFETCH(QString, amountAfter);
    QFETCH(QString, position);
    m_rig = new ManualRig(model);
    frmMain *m = m_rig->w;
    // Stored state must be in place before ShowScaleSetupWindow, which loads it.
    g.ScaleSel[axis] = int16_t(fromUnit);
    g.ScaleFactor[fromUnit][axis] = fromFactor;
    g.AxisEntryText[axis][0] = amount;
    // This marker lets the no-reply row prove that OK leaves the position box untouched.
    m->positionBox(axis)->setText(QStringLiteral("<as it was>"));
    if (pulses != INT_MIN) {
        std::array<int32_t, 4> counts{};
        counts[axis] = pulses;
        // The reply carries a count for the tested axis only; the others stay 0.
        m->Link->AnalyzeReply(PositionReply(counts));
    }

    // QPointer becomes null if the window deletes itself after OK.
    QPointer<frmScaleSetup> w = ShowScaleSetupWindow();
    (*w->options(axis))[toUnit]->click();
    // Pulse has no visible factor box, so text is set only for units 1 to 3.
    if (toUnit > 0)
        (*w->boxes(axis))[toUnit]->setText(toFactor);
    QTest::mouseClick(w->OkButton, Qt::LeftButton);

    QVERIFY(m_rig->dialogs.shown().isEmpty());
    // The window is either hidden at once or already gone. Its deletion can come later, hence
    // QTRY_VERIFY on the next line.
    QVERIFY(w.isNull() || !w->isVisible());
    QTRY_VERIFY(w.isNull());
    QCOMPARE(g.ScaleSel[axis], int16_t(toUnit));
    QCOMPARE(nearLabel(m, axis)->text(), caption);
    QCOMPARE(farLabel(m, axis)->text(), caption);
    QCOMPARE(m->amountBox(axis)->text(), amountBox);
    QCOMPARE(g.AxisEntryText[axis][0], amountAfter);
    QCOMPARE(m->positionBox(axis)->text(), position);
    // The other axes keep their displays.
    for (int a = 0; a < kAxes; ++a)
        if (a != axis)
            QCOMPARE(nearLabel(m, a)->text(), QStringLiteral("Pulse"));
}

void TestScaleWindow::refusedFactorStoresNothing()
{
    // X gets a valid mm factor, but Y's inch box is cleared even though Y chooses mm. OK therefore
    // checks every factor box, not just the chosen one. One bad box refuses the whole OK, so X's
    // valid choice is not stored either.
    frmScaleSetup *w = open(QStringLiteral("4"));
    frmMain *m = m_rig->w;
    g.AxisEntryText[1][0] = QStringLiteral("5000");
    m->amountBox(1)->setText(QStringLiteral("5000"));
    const auto factorsBefore = g.ScaleFactor;

    (*w->options(0))[1]->click();
    (*w->boxes(0))[1]->setText(QStringLiteral("0.001"));
    (*w->options(1))[1]->click();
    (*w->boxes(1))[1]->setText(QStringLiteral("0.001"));
    (*w->boxes(1))[3]->clear();
    // The queued answer closes the refusal message without a user.
    m_rig->dialogs.answer(MsgResult::Ok);
    w->OkButton_Click();

    QCOMPARE(m_rig->dialogs.texts(), QStringList{"It can't be inputted. (Axis-Y)"});
    // After a refusal the same window stays open.
    QCOMPARE(ScaleSetupWindow(), w);
    QVERIFY(g.ScaleSel == (std::array<int16_t, 4>{0, 0, 0, 0}));
    QVERIFY(g.ScaleFactor == factorsBefore);
    QCOMPARE(m->scale1->text(), QStringLiteral("Pulse"));
    QCOMPARE(m->amountBox(1)->text(), QStringLiteral("5000"));
    QCOMPARE(g.AxisEntryText[1][0], QStringLiteral("5000"));

    // Corrected, the same OK goes through.
    (*w->boxes(1))[3]->setText(QStringLiteral("0.00004"));
    // Nothing else was answered, so the refusal stays the only message. Y's amount box then reads
    // 5000 pulses times 0.001, which is 5.
    w->OkButton_Click();
    QCOMPARE(m_rig->dialogs.texts().size(), 1);
    QCOMPARE(m->scale11->text(), QStringLiteral("mm"));
    QCOMPARE(m->amountBox(1)->text(), QStringLiteral("5"));
    QCOMPARE(g.AxisEntryText[1][0], QStringLiteral("5000"));
    QCOMPARE(g.ScaleFactor[3][1], QStringLiteral("0.00004"));
}

void TestScaleWindow::keyFilter()
{
    frmScaleSetup *w = open(QStringLiteral("4"));
    QLineEdit *box = (*w->boxes(2))[2];
    box->clear();
    // Only digits and one point get through: the minus, the letter, the comma and the "e" are
    // dropped, leaving "1.5".
    QTest::keyClicks(box, QStringLiteral("1-a,.5e"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QStringLiteral("1.5"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("1."));
    // Enter is dropped before it could press a default button.
    QCOMPARE(ScaleSetupWindow(), w);

    // The editing keys pass the filter; what is pasted passes it as typed.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("1."));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1."));
    // The paste replaces the "1." still selected after Ctrl+C. It passes the same filter as
    // typing, so "-0.0x01\n" becomes "0.001".
    QGuiApplication::clipboard()->setText(QStringLiteral("-0.0x01\n"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("0.001"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0.001"));
}

// On the 2-axis unit the Z and U factor boxes stay greyed: neither a paste
// nor a key that reaches one all the same puts anything into it.
void TestScaleWindow::greyedBoxesTakeNothing()
{
    // The 2-axis model greys Z and U. Unit 1's box is checked for each of them.
    frmScaleSetup *w = open(QStringLiteral("2"));
    for (int a : {2, 3}) {
        QLineEdit *box = (*w->boxes(a))[1];
        QVERIFY(!box->isEnabled());
        const QString before = box->text();
        QGuiApplication::clipboard()->setText(QStringLiteral("0.5"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("7"));
        QCOMPARE(box->text(), before);
    }
}

void TestScaleWindow::cancelStoresNothing()
{
    frmScaleSetup *w = open(QStringLiteral("4"));
    g.AxisEntryText[0][0] = QStringLiteral("100");
    const auto selBefore = g.ScaleSel;
    const auto factorsBefore = g.ScaleFactor;
    (*w->options(0))[2]->click();
    (*w->boxes(0))[2]->setText(QStringLiteral("0.5"));
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    QTRY_VERIFY(ScaleSetupWindow() == nullptr);
    QVERIFY(g.ScaleSel == selBefore);
    QVERIFY(g.ScaleFactor == factorsBefore);
    QCOMPARE(m_rig->w->scale0->text(), QStringLiteral("Pulse"));
}

void TestScaleWindow::menuOpensOneWindow()
{
    m_rig = new ManualRig(QStringLiteral("4"));
    // Menu item 1 opens the scale window.
    m_rig->w->mnuOptionItem[1]->trigger();
    QPointer<frmScaleSetup> first = ScaleSetupWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    (*first->boxes(0))[1]->setText(QStringLiteral("typed"));
    // A second open brings the existing window forward. The text typed in it survives, showing it
    // was not loaded again.
    m_rig->w->mnuOptionItem_Click(1);
    // Brought forward, not loaded again.
    QCOMPARE(ScaleSetupWindow(), first.data());
    QCOMPARE((*first->boxes(0))[1]->text(), QStringLiteral("typed"));
}

void TestScaleWindow::showsWhatALoadStored_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("4-axis unit") << "4";
    QTest::newRow("2-axis unit") << "2";
}

// A data file loaded while the window stands open: the window shows the
// loaded units and factors, keeps what the operator changed there, and its
// OK stores that change alone; the loaded factor is what a jog then sends.
void TestScaleWindow::showsWhatALoadStored()
{
    QFETCH(QString, model);
    m_rig = new ManualRig(model);
    frmMain *m = m_rig->w;
    QVERIFY(!ProgramTableOf(CurrentUnitKind()).Open());
    // A data file with X and Y in mm, 0.5 mm a pulse.
    for (int a = 0; a < 2; ++a) {
        // X and Y are saved in mm at 0.5 per pulse.
        g.ScaleSel[a] = 1;
        g.ScaleFactor[1][a] = QStringLiteral("0.5");
    }
    const QString path = m_rig->home.file("half.zqd");
    const auto saveFailed = SaveDataFile(path);
    QVERIFY2(!saveFailed, qPrintable(saveFailed.value_or(QString())));
    // Stored now: X in mm at 0.25, Y in um.
    g.ScaleFactor[1][0] = g.ScaleFactor[1][1] = QStringLiteral("0.25");
    g.ScaleSel[1] = 2;

    frmScaleSetup *w = ShowScaleSetupWindow();
    QCOMPARE((*w->boxes(0))[1]->text(), QStringLiteral("0.25"));
    QVERIFY((*w->options(1))[2]->isChecked());
    // The operator changes Y's inch factor, and nothing else.
    (*w->boxes(1))[3]->setText(QStringLiteral("2"));

    // An empty notLoaded means every part of the file was taken.
    QVERIFY(DatLoadAct(path).notLoaded.isEmpty());
    for (int a = 0; a < 2; ++a) {
        QCOMPARE((*w->boxes(a))[1]->text(), QStringLiteral("0.5"));
        QVERIFY((*w->options(a))[1]->isChecked());
        QCOMPARE(w->chosenUnit(a), 1);
    }
    // The operator's typed Y inch factor survives the load.
    QCOMPARE((*w->boxes(1))[3]->text(), QStringLiteral("2"));

    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    QTRY_VERIFY(ScaleSetupWindow() == nullptr);
    QCOMPARE(m_rig->dialogs.texts(), QStringList());
    for (int a = 0; a < 2; ++a) {
        QCOMPARE(g.ScaleSel[a], int16_t(1));
        QCOMPARE(g.ScaleFactor[1][a], QStringLiteral("0.5"));
    }
    QCOMPARE(g.ScaleFactor[3][1], QStringLiteral("2"));
    // X's inch factor, never typed, stays "1".
    QCOMPARE(g.ScaleFactor[3][0], QStringLiteral("1"));

    // A preset jog of 10 mm goes out as 20 pulses.
    SetOption(m->Option3, true);
    for (QRadioButton *speed : {m->Option7, m->Option8, m->Option9, m->Option10, m->Option11})
        SetOption(speed, false);
    m->amountBox(0)->setText(QStringLiteral("10"));
    // This first call clears what earlier steps sent, so the comparison sees the jog's output
    // alone.
    m_rig->wire();
    QTest::mousePress(m->jogButton(0), Qt::LeftButton);
    QTest::mouseRelease(m->jogButton(0), Qt::LeftButton);
    // 10 mm at 0.5 mm per pulse is 20 pulses.
    QCOMPARE(m_rig->wire(), QStringLiteral("PIC 20|"));
}

QTEST_MAIN(TestScaleWindow)
#include "test_scalewindow.moc"
