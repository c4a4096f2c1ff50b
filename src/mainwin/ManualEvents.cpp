/*
 * Keeps each watched control's kind and index, and each stop control's action, and filters their
 * events. controlEvent hands stop, jog and drive button events to JogPress. It passes a display
 * box's focus-in and a speed box's or start register's mouse release to the window, and lets those
 * events go on.
 */
#include "mainwin/ManualEvents.h"

#include "mainwin/JogPress.h"
#include "mainwin/frmMain.h"
#include "platform/StopReach.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

ManualEvents::ManualEvents(frmMain *window)
    : ControlEvents(window), m_window(window), m_jogs(new JogPress(window, this))
{
}

void ManualEvents::watch(QWidget *widget, Kind kind, int index)
{
    if (!widget)
        return;
    m_watched.insert(widget, {kind, index});
    widget->installEventFilter(this);
    if (kind == JogButton || kind == DriveButton)
        widget->setFocusPolicy(Qt::TabFocus);
}

void ManualEvents::watchStop(QAbstractButton *button, std::function<void()> stop)
{
    if (!button)
        return;
    // The mouse and the keys never click it: its press takes them.
    QObject::connect(button, &QAbstractButton::clicked, this, stop);
    m_stops.insert(button, std::move(stop));
    button->installEventFilter(this);
    // No box or popup stands between the operator and a stop.
    KeepInReach(button);
}

bool ManualEvents::controlEvent(QObject *watched, QEvent *event)
{
    // Stops are looked up first, so a control in both tables is handled as a stop.
    if (const auto stop = m_stops.constFind(watched); stop != m_stops.constEnd()) {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        return button && m_jogs->stopButtonEvent(button, event, *stop);
    }

    const auto it = m_watched.constFind(watched);
    if (it == m_watched.constEnd())
        return false;
    const Kind kind = it->first;
    const int index = it->second;

    if (kind == JogButton || kind == DriveButton) {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button)
            return false;
        // JogPress decides whether the event is swallowed; the index matters only for jog buttons.
        return kind == JogButton ? m_jogs->buttonEvent(button, index, event) : m_jogs->driveButtonEvent(button, event);
    }

    if (kind == DisplayBox) {
        if (event->type() == QEvent::FocusIn)
            m_window->DisplayBox_GotFocus(index);
        return false;
    }

    // Speed boxes and the start register act on release; the widget still receives the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (kind == SpeedBox)
            m_window->SpeedBox_Click(index);
        else if (kind == StartRegister)
            m_window->RegNo_Click();
    }
    return false;
}
