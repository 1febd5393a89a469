// The SVG picture's frame: points that cannot be drawn are refused instead of giving numbers no
// reader takes.

#include "cli/svg_plot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// The search goes on one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST(AirfoilPlotSvg, RefusesPointsThatCannotBeDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    // One case has its bad number in the first set of points, the next in the second. In the last
    // each coordinate is finite, but the height of 3.4e308 exceeds the largest double, about
    // 1.8e308, and overflows to infinity.
    const AirfoilPlot cases[] = {
        {"nan", {{0.0, 0.0}, {1.0, std::nan("")}}, {}},
        {"inf", {{0.0, 0.0}}, {{inf, 0.0}}},
        {"too far apart", {{0.0, -1.7e308}, {1.0, 1.7e308}}, {}},
    };
    for (const AirfoilPlot& plot : cases) {
        EXPECT_FALSE(formatAirfoilPlot(plot).ok()) << plot.title;
    }
}

// Sets without width or height must still give a whole document, with one circle for each point of
// both sets and none for the empty plot.
TEST(AirfoilPlotSvg, DrawsEveryPointOfOddButFiniteSets) {
    // Empty sets, a single point, a flat contour (no height), a very tall one.
    const AirfoilPlot cases[] = {
        {"empty", {}, {}},
        {"one", {{0.5, 0.0}}, {}},
        {"flat", {{1.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}}, {{1.0, 0.0}, {0.5, 0.0}}},
        {"tall", {{1.0, 0.0}, {0.0, 1e150}, {1.0, -1e150}}, {{0.5, 5e149}}},
    };
    for (const AirfoilPlot& plot : cases) {
        const Result<std::string> drawn = formatAirfoilPlot(plot);
        ASSERT_TRUE(drawn.ok()) << plot.title;
        const std::string& svg = *drawn;
        EXPECT_EQ(occurrences(svg, "<circle "), plot.input.size() + plot.respaced.size())
            << plot.title;
        // Scaling by a height of 0 could print such words as coordinates. The search covers the
        // whole picture, so a label containing "nan" or "inf" would fail as well.
        EXPECT_EQ(svg.find("nan"), std::string::npos) << plot.title;
        EXPECT_EQ(svg.find("inf"), std::string::npos) << plot.title;
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
    }
}
