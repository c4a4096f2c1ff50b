/*
 * Sim joins the simulated unit to its serial line and to a control channel that tests drive. Lines
 * read from the wire go through onLine, which logs them and queues the understood ones; takeLines
 * then hands them one by one to handleLine, which applies the faults asked for, asks the unit for
 * replies and queues them on the wire. Control lines are parsed by control and change the unit,
 * the wire or the faults. A "sync" is answered only once every line written before it has been
 * read and handled. tick and nextDue drive everything that happens by time.
 */
#include "Sim.h"

#include "Text.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Splits on whitespace; a blank string gives an empty vector.
std::vector<std::string> tokens(const std::string &s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// One character of the echo changed: the last one, into another hex digit,
// so that the echo keeps its head and length and only a comparison finds it.
std::string corrupted(std::string text)
{
    // An empty echo stays as it is; "3A1" becomes "3A0", and "3A0" becomes "3A1".
    if (!text.empty())
        text.back() = text.back() == '0' ? '1' : '0';
    return text;
}

} // namespace

Sim::Sim(const Options &options, Clock::time_point now)
    : m_opt(options),
      m_unit(options.model, now),
      m_wire(options.baud, options.pace),
      m_rng(std::random_device{}())
{
    m_unit.setAnswers(options.answersVer, options.answersVar);
    m_wire.setDelay(std::chrono::milliseconds(options.delayMs));
    // Without this, m_nextNoise would stay at the clock's epoch and the first tick would send
    // noise at once.
    if (m_opt.noise)
        scheduleNoise(now);
}

bool Sim::start(std::string *error)
{
    if (!m_wire.open(error))
        return false;
    emitLine(m_wire.devicePath());
    return true;
}

void Sim::onWireReadable(Clock::time_point now)
{
    // After a hangup, the rest of this batch is dropped unseen, as a hung-up unit reads nothing.
    for (const Wire::Line &line : m_wire.receive(now)) {
        onLine(line, now);
        takeLines(now);
        if (!m_wire.isOpen())
            break;
    }
    // What was unread at a "sync" has come in: the lines it held are known.
    for (SyncWait &s : m_syncs)
        if (!s.lines && m_wire.charactersRead() >= s.characters)
            s.lines = m_linesIn;
    // Replies sent by pump make a paced wire idle, so lines are taken again after it; syncs are
    // answered last, so "SYNC" follows every reply. For example, a sync made with 30 characters
    // read and 10 unread waits for 40 read, takes m_linesIn (say 3) at that point, then waits for
    // 3 lines handled.
    takeLines(now);
    m_wire.pump(now);
    takeLines(now);
    answerSyncs();
}

void Sim::onLine(const Wire::Line &line, Clock::time_point now)
{
    (void)now;
    if (!line.text.empty() && line.text[0] == '~') {
        // A test's marker, not the unit's business: it only shows in the log
        // where the lines written before it end, at whatever speed it came.
        emitLine("MARK " + escaped(line.text.substr(1)));
        return;
    }
    if (!line.understood) {
        // At another speed the unit only sees framing errors: it neither
        // understands nor answers.
        emitLine("GARBLED " + escaped(line.text));
        return;
    }
    emitLine("RX " + escaped(line.text));
    // Markers and garbled lines never count here, so a sync never waits on them.
    m_inbox.push_back(line);
    ++m_linesIn;
}

void Sim::takeLines(Clock::time_point now)
{
    // m_linesHandled rises as each line is taken, and answerSyncs compares it with a sync's line
    // count.
    while (!m_inbox.empty() && m_wire.isOpen() && (!m_opt.pace || m_wire.idle())) {
        const Wire::Line line = m_inbox.front();
        m_inbox.pop_front();
        ++m_linesHandled;
        handleLine(line, now);
    }
    // Lines still queued at a hangup are discarded, not handled later.
    if (!m_wire.isOpen())
        m_inbox.clear();
}

