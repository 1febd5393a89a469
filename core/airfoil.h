#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

// The limits of the program, written once.
namespace limits {
// The most new points the respacing along x makes and the window shows (the size of their
// point tables). The spacing along the contour makes more, and the writers write as many points
// as the readers read back (kMaxInputPoints).
inline constexpr int kMaxPoints = 1000;
// The most points a coordinate file holds as it is read: exports of CAD programs and scanners
// run to tens of thousands. Each respacing then takes what its method takes.
inline constexpr int kMaxInputPoints = 100000;
// The number of new points unless the user asks for another.
inline constexpr int kDefaultNewPoints = 51;
} // namespace limits

// The program's mark, put after the title of every respaced airfoil.
inline constexpr const char* kTitleMark = "(tavelo)";

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Points as vectors in the plane, for the geometry of the curves, the checks and the panels.
inline Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Point a) {
    return std::hypot(a.x, a.y);
}

// The smallest box that holds some points (none: the box of the origin).
struct Box {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    [[nodiscard]] double width() const { return maxX - minX; }
    [[nodiscard]] double height() const { return maxY - minY; }
    // The larger of the two sides.
    [[nodiscard]] double size() const { return std::max(width(), height()); }
};

inline Box boundsOf(std::span<const Point> points) {
    if (points.empty()) {
        return {};
    }
    Box box{points.front().x, points.front().x, points.front().y, points.front().y};
    for (const Point& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// One airfoil contour as a value: its title and its points in contour order, from one trailing
// edge over one surface to the leading edge and back over the other surface to the other
// trailing edge. A reader fills lines with the line of the file on which each point stands
// (lines[i] for points[i]), so that a message about a point can name its line; an airfoil that
// was not read from a file (a respaced one, one made in memory) leaves lines empty.
struct Airfoil {
    std::string title;
    std::vector<Point> points;
    std::vector<long> lines;

    // The line of points[index] in the file, or 0 when it is not known.
    [[nodiscard]] long lineOf(std::size_t index) const {
        return index < lines.size() ? lines[index] : 0;
    }
};
