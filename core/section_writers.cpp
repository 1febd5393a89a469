/*
 * Turns an airfoil's points into the whole text of a CSV, DXF or SVG file, or into a Failure that
 * names the format. The points are checked to be finite before any number is written, because
 * formatShortest takes finite values only. DXF and SVG also go through outlineOf, which drops a
 * repeated closing point, since both formats close the outline themselves.
 */
#include "core/section_writers.h"

#include "core/number_format.h"
#include "core/xml_text.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace {

// The outline's line width as a share of the larger side of the points' box.
constexpr double kLineShare = 0.001;
// The longest layer name R12 takes.
constexpr std::size_t kLongestLayerName = 31;

// Stops at the first bad point and counts from 1 in the message: index 61 is reported as point 62.
Status checkFinite(const std::vector<Point>& points, std::string_view format) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return Status::failure("New point " + std::to_string(i + 1) +
                                   " is not a finite number and cannot be written to the " +
                                   std::string(format) + " file");
        }
    }
    return Status::success();
}

// The points of a closed outline: a last point equal to the first is left out. Refuses fewer
// than two points, which draw no line.
Result<std::vector<Point>> outlineOf(const std::vector<Point>& points, std::string_view format) {
    if (Status finite = checkFinite(points, format); !finite) {
        return finite.failure();
    }
    std::vector<Point> outline = points;
    // The size test keeps front() and back() off an empty list. A, B, C, A becomes A, B, C; A, A
    // becomes A alone and is refused below.
    if (outline.size() > 1 && outline.back() == outline.front()) {
        outline.pop_back();
    }
    if (outline.size() < 2) {
        return Result<std::vector<Point>>::failure(
            "The new points lie at fewer than two places; a " + std::string(format) +
            " outline needs two at least");
    }
    return outline;
}

// The ranges are plain ASCII, so the bytes of an accented letter in UTF-8 count as a gap in
// layerName.
bool isLayerCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
           c == '-' || c == '_';
}

// One group of a DXF file: the code right-aligned in three columns over its value.
void group(std::string& dxf, int code, std::string_view value) {
    const std::string number = std::to_string(code);
    // Code 0 becomes "  0" and 62 becomes " 62"; the size test keeps the unsigned subtraction from
    // wrapping for codes of more than three digits.
    dxf.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
    dxf += number;
    dxf += '\n';
    dxf += value;
    dxf += '\n';
}

// Takes the coordinates; flags and counts are passed as text and so reach the overload above
// unchanged.
void group(std::string& dxf, int code, double value) {
    group(dxf, code, formatShortest(value));
}

} // namespace

Result<std::string> formatCsv(const Airfoil& airfoil) {
    if (Status finite = checkFinite(airfoil.points, "CSV"); !finite) {
        return finite.failure();
    }
    // The points are written as they stand, a repeated closing point included; an empty list gives
    // the heading line alone.
    std::string csv = "x,y\n";
    for (const Point& p : airfoil.points) {
        csv += formatShortest(p.x) + "," + formatShortest(p.y) + "\n";
    }
    return csv;
}

