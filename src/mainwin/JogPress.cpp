#include "mainwin/JogPress.h"

#include "mainwin/frmMain.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardGone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {
// The keys a push button is clicked by.
bool clicksButton(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
}

// The keys that take a stop: those that click a button, and Return and
// Enter, which act on the focused button; a stop that goes out by mistake
// moves nothing.
bool takesStop(const QKeyEvent *event)
{
    return clicksButton(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

JogPress::JogPress(frmMain *window, QObject *parent) : QObject(parent), m_window(window)
{
    // The keyboard and the mouse gone to another window, or to another
    // program: the release comes there, if at all.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        const QWidget *held = heldButton();
        if (held && now != held->window()->windowHandle())
            lose();
        if (!now)
            forgetKeysLeft();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            return;
        lose();
        forgetKeysLeft();
    });
    // The keyboard taken by a window manager's key (Alt+Tab) or another
    // program: a key held here comes up there, and Qt may never tell.
    WhenKeyboardGone(this, [this](QWindow *window) {
        const QWidget *held = heldButton();
        if (held && held->window()->windowHandle() == window)
            lose();
    });
}

QAbstractButton *JogPress::heldButton() const
{
    if (m_held)
        return m_held->button;
    return m_stopDown;
}

bool JogPress::buttonEvent(QAbstractButton *button, int index, QEvent *event)
{
    return motionEvent(button, index, event);
}

bool JogPress::driveButtonEvent(QAbstractButton *button, QEvent *event)
{
    return motionEvent(button, -1, event);
}

bool JogPress::motionEvent(QAbstractButton *button, int jog, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePress(button, jog, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(button, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        // An ended press dragged on does not draw the button pressed again.
        return button == m_mouseLeftOn;
    case QEvent::KeyPress:
        return keyPress(button, jog, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return keyRelease(button, static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        if (heldOn(button))
            lose();
        return false;
    case QEvent::EnabledChange:
        if (heldOn(button) && !button->isEnabled())
            lose();
        return false;
    default:
        return false;
    }
}

bool JogPress::mousePress(QAbstractButton *button, int jog, const QMouseEvent *event)
{
    // Qt follows the press of a double click with a double click event.
    if (heldOn(button) && m_held->mouse == event->button() && event->type() == QEvent::MouseButtonDblClick)
        return false;
    if (m_held || m_stopDown || button == m_keysLeftOn || (event->buttons() & ~event->button()) != Qt::NoButton) {
        // A second button ends the press and starts nothing.
        lose();
        m_mouseLeftOn = button;
        watchProgram();
        return true;
    }
    m_mouseLeftOn = nullptr;
    const bool left = event->button() == Qt::LeftButton;
    if (jog < 0) {
        // A drive button is clicked by the left button only.
        if (left) {
            m_window->KeepFocusOffMotion();
            begin({button, jog, 0, event->button()});
        }
        return false;
    }
    m_window->KeepFocusOffMotion(m_window->stopButton(jog / 2));
    begin({button, jog, 0, event->button()});
    // Qt draws the left button's press; another one, left to the window
    // behind the button, would read as a click elsewhere.
    return !left;
}

bool JogPress::mouseRelease(QAbstractButton *button, const QMouseEvent *event)
{
    if (heldOn(button) && m_held->mouse == event->button()) {
        finish();
        return false;
    }
    if (button == m_mouseLeftOn) {
        if (event->buttons() == Qt::NoButton) {
            m_mouseLeftOn = nullptr;
            watchProgram();
        }
        return true;
    }
    if (m_held)
        lose();
    // A release without a press of its own ends nothing.
    return true;
}

bool JogPress::keyPress(QAbstractButton *button, int jog, const QKeyEvent *event)
{
    // Tab, Shift, Ctrl, Alt and the like neither start nor end a press.
    if (TypedChar(event) == 0)
        return false;
    if (isRepeat(event))
        return true;
    const int key = event->key();
    if (heldOn(button) && m_held->key == key)
        return false;   // the held key again, without a release between: the press goes on
    if (m_held || m_stopDown) {
        // A second key ends the press and starts nothing.
        lose();
        leaveKey(button, key);
        return true;
    }
    if (button == m_keysLeftOn) {
        if (!m_keysLeft.contains(key)) {
            // With a key of an ended press still down it is a chord.
            m_keysLeft.insert(key);
            return true;
        }
        // The same key pressed anew: its release went by unseen.
        forgetKeysLeft();
    }
    // A jog button is pressed by any key that types; a drive button by the
    // key that clicks it.
    if (jog >= 0 || clicksButton(event))
        begin({button, jog, key, Qt::NoButton});
    return false;
}

bool JogPress::keyRelease(QAbstractButton *button, const QKeyEvent *event)
{
    // A release marked as a repeat: the key is still down.
    if (event->isAutoRepeat())
        return TypedChar(event) != 0;
    noteRelease(event);
    const int key = event->key();
    if (heldOn(button) && m_held->key == key) {
        finish();
        return false;
    }
    if (button == m_keysLeftOn && m_keysLeft.contains(key)) {
        keyLeftUp(key);
        return true;
    }
    if (TypedChar(event) == 0)
        return false;
    if (m_held)
        lose();
    // A release without a press of its own ends nothing.
    return true;
}

bool JogPress::stopButtonEvent(QAbstractButton *button, QEvent *event, const std::function<void()> &stop)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressStop(button, stop);
        return true;
    case QEvent::MouseButtonRelease:
        if (button == m_stopDown && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            stopUp();
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!takesStop(key))
            return false;
        if (!isRepeat(key))
            pressStop(button, stop);
        return true;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!takesStop(key))
            return false;
        if (!key->isAutoRepeat()) {
            noteRelease(key);
            if (button == m_stopDown)
                stopUp();
        }
        return true;
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        if (button == m_stopDown)
            stopUp();
        return false;
    case QEvent::EnabledChange:
        if (button == m_stopDown && !button->isEnabled())
            stopUp();
        return false;
    default:
        return false;
    }
}