void Sim::handleLine(const Wire::Line &line, Clock::time_point now)
{
    // Recorded even for a line that ends in a hangup or no reply; for a repeated text, only the
    // latest time is kept.
    m_handledAt[line.text] = now;
    ++m_lines;
    // m_lines counts from 1: with hangupAfter 2, the third line hangs up without reaching the
    // unit, and with 0 the first one does.
    if (m_opt.hangupAfter >= 0 && m_lines > m_opt.hangupAfter) {
        m_wire.hangUp();
        emitLine("HANGUP");
        return;
    }
    const std::vector<Reply> replies = m_unit.handle(line.text, now);
    // With silentAfter 2, the third and later lines still reach the unit and change its state;
    // only their replies are dropped.
    const bool silent = m_silent || (m_opt.silentAfter >= 0 && m_lines > m_opt.silentAfter);
    if (silent || replies.empty()) {
        // Said at once, so that a test learns that nothing will come without
        // waiting for a time to pass.
        emitLine("NOREPLY " + escaped(line.text));
    } else {
        for (const Reply &r : replies) {
            std::string text = r.text;
            // Only replies marked as echoes are damaged; "corrupt" damages just the next one,
            // while corruptEcho damages every one.
            if (r.writeEcho && (m_opt.corruptEcho || m_corruptNext)) {
                text = corrupted(text);
                m_corruptNext = false;
            }
            // Not before the whole command is in.
            m_wire.send(text + "\r", "TX " + escaped(text), std::max(now, line.arrived), true);
        }
    }
    // Zero means no new speed was asked for.
    if (const int baud = m_unit.takeSpeedChange()) {
        m_wire.pump(now);   // the echo still goes out at the old speed
        m_wire.setBaud(baud);
        emitLine("BAUD " + std::to_string(baud));
    }
}

// Syncs are answered in the order they came, so the first one not yet satisfied holds back those
// behind it; a closed wire releases them all.
void Sim::answerSyncs()
{
    // Deaf, the unit reads nothing more: what it has is all it will have.
    while (!m_syncs.empty()
           && (m_wire.deaf() || !m_wire.isOpen()
               || (m_syncs.front().lines && m_linesHandled >= *m_syncs.front().lines))) {
        m_syncs.pop_front();
        emitLine("SYNC");
    }
}

void Sim::tick(Clock::time_point now)
{
    m_unit.advance(now);
    // Only "deaf <ms>" sets an end time; "deaf on" and "deaf off" clear it, so that deafness lasts
    // until changed.
    if (m_deafUntil && now >= *m_deafUntil) {
        m_deafUntil.reset();
        m_wire.setDeaf(false);
    }
    if (m_opt.noise && m_wire.isOpen() && now >= m_nextNoise) {
        sendNoise(randomNoise(), now);
        scheduleNoise(now);
    }
    // Input the wire holds back for its delay or pace becomes due by time, with no readable event
    // on the descriptor.
    if (const auto due = m_wire.inputDue(); due && now >= *due)
        onWireReadable(now);
    m_wire.pump(now);
    takeLines(now);
    answerSyncs();
}

std::optional<Clock::time_point> Sim::nextDue() const
{
    // Empty when none of these has a time.
    std::optional<Clock::time_point> due = m_unit.nextDue();
    auto consider = [&](std::optional<Clock::time_point> t) {
        if (t && (!due || *t < *due))
            due = t;
    };
    consider(m_wire.nextDue());
    consider(m_wire.inputDue());
    consider(m_deafUntil);
    // Counted only when tick would send it.
    if (m_opt.noise && m_wire.isOpen())
        consider(m_nextNoise);
    return due;
}

void Sim::sendNoise(const std::string &bytes, Clock::time_point now)
{
    std::string shown;
    // Two hex digits a byte, so the bytes 0x41 0x0D show as "410D".
    for (const char c : bytes)
        shown += hex(uint8_t(c), 2);
    m_wire.send(bytes, "NOISE " + shown, now, false);
}

