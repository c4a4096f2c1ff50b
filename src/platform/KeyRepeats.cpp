#include "platform/KeyRepeats.h"

#include "platform/KeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Sees the events of the watched controls before their own filters do.
class RepeatGuard : public QObject
{
public:
    explicit RepeatGuard(QObject *parent) : QObject(parent)
    {
        m_wait.setSingleShot(true);
        m_wait.setInterval(kRepeatWaitMs);
        connect(&m_wait, &QTimer::timeout, this, &RepeatGuard::deliverHeldRelease);
    }

    void watch(QWidget *control)
    {
        if (m_controls.contains(control))
            return;
        m_controls.insert(control);
        connect(control, &QObject::destroyed, this, [this](QObject *gone) { m_controls.remove(gone); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event == m_delivering || !m_controls.contains(watched))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (TypedChar(key) == 0)
                break;
            return event->type() == QEvent::KeyPress ? press(key) : release(static_cast<QWidget *>(watched), key);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::WindowDeactivate:
            break;
        default:
            return false;
        }
        // Whatever else comes to the control comes after the release.
        deliverHeldRelease();
        return false;
    }

private:
    bool repeatsLastRelease(const QKeyEvent *key) const
    {
        return key->timestamp() != 0 && key->key() == m_lastKey && key->timestamp() == m_lastStamp;
    }

    bool press(const QKeyEvent *key)
    {
        if (repeatsLastRelease(key)) {
            // The release held back was half of the repeat: neither acts.
            if (m_held && m_held->key() == key->key()) {
                m_wait.stop();
                m_held.reset();
                m_heldFor = nullptr;
            }
            return true;
        }
        deliverHeldRelease();
        return key->isAutoRepeat();
    }

    bool release(QWidget *control, const QKeyEvent *key)
    {
        deliverHeldRelease();
        if (key->isAutoRepeat())
            return true;
        // An event made without a time stamp cannot be told from a repeat.
        if (key->timestamp() == 0)
            return false;
        m_lastKey = key->key();
        m_lastStamp = key->timestamp();
        m_held.reset(static_cast<QKeyEvent *>(key->clone()));
        m_heldFor = control;
        m_wait.start();
        return true;
    }

    void deliverHeldRelease()
    {
        m_wait.stop();
        const std::unique_ptr<QKeyEvent> release = std::move(m_held);
        const QPointer<QWidget> to = m_heldFor;
        m_heldFor = nullptr;
        if (!release || !to)
            return;
        // The control may open a box on it: only this one event passes unseen.
        m_delivering = release.get();
        QCoreApplication::sendEvent(to, release.get());
        m_delivering = nullptr;
    }

    QSet<QObject *> m_controls;
    QTimer m_wait;
    std::unique_ptr<QKeyEvent> m_held;   // a release that may be half of a repeat
    QPointer<QWidget> m_heldFor;
    const QEvent *m_delivering = nullptr;
    int m_lastKey = 0;
    quint64 m_lastStamp = 0;
};

RepeatGuard *guard()
{
    static QPointer<RepeatGuard> one;
    if (!one) {
        QCoreApplication *app = QCoreApplication::instance();
        one = new RepeatGuard(app);
        app->installEventFilter(one);
    }
    return one;
}

} // namespace

void ActOnceWhileHeld(QWidget *control)
{
    if (control && QCoreApplication::instance())
        guard()->watch(control);
}
