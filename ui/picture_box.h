#pragma once

#include <QImage>
#include <QWidget>

// A drawing surface on the window: it keeps its picture in an image of its own size, so what
// was drawn survives the window being covered, minimised and restored. It shows only its
// background until something is drawn. With the keyboard focus it shows a dotted frame at its
// inner edge, over the picture but never in it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QSize size, QColor background, QWidget* parent = nullptr);

    [[nodiscard]] QColor background() const { return background_; }
    // The kept picture. Draw on it with an ImageSurface, then call pictureChanged().
    QImage& picture() { return picture_; }
    [[nodiscard]] const QImage& picture() const { return picture_; }
    void pictureChanged() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QImage picture_;
};
