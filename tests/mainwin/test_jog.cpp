// Jog, stop and clear buttons and the jog speed choice: the bytes each one
// puts on the line, the monitor switch around them and the busy rules.

#include "ManualRig.h"
#include "OperatorHand.h"
#include "Waits.h"
#include "link/LineOwner.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmIo.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileWriter.h"
#include "params/ParamExchange.h"
#include "params/ParamRequests.h"
#include "program/ProgramTable.h"
#include "StopRoads.h"
#include "platform/AppInfo.h"
#include "platform/StopReach.h"
#include "platform/Dialogs.h"
#include "platform/ControlEvents.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "transfer/frmSendPrg.h"
#include "shared/Shared.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QSpontaneKeyEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QtTest>
#include <QAbstractEventDispatcher>

#include <cstring>
#include <functional>

namespace {
enum Mode { Scan, Continuous, Preset, NoMode };

struct Button {
    const char *name;
    int index;
    int axis;
    const char *jogLine;
    const char *presetHead;
};
const Button kButtons[8] = {
    {"XP_SW", 0, 0, "JOG +X", "PIC "},   {"XM_SW", 1, 0, "JOG -X", "PIC -"},
    {"YP_SW", 2, 1, "JOG +Y", "PIC ,"},  {"YM_SW", 3, 1, "JOG -Y", "PIC ,-"},
    {"ZP_SW", 4, 2, "JOG +Z", "PIC ,,"}, {"ZM_SW", 5, 2, "JOG -Z", "PIC ,,-"},
    {"UP_SW", 6, 3, "JOG U", "PIC ,,,"}, {"UM_SW", 7, 3, "JOG -U", "PIC ,,,-"}};
const char *const kSpeedPrefix[4] = {"SPD ", "SPD ,", "SPD ,,", "SPD ,,,"};
const char *const kLetters = "XYZU";

// What a jog of `button` at `speed` puts on the line: its speed, then its jog.
QString speedAndJog(int button, const QString &speed)
{
    return QLatin1String(kSpeedPrefix[button / 2]) + speed + u'|' + QLatin1String(kButtons[button].jogLine) + u'|';
}
} // namespace

class TestJog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void jogBytes_data();
    void jogBytes();
    void presetAmount_data();
    void presetAmount();
    void presetRefused_data();
    void presetRefused();
    void speedLineBeforeJog_data();
    void speedLineBeforeJog();
    void speedChoiceClicks_data();
    void speedChoiceClicks();
    void speedFromParameterValue_data();
    void speedFromParameterValue();
    void speedFiveSentAsNumber_data();
    void speedFiveSentAsNumber();
    void jogAtSpeedZero_data();
    void jogAtSpeedZero();
    void noJogMode_data();
    void noJogMode();
    void jogRefusalLines_data();
    void jogRefusalLines();
    void keyPressesJog();
    void keysThatTypeNothing_data();
    void keysThatTypeNothing();
    void heldKeySendsOnce_data();
    void heldKeySendsOnce();
    void scanJogEndsWhenPressIsLost_data();
    void scanJogEndsWhenPressIsLost();
    void scanJogEndsWhenTheHandLeaves_data();
    void scanJogEndsWhenTheHandLeaves();
    void drivePressEndsWhenTheHandLeaves_data();
    void drivePressEndsWhenTheHandLeaves();
    void driveKeyPressLetGo_data();
    void driveKeyPressLetGo();
    void stopWrittenWithinItsEvent_data();
    void stopWrittenWithinItsEvent();
    void stopGoesOutWhenTheHandLeaves_data();
    void stopGoesOutWhenTheHandLeaves();
    void pressEndsWhenTheKeyboardIsTaken_data();
    void pressEndsWhenTheKeyboardIsTaken();
    void stopsWithinReach_data();
    void stopsWithinReach();
    void stopOnAClosedLineIsTold_data();
    void stopOnAClosedLineIsTold();
    void closingStopsWhatIsHeld_data();
    void closingStopsWhatIsHeld();
    void stopButtons();
    void clearButtons_data();
    void clearButtons();
    void monitorSwitchedOnAfterwards();
    void monitorKeptOffWhileIoWindowOpen();
    void busyLine();
    void refusedUnderIdleTransferWindow();
    void portClosed();

private:
    void setMode(Mode m);
    void press(int index) { QTest::mousePress(m_rig->w->jogButton(index), Qt::LeftButton); }
    void release(int index) { QTest::mouseRelease(m_rig->w->jogButton(index), Qt::LeftButton); }
    // X ticked for the home search and the program drive, Program chosen,
    // register 0, the window shown and active; false when it did not
    // become active.
    bool showWithXTicked();
    ManualRig *m_rig = nullptr;
};

void TestJog::init()
{
    m_rig = new ManualRig(QStringLiteral("4"));
    QVERIFY(m_rig->portOpen());
    frmMain *w = m_rig->w;
    // Speed choice 1 with a distinct DR1 per axis, preset amounts of 12.5.
    for (int a = 0; a < 4; ++a) {
        g.ParamTable[a][3] = QString::number(1000 + 100 * a);
        w->amountBox(a)->setText(QStringLiteral("12.5"));
    }
    w->Option7->setChecked(true);
    m_rig->wire();   // the speed lines of the choice itself
}

void TestJog::cleanup()
{
    delete m_rig;
    m_rig = nullptr;
}

void TestJog::setMode(Mode m)
{
    frmMain *w = m_rig->w;
    SetOption(w->Option1, m == Scan);
    SetOption(w->Option2, m == Continuous);
    SetOption(w->Option3, m == Preset);
}

void TestJog::jogBytes_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("onPress");
    QTest::addColumn<QString>("onRelease");
    const char *modeNames[] = {"Scan", "Continuous", "Preset", "no mode"};
    for (const Button &b : kButtons) {
        const QString speed = QLatin1String(kSpeedPrefix[b.axis]) + QString::number(1000 + 100 * b.axis) + u'|';
        for (int m = Scan; m <= NoMode; ++m) {
            const QString move = m == Preset ? QLatin1String(b.presetHead) + QStringLiteral("12|")
                                             : QLatin1String(b.jogLine) + u'|';
            const QString stop = m == Scan ? QStringLiteral("STO %1|").arg(QLatin1Char(kLetters[b.axis])) : QString();
            // Without a Jog Mode nothing says how the jog would end: none goes out.
            QTest::addRow("%s %s", b.name, modeNames[m]) << b.index << m << (m == NoMode ? QString() : speed + move)
                                                         << stop;
        }
    }
}

void TestJog::jogBytes()
{
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, onPress);
    QFETCH(QString, onRelease);
    setMode(Mode(mode));
    press(button);
    QCOMPARE(m_rig->wire(), onPress);
    release(button);
    QCOMPARE(m_rig->wire(), onRelease);
}

void TestJog::presetAmount_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("line");
    QTest::newRow("X mm at 0.001") << 0 << 1 << "0.001" << "1.5" << "PIC 1500|";
    QTest::newRow("Y minus, um at 0.5") << 3 << 2 << "0.5" << "3" << "PIC ,-6|";
    QTest::newRow("Z inch at 0.0001, half to even") << 4 << 3 << "0.0001" << "0.00025" << "PIC ,,2|";
    QTest::newRow("13.5 pulses gives 14") << 6 << 0 << "1" << "13.5" << "PIC ,,,14|";
    QTest::newRow("leading zeros dropped") << 0 << 0 << "1" << "007" << "PIC 7|";
    QTest::newRow("just over half a pulse gives 1") << 1 << 1 << "0.001" << "0.0005001" << "PIC -1|";
}

void TestJog::presetAmount()
{
    QFETCH(int, button);
    QFETCH(int, unit);
    QFETCH(QString, factor);
    QFETCH(QString, amount);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    const int axis = button / 2;
    g.ScaleSel[axis] = int16_t(unit);
    g.ScaleFactor[unit][axis] = factor;
    w->amountBox(axis)->setText(amount);
    SetOption(w->Option7, false);   // no speed line, only the move
    setMode(Preset);
    press(button);
    QCOMPARE(m_rig->wire(), line);
    release(button);
    QCOMPARE(m_rig->wire(), QString());
    QVERIFY(m_rig->dialogs.shown().isEmpty());
}

void TestJog::presetRefused_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");   // the message's second line
    const QString noFactor = QStringLiteral("cannot be turned into pulses: the axis's unit has no usable factor.");
    QTest::newRow("point alone") << 0 << 0 << "1" << "." << "zt260" << "The X amount \".\" is not one number.";
    QTest::newRow("two points") << 2 << 0 << "1" << "1.2.3" << "zt260" << "The Y amount \"1.2.3\" is not one number.";
    QTest::newRow("factor 0") << 4 << 1 << "0" << "5" << "zt260/460" << "The Z amount " + noFactor;
    QTest::newRow("factor not a number") << 6 << 1 << "x" << "5" << "zt260/460" << "The U amount " + noFactor;
    QTest::newRow("past 32 bits") << 1 << 1 << "0.001" << "3000000" << "zt260"
                                  << "The X amount \"3000000\" comes to more pulses than the unit counts.";
    QTest::newRow("unit code outside the table") << 0 << 9 << "1" << "5" << "zt260" << "The X amount " + noFactor;
    // A move of no pulse is told, never sent as a jog of nothing.
    QTest::newRow("X minus amount 0") << 1 << 0 << "1" << "0" << "zt260" << "The X amount \"0\" comes to 0 pulses.";
    QTest::newRow("U plus amount 0") << 6 << 0 << "1" << "0" << "zt260/460"
                                     << "The U amount \"0\" comes to 0 pulses.";
    QTest::newRow("0.4 pulses") << 0 << 0 << "1" << "0.4" << "zt260" << "The X amount \"0.4\" comes to 0 pulses.";
    QTest::newRow(".5 pulses, half to even") << 3 << 0 << "1" << ".5" << "zt260"
                                             << "The Y amount \".5\" comes to 0 pulses.";
    QTest::newRow("0.0004 mm at 0.001") << 4 << 1 << "0.001" << "0.0004" << "zt260/460"
                                        << "The Z amount \"0.0004\" comes to 0 pulses.";
    QTest::newRow("negative") << 0 << 1 << "0.001" << "-1" << "zt260"
                              << "The X amount \"-1\" is negative: the jog button gives the direction.";
    QTest::newRow("negative below half a pulse") << 7 << 0 << "1" << "-0.4" << "zt260/460"
                                                 << "The U amount \"-0.4\" is negative: the jog button gives the "
                                                    "direction.";
}

