#pragma once
// The one owner of the presses of the main window's motion buttons: the jog
// buttons, the drive buttons (home search Run, program Run and Step) and the
// stop controls (the axes' STOP buttons, the home search Stop and the drive
// Stop).
//
// A jog button is held by a mouse button, or by a key that types a character
// while the button has the keyboard focus. The press ends with its own
// release, or at once when that release can no longer reach the button: a
// popup opens (a menu by Alt or by a click, a context menu), a box or
// another window takes the input, the window or the program loses
// activity, the window system takes its keyboard (a window manager's
// Alt+Tab), a second mouse button or key is pressed, a click lands
// elsewhere, the button is hidden or greyed, or loses the keyboard or the
// mouse grab. Either way the jog's release (the stop of a Scan jog) runs at
// once and once, the button is no longer drawn pressed, and what is still
// held of an ended press acts no more when it comes up.
//
// A drive button is held the same way, by the left mouse button or by the
// key that clicks a button; it acts at its release, on the button. A press
// whose release can no longer come there ends at once, the button no longer
// drawn pressed, and its release, when it comes, starts nothing.
//
// A stop control acts at its press, by any mouse button or by the key that
// clicks a button: the stop is on the line before anything can take the
// press away, and no release is waited for. It is drawn pressed while held
// and released when it comes up or the hand leaves.
//
// A release ends only a press its own button started: a lone release, and
// the keys that type nothing (Tab, Shift, Ctrl, Alt ...), start and end
// nothing. A held key repeats as a release and a press: a repeat the system
// marks is passed over; an unmarked release is taken as the key coming up
// (a jog then ends at the first repeat: early, never late), and the press
// that follows with the same time stamp is a repeat and starts nothing.

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class frmMain;
class QAbstractButton;
class QEvent;
class QKeyEvent;
class QMouseEvent;

class JogPress : public QObject
{
public:
    JogPress(frmMain *window, QObject *parent);

    // An event that reached the filter of a motion button (the input the
    // operator cannot give a greyed or hidden button does not); true keeps
    // it from the button. Jog button `index`:
    bool buttonEvent(QAbstractButton *button, int index, QEvent *event);
    // A drive button:
    bool driveButtonEvent(QAbstractButton *button, QEvent *event);
    // A stop control, whose press runs `stop`:
    bool stopButtonEvent(QAbstractButton *button, QEvent *event, const std::function<void()> &stop);

    // Lets go of whatever is held, as when the hand leaves: the program is
    // closing. A Scan jog's stop goes out.
    void letGo() { lose(); }

protected:
    // While a press is held, or something of an ended one is still down:
    // the events of the whole program, for what takes the release away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press
    {
        QPointer<QAbstractButton> button;
        int jog = -1;                           // the jog button's index; -1 a drive button
        int key = 0;                            // the key holding it, or 0
        Qt::MouseButton mouse = Qt::NoButton;   // the mouse button holding it
    };

    bool motionEvent(QAbstractButton *button, int jog, QEvent *event);
    bool mousePress(QAbstractButton *button, int jog, const QMouseEvent *event);
    bool mouseRelease(QAbstractButton *button, const QMouseEvent *event);
    bool keyPress(QAbstractButton *button, int jog, const QKeyEvent *event);
    bool keyRelease(QAbstractButton *button, const QKeyEvent *event);
    bool heldOn(const QAbstractButton *button) const { return m_held && m_held->button == button; }
    QAbstractButton *heldButton() const;

    bool isRepeat(const QKeyEvent *event) const;
    void noteRelease(const QKeyEvent *event);

    void begin(const Press &press);
    void finish();   // its own release came
    void lose();     // its release can no longer come
    void pressStop(QAbstractButton *button, const std::function<void()> &stop);
    void stopUp();
    void leaveKey(QAbstractButton *button, int key);   // a key of an ended press is still down
    void keyLeftUp(int key);
    void forgetKeysLeft();
    void watchProgram();

    frmMain *m_window;
    std::optional<Press> m_held;
    // A stop control drawn pressed.
    QPointer<QAbstractButton> m_stopDown;
    // Still down of a press that ended before its release, and on which
    // button: the mouse, and the keys.
    QPointer<QAbstractButton> m_mouseLeftOn;
    QPointer<QAbstractButton> m_keysLeftOn;
    QSet<int> m_keysLeft;
    // The last key release seen on a motion button: a press of the same key
    // with its time stamp is the other half of a repeat.
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    bool m_watchingProgram = false;
};
