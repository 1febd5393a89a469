// The road from an airfoil as read to the points written: untouched without the new choices,
// the gap set on the new points before the chord scales them, the report's te_gap, and the
// refusals of numbers that are no chord.

#include "../point_printer.h"
#include "core/airfoil_io.h"
#include "geometry/contour_geometry.h"
#include "respacing/finishing.h"
#include "respacing/matched_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

Airfoil database(const std::string& name) {
    Result<Airfoil> airfoil = readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/" + name);
    EXPECT_TRUE(airfoil.ok()) << airfoil.reason();
    return airfoil ? std::move(*airfoil) : Airfoil{};
}

Section sectionOf(const Airfoil& input, const Request& request, const Finishing& finishing,
                  const Airfoil* like = nullptr) {
    Result<Section> section = respaceSection(input, request, finishing, like);
    EXPECT_TRUE(section.ok()) << section.reason();
    return section ? std::move(*section) : Section{};
}

const Request kRequests[] = {
    {81, Method::AlongX, false},
    {81, Method::AlongX, true},
    {81, Method::AlongContour, false},
    {160, Method::AlongContour, true},
};

} // namespace

TEST(Finishing, LeavesTheNewPointsAsTheRespacingMadeThem) {
    const Airfoil naca = database("arf/naca4412.arf");
    for (const Request& request : kRequests) {
        const Result<Respacing> respaced = respace(naca, request);
        ASSERT_TRUE(respaced.ok());
        const Section section = sectionOf(naca, request, {});
        EXPECT_EQ(section.written.points, respaced->respaced.points);
        EXPECT_EQ(section.written.title, respaced->respaced.title);
        EXPECT_EQ(section.respacing.count, respaced->count);
        EXPECT_FALSE(section.like);
    }
}

TEST(Finishing, SetsTheGapOnTheNewPointsThenScalesThemByTheChord) {
    const Airfoil naca = database("arf/naca4412.arf");
    for (const Request& request : kRequests) {
        SCOPED_TRACE(std::string(request.method == Method::AlongX ? "x" : "contour") +
                     (request.normalize ? " normalized" : ""));
        const Result<Respacing> respaced = respace(naca, request);
        const Result<std::vector<Point>> gapped =
            withTrailingEdgeGap(respaced->respaced.points, {0.0025, 0.6});
        ASSERT_TRUE(gapped.ok());
        const Section section = sectionOf(naca, request, {TrailingEdgeGap{0.0025, 0.6}, 150.0});
        EXPECT_EQ(section.gapped.points, *gapped);
        ASSERT_EQ(section.written.points.size(), gapped->size());
        for (std::size_t i = 0; i < gapped->size(); ++i) {
            EXPECT_EQ(section.written.points[i],
                      (Point{150.0 * (*gapped)[i].x, 150.0 * (*gapped)[i].y}))
                << "point " << i + 1;
        }
        EXPECT_NEAR(geometry::trailingEdgeGap(section.written.points), 150.0 * 0.0025, 1e-9);
        const QualityReport report =
            sectionReport(naca, request, section, {TrailingEdgeGap{0.0025, 0.6}, 150.0});
        EXPECT_EQ(report.trailingEdgeGap, geometry::trailingEdgeGap(*gapped));
        // The rest of the report measures the respacing as it was made.
        const QualityReport plain = qualityReport(naca, request, *respaced);
        EXPECT_EQ(report.maxDistance, plain.maxDistance);
        EXPECT_EQ(report.leadingEdgeAfter, plain.leadingEdgeAfter);
    }
}

TEST(Finishing, PutsANormalizedSectionFromTheOriginToTheChord) {
    const Airfoil naca = database("arf/naca4412.arf");
    // Method 1's ends lie at x = 1 and its leading edge at x = 0; method 2's leading edge is
    // the new point at (0, 0) and its ends the normalized trailing edge, whose middle is (1, 0).
    const Section x = sectionOf(naca, {81, Method::AlongX, true}, {std::nullopt, 150.0});
    EXPECT_EQ(x.written.points.front().x, 150.0);
    EXPECT_EQ(x.written.points.back().x, 150.0);
    EXPECT_EQ(x.written.points[40].x, 0.0);
    const Section contour =
        sectionOf(naca, {81, Method::AlongContour, true}, {std::nullopt, 150.0});
    EXPECT_EQ(contour.written.points[40], (Point{0.0, 0.0}));
    // Closing the gap, the law takes its leading edge from the curve through the new points, as
    // XFOIL does, which on this sparse nose lies 0.0028 chord from (0, 0): the normalized
    // leading edge moves by a few ten-millionths of the chord, the closed edge stays at (C, 0).
    const Section closed =
        sectionOf(naca, {81, Method::AlongContour, true}, {TrailingEdgeGap{0.0, 0.8}, 150.0});
    EXPECT_LT(std::hypot(closed.written.points[40].x, closed.written.points[40].y), 150.0 * 1e-6);
    EXPECT_EQ(closed.written.points.front(), closed.written.points.back());
    EXPECT_NEAR(closed.written.points.front().x, 150.0, 150.0 * 1e-8);
    EXPECT_NEAR(closed.written.points.front().y, 0.0, 150.0 * 1e-8);
}

TEST(Finishing, PlacesLikeAReferenceAndReportsItAsAlongTheContour) {
    const Airfoil e387 = database("uiuc/e387.dat");
    const Airfoil naca = database("uiuc/naca2412.dat");
    const Request request{81, Method::AlongX, false};
    const Section section = sectionOf(e387, request, {std::nullopt, 2.0}, &naca);
    const Result<Respacing> like = respaceLike(e387, naca, false);
    ASSERT_TRUE(like.ok());
    ASSERT_EQ(section.written.points.size(), naca.points.size());
    EXPECT_EQ(section.respacing.respaced.points, like->respaced.points);
    EXPECT_TRUE(section.like);
    EXPECT_EQ(sectionReport(e387, request, section, {}).method, Method::AlongContour);
}

TEST(Finishing, RefusesNumbersThatAreNoChord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double chord;
        const char* reason;
    } cases[] = {
        {0.0, "The chord 0 is not a length: give a number above 0"},
        {-150.0, "The chord -150 is not a length: give a number above 0"},
        {nan, "The chord NaN is not a length: give a number above 0"},
        {inf, "The chord Inf is not a length: give a number above 0"},
    };
    const Airfoil naca = database("arf/naca4412.arf");
    for (const auto& c : cases) {
        EXPECT_EQ(checkChord(c.chord).reason(), c.reason);
        EXPECT_EQ(respaceSection(naca, {}, {std::nullopt, c.chord}).reason(), c.reason);
    }
    EXPECT_TRUE(checkChord(1e-6).ok());
    // A gap refused by the law is refused on the whole road.
    EXPECT_EQ(respaceSection(naca, {}, {TrailingEdgeGap{-1.0, 0.8}, std::nullopt}).reason(),
              "The trailing-edge gap -1 is not a gap: give a number of chords from 0 up");
}
