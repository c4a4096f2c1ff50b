#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
QString appPath;
int localeOverride = -1;
void (*endHook)() = nullptr;
std::vector<BeforeProgramEnd *> beforeEnd;
std::function<void()> exitWork;
bool exitWorkDone = false;

void runExitWork()
{
    if (exitWorkDone || !exitWork)
        return;
    exitWorkDone = true;
    exitWork();
}

// Handlers of exit() run newest first, among the destructors of the static
// objects made before them: registered again, the work runs before those
// made since (a database connection opened after the start).
void armExitWork()
{
    if (exitWork)
        std::atexit(runExitWork);
}

// Qt ends the process with exit() when its connection to the X server
// breaks, saying so first. Run at that word, the work finds every object
// still alive, the static ones made lazily since the start included.
QtMessageHandler nextHandler = nullptr;
void watchDisplayLoss(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
        runExitWork();
    if (nextHandler)
        nextHandler(type, context, message);
}
}

BeforeProgramEnd::BeforeProgramEnd(std::function<void()> work) : m_work(std::move(work))
{
    beforeEnd.push_back(this);
    armExitWork();
}

BeforeProgramEnd::~BeforeProgramEnd()
{
    std::erase(beforeEnd, this);
}

QString AppPath()
{
    if (appPath.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return appPath;
}

void SetAppPath(const QString &dir)
{
    appPath = dir;
    while (appPath.size() > 1 && appPath.endsWith(u'/'))
        appPath.chop(1);
}

int AppVersionMajor() { return ZT_VERSION_MAJOR; }
int AppVersionMinor() { return ZT_VERSION_MINOR; }
int AppVersionRevision() { return ZT_VERSION_PATCH; }

QString AppTitle()
{
    return QStringLiteral("ztmotion");
}

int SystemLocaleId()
{
    if (localeOverride >= 0)
        return localeOverride;
    return QLocale::system().language() == QLocale::Japanese ? kLocaleJapanese : 1033;
}

void SetLocaleIdOverride(int id)
{
    localeOverride = id;
}

void RunBeforeProgramEndWork()
{
    // A copy: the work may end what registered it.
    const std::vector<BeforeProgramEnd *> pending(beforeEnd.rbegin(), beforeEnd.rend());
    for (BeforeProgramEnd *b : pending)
        if (std::find(beforeEnd.begin(), beforeEnd.end(), b) != beforeEnd.end() && b->m_work)
            std::exchange(b->m_work, nullptr)();
}

void AtProcessExit(std::function<void()> work)
{
    const bool first = !exitWork;
    exitWork = std::move(work);
    exitWorkDone = false;
    armExitWork();
    if (first)
        nextHandler = qInstallMessageHandler(watchDisplayLoss);
}

void EndProgram()
{
    RunBeforeProgramEndWork();
    if (endHook) {
        endHook();
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}

void SetEndProgramHook(void (*hook)())
{
    endHook = hook;
}
