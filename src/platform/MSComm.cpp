#include "platform/MSComm.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

int MSComm::OutputRoomMs = 1000;

MSComm::MSComm(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        pullFromPort();
        raiseReceive();
    });
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::ResourceError)
            return;
        // A read that finds the line hung up reports whatever error the
        // system held from before ("Resource temporarily unavailable"):
        // the hang-up is named as such. A line still there is no line gone.
        if (hungUp())
            onPortError(hungUpReason());
        else if (!m_openPath.isEmpty() && !QFileInfo::exists(m_openPath))
            onPortError(m_port->errorString());
        else
            m_port->clearError();
    });
    // A line whose far end went away does not always report an error (a
    // pseudo-terminal just reads as ended), so the open port is watched.
    m_watch = new QTimer(this);
    m_watch->setInterval(200);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (hungUp())
            onPortError(hungUpReason());
    });
}

QString MSComm::hungUpReason()
{
    return QStringLiteral("the line was hung up");
}

bool MSComm::hungUp() const
{
    if (!m_port->isOpen())
        return false;
    pollfd p{int(m_port->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

MSComm::~MSComm()
{
    dropOutput(false);
    if (m_port->isOpen())
        m_port->close();
}

QString MSComm::DevicePath(int port)
{
    const QByteArray name = "ZT_COM" + QByteArray::number(port);
    const QByteArray env = qgetenv(name.constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString MSComm::FailureDetail() const
{
    QString text = QStringLiteral("Com%1 = %2").arg(m_commPort).arg(DevicePath(m_commPort));
    if (!m_failureReason.isEmpty())
        text += QStringLiteral(": ") + m_failureReason;
    return text;
}

int MSComm::setCommPort(int port)
{
    if (m_port->isOpen())
        return PortAlreadyOpen;
    if (port < 1 || port > 16)
        return InvalidPortNumber;
    m_commPort = port;
    return NoError;
}

bool ParseCommSettings(const QString &text, CommSettings *out)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    CommSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;
    const QString par = parts[1].trimmed().toUpper();
    if (par.size() != 1 || !QStringLiteral("NEOMS").contains(par))
        return false;
    s.parity = par[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return false;
    const QString stop = parts[3].trimmed();
    if (stop == u"1") s.stopBits = 1;
    else if (stop == u"1.5") s.stopBits = 15;
    else if (stop == u"2") s.stopBits = 2;
    else return false;
    *out = s;
    return true;
}

int MSComm::setSettings(const QString &settings)
{
    CommSettings s;
    if (!ParseCommSettings(settings, &s))
        return InvalidPropertyValue;
    m_settings = settings;
    if (m_port->isOpen() && !applySettings())
        return SetStateFailed;
    return NoError;
}

bool MSComm::applySettings()
{
    CommSettings s;
    if (!ParseCommSettings(m_settings, &s))
        return false;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s.parity) {
    case 'E': parity = QSerialPort::EvenParity; break;
    case 'O': parity = QSerialPort::OddParity; break;
    case 'M': parity = QSerialPort::MarkParity; break;
    case 'S': parity = QSerialPort::SpaceParity; break;
    default: break;
    }
    const auto stop = s.stopBits == 2 ? QSerialPort::TwoStop
                      : s.stopBits == 15 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
    return m_port->setBaudRate(s.baud)
           && m_port->setParity(parity)
           && m_port->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))
           && m_port->setStopBits(stop)
           && m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void MSComm::setRThreshold(int n)
{
    m_rThreshold = n < 0 ? 0 : n;
    // What came in while no threshold was in force raised no event; nothing
    // new may arrive to raise one, so the next pass of events delivers it.
    if (m_rThreshold > 0 && InBufferCount() > 0)
        QTimer::singleShot(0, this, [this] {
            pullFromPort();
            raiseReceive();
        });
}

bool MSComm::PortOpen() const
{
    return m_port->isOpen();
}

int MSComm::setPortOpen(bool open)
{
    if (!open) {
        m_watch->stop();
        dropOutput(true);
        if (m_port->isOpen())
            m_port->close();
        dropReceived();
        // A line begun on this connection must not run into the first line
        // of the next one.
        emit InputDiscarded();
        return NoError;
    }
    if (m_port->isOpen())
        return PortAlreadyOpen;
    const QString path = DevicePath(m_commPort);
    m_failureReason.clear();
    if (!QFileInfo::exists(path)) {
        m_failureReason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return InvalidPortNumber;
    }
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite))
        return openFailure(path);
    if (!applySettings()) {
        m_failureReason = m_port->errorString();
        m_port->close();
        m_port->clearError();
        return SetStateFailed;
    }
    dropReceived();
    m_port->clear(QSerialPort::AllDirections);
    m_openPath = path;
    m_outputFull = false;
    m_room = new QSocketNotifier(m_port->handle(), QSocketNotifier::Write, this);
    m_room->setEnabled(false);
    connect(m_room, &QSocketNotifier::activated, this, &MSComm::writeRest);
    emit InputDiscarded();
    m_watch->start();
    return NoError;
}

int MSComm::openFailure(const QString &path)
{
    const auto err = m_port->error();
    m_failureReason = m_port->errorString();
    m_port->clearError();
    if (err == QSerialPort::DeviceNotFoundError)
        return InvalidPortNumber;
    if (err == QSerialPort::PermissionError) {
        // The same error stands for a device in use and one this user may
        // not open; only the second is told by the file's permissions.
        const QByteArray name = path.toLocal8Bit();
        if (::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) != 0
            && (errno == EACCES || errno == EPERM)) {
            m_failureReason = QString::fromLocal8Bit(std::strerror(errno));
            return PortNoAccess;
        }
        return PortAlreadyOpen;
    }
    if (err == QSerialPort::OpenError)
        return PortAlreadyOpen;
    return SetStateFailed;
}

