/*
 * Takes a quarter point off the font until the widest text fits its box, or stops at the 6-point
 * floor, where a text may still be too wide.
 */
#include "ui/font_fit.h"

#include <QFontInfo>
#include <QFontMetrics>

QFont fitFont(QFont font, const std::vector<TextBox>& boxes) {
    constexpr double smallest = 6.0;
    auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        for (const TextBox& box : boxes) {
            if (metrics.horizontalAdvance(box.text) > box.width) {
                return false;
            }
        }
        return true;
    };
    // Such a font reports -1 points, which would end the loop below before its first step.
    if (font.pointSizeF() <= 0.0) { // a font given in pixels
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    }
    while (!fits(font) && font.pointSizeF() - 0.25 >= smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    return font;
}
