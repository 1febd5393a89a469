#pragma once

#include "core/status.h"

#include <string>
#include <string_view>
#include <vector>

// A picture of one respacing as a plain SVG document: the input points in red and the new
// points in blue, each joined in order by a line with a small circle at every point, drawn to
// scale (one length per unit in x and in y) over the chord axis from x = 0 to x = 1, under the
// airfoil's title and the two counts. Standard library only.

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
};

struct AirfoilPlot {
    std::string title;               // the title as read from the file, any bytes
    std::vector<PlotPoint> input;    // drawn in red, on top
    std::vector<PlotPoint> respaced; // drawn in blue
};

// The plot of the airfoil in the shared state after a Calculate: the title, the input points
// 1 to N as the run left them (leading edge moved to x = 0) and the new points 1 to the whole
// part of NI.
AirfoilPlot plotOfCurrentAirfoil();

// Writes the SVG document of plot into svg. Fails, leaving svg empty, when a coordinate is not
// finite or the points spread too far for the picture's numbers.
Status formatAirfoilPlot(const AirfoilPlot& plot, std::string& svg);

// Text for an XML document: valid UTF-8 is kept, & < > " ' become entities, any other byte of
// 0xA0 to 0xFF is read as Latin-1 (the usual encoding of older coordinate files), and a byte
// or character that XML cannot hold (control characters, stray bytes of 0x80 to 0x9F, U+FFFE,
// U+FFFF) becomes U+FFFD. A tab becomes a blank.
std::string xmlText(std::string_view bytes);
