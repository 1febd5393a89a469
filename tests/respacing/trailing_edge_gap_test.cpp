// The trailing-edge gap by XFOIL's TGAP law: point for point what XFOIL's GDES TGAP makes from
// the same database files (a fixture of its numbers, and XFOIL itself where it is installed),
// closing a blunt edge, opening a sharp one, the blend's two limits, and the refusals.

#include "../point_printer.h"
#include "core/airfoil_io.h"
#include "geometry/contour_geometry.h"
#include "respacing/outline_crossing.h"
#include "respacing/trailing_edge_gap.h"
#include "respacing_fixtures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A database file, the gap and the blend given to XFOIL, and the file of XFOIL's points.
struct XfoilCase {
    const char* file;
    double gap;
    double blend;
    const char* xfoilOutput; // in tests/respacing/xfoil_tgap/, made by scripts/xfoil_tgap.sh
};

// Blunt edges closed and opened wider (NACA 2412, Clark Y), sharp ones opened (E387, S1223),
// over the blend's range: 0 moves the ends only, 1 adds a wedge.
const XfoilCase kXfoilCases[] = {
    {"naca2412.dat", 0.0, 0.8, "naca2412-0-0.8.dat"},
    {"naca2412.dat", 0.005, 0.0, "naca2412-0.005-0.dat"},
    {"e387.dat", 0.01, 0.8, "e387-0.01-0.8.dat"},
    {"s1223.dat", 0.003, 1.0, "s1223-0.003-1.dat"},
    {"clarky.dat", 0.002, 0.5, "clarky-0.002-0.5.dat"},
};

// XFOIL writes its points with seven significant digits: the place of x near 1 is known to
// 5e-7.
constexpr double kXfoilDigits = 1e-6;

std::string databaseFile(const char* name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/" + name;
}

std::vector<Point> readPoints(const std::string& path) {
    const Result<Airfoil> airfoil = readAirfoilFile(path);
    EXPECT_TRUE(airfoil.ok()) << airfoil.reason();
    return airfoil ? airfoil->points : std::vector<Point>{};
}

std::vector<Point> gapped(const std::vector<Point>& points, double gap, double blend) {
    const Result<std::vector<Point>> moved = withTrailingEdgeGap(points, {gap, blend});
    EXPECT_TRUE(moved.ok()) << moved.reason();
    return moved ? *moved : std::vector<Point>{};
}

void expectXfoilPoints(const XfoilCase& c, const std::vector<Point>& xfoil) {
    const std::vector<Point> ours = gapped(readPoints(databaseFile(c.file)), c.gap, c.blend);
    ASSERT_EQ(ours.size(), xfoil.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].x, xfoil[i].x, kXfoilDigits) << "point " << i + 1;
        EXPECT_NEAR(ours[i].y, xfoil[i].y, kXfoilDigits) << "point " << i + 1;
    }
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A thin section whose trailing edge (0.04) flares out of a thickness of 0.01: closing the gap
// takes more than the thickness away ahead of the edge.
const std::vector<Point> kFlaredSection = {
    {1.0, 0.02},   {0.9, 0.01},   {0.8, 0.005},  {0.5, 0.005}, {0.2, 0.004}, {0.0, 0.0},
    {0.2, -0.004}, {0.5, -0.005}, {0.8, -0.005}, {0.9, -0.01}, {1.0, -0.02}};

// A symmetric section with a blunt trailing edge of 0.002: its leading edge at (0, 0), its
// chord along x.
std::vector<Point> bluntSymmetricSection() {
    std::vector<Point> points = fixtures::section(30, 0.12, 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].y += (i <= 30 ? 0.001 : -0.001) * points[i].x;
    }
    return points;
}

} // namespace

TEST(TrailingEdgeGap, GivesXfoilsPointsFromTheSameFiles) {
    for (const XfoilCase& c : kXfoilCases) {
        SCOPED_TRACE(std::string(c.file) + " gap " + std::to_string(c.gap) + " blend " +
                     std::to_string(c.blend));
        expectXfoilPoints(c,
                          readPoints(std::string("tests/respacing/xfoil_tgap/") + c.xfoilOutput));
    }
}

