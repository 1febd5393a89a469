// The new points of the engine against an independent implementation of the same method,
// written from the formulas with plain arrays: the two must agree to the last bit.

#include "core/airfoil_io.h"
#include "respacing/respace.h"
#include "respacing_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct NewPoints {
    std::vector<double> x; // 1-based; entry 0 unused
    std::vector<double> y;
};

// The cosine respacing of the contour (x[i], y[i]), i = 1 to n, into the floor(ni) new points
// that start from oldX, oldY. Assumes a contour that suits the method (the run checks that).
NewPoints referenceRespacing(std::vector<double> x, const std::vector<double>& y, double ni,
                             NewPoints start) {
    const int n = static_cast<int>(x.size()) - 1;
    const double pi = 4.0 * std::atan(1.0);

    // The leading edge: the last point whose x does not rise from the one before it.
    int le = 0;
    for (int i = 2; i <= n; ++i) {
        if (x[i] <= x[i - 1]) {
            le = i;
        }
    }
    const double leX = x[le];
    for (int i = 1; i <= n; ++i) {
        x[i] = x[i] - leX;
    }

    // arccos(2x - 1), mirrored to 2 pi minus it from the leading edge on.
    std::vector<double> t(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double d = 2.0 * x[i] - 1.0;
        const double root = std::pow(1.0 - std::pow(d, 2.0), 0.5);
        double angle = (d == 0.0) ? pi / 2.0 : std::atan(root / d);
        if (x[i] < 0.5) {
            angle = pi + angle;
        }
        t[i] = (i >= le) ? 2.0 * pi - angle : angle;
    }

    // Unit chord directions in the (angle, y) plane, chord i from point i to point i + 1.
    std::vector<double> cosine(n), sine(n);
    for (int i = 1; i < n; ++i) {
        const double dt = t[i + 1] - t[i];
        const double dy = y[i + 1] - y[i];
        const double length = std::pow(dt * dt + dy * dy, 0.5);
        cosine[i] = dt / length;
        sine[i] = dy / length;
    }
    std::vector<double> slope(n + 1, 0.0);
    for (int i = 2; i < n; ++i) {
        slope[i] = (sine[i - 1] + sine[i]) / (cosine[i - 1] + cosine[i]);
    }

    // Hermite conditions of each interval, solved by elimination without row exchanges.
    std::vector<std::vector<double>> cubic(n, std::vector<double>(4));
    for (int i = 1; i < n; ++i) {
        const double a = t[i];
        const double b = t[i + 1];
        double m[4][5] = {{1.0, a, a * a, (a * a) * a, y[i]},
                          {1.0, b, b * b, (b * b) * b, y[i + 1]},
                          {0.0, 1.0, 2.0 * a, (3.0 * a) * a, slope[i]},
                          {0.0, 1.0, 2.0 * b, (3.0 * b) * b, slope[i + 1]}};
        for (int p = 0; p < 4; ++p) {
            const double pivot = m[p][p];
            for (int j = p; j < 5; ++j) {
                m[p][j] /= pivot;
            }
            for (int r = p + 1; r < 4; ++r) {
                const double f = m[r][p];
                for (int j = p; j < 5; ++j) {
                    m[r][j] -= f * m[p][j];
                }
            }
        }
        double solution[4];
        for (int p = 3; p >= 0; --p) {
            double sum = 0.0;
            for (int j = p + 1; j < 4; ++j) {
                sum += m[p][j] * solution[j];
            }
            solution[p] = m[p][4] - sum;
        }
        for (int k = 0; k < 4; ++k) {
            cubic[i][k] = solution[k];
        }
    }

    const double step = (2.0 * pi) / (ni - 1.0);
    const int count = static_cast<int>(std::floor(ni));
    for (int k = 1; k <= count; ++k) {
        const double angle = (k - 1) * step;
        start.x[k] = (std::cos(angle) + 1.0) * 0.5;
        for (int j = 1; j < n; ++j) {
            if (std::fabs(angle - t[j]) <= 1e-6) {
                start.y[k] = y[j];
                break;
            }
            if (std::fabs(angle - t[j + 1]) <= 1e-6) {
                start.y[k] = y[j + 1];
                break;
            }
            if (t[j] < angle && angle < t[j + 1]) {
                double value = 0.0;
                for (int p = 0; p < 4; ++p) {
                    value += cubic[j][p] * std::pow(angle, static_cast<double>(p));
                }
                start.y[k] = value;
                break;
            }
        }
        // Beyond the end angles: the y of the end point.
        if (angle < t[1] - 1e-6) {
            start.y[k] = y[1];
        } else if (angle > t[n] + 1e-6) {
            start.y[k] = y[n];
        }
    }
    return start;
}

std::string airfoil(const std::string& name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/arf/" + name + ".arf";
}