// Each run of other characters between two kept ones becomes one underscore, with none at the
// start or end: "NACA 0012 (mod)" gives "NACA_0012_mod". A title with no usable character gives
// layer "0".
std::string layerName(const std::string& title) {
    std::string name;
    bool gap = false;
    for (const char c : title) {
        if (name.size() == kLongestLayerName) {
            break;
        }
        if (isLayerCharacter(c)) {
            // The underscore is added only if the character after it still fits. At 29 characters
            // both go in and make 31; at 30 the underscore is left out and the character follows
            // directly.
            if (gap && !name.empty() && name.size() + 1 < kLongestLayerName) {
                name += '_';
            }
            gap = false;
            name += c;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "0" : name;
}

Result<std::string> formatDxf(const Airfoil& airfoil) {
    const Result<std::vector<Point>> outline = outlineOf(airfoil.points, "DXF");
    if (!outline) {
        return outline.failure();
    }
    const std::string layer = layerName(airfoil.title);
    // outlineOf has made sure of at least two points, so the box is never taken of an empty list.
    const Box box = boundsOf(*outline);
    std::string dxf;
    group(dxf, 0, "SECTION");
    group(dxf, 2, "HEADER");
    group(dxf, 9, "$ACADVER");
    // AC1009 marks the file as R12, whose limit on layer names layerName keeps.
    group(dxf, 1, "AC1009");
    group(dxf, 9, "$EXTMIN");
    group(dxf, 10, box.minX);
    group(dxf, 20, box.minY);
    group(dxf, 30, 0.0);
    group(dxf, 9, "$EXTMAX");
    group(dxf, 10, box.maxX);
    group(dxf, 20, box.maxY);
    group(dxf, 30, 0.0);
    group(dxf, 0, "ENDSEC");

    // The one line type and the one layer the polyline uses.
    group(dxf, 0, "SECTION");
    group(dxf, 2, "TABLES");
    group(dxf, 0, "TABLE");
    group(dxf, 2, "LTYPE");
    group(dxf, 70, "1");
    group(dxf, 0, "LTYPE");
    group(dxf, 2, "CONTINUOUS");
    group(dxf, 70, "0");
    group(dxf, 3, "Solid line");
    group(dxf, 72, "65");
    group(dxf, 73, "0");
    group(dxf, 40, 0.0);
    group(dxf, 0, "ENDTAB");
    group(dxf, 0, "TABLE");
    group(dxf, 2, "LAYER");
    group(dxf, 70, "1");
    group(dxf, 0, "LAYER");
    // The same string must stand in group 8 of the polyline, its vertices and SEQEND, or they
    // would refer to a layer this table does not define.
    group(dxf, 2, layer);
    group(dxf, 70, "0");
    group(dxf, 62, "7");
    group(dxf, 6, "CONTINUOUS");
    group(dxf, 0, "ENDTAB");
    group(dxf, 0, "ENDSEC");

    group(dxf, 0, "SECTION");
    group(dxf, 2, "ENTITIES");
    group(dxf, 0, "POLYLINE");
    group(dxf, 8, layer);
    // Announces that VERTEX entities follow; SEQEND ends their list.
    group(dxf, 66, "1");
    group(dxf, 10, 0.0);
    group(dxf, 20, 0.0);
    group(dxf, 30, 0.0);
    group(dxf, 70, "1"); // closed
    for (const Point& p : *outline) {
        group(dxf, 0, "VERTEX");
        group(dxf, 8, layer);
        group(dxf, 10, p.x);
        group(dxf, 20, p.y);
        group(dxf, 30, 0.0);
    }
    group(dxf, 0, "SEQEND");
    group(dxf, 8, layer);
    group(dxf, 0, "ENDSEC");
    group(dxf, 0, "EOF");
    return dxf;
}

Result<std::string> formatSvgOutline(const Airfoil& airfoil, bool millimetres) {
    const Result<std::vector<Point>> outline = outlineOf(airfoil.points, "SVG");
    if (!outline) {
        return outline.failure();
    }
    const Box box = boundsOf(*outline);
    const double line = kLineShare * box.size();
    // Finite points can still span an infinite box: x from -1e308 to 1e308 is wider than the
    // largest double. This must come before the sizes are formatted.
    if (!std::isfinite(box.size()) || !std::isfinite(box.size() + 2.0 * line)) {
        return Result<std::string>::failure(
            "The new points spread too far for the numbers of an SVG file");
    }
    // y upward: the picture's rows run down, so every y is written negated (which is exact).
    const std::string width = formatShortest(box.width() + 2.0 * line);
    // One line width is added on each side, so the half of the stroke outside the outline is not
    // cut off. A larger side of 100 gives a line of 0.1 and a picture side of 100.2.
    const std::string height = formatShortest(box.height() + 2.0 * line);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // Width and height repeat the viewBox numbers, so one unit of the coordinates measures one
    // millimetre.
    if (millimetres) {
        svg += " width=\"" + width + "mm\" height=\"" + height + "mm\"";
    }
    // After the negation the highest point has the smallest y, so the top edge comes from maxY: 8
    // with a line of 0.1 gives -8.1.
    svg += " viewBox=\"" + formatShortest(box.minX - line) + " " +
           formatShortest(-box.maxY - line) + " " + width + " " + height + "\">\n";
    svg += "<title>" + xmlText(airfoil.title) + "</title>\n";
    svg += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"" + formatShortest(line) +
           "\" stroke-linejoin=\"round\" d=\"";
    for (std::size_t i = 0; i < outline->size(); ++i) {
        const Point& p = (*outline)[i];
        svg += (i == 0 ? "M " : " L ") + formatShortest(p.x) + " " + formatShortest(-p.y);
    }
    // Z draws the last side back to the first point, which is why the outline must not repeat it.
    svg += " Z\"/>\n</svg>\n";
    return svg;
}