void TestJog::presetRefused()
{
    QFETCH(int, button);
    QFETCH(int, unit);
    QFETCH(QString, factor);
    QFETCH(QString, amount);
    QFETCH(QString, title);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    const int axis = button / 2;
    g.ScaleSel[axis] = int16_t(unit);
    if (unit < kUnitCodes)
        g.ScaleFactor[unit][axis] = factor;
    // The box is written the way a stored setting would be, past the key filter.
    w->amountBox(axis)->setText(amount);
    setMode(Preset);
    w->Timer1->stop();
    press(button);
    QCOMPARE(m_rig->wire(), QString());   // not even the speed line
    QCOMPARE(m_rig->dialogs.texts(), QStringList{"Value can't configure it.\n" + line});
    QCOMPARE(m_rig->dialogs.shown().first().title, title);
    QVERIFY(!w->Timer1->isActive());
}

void TestJog::speedLineBeforeJog_data()
{
    QTest::addColumn<int>("choice");   // 7..11 option, 0 none
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("choice 2 on X") << 8 << 0 << "SPD 500|JOG +X|";
    QTest::newRow("choice 4 on U") << 10 << 7 << "SPD ,,,800|JOG -U|";
    QTest::newRow("choice 5, leading blank removed") << 11 << 3 << "SPD ,1200|JOG -Y|";
    // An empty parameter holds no speed: the axis does not jog at the one
    // the unit had before.
    QTest::newRow("choice 3, parameter empty") << 9 << 4 << "";
    QTest::newRow("no choice") << 0 << 0 << "JOG +X|";
}

void TestJog::speedLineBeforeJog()
{
    QFETCH(int, choice);
    QFETCH(int, button);
    QFETCH(QString, bytes);
    frmMain *w = m_rig->w;
    for (int a = 0; a < 4; ++a) {
        g.ParamTable[a][4] = QString::number(500 + 100 * a);
        g.ParamTable[a][5].clear();
        g.ParamTable[a][6] = QString::number(500 + 100 * a);
    }
    w->manualSpeedBox(1)->setText(QStringLiteral(" 1200"));
    {
        LineHold hold(LineUser::Transfer);   // choose without the choice's own speed lines
        const std::array<QRadioButton *, 5> options{w->Option7, w->Option8, w->Option9, w->Option10,
                                                    w->Option11};
        for (int i = 0; i < 5; ++i)
            SetOption(options[i], 7 + i == choice);
    }
    setMode(Continuous);
    press(button);
    QCOMPARE(m_rig->wire(), bytes);
}

void TestJog::speedChoiceClicks_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("4-axis, choice 2")
        << "4" << 8 << 1 << "SPD 500|SPD ,600|SPD ,,700|SPD ,,,800|";
    QTest::newRow("2-axis, choice 2, X and Y only") << "2" << 8 << 1 << "SPD 500|SPD ,600|";
    QTest::newRow("choice 1 before any unit answered") << "4" << 7 << 0
        << "SPD 1000|SPD ,1100|SPD ,,1200|SPD ,,,1300|";
    QTest::newRow("choice 5 before any unit answered") << "4" << 11 << 0 << "";
    QTest::newRow("choice 5 once a unit answered")
        << "4" << 11 << 1 << "SPD 10|SPD ,20|SPD ,,30|SPD ,,,40|";
    QTest::newRow("parameter read as a number, an empty one not sent") << "2" << 9 << 1 << "SPD 7|";
}

void TestJog::speedChoiceClicks()
{
    QFETCH(QString, model);
    QFETCH(int, choice);
    QFETCH(int, answered);
    QFETCH(QString, bytes);
    frmMain *w = m_rig->w;
    g.UnitModel = model;
    w->UnitAnswered = int16_t(answered);
    for (int a = 0; a < 4; ++a) {
        g.ParamTable[a][4] = QString::number(500 + 100 * a);
        w->manualSpeedBox(a)->setText(QString::number(10 * (a + 1)));
    }
    g.ParamTable[0][5] = QStringLiteral(" 7 ");
    w->Timer1->stop();
    const std::array<QRadioButton *, 5> options{w->Option7, w->Option8, w->Option9, w->Option10, w->Option11};
    SetOption(w->Option7, false);
    m_rig->wire();
    options[choice - 7]->setChecked(true);
    QCOMPARE(m_rig->wire(), bytes);
    QVERIFY(!w->Timer1->isActive());   // the choice leaves the monitor alone
}

void TestJog::speedFromParameterValue_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("choice");    // 1..4
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("told");  // the display's line
    QTest::addColumn<int>("refused");   // an axis not sent
    QTest::addColumn<int>("sent");      // an axis sent
    const QString one = "Speed %1 was not sent for %2: its DR%1 holds no number from 0 to 65535, so %2 does not jog.";
    const QString two = "Speed %1 was not sent for %2 and %3: their DR%1 holds no number from 0 to 65535, so they "
                        "do not jog.";
    QTest::newRow("4-axis, speed 1") << "4" << 1 << "SPD 1000|SPD ,,1000|SPD ,,,65535|" << one.arg(1).arg("Y") << 1
                                     << 0;
    QTest::newRow("4-axis, speed 2") << "4" << 2 << "SPD ,500|SPD ,,,500|" << two.arg(2).arg("X", "Z") << 2 << 3;
    QTest::newRow("4-axis, speed 3") << "4" << 3 << "SPD 501|SPD ,,0|" << two.arg(3).arg("Y", "U") << 3 << 0;
    QTest::newRow("4-axis, speed 4") << "4" << 4 << "SPD ,8000|SPD ,,,250|" << two.arg(4).arg("X", "Z") << 0 << 1;
    QTest::newRow("2-axis, speed 1") << "2" << 1 << "SPD 1000|" << one.arg(1).arg("Y") << 1 << 0;
    QTest::newRow("2-axis, speed 2") << "2" << 2 << "SPD ,500|" << one.arg(2).arg("X") << 0 << 1;
    QTest::newRow("2-axis, speed 3") << "2" << 3 << "SPD 501|" << one.arg(3).arg("Y") << 1 << 0;
    QTest::newRow("2-axis, speed 4") << "2" << 4 << "SPD ,8000|" << one.arg(4).arg("X") << 0 << 1;
}

// Speeds 1 to 4 loaded from a data file go out as the numbers a parameter
// download sends for DR1 to DR4; an axis whose item holds none gets no
// speed and no jog, and the display (no box, which would stand between a
// press and its release) names the axes and the parameter until the item
// holds a number again. The tables keep the texts as loaded.
void TestJog::speedFromParameterValue()
{
    QFETCH(QString, model);
    QFETCH(int, choice);
    QFETCH(QString, bytes);
    QFETCH(QString, told);
    QFETCH(int, refused);
    QFETCH(int, sent);
    frmMain *w = m_rig->w;
    g.UnitModel = model;
    w->UnitAnswered = 1;
    w->Timer1->stop();
    const QStringList held[4] = {{"1e3", "-400", "500.7", "99999"},
                                 {"abc", "+500", "4294968296", "8000"},
                                 {"1d3", "", "0", "65536"},
                                 {"65535", "500.5", "1e400", "250"}};
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 4; ++k)
            g.ParamTable[a][3 + k] = held[a][k];
    QVERIFY(!ProgramTableOf(CurrentUnitKind()).Open());
    const QString path = m_rig->home.file("speeds.zqd");
    const auto saveFailed = SaveDataFile(path);
    QVERIFY2(!saveFailed, qPrintable(saveFailed.value_or(QString())));
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 4; ++k)
            g.ParamTable[a][3 + k] = QStringLiteral("100");
    QVERIFY(DatLoadAct(path).notLoaded.isEmpty());
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 4; ++k)
            QCOMPARE(g.ParamTable[a][3 + k], held[a][k]);

    const std::array<QRadioButton *, 4> options{w->Option7, w->Option8, w->Option9, w->Option10};
    SetOption(w->Option7, false);
    m_rig->wire();
    options[choice - 1]->setChecked(true);
    QCOMPARE(m_rig->wire(), bytes);
    QCOMPARE(w->Label22->text(), told);
    // The download refuses the same items, named the same way.
    const auto refusals = w->ParamDownloadRefusals(0);
    QStringList downloadRefused;
    for (const UnsendableParam &p : refusals)
        if (p.item == 2 + choice)
            downloadRefused << AxisLetter(p.axis);
    QVERIFY2(told.contains(QStringLiteral(" for %1").arg(downloadRefused.join(" and "))), qPrintable(told));

    // A press on a refused axis sends nothing; on another it jogs at its speed.
    setMode(Continuous);
    press(2 * refused);
    QCOMPARE(m_rig->wire(), QString());
    QCOMPARE(w->Label22->text(), told);
    press(2 * sent);
    QVERIFY(m_rig->wire().endsWith(QLatin1String(kButtons[2 * sent].jogLine) + u'|'));
    QCOMPARE(m_rig->dialogs.texts(), QStringList());

    // Once the items hold numbers the display says no more: at once when a
    // load or an upload says so, at the next monitor tick when the grid
    // mended them.
    for (int a = 0; a < 4; ++a)
        g.ParamTable[a][2 + choice] = QStringLiteral("700");
    if (model == u"4") {
        emit ParamWindowRequests().tablesChanged();
    } else {
        w->Timer1_Timer();
        m_rig->wire();   // the tick's query
    }
    QCOMPARE(w->Label22->text(), QString());
    press(2 * refused);
    QCOMPARE(m_rig->wire(), speedAndJog(2 * refused, QStringLiteral("700")));
}

