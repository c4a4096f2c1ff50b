#include "platform/KeyboardGone.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An X11 FocusOut event as the xcb connection hands it on (the protocol's
// fixed layout, in the machine's byte order): byte 0 the event code, byte 1
// the detail, bytes 4 to 7 the window.
constexpr uint8_t kFocusOut = 10;
// Details that leave the keyboard with the window: the focus moved into a
// window inside it, or only the pointer's window changed.
constexpr uint8_t kNotifyInferior = 2;
constexpr uint8_t kNotifyPointer = 5;

QWindow *windowOf(uint32_t id)
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && uint32_t(w->winId()) == id)
            return w;
    return nullptr;
}

class FocusWatch : public QAbstractNativeEventFilter
{
public:
    struct Listener {
        QPointer<QObject> context;
        std::function<void(QWindow *)> gone;
    };

    void add(QObject *context, std::function<void(QWindow *)> gone)
    {
        m_listeners.push_back({context, std::move(gone)});
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto *bytes = static_cast<const uint8_t *>(message);
        if ((bytes[0] & 0x7f) != kFocusOut || bytes[1] == kNotifyInferior || bytes[1] == kNotifyPointer)
            return false;
        uint32_t id = 0;
        std::memcpy(&id, bytes + 4, sizeof id);
        QPointer<QWindow> window = windowOf(id);
        if (!window)
            return false;
        // Not within the window system's own event handling: what is told
        // may write to the line or show a box.
        std::erase_if(m_listeners, [](const Listener &l) { return l.context.isNull(); });
        for (const Listener &l : m_listeners)
            QMetaObject::invokeMethod(
                l.context,
                [window, gone = l.gone] {
                    if (window)
                        gone(window);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    std::vector<Listener> m_listeners;
};

FocusWatch &watch()
{
    static FocusWatch one;
    static QPointer<QCoreApplication> installedOn;
    if (installedOn != QCoreApplication::instance()) {
        installedOn = QCoreApplication::instance();
        installedOn->installNativeEventFilter(&one);
    }
    return one;
}

} // namespace

void WhenKeyboardGone(QObject *context, std::function<void(QWindow *)> gone)
{
    if (context && gone && QCoreApplication::instance())
        watch().add(context, std::move(gone));
}
