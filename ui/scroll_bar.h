#pragma once

#include <QScrollBar>

// A scrollbar whose Change notification follows each change of its position: an arrow (the
// small step), a click in the track (the large step), the release of a dragged thumb, or a call
// of setPosition with a different value. Change is delivered at once, inside the call that
// moved the bar, before that call returns. It never comes while the thumb is being dragged, nor
// when setPosition is given the position the bar already has.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    struct Settings {
        int minimum;
        int maximum;
        int smallStep;
        int largeStep;
        int position;
    };

    ScrollBar(Qt::Orientation orientation, const Settings& settings, QWidget* parent = nullptr);

    [[nodiscard]] int position() const { return value(); }
    void setPosition(int position) { setValue(position); }

signals:
    void Change();

protected:
    // With the keyboard: Right and Down take the small step up, Left and Up the small step down,
    // Page Down and Page Up the large step, Home and End go to the ends of the range.
    void keyPressEvent(QKeyEvent* event) override;
    // Each notch of the wheel (120 eighths of a degree, summed over the events of a fine
    // wheel) is one small step, with its Change as after an arrow: forward (up) and to the left
    // go down the range, as Qt's bars go. Nothing while the thumb is held.
    void wheelEvent(QWheelEvent* event) override;
    // With the focus, a dotted frame inside the thumb.
    void paintEvent(QPaintEvent* event) override;

private:
    int wheelTurned_ = 0; // eighths of a degree not yet taken as a notch
};
