#include "cli/svg_plot.h"

#include "core/number_format.h"
#include "core/xml_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The longer side of the plotting area, in pixels; the shorter follows from the points.
constexpr double kPlotSize = 1000.0;
// The space above the plotting area for the title and the counts, and below it for the labels
// of the chord axis.
constexpr double kHeader = 52.0;
constexpr double kFooter = 24.0;
// A narrow plotting area is centred in a picture at least this wide, so the title has room.
constexpr double kMinWidth = 480.0;
// The blank around the points, as a share of the larger extent of the points.
constexpr double kMarginShare = 0.05;
// Marker radii in pixels: the input points larger, so a new point on an input point shows.
constexpr double kInputRadius = 3.0;
constexpr double kNewRadius = 1.5;

std::string pixels(double value) {
    return formatFixed(value, 3);
}

// Maps a point to the picture: x to the right and y upward, one scale for both.
struct Frame {
    double left = 0.0;   // pixel column of x = xmin - margin
    double top = 0.0;    // pixel row of y = ymax + margin
    double xmin = 0.0;   // less the margin
    double ymax = 0.0;   // plus the margin
    double scale = 0.0;  // pixels per unit of the chord
    double width = 0.0;  // of the whole picture
    double height = 0.0; // of the whole picture

    [[nodiscard]] double column(double x) const { return left + (x - xmin) * scale; }
    [[nodiscard]] double row(double y) const { return top + (ymax - y) * scale; }
};

bool frameOf(const AirfoilPlot& plot, Frame& frame) {
    // The chord axis from (0, 0) to (1, 0) is always in the picture.
    double xmin = 0.0;
    double xmax = 1.0;
    double ymin = 0.0;
    double ymax = 0.0;
    for (const auto* points : {&plot.input, &plot.respaced}) {
        for (const PlotPoint& p : *points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return false;
            }
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }
    const double margin = kMarginShare * std::max(xmax - xmin, ymax - ymin);
    const double spanX = (xmax - xmin) + 2.0 * margin;
    const double spanY = (ymax - ymin) + 2.0 * margin;
    const double scale = std::min(kPlotSize / spanX, kPlotSize / spanY);
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || !(scale > 0.0) || !std::isfinite(scale)) {
        return false;
    }
    const double plotWidth = spanX * scale;
    frame.width = std::max(plotWidth, kMinWidth);
    frame.height = kHeader + spanY * scale + kFooter;
    frame.left = (frame.width - plotWidth) / 2.0;
    frame.top = kHeader;
    frame.xmin = xmin - margin;
    frame.ymax = ymax + margin;
    frame.scale = scale;
    return true;
}

// One set of points: the line through them in order, then a circle at each.
void appendPoints(std::string& svg, const char* id, const char* colour, double radius,
                  const std::vector<PlotPoint>& points, const Frame& frame) {
    svg += "<g id=\"";
    svg += id;
    svg += "\" fill=\"none\" stroke=\"";
    svg += colour;
    svg += "\" stroke-width=\"1\">\n";
    if (points.size() > 1) {
        svg += "<polyline points=\"";
        for (std::size_t i = 0; i < points.size(); ++i) {
            svg += (i == 0 ? "" : " ") + pixels(frame.column(points[i].x)) + "," +
                   pixels(frame.row(points[i].y));
        }
        svg += "\"/>\n";
    }
    for (const PlotPoint& p : points) {
        svg += "<circle cx=\"" + pixels(frame.column(p.x)) + "\" cy=\"" + pixels(frame.row(p.y)) +
               "\" r=\"" + pixels(radius) + "\"/>\n";
    }
    svg += "</g>\n";
}

} // namespace

AirfoilPlot plotOf(const Respacing& respacing) {
    return {respacing.worked.title, respacing.worked.points, respacing.respaced.points};
}

Result<std::string> formatAirfoilPlot(const AirfoilPlot& plot) {
    Frame frame;
    if (!frameOf(plot, frame)) {
        return Result<std::string>::failure("the points cannot be drawn: a coordinate is not "
                                            "finite or the points spread too far");
    }
    std::string svg;
    const std::string title = xmlText(plot.title);
    const std::string width = pixels(frame.width);
    const std::string height = pixels(frame.height);

    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"sans-serif\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"12\" y=\"22\" font-size=\"16\">" + title + "</text>\n";
    svg += "<text x=\"12\" y=\"42\" font-size=\"13\">" +
           counted(plot.input.size(), "input point", "input points") + " (red), " +
           counted(plot.respaced.size(), "new point", "new points") + " (blue)</text>\n";

    // The chord axis: y = 0 from x = 0 to x = 1, with a tick and a label at either end.
    const std::string axisRow = pixels(frame.row(0.0));
    const std::string tickTop = pixels(frame.row(0.0) - 5.0);
    const std::string tickBottom = pixels(frame.row(0.0) + 5.0);
    const std::string labelRow = pixels(frame.row(0.0) + 18.0);
    svg += "<g id=\"chord-axis\" stroke=\"#969696\" stroke-width=\"1\">\n";
    svg += "<line x1=\"" + pixels(frame.column(0.0)) + "\" y1=\"" + axisRow + "\" x2=\"" +
           pixels(frame.column(1.0)) + "\" y2=\"" + axisRow + "\"/>\n";
    for (const double x : {0.0, 1.0}) {
        const std::string column = pixels(frame.column(x));
        svg += "<line x1=\"" + column + "\" y1=\"" + tickTop + "\" x2=\"" + column + "\" y2=\"" +
               tickBottom + "\"/>\n";
        svg += "<text x=\"" + column + "\" y=\"" + labelRow +
               "\" stroke=\"none\" fill=\"#606060\" font-size=\"12\" text-anchor=\"middle\">" +
               (x == 0.0 ? "0" : "1") + "</text>\n";
    }
    svg += "</g>\n";

    // Blue first, so the input points lie on top where the two meet, as in the window.
    appendPoints(svg, "new-points", "#0000ff", kNewRadius, plot.respaced, frame);
    appendPoints(svg, "input-points", "#ff0000", kInputRadius, plot.input, frame);
    svg += "</svg>\n";
    return svg;
}
