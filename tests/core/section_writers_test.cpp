// The files written for the next tools: CSV, DXF and SVG read back as the very doubles written,
// with the layer and sizes they promise, and every number in plain decimals.

#include "../point_printer.h"
#include "core/airfoil_io.h"
#include "core/number_format.h"
#include "core/section_writers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A real section at a chord of 150 mm: doubles of every length.
Airfoil scaledSection() {
    Result<Airfoil> read = readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/naca2412.dat");
    EXPECT_TRUE(read.ok()) << read.reason();
    Airfoil airfoil = *read;
    // Multiplying by 150 gives coordinates whose doubles often need many digits, so a writer that
    // rounds fails the exact comparisons below.
    for (Point& p : airfoil.points) {
        p = {150.0 * p.x, 150.0 * p.y};
    }
    airfoil.title = "NACA 2412(tavelo)";
    return airfoil;
}

// Reads text with the strict parser, so a stray unit or space in a written number fails the test
// too.
double number(const std::string& text) {
    const ParsedNumber parsed = parseDecimal(text);
    EXPECT_FALSE(parsed.error) << text;
    return parsed.value;
}

// The (code, value) groups of a DXF file.
std::vector<std::pair<int, std::string>> dxfGroups(const std::string& dxf) {
    std::istringstream in(dxf);
    std::vector<std::pair<int, std::string>> groups;
    std::string code;
    std::string value;
    // A DXF file alternates a line with the group code and a line with its value; an unpaired last
    // line ends the loop and is dropped.
    while (std::getline(in, code) && std::getline(in, value)) {
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

// The value of attribute name in the first tag of svg that has it.
std::string attribute(const std::string& svg, const std::string& name) {
    // The leading space keeps a name from matching the end of a longer one: width must not find
    // stroke-width.
    const std::size_t at = svg.find(" " + name + "=\"");
    if (at == std::string::npos) {
        return {};
    }
    // Skips the space, the equals sign and the opening quote as well as the name. With the match
    // at 10 and the name d, the value starts at 14.
    const std::size_t from = at + name.size() + 3;
    return svg.substr(from, svg.find('"', from) - from);
}

} // namespace

TEST(FormatShortest, WritesTheShortestPlainDecimalThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {0.00126, "0.00126"},
        {-0.5, "-0.5"},
        {1e-5, "0.00001"},
        {-0.0, "0"},
        {150.25, "150.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatShortest(c.value), c.text);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Spreads magnitudes from below 2^-60 up to 2^19, with both signs, so many values would be
        // written with an exponent if the writer allowed one.
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random),
                                        static_cast<int>(random() % 80) - 60);
        const std::string text = formatShortest(value);
        ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // Exact equality, not a tolerance: the text must read back as the same double.
        ASSERT_EQ(number(text), value) << text;
    }
}

TEST(CsvWriter, WritesAHeaderThenOnePointALineThatReadBackExactly) {
    const Airfoil small{"title", {{1.0, 0.00126}, {0.0, 0.0}, {1.0, -0.00126}}, {}};
    EXPECT_EQ(*formatCsv(small), "x,y\n1,0.00126\n0,0\n1,-0.00126\n");

    const Airfoil section = scaledSection();
    const Result<std::string> csv = formatCsv(section);
    ASSERT_TRUE(csv.ok());
    const Result<Airfoil> back = readAirfoil(*csv, "back.csv");
    ASSERT_TRUE(back.ok()) << back.reason();
    // The points are compared as exact doubles after a full round trip through the reader.
    EXPECT_EQ(back->points, section.points);
}

TEST(DxfWriter, WritesOneClosedPolylineOnTheTitlesLayer) {
    const Airfoil section = scaledSection();
    const Result<std::string> dxf = formatDxf(section);
    ASSERT_TRUE(dxf.ok());
    const auto groups = dxfGroups(*dxf);
    // Guards the fixed indexes below; an assertion stops the test before they could run past the
    // end.
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(groups[2], (std::pair<int, std::string>{9, "$ACADVER"}));
    EXPECT_EQ(groups[3], (std::pair<int, std::string>{1, "AC1009"}));
    EXPECT_EQ(groups.back(), (std::pair<int, std::string>{0, "EOF"}));

    // The entities: one POLYLINE, closed, then its vertices and SEQEND, all on the layer.
    std::vector<Point> vertices;
    int polylines = 0;
    std::string entity;
    std::string polylineFlags;
    // Group 0 starts an entity and the groups after it belong to that entity until the next group
    // 0, so the loop only has to remember the current name.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& [code, value] = groups[i];
        if (code == 0) {
            entity = value;
            polylines += value == "POLYLINE" ? 1 : 0;
            if (value == "VERTEX") {
                // The empty point is filled by the 10 (x) and 20 (y) groups that follow. Those
                // codes also occur outside vertices, hence the check of the entity further down.
                vertices.push_back({});
            }
        } else if (code == 8 &&
                   (entity == "POLYLINE" || entity == "VERTEX" || entity == "SEQEND")) {
            EXPECT_EQ(value, "NACA_2412_tavelo") << entity;
        } else if (code == 70 && entity == "POLYLINE") {
            polylineFlags = value;
        } else if (entity == "VERTEX" && (code == 10 || code == 20)) {
            (code == 10 ? vertices.back().x : vertices.back().y) = number(value);
        }
    }
    EXPECT_EQ(polylines, 1);
    // Bit 1 of a polyline's flags marks it as closed, which draws the edge from the last vertex
    // back to the first.
    EXPECT_EQ(polylineFlags, "1");
    EXPECT_EQ(vertices, section.points); // NACA 2412's trailing edge is blunt: every point

    // A sharp trailing edge: the closed polyline leaves out the last point, the first again.
    Airfoil sharp = section;
    sharp.points.back() = sharp.points.front();
    const auto sharpGroups = dxfGroups(*formatDxf(sharp));
    EXPECT_EQ(std::count(sharpGroups.begin(), sharpGroups.end(),
                         std::pair<int, std::string>{0, "VERTEX"}),
              static_cast<long>(sharp.points.size()) - 1);
}