void TestJog::speedFiveSentAsNumber_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("entry");        // how the tested box gets its text: 0 by code, 1 typed, 2 pasted
    QTest::addColumn<int>("axis");         // the box written; the others hold 50 + 10 * axis
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("jog");          // the jog button pressed, or -1: Speed 5 chosen
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("note");
    const QString zeros23 = QString(20, u'0') + "100";
    const QString emptyX = "Speed 5 was not sent for X: its Speed5 box is empty, so X does not jog.";
    const QString emptyU = "Speed 5 was not sent for U: its Speed5 box is empty, so U does not jog.";
    for (const char *model : {"4", "2"}) {
        const bool four = model == QLatin1String("4");
        const QString others = four ? "SPD ,60|SPD ,,70|SPD ,,,80|" : "SPD ,60|";
        QTest::addRow("%s-axis, typed 0100, chosen", model) << model << 1 << 0 << "0100" << -1
                                                            << "SPD 100|" + others << "";
        QTest::addRow("%s-axis, pasted 0100, jog", model) << model << 2 << 0 << "0100" << 0 << "SPD 100|JOG +X|" << "";
        QTest::addRow("%s-axis, 23 digits, jog", model) << model << 1 << 1 << zeros23 << 3 << "SPD ,100|JOG -Y|"
                                                        << "";
        QTest::addRow("%s-axis, stepped form, chosen", model) << model << 0 << 0 << " 100" << -1
                                                              << "SPD 100|" + others << "";
        QTest::addRow("%s-axis, stepped form, jog", model) << model << 0 << 1 << " 100" << 2 << "SPD ,100|JOG +Y|"
                                                           << "";
        QTest::addRow("%s-axis, empty, jog", model) << model << 0 << 0 << "" << 1 << "" << emptyX;
        QTest::addRow("%s-axis, empty, chosen", model) << model << 0 << 0 << "" << -1 << others << emptyX;
    }
    QTest::newRow("4-axis, U empty, jog") << "4" << 0 << 3 << "" << 6 << "" << emptyU;
    QTest::newRow("4-axis, U empty, chosen") << "4" << 0 << 3 << "" << -1 << "SPD 50|SPD ,60|SPD ,,70|" << emptyU;
    QTest::newRow("2-axis, U empty, chosen: no U on the unit")
        << "2" << 0 << 3 << "" << -1 << "SPD 50|SPD ,60|" << "";
}

// Speed 5 goes out as the number its box stands for, however the text came
// (typed, pasted, stepped, stored): no leading zeros or blanks. An empty box
// sends no speed and no jog for its axis, and the display names the box;
// the other axes' speeds go as they are. Once the box holds a number the
// note goes and the jog goes out.
void TestJog::speedFiveSentAsNumber()
{
    QFETCH(QString, model);
    QFETCH(int, entry);
    QFETCH(int, axis);
    QFETCH(QString, text);
    QFETCH(int, jog);
    QFETCH(QString, bytes);
    QFETCH(QString, note);
    frmMain *w = m_rig->w;
    g.UnitModel = model;
    w->UnitAnswered = 1;
    w->Timer1->stop();
    for (int a = 0; a < 4; ++a)
        w->manualSpeedBox(a)->setText(QString::number(50 + 10 * a));
    QLineEdit *box = w->manualSpeedBox(axis);
    box->clear();
    if (entry == 1) {
        QTest::keyClicks(box, text);
    } else if (entry == 2) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        box->setText(text);
    }
    QCOMPARE(box->text(), text);
    {
        // Chosen without its lines: Speed 5 for a jog, else Speed 1 to choose 5 from.
        LineHold hold(LineUser::Transfer);
        (jog < 0 ? w->Option7 : w->Option11)->setChecked(true);
    }
    setMode(Continuous);
    m_rig->wire();
    if (jog < 0)
        w->Option11->setChecked(true);
    else
        press(jog);
    QCOMPARE(m_rig->wire(), bytes);
    QCOMPARE(w->Label22->text(), note);
    QVERIFY(m_rig->dialogs.shown().isEmpty());
    if (note.isEmpty())
        return;

    // A number typed into the box ends the note; the jog then goes.
    if (jog >= 0)
        release(jog);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("0250"));
    QCOMPARE(w->Label22->text(), QString());
    const int button = jog >= 0 ? jog : 2 * axis;
    press(button);
    QCOMPARE(m_rig->wire(), speedAndJog(button, QStringLiteral("250")));
}

void TestJog::jogAtSpeedZero_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("choice");   // 1..5
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("zero");  // the 0 as the parameter or box holds it
    QTest::addColumn<QString>("note");
    const QString dr = "Speed %1 is 0 for %2: its DR%1 holds 0, so %2 does not jog.";
    const QString box = "Speed 5 is 0 for %1: its Speed5 box holds 0, so %1 does not jog.";
    for (const char *model : {"4", "2"}) {
        const int axes = model == QLatin1String("4") ? 4 : 2;
        for (int choice = 1; choice <= 5; ++choice) {
            const int axis = choice % axes;
            const QString letter = QString(QLatin1Char(kLetters[axis]));
            QTest::addRow("%s-axis, Speed %d, %c", model, choice, kLetters[axis])
                << model << choice << axis << (choice % 2 ? "0" : "000")
                << (choice == 5 ? box.arg(letter) : dr.arg(choice).arg(letter));
        }
    }
}

// A jog whose speed is 0 would not move: nothing goes out, and the display
// names the axis and the Speed chosen for as long as that Speed is chosen
// and still 0. Choosing the Speed sends the 0 as the operator set it.
void TestJog::jogAtSpeedZero()
{
    QFETCH(QString, model);
    QFETCH(int, choice);
    QFETCH(int, axis);
    QFETCH(QString, zero);
    QFETCH(QString, note);
    frmMain *w = m_rig->w;
    g.UnitModel = model;
    w->UnitAnswered = 1;
    w->Timer1->stop();
    const std::array<QRadioButton *, 5> options{w->Option7, w->Option8, w->Option9, w->Option10, w->Option11};
    auto setSpeed = [&](const QString &value) {
        if (choice == 5) {
            w->manualSpeedBox(axis)->setText(value);
        } else {
            g.ParamTable[axis][2 + choice] = value;
            emit ParamWindowRequests().tablesChanged();
        }
    };
    for (int a = 0; a < 4; ++a) {
        for (int k = 1; k <= 4; ++k)
            g.ParamTable[a][2 + k] = QStringLiteral("900");
        w->manualSpeedBox(a)->setText(QStringLiteral("900"));
    }
    setSpeed(zero);
    SetOption(w->Option7, false);
    options[choice - 1]->setChecked(true);
    QVERIFY(m_rig->wire().contains(QLatin1String(kSpeedPrefix[axis]) + QStringLiteral("0|")));
    QCOMPARE(w->Label22->text(), QString());
    const int other = (axis + 1) % AxisCount(CurrentUnitKind());

    for (Mode mode : {Scan, Continuous, Preset}) {
        setMode(mode);
        press(2 * axis + 1);
        QCOMPARE(m_rig->wire(), QString());
        QCOMPARE(w->Label22->text(), note);
        release(2 * axis + 1);
        QCOMPARE(m_rig->wire(), mode == Scan ? QStringLiteral("STO %1|").arg(QLatin1Char(kLetters[axis])) : QString());
        // Another axis jogs as ever, and the note stays.
        press(2 * other);
        QVERIFY(m_rig->wire().startsWith(QLatin1String(kSpeedPrefix[other]) + QStringLiteral("900|")));
        release(2 * other);
        m_rig->wire();
        QCOMPARE(w->Label22->text(), note);
    }
    QVERIFY(m_rig->dialogs.shown().isEmpty());

    // Another Speed chosen ends the note; the Speed chosen again sends its 0
    // and says nothing until a jog meets it.
    options[choice % 5]->setChecked(true);
    QCOMPARE(w->Label22->text(), QString());
    options[choice - 1]->setChecked(true);
    m_rig->wire();
    QCOMPARE(w->Label22->text(), QString());
    setMode(Continuous);
    press(2 * axis);
    QCOMPARE(m_rig->wire(), QString());
    QCOMPARE(w->Label22->text(), note);
    release(2 * axis);

    // A speed given ends it too, and the jog goes at that speed.
    setSpeed(QStringLiteral("250"));
    QCOMPARE(w->Label22->text(), QString());
    press(2 * axis);
    QCOMPARE(m_rig->wire(), speedAndJog(2 * axis, QStringLiteral("250")));
}

void TestJog::noJogMode_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("byKey");
    for (const char *model : {"4", "2"})
        for (bool byKey : {false, true})
            QTest::addRow("%s-axis, by %s", model, byKey ? "key" : "mouse") << model << byKey;
}

// With no Jog Mode chosen (a fresh settings file chooses none) a jog button
// sends nothing: no speed, no jog that would run on after the hand leaves.
// The display says to choose a Jog Mode until one is chosen.
void TestJog::noJogMode()
{
    QFETCH(QString, model);
    QFETCH(bool, byKey);
    frmMain *w = m_rig->w;
    g.UnitModel = model;
    setMode(NoMode);
    m_rig->wire();
    const int buttons = 2 * AxisCount(CurrentUnitKind());
    for (int b = 0; b < buttons; ++b) {
        QPushButton *button = w->jogButton(b);
        if (byKey) {
            QTest::keyPress(button, Qt::Key_A);
            QCOMPARE(m_rig->wire(), QString());
            QTest::keyRelease(button, Qt::Key_A);
        } else {
            press(b);
            QCOMPARE(m_rig->wire(), QString());
            release(b);
        }
        QCOMPARE(m_rig->wire(), QString());
        QCOMPARE(w->Label22->text(), kNoJogModeText);
    }
    QVERIFY(m_rig->dialogs.shown().isEmpty());

    // The note goes with its cause: a Jog Mode chosen, the jog goes.
    w->Option1->setChecked(true);
    QCOMPARE(w->Label22->text(), QString());
    press(0);
    release(0);
    QCOMPARE(m_rig->wire(), QStringLiteral("SPD 1000|JOG +X|STO X|"));
}

