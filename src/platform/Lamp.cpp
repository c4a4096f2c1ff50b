#include "platform/Lamp.h"
#include "platform/AppInfo.h"

#include "platform/ReplaceFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

struct Pictures {
    QString folder;
    bool loaded = false;
    QPixmap on, off;
};

Pictures &pictures()
{
    static Pictures p;
    return p;
}

QString lampFile(bool on)
{
    return AppPath() + (on ? QStringLiteral("/OnLamp.bmp") : QStringLiteral("/OffLamp.bmp"));
}

QImage drawLamp(bool on)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(on ? QColor(0xFF, 0x20, 0x20) : QColor(0x50, 0x10, 0x10));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xC0, 0xC0));
        p.drawEllipse(QRectF(4.5, 4, 4, 4));
    }
    return img;
}

} // namespace

void EnsureLampPictures()
{
    for (bool on : {true, false}) {
        const QString path = lampFile(on);
        // A file that holds no picture (left empty by a full disk) is drawn
        // anew, as a missing one is.
        if (!QImage(path).isNull())
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !drawLamp(on).save(&buffer, "BMP"))
            continue;
        // Whole or not at all. A picture that cannot be stored is drawn
        // when it is shown instead, so there is nothing to tell.
        QString ignored;
        WriteReplacing(path, bytes, &ignored);
    }
}

const QPixmap &LampPicture(bool on)
{
    Pictures &p = pictures();
    if (!p.loaded || p.folder != AppPath()) {
        p.folder = AppPath();
        // A picture file that cannot be read (not drawn yet at a first start,
        // or never, in a folder the program may not write) is replaced by
        // the drawing the file would hold: the lamps light all the same.
        auto load = [](bool lit) {
            QPixmap picture(lampFile(lit));
            return picture.isNull() ? QPixmap::fromImage(drawLamp(lit)) : picture;
        };
        p.on = load(true);
        p.off = load(false);
        p.loaded = true;
    }
    return on ? p.on : p.off;
}

void ForgetLampPictures()
{
    pictures().loaded = false;
}

Lamp::Lamp(QWidget *parent) : QLabel(parent)
{
    setFixedSize(16, 16);
    // Until the program sets it, a lamp shows the off picture.
    ensurePicture();
}

void Lamp::ensurePicture()
{
    if (!pixmap().isNull())
        return;
    const QPixmap &off = LampPicture(false);
    if (!off.isNull())
        setPixmap(off);
}

void Lamp::setLit(bool on)
{
    const QPixmap &pic = LampPicture(on);
    if (pic.isNull())
        return;
    setPixmap(pic);
    m_state = on ? 1 : 0;
}

void Lamp::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
