#include "mainwin/ManualEvents.h"

#include "mainwin/JogPress.h"
#include "mainwin/frmMain.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

ManualEvents::ManualEvents(frmMain *window) : ControlEvents(window), m_window(window), m_jogs(new JogPress(window))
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

bool ManualEvents::controlEvent(QObject *watched, QEvent *event)
{
    const auto it = m_watched.constFind(watched);
    if (it == m_watched.constEnd())
        return false;
    const Kind kind = it->first;
    const int index = it->second;

    if (kind == JogButton)
        return m_jogs->buttonEvent(index, event);

    if (kind == DriveButton) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_window->KeepFocusOffMotion();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        return button && m_jogs->driveButtonEvent(button, event);
    }

    if (kind == DisplayBox) {
        if (event->type() == QEvent::FocusIn)
            m_window->DisplayBox_GotFocus(index);
        return false;
    }

    if (event->type() == QEvent::MouseButtonRelease) {
        if (kind == SpeedBox)
            m_window->SpeedBox_Click(index);
        else if (kind == StartRegister)
            m_window->RegNo_Click();
    }
    return false;
}