// A burst of 1 to 12 random bytes closed by a CR, so that it never glues
// itself to the front of the next reply.
std::string Sim::randomNoise()
{
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    // A length of 3 gives three bytes and the CR, four in all; CR and LF are drawn again, so the
    // burst holds one line end only.
    for (int n = length(m_rng); n > 0; --n) {
        char c;
        do {
            c = char(byte(m_rng));
        } while (c == '\r' || c == '\n');
        out += c;
    }
    return out + "\r";
}

void Sim::scheduleNoise(Clock::time_point now)
{
    std::uniform_int_distribution<int> gap(200, 1000);
    // The next burst comes 200 to 1000 ms after the previous one.
    m_nextNoise = now + std::chrono::milliseconds(gap(m_rng));
}

int Sim::axisArg(const std::string &token) const
{
    // Axes are named by one character; a longer token gives -1.
    return token.size() == 1 ? m_unit.axisIndex(token[0]) : -1;
}

void Sim::onControlLine(const std::string &command, Clock::time_point now)
{
    std::string line = command;
    // One trailing CR is removed, so CRLF control lines work; blank lines are ignored without an
    // "ERR".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (trimmed(line).empty())
        return;
    // Moved on first, so that a command reads or changes the state as of now.
    m_unit.advance(now);
    if (!control(line, now))
        emitLine("ERR " + line);
    // Output a command queued, such as "send", goes out without waiting for a tick.
    m_wire.pump(now);
}

