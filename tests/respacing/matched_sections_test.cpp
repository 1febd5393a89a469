// Matched sections: a section given the points of a reference at the same shares of each
// surface's arc length, measured here on the section's own curve independently of the placing.

#include "../point_printer.h"
#include "core/airfoil_io.h"
#include "geometry/contour_geometry.h"
#include "respacing/matched_sections.h"
#include "respacing/normalization.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

Airfoil database(const std::string& name) {
    Result<Airfoil> airfoil = readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/" + name);
    EXPECT_TRUE(airfoil.ok()) << airfoil.reason();
    return airfoil ? std::move(*airfoil) : Airfoil{};
}

// The parameter from `from` to `to` of the curve's point nearest to p, found as a root of
// (C(t) - p) . C'(t) by bisection on every piece where it changes sign.
double parameterOf(const geometry::ContourCurve& curve, Point p, double from, double to,
                   double& distance) {
    const auto g = [&](double t) {
        const Point c = curve.position(t);
        return dot({c.x - p.x, c.y - p.y}, curve.tangent(t));
    };
    double best = 0.0;
    distance = INFINITY;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        double lo = std::max(curve.knot(i), from);
        double hi = std::min(curve.knot(i + 1), to);
        if (lo > hi) {
            continue;
        }
        if ((g(lo) > 0.0) == (g(hi) > 0.0) && g(lo) != 0.0 && g(hi) != 0.0) {
            continue;
        }
        const bool risingAtLo = g(lo) <= 0.0;
        for (int k = 0; k < 200 && hi - lo > 0.0; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (mid == lo || mid == hi) {
                break;
            }
            ((g(mid) <= 0.0) == risingAtLo ? lo : hi) = mid;
        }
        const Point c = curve.position(lo);
        const double d = std::hypot(c.x - p.x, c.y - p.y);
        if (d < distance) {
            distance = d;
            best = lo;
        }
    }
    return best;
}

// The fractions at which points lie on contour's surfaces, split at its leading edge; the
// points up to leadingEdgeIndex are looked for on the first surface, the others on the second.
std::vector<double> fractionsOn(const geometry::Contour& contour, const std::vector<Point>& points,
                                std::size_t leadingEdgeIndex) {
    const geometry::ContourCurve& curve = contour.curve;
    const double first = curve.arcLength(contour.leadingEdge.t);
    const double second = curve.length() - first;
    std::vector<double> fractions;
    for (std::size_t i = 0; i < points.size(); ++i) {
        double distance = 0.0;
        const bool onFirst = i <= leadingEdgeIndex;
        const double t =
            onFirst ? parameterOf(curve, points[i], 0.0, contour.leadingEdge.t, distance)
                    : parameterOf(curve, points[i], contour.leadingEdge.t, curve.end(), distance);
        const double s = curve.arcLength(t);
        EXPECT_LT(distance, 1e-12) << "point " << i + 1 << " lies off the curve";
        fractions.push_back(onFirst ? s / first : (s - first) / second);
    }
    return fractions;
}

} // namespace

