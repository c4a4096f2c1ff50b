#pragma once
// The one owner of a jog button held down, by a mouse button or by a key
// while the button has the keyboard focus. The press ends with its own
// release, or at once when that release can no longer reach the button: a
// popup opens (a menu by Alt or by a click, a context menu), a box or
// another window takes the input, the window or the program loses
// activity, a second mouse button or key is pressed, the button is hidden
// or greyed, or loses the keyboard or the mouse grab. Either way the jog's
// release (the stop of a Scan jog) runs at once and once, the button is no
// longer drawn pressed, and what is still held of an ended press acts no
// more when it comes up.
//
// It owns the mouse press of a drive button (home search and drive starts)
// the same way: such a button acts at its release, on the button, and a
// press whose release can no longer come there ends at once, the button no
// longer drawn pressed; its release, when it comes, starts nothing, and a
// lone key release on the button starts nothing either.

#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

class frmMain;
class QAbstractButton;
class QEvent;
class QKeyEvent;
class QMouseEvent;

class JogPress : public QObject
{
public:
    explicit JogPress(frmMain *window);

    // An event of jog button `index` that reached the button's filter (the
    // input the operator cannot give a greyed or hidden button does not);
    // true keeps it from the button.
    bool buttonEvent(int index, QEvent *event);
    // The same for an event of a drive button.
    bool driveButtonEvent(QAbstractButton *button, QEvent *event);

protected:
    // While a press is held, or something of an ended one is still down:
    // the events of the whole program, for what takes the release away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press
    {
        int index = -1;
        int key = 0;                            // the key holding it, or 0
        Qt::MouseButton mouse = Qt::NoButton;   // the mouse button holding it
    };

    bool mousePress(int index, const QMouseEvent *event);
    bool mouseRelease(int index, const QMouseEvent *event);
    bool keyPress(int index, const QKeyEvent *event);
    bool keyRelease(int index, const QKeyEvent *event);
    bool heldOn(int index) const { return m_held && m_held->index == index; }
    QWidget *heldButton() const;

    void begin(const Press &press);
    void finish();   // its own release came
    void lose();     // its release can no longer come (a drive button's press too)
    void loseDrivePress();
    void keyLeftUp(int key);   // a key still down of an ended press came up
    void forgetKeysLeft();
    void watchProgram();

    frmMain *m_window;
    std::optional<Press> m_held;
    // Still down of a press that ended before its release, and on which
    // button: the mouse, and the keys.
    int m_mouseLeftOn = -1;
    int m_keysLeftOn = -1;
    QSet<int> m_keysLeft;
    // A drive button held by the mouse, and one whose press ended before
    // its mouse button came up.
    QPointer<QAbstractButton> m_drive;
    QPointer<QAbstractButton> m_driveLeft;
    bool m_watchingProgram = false;
};