void TestJog::jogRefusalLines_data()
{
    using T = JogSpeedTrouble;
    QTest::addColumn<bool>("noJogMode");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QList<int>>("troubles");   // per axis X..U
    QTest::addColumn<QString>("text");
    const auto t = [](T a, T b, T c, T d) { return QList<int>{int(a), int(b), int(c), int(d)}; };
    QTest::newRow("nothing") << false << 5 << t(T::None, T::None, T::None, T::None) << "";
    QTest::newRow("no Jog Mode alone") << true << 2 << t(T::None, T::None, T::None, T::None) << kNoJogModeText;
    QTest::newRow("Speed 5: boxes empty and at 0, under no Jog Mode")
        << true << 5 << t(T::BoxEmpty, T::Zero, T::BoxEmpty, T::Zero)
        << kNoJogModeText + "\nSpeed 5 was not sent for X and Z: their Speed5 boxes are empty, so they do not jog."
                            "\nSpeed 5 is 0 for Y and U: their Speed5 boxes hold 0, so they do not jog.";
    QTest::newRow("Speed 3: no number and 0") << false << 3 << t(T::Zero, T::NoNumber, T::NoNumber, T::NoNumber)
        << "Speed 3 was not sent for Y, Z and U: their DR3 holds no number from 0 to 65535, so they do not jog."
           "\nSpeed 3 is 0 for X: its DR3 holds 0, so X does not jog.";
    QTest::newRow("Speed 4: 0 on two axes") << false << 4 << t(T::None, T::Zero, T::None, T::Zero)
        << "Speed 4 is 0 for Y and U: their DR4 holds 0, so they do not jog.";
}

// The lines of the jogs refused for their own sake: the Jog Mode first,
// then each cause naming its axes; the display keeps room for the longest.
void TestJog::jogRefusalLines()
{
    QFETCH(bool, noJogMode);
    QFETCH(int, choice);
    QFETCH(QList<int>, troubles);
    QFETCH(QString, text);
    std::array<JogSpeedTrouble, kAxes> each{};
    for (int a = 0; a < kAxes; ++a)
        each[size_t(a)] = JogSpeedTrouble(troubles[a]);
    QCOMPARE(JogRefusalText(noJogMode, choice, each), text);
    bool everyAxis = true;
    for (int a = 0; a < kAxes; ++a)
        everyAxis = everyAxis && each[size_t(a)] != JogSpeedTrouble::None;
    if (everyAxis || text.isEmpty() || text == kNoJogModeText)
        QVERIFY(JogRefusalTexts().contains(text));
}

void TestJog::keyPressesJog()
{
    frmMain *w = m_rig->w;
    QPushButton *b = w->jogButton(2);   // YP_SW
    SetOption(w->Option7, false);
    // Scan: a key press jogs, its release stops.
    setMode(Scan);
    QTest::keyPress(b, Qt::Key_A);
    QTest::keyRelease(b, Qt::Key_A);
    QCOMPARE(m_rig->wire(), QStringLiteral("JOG +Y|STO Y|"));
    // Tab moves the focus and jogs nothing.
    QTest::keyPress(b, Qt::Key_Tab);
    QCOMPARE(m_rig->wire(), QString());
}

void TestJog::keysThatTypeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");   // held with the key
    QTest::addColumn<bool>("press");      // pressed before its release, or released alone
    QTest::addColumn<bool>("jogHeld");    // a Scan jog of Y held by Space on YP_SW meanwhile
    const QList<std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},       {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Shift", Qt::Key_Shift, Qt::NoModifier},   {"Ctrl", Qt::Key_Control, Qt::NoModifier},
        {"Alt", Qt::Key_Alt, Qt::NoModifier},       {"Menu key", Qt::Key_Menu, Qt::NoModifier}};
    for (const auto &[name, key, modifiers] : keys)
        for (bool jogHeld : {false, true}) {
            // Tab takes the focus, and with it the held jog, away.
            if (jogHeld && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
                continue;
            QTest::addRow("%s%s", name, jogHeld ? ", jog held" : ", home search running")
                << int(key) << int(modifiers) << true << jogHeld;
        }
    QTest::newRow("Space released alone") << int(Qt::Key_Space) << 0 << false << false;
    QTest::newRow("A released alone") << int(Qt::Key_A) << 0 << false << false;
}

// A key that types nothing, pressed or released on a jog button, starts and
// ends nothing: during a home search it sends no stop that would end it; on
// a held jog it is no second key. A release ends only a press its button
// started.
void TestJog::keysThatTypeNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, press);
    QFETCH(bool, jogHeld);
    frmMain *w = m_rig->w;
    setMode(Scan);
    w->HomeAxisY->setChecked(true);
    w->HomeStarSW->click();
    QCOMPARE(m_rig->wire(), QStringLiteral("HOM Y |"));
    if (jogHeld) {
        w->YP_SW->setFocus(Qt::TabFocusReason);
        QTest::keyPress(w->YP_SW, Qt::Key_Space);
        QCOMPARE(m_rig->wire(), QStringLiteral("SPD ,1100|JOG +Y|"));
    }
    for (QPushButton *b : {w->YM_SW, w->YP_SW}) {
        const auto mods = Qt::KeyboardModifiers(modifiers);
        if (press)
            QTest::keyPress(b, Qt::Key(key), mods);
        QTest::keyRelease(b, Qt::Key(key), mods);
    }
    QCOMPARE(m_rig->wire(), QString());
    if (jogHeld) {
        QTest::keyRelease(w->YP_SW, Qt::Key_Space);
        QCOMPARE(m_rig->wire(), QStringLiteral("STO Y|"));
    }
}

void TestJog::heldKeySendsOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("marked");    // whether the system marks the repeats
    QTest::addColumn<bool>("heldBack");  // its repeats are judged before the button sees them
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("released");
    const char *modeNames[] = {"Scan", "Continuous", "Preset"};
    const QString moves[] = {"SPD ,1100|JOG +Y|", "SPD ,1100|JOG +Y|", "SPD ,1100|PIC ,12|"};
    for (int m = Scan; m <= Preset; ++m)
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
            for (bool marked : {true, false}) {
                // An unmarked release is taken as the key coming up: a Scan
                // jog stops there, early rather than late.
                const bool stopsEarly = m == Scan && !marked;
                QTest::addRow("YP_SW %s, %s, repeats %s", modeNames[m], key == Qt::Key_Space ? "Space" : "Return",
                              marked ? "marked" : "unmarked")
                    << "YP_SW" << m << int(key) << marked << false
                    << moves[m] + QString(stopsEarly ? "STO Y|" : "")
                    << QString(m == Scan && !stopsEarly ? "STO Y|" : "");
            }
    // A stop goes out at the press of Space, once.
    const QList<std::pair<const char *, const char *>> stops = {
        {"X_STOP_SW", "STO X|"}, {"Command6", "OGE X|"}, {"PrgStop", "PST X|"}};
    for (const auto &[name, line] : stops)
        for (bool marked : {true, false})
            QTest::addRow("%s, Space, repeats %s", name, marked ? "marked" : "unmarked")
                << name << int(Scan) << int(Qt::Key_Space) << marked << false << line << "";
    // Space clicks the other buttons at its release.
    const QList<std::pair<const char *, const char *>> buttons = {
        {"Y_CLEAR_SW", "CLL Y|"}, {"HomeStarSW", "HOM X |"}, {"PrgStart", "PRG X7|"}, {"PrgStep", "PSP X|PRG X7|"}};
    for (const auto &[name, line] : buttons)
        for (bool marked : {true, false})
            QTest::addRow("%s, Space, repeats %s", name, marked ? "marked" : "unmarked")
                << name << int(Scan) << int(Qt::Key_Space) << marked << true << "" << line;
}

// A key held on a button: the system repeats it as release and press pairs
// with one time stamp, marked as repeats or not. The button acts once.
void TestJog::heldKeySendsOnce()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(bool, marked);
    QFETCH(bool, heldBack);
    QFETCH(QString, pressed);
    QFETCH(QString, released);
    frmMain *w = m_rig->w;
    setMode(Mode(mode));
    w->HomeAxisX->setChecked(true);
    w->PrgAxisX->setChecked(true);
    w->Option13->setChecked(true);
    w->RegNo->setText(QStringLiteral("7"));
    MainWindow()->ProgramActive[0] = 1;
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    // Tells when a release not marked as a repeat has come through to the button.
    bool releaseCame = false;
    WatchControl(b, [&](QEvent *e) {
        releaseCame = releaseCame
                      || (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(e)->isAutoRepeat());
        return false;
    });
    // Time stamps go on rising from row to row, as the system's do.
    static quint64 now = 1000;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    auto send = [&](QEvent::Type type, bool repeat, quint64 stamp) {
        QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
        e.setTimestamp(stamp);
        QCoreApplication::sendEvent(b, &e);
    };
    send(QEvent::KeyPress, false, now += 1000);
    for (int i = 0; i < 5; ++i) {
        now += 33;
        send(QEvent::KeyRelease, marked, now);
        send(QEvent::KeyPress, marked, now);
    }
    QCOMPARE(m_rig->wire(), pressed);
    if (heldBack)
        QVERIFY(!releaseCame);
    releaseCame = false;
    send(QEvent::KeyRelease, false, now += 500);
    QVERIFY(WaitUntil([&] { return releaseCame; }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(m_rig->wire(), released);
    QVERIFY(!b->isDown());
}

void TestJog::scanJogEndsWhenPressIsLost_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lost");   // event type that ends the press
    QTest::addColumn<QString>("bytes");
    QTest::newRow("focus lost, Scan") << int(Scan) << int(QEvent::FocusOut) << "JOG -Z|STO Z|";
    QTest::newRow("window deactivated, Scan") << int(Scan) << int(QEvent::WindowDeactivate) << "JOG -Z|STO Z|";
    QTest::newRow("mouse grab lost, Scan") << int(Scan) << int(QEvent::UngrabMouse) << "JOG -Z|STO Z|";
    QTest::newRow("button hidden, Scan") << int(Scan) << int(QEvent::Hide) << "JOG -Z|STO Z|";
    QTest::newRow("button disabled, Scan") << int(Scan) << int(QEvent::EnabledChange) << "JOG -Z|STO Z|";
    // Hidden for real: the release that follows reaches no filter, the stop
    // has gone out already.
    QTest::newRow("button hidden by code, Scan") << int(Scan) << int(QEvent::HideToParent) << "JOG -Z|STO Z|";
    QTest::newRow("focus lost, Continuous") << int(Continuous) << int(QEvent::FocusOut) << "JOG -Z|";
}

