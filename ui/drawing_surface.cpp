#include "ui/drawing_surface.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace {
// Cuts the segment p-q to the rectangle [x0, x1] x [y0, y1] (Cohen-Sutherland). Returns false
// when nothing of it lies inside. Clipping here keeps far-away points (a strong zoom, a file with
// large numbers) from reaching the rasteriser with coordinates it cannot represent. An endpoint
// moved to an edge takes the edge's coordinate exactly, and the other coordinate follows from
// the slope, so a level or upright segment stays exactly level or upright however far it runs.
bool clipSegment(double& px, double& py, double& qx, double& qy, double x0, double y0, double x1,
                 double y1) {
    enum : unsigned { Left = 1, Right = 2, Above = 4, Below = 8 };
    auto code = [&](double x, double y) {
        unsigned c = 0;
        c |= x < x0 ? Left : (x > x1 ? Right : 0U);
        c |= y < y0 ? Above : (y > y1 ? Below : 0U);
        return c;
    };
    unsigned cp = code(px, py);
    unsigned cq = code(qx, qy);
    for (int round = 0; round < 8; ++round) {
        if ((cp | cq) == 0) {
            return true;
        }
        if ((cp & cq) != 0) {
            return false;
        }
        const unsigned out = cp != 0 ? cp : cq;
        double x = 0.0;
        double y = 0.0;
        if (out & (Above | Below)) {
            y = (out & Above) ? y0 : y1;
            x = px + (qx - px) * ((y - py) / (qy - py));
        } else {
            x = (out & Left) ? x0 : x1;
            y = py + (qy - py) * ((x - px) / (qx - px));
        }
        if (out == cp) {
            px = x;
            py = y;
            cp = code(px, py);
        } else {
            qx = x;
            qy = y;
            cq = code(qx, qy);
        }
    }
    return (cp | cq) == 0;
}
} // namespace

ImageSurface::ImageSurface(QImage& image, QColor background)
    : image_(image), painter_(&image), background_(background),
      right_(static_cast<float>(image.width())), bottom_(static_cast<float>(image.height())) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    usePen(Qt::black);
}

void ImageSurface::usePen(QColor colour) {
    if (colour == penColour_) {
        return;
    }
    penColour_ = colour;
    QPen pen(colour);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    painter_.setPen(pen);
}

void ImageSurface::clear() {
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(image_.rect(), background_);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ImageSurface::setWindow(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

double ImageSurface::toPixelX(float x) const {
    return (static_cast<double>(x) - left_) * image_.width() /
           (static_cast<double>(right_) - left_);
}

double ImageSurface::toPixelY(float y) const {
    return (static_cast<double>(y) - top_) * image_.height() /
           (static_cast<double>(bottom_) - top_);
}

void ImageSurface::segment(float x1, float y1, float x2, float y2, QColor colour) {
    double px = toPixelX(x1);
    double py = toPixelY(y1);
    double qx = toPixelX(x2);
    double qy = toPixelY(y2);
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(qx) || !std::isfinite(qy)) {
        return;
    }
    if (!clipSegment(px, py, qx, qy, -2.0, -2.0, image_.width() + 2.0, image_.height() + 2.0)) {
        return;
    }
    usePen(colour);
    painter_.drawLine(QPointF(px, py), QPointF(qx, qy));
}

void ImageSurface::circle(float cx, float cy, float radius, QColor colour) {
    const double px = toPixelX(cx);
    const double py = toPixelY(cy);
    const double r = std::abs(static_cast<double>(radius) * image_.width() /
                              (static_cast<double>(right_) - left_));
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(r)) {
        return;
    }
    if (px + r < -2.0 || px - r > image_.width() + 2.0 || py + r < -2.0 ||
        py - r > image_.height() + 2.0) {
        return;
    }
    usePen(colour);
    painter_.drawEllipse(QPointF(px, py), r, r);
}
