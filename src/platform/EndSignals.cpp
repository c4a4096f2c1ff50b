/*
 * Routes termination signals into the Qt event loop. WatchEndSignals opens a non-blocking socket
 * pair, makes onSignal the handler for SIGTERM, SIGHUP and SIGINT, and sets a QSocketNotifier on
 * the read end. The notifier calls readSignals, which passes each received byte to the stored
 * callback.
 */
#include "platform/EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPair[2] = {-1, -1};
std::function<void(int)> onRequest;

// Only what is safe in a signal handler: one write, errno kept.
void onSignal(int signal)
{
    // write may change errno, and the interrupted code may still be reading it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPair[0], &number, 1);
    errno = saved;
}

void readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        // The socket is non-blocking, so once it is empty read returns -1 and the loop ends.
        const ssize_t n = ::read(signalPair[1], numbers, sizeof numbers);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            if (onRequest)
                onRequest(numbers[i]);
    }
}

} // namespace

void WatchEndSignals(std::function<void(int signal)> request)
{
    onRequest = std::move(request);
    // A later call only replaces the callback; the handlers are installed once.
    if (signalPair[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) {
        signalPair[0] = signalPair[1] = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readSignals(); });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

const char *EndSignalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}
