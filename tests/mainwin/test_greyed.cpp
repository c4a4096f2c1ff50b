// The controls that the 2-axis start-up greys (the Z and U jog, STOP and C
// buttons, the Z and U boxes) put nothing on the line and store nothing,
// however the operator clicks or types at them; the Z and U ticks it hides
// (left by a 4-axis session in the settings file) name no axis on the line
// and stay in the settings file.

#include "ProgramState.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "UnitSim.h"
#include "VersionWaitClock.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/MSComm.h"
#include "program/ProgramTable.h"
#include "shared/Shared.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
enum Route { ClickScan, ClickContinuous, DoubleClickPreset, Keys };

const char *const kGreyed[] = {"ZP_SW",  "ZM_SW",  "UP_SW",  "UM_SW",  "Z_STOP_SW", "U_STOP_SW", "Z_CLEAR_SW",
                               "U_CLEAR_SW", "Text3", "Text4", "Text7", "Text8", "Text11",   "Text12",
                               "Text15", "Text16", "Text19", "Text20"};
} // namespace

class TestGreyed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void greyedControlsSendNothing_data();
    void greyedControlsSendNothing();
    void hiddenTicksNameNoAxis_data();
    void hiddenTicksNameNoAxis();
    // Last: it closes the window's port.
    void hiddenTicksStayInSettings();

private:
    // What the unit received since the last call: a marker written behind
    // the program's lines tells when all of them are in.
    QStringList received();

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<UnitSim> m_sim;
    frmMain *m_main = nullptr;
    int m_marks = 0;
};

