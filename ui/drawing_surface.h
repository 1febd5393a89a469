#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// What the plot needs from a drawing surface: clearing to its background, a user coordinate
// window, straight segments and circle outlines. Coordinates and radii are single precision, as
// the plot hands them over; the pen is solid and one pixel wide.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Fills the whole surface with its background colour.
    virtual void clear() = 0;
    // Sets the user coordinates of the top-left and bottom-right corners. With top > bottom, y
    // grows upward.
    virtual void setWindow(float left, float top, float right, float bottom) = 0;
    virtual void segment(float x1, float y1, float x2, float y2, QColor colour) = 0;
    // A circle outline; the radius is in horizontal user units, so the circle stays round.
    virtual void circle(float cx, float cy, float radius, QColor colour) = 0;
};

// A drawing surface over an image. Pixel (0, 0) is the top-left corner; user point (left, top)
// maps onto it and (right, bottom) onto (width, height). Everything outside the image is cut off.
// The image is painted on for as long as the surface lives; one surface serves one picture.
class ImageSurface : public DrawingSurface {
public:
    ImageSurface(QImage& image, QColor background);
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    void clear() override;
    void setWindow(float left, float top, float right, float bottom) override;
    void segment(float x1, float y1, float x2, float y2, QColor colour) override;
    void circle(float cx, float cy, float radius, QColor colour) override;

private:
    [[nodiscard]] double toPixelX(float x) const;
    [[nodiscard]] double toPixelY(float y) const;

    void usePen(QColor colour);

    QImage& image_;
    QPainter painter_;
    QColor background_;
    QColor penColour_;
    // Until a window is set, user units are pixels.
    float left_ = 0.0F;
    float top_ = 0.0F;
    float right_;
    float bottom_;
};