int MSComm::Output(const QString &text)
{
    if (!m_port->isOpen())
        return PortNotOpen;
    // One wait for room tells that the output stays full; while it does, the
    // next texts do not hold the program again.
    const QDeadlineTimer room(m_outputFull ? 0 : OutputRoomMs);
    // What is begun or owed goes first: a text never overtakes a stop.
    const WriteEnd before = writeOwed(room);
    if (before != WriteEnd::Whole)
        return writeFailed(before);
    keepRoomWatch();
    QByteArray data = text.toLatin1();
    const qsizetype size = data.size();
    const WriteEnd end = writeOut(data, room);
    if (end == WriteEnd::Whole) {
        m_outputFull = false;
        return NoError;
    }
    // Begun, the text is finished once there is room; not begun, it is
    // dropped rather than sent late, after the commands that follow it.
    if (end == WriteEnd::Full && data.size() < size) {
        m_txRest = data;
        keepRoomWatch();
    }
    return writeFailed(end);
}

MSComm::StopOutput MSComm::OutputStop(const QString &text)
{
    if (!m_port->isOpen())
        return StopOutput::Failed;
    const QByteArray data = text.toLatin1();
    if (Owes(text))
        return StopOutput::Owed;
    // No wait for room: the room watch writes it at the first room there
    // is, and meanwhile the window stays live for the next stop.
    const WriteEnd before = writeOwed(QDeadlineTimer(0));
    if (before == WriteEnd::Gone) {
        writeFailed(before);
        return StopOutput::Failed;
    }
    if (before == WriteEnd::Full) {
        m_owed.append(data);
        keepRoomWatch();
        return StopOutput::Owed;
    }
    QByteArray rest = data;
    const WriteEnd end = writeOut(rest, QDeadlineTimer(0));
    if (end == WriteEnd::Whole) {
        m_outputFull = false;
        return StopOutput::Sent;
    }
    if (end == WriteEnd::Gone) {
        writeFailed(end);
        return StopOutput::Failed;
    }
    if (rest.size() < data.size()) {
        m_txRest = rest;
        m_txRestStop = data;
    } else {
        m_owed.append(data);
    }
    keepRoomWatch();
    return StopOutput::Owed;
}

bool MSComm::Owes(const QString &text) const
{
    const QByteArray data = text.toLatin1();
    return (!m_txRestStop.isEmpty() && m_txRestStop == data) || m_owed.contains(data);
}

bool MSComm::FlushOwed(int ms)
{
    if (!m_port->isOpen())
        return m_owed.isEmpty() && m_txRestStop.isEmpty();
    const WriteEnd end = writeOwed(QDeadlineTimer(qMax(0, ms)));
    if (end == WriteEnd::Gone)
        onPortError(m_failureReason);
    else
        keepRoomWatch();
    return end == WriteEnd::Whole;
}