void TestJog::scanJogEndsWhenPressIsLost()
{
    QFETCH(int, mode);
    QFETCH(int, lost);
    QFETCH(QString, bytes);
    frmMain *w = m_rig->w;
    SetOption(w->Option7, false);
    setMode(Mode(mode));
    QPushButton *b = w->jogButton(5);   // ZM_SW
    if (lost == QEvent::HideToParent) {
        // Only a control on screen is told that it is hidden.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, kEventWaitMs));
    }
    press(5);
    if (lost == QEvent::EnabledChange) {
        b->setEnabled(false);
    } else if (lost == QEvent::HideToParent) {
        b->hide();
    } else if (lost == QEvent::FocusOut) {
        QFocusEvent e(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(b, &e);
    } else {
        QEvent e{QEvent::Type(lost)};
        QCoreApplication::sendEvent(b, &e);
    }
    QCOMPARE(m_rig->wire(), bytes);
    QVERIFY(!b->isDown());
    // The press has ended once: a second loss, and its release when it
    // still comes to the button, send nothing more.
    QEvent again(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(b, &again);
    release(5);
    QCOMPARE(m_rig->wire(), QString());
    // The next press jogs again.
    if (b->isEnabled() && !b->isHidden()) {
        press(5);
        release(5);
        QCOMPARE(m_rig->wire(), QString(mode == Scan ? "JOG -Z|STO Z|" : "JOG -Z|"));
    }
}

namespace {
// What takes the mouse or the keyboard away from a held jog button.
enum Away {
    AltF,             // the File menu by its Alt key
    AltH,             // the Help menu by its Alt key
    MenuBarClick,     // a menu by a click on the menu bar
    MenuKey,          // the Menu key: a text box's context menu, or on the jog button itself
    RightClick,       // a text box's context menu by the right button
    SecondButton,     // the other mouse button on the jog button
    SecondKey,        // another key on the jog button
    KeyElsewhere,     // a key typed into the focused text box while the mouse holds the jog button
    Box,              // a box in front of the window
    OtherWindow,      // another window taking the input
};

// Takes the input away from button `b` of the main window, held by the
// mouse or by a key, by the road `away`; false when the road could not be
// taken.
bool takeInputAway(Away away, QPushButton *b, QMessageBox &box, QWidget &other)
{
    frmMain *w = MainWindow();
    // Alt and the letter pressed where the focus is; once the menu is open
    // they come up in the menu.
    auto menuByAlt = [](Qt::Key letter) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyPress(focused, letter, Qt::AltModifier);
        QWidget *menu = QApplication::activePopupWidget();
        QTest::keyRelease(menu ? menu : focused, letter, Qt::AltModifier);
    };
    switch (away) {
    case AltF: menuByAlt(Qt::Key_F); break;
    case AltH: menuByAlt(Qt::Key_H); break;
    case MenuBarClick:
        QTest::mouseClick(w->menuBar(), Qt::LeftButton, {},
                          w->menuBar()->actionGeometry(w->mnufile->menuAction()).center());
        break;
    case MenuKey: {
        // The Menu key raises a context menu at the focused control (the
        // jog button has none), and its release comes there.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyPress(focused, Qt::Key_Menu);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), focused->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(focused, &menu);
        QTest::keyRelease(focused, Qt::Key_Menu);
        break;
    }
    case RightClick: {
        QTest::mousePress(w->Text10, Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), w->Text10->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(w->Text10, &menu);
        QTest::mouseRelease(w->Text10, Qt::RightButton);
        break;
    }
    case SecondButton:
        QTest::mousePress(b, Qt::RightButton);
        QTest::mouseRelease(b, Qt::RightButton);
        break;
    case SecondKey: QTest::keyPress(b, Qt::Key_Return); break;
    case KeyElsewhere: QTest::keyPress(w->Text9, Qt::Key_1); break;
    case Box:
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        break;
    case OtherWindow:
        other.show();
        other.activateWindow();
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); },
                               kEventWaitMs);
    }
    return true;
}

// Takes the input away by `away` and calls `atLoss` once it has gone, with
// the widget it went to (the popup, the box, the other window, or still the
// button): as soon as a popup is open (a text box's context menu holds its
// own event loop) or the road has been taken. Every popup is closed
// afterwards. False when the road could not be taken or the moment never
// came.
bool atInputGone(Away away, QPushButton *b, QMessageBox &box, QWidget &other,
                 const std::function<void(QWidget *to)> &atLoss)
{
    bool taken = false;
    bool looked = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!taken && !popup)
            return;
        look.stop();
        atLoss(popup ? popup : box.isVisible() ? static_cast<QWidget *>(&box) : other.isVisible() ? &other : b);
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        looked = true;
    });
    look.start(0);
    taken = takeInputAway(away, b, box, other);
    return taken && WaitUntil([&] { return looked; }, kEventWaitMs) == WaitResult::Done;
}

// The box and the other window closed, the main window active again.
bool inputBack(QMessageBox &box, QWidget &other)
{
    box.close();
    other.close();
    frmMain *w = MainWindow();
    w->activateWindow();
    return QTest::qWaitFor([w] { return w->isActiveWindow(); }, kEventWaitMs);
}

// Holds button `b` of the main window down: by Space with the focus on it,
// or by the left mouse button with the focus left on a text box (which
// keeps it through a click).
void holdDown(QPushButton *b, bool byKey)
{
    if (byKey) {
        b->setFocus(Qt::TabFocusReason);
        QTest::keyPress(b, Qt::Key_Space);
    } else {
        MainWindow()->Text9->setFocus(Qt::MouseFocusReason);
        QTest::mousePress(b, Qt::LeftButton);
    }
}

// The drive buttons by number, and what a click of each sends with X ticked,
// Program chosen and register 0.
const std::tuple<int, const char *, const char *> kDriveButtons[] = {
    {0, "Home Run", "HOM X |"}, {1, "Run", "PRG X0|"}, {2, "Step", "PSP X|PRG X0|"}};
} // namespace

bool TestJog::showWithXTicked()
{
    frmMain *w = m_rig->w;
    w->HomeAxisX->setChecked(true);
    SetOption(w->Option13, true);
    w->PrgAxisX->setChecked(true);
    w->RegNo->setText(QStringLiteral("0"));
    w->show();
    const bool active = QTest::qWaitFor([w] { return w->isActiveWindow(); }, kEventWaitMs);
    m_rig->wire();
    return active;
}

void TestJog::scanJogEndsWhenTheHandLeaves_data()
{
    QTest::addColumn<bool>("byKey");   // Space on the focused button, or the left mouse button
    QTest::addColumn<int>("away");
    const QList<std::pair<const char *, Away>> roads = {
        {"File menu by Alt+F", AltF},        {"Help menu by Alt+H", AltH},
        {"menu by a click", MenuBarClick},   {"Menu key", MenuKey},
        {"context menu by the right button", RightClick},
        {"second mouse button", SecondButton}, {"second key", SecondKey},
        {"a key elsewhere", KeyElsewhere},
        {"a box", Box},                      {"another window", OtherWindow}};
    for (bool byKey : {false, true})
        for (const auto &[name, away] : roads) {
            // The mouse holding the button has the pointer grabbed: no click reaches the menu bar.
            if (!byKey && away == MenuBarClick)
                continue;
            // The key held on the button has the focus there: a key goes to
            // it, and the Menu key raises no menu on a button (a key that
            // types nothing takes nothing away).
            if (byKey && (away == KeyElsewhere || away == MenuKey))
                continue;
            QTest::addRow("%s, %s", byKey ? "Space" : "mouse", name) << byKey << int(away);
        }
}

