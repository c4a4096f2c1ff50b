#include "platform/StopReach.h"

#include "platform/ControlEvents.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <vector>

namespace {

// Whether `w` is `root` or lies in it, across the windows opened from it (a
// drop-down list, a context menu, a box over it).
bool within(const QWidget *w, const QWidget *root)
{
    for (; w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

// The one filter on the application: it blocks what a waiting box blocks
// and passes a popup's outside click on to a control kept in reach.
class Reach : public QObject
{
public:
    static Reach &one()
    {
        static QPointer<Reach> reach;
        if (!reach) {
            reach = new Reach(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(reach);
        }
        return *reach;
    }

    void keep(QWidget *control)
    {
        m_controls.insert(control);
        connect(control, &QObject::destroyed, this, [this](QObject *gone) { m_controls.remove(gone); });
    }

    // The registered control `w` is or lies in, or nullptr.
    QWidget *controlOf(QWidget *w) const
    {
        for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (m_controls.contains(w))
                return w;
        return nullptr;
    }

    QWidget *box() const
    {
        for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it)
            if (*it)
                return *it;
        return nullptr;
    }

    void push(QWidget *box)
    {
        m_boxes.push_back(box);
        // What a modal window tells the windows it blocks: a press held
        // there ends, its release can no longer come.
        tellWindows(QEvent::WindowBlocked);
    }

    // Every box waiting now, the innermost first.
    std::vector<QPointer<QWidget>> boxes() const { return {m_boxes.rbegin(), m_boxes.rend()}; }

    void pop(QWidget *box)
    {
        std::erase_if(m_boxes, [box](const QPointer<QWidget> &b) { return b.isNull() || b == box; });
        tellWindows(QEvent::WindowUnblocked);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && QApplication::activePopupWidget() && passOnOutsideClick(static_cast<QMouseEvent *>(event)))
            return true;
        QWidget *b = box();
        if (!b || within(w, b))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Taken as a plain key, it is no shortcut of a blocked window's
            // menus, also where a control in reach has the focus.
            event->accept();
            return true;
        }
        if (controlOf(w))
            return false;
        if (IsOperatorInput(type))
            return true;
        if (type == QEvent::Close && event->spontaneous() && w->isWindow()) {
            event->ignore();
            return true;
        }
        if (type == QEvent::WindowActivate && w->isWindow()) {
            // A click on a control in reach activates its window; the keys
            // go back to the box that waits for them.
            QTimer::singleShot(0, b, [b] {
                if (b->isVisible() && Reach::one().box() == b) {
                    b->raise();
                    b->activateWindow();
                }
            });
        }
        return false;
    }

private:
    using QObject::QObject;

    void tellWindows(QEvent::Type type)
    {
        QWidget *b = box();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || (b && within(top, b)))
                continue;
            QEvent e(type);
            QCoreApplication::sendEvent(top, &e);
        }
    }

    // A click outside every open popup that lands on a control in reach:
    // the popups close and the control takes the click.
    bool passOnOutsideClick(const QMouseEvent *e)
    {
        const QPoint global = e->globalPosition().toPoint();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowType() == Qt::Popup && top->geometry().contains(global))
                return false;
        QWidget *control = controlOf(QApplication::widgetAt(global));
        if (!control || !control->isEnabled())
            return false;
        while (QWidget *open = QApplication::activePopupWidget())
            if (!open->close())
                break;
        QPointer<QWidget> to = control;
        const QPointF local = control->mapFromGlobal(e->globalPosition());
        QMouseEvent press(QEvent::MouseButtonPress, local, e->globalPosition(), e->button(), e->button(),
                          e->modifiers());
        QCoreApplication::sendEvent(control, &press);
        if (to) {
            QMouseEvent release(QEvent::MouseButtonRelease, local, e->globalPosition(), e->button(), Qt::NoButton,
                                e->modifiers());
            QCoreApplication::sendEvent(to, &release);
        }
        return true;
    }

    QSet<const QObject *> m_controls;
    std::vector<QPointer<QWidget>> m_boxes;
};

// Ends a wait when the program hides its dialog.
class HideWatch : public QObject
{
public:
    HideWatch(QDialog &dialog, QEventLoop &loop) : m_loop(loop) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Not when the window system hides it (minimised, or the window
        // it stands over): the box still waits for its answer.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void KeepInReach(QWidget *control)
{
    if (control && QCoreApplication::instance())
        Reach::one().keep(control);
}

int WaitForAnswer(QDialog &dialog)
{
    // Waiting here would hold a transfer that exchanges with the unit: the
    // window is not shown, and why is told without waiting.
    if (!MayWaitOrTell())
        return QDialog::Rejected;
    QPointer<QDialog> guard(&dialog);
    // The blocking is done here, so that the controls in reach are left out.
    dialog.setWindowModality(Qt::NonModal);
    dialog.setResult(0);
    Reach &reach = Reach::one();
    reach.push(&dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    HideWatch hidden(dialog, loop);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (guard && dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    reach.pop(guard);
    return guard ? guard->result() : int(QDialog::Rejected);
}

QWidget *WaitingBox()
{
    return Reach::one().box();
}

void CloseWaitingBoxes()
{
    for (const QPointer<QWidget> &box : Reach::one().boxes())
        if (auto *dialog = qobject_cast<QDialog *>(box.data()))
            dialog->reject();
}
