#pragma once
// The controls that stop motion stay within the operator's reach whatever
// the program shows over them.
//
// A box (a message, a question, an input box, a modal window of the
// program) blocks the program's other windows while it waits for its
// answer, as a modal window does, except for the controls kept in reach:
// they take the mouse and their keys as always, so a stop under a box goes
// out at once instead of after the box is answered.
//
// A popup (a menu, a context menu, a drop-down list) closes at a click
// outside it; a click that lands on a control kept in reach closes the
// popup and acts on the control too, where it would otherwise be spent on
// closing the popup.

class QDialog;
class QWidget;

// Keeps `control` (a stop button) within reach for as long as it lives.
void KeepInReach(QWidget *control);

// Shows `dialog` and waits until it is finished or hidden, blocking the
// input to every other window but the controls kept in reach: exec() with
// those controls left alive. Returns the dialog's result, as exec() does.
// While no box may wait (platform/Dialogs.h, the gate) the dialog is not
// shown: the gate's refusal is told and the result is QDialog::Rejected.
int WaitForAnswer(QDialog &dialog);

// The box the program waits on now (the innermost when one opened over
// another), or nullptr.
QWidget *WaitingBox();
// Closes every box the program waits on, as by its close box: each gives
// its cancelling answer once the program is back in its wait.
void CloseWaitingBoxes();