void TestGreyed::initTestCase()
{
    ResetProgramState();
    m_home = std::make_unique<TestHome>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // A 4-axis session left every home search and drive axis ticked, the
    // program drive chosen and register 5.
    for (int i = 6; i <= 13; ++i)
        SettingFlags[std::size_t(i)] = 1;
    SettingFlags[14] = 5;
    SettingFlags[21] = 1;
    {
        QFile file(m_home->file(QStringLiteral("ZT260.Tsx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString &line : SettingsLines(300))
            file.write(line.toLatin1() + "\r\n");
    }
    ResetProgramState();
    m_sim = std::make_unique<UnitSim>(QStringList{"--model", "2"});
    QVERIFY(m_sim->isReady());
    m_main = new frmMain;
    m_dialogs->answer(MsgResult::Yes);   // ONLINE?
    m_dialogs->answer(MsgResult::No);    // Upload PROGRAM?
    {
        VersionWaitClock clock(m_main, m_sim.get());
        m_main->Form_Load();
    }
    QCOMPARE(g.UnitModel, QStringLiteral("2"));
    QVERIFY(m_main->MSComm1->PortOpen());
    // The test asks the unit nothing but what the controls send.
    m_main->Timer1->stop();
    received();
}

void TestGreyed::cleanupTestCase()
{
    delete m_main;
    CloseProgramTables();
    m_sim.reset();
    m_dialogs.reset();
    m_home.reset();
}

QStringList TestGreyed::received()
{
    const QString mark = QString::number(++m_marks);
    m_main->MSComm1->Output(u'~' + mark + u'\r');
    if (!m_sim->waitForLog([&](const QString &l) { return l == QStringLiteral("MARK ") + mark; }))
        return {QStringLiteral("<no marker>")};
    const QStringList lines = m_sim->rxLines();
    m_sim->clearLog();
    return lines;
}

void TestGreyed::greyedControlsSendNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("route");
    const char *routes[] = {"click in Scan", "click in Continuous", "double click in Preset", "keys"};
    for (const char *name : kGreyed)
        for (int r = ClickScan; r <= Keys; ++r)
            QTest::addRow("%s, %s", name, routes[r]) << QString::fromLatin1(name) << r;
}

void TestGreyed::greyedControlsSendNothing()
{
    QFETCH(QString, control);
    QFETCH(int, route);
    QWidget *c = m_main->findChild<QWidget *>(control);
    QVERIFY(c);
    QVERIFY(!c->isEnabled());
    auto *box = qobject_cast<QLineEdit *>(c);
    const QString text = box ? box->text() : QString();
    const auto entries = g.AxisEntryText;
    // Texts a click on a speed box would overwrite with its own (empty) one.
    m_main->SavedSpeedText = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")};
    const auto saved = m_main->SavedSpeedText;
    m_dialogs->clear();

    SetOption(m_main->Option1, route == ClickScan || route == Keys);
    SetOption(m_main->Option2, route == ClickContinuous);
    SetOption(m_main->Option3, route == DoubleClickPreset);
    switch (Route(route)) {
    case ClickScan:
    case ClickContinuous: QTest::mouseClick(c, Qt::LeftButton); break;
    case DoubleClickPreset: QTest::mouseDClick(c, Qt::LeftButton); break;
    case Keys:
        QTest::keyClick(c, Qt::Key_Space);
        QTest::keyClicks(c, QStringLiteral("5"));
        QTest::keyClick(c, Qt::Key_Return);
        break;
    }

    QCOMPARE(received(), QStringList());
    if (box)
        QCOMPARE(box->text(), text);
    QVERIFY(g.AxisEntryText == entries);
    QVERIFY(m_main->SavedSpeedText == saved);
    QCOMPARE(m_dialogs->texts(), QStringList());
    QVERIFY(!m_main->Timer1->isActive());
}

void TestGreyed::hiddenTicksNameNoAxis_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");   // 12 index, 13 program drive
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("home search Run") << "HomeStarSW" << 13 << QStringList{"HOM XY "};
    QTest::newRow("home search Stop") << "Command6" << 13 << QStringList{"OGE XY"};
    QTest::newRow("program Run") << "PrgStart" << 13 << QStringList{"PRG X5", "PRG Y5"};
    QTest::newRow("program Step") << "PrgStep" << 13 << QStringList{"PSP X", "PRG X5", "PSP Y", "PRG Y5"};
    QTest::newRow("program Stop") << "PrgStop" << 13 << QStringList{"PST X", "PST Y"};
    QTest::newRow("index Run") << "PrgStart" << 12 << QStringList{"IDX X5", "IDX Y5"};
    QTest::newRow("index Stop") << "PrgStop" << 12 << QStringList{"IST X", "IST Y"};
}

// Every box ticked from the settings, Z and U hidden: the drive and home
// search buttons name X and Y, never Z or U, whatever the drive flags say.
void TestGreyed::hiddenTicksNameNoAxis()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    for (int a = 0; a < 4; ++a) {
        QCOMPARE(m_main->homeAxisBox(a)->checkState(), Qt::Checked);
        QCOMPARE(m_main->prgAxisBox(a)->checkState(), Qt::Checked);
        QCOMPARE(m_main->homeAxisBox(a)->isVisibleTo(m_main), a < 2);
        QCOMPARE(m_main->prgAxisBox(a)->isVisibleTo(m_main), a < 2);
        // Every axis not started, and running a drive of the kind chosen.
        m_main->ProgramStarted[a] = m_main->ProgramUnreported[a] = m_main->ProgramPaused[a] = 0;
        m_main->IndexPaused[a] = 0;
        m_main->ProgramActive[a] = kind == 13 ? 1 : 0;
        m_main->IndexActive[a] = kind == 12 ? 1 : 0;
    }
    SetOption(kind == 12 ? m_main->Option12 : m_main->Option13, true);
    auto *b = m_main->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(received(), lines);
    QCOMPARE(m_dialogs->texts(), QStringList());
    m_main->Timer1->stop();
}

namespace {
int settingsWrites = 0;
void countWrite() { ++settingsWrites; }
} // namespace

void TestGreyed::hiddenTicksStayInSettings()
{
    SetEndProgramHook(countWrite);
    m_main->SaveSettings();
    SetEndProgramHook(nullptr);
    QCOMPARE(settingsWrites, 1);
    QStringList lines;
    QVERIFY(ReadSettingsFile(&lines));
    // Lines 7 to 14 keep the home search and the drive ticks of all four axes.
    QCOMPARE(lines.mid(6, 8), QStringList(8, QStringLiteral("1")));
}

QTEST_MAIN(TestGreyed)
#include "test_greyed.moc"
