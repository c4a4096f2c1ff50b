#pragma once
// A box takes no key that was down before it showed. A key held on the main
// window (a jog held by Space) goes on repeating when a box appears over
// it; its repeats and its release would answer the box before the operator
// has read it. The application's keys are followed from the start, and a
// box guarded here drops, for each key down when it showed, that key's
// releases and repeated presses; a press that is no repeat (the key went up
// and was pressed again) answers the box as usual.
//
// A repeat is a press marked as such, or a press that carries the time
// stamp of the release just before it: the window system repeats a held
// key as such a pair and does not always mark it.

class QWidget;

// Guards `box` for as long as it lives; call it before the box shows.
void IgnoreKeysHeldBefore(QWidget *box);