bool JogPress::isRepeat(const QKeyEvent *event) const
{
    // An event made without a time stamp cannot be told from a repeat.
    return event->isAutoRepeat()
           || (event->timestamp() != 0 && event->key() == m_releasedKey && event->timestamp() == m_releasedAt);
}

void JogPress::noteRelease(const QKeyEvent *event)
{
    m_releasedKey = event->key();
    m_releasedAt = event->timestamp();
}

void JogPress::begin(const Press &press)
{
    m_held = press;
    watchProgram();
    if (press.jog >= 0)
        m_window->JogSW_Press(press.jog);
}

void JogPress::finish()
{
    const int jog = m_held->jog;
    m_held.reset();
    watchProgram();
    if (jog >= 0)
        m_window->JogSW_Release(jog);
}

void JogPress::lose()
{
    stopUp();
    if (!m_held)
        return;
    const Press press = *m_held;
    m_held.reset();
    if (press.key != 0)
        leaveKey(press.button, press.key);
    else
        m_mouseLeftOn = press.button;
    watchProgram();
    // Not drawn pressed, it cannot be clicked by a release, nor by a key.
    if (press.button)
        press.button->setDown(false);
    if (press.jog >= 0)
        m_window->JogSW_Release(press.jog);
}

void JogPress::pressStop(QAbstractButton *button, const std::function<void()> &stop)
{
    if (m_stopDown && m_stopDown != button)
        m_stopDown->setDown(false);
    m_stopDown = button;
    button->setDown(true);
    watchProgram();
    // Drawn pressed first: a question the stop asks takes the press away.
    stop();
}

void JogPress::stopUp()
{
    if (!m_stopDown)
        return;
    m_stopDown->setDown(false);
    m_stopDown = nullptr;
    watchProgram();
}

void JogPress::leaveKey(QAbstractButton *button, int key)
{
    if (m_keysLeftOn != button)
        m_keysLeft.clear();
    m_keysLeftOn = button;
    m_keysLeft.insert(key);
    watchProgram();
}

void JogPress::keyLeftUp(int key)
{
    m_keysLeft.remove(key);
    if (m_keysLeft.isEmpty())
        forgetKeysLeft();
}

void JogPress::forgetKeysLeft()
{
    m_keysLeft.clear();
    m_keysLeftOn = nullptr;
    watchProgram();
}

void JogPress::watchProgram()
{
    const bool needed = m_held || m_stopDown || m_mouseLeftOn || !m_keysLeft.isEmpty();
    if (needed == m_watchingProgram)
        return;
    m_watchingProgram = needed;
    if (needed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool JogPress::eventFilter(QObject *watched, QEvent *event)
{
    // Input is seen at the widget it goes to; its window sees it first.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // A popup (a menu, a context menu, a list) takes the mouse and the keyboard.
        if (widget->isWindow() && widget->windowType() == Qt::Popup)
            lose();
        break;
    case QEvent::WindowBlocked:
        // A box in front of the button's window.
        if (const QWidget *held = heldButton(); held && held->window() == widget)
            lose();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click elsewhere lets a held press go, by key as by mouse.
        if (QAbstractButton *held = heldButton(); held && widget != held)
            lose();
        break;
    case QEvent::KeyPress: {
        // A key that goes elsewhere while the mouse holds a button is a
        // second key all the same.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_held && m_held->mouse != Qt::NoButton && widget != m_held->button && !key->isAutoRepeat()
            && TypedChar(key) != 0)
            lose();
        break;
    }
    case QEvent::MouseButtonRelease: {
        // What was down of an ended press came up elsewhere.
        const bool allUp = static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton;
        if (allUp && m_mouseLeftOn && widget != m_mouseLeftOn) {
            m_mouseLeftOn = nullptr;
            watchProgram();
        }
        if (allUp && m_stopDown && widget != m_stopDown)
            stopUp();
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && m_keysLeftOn && widget != m_keysLeftOn)
            keyLeftUp(key->key());
        break;
    }
    default:
        break;
    }
    return false;
}
