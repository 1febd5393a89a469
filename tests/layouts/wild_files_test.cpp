// readAirfoil over the files from other repositories, each against its line of MANIFEST.tsv:
// a contour file reads to the count and the end points that a careful reading gives, any other
// file is refused.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kWild = fs::path(TAVELO_AIRFOILS_DIR) / "wild";

// Keeps empty fields, so columns stay in position. getline yields nothing after a final separator,
// hence the extra push: "a\tb\t" gives "a", "b" and "". Empty text gives no fields at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator)) {
        fields.push_back(field);
    }
    if (!text.empty() && text.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

// Takes "x y" with a single space between. A missing second number makes at() throw instead of
// passing as zero.
Point pointIn(const std::string& text) {
    const std::vector<std::string> numbers = split(text, ' ');
    return {std::strtod(numbers.at(0).c_str(), nullptr),
            std::strtod(numbers.at(1).c_str(), nullptr)};
}

TEST(WildFiles, EachReadsAsItsManifestSays) {
    std::ifstream manifest(kWild / "MANIFEST.tsv");
    if (!manifest) {
        GTEST_SKIP() << "no " << kWild / "MANIFEST.tsv";
    }
    std::string line;
    std::getline(manifest, line);
    std::map<std::string, std::size_t> column;
    // Each name gets the map's size before its insertion, so the first column is 0, the next 1.
    // Header names must be distinct: a repeat would not grow the map, and later columns would be
    // numbered one too low.
    for (const std::string& name : split(line, '\t')) {
        column.emplace(name, column.size());
    }
    int contours = 0;
    int refused = 0;
    std::map<std::string, int> layouts;
    while (std::getline(manifest, line)) {
        const std::vector<std::string> row = split(line, '\t');
        // Columns are found by name, so their order in the manifest is free. An unknown column or
        // a short row throws and fails the test.
        const auto field = [&](const char* name) { return row.at(column.at(name)); };
        SCOPED_TRACE(field("file") + " (" + field("layout") + ")");
        const Result<AirfoilRead> read = [&] {
            // Binary mode hands the reader the file's own line endings on every platform.
            std::ifstream in(kWild / field("file"), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return readAirfoilWithLayout(bytes.str(), field("file"));
        }();
        if (field("verdict") == "refuse") {
            EXPECT_FALSE(read.ok());
            ++refused;
            continue;
        }
        // A fatal check, because read is dereferenced below; the rows after a failure go
        // unchecked.
        ASSERT_TRUE(read.ok()) << read.reason();
        ++contours;
        ++layouts[std::string(read->layout->name)];
        const std::vector<Point>& points = read->airfoil.points;
        // n_also lists further accepted counts: n of 100 with "99,101" allows any of the three,
        // and an empty n_also leaves n alone.
        std::vector<std::size_t> counts = {std::stoul(field("n"))};
        for (const std::string& also : split(field("n_also"), ',')) {
            if (!also.empty()) {
                counts.push_back(std::stoul(also));
            }
        }
        EXPECT_NE(std::find(counts.begin(), counts.end(), points.size()), counts.end())
            << points.size() << " points";
        EXPECT_EQ(points.front(), pointIn(field("first")));
        EXPECT_EQ(points.back(), pointIn(field("last")));
        // On equal x, min_element returns the earliest point, so minx must name that one.
        const auto smallest = std::min_element(points.begin(), points.end(),
                                               [](Point a, Point b) { return a.x < b.x; });
        EXPECT_EQ(*smallest, pointIn(field("minx")));
        EXPECT_EQ(read->airfoil.lines.size(), points.size());
    }
    // The totals catch rows lost from the manifest; adding a file means updating them and the
    // layout counts, which sum to 138.
    EXPECT_EQ(contours, 138);
    EXPECT_EQ(refused, 13);
    // Every layout of the files is met, each read as its own.
    const std::map<std::string, int> expected = {
        {"OpenFAST AirfoilInfo", 2},        {"OpenVSP .af", 5}, {"Lednicer without counts", 1},
        {"x / y_upper / y_lower table", 1}, {"Selig", 129},
    };
    EXPECT_EQ(layouts, expected);
}

} // namespace
