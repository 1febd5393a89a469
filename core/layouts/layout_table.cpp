/*
 * Binds each layout's check and reader to its display name, file patterns and recognition rule in
 * one constant table. Callers get the table as a span, and the combined pattern list is built from
 * the same rows, so a new row reaches both.
 */
#include "core/airfoil_layouts.h"

#include <array>

namespace {

using namespace layouts;

// The 8 must grow with the rows, as an extra row does not compile. Patterns within a row are
// parted by exactly one blank, which airfoilFilePatterns() splits at.
constexpr std::array<AirfoilLayout, 8> kLayouts = {{
    {".arf", "*.arf", "a title, then the point count alone on its line, then numbered points",
     isArf, readArf, false},
    {"OpenVSP .af", "*.af",
     "a line 'N  Sym Flag' among the first lines; the surfaces' counts follow", isVspAf, readVspAf,
     true},
    {"OpenFAST AirfoilInfo", "*.txt *.dat", "a line 'N  NumCoords'", isAirfoilInfo, readAirfoilInfo,
     true},
    {"CSV", "*.csv *.txt",
     "a header row naming the columns, then points with commas or semicolons between their "
     "numbers",
     isCsvWithHeader, readCsvWithHeader, false},
    {"x / y_upper / y_lower table", "*.txt *.dat *.csv",
     "rows of three numbers, the first not numbering them 1, 2, 3 as an .arf file does",
     isUpperLowerTable, readUpperLowerTable, false},
    {"Lednicer", "*.dat *.txt",
     "the first pair of numbers is whole, the first at least 2, and the next point lies below "
     "half of it: the counts of the two surfaces",
     isLednicer, readLednicer, false},
    {"Lednicer without counts", "*.dat *.txt",
     "pairs of numbers starting at the smallest x, the leading edge", isLednicerWithoutCounts,
     readLednicerWithoutCounts, false},
    {"Selig", "*.dat *.txt *.csv",
     "pairs of numbers starting at a trailing edge, in the half of the x range away from the "
     "leading edge",
     isSelig, readSelig, false},
}};

} // namespace

std::span<const AirfoilLayout> airfoilLayouts() {
    // The span owns nothing; it stays valid because the array has static storage.
    return kLayouts;
}

std::string airfoilFilePatterns() {
    std::string all;
    for (const AirfoilLayout& layout : kLayouts) {
        std::string_view patterns = layout.patterns;
        while (!patterns.empty()) {
            const std::size_t end = patterns.find(' ');
            const std::string_view pattern = patterns.substr(0, end);
            // Blanks at both ends let the search match whole patterns only, so "*.af" would not be
            // found inside "*.afx".
            const std::string padded = " " + all + " ";
            if (padded.find(" " + std::string(pattern) + " ") == std::string::npos) {
                all += (all.empty() ? "" : " ") + std::string(pattern);
            }
            // At the last pattern end is npos, and npos + 1 wraps to 0, which would repeat that
            // pattern forever.
            patterns =
                end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
        }
    }
    return all;
}