class RealAirfoil : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(RealAirfoil, AgreesToTheLastBitWithTheReferenceImplementation) {
    const Result<Airfoil> read = readAirfoilFile(airfoil(GetParam()));
    ASSERT_TRUE(read.ok()) << read.reason();
    std::vector<double> x{0.0}, y{0.0};
    for (const Point& p : pointsInChordUnits(read->points)) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    // The new points start from the copy of the points as read, as after Open.
    NewPoints start{std::vector<double>(1001), std::vector<double>(1001)};
    for (std::size_t i = 0; i < read->points.size(); ++i) {
        start.x[i + 1] = read->points[i].x;
        start.y[i + 1] = read->points[i].y;
    }
    for (const char* text : {"51", "160", "200", "1000", "10.5", "2", "3"}) {
        const double ni = pointCountFromText(text);
        const NewPoints expected = referenceRespacing(x, y, ni, start);

        Request request;
        request.count = ni;
        const Result<Respacing> result = respace(*read, request);
        ASSERT_TRUE(result.ok()) << GetParam() << ": " << result.reason();
        const std::vector<Point>& created = result->respaced.points;
        ASSERT_EQ(created.size(), static_cast<std::size_t>(std::floor(ni))) << GetParam();
        EXPECT_EQ(result->count, ni);
        for (std::size_t k = 1; k <= created.size(); ++k) {
            ASSERT_EQ(fixtures::bits(created[k - 1].x), fixtures::bits(expected.x[k]))
                << GetParam() << " with " << text << ": x of point " << k;
            ASSERT_EQ(fixtures::bits(created[k - 1].y), fixtures::bits(expected.y[k]))
                << GetParam() << " with " << text << ": y of point " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Respacing, RealAirfoil,
                         ::testing::Values("n0012", "naca2412", "naca4412", "naca642415",
                                           "n642415_c100", "naca64a010", "clarky", "e387", "s1223",
                                           "rae2822", "goe387", "fx63137", "sd7003", "sc20402",
                                           "sc20714", "TSAGI_R3A", "e850", "ste87151", "e231"));

// Real files that break a limit of the method fail with their cause and change nothing.
TEST(RealAirfoilLimits, QuirkyFilesFailWithTheirCause) {
    struct Case {
        const char* name;
        const char* start; // how the message begins
    };
    const Case cases[] = {
        {"mi-strut1", "The airfoil has 399 points"},
        {"mi-vawt1", "The airfoil has 260 points"},
        {"HS1430",
         "Points 62 and 63 (lines 64 and 65) lie one above the other at the leading edge"},
        {"eiffel10",
         "Points 17 and 18 (lines 19 and 20) lie one above the other at the leading edge"},
        {"eh3012", "Points 50 and 51 (lines 52 and 53) are the same point"},
        {"e664ex", "Point 1 (line 3) lies at x = 1.19977 once"},
        // A stray point after the closing trailing edge, where x turns back, is taken for the
        // leading edge.
        {"cap21c", "Point 4 (line 6) lies at x = -0.00044 once"},
        // The lower surface starts at x = -0.0000004, written 0.00000 beside the upper (0, 0).
        {"giiid", "Points 26 and 27 (lines 28 and 29) lie one above the other at the leading edge"},
        // The lower surface ends at x = 0.862: its new points would run on past the contour.
        {"mh112", "Point 61 (line 63), a trailing edge, lies at x = 0.86219 once"},
    };
    for (const Case& c : cases) {
        fixtures::OwnedRun run;
        run.programStart();
        run.openFile(airfoil(c.name));
        const fixtures::Snapshot before = fixtures::Snapshot::take(run);
        const Status result = run.calculate("51");
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.reason().rfind(c.start, 0), 0u) << c.name << ": " << result.reason();
        EXPECT_TRUE(fixtures::Snapshot::take(run) == before) << c.name;

        // respace() refuses it with the same reason.
        const Result<Airfoil> read = readAirfoilFile(airfoil(c.name));
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(respace(*read, Request{}).reason(), result.reason()) << c.name;
    }
}

// A few new points of NACA 0012 pinned to the bit, so that a change of the method, the build
// flags or the maths library shows up even where the engine and the reference would move
// together.
TEST(RealAirfoilPins, NacaZeroTwelveWith51Points) {
    const Result<Airfoil> read = readAirfoilFile(airfoil("n0012"));
    ASSERT_TRUE(read.ok()) << read.reason();
    const Result<Respacing> result = respace(*read, Request{});
    ASSERT_TRUE(result.ok()) << result.reason();
    ASSERT_EQ(result->respaced.points.size(), 51u);
    const auto XI = [&](int k) { return result->respaced.points[k - 1].x; };
    const auto YI = [&](int k) { return result->respaced.points[k - 1].y; };
    struct Pin {
        int k;
        double x;
        double y;
    };
    // x near 0.99605, 0.86448, 0.53139, 0, 0.18128 and 0.99605; y of the upper surface, the
    // leading edge and the lower surface.
    const Pin pins[] = {
        {2, 0x1.fdfb3aa406c82p-1, 0x1.da9947dd3116ap-10},
        {7, 0x1.ba9db01e95c0bp-1, 0x1.344509438671ap-6},
        {13, 0x1.10130a1be0937p-1, 0x1.a0a010c1f30dp-5},
        {26, 0x0p+0, 0x0p+0},
        {33, 0x1.734720295fc8cp-3, -0x1.cc17911d5fb8p-5},
        {50, 0x1.fdfb3aa406c82p-1, -0x1.da9947dd34p-10},
    };
    for (const Pin& pin : pins) {
        EXPECT_EQ(fixtures::bits(XI(pin.k)), fixtures::bits(pin.x)) << "x of point " << pin.k;
        EXPECT_EQ(fixtures::bits(YI(pin.k)), fixtures::bits(pin.y)) << "y of point " << pin.k;
    }
    // The new x follows from the angle alone: (cos(2 pi / 50) + 1) / 2 for point 2.
    EXPECT_NEAR(XI(2), (std::cos(2.0 * 3.141592653589793 / 50.0) + 1.0) / 2.0, 1e-16);
}
