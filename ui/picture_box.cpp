#include "ui/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QSize size, QColor background, QWidget* parent)
    : QWidget(parent), background_(background), picture_(size, QImage::Format_RGB32) {
    picture_.fill(background_);
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}
