// respace(): the two methods and the normalization as a function of values, and the same
// results from many threads at once.

#include "core/airfoil_io.h"
#include "respacing/respace.h"
#include "respacing_fixtures.h"
#include "tests/geometry/naca_sections.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

Airfoil airfoilOf(std::vector<Point> points, const std::string& title = "NACA") {
    return {title, std::move(points), {}};
}

Request requestOf(double count, Method method = Method::AlongX, bool normalize = false) {
    Request request;
    request.count = count;
    request.method = method;
    request.normalize = normalize;
    return request;
}

const Request kNormalizedAlongX = requestOf(51, Method::AlongX, true);
const Request kAlongContour = requestOf(51, Method::AlongContour);

std::string arfBytes(const Respacing& respacing) {
    const Result<std::string> bytes = formatArf(respacing.respaced, respacing.count);
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    return bytes.ok() ? *bytes : std::string();
}

} // namespace

TEST(Respace, MethodOneIsTheCalculateRunOnTheAirfoilAsOpened) {
    std::vector<Point> points = fixtures::section(40);
    for (Point& p : points) {
        p = {p.x * 98.0 + 2.0, p.y * 100.0}; // in percent of the chord, leading edge at 2 %
    }
    ASSERT_EQ(points.front().x, 100.0);
    const Airfoil input{"NACA 4412", points, {}};

    fixtures::OwnedRun run;
    run.programStart();
    run.openRead(input);
    const Status calculated = run.calculate("60.5");
    ASSERT_TRUE(calculated.ok()) << calculated.reason();

    const Result<Respacing> result = respace(input, requestOf(60.5));
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(result->count, 60.5);
    EXPECT_EQ(result->respaced.title, "NACA 4412(tavelo)");
    ASSERT_EQ(result->respaced.points.size(), 60u);
    for (int k = 1; k <= 60; ++k) {
        EXPECT_EQ(fixtures::bits(result->respaced.points[k - 1].x), fixtures::bits(run.XI(k)));
        EXPECT_EQ(fixtures::bits(result->respaced.points[k - 1].y), fixtures::bits(run.YI(k)));
    }
    // The worked points: in chord units, shifted so that the leading edge lies at x = 0.
    ASSERT_EQ(result->worked.points.size(), points.size());
    for (int i = 1; i <= static_cast<int>(points.size()); ++i) {
        EXPECT_EQ(result->worked.points[i - 1], (Point{run.X(i), run.Y(i)})) << i;
    }
    EXPECT_EQ(result->worked.points[40].x, 0.0);
}

TEST(Respace, MethodOneGivesTheSameBytesWithNormalizationOnANormalizedFile) {
    const Airfoil input = airfoilOf(naca::contour(naca::fromDigits("0012")));
    const Result<Respacing> plain = respace(input, requestOf(81));
    const Result<Respacing> normalized = respace(input, requestOf(81, Method::AlongX, true));
    ASSERT_TRUE(plain.ok()) << plain.reason();
    ASSERT_TRUE(normalized.ok()) << normalized.reason();
    EXPECT_EQ(arfBytes(*normalized), arfBytes(*plain));
}

TEST(Respace, NormalizationLetsMethodOneTakeALongChordAndABluntNose) {
    std::vector<Point> longChord = naca::contour(naca::fromDigits("0012"));
    for (Point& p : longChord) {
        p.x *= 1.00002;
    }
    // Two points at x = 0: the nose flattened between y = -0.001 and 0.001.
    std::vector<Point> blunt = naca::contour(naca::fromDigits("0012"));
    blunt[60] = {0.0, 0.001};
    blunt.insert(blunt.begin() + 61, Point{0.0, -0.001});
    for (const auto& points : {longChord, blunt}) {
        const Airfoil input = airfoilOf(points);
        const Result<Respacing> refused = respace(input, requestOf(81));
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.remedy(), Remedy::NormalizeOrAlongContour) << refused.reason();
        const Result<Respacing> normalized = respace(input, requestOf(81, Method::AlongX, true));
        ASSERT_TRUE(normalized.ok()) << normalized.reason();
        EXPECT_EQ(normalized->count, 81.0);
        EXPECT_NEAR(normalized->respaced.points[40].x, 0.0, 1e-15);
        EXPECT_EQ(normalized->respaced.title, "NACA(tavelo)");
        EXPECT_TRUE(normalized->worked.lines.empty());
    }
}