TEST(TrailingEdgeGap, GivesThePointsXfoilMakesNow) {
    // The fixture's numbers made again by the XFOIL installed here.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("tavelo-tgap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    for (const XfoilCase& c : kXfoilCases) {
        SCOPED_TRACE(c.file);
        const std::string output = (work / c.xfoilOutput).string();
        const std::string command = "bash scripts/xfoil_tgap.sh '" + databaseFile(c.file) + "' " +
                                    std::to_string(c.gap) + " " + std::to_string(c.blend) + " '" +
                                    output + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        ASSERT_TRUE(pipe);
        std::string said;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
            said += buffer;
        }
        ASSERT_EQ(::pclose(pipe.release()), 0) << said;
        if (said.find("skipped:") != std::string::npos) {
            std::filesystem::remove_all(work);
            GTEST_SKIP() << said;
        }
        expectXfoilPoints(c, readPoints(output));
    }
    std::filesystem::remove_all(work);
}

TEST(TrailingEdgeGap, ClosesABluntEdgeToOnePoint) {
    const std::vector<Point> points = readPoints(databaseFile("naca2412.dat"));
    ASSERT_GT(geometry::trailingEdgeGap(points), 0.002);
    for (const double blend : {0.0, 0.3, 0.8, 1.0}) {
        SCOPED_TRACE(blend);
        const std::vector<Point> closed = gapped(points, 0.0, blend);
        ASSERT_EQ(closed.size(), points.size());
        EXPECT_EQ(closed.front(), closed.back());
        EXPECT_NEAR(closed.front().x, 1.0, 1e-9);
        EXPECT_NEAR(closed.front().y, 0.5 * (points.front().y + points.back().y), 1e-8);
        // The leading edge (x = 0 in this file) stays where it was.
        const std::size_t nose = points.size() / 2;
        ASSERT_EQ(points[nose].x, 0.0);
        EXPECT_LT(distance(closed[nose], points[nose]), 1e-7);
    }
}

TEST(TrailingEdgeGap, OpensASharpEdgeSquareToItsBisector) {
    const std::vector<Point> points = readPoints(databaseFile("e387.dat"));
    ASSERT_EQ(points.front(), points.back());
    const std::vector<Point> open = gapped(points, 0.01, 0.8);
    // The upper surface goes up and the lower down, by the same amount, nearly along y (E387's
    // surfaces leave the edge nearly alike); the gap falls short of 0.01 by the cosine of half
    // the edge's angle, as XFOIL's does.
    const Point up = {open.front().x - points.front().x, open.front().y - points.front().y};
    const Point down = {open.back().x - points.back().x, open.back().y - points.back().y};
    EXPECT_GT(up.y, 0.0049);
    EXPECT_NEAR(up.x, -down.x, 1e-7);
    EXPECT_NEAR(up.y, -down.y, 1e-7);
    const double gap = geometry::trailingEdgeGap(open);
    EXPECT_LT(gap, 0.01);
    EXPECT_GT(gap, 0.0099);
}

TEST(TrailingEdgeGap, BlendsFromTheEndsOnlyToAWedge) {
    const std::vector<Point> points = readPoints(databaseFile("naca2412.dat"));
    // Blend 0: the two trailing-edge points move, nothing else.
    const std::vector<Point> ends = gapped(points, 0.01, 0.0);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_EQ(ends[i], points[i]) << "point " << i + 1;
    }
    EXPECT_NEAR(geometry::trailingEdgeGap(ends), 0.01, 1e-12);
    // Blend 1: each point moves by half the change times its place along the chord. A
    // symmetric section has its leading edge at (0, 0) and its chord along x, so the place is x.
    const std::vector<Point> symmetric = bluntSymmetricSection();
    const double opened = 0.01 - geometry::trailingEdgeGap(symmetric);
    const std::vector<Point> wedge = gapped(symmetric, 0.01, 1.0);
    for (std::size_t i = 0; i < symmetric.size(); ++i) {
        const double side = i <= 30 ? 1.0 : -1.0;
        EXPECT_NEAR(wedge[i].y - symmetric[i].y, side * 0.5 * opened * symmetric[i].x, 1e-15)
            << "point " << i + 1;
        EXPECT_EQ(wedge[i].x, symmetric[i].x) << "point " << i + 1;
    }
}