MSComm::WriteEnd MSComm::writeOwed(QDeadlineTimer room)
{
    QList<QByteArray> went;
    WriteEnd end = WriteEnd::Whole;
    if (!m_txRest.isEmpty()) {
        end = writeOut(m_txRest, room);
        if (end == WriteEnd::Whole && !m_txRestStop.isEmpty())
            went.append(std::exchange(m_txRestStop, {}));
    }
    while (end == WriteEnd::Whole && !m_owed.isEmpty()) {
        QByteArray rest = m_owed.first();
        end = writeOut(rest, room);
        if (end == WriteEnd::Whole) {
            went.append(m_owed.takeFirst());
        } else if (end == WriteEnd::Full && rest.size() < m_owed.first().size()) {
            // Begun: its rest goes before anything else.
            m_txRestStop = m_owed.takeFirst();
            m_txRest = rest;
        }
    }
    // Told once the output is in order again: a listener may write.
    for (const QByteArray &text : went)
        emit OwedWent(QString::fromLatin1(text));
    return end;
}

void MSComm::keepRoomWatch()
{
    if (m_room)
        m_room->setEnabled(!m_txRest.isEmpty() || !m_owed.isEmpty());
}

MSComm::WriteEnd MSComm::writeOut(QByteArray &bytes, QDeadlineTimer room)
{
    const int fd = int(m_port->handle());
    while (!bytes.isEmpty()) {
        const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
        if (n > 0) {
            bytes.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_failureReason = hungUp() ? hungUpReason() : QString::fromLocal8Bit(std::strerror(errno));
            return WriteEnd::Gone;
        }
        // Full: the unit has not read what went before. Wait for room.
        const qint64 left = room.remainingTime();
        if (left <= 0)
            return WriteEnd::Full;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, int(qMin<qint64>(left, 1000))) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            m_failureReason = hungUpReason();
            return WriteEnd::Gone;
        }
    }
    return WriteEnd::Whole;
}

int MSComm::writeFailed(WriteEnd end)
{
    if (end == WriteEnd::Full) {
        m_outputFull = true;
        m_failureReason = QStringLiteral("the output to the unit stayed full for %1 ms: the unit reads nothing")
                              .arg(OutputRoomMs);
    } else {
        // The device went away (the line hung up): closed, and told so.
        onPortError(m_failureReason);
    }
    return WriteFailed;
}

void MSComm::writeRest()
{
    if (!m_port->isOpen()) {
        if (m_room)
            m_room->setEnabled(false);
        return;
    }
    const WriteEnd end = writeOwed(QDeadlineTimer(0));
    if (end == WriteEnd::Gone) {
        onPortError(m_failureReason);
        return;
    }
    if (end == WriteEnd::Whole)
        m_outputFull = false;
    keepRoomWatch();
}

void MSComm::dropOutput(bool closing)
{
    QStringList dropped;
    if (!m_txRestStop.isEmpty())
        dropped << QString::fromLatin1(m_txRestStop);
    for (const QByteArray &text : std::as_const(m_owed))
        dropped << QString::fromLatin1(text);
    m_txRest.clear();
    m_txRestStop.clear();
    m_owed.clear();
    m_outputFull = false;
    if (m_room) {
        m_room->setEnabled(false);
        m_room->deleteLater();
        m_room = nullptr;
    }
    if (closing && !dropped.isEmpty())
        emit OwedDropped(dropped);
}

void MSComm::pullFromPort()
{
    if (!m_port->isOpen())
        return;
    const qint64 more = m_port->bytesAvailable();
    if (more <= 0)
        return;
    // What Input took is dropped only now, once per arrival rather than
    // once per character taken.
    if (m_rxTaken > 0) {
        m_rx.remove(0, m_rxTaken);
        m_rxTaken = 0;
    }
    const qsizetype at = m_rx.size();
    m_rx.resize(at + qsizetype(more));
    const qint64 got = m_port->read(m_rx.data() + at, more);
    m_rx.resize(at + qsizetype(qMax<qint64>(0, got)));
}

// The line is read a character at a time: each is a shared text made once.
static const QString &oneCharacter(uchar c)
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return texts[c];
}