TEST(Respace, ARefusalOfNormalizedPointsNamesNoLineOfTheFile) {
    // A trailing edge far from square to the chord: once turned and scaled, the upper
    // trailing-edge point lies at x = 1.026, beyond what method 1 takes. The normalized points
    // are not the file's points, so the message names no line.
    const Result<Airfoil> read =
        readAirfoil("Slanted\n1.0 0.02\n0.5 0.06\n0.0 0.0\n0.5 -0.04\n0.95 -0.02\n", "slanted.dat");
    ASSERT_TRUE(read.ok()) << read.reason();
    ASSERT_EQ(read->lineOf(0), 2);
    const Result<Respacing> refused = respace(*read, kNormalizedAlongX);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason().rfind("Point 1 of the normalized contour lies at x = 1.02", 0), 0U)
        << refused.reason();
    EXPECT_NE(refused.reason().find("the trailing edge is not square to the chord"),
              std::string::npos);
    EXPECT_EQ(refused.reason().find("line"), std::string::npos) << refused.reason();
}

TEST(Respace, RefusalsOfMethodOneNameTheFileLinesOfThePoints) {
    const Result<Airfoil> read = readAirfoil(
        "Repeated\n1.0 0.0\n0.5 0.05\n0.5 0.05\n0.0 0.0\n0.5 -0.05\n1.0 0.0\n", "repeated.dat");
    ASSERT_TRUE(read.ok()) << read.reason();
    const Result<Respacing> refused = respace(*read, Request{});
    EXPECT_EQ(refused.reason(), "Points 2 and 3 (lines 3 and 4) are the same point, x = 0.5, "
                                "y = 0.05: remove the repeated point");
    EXPECT_EQ(refused.remedy(), Remedy::NormalizeOrAlongContour);
}

TEST(Respace, OnceNormalizedOnlyTheSpacingAlongTheContourIsLeftToTry) {
    // x turns back on the first surface, before and after the normalization.
    const Airfoil input =
        airfoilOf({{1, 0}, {0.6, 0.04}, {0.7, 0.05}, {0.3, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}});
    const Result<Respacing> plain = respace(input, Request{});
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.remedy(), Remedy::AlongContour); // normalized, method 1 refuses it too
    const Result<Respacing> normalized = respace(input, kNormalizedAlongX);
    ASSERT_FALSE(normalized.ok());
    EXPECT_EQ(normalized.reason().rfind("The contour turns back in x between points 2 and 3", 0),
              0U)
        << normalized.reason();
    EXPECT_EQ(normalized.remedy(), Remedy::AlongContour);
    // A trailing edge cut short: only the spacing along the contour, normalized or not.
    const Airfoil cutShort = airfoilOf({{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {0.9, -0.01}});
    EXPECT_EQ(respace(cutShort, Request{}).remedy(), Remedy::AlongContour);
}

TEST(Respace, MethodTwoSpacesTheWholePartOfTheCountAndMovesNoInputPoint) {
    const std::vector<Point> points = naca::contour(naca::fromDigits("4412"));
    const Airfoil input = airfoilOf(points);
    const Result<Respacing> result = respace(input, requestOf(160, Method::AlongContour));
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(result->count, 160.0);
    EXPECT_EQ(result->respaced.title, "NACA(tavelo)");
    ASSERT_EQ(result->respaced.points.size(), 160u);
    EXPECT_EQ(result->respaced.points.front(), points.front());
    EXPECT_EQ(result->respaced.points.back(), points.back());
    EXPECT_TRUE(result->worked.points == points);
    // A fractional count takes its whole part.
    const Result<Respacing> fraction = respace(input, requestOf(40.5, Method::AlongContour));
    ASSERT_TRUE(fraction.ok()) << fraction.reason();
    EXPECT_EQ(fraction->count, 40.0);
    EXPECT_EQ(fraction->respaced.points.size(), 40u);
}

