#pragma once
// The window system can take the keyboard away from one of the program's
// windows without Qt telling the window in time: another window takes the
// focus, or a window manager's key (Alt+Tab) or another program grabs the
// keyboard. Qt deactivates the window only a moment later, and after a
// grab that ends at once not at all; a key that comes up meanwhile comes up
// where the keyboard went, and the window never sees it. A press held by a
// key on the window has then lost its release.
//
// Told here as soon as the window system's events of the moment have been
// handed on (on X11, at its FocusOut event; elsewhere nothing is told).

#include <functional>

class QObject;
class QWindow;

// Calls `gone` with the window that lost the keyboard, each time one does,
// for as long as `context` lives.
void WhenKeyboardGone(QObject *context, std::function<void(QWindow *)> gone);
