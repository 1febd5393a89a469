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

// The SVG document of plot. Fails when a coordinate is not finite or the points spread too far
// for the picture's numbers.
Result<std::string> formatAirfoilPlot(const AirfoilPlot& plot);