// A Scan jog held by the mouse or by Space: whatever takes the release
// away from the button stops the axis at once, once; the button is not
// left drawn pressed, and the release, wherever it goes, sends nothing more.
void TestJog::scanJogEndsWhenTheHandLeaves()
{
    QFETCH(bool, byKey);
    QFETCH(int, away);
    frmMain *w = m_rig->w;
    SetOption(w->Option7, false);   // no speed line, only the jog
    setMode(Scan);
    w->show();
    QVERIFY(QTest::qWaitFor([w] { return w->isActiveWindow(); }, kEventWaitMs));
    QPushButton *b = w->XP_SW;
    holdDown(b, byKey);
    QVERIFY(b->isDown());
    QCOMPARE(m_rig->wire(), QStringLiteral("JOG +X|"));

    QMessageBox box(QMessageBox::Information, QStringLiteral("Message"), QStringLiteral("Message"),
                    QMessageBox::Ok, w);
    QWidget other;
    // What the line and the button show once the input has gone away, and
    // once the release has come where the input went.
    QString atLoss, atRelease;
    bool downAtLoss = true, downAtRelease = true;
    QVERIFY(atInputGone(Away(away), b, box, other, [&](QWidget *to) {
        atLoss = m_rig->wire();
        downAtLoss = b->isDown();
        if (byKey)
            QTest::keyRelease(to, Qt::Key_Space);
        else
            QTest::mouseRelease(to, Qt::LeftButton);
        if (away == SecondKey)
            QTest::keyRelease(b, Qt::Key_Return);
        if (away == KeyElsewhere)
            QTest::keyRelease(w->Text9, Qt::Key_1);
        atRelease = m_rig->wire();
        downAtRelease = b->isDown();
    }));
    QCOMPARE(atLoss, QStringLiteral("STO X|"));
    QVERIFY(!downAtLoss);
    QCOMPARE(atRelease, QString());
    QVERIFY(!downAtRelease);

    // Everything closed, the next press jogs again.
    QVERIFY(inputBack(box, other));
    press(0);
    release(0);
    QCOMPARE(m_rig->wire(), QStringLiteral("JOG +X|STO X|"));
}

void TestJog::drivePressEndsWhenTheHandLeaves_data()
{
    QTest::addColumn<int>("button");    // 0 Home Run, 1 Run, 2 Step
    QTest::addColumn<int>("away");
    QTest::addColumn<bool>("onButton");   // the release comes on the button, once the input is back
    QTest::addColumn<QString>("line");  // what a click of the button sends
    const QList<std::pair<const char *, Away>> roads = {
        {"File menu by Alt+F", AltF}, {"Help menu by Alt+H", AltH}, {"second mouse button", SecondButton},
        {"a box", Box}, {"another window", OtherWindow}};
    for (const auto &[button, name, line] : kDriveButtons)
        for (const auto &[road, away] : roads)
            for (bool onButton : {false, true}) {
                if (away == SecondButton && !onButton)
                    continue;   // the release comes on the button in any case
                QTest::addRow("%s, %s, released %s", name, road, onButton ? "on the button" : "where the input went")
                    << button << int(away) << onButton << QString::fromLatin1(line);
            }
}

// A drive or home search button pressed by the mouse acts at its release on
// the button. Whatever takes the release away from the button ends the
// press: it is no longer drawn pressed, its release starts nothing wherever
// it comes, nor does a lone Space release on the button afterwards; the
// next click acts as before.
void TestJog::drivePressEndsWhenTheHandLeaves()
{
    QFETCH(int, button);
    QFETCH(int, away);
    QFETCH(bool, onButton);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    QVERIFY(showWithXTicked());
    QPushButton *b = std::array<QPushButton *, 3>{w->HomeStarSW, w->PrgStart, w->PrgStep}[size_t(button)];
    w->Text9->setFocus(Qt::MouseFocusReason);
    QTest::mousePress(b, Qt::LeftButton);
    QVERIFY(b->isDown());

    QMessageBox box(QMessageBox::Information, QStringLiteral("Message"), QStringLiteral("Message"),
                    QMessageBox::Ok, w);
    QWidget other;
    bool downAtLoss = true;
    QVERIFY(atInputGone(Away(away), b, box, other, [&](QWidget *to) {
        downAtLoss = b->isDown();
        if (!onButton)
            QTest::mouseRelease(to, Qt::LeftButton);
    }));
    QVERIFY(!downAtLoss);
    QVERIFY(inputBack(box, other));
    if (onButton) {
        QTest::mouseMove(b);
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    QVERIFY(!b->isDown());
    // A stray Space coming up on the button once it has the focus.
    b->setFocus(Qt::TabFocusReason);
    QTest::keyRelease(b, Qt::Key_Space);
    QCOMPARE(m_rig->wire(), QString());

    w->Text9->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(m_rig->wire(), line);
}

void TestJog::driveKeyPressLetGo_data()
{
    QTest::addColumn<int>("button");   // 0 Home Run, 1 Run, 2 Step
    QTest::addColumn<int>("second");   // 0 a typed key on the button, 1 Return on it, 2 a click elsewhere
    QTest::addColumn<QString>("line"); // what a click of the button by Space sends
    const char *seconds[] = {"key A", "Return", "click elsewhere"};
    for (const auto &[button, name, line] : kDriveButtons)
        for (int second = 0; second < 3; ++second)
            QTest::addRow("%s, %s", name, seconds[second]) << button << second << QString::fromLatin1(line);
}

// Space held on a drive button, then a second key or a click elsewhere: the
// button is let go as when the mouse holds it. It is drawn released, and
// the release of Space starts nothing; the next press of Space acts again.
void TestJog::driveKeyPressLetGo()
{
    QFETCH(int, button);
    QFETCH(int, second);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    QVERIFY(showWithXTicked());
    QPushButton *b = std::array<QPushButton *, 3>{w->HomeStarSW, w->PrgStart, w->PrgStep}[size_t(button)];
    b->setFocus(Qt::TabFocusReason);
    QTest::keyPress(b, Qt::Key_Space);
    QVERIFY(b->isDown());
    switch (second) {
    case 0: QTest::keyClick(b, Qt::Key_A); break;
    case 1: QTest::keyClick(b, Qt::Key_Return); break;
    case 2: QTest::mouseClick(w->Text17, Qt::LeftButton); break;
    }
    QVERIFY(!b->isDown());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(WaitUntil([&] { return !b->isDown(); }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(m_rig->wire(), QString());

    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(m_rig->wire(), line);
}

void TestJog::stopWrittenWithinItsEvent_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("input");    // 0 Space, 1 the mouse, 2 the key A
    QTest::addColumn<bool>("release"); // a Scan jog's release; else a stop's press
    QTest::addColumn<QString>("line");
    QTest::newRow("X STOP, Space pressed") << "X_STOP_SW" << 0 << false << "STO X\r";
    QTest::newRow("U STOP, mouse pressed") << "U_STOP_SW" << 1 << false << "STO U\r";
    QTest::newRow("Home Stop, Space pressed") << "Command6" << 0 << false << "OGE X\r";
    QTest::newRow("Program Stop, mouse pressed") << "PrgStop" << 1 << false << "PST X\r";
    QTest::newRow("Scan jog, Space released") << "XM_SW" << 0 << true << "STO X\r";
    QTest::newRow("Scan jog, key A released") << "YP_SW" << 2 << true << "STO Y\r";
    QTest::newRow("Scan jog, mouse released") << "ZP_SW" << 1 << true << "STO Z\r";
}

// The stop is on the line when the one event that gives it has been handled,
// before the program's event loop turns again: no timer, no posted event
// stands between the hand and the stop. The keys carry the system's time
// stamps, as held keys do.
void TestJog::stopWrittenWithinItsEvent()
{
    QFETCH(QString, button);
    QFETCH(int, input);
    QFETCH(bool, release);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    SetOption(w->Option7, false);
    setMode(Scan);
    w->HomeAxisX->setChecked(true);
    SetOption(w->Option13, true);
    w->PrgAxisX->setChecked(true);
    w->ProgramActive[0] = 1;
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    static quint64 now = 5000;
    const Qt::Key key = input == 2 ? Qt::Key_A : Qt::Key_Space;
    auto deliver = [&](bool press) {
        if (input == 1) {
            QMouseEvent e(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(5, 5),
                          b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            e.setTimestamp(now += 100);
            QCoreApplication::sendEvent(b, &e);
        } else {
            QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                        input == 2 ? QStringLiteral("a") : QStringLiteral(" "));
            e.setTimestamp(now += 100);
            QCoreApplication::sendEvent(b, &e);
        }
    };
    if (release) {
        deliver(true);
        QVERIFY(m_rig->wire().startsWith(QStringLiteral("JOG ")));
    }
    deliver(!release);
    QCOMPARE(QString::fromLatin1(m_rig->pty.readLineWithoutEvents()), line);
}

void TestJog::stopGoesOutWhenTheHandLeaves_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byKey");   // Space on the focused button, or the left mouse button
    QTest::addColumn<int>("away");
    QTest::addColumn<QString>("line");
    const QList<std::tuple<const char *, const char *, const char *>> stops = {
        {"X STOP", "X_STOP_SW", "STO X|"}, {"Z STOP", "Z_STOP_SW", "STO Z|"},
        {"Home Stop", "Command6", "OGE X|"}, {"Program Stop", "PrgStop", "PST X|"}};
    const QList<std::pair<const char *, Away>> roads = {
        {"File menu by Alt+F", AltF},  {"Help menu by Alt+H", AltH}, {"menu by a click", MenuBarClick},
        {"context menu by the right button", RightClick}, {"a box", Box}, {"another window", OtherWindow}};
    for (const auto &[name, control, line] : stops)
        for (bool byKey : {false, true})
            for (const auto &[road, away] : roads) {
                // The mouse holding the button has the pointer grabbed: no click reaches the menu bar.
                if (!byKey && away == MenuBarClick)
                    continue;
                QTest::addRow("%s, %s, %s", name, byKey ? "Space" : "mouse", road)
                    << control << byKey << int(away) << QString::fromLatin1(line);
            }
}

// A stop held by the mouse or by Space whose release is taken away: the stop
// went out at the press, before anything could take it; the button is not
// left drawn pressed; the release, wherever it comes, sends no more than the
// same stop again; the next press stops again.
void TestJog::stopGoesOutWhenTheHandLeaves()
{
    QFETCH(QString, button);
    QFETCH(bool, byKey);
    QFETCH(int, away);
    QFETCH(QString, line);
    frmMain *w = m_rig->w;
    QVERIFY(showWithXTicked());
    w->ProgramActive[0] = 1;
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    holdDown(b, byKey);
    QCOMPARE(m_rig->wire(), line);
    QVERIFY(b->isDown());

    QMessageBox box(QMessageBox::Information, QStringLiteral("Message"), QStringLiteral("Message"),
                    QMessageBox::Ok, w);
    QWidget other;
    bool downAtLoss = true;
    QVERIFY(atInputGone(Away(away), b, box, other, [&](QWidget *to) {
        downAtLoss = b->isDown();
        if (byKey)
            QTest::keyRelease(to, Qt::Key_Space);
        else
            QTest::mouseRelease(to, Qt::LeftButton);
    }));
    QVERIFY(!downAtLoss);
    QVERIFY(!b->isDown());
    const QString more = m_rig->wire();
    QVERIFY2(more.isEmpty() || more.split(u'|', Qt::SkipEmptyParts) == QStringList(more.count(u'|'), line.chopped(1)),
             qPrintable(more));

    QVERIFY(inputBack(box, other));
    w->ProgramPaused[0] = 0;
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(m_rig->wire(), line);
}

void TestJog::pressEndsWhenTheKeyboardIsTaken_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byKey");      // Space on the focused button, or the left mouse button
    QTest::addColumn<int>("detail");      // of the window system's focus-out event
    QTest::addColumn<bool>("onMain");     // the main window loses the keyboard, or another of the program's
    QTest::addColumn<QString>("atLoss");  // on the wire once the loss is told
    QTest::addColumn<QString>("atRelease");
    // X11 focus-out details: 0 a window manager's grab (Alt+Tab), 3 another
    // program's window, 2 a window inside this one, 5 only the pointer's window.
    struct Row { const char *name, *button; bool byKey; int detail; bool onMain; const char *atLoss, *atRelease; };
    const Row rows[] = {
        {"Scan jog by Space, Alt+Tab", "XP_SW", true, 0, true, "STO X|", ""},
        {"Scan jog by Space, another program", "XP_SW", true, 3, true, "STO X|", ""},
        {"Scan jog by the mouse, Alt+Tab", "XP_SW", false, 0, true, "STO X|", ""},
        {"Run by Space, Alt+Tab", "PrgStart", true, 0, true, "", ""},
        {"Home Run by Space, Alt+Tab", "HomeStarSW", true, 0, true, "", ""},
        {"X STOP by Space, Alt+Tab", "X_STOP_SW", true, 0, true, "", ""},
        // The keyboard has not left the main window: the press goes on.
        {"Scan jog by Space, another window of the program", "XP_SW", true, 3, false, "", "STO X|"},
        {"Scan jog by Space, a window inside", "XP_SW", true, 2, true, "", "STO X|"},
        {"Scan jog by Space, the pointer only", "XP_SW", true, 5, true, "", "STO X|"},
        {"Run by Space, the pointer only", "PrgStart", true, 5, true, "", "PRG X0|"},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.button << r.byKey << r.detail << r.onMain << QString(r.atLoss)
                              << QString(r.atRelease);
}

// A window manager's key (Alt+Tab) or another program takes the keyboard
// from the main window while a press is held: the window system tells the
// program, but Qt tells its windows only later, or after a short grab not
// at all, and the key comes up where the keyboard went. The press ends as
// soon as the window system has told: a Scan jog stops, a drive button
// starts nothing and is drawn released.
void TestJog::pressEndsWhenTheKeyboardIsTaken()
{
    QFETCH(QString, button);
    QFETCH(bool, byKey);
    QFETCH(int, detail);
    QFETCH(bool, onMain);
    QFETCH(QString, atLoss);
    QFETCH(QString, atRelease);
    frmMain *w = m_rig->w;
    SetOption(w->Option7, false);
    setMode(Scan);
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, kEventWaitMs));
    QVERIFY(showWithXTicked());
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    holdDown(b, byKey);
    QVERIFY(b->isDown());
    const QString pressed = m_rig->wire();
    QCOMPARE(pressed, QString(button == u"XP_SW" ? "JOG +X|" : button == u"X_STOP_SW" ? "STO X|" : ""));

    // The focus-out event as the X11 connection hands it on.
    QByteArray focusOut(32, '\0');
    focusOut[0] = 10;
    focusOut[1] = char(detail);
    focusOut[8] = detail == 0 ? 1 : 0;   // a grab's, or a plain one
    const auto id = uint32_t((onMain ? static_cast<QWidget *>(w) : &other)->winId());
    std::memcpy(focusOut.data() + 4, &id, sizeof id);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", focusOut.data(), &result);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(m_rig->wire(), atLoss);
    const bool goesOn = !atRelease.isEmpty();
    QCOMPARE(b->isDown(), goesOn);

    // The release, should it still come to the button.
    if (byKey)
        QTest::keyRelease(b, Qt::Key_Space);
    else
        QTest::mouseRelease(b, Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return !b->isDown(); }, kEventWaitMs) == WaitResult::Done);
    QCOMPARE(m_rig->wire(), atRelease);
}

