#include "mainwin/JogPress.h"

#include "mainwin/frmMain.h"
#include "platform/KeyCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

JogPress::JogPress(frmMain *window) : QObject(window), m_window(window)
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
}

QWidget *JogPress::heldButton() const
{
    if (m_held)
        return m_window->jogButton(m_held->index);
    return m_drive;
}

bool JogPress::buttonEvent(int index, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePress(index, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(index, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        // An ended press dragged on does not draw the button pressed again.
        return index == m_mouseLeftOn;
    case QEvent::KeyPress:
        return keyPress(index, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return keyRelease(index, static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        if (heldOn(index))
            lose();
        return false;
    case QEvent::EnabledChange:
        if (heldOn(index) && !m_window->jogButton(index)->isEnabled())
            lose();
        return false;
    default:
        return false;
    }
}

bool JogPress::driveButtonEvent(QAbstractButton *button, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_drive || m_held || (mouse->buttons() & ~mouse->button()) != Qt::NoButton) {
            // A second button ends the press and starts nothing.
            lose();
            return true;
        }
        m_driveLeft = nullptr;
        if (mouse->button() == Qt::LeftButton)
            m_drive = button;
        watchProgram();
        return false;
    }
    case QEvent::MouseMove:
        // An ended press dragged on does not draw the button pressed again.
        return button == m_driveLeft;
    case QEvent::MouseButtonRelease:
        if (button == m_driveLeft) {
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                m_driveLeft = nullptr;
            watchProgram();
            return true;
        }
        if (button == m_drive) {
            m_drive = nullptr;
            watchProgram();
        }
        return false;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        if (button == m_drive)
            lose();
        return false;
    case QEvent::EnabledChange:
        if (button == m_drive && !button->isEnabled())
            lose();
        return false;
    default:
        return false;
    }
}

bool JogPress::mousePress(int index, const QMouseEvent *event)
{
    // Qt follows the press of a double click with a double click event.
    if (heldOn(index) && m_held->mouse == event->button() && event->type() == QEvent::MouseButtonDblClick)
        return false;
    if (m_held || (event->buttons() & ~event->button()) != Qt::NoButton) {
        // A second button ends the press and starts nothing.
        lose();
        m_mouseLeftOn = index;
        watchProgram();
        return true;
    }
    m_mouseLeftOn = -1;
    m_window->KeepFocusOffMotion(m_window->stopButton(index / 2));
    begin({index, 0, event->button()});
    return false;
}

bool JogPress::mouseRelease(int index, const QMouseEvent *event)
{
    if (heldOn(index) && m_held->mouse == event->button()) {
        finish();
        return false;
    }
    if (index == m_mouseLeftOn) {
        if (event->buttons() == Qt::NoButton)
            m_mouseLeftOn = -1;
        watchProgram();
        return true;
    }
    if (m_held) {
        lose();
        return true;
    }
    // A release without a press: the release of a press all the same.
    m_window->JogSW_Release(index);
    return false;
}

bool JogPress::keyPress(int index, const QKeyEvent *event)
{
    if (event->isAutoRepeat() || TypedChar(event) == 0)
        return false;
    const int key = event->key();
    if (m_held) {
        if (heldOn(index) && m_held->key == key)
            return false;   // the held key again, without a release between: the press goes on
        // A second key ends the press and starts nothing.
        lose();
        m_keysLeftOn = index;
        m_keysLeft.insert(key);
        watchProgram();
        return true;
    }
    if (index == m_keysLeftOn) {
        if (!m_keysLeft.contains(key)) {
            // With a key of an ended press still down it is a chord.
            m_keysLeft.insert(key);
            return true;
        }
        // The same key pressed anew: its release went by unseen.
        forgetKeysLeft();
    }
    begin({index, key, Qt::NoButton});
    return false;
}

bool JogPress::keyRelease(int index, const QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return false;
    const int key = event->key();
    if (heldOn(index) && m_held->key == key) {
        finish();
        return false;
    }
    if (index == m_keysLeftOn && m_keysLeft.contains(key)) {
        keyLeftUp(key);
        return true;
    }
    if (m_held) {
        lose();
        return false;
    }
    // A key released on the focused button without its press: the
    // release of a press all the same.
    m_window->JogSW_Release(index);
    return false;
}

void JogPress::begin(const Press &press)
{
    m_held = press;
    watchProgram();
    m_window->JogSW_Press(press.index);
}

void JogPress::finish()
{
    const int index = m_held->index;
    m_held.reset();
    watchProgram();
    m_window->JogSW_Release(index);
}

void JogPress::lose()
{
    loseDrivePress();
    if (!m_held)
        return;
    const Press press = *m_held;
    m_held.reset();
    if (press.key != 0) {
        if (m_keysLeftOn != press.index)
            m_keysLeft.clear();
        m_keysLeftOn = press.index;
        m_keysLeft.insert(press.key);
    } else {
        m_mouseLeftOn = press.index;
    }
    watchProgram();
    if (QPushButton *b = m_window->jogButton(press.index))
        b->setDown(false);
    m_window->JogSW_Release(press.index);
}

void JogPress::loseDrivePress()
{
    if (!m_drive)
        return;
    m_driveLeft = m_drive;
    m_drive = nullptr;
    watchProgram();
    // Not drawn pressed, it cannot be clicked by a release, nor by a key.
    m_driveLeft->setDown(false);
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
    m_keysLeftOn = -1;
    watchProgram();
}

void JogPress::watchProgram()
{
    const bool needed = m_held || m_mouseLeftOn >= 0 || !m_keysLeft.isEmpty() || m_drive || m_driveLeft;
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
        if (((m_held && m_held->mouse != Qt::NoButton) || m_drive) && widget != heldButton())
            lose();
        break;
    case QEvent::KeyPress: {
        // A key that goes elsewhere while the mouse holds a button is a
        // second key all the same.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (((m_held && m_held->mouse != Qt::NoButton) || m_drive) && widget != heldButton() && !key->isAutoRepeat()
            && TypedChar(key) != 0)
            lose();
        break;
    }
    case QEvent::MouseButtonRelease: {
        // What was down of an ended press came up elsewhere.
        const bool allUp = static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton;
        if (m_mouseLeftOn >= 0 && widget != m_window->jogButton(m_mouseLeftOn) && allUp) {
            m_mouseLeftOn = -1;
            watchProgram();
        }
        if (m_driveLeft && widget != m_driveLeft && allUp) {
            m_driveLeft = nullptr;
            watchProgram();
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && m_keysLeftOn >= 0 && widget != m_window->jogButton(m_keysLeftOn))
            keyLeftUp(key->key());
        break;
    }
    default:
        break;
    }
    return false;
}
