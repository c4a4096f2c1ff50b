/*
 * Wraps a child QTimer behind an on/off flag and a period. Each change goes through apply(), which
 * runs the QTimer only while the timer is on and the period is above 0.
 */
#include "platform/Timer.h"

#include <QTimer>

Timer::Timer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &Timer::timeout);
}

void Timer::start()
{
    m_enabled = true;
    apply();
    emit switchedOn();
}

void Timer::stop()
{
    m_enabled = false;
    apply();
}

void Timer::setInterval(int ms)
{
    // A negative period is kept as 0, which gives no ticks; setInterval(-5) stores and signals 0.
    m_interval = ms < 0 ? 0 : ms;
    apply();
    emit intervalChanged(m_interval);
}

void Timer::apply()
{
    // Switching on again restarts the period, as a window timer does.
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval);
    else
        m_timer->stop();
}