TEST(MatchedSections, PlacesTheReferencesFractionsOnEachSurface) {
    // Sections of different counts both ways round, a reference Tavelo spaced along the
    // contour, and a section normalized first.
    Result<Respacing> spaced =
        respace(database("uiuc/naca2412.dat"), {81, Method::AlongContour, false});
    ASSERT_TRUE(spaced.ok()) << spaced.reason();
    const struct {
        const char* name;
        Airfoil input;
        Airfoil reference;
        bool normalize;
    } cases[] = {
        {"e387 like naca2412", database("uiuc/e387.dat"), database("uiuc/naca2412.dat"), false},
        {"naca2412 like e387", database("uiuc/naca2412.dat"), database("uiuc/e387.dat"), false},
        {"clarky like naca2412 at 81", database("uiuc/clarky.dat"), spaced->respaced, false},
        {"e387 normalized like clarky", database("uiuc/e387.dat"), database("uiuc/clarky.dat"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<SurfaceFractions> reference = surfaceFractions(c.reference.points);
        ASSERT_TRUE(reference.ok()) << reference.reason();
        ASSERT_NE(c.input.points.size(), c.reference.points.size());

        const Result<Respacing> like = respaceLike(c.input, c.reference, c.normalize);
        ASSERT_TRUE(like.ok()) << like.reason();
        const std::vector<Point>& placed = like->respaced.points;
        ASSERT_EQ(placed.size(), c.reference.points.size());
        EXPECT_EQ(like->count, static_cast<double>(placed.size()));
        EXPECT_EQ(like->respaced.title, c.input.title + kTitleMark);

        std::vector<Point> worked = c.input.points;
        std::size_t normalizedNose = 0;
        if (c.normalize) {
            const Result<geometry::NormalizedContour> moved = normalized(worked);
            worked = moved->points;
            normalizedNose = moved->leadingEdgeIndex;
        }
        EXPECT_EQ(like->worked.points, worked);
        Result<geometry::Contour> contour = geometry::makeContour(worked);
        ASSERT_TRUE(contour.ok());
        if (c.normalize) { // the leading edge stays at (0, 0)
            contour->leadingEdge = {contour->curve.knot(normalizedNose), worked[normalizedNose]};
        }
        EXPECT_EQ(placed.front(), worked.front());
        EXPECT_EQ(placed.back(), worked.back());
        const std::size_t nose = reference->leadingEdgeIndex;
        if (c.normalize) {
            EXPECT_EQ(placed[nose], (Point{0.0, 0.0}));
        } else {
            EXPECT_EQ(placed[nose], contour->leadingEdge.point);
        }
        const std::vector<double> measured = fractionsOn(*contour, placed, nose);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            EXPECT_NEAR(measured[i], reference->fractions[i], 1e-12) << "point " << i + 1;
        }
    }
}

TEST(MatchedSections, MeasuresTheReferenceFromEachTrailingEdgeToItsNose) {
    const Airfoil naca = database("uiuc/naca2412.dat");
    const Result<SurfaceFractions> measured = surfaceFractions(naca.points);
    ASSERT_TRUE(measured.ok());
    const std::vector<double>& f = measured->fractions;
    // This file lists its leading edge, (0, 0), as point 18 of 35.
    ASSERT_EQ(measured->leadingEdgeIndex, 17u);
    ASSERT_EQ(naca.points[17], (Point{0.0, 0.0}));
    EXPECT_EQ(f.front(), 0.0);
    EXPECT_EQ(f[17], 1.0);
    EXPECT_EQ(f.back(), 1.0);
    for (std::size_t i = 1; i < f.size(); ++i) {
        if (i != 18) {
            EXPECT_GT(f[i], f[i - 1]) << "point " << i + 1;
        }
    }
    EXPECT_LT(f[18], 0.05); // the first point of the second surface, next to the nose

    // A repeated point keeps its place: the same fraction, and one more point placed.
    std::vector<Point> repeated = naca.points;
    repeated.insert(repeated.begin() + 5, repeated[5]);
    const Result<SurfaceFractions> twice = surfaceFractions(repeated);
    ASSERT_TRUE(twice.ok());
    EXPECT_EQ(twice->fractions[5], twice->fractions[6]);
    EXPECT_EQ(twice->fractions.size(), f.size() + 1);
    EXPECT_EQ(twice->leadingEdgeIndex, 18u);
}

TEST(MatchedSections, RefusesAReferenceOrSectionWithoutALeadingEdge) {
    // One open curve: a quarter of a circle, whose farthest points from the middle of its ends
    // are the ends.
    Airfoil cowl{"arc", {}, {}};
    for (int k = 0; k <= 6; ++k) {
        const double angle = 0.25 * M_PI * k / 3.0;
        cowl.points.push_back({std::cos(angle), std::sin(angle)});
    }
    const Airfoil naca = database("uiuc/naca2412.dat");
    const Result<Respacing> byCowl = respaceLike(naca, cowl, false);
    ASSERT_FALSE(byCowl.ok());
    EXPECT_EQ(byCowl.reason().rfind("The reference section cannot be measured: The points do "
                                    "not close round a leading edge",
                                    0),
              0u)
        << byCowl.reason();
    EXPECT_FALSE(respaceLike(cowl, naca, false).ok());
    EXPECT_FALSE(respaceLike(naca, Airfoil{"", {{0, 0}, {1, 0}}, {}}, false).ok());
}