void TestJog::stopsWithinReach_data()
{
    QTest::addColumn<QString>("over");
    for (const char *over : {"message box", "question", "input box", "File menu", "context menu"})
        QTest::newRow(over) << QString::fromLatin1(over);
}

// Whatever stands over the main window, its stops stay within reach. Under
// a box that waits for its answer, X STOP and the drive Stop act at once,
// while the rest of the window takes nothing: a jog button, the menus' keys,
// the window's close. A click on X STOP outside an open popup closes the
// popup and stops X as well.
void TestJog::stopsWithinReach()
{
    QFETCH(QString, over);
    frmMain *w = m_rig->w;
    QVERIFY(showWithXTicked());
    setMode(Continuous);
    w->ProgramActive[0] = 1;
    QTest::mouseClick(w->XP_SW, Qt::LeftButton);
    QVERIFY(m_rig->wire().endsWith(QStringLiteral("JOG +X|")));

    const bool popup = over.endsWith(u"menu");
    static bool ended;
    ended = false;
    SetEndProgramHook([] { ended = true; });
    QString underIt;
    bool stillThere = false;
    bool menuOpened = false;
    bool acted = false;
    auto act = [&] {
        acted = true;
        if (!popup) {
            QTest::mouseClick(w->XP_SW, Qt::LeftButton);
            QTest::keyClick(w->X_STOP_SW, Qt::Key_F, Qt::AltModifier);
            menuOpened = QApplication::activePopupWidget() != nullptr;
            // The window manager's close of the main window.
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(w, &close);
        }
        QTest::mouseClick(w->X_STOP_SW, Qt::LeftButton);
        if (!popup)
            QTest::mouseClick(w->PrgStop, Qt::LeftButton);
        underIt = m_rig->wire();
        stillThere = w->isVisible() && (popup ? !QApplication::activePopupWidget() : WaitingBox() != nullptr);
        if (QWidget *box = WaitingBox())
            QMetaObject::invokeMethod(box, [box] { static_cast<QDialog *>(box)->accept(); }, Qt::QueuedConnection);
    };
    QtDialogs boxes;
    OperatorHand watchdog;
    if (over == u"File menu") {
        QTest::mouseClick(w->menuBar(), Qt::LeftButton, {}, w->menuBar()->actionGeometry(w->mnufile->menuAction()).center());
        QVERIFY(QApplication::activePopupWidget());
        act();
    } else {
        QTimer::singleShot(0, w, [&] {
            if (over == u"context menu") {
                QTimer::singleShot(0, w, act);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), w->Text10->mapToGlobal(QPoint(5, 5)));
                QCoreApplication::sendEvent(w->Text10, &menu);
            } else {
                act();
            }
        });
        if (over == u"message box")
            boxes.message(QStringLiteral("A note."), QStringLiteral("Message"), MsgButtons::Ok, MsgIcon::None);
        else if (over == u"question")
            boxes.message(QStringLiteral("A question?"), QStringLiteral("Message"), MsgButtons::YesNo, MsgIcon::Question);
        else if (over == u"input box")
            boxes.input(QStringLiteral("A value?"), QStringLiteral("Message"), QStringLiteral("1"), {});
        else
            QVERIFY(WaitUntil([&] { return acted; }, kEventWaitMs) == WaitResult::Done);
    }
    SetEndProgramHook(nullptr);
    QVERIFY(acted);
    QVERIFY(!ended);
    QCOMPARE(underIt, popup ? QStringLiteral("STO X|") : QStringLiteral("STO X|PST X|"));
    QVERIFY(stillThere);
    QVERIFY(!menuOpened);
    QVERIFY(!WaitingBox());
    QVERIFY(!QApplication::activePopupWidget());
    // Once the box has gone, the window takes the operator's input again.
    QTest::mouseClick(w->XP_SW, Qt::LeftButton);
    QVERIFY(m_rig->wire().endsWith(QStringLiteral("JOG +X|")));
}

void TestJog::stopOnAClosedLineIsTold_data()
{
    QTest::addColumn<int>("road");   // index into kStopRoads
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("moving");   // X's program drive runs, not paused, when the line goes
    const QString notOpen = QStringLiteral(" was not sent: the port is not open.");
    const QString drive = QStringLiteral("Program/Index Stop for X") + notOpen;
    const QString notes[] = {"X STOP" + notOpen, "X STOP" + notOpen, "Home search Stop for X" + notOpen,
                             drive, drive, drive, drive};
    for (int r = 0; r < int(std::size(kStopRoads)); ++r)
        QTest::newRow(kStopRoads[r].name) << r << notes[r] << (kStopRoads[r].road == StopRoad::ProgramPause);
}

