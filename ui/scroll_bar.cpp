#include "ui/scroll_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <cstdlib>

namespace {
// Some styles make a click in the track jump the thumb to the spot; this bar always takes the
// large step towards it instead.
class TrackStepStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, const Settings& settings, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setRange(settings.minimum, settings.maximum);
    setSingleStep(settings.smallStep);
    setPageStep(settings.largeStep);
    setValue(settings.position);
    // Without tracking the value, and with it valueChanged, moves only when a drag ends.
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    auto* style = new TrackStepStyle;
    style->setParent(this);
    setStyle(style);
    // valueChanged comes synchronously from setValue and from every triggered action, and only
    // when the value differs from the one the bar had.
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::Change);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    // QScrollBar inverts its keys along with its wheel; a bar that has the focus itself wants
    // the keys to follow the direction of the bar.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (isSliderDown()) {
        return;
    }
    const QPoint turned = event->angleDelta();
    const bool sideways = std::abs(turned.x()) > std::abs(turned.y());
    // A horizontal bar takes the upright wheel too, but not a turn that goes both ways.
    if (orientation() == Qt::Horizontal && !sideways && turned.x() != 0) {
        return;
    }
    // The same sense as Qt's bars: forward (up) and to the left go down the range.
    const int delta = sideways ? turned.x() : turned.y();
    if ((delta > 0 && wheelTurned_ < 0) || (delta < 0 && wheelTurned_ > 0)) {
        wheelTurned_ = 0; // turned back: the part of a notch the other way is forgotten
    }
    wheelTurned_ += delta;
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    while (wheelTurned_ >= notch) {
        wheelTurned_ -= notch;
        triggerAction(SliderSingleStepSub);
    }
    while (wheelTurned_ <= -notch) {
        wheelTurned_ += notch;
        triggerAction(SliderSingleStepAdd);
    }
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const QRect frame = thumb.adjusted(2, 2, -3, -3);
    if (frame.width() < 1 || frame.height() < 1) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}
