#pragma once
// Routes the low-level events of the main window's manual controls (mouse
// and key presses, focus changes) to the window's handlers. The presses of
// the jog, drive and stop buttons go to their one owner, JogPress. The keys
// typed into the entry boxes go to their key handlers through EntryEditing.

#include "platform/ControlEvents.h"

#include <QHash>

#include <functional>

class JogPress;
class frmMain;
class QAbstractButton;
class QWidget;

class ManualEvents : public ControlEvents
{
public:
    enum Kind { JogButton, DriveButton, DisplayBox, SpeedBox, StartRegister };

    explicit ManualEvents(frmMain *window);
    // A jog or drive button (index: the jog button's, or 0) takes the
    // keyboard focus by Tab only: a click leaves no key on it to start the
    // motion again.
    void watch(QWidget *widget, Kind kind, int index);
    // A stop control: `stop` runs at its press, and at a click given by
    // other means than the mouse and the keys (an accessibility tool).
    void watchStop(QAbstractButton *button, std::function<void()> stop);

    JogPress *presses() const { return m_jogs; }

protected:
    bool controlEvent(QObject *watched, QEvent *event) override;

private:
    frmMain *m_window;
    JogPress *m_jogs;
    QHash<QObject *, QPair<Kind, int>> m_watched;
    QHash<QObject *, std::function<void()>> m_stops;
};
