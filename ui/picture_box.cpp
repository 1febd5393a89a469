/*
 * Each repaint copies just the exposed rectangle of the image to the same coordinates, which works
 * because widget and image share one fixed size.
 */
#include "ui/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QSize size, QColor background, QWidget* parent)
    : QWidget(parent), background_(background), picture_(size, QImage::Format_RGB32) {
    picture_.fill(background_);
    setFixedSize(size);
    // The opaque image covers every exposed pixel, so Qt can skip erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one past the given size: 100 wide is drawn as 99 to end on
        // column 99.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
