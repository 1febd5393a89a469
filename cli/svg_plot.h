#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "respacing/respace.h"

#include <string>
#include <string_view>
#include <vector>

// A picture of one respacing as a plain SVG document: the input points in red and the new
// points in blue, each joined in order by a line with a small circle at every point, drawn to
// scale (one length per unit in x and in y) over the chord axis from x = 0 to x = 1, under the
// airfoil's title and the two counts. Standard library only.

using PlotPoint = ::Point;

struct AirfoilPlot {
    std::string title;               // the title as read from the file, any bytes
    std::vector<PlotPoint> input;    // drawn in red, on top
    std::vector<PlotPoint> respaced; // drawn in blue
};

// The plot of a respacing: the input's title, the input points as the method left them
// (leading edge moved to x = 0, or normalized) and the new points.
AirfoilPlot plotOf(const Respacing& respacing);

// Writes the SVG document of plot into svg. Fails, leaving svg empty, when a coordinate is not
// finite or the points spread too far for the picture's numbers.
Status formatAirfoilPlot(const AirfoilPlot& plot, std::string& svg);

// Text for an XML document: valid UTF-8 is kept, & < > " ' become entities, any other byte of
// 0xA0 to 0xFF is read as Latin-1 (the usual encoding of older coordinate files), and a byte
// or character that XML cannot hold (control characters, stray bytes of 0x80 to 0x9F, U+FFFE,
// U+FFFF) becomes U+FFFD. A tab becomes a blank.
std::string xmlText(std::string_view bytes);
