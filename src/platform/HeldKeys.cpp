#include "platform/HeldKeys.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

namespace {

// One guarded box: the keys down when it showed, and the time stamp of the
// last release of each key before it showed (the press of a repeat split
// across its showing carries it).
struct GuardedBox {
    QPointer<QWidget> box;
    QSet<int> held;
    QHash<int, ulong> releasedBefore;
};

// The one filter on the application: it follows every key and judges the
// key events of the guarded boxes before they reach them. One filter does
// both, so a dropped event is still followed.
class KeyFollower : public QObject
{
public:
    explicit KeyFollower(QObject *parent) : QObject(parent) {}

    void guard(QWidget *box)
    {
        m_boxes.push_back({box, m_down, m_lastRelease});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const int code = key->key();
        bool drop = false;
        if (auto *w = qobject_cast<QWidget *>(watched))
            for (GuardedBox &b : m_boxes)
                if (b.box && (b.box == w || b.box->isAncestorOf(w)))
                    drop = judge(b, press, code, key->timestamp(), key->isAutoRepeat()) || drop;
        if (press) {
            m_down.insert(code);
        } else {
            m_down.remove(code);
            if (key->timestamp() != 0)
                m_lastRelease.insert(code, key->timestamp());
        }
        // Boxes gone are forgotten.
        std::erase_if(m_boxes, [](const GuardedBox &b) { return b.box.isNull(); });
        return drop;
    }

private:
    bool judge(GuardedBox &b, bool press, int code, ulong stamp, bool repeat) const
    {
        const bool pairsLastRelease = stamp != 0 && m_lastRelease.value(code, 0) == stamp;
        if (!b.held.contains(code)) {
            // The press of a repeat whose release came before the box showed.
            if (press && stamp != 0 && b.releasedBefore.value(code, 0) == stamp) {
                b.held.insert(code);
                return true;
            }
            return false;
        }
        if (!press)
            return true;
        if (repeat || pairsLastRelease)
            return true;
        // Up and pressed anew: the operator answers.
        b.held.remove(code);
        return false;
    }

    QSet<int> m_down;
    QHash<int, ulong> m_lastRelease;
    std::vector<GuardedBox> m_boxes;
};

KeyFollower *follower = nullptr;

void followKeys()
{
    follower = new KeyFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

} // namespace

// From the application's start: a key pressed before the first box is known.
Q_COREAPP_STARTUP_FUNCTION(followKeys)

void IgnoreKeysHeldBefore(QWidget *box)
{
    if (follower && box)
        follower->guard(box);
}
