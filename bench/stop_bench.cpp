// How soon a stop reaches the unit while the monitor polls at its shortest
// and longer periods: the simulated unit paced at the line speed (10 bits a
// character both ways, one command at a time, each once its replies to the
// ones before are out, as the unit answers), an axis jogging, the monitor
// running at 1, 20, 100 and 300 ms at 9600 and 38400 bit/s; X STOP is
// pressed at a random moment, several times, and the delay from the press
// to the unit taking the stop is read off the unit's own clock.
//
// Prints for each line speed and period the worst and the median delay
// beside the line time of one reply (the longest, 43 characters) and their
// ratio. A stop must reach the unit within that reply, its own 6 characters
// and a few milliseconds of scheduling; the benchmark exits non-zero when a
// stop is later than that or never reaches the unit, or the port closed.
//
//   stop_bench [--model 2|4] [--presses N]

#include "BenchSupport.h"
#include "UnitSim.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/frmIo.h"
#include "mainwin/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"
#include "shared/Shared.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReplyChars = 43;      // SPD and POS replies, CR included
constexpr int kStopChars = 6;        // "STO X" and CR
constexpr double kSchedulingMs = 5;  // wake-ups of two processes

double lineMs(int chars, int baud)
{
    return chars * 10 * 1000.0 / baud;
}

// Lets events run for `ms`.
void runFor(int ms)
{
    WaitUntil([] { return false; }, ms);
}

struct Outcome {
    std::vector<double> delays;   // ms, one per stop that reached the unit
    int lost = 0;
    bool portClosed = false;
};

Outcome measure(frmMain &m, UnitSim &sim, int period, int presses)
{
    Outcome out;
    m.Timer1->setInterval(period);
    m.Timer1->start();
    for (int i = 0; i < presses; ++i) {
        sim.clearLog();
        QTest::mouseClick(m.XP_SW, Qt::LeftButton);
        if (!sim.waitForRx(QStringLiteral("JOG +X"))) {
            ++out.lost;
            continue;
        }
        // The monitor runs a while, then the press comes at any moment of
        // its cycle.
        runFor(std::max(600, 4 * period) + int(QRandomGenerator::global()->bounded(period + 50)));
        const auto pressed = std::chrono::steady_clock::now();
        m.X_STOP_SW->click();
        if (!sim.waitForLog([](const QString &l) { return l == u"NOREPLY STO X"; }, 10000)) {
            ++out.lost;
            continue;
        }
        const auto handled = sim.handledAt(QStringLiteral("STO X"));
        if (!handled) {
            ++out.lost;
            continue;
        }
        out.delays.push_back(std::chrono::duration<double, std::milli>(*handled - pressed).count());
    }
    m.Timer1->stop();
    out.portClosed = !m.MSComm1->PortOpen();
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString model = QStringLiteral("4");
    int presses = 7;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == u"--model" && (v == u"2" || v == u"4")) {
            model = v;
            ++i;
        } else if (args[i] == u"--presses" && v.toInt() > 0) {
            presses = v.toInt();
            ++i;
        } else {
            std::fprintf(stderr, "usage: stop_bench [--model 2|4] [--presses N]\n");
            return 2;
        }
    }

    QTemporaryDir home;
    SetAppPath(home.path());
    BenchDialogs dialogs;
    SetDialogs(&dialogs);
    int status = 0;
    std::printf("X STOP during a continuous jog, %s-axis unit simulated at the line's pace, %d presses each\n",
                qPrintable(model), presses);
    for (int baud : {9600, 38400}) {
        UnitSim sim({QStringLiteral("--model"), model, QStringLiteral("--pace"), QStringLiteral("--baud"),
                     QString::number(baud)});
        if (!sim.isReady()) {
            std::fprintf(stderr, "the simulated unit did not start\n");
            return 1;
        }
        ResetSharedState();
        frmIo::ResetWorkingValues();
        ResetSettingFlags();
        SetStartValues();
        g.UnitModel = model;
        frmMain m;
        if (m.MSComm1->setCommPort(1) != 0 || m.MSComm1->setSettings(QStringLiteral("%1,N,8,1").arg(baud)) != 0
            || m.MSComm1->setPortOpen(true) != 0) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.devicePath()));
            return 1;
        }
        SetOption(m.Option2, true);   // Continuous
        const double reply = lineMs(kReplyChars, baud);
        const double aim = (reply + lineMs(kStopChars, baud) + kSchedulingMs) / reply;
        for (int period : {1, 20, 100, 300}) {
            const Outcome o = measure(m, sim, period, presses);
            std::vector<double> d = o.delays;
            std::sort(d.begin(), d.end());
            const double worst = d.empty() ? 0 : d.back();
            const double middle = d.empty() ? 0 : d[d.size() / 2];
            char what[64];
            std::snprintf(what, sizeof what, "%5d bit/s ScanTime %3d  worst", baud, period);
            FigureLine(what, worst, "one reply (43 characters)", reply, aim);
            std::snprintf(what, sizeof what, "%5d bit/s ScanTime %3d  median", baud, period);
            FigureLine(what, middle, "one reply (43 characters)", reply, aim);
            if (o.lost > 0 || o.portClosed || worst / reply > aim) {
                std::printf("WRONG: %d stop(s) lost, %s, worst %.2f ms\n", o.lost,
                            o.portClosed ? "the port closed" : "the port open", worst);
                status = 1;
            }
        }
        if (!dialogs.shown.isEmpty()) {
            std::printf("WRONG: shown: %s\n", qPrintable(dialogs.shown.join(u" / ")));
            status = 1;
        }
    }
    SetDialogs(nullptr);
    return status;
}
