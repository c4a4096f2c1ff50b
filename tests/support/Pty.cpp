/*
 * Opens a free pseudo-terminal and keeps its master end, on which the test reads and writes raw
 * bytes for the program that opened the device path. Reads gather whatever is there without
 * blocking. The line readers split at the first CR and keep the rest in m_pending, which
 * readAvailable hands out first, so bytes past a line carry over to the next call. readAllWritten
 * sends a marker through the program's port and reads lines until the marker arrives. hangUp
 * closes the master, and each method checks m_master afterwards.
 */
#include "Pty.h"

#include "FreePty.h"
#include "platform/EventPump.h"
#include "platform/MSComm.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cstdlib>

Pty::Pty()
{
    std::string path;
    m_master = OpenFreePty(&path);
    if (m_master < 0)
        return;
    m_path = QString::fromStdString(path);
    // The master is non-blocking so that the read loop in readAvailable ends at an empty read
    // instead of waiting.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Raw mode, so the bytes pass unchanged in both directions.
    termios t{};
    tcgetattr(m_master, &t);
    cfmakeraw(&t);
    tcsetattr(m_master, TCSANOW, &t);
}

Pty::~Pty()
{
    hangUp();
}

void Pty::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void Pty::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    // Partial writes are continued until all bytes are sent. EAGAIN and EINTR retry at once, while
    // any other error stops the write without a report.
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
}

QByteArray Pty::readAvailable()
{
    QByteArray out = m_pending;
    m_pending.clear();
    char buf[4096];
    for (;;) {
        if (m_master < 0)
            break;
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        // A read of 0 or an error (EAGAIN included) ends the loop, with nothing more to take for
        // now.
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

QByteArray Pty::readLine(int timeoutMs)
{
    QByteArray got;
    // The program's writes go out through its event loop; a notifier on our
    // end wakes the wait when bytes arrive.
    QSocketNotifier notifier(m_master, QSocketNotifier::Read);
    WaitUntil([&] {
        got.append(readAvailable());
        return got.contains('\r');
    }, timeoutMs);
    const qsizetype cr = got.indexOf('\r');
    // If no CR arrived in time, the bytes are kept for the next read instead of being dropped.
    if (cr < 0) {
        m_pending = got;
        return {};
    }
    m_pending = got.mid(cr + 1);
    return got.left(cr + 1);
}

QByteArray Pty::readLineWithoutEvents(int timeoutMs)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        got.append(readAvailable());
        const qsizetype cr = got.indexOf('\r');
        if (cr >= 0) {
            m_pending = got.mid(cr + 1);
            return got.left(cr + 1);
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (m_master < 0 || left <= 0)
            break;
        pollfd p{m_master, POLLIN, 0};
        // The far end gone: nothing more will come, and poll would not wait.
        if (::poll(&p, 1, int(left)) > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN))
            break;
    }
    m_pending = got;
    return {};
}

QByteArray Pty::readAllWritten(MSComm &port)
{
    static const QByteArray marker = "~~\r";
    QByteArray got;
    if (port.PortOpen()) {
        // The marker is written after everything the program has already queued on the port, so it
        // arrives behind all earlier output.
        port.Output(QString::fromLatin1(marker));
        for (;;) {
            const QByteArray line = readLine();
            if (line.isEmpty()) {
                qWarning("the marker never came back");
                got += "<timeout>";
                break;
            }
            // The marker ends the line it arrives on, so any earlier bytes on that line are kept
            // and only the marker is cut off.
            if (line.endsWith(marker)) {
                got += line.left(line.size() - marker.size());
                break;
            }
            got += line;
        }
    }
    // Bytes after the marker are appended as they are, and when the port is closed this is all
    // that is returned.
    return got + readAvailable();
}
