// The layouts that announce themselves in header lines: OpenVSP .af files and OpenFAST
// AirfoilInfo coordinate files.
#include "core/layouts/columns.h"
#include "core/layouts/layouts.h"
#include "core/number_format.h"

#include <cmath>

namespace layouts {

namespace {

constexpr std::string_view kPointNumbers = "two, x and y";

// The index of the first row, among the first few that are neither blank nor comments, that
// holds the label; kNone when there is none.
std::size_t findLabel(const Text& text, std::string_view label, int within) {
    int seen = 0;
    for (std::size_t i = 0; i < text.rows.size() && seen < within; ++i) {
        if (text.rows[i].isSkipped()) {
            continue;
        }
        ++seen;
        if (labelled(text.rows[i], label)) {
            return i;
        }
    }
    return kNone;
}

std::size_t nextRow(const Text& text, std::size_t from) {
    while (from < text.rows.size() && text.rows[from].isSkipped()) {
        ++from;
    }
    return from;
}

bool isCount(double value) {
    return std::floor(value) == value && value >= 0.0 && value <= limits::kMaxInputPoints;
}

std::vector<const Row*> flattened(const Data& data) {
    std::vector<const Row*> rows;
    for (const auto& block : data.blocks) {
        rows.insert(rows.end(), block.begin(), block.end());
    }
    return rows;
}

} // namespace

// OpenVSP: a header line, the name, "0  Sym Flag (0 - No, 1 - Yes)", "N  Num Pnts Upper", with
// Sym Flag 0 "M  Num Pnts Lower", then the upper and (Sym Flag 0) the lower surface, each from
// the leading edge to the trailing edge. With Sym Flag 1 the lower surface is the upper one
// mirrored in y = 0.
bool isVspAf(const Text& text) {
    return findLabel(text, "Sym Flag", 6) != kNone;
}

Result<Reading> readVspAf(const Text& text) {
    if (!isVspAf(text)) {
        return notThisLayout();
    }
    const std::size_t flagAt = findLabel(text, "Sym Flag", 6);
    const Row& flagRow = text.rows[flagAt];
    const double flag = *labelled(flagRow, "Sym Flag");
    if (flag != 0.0 && flag != 1.0) {
        return Result<Reading>::failure(atLine(flagRow.line) + "Sym Flag " + formatGeneral(flag) +
                                        ", where 0 or 1 belongs");
    }
    const bool symmetric = flag == 1.0;
    std::size_t at = nextRow(text, flagAt + 1);
    double counts[2] = {0.0, 0.0};
    for (int surface = 0; surface < (symmetric ? 1 : 2); ++surface) {
        const char* label = surface == 0 ? "Num Pnts Upper" : "Num Pnts Lower";
        const auto count =
            at < text.rows.size() ? labelled(text.rows[at], label) : std::optional<double>();
        const long line = at < text.rows.size() ? text.rows[at].line : flagRow.line + 1;
        if (!count) {
            return Result<Reading>::failure(
                atLine(line) + "'" +
                (at < text.rows.size() ? shown(text.rows[at].text) : std::string()) +
                "' where the count '" + label + "' belongs");
        }
        if (!isCount(*count) || *count < 2) {
            return Result<Reading>::failure(
                atLine(line) + label + " " + formatGeneral(*count) + ", where a count of 2 to " +
                std::to_string(limits::kMaxInputPoints) + " points belongs");
        }
        counts[surface] = *count;
        at = nextRow(text, at + 1);
    }
    const std::size_t first = firstNumbers(text, at);
    if (first == kNone) {
        return Result<Reading>::failure("The file holds its counts and no points");
    }
    if (Status status = checkPrelude(text, at, first); !status) {
        return status.failure();
    }
    Result<Data> data = dataFrom(text, first, 2, kPointNumbers);
    if (!data) {
        return data.failure();
    }
    const std::vector<const Row*> rows = flattened(*data);
    const auto upperSize = static_cast<std::size_t>(counts[0]);
    const std::size_t wanted = upperSize + static_cast<std::size_t>(counts[1]);
    if (rows.size() != wanted) {
        return Result<Reading>::failure(
            atLine(rows.size() < wanted ? rows.back()->line : rows[wanted]->line) + "the file " +
            (rows.size() < wanted ? "ends after " : "goes on after ") +
            counted(std::min(rows.size(), wanted), "point", "points") + ", where the counts " +
            (symmetric ? "announce " + formatGeneral(counts[0]) + " upper points"
                       : "announce " + formatGeneral(counts[0]) + " upper and " +
                             formatGeneral(counts[1]) + " lower points"));
    }
    const std::vector<LinedPoint> all = linedPoints(rows);
    const std::vector<LinedPoint> upper(all.begin(),
                                        all.begin() + static_cast<std::ptrdiff_t>(upperSize));
    std::vector<LinedPoint> lower(all.begin() + static_cast<std::ptrdiff_t>(upperSize), all.end());
    if (symmetric) {
        for (const LinedPoint& p : upper) {
            lower.push_back({{p.point.x, -p.point.y}, p.line});
        }
    }
    Reading reading;
    // The name stands on the line before the Sym Flag; the first line names the kind of file.
    for (std::size_t i = flagAt; i-- > 0;) {
        if (!text.rows[i].isSkipped()) {
            if (text.rows[i].kind == RowKind::Text) {
                reading.airfoil.title = std::string(text.rows[i].text);
            }
            break;
        }
    }
    reading.decidingLine = flagRow.line;
    if (Status status = joinSurfaces(upper, lower, reading.airfoil); !status) {
        return status.failure();
    }
    if (Status status = checkPointCount(reading.airfoil.points.size()); !status) {
        return status.failure();
    }
    return reading;
}

// OpenFAST AirfoilInfo: "N  NumCoords  ! ...", comment lines, the airfoil's reference point,
// comment lines, then N - 1 points of the contour in Selig order. The reference point (the
// aerodynamic centre) is no point of the contour.
bool isAirfoilInfo(const Text& text) {
    for (const Row& row : text.rows) {
        if (row.kind == RowKind::Text && labelled(row, "NumCoords")) {
            return true;
        }
    }
    return false;
}

Result<Reading> readAirfoilInfo(const Text& text) {
    if (!isAirfoilInfo(text)) {
        return notThisLayout();
    }
    std::size_t at = 0;
    while (!labelled(text.rows[at], "NumCoords")) {
        ++at;
    }
    const Row& countRow = text.rows[at];
    const double count = *labelled(countRow, "NumCoords");
    if (count == 0.0) {
        return Result<Reading>::failure(atLine(countRow.line) +
                                        "NumCoords 0: an OpenFAST AirfoilInfo file of "
                                        "aerodynamic tables, with no airfoil coordinates");
    }
    if (!isCount(count + 1.0) || count < 4.0) {
        return Result<Reading>::failure(atLine(countRow.line) + "NumCoords " +
                                        formatGeneral(count) +
                                        ", where the count of the reference point and at least "
                                        "three contour points belongs");
    }
    const std::size_t first = firstNumbers(text, at + 1);
    if (first == kNone) {
        return Result<Reading>::failure("The file holds NumCoords and no points");
    }
    if (Status status = checkPrelude(text, at + 1, first); !status) {
        return status.failure();
    }
    Result<Data> data = dataFrom(text, first, 2, kPointNumbers);
    if (!data) {
        return data.failure();
    }
    const std::vector<const Row*> rows = flattened(*data);
    const auto wanted = static_cast<std::size_t>(count);
    if (rows.size() != wanted) {
        return Result<Reading>::failure(atLine(countRow.line) + "NumCoords " +
                                        formatGeneral(count) + " counts the reference point and " +
                                        std::to_string(wanted - 1) +
                                        " contour points; the file holds " +
                                        counted(rows.size(), "point", "points") + " after it");
    }
    Reading reading;
    reading.decidingLine = countRow.line;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        reading.airfoil.points.push_back(pointOf(*rows[i]));
        reading.airfoil.lines.push_back(rows[i]->line);
    }
    // The contour runs from trailing edge to trailing edge (or from the leading edge): its ends
    // lie at one end of its x range or the other. A reference point (the aerodynamic centre)
    // among its points, or missing before them, would end it inside the section.
    const std::vector<Point>& points = reading.airfoil.points;
    const Box extent = boundsOf(points);
    for (const std::size_t end : {std::size_t{0}, points.size() - 1}) {
        const double x = points[end].x;
        if (x - extent.minX > 0.05 * extent.width() && extent.maxX - x > 0.05 * extent.width()) {
            return Result<Reading>::failure(
                atLine(reading.airfoil.lines[end]) + "the contour after the reference point " +
                (end == 0 ? "begins" : "ends") + " at " + pointText(points[end]) +
                ", inside the section: a reference point among its points, or missing before "
                "them");
        }
    }
    if (Status status = checkPointCount(reading.airfoil.points.size()); !status) {
        return status.failure();
    }
    return reading;
}

} // namespace layouts