// The unit's line hangs up: a stop taken then is told at once in the Error
// Message frame, naming its axis, under the line's own trouble; no box
// stands in the way of the next stop, which is told as well.
void TestJog::stopOnAClosedLineIsTold()
{
    QFETCH(int, road);
    QFETCH(QString, note);
    QFETCH(bool, moving);
    frmMain *w = m_rig->w;
    const StopRoadCase &stop = kStopRoads[road];
    PrepareStop(*w, stop.road);
    m_rig->pty.hangUp();
    QVERIFY(WaitUntil([&] { return !w->MSComm1->PortOpen() && !m_rig->dialogs.shown().isEmpty(); },
                      kEventWaitMs) == WaitResult::Done);
    const qsizetype boxes = m_rig->dialogs.shown().size();
    // A drive still running is named: the stop may not reach it.
    const QString closed = QStringLiteral("The line to the unit was closed.")
                           + (moving ? QStringLiteral("\nX was moving when the line went: it may still be moving; "
                                                      "stop it at the machine.")
                                     : QString());
    QCOMPARE(w->Label22->text(), closed);

    PressStop(*w, stop.road);
    QCOMPARE(w->Label22->text(), closed + u'\n' + note);
    w->Y_STOP_SW->click();
    QCOMPARE(w->Label22->text(), closed + QStringLiteral("\nY STOP was not sent: the port is not open."));
    QCOMPARE(m_rig->dialogs.shown().size(), boxes);
}

void TestJog::closingStopsWhatIsHeld_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("hold");    // 0 the mouse holds XP_SW, 1 Space holds it, 2 clicked and let go
    QTest::addColumn<bool>("exit");   // File > Exit, or the window closed (close box, window manager)
    const char *modeNames[] = {"Scan", "Continuous"};
    const char *holds[] = {"held by the mouse", "held by Space", "clicked"};
    for (int mode : {int(Scan), int(Continuous)})
        for (int hold = 0; hold < 3; ++hold) {
            if (mode == Scan && hold == 2)
                continue;   // a Scan jog clicked has stopped
            for (bool exit : {true, false})
                QTest::addRow("%s jog %s, %s", modeNames[mode], holds[hold], exit ? "File > Exit" : "window closed")
                    << mode << hold << exit;
        }
}

// Every way out passes the one close path: a jog still held, and a jog
// started in Continuous mode and never stopped, get their stop on the line
// before the line is closed.
void TestJog::closingStopsWhatIsHeld()
{
    QFETCH(int, mode);
    QFETCH(int, hold);
    QFETCH(bool, exit);
    frmMain *w = m_rig->w;
    SetOption(w->Option7, false);
    setMode(Mode(mode));
    w->show();
    QVERIFY(QTest::qWaitFor([w] { return w->isActiveWindow(); }, kEventWaitMs));
    QPushButton *b = w->XP_SW;
    if (hold == 2)
        QTest::mouseClick(b, Qt::LeftButton);
    else
        holdDown(b, hold == 1);
    QCOMPARE(m_rig->wire(), QStringLiteral("JOG +X|"));

    SetEndProgramHook([] {});
    if (exit)
        w->mnufileitem_Click(7);
    else
        w->close();
    SetEndProgramHook(nullptr);
    QVERIFY(!w->MSComm1->PortOpen());
    // Written before the line closed, it is on the wire now.
    QCOMPARE(QString::fromLatin1(m_rig->pty.readLine()), QStringLiteral("STO X\r"));
}

void TestJog::stopButtons()
{
    frmMain *w = m_rig->w;
    const std::array<QPushButton *, 4> stops{w->X_STOP_SW, w->Y_STOP_SW, w->Z_STOP_SW, w->U_STOP_SW};
    for (int a = 0; a < 4; ++a) {
        // Something waits unread in the receive buffer (no threshold set).
        m_rig->pty.send("unread\r");
        QVERIFY(WaitUntil([&] { return w->MSComm1->InBufferCount() >= 7; }, 3000) == WaitResult::Done);
        stops[a]->click();
        QCOMPARE(m_rig->wire(), QStringLiteral("STO %1|").arg(QLatin1Char(kLetters[a])));
        // Only the X STOP throws the unread input away.
        QCOMPARE(w->MSComm1->InBufferCount() == 0, a == 0);
        w->MSComm1->setInBufferCount(0);
    }
}

void TestJog::clearButtons_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("Z, setting 1") << 2 << 1 << "CLR Z|";
    QTest::newRow("Y, setting 0") << 1 << 0 << "CLL Y|";
    QTest::newRow("X, setting 2") << 0 << 2 << "CLL X|";
    QTest::newRow("U, setting 1") << 3 << 1 << "CLR U|";
}

void TestJog::clearButtons()
{
    QFETCH(int, axis);
    QFETCH(int, setting);
    QFETCH(QString, bytes);
    frmMain *w = m_rig->w;
    for (int a = 0; a < 4; ++a)
        g.ModeSetTable[a][6] = int16_t(a == axis ? setting : 1 - setting % 2);
    MainWindow()->Link->SpeedReplyPending = 1;
    MainWindow()->Link->PositionReplyPending = 1;
    m_rig->pty.send("unread\r");
    QVERIFY(WaitUntil([&] { return w->MSComm1->InBufferCount() >= 7; }, 3000) == WaitResult::Done);
    const std::array<QPushButton *, 4> clears{w->X_CLEAR_SW, w->Y_CLEAR_SW, w->Z_CLEAR_SW, w->U_CLEAR_SW};
    clears[axis]->click();
    QCOMPARE(m_rig->wire(), bytes);
    QCOMPARE(w->MSComm1->InBufferCount(), 0);
    QCOMPARE(MainWindow()->Link->SpeedReplyPending, 0);
    QCOMPARE(MainWindow()->Link->PositionReplyPending, 0);
}

void TestJog::monitorSwitchedOnAfterwards()
{
    frmMain *w = m_rig->w;
    setMode(Scan);
    const std::vector<std::function<void()>> actions{
        [&] { press(0); }, [&] { release(0); }, [&] { w->X_STOP_SW->click(); },
        [&] { w->U_CLEAR_SW->click(); }};
    for (const auto &act : actions) {
        w->Timer1->stop();
        act();
        QVERIFY(w->Timer1->isActive());
    }
}

void TestJog::monitorKeptOffWhileIoWindowOpen()
{
    frmMain *w = m_rig->w;
    w->Timer1->start();
    frmIo *io = ShowIoWindow();
    io->Timer2->stop();
    QVERIFY(!w->Timer1->isActive());
    setMode(Scan);
    press(2);
    release(2);
    w->Y_STOP_SW->click();
    w->Y_CLEAR_SW->click();
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QStringLiteral("SPD ,1100|JOG +Y|STO Y|STO Y|CLL Y|"));
    io->Command1_Click();
    QVERIFY(w->Timer1->isActive());
}

void TestJog::busyLine()
{
    frmMain *w = m_rig->w;
    LineHold hold(LineUser::Transfer);
    for (bool timerOn : {false, true}) {
        timerOn ? w->Timer1->start() : w->Timer1->stop();
        for (Mode m : {Scan, Continuous, Preset}) {
            setMode(m);
            press(0);
            QCOMPARE(m_rig->wire(), QString());
            release(0);
            // Ending a Scan jog is a stop and always goes out.
            QCOMPARE(m_rig->wire(), m == Scan ? QStringLiteral("STO X|") : QString());
        }
        // A STOP always stops, but leaves unread input for the waiting owner.
        m_rig->pty.send("reply\r");
        QVERIFY(WaitUntil([&] { return w->MSComm1->InBufferCount() >= 6; }, 3000) == WaitResult::Done);
        w->X_STOP_SW->click();
        QCOMPARE(m_rig->wire(), QStringLiteral("STO X|"));
        QCOMPARE(w->MSComm1->InBufferCount(), 6);
        QCOMPARE(w->Label22->text(), QStringLiteral("A transfer is using the line: the jog was not sent."));
        w->X_CLEAR_SW->click();
        QCOMPARE(w->Label22->text(), QStringLiteral("A transfer is using the line: nothing was sent."));
        w->Option8->setChecked(true);
        w->Option7->setChecked(true);
        QCOMPARE(m_rig->wire(), QString());
        QCOMPARE(w->MSComm1->InBufferCount(), 6);
        QCOMPARE(w->Timer1->isActive(), timerOn);
        QVERIFY(LineHeld());
        w->MSComm1->setInBufferCount(0);
    }
}

// A download window standing open with nothing running keeps the line: the
// jog goes nowhere, and the error message display says why and names the
// window (a box would stand between the press and its release). The stop of
// the Scan jog still goes out.
void TestJog::refusedUnderIdleTransferWindow()
{
    frmMain *w = m_rig->w;
    setMode(Scan);
    w->mnuZT260DoProgItem[0]->trigger();
    frmSendPrg *open = SendPrgWindow();
    QVERIFY(open && open->HoldsLine());
    m_rig->wire();

    press(0);
    QCOMPARE(m_rig->wire(), QString());
    const QString told = QStringLiteral("The \"Download Program\" window is open and keeps the line for its "
                                        "transfer: the jog was not sent.\nClose that window first.");
    QCOMPARE(w->Label22->text(), told);
    release(0);
    QCOMPARE(m_rig->wire(), QStringLiteral("STO X|"));
    QCOMPARE(w->Label22->text(), told);
    QVERIFY(m_rig->dialogs.shown().isEmpty());

    // Closed, the window gives the line back: the next jog goes out and the
    // display no longer tells of a refusal.
    open->Cancel_botton->click();
    QVERIFY(!LineHeld());
    press(0);
    release(0);
    QCOMPARE(m_rig->wire(), QStringLiteral("SPD 1000|JOG +X|STO X|"));
    QCOMPARE(w->Label22->text(), QString());
}

void TestJog::portClosed()
{
    frmMain *w = m_rig->w;
    m_rig->closePort();
    w->Timer1->stop();
    setMode(Scan);
    press(0);
    release(0);
    w->X_STOP_SW->click();
    w->X_CLEAR_SW->click();
    w->Option8->setChecked(true);
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(m_rig->wire(), QString());
    QVERIFY(m_rig->dialogs.shown().isEmpty());
}

QTEST_MAIN(TestJog)
#include "test_jog.moc"
