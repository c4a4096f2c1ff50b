#pragma once
// The operator at the boxes and popups of a test: `act` runs on the box the
// program waits on at every tick while one is shown. A box or popup still
// open after the longest wait is closed, so that a failing step ends in a
// failed check instead of a test that hangs.

#include "Waits.h"
#include "platform/StopReach.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class OperatorHand
{
public:
    explicit OperatorHand(std::function<void(QDialog *top)> act = {}) : m_act(std::move(act))
    {
        m_since.start();
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            auto *top = qobject_cast<QDialog *>(WaitingBox());
            if (m_since.hasExpired(kEventWaitMs)) {
                if (top)
                    QMetaObject::invokeMethod(top, [top] { top->reject(); }, Qt::QueuedConnection);
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
                return;
            }
            if (top && m_act)
                m_act(top);
        });
        m_tick.start();
    }

private:
    std::function<void(QDialog *top)> m_act;
    QElapsedTimer m_since;
    QTimer m_tick;
};