TEST(DxfWriter, NamesTheLayerWithTheCharactersR12Takes) {
    const struct {
        const char* title;
        const char* layer;
    } cases[] = {
        {"NACA 4412(tavelo)", "NACA_4412_tavelo"},
        {"E387", "E387"},
        {"  FX 63-137 (smoothed)  ", "FX_63-137_smoothed"},
        {"caf\xC3\xA9 $1", "caf_$1"},
        {"(tavelo)", "tavelo"},
        {"", "0"},
        {"()", "0"},
        {"An airfoil title far longer than thirty-one characters",
         "An_airfoil_title_far_longer_tha"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 5", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    // Each run of characters that a layer name cannot hold becomes one underscore, and none is
    // left at either end: the two bytes of the accented e and the space in the fourth title give a
    // single one. Names are cut to 31 characters, and a title with nothing usable falls back to 0,
    // the layer every drawing has.
    for (const auto& c : cases) {
        EXPECT_EQ(layerName(c.title), c.layer) << c.title;
    }
}

TEST(SvgOutline, DrawsThePointsAsOnePathAtOneToOne) {
    const Airfoil section = scaledSection();
    // The path and the view box must be the same in both modes; only the width and height
    // attributes depend on the flag.
    for (const bool millimetres : {true, false}) {
        SCOPED_TRACE(millimetres);
        const Result<std::string> svg = formatSvgOutline(section, millimetres);
        ASSERT_TRUE(svg.ok());
        // The declaration, svg, title and its end, the path, the end of svg.
        EXPECT_EQ(std::count(svg->begin(), svg->end(), '<'), 6);
        EXPECT_NE(svg->find("<title>NACA 2412(tavelo)</title>"), std::string::npos);

        // The path: M x -y, then L x -y for every other point, then Z.
        std::istringstream d(attribute(*svg, "d"));
        std::vector<Point> path;
        std::string command;
        std::string x;
        std::string y;
        while (d >> command && command != "Z") {
            ASSERT_EQ(command, path.empty() ? "M" : "L");
            d >> x >> y;
            // SVG's y axis points down, so the file holds -y and the sign is turned back here. A y
            // of 0 may come back as -0.0, which still compares equal.
            path.push_back({number(x), -number(y)});
        }
        // A path that runs out without its closing command leaves the loop with another command
        // and fails here.
        EXPECT_EQ(command, "Z");
        EXPECT_EQ(path, section.points);

        // The view box holds the points with a margin of the line's width, in their units.
        const double line = number(attribute(*svg, "stroke-width"));
        const Box box = boundsOf(section.points);
        // These are compared within a few units in the last place, as the writer may order its
        // arithmetic differently.
        EXPECT_DOUBLE_EQ(line, 0.001 * box.size());
        std::istringstream view(attribute(*svg, "viewBox"));
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        view >> left >> top >> width >> height;
        EXPECT_DOUBLE_EQ(left, box.minX - line);
        // With y flipped, the top edge comes from the largest y: a maxY of 12 and a line of 0.15
        // give -12.15.
        EXPECT_DOUBLE_EQ(top, -box.maxY - line);
        EXPECT_DOUBLE_EQ(width, box.width() + 2 * line);
        EXPECT_DOUBLE_EQ(height, box.height() + 2 * line);
        if (millimetres) {
            // The physical size equals the view box's size in millimetres, so one drawing unit is
            // one millimetre.
            EXPECT_EQ(attribute(*svg, "width"), formatShortest(width) + "mm");
            EXPECT_EQ(attribute(*svg, "height"), formatShortest(height) + "mm");
        } else {
            EXPECT_EQ(attribute(*svg, "width"), "");
        }
    }
}

TEST(SectionWriters, RefuseWhatCannotBeWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad coordinate is enough to refuse the whole outline, and the message counts points from
    // 1, so index 1 is point 2.
    const Airfoil notANumber{"t", {{1.0, 0.0}, {0.0, nan}, {1.0, 0.0}}, {}};
    EXPECT_EQ(formatCsv(notANumber).reason(),
              "New point 2 is not a finite number and cannot be written to the CSV file");
    EXPECT_EQ(formatDxf(notANumber).reason(),
              "New point 2 is not a finite number and cannot be written to the DXF file");
    EXPECT_EQ(formatSvgOutline(notANumber, true).reason(),
              "New point 2 is not a finite number and cannot be written to the SVG file");
    // Two points at the same place: the count is enough, but the number of distinct places is not.
    const Airfoil onePlace{"t", {{1.0, 0.0}, {1.0, 0.0}}, {}};
    EXPECT_EQ(formatDxf(onePlace).reason(),
              "The new points lie at fewer than two places; a DXF outline needs two at least");
    EXPECT_FALSE(formatSvgOutline(onePlace, false).ok());
    // Both coordinates are finite, but their distance of 3.4e308 is beyond the largest double, so
    // the box's width cannot be written.
    const Airfoil tooFar{"t", {{-1.7e308, 0.0}, {1.7e308, 0.0}}, {}};
    EXPECT_EQ(formatSvgOutline(tooFar, false).reason(),
              "The new points spread too far for the numbers of an SVG file");
}