TEST(Respace, RefusalsSayWhy) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        Request request;
        const char* message;
        Remedy remedy = Remedy::None;
    };
    const std::vector<Point> naca4412 = naca::contour(naca::fromDigits("4412"));
    std::vector<Point> naca250 = naca::contour(naca::fromDigits("4412"), 126);
    naca250.erase(naca250.begin() + 10);
    const std::vector<Case> cases = {
        {"two points", {{1, 0}, {0, 0}}, kAlongContour, "The contour has 2 points"},
        {"two points, normalized", {{1, 0}, {0, 0}}, kNormalizedAlongX, "The contour has 2 points"},
        {"one surface", {{0, 0}, {0.5, 0.06}, {1, 0}}, kAlongContour, "The contour does not close"},
        {"not finite", {{1, 0}, {0, INFINITY}, {1, 0.1}}, kNormalizedAlongX, "Point 2 has a"},
        // Points out of order: the curve loops round far outside them.
        {"a loop",
         {{1, 0}, {0.5, 0.05}, {0.5001, -0.04}, {0.5, 0.0501}, {0, 0}, {0.5, -0.05}, {1, 0}},
         kAlongContour,
         "The curve through the points swings far outside them at new point"},
        // A rounded trailing edge: the point beside the first lies beyond x = 1. Only the end
        // points are ever put back at x = 1.
        {"beyond x = 1 beside the trailing edge",
         {{1, 0.02}, {1.0005, 0.03}, {0.5, 0.06}, {0, 0}, {0.5, -0.05}, {1, -0.02}},
         kNormalizedAlongX,
         "Point 2 of the normalized contour lies at x = 1.0005: the trailing edge is not square"},
        {"250 points and a leading edge between two", naca250, kNormalizedAlongX,
         "Normalizing adds the leading edge found on the curve as a point, which makes 251",
         Remedy::AlongContour},
        {"more points than a table holds", std::vector<Point>(1001, Point{0.5, 0}), Request{},
         "The airfoil has 1001 points; the respacing along x takes 2 to 250"},
    };
    for (const Case& c : cases) {
        const Result<Respacing> result = respace(airfoilOf(c.points), c.request);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.reason().rfind(c.message, 0), 0U) << c.what << ": " << result.reason();
        EXPECT_EQ(result.remedy(), c.remedy) << c.what;
    }
}

namespace {

bool sameBits(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fixtures::bits(a[i].x) != fixtures::bits(b[i].x) ||
            fixtures::bits(a[i].y) != fixtures::bits(b[i].y)) {
            return false;
        }
    }
    return true;
}

// Whether two outcomes of respace() are the same to the last bit.
bool sameOutcome(const Result<Respacing>& a, const Result<Respacing>& b) {
    if (a.ok() != b.ok()) {
        return false;
    }
    if (!a.ok()) {
        return a.reason() == b.reason() && a.remedy() == b.remedy();
    }
    return fixtures::bits(a->count) == fixtures::bits(b->count) &&
           a->respaced.title == b->respaced.title && a->worked.title == b->worked.title &&
           a->worked.lines == b->worked.lines && sameBits(a->respaced.points, b->respaced.points) &&
           sameBits(a->worked.points, b->worked.points);
}

} // namespace

// The whole database, both methods with and without the normalization at a few counts,
// respaced by several threads at once: every outcome, refusals included, is the serial one.
// The threads take the jobs in turn from one counter, so at any moment they respace different
// airfoils, and the same airfoil under different requests, side by side.
TEST(RespaceThreads, TheDatabaseFromSeveralThreadsGivesTheSerialResults) {
    const std::filesystem::path folder = std::filesystem::path(TAVELO_AIRFOILS_DIR) / "uiuc";
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no airfoil database at " << folder;
    }
    std::vector<Airfoil> airfoils;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (Result<Airfoil> read = readAirfoilFile(entry.path().string())) {
            airfoils.push_back(std::move(*read));
        }
    }
    ASSERT_GT(airfoils.size(), 1000u);

    std::vector<Request> requests;
    for (const Method method : {Method::AlongX, Method::AlongContour}) {
        for (const bool normalize : {false, true}) {
            for (const double count : {51.0, 160.0, 40.5}) {
                requests.push_back(requestOf(count, method, normalize));
            }
        }
    }
    struct Job {
        std::size_t airfoil;
        std::size_t request;
    };
    // Every airfoil under every request, in an order where neighbouring jobs differ in both.
    std::vector<Job> shuffled;
    for (std::size_t a = 0; a < airfoils.size(); ++a) {
        for (std::size_t r = 0; r < requests.size(); ++r) {
            shuffled.push_back({(a + r * 131) % airfoils.size(), r});
        }
    }

    std::vector<Result<Respacing>> serial;
    serial.reserve(shuffled.size());
    for (const Job& job : shuffled) {
        serial.push_back(respace(airfoils[job.airfoil], requests[job.request]));
    }
    std::size_t respaced = 0;
    for (const Result<Respacing>& result : serial) {
        respaced += result.ok() ? 1 : 0;
    }
    EXPECT_GT(respaced, shuffled.size() / 2);

    std::vector<std::optional<Result<Respacing>>> parallel(shuffled.size());
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < shuffled.size(); i = next++) {
                    parallel[i] =
                        respace(airfoils[shuffled[i].airfoil], requests[shuffled[i].request]);
                }
            });
        }
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        ASSERT_TRUE(parallel[i].has_value()) << i;
        if (!sameOutcome(*parallel[i], serial[i])) {
            ++differing;
            ADD_FAILURE() << airfoils[shuffled[i].airfoil].title << ", request "
                          << shuffled[i].request << ": not the serial outcome";
        }
    }
    EXPECT_EQ(differing, 0u);
}
