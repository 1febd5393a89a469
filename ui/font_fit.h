#pragma once

#include <QFont>
#include <QString>
#include <vector>

// A text that must fit in a given width, in pixels.
struct TextBox {
    QString text;
    int width;
};

// The font, made smaller in steps of a quarter point when needed, at which every text fits its
// width. The controls have fixed sizes, and a system font wider than the one they were laid out
// for would otherwise cut their texts off. Never goes below 6 points.
QFont fitFont(QFont font, const std::vector<TextBox>& boxes);
