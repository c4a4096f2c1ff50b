#pragma once
// The signals that ask the program to end (SIGTERM at a shutdown or from
// kill, SIGHUP when its terminal closes, SIGINT by Ctrl+C) reach it through
// the event loop, never inside the signal handler: the handler only writes
// the signal's number to a socket pair, and the event loop reads it there
// and hands it on. An error output whose reader has gone (SIGPIPE) no longer
// ends the program half-way through its closing.
//
//     WatchEndSignals([](int signal) { ... close as File > Exit does ... });

#include <functional>

// Installs the handlers once; `request` runs in the event loop for every
// signal that came (a second one included), with its number.
void WatchEndSignals(std::function<void(int signal)> request);

// The signal's name as the error output tells it: "SIGTERM".
const char *EndSignalName(int signal);
