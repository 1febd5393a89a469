#pragma once

// What every fuzz target asks of the files the program writes: whatever an airfoil's writer
// does not refuse reads back, by the same reader the program opens files with, as the same
// points, each within the rounding of the decimals written. A refusal (a Failure) is an
// outcome like any other; only a file that reads back wrong, or not at all, is a fault, and
// the target then aborts with the file's first bytes, for libFuzzer to save the input.

#include "core/airfoil.h"
#include "core/airfoil_io.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzing {

[[noreturn]] inline void broken(const char* what, const std::string& detail,
                                std::string_view bytes) {
    std::fprintf(stderr, "written file broken: %s: %s\n--- its first bytes ---\n%.*s\n", what,
                 detail.c_str(), static_cast<int>(std::min<std::size_t>(bytes.size(), 600)),
                 bytes.data());
    std::abort();
}

// Whether readBack is written, rounded to decimals decimals and read again: at most half a unit
// of the last decimal away, and two units in the last place of the double for the reading.
inline bool readsBackAs(double written, double readBack, int decimals) {
    if (!std::isfinite(written) || !std::isfinite(readBack)) {
        return false;
    }
    const double half = 0.5 * std::pow(10.0, -decimals);
    const double larger = std::max(std::fabs(written), std::fabs(readBack));
    const double ulp = std::nextafter(larger, INFINITY) - larger;
    return std::fabs(written - readBack) <= half + 2.0 * ulp;
}

// Reads bytes that a writer made of airfoil and checks that they hold its points.
inline void expectReadsBack(const Airfoil& airfoil, std::string_view bytes, const char* format,
                            int decimals) {
    const Result<Airfoil> back = readAirfoil(bytes, std::string("written.") + format);
    if (!back) {
        broken("a written file does not read back", back.reason(), bytes);
    }
    if (back->points.size() != airfoil.points.size()) {
        broken("a written file reads back with another number of points",
               std::to_string(airfoil.points.size()) + " written, " +
                   std::to_string(back->points.size()) + " read",
               bytes);
    }
    for (std::size_t i = 0; i < airfoil.points.size(); ++i) {
        const Point& written = airfoil.points[i];
        const Point& read = back->points[i];
        if (!readsBackAs(written.x, read.x, decimals) ||
            !readsBackAs(written.y, read.y, decimals)) {
            char detail[200];
            std::snprintf(detail, sizeof detail,
                          "point %zu written as (%.17g, %.17g), read as "
                          "(%.17g, %.17g)",
                          i + 1, written.x, written.y, read.x, read.y);
            broken("a written file reads back as other points", detail, bytes);
        }
    }
}

// Both writers of airfoil (the .arf writer with count when given), and a read of each file
// they write.
inline void expectWrittenFilesReadBack(const Airfoil& airfoil,
                                       std::optional<double> count = std::nullopt) {
    if (const Result<std::string> arf = formatArf(airfoil, count)) {
        expectReadsBack(airfoil, *arf, "arf", 5);
    }
    if (const Result<std::string> selig = formatSelig(airfoil)) {
        expectReadsBack(airfoil, *selig, "dat", 8);
    }
}

// What every airfoil a reader returns holds: at most the limit of points (none is a result the
// respacing refuses), every
// coordinate finite, and, where it tells the lines of the points, one line for each point.
inline void expectSound(const Airfoil& airfoil, std::string_view input) {
    if (airfoil.points.size() > limits::kMaxInputPoints) {
        broken("a reader returned a count out of bounds", std::to_string(airfoil.points.size()),
               input);
    }
    if (!airfoil.lines.empty() && airfoil.lines.size() != airfoil.points.size()) {
        broken("a reader returned lines that do not match its points",
               std::to_string(airfoil.lines.size()) + " lines for " +
                   std::to_string(airfoil.points.size()) + " points",
               input);
    }
    for (const Point& p : airfoil.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            broken("a reader returned a coordinate that is not finite", airfoil.title, input);
        }
    }
}

} // namespace fuzzing