TEST(TrailingEdgeGap, KeepsTheGapItHas) {
    const std::vector<Point> points = readPoints(databaseFile("naca2412.dat"));
    EXPECT_EQ(gapped(points, geometry::trailingEdgeGap(points), 0.8), points);
}

TEST(TrailingEdgeGap, RefusesAGapThatMakesTheSurfacesCross) {
    const struct {
        TrailingEdgeGap asked;
        const char* reason; // nullptr: taken
    } cases[] = {
        // Over a short blend the surfaces cross near the edge; over the whole chord each goes
        // over to the other side.
        {{0.0, 0.3},
         "A trailing-edge gap of 0 (blending distance 0.3) would make the surfaces cross, "
         "between points 3 and 4 and points 8 and 9; ask for a wider gap or a longer blend"},
        {{0.0, 1.0},
         "A trailing-edge gap of 0 (blending distance 1) would take each surface across the "
         "other; ask for a wider gap or a longer blend"},
        // Closing only the ends, or opening the gap, crosses nothing.
        {{0.0, 0.0}, nullptr},
        {{0.1, 1.0}, nullptr},
    };
    for (const auto& c : cases) {
        const Result<std::vector<Point>> moved = withTrailingEdgeGap(kFlaredSection, c.asked);
        EXPECT_EQ(moved.ok(), c.reason == nullptr) << c.asked.blend;
        EXPECT_EQ(moved.reason(), c.reason ? c.reason : "");
    }
}

TEST(TrailingEdgeGap, RefusesNumbersThatAreNoGapOrBlend) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        TrailingEdgeGap asked;
        const char* reason;
    } cases[] = {
        {{-0.001, 0.8},
         "The trailing-edge gap -0.001 is not a gap: give a number of chords from 0 up"},
        {{nan, 0.8}, "The trailing-edge gap NaN is not a gap: give a number of chords from 0 up"},
        {{inf, 0.8}, "The trailing-edge gap Inf is not a gap: give a number of chords from 0 up"},
        {{0.01, -0.1}, "The trailing-edge blending distance -0.1 is outside 0 to 1 chord"},
        {{0.01, 1.5}, "The trailing-edge blending distance 1.5 is outside 0 to 1 chord"},
        {{0.01, nan}, "The trailing-edge blending distance NaN is outside 0 to 1 chord"},
    };
    const std::vector<Point> points = readPoints(databaseFile("naca2412.dat"));
    for (const auto& c : cases) {
        EXPECT_EQ(checkTrailingEdgeGap(c.asked).reason(), c.reason);
        EXPECT_EQ(withTrailingEdgeGap(points, c.asked).reason(), c.reason);
    }
    // Points through which no contour turns round a leading edge.
    EXPECT_FALSE(withTrailingEdgeGap({{0.0, 0.0}, {0.5, 0.1}, {1.0, 0.0}}, {0.01, 0.8}).ok());
}

TEST(OutlineCrossing, FindsTheFirstPairOfSegmentsThatCross) {
    const struct {
        const char* name;
        std::vector<Point> points;
        std::optional<OutlineCrossing> crossing;
    } cases[] = {
        {"too few segments", {{0, 0}, {1, 1}, {1, 0}}, std::nullopt},
        {"a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, std::nullopt},
        {"a bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, OutlineCrossing{0, 2}},
        {"ends that touch", {{1, 0}, {0.5, 0.1}, {0, 0}, {0.5, -0.1}, {1, 0}}, std::nullopt},
        {"a segment along another", {{0, 0}, {2, 0}, {2, 1}, {1, 0}, {3, 0}}, std::nullopt},
        {"two crossings",
         {{0, 0}, {4, 0}, {4, 1}, {3, -1}, {2, 1}, {1, -1}},
         OutlineCrossing{0, 2}},
        {"a later crossing",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2.5, -1}},
         OutlineCrossing{2, 4}},
    };
    for (const auto& c : cases) {
        const std::optional<OutlineCrossing> found = firstCrossing(c.points);
        ASSERT_EQ(found.has_value(), c.crossing.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->first, c.crossing->first) << c.name;
            EXPECT_EQ(found->second, c.crossing->second) << c.name;
        }
    }
}
