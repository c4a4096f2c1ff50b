#pragma once
// A key held down on a button acts once. While a key is held the window
// system repeats it as a release followed at once by a press, both with the
// time stamp of the moment of repeating, and marks such a pair as a repeat
// only when the press has already arrived as the release is read; a held
// Space would then click a button at every unmarked pair. For a button that
// acts at its release (a start, a clear) the wait costs nothing; a stop,
// which may not wait, is never watched here. On a control watched here no
// repeat reaches the control or
// its filters: a marked repeat is dropped, and a release is held back until
// it shows whether a press of the same key with the same time stamp
// follows (the two are dropped together) or not (the release goes on, at
// the latest kRepeatWaitMs later).
//
// Only the keys that act on a button (those that type a character) are
// watched; Tab and the arrows repeat as they always do.

class QWidget;

// How long a release waits for the press of a repeat, in ms: the two leave
// the window system together, so this only covers the press being read a
// moment after the release.
constexpr int kRepeatWaitMs = 50;

// Watches `control` for as long as it lives.
void ActOnceWhileHeld(QWidget *control);
