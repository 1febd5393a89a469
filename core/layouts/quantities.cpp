// Tables that are not airfoil coordinates although their columns read as points: columns
// named for other quantities (XFOIL's pressure distribution "#  x  Cp", a polar's "alpha CL
// CD"), and values that no airfoil has (pressure coefficients over x, without a header).
#include "core/layouts/layouts.h"
#include "core/number_format.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace layouts {

namespace {

// What a column name stands for.
enum class Quantity {
    Coordinate,
    Depth, // z: a third coordinate, of a point in space
    Pressure,
    Friction,
    Polar,
    BoundaryLayer,
    Velocity,
    Unknown
};

struct Name {
    std::string_view name; // lower case
    Quantity quantity;
};

constexpr std::array kNames = {
    Name{"x", Quantity::Coordinate},
    Name{"y", Quantity::Coordinate},
    Name{"z", Quantity::Depth},
    Name{"x/c", Quantity::Coordinate},
    Name{"y/c", Quantity::Coordinate},
    Name{"z/c", Quantity::Depth},
    Name{"xc", Quantity::Coordinate},
    Name{"yc", Quantity::Coordinate},
    Name{"xu", Quantity::Coordinate},
    Name{"yu", Quantity::Coordinate},
    Name{"xl", Quantity::Coordinate},
    Name{"yl", Quantity::Coordinate},
    Name{"x_u", Quantity::Coordinate},
    Name{"y_u", Quantity::Coordinate},
    Name{"x_l", Quantity::Coordinate},
    Name{"y_l", Quantity::Coordinate},
    Name{"x_upper", Quantity::Coordinate},
    Name{"y_upper", Quantity::Coordinate},
    Name{"x_lower", Quantity::Coordinate},
    Name{"y_lower", Quantity::Coordinate},
    Name{"yupper", Quantity::Coordinate},
    Name{"ylower", Quantity::Coordinate},
    Name{"s", Quantity::Coordinate},
    Name{"s/c", Quantity::Coordinate},
    Name{"cp", Quantity::Pressure},
    Name{"cpi", Quantity::Pressure},
    Name{"cpv", Quantity::Pressure},
    Name{"cp_inv", Quantity::Pressure},
    Name{"cp_visc", Quantity::Pressure},
    Name{"cpinv", Quantity::Pressure},
    Name{"cpvisc", Quantity::Pressure},
    Name{"cp_i", Quantity::Pressure},
    Name{"cp_v", Quantity::Pressure},
    Name{"cf", Quantity::Friction},
    Name{"alpha", Quantity::Polar},
    Name{"alfa", Quantity::Polar},
    Name{"aoa", Quantity::Polar},
    Name{"cl", Quantity::Polar},
    Name{"cd", Quantity::Polar},
    Name{"cdp", Quantity::Polar},
    Name{"cdf", Quantity::Polar},
    Name{"cdv", Quantity::Polar},
    Name{"cm", Quantity::Polar},
    Name{"cn", Quantity::Polar},
    Name{"ct", Quantity::Polar},
    Name{"cl/cd", Quantity::Polar},
    Name{"l/d", Quantity::Polar},
    Name{"re", Quantity::Polar},
    Name{"mach", Quantity::Polar},
    Name{"top_xtr", Quantity::Polar},
    Name{"bot_xtr", Quantity::Polar},
    Name{"top_itr", Quantity::Polar},
    Name{"bot_itr", Quantity::Polar},
    Name{"ue/vinf", Quantity::BoundaryLayer},
    Name{"ue", Quantity::BoundaryLayer},
    Name{"dstar", Quantity::BoundaryLayer},
    Name{"theta", Quantity::BoundaryLayer},
    Name{"h", Quantity::BoundaryLayer},
    Name{"ctau", Quantity::BoundaryLayer},
    Name{"v/vinf", Quantity::Velocity},
    Name{"q/qinf", Quantity::Velocity},
    Name{"u/uinf", Quantity::Velocity},
};

// What a word of a header names: its letters in lower case, a leading minus ("-Cp") and a unit
// after it in brackets or parentheses ("x(mm)", "x [m]") left out.
Quantity quantityOf(std::string_view word) {
    if (!word.empty() && word.front() == '-') {
        word.remove_prefix(1);
    }
    if (const std::size_t unit = word.find_first_of("([");
        unit != std::string_view::npos && unit > 0 && (word.back() == ')' || word.back() == ']')) {
        word = word.substr(0, unit);
    }
    std::string lower;
    for (const char c : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Name& name : kNames) {
        if (name.name == lower) {
            return name.quantity;
        }
    }
    return Quantity::Unknown;
}

std::string_view whatItHolds(Quantity quantity) {
    switch (quantity) {
    case Quantity::Depth:
        return "points in space, x, y and z";
    case Quantity::Pressure:
        return "pressure coefficients";
    case Quantity::Friction:
        return "skin-friction coefficients";
    case Quantity::Polar:
        return "a polar";
    case Quantity::BoundaryLayer:
        return "a boundary-layer table";
    case Quantity::Velocity:
        return "velocities";
    default:
        return "other quantities";
    }
}

std::vector<std::string_view> headerWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !separator(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

} // namespace

std::optional<std::string> namedQuantities(const Text& text) {
    for (const Row& row : text.rows) {
        if (row.kind == RowKind::Numbers || row.kind == RowKind::DecimalComma) {
            break; // the points begin
        }
        if (row.kind != RowKind::Text && row.kind != RowKind::Comment) {
            continue;
        }
        std::string_view header = row.text;
        while (!header.empty() && (header.front() == '#' || header.front() == '!' ||
                                   header.front() == ' ' || header.front() == '\t')) {
            header.remove_prefix(1);
        }
        const std::vector<std::string_view> words = headerWords(header);
        if (words.size() < 2) {
            continue;
        }
        Quantity other = Quantity::Coordinate;
        bool allNamed = true;
        for (std::string_view word : words) {
            if ((word.front() == '(' || word.front() == '[') &&
                (word.back() == ')' || word.back() == ']')) {
                continue; // a unit: "(-)", "[mm]"
            }
            const Quantity quantity = quantityOf(word);
            if (quantity == Quantity::Unknown) {
                allNamed = false;
                break;
            }
            if (quantity != Quantity::Coordinate && other == Quantity::Coordinate) {
                other = quantity;
            }
        }
        if (allNamed && other != Quantity::Coordinate) {
            return atLine(row.line) + "the columns are named '" + shown(header) +
                   "': " + std::string(whatItHolds(other)) + ", not airfoil coordinates x and y";
        }
    }
    return std::nullopt;
}

Status checkCoordinateValues(const Airfoil& airfoil) {
    const std::vector<Point>& points = airfoil.points;
    if (points.empty()) {
        return Status::success();
    }
    // The first lowest and the first highest point; their y is kept at hand rather than loaded
    // again for every point.
    std::size_t lowest = 0;
    std::size_t highest = 0;
    double low = points.front().y;
    double high = points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double y = points[i].y;
        if (y < low) {
            low = y;
            lowest = i;
        }
        if (y > high) {
            high = y;
            highest = i;
        }
    }
    const Box box = boundsOf(points);
    // A section is never thicker than its chord; the thickest of the database is two thirds of
    // it. A little more than the chord is let through, for a circle rounded in its last digit.
    // Nor does a section thicker than half its chord reach its highest or lowest point at the
    // leading edge (in the database, those that do are at most 0.28 chords thick), where
    // pressure coefficients peak at the stagnation point.
    const auto atLeadingEdge = [&](std::size_t i) {
        return points[i].x - box.minX <= 0.05 * box.width();
    };
    const bool tall = box.height() > 1.001 * box.width();
    const bool peaked =
        box.height() > 0.5 * box.width() && (atLeadingEdge(highest) || atLeadingEdge(lowest));
    if (!tall && !peaked) {
        return Status::success();
    }
    const auto at = [&](std::size_t i) {
        const long line = airfoil.lineOf(i);
        return line > 0 ? " on line " + std::to_string(line) : std::string();
    };
    const std::size_t named = peaked && !atLeadingEdge(highest) ? lowest : highest;
    return Status::failure(
        atLine(airfoil.lineOf(named)) + "y runs from " + formatGeneral(points[lowest].y) +
        at(lowest) + " to " + formatGeneral(points[highest].y) + at(highest) +
        (tall ? ", farther than x runs (from " : ", more than half as far as x runs (from ") +
        formatGeneral(box.minX) + " to " + formatGeneral(box.maxX) + ")" +
        (tall ? "" : ", and peaks at the leading edge") +
        ": values no airfoil has; the columns hold something else over x, such as pressure "
        "coefficients (Cp)");
}

} // namespace layouts