void MSComm::dropReceived()
{
    m_rx.clear();
    m_rxTaken = 0;
}

QString MSComm::Input()
{
    // What already waits answers a read of InputLen characters.
    if (m_inputLen == 0 || received() < m_inputLen)
        pullFromPort();
    const qsizetype waiting = received();
    const qsizetype n = m_inputLen == 0 ? waiting : qMin<qsizetype>(m_inputLen, waiting);
    const QString s = n == 1 ? oneCharacter(uchar(m_rx[m_rxTaken])) : QString::fromLatin1(m_rx.constData() + m_rxTaken, n);
    m_rxTaken += n;
    if (m_rxTaken == m_rx.size()) {
        m_rx.resize(0);   // keeps its room for the next arrival
        m_rxTaken = 0;
    }
    if (m_inputLen == 0)
        emit InputDiscarded();
    return s;
}

QString MSComm::InputThrough(QChar end, int maxLen)
{
    pullFromPort();
    const qsizetype waiting = qMin<qsizetype>(received(), qMax(0, maxLen));
    const char *from = m_rx.constData() + m_rxTaken;
    const void *at = waiting > 0 ? std::memchr(from, end.toLatin1(), size_t(waiting)) : nullptr;
    const qsizetype n = at ? static_cast<const char *>(at) - from + 1 : waiting;
    const QString s = QString::fromLatin1(from, n);
    m_rxTaken += n;
    if (m_rxTaken == m_rx.size()) {
        m_rx.resize(0);
        m_rxTaken = 0;
    }
    return s;
}

int MSComm::InBufferCount() const
{
    return int(received() + (m_port->isOpen() ? m_port->bytesAvailable() : 0));
}

void MSComm::setInBufferCount(int n)
{
    if (n != 0)
        return;
    dropReceived();
    if (m_port->isOpen()) {
        m_port->clear(QSerialPort::Input);
        m_port->readAll();
    }
    emit InputDiscarded();
}

int MSComm::OutBufferCount() const
{
    if (!m_port->isOpen())
        return 0;
    qsizetype n = m_txRest.size();
    for (const QByteArray &text : m_owed)
        n += text.size();
    return int(n);
}

void MSComm::setOutBufferCount(int n)
{
    if (n != 0 || !m_port->isOpen())
        return;
    // Stops are not among what may be thrown away: the owed stay owed, and
    // while one is begun what went of it stays on its way.
    if (!m_txRestStop.isEmpty())
        return;
    m_txRest.clear();
    keepRoomWatch();
    m_port->clear(QSerialPort::Output);
}

// The receive event is raised whenever characters wait and a threshold is in
// force. Raising it before a whole reply is there is harmless: the line
// assembly keeps what it collected until the CR arrives. Characters left
// after one handler run are delivered by a later event.
void MSComm::raiseReceive()
{
    if (m_rThreshold <= 0 || received() == 0)
        return;
    if (m_inEvent) {
        m_raiseQueued = true;   // delivered once the running handler returns
        return;
    }
    const qsizetype before = received();
    m_inEvent = true;
    m_commEvent = comEvReceive;
    emit OnComm();
    m_inEvent = false;
    const bool progressed = received() < before;
    if (received() > 0 && (progressed || m_raiseQueued)) {
        m_raiseQueued = false;
        QTimer::singleShot(0, this, [this] { raiseReceive(); });
    }
    m_raiseQueued = false;
}

void MSComm::onPortError(const QString &reason)
{
    // The device went away (the unit's line was hung up): close the port so
    // that every sender sees it closed, and tell the handler of the change.
    m_watch->stop();
    if (!m_port->isOpen())
        return;
    m_failureReason = reason;
    dropOutput(true);
    m_port->close();
    m_port->clearError();
    dropReceived();
    emit InputDiscarded();
    raiseLineClosed();
}

void MSComm::raiseLineClosed()
{
    // A handler still running hears of it once it has returned.
    if (m_inEvent) {
        QTimer::singleShot(0, this, [this] { raiseLineClosed(); });
        return;
    }
    if (m_port->isOpen())
        return;   // opened again meanwhile: that line is not closed
    m_commEvent = comEvCD;
    m_inEvent = true;
    emit OnComm();
    m_inEvent = false;
}