// The control commands; main.cpp lists them. False for a command that is
// not understood or names something the unit does not have.
bool Sim::control(const std::string &line, Clock::time_point now)
{
    const std::vector<std::string> t = tokens(line);
    // Safe because onControlLine drops blank lines, so t is never empty.
    const std::string &cmd = t[0];
    const size_t n = t.size();

    // Everything after "send " is sent as it is, spaces kept; "send" alone falls through and
    // fails. With the line closed it is dropped but still accepted.
    if (cmd == "send" && line.size() > 5) {
        const std::string text = line.substr(5);
        if (m_wire.isOpen())
            m_wire.send(text + "\r", "TX " + escaped(text), now, false);
        return true;
    }
    if (cmd == "sync" && n == 1) {
        // What was written to the line before the command may not have woken
        // us yet (or, paced, not come in yet): it is handled first, so that
        // the answer comes after it.
        m_syncs.push_back({m_wire.charactersRead() + m_wire.unread(), std::nullopt});
        onWireReadable(now);
        return true;
    }
    if (cmd == "deaf" && n == 2) {
        if (t[1] == "on" || t[1] == "off") {
            m_deafUntil.reset();
            m_wire.setDeaf(t[1] == "on");
        } else {
            // "deaf 250" deafens until the first tick 250 ms from now.
            const auto ms = parseDecimal(t[1]);
            if (!ms || *ms < 0)
                return false;
            m_deafUntil = now + std::chrono::milliseconds(*ms);
            m_wire.setDeaf(true);
        }
        // Deafness can release waiting syncs at once.
        answerSyncs();
        return true;
    }
    // The rest after "handled " is matched as a whole line text; the time is printed in
    // nanoseconds since the clock's epoch.
    if (cmd == "handled" && line.size() > 8) {
        const auto at = m_handledAt.find(line.substr(8));
        emitLine(at == m_handledAt.end()
                     ? std::string("HANDLED none")
                     : "HANDLED " + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                       at->second.time_since_epoch())
                                                       .count()));
        return true;
    }
    if (cmd == "quit" && n == 1) {
        m_quit = true;
        return true;
    }
    if (cmd == "silent" && n == 2 && (t[1] == "on" || t[1] == "off")) {
        m_silent = t[1] == "on";
        return true;
    }
    if (cmd == "corrupt" && n == 1) {
        m_corruptNext = true;
        return true;
    }
    if (cmd == "hangup" && n == 1) {
        if (m_wire.isOpen()) {
            m_wire.hangUp();
            emitLine("HANGUP");
        }
        return true;
    }
    if (cmd == "noise" && n <= 2) {
        std::string bytes;
        if (n == 1) {
            bytes = randomNoise();
        } else {
            // "noise 410D" sends 0x41 and 0x0D; an odd digit count is refused, and no argument
            // gives a random burst.
            if (t[1].size() % 2 != 0)
                return false;
            for (size_t i = 0; i < t[1].size(); i += 2) {
                const auto v = parseHex(t[1].substr(i, 2), 2);
                if (!v)
                    return false;
                bytes += char(*v);
            }
        }
        if (m_wire.isOpen())
            sendNoise(bytes, now);
        return true;
    }
    if (cmd == "delay" && n == 2) {
        const auto ms = parseDecimal(t[1]);
        if (!ms || *ms < 0)
            return false;
        m_wire.setDelay(std::chrono::milliseconds(*ms));
        return true;
    }
    if (cmd == "port" && n == 2) {
        const auto v = parseHex(t[1]);
        if (!v)
            return false;
        m_unit.setPort(*v);
        return true;
    }
    if (cmd == "inputs" && n == 2) {
        const auto v = parseHex(t[1], 4);
        if (!v)
            return false;
        m_unit.setInputs(uint16_t(*v));
        return true;
    }
    if (cmd == "genout" && n == 2) {
        const auto v = parseHex(t[1], 4);
        if (!v)
            return false;
        m_unit.setGeneralOutputs(uint16_t(*v));
        return true;
    }

    // Commands on one axis.
    if (n < 2)
        return false;
    // Every command below names its axis in t[1].
    const int axis = axisArg(t[1]);
    if (axis < 0)
        return false;
    if (cmd == "status" && n == 3) {
        const auto v = parseHex(t[2], 2);
        if (!v)
            return false;
        m_unit.setStatus(axis, uint8_t(*v));
        return true;
    }
    if (cmd == "outputs" && n == 3) {
        const auto v = parseHex(t[2], 2);
        // Only 0 to 3 are accepted.
        if (!v || *v > 3)
            return false;
        m_unit.setAxisOutputs(axis, uint8_t(*v));
        return true;
    }
    if (cmd == "pos" && n == 2) {
        emitLine("POS " + t[1] + " " + std::to_string(m_unit.position(axis)));
        return true;
    }
    if (cmd == "pos" && n == 3) {
        const auto v = parseDecimal(t[2]);
        // Checked against the int32 range before narrowing.
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            return false;
        m_unit.setPosition(axis, int32_t(*v));
        return true;
    }
    if (cmd == "run" && n <= 3) {
        // With no register given, register 0 is used.
        const auto reg = n == 3 ? parseDecimal(t[2]) : std::optional<int64_t>(0);
        if (!reg || *reg < 0 || *reg >= m_unit.registerCount())
            return false;
        m_unit.holdProgramRunning(axis, int(*reg));
        return true;
    }
    if (cmd == "stop" && n == 2) {
        m_unit.endProgram(axis);
        return true;
    }
    if (cmd == "reg" && (n == 3 || n == 4)) {
        const auto reg = parseDecimal(t[2]);
        if (!reg || *reg < 0 || *reg >= m_unit.registerCount())
            return false;
        if (n == 4) {
            const auto word = parseHex(t[3]);
            // A write the unit refuses fails the command, so it shows as "ERR".
            return word && m_unit.setRegister(axis, int(*reg), *word);
        }
        emitLine("REG " + t[1] + " " + std::to_string(*reg) + " " + hex(*m_unit.registerWord(axis, int(*reg)), 8));
        return true;
    }
    if (cmd == "par" && (n == 3 || n == 4)) {
        // A name the unit does not know gives a negative index.
        const int param = Unit::parameterIndex(t[2]);
        if (param < 0)
            return false;
        if (n == 4) {
            const auto value = parseHex(t[3]);
            if (!value)
                return false;
            m_unit.setParameter(axis, param, *value);
            return true;
        }
        emitLine("PAR " + t[1] + " " + t[2] + " " + hex(m_unit.parameter(axis, param), 8));
        return true;
    }
    return false;
}
