// The one check of a request: the count text read as the window reads its box, each method's
// limits, one message per limit, and the engine's assertion on a request no check made.

#include "respacing/along_contour/contour_run.h"
#include "respacing/request.h"
#include "respacing/respace.h"
#include "tests/geometry/naca_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

const std::string kTooFew = "; ask for at least 2 new points.";

TEST(PointCountText, ReadsTheNumberTheTextBeginsWith) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"51", 51},     {" 60 points", 60}, {"40.5", 40.5}, {"40,5", 40},     {"", 0},
        {"points", 0},  {"-5", -5},         {"+8", 8},      {"1 0 0", 100},   {"\t7\n", 7},
        {"- 2", -2},    {".5", 0.5},        {"5.", 5},      {"2.5.3", 2.5},   {"1e2", 100},
        {"1E+2x", 100}, {"1.5e-1", 0.15},   {"1e", 1},      {"3e+", 3},       {"-", 0},
        {".", 0},       {"\r5", 0},         {"1e999", inf}, {"-1e999", -inf}, {"0x10", 0},
        {"12abc", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointCountFromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(RequestFrom, TakesTheCountsEachMethodMakesAndKeepsTheTextsValue) {
    struct Case {
        const char* text;
        Method method;
        double count;
    };
    const Case cases[] = {
        {"2", Method::AlongX, 2.0},
        {"51", Method::AlongContour, 51.0},
        {" 60 points", Method::AlongX, 60.0},
        {"40.5", Method::AlongX, 40.5}, // method 1 takes the fraction into its angle step
        {"40.5", Method::AlongContour, 40.5},
        {"1000", Method::AlongX, 1000.0},
        {"1000.9", Method::AlongX, 1000.9}, // its whole part is 1000
        {"1000.9", Method::AlongContour, 1000.9},
    };
    for (const Case& c : cases) {
        for (const bool normalize : {false, true}) {
            const Result<Request> request = requestFrom(c.text, c.method, normalize);
            ASSERT_TRUE(request.ok()) << c.text << ": " << request.reason();
            EXPECT_EQ(request->count, c.count) << c.text;
            EXPECT_EQ(request->method, c.method) << c.text;
            EXPECT_EQ(request->normalize, normalize) << c.text;
            EXPECT_TRUE(fits(*request)) << c.text;
        }
    }
}

TEST(RequestFrom, RefusesACountOutsideTheMethodsLimitsWithOneMessageALimit) {
    struct Case {
        const char* text;
        Method method;
        std::string message;
    };
    const std::string x = "; the respacing along x makes at most 1000.";
    const std::string contour = "; the spacing along the contour makes at most 10000.";
    const Case cases[] = {
        {"abc", Method::AlongX, "The point-count text \"abc\" gives no new points" + kTooFew},
        {"", Method::AlongContour, "The point-count text \"\" gives no new points" + kTooFew},
        {"0", Method::AlongX, "The point-count text \"0\" gives no new points" + kTooFew},
        {"-1e999", Method::AlongX, "The point-count text \"-1e999\" gives no new points" + kTooFew},
        {"0.99", Method::AlongX, "The point-count text \"0.99\" gives no new points" + kTooFew},
        {" 1.0 ", Method::AlongX,
         "The point-count text \" 1.0 \" gives a single new point" + kTooFew},
        {"1.99,5", Method::AlongContour,
         "The point-count text \"1.99,5\" gives a single new point" + kTooFew},
        {"1001", Method::AlongX, "The point-count text \"1001\" gives 1001 new points" + x},
        {"10001.5", Method::AlongContour,
         "The point-count text \"10001.5\" gives 10001 new points" + contour},
        {"5000 points", Method::AlongX,
         "The point-count text \"5000 points\" gives 5000 new points" + x},
        {"1e999", Method::AlongX,
         "The point-count text \"1e999\" gives more new points than can be counted" + x},
    };
    for (const Case& c : cases) {
        const Result<Request> request = requestFrom(c.text, c.method, false);
        ASSERT_FALSE(request.ok()) << c.text;
        EXPECT_EQ(request.reason(), c.message);
        EXPECT_EQ(request.remedy(), Remedy::None) << c.text;
        EXPECT_FALSE(fits(Request{pointCountFromText(c.text), c.method, false})) << c.text;
    }
}

TEST(RequestFrom, AnIntegerCountIsCheckedByTheSameLimits) {
    for (const Method method : {Method::AlongX, Method::AlongContour}) {
        const int most = limits::mostNewPoints(method);
        for (const long long taken : {2LL, 51LL, static_cast<long long>(most)}) {
            const Result<Request> request = requestFrom(taken, method, true);
            ASSERT_TRUE(request.ok()) << taken << ": " << request.reason();
            EXPECT_EQ(request->count, static_cast<double>(taken));
            EXPECT_TRUE(request->normalize);
        }
        for (const long long refused : {std::numeric_limits<long long>::min(), -5LL, 0LL, 1LL,
                                        most + 1LL, std::numeric_limits<long long>::max()}) {
            const Result<Request> request = requestFrom(refused, method, false);
            ASSERT_FALSE(request.ok()) << refused;
            EXPECT_EQ(request.reason(), "n must be from 2 to " + std::to_string(most) +
                                            " new points; got " + std::to_string(refused));
        }
    }
    EXPECT_EQ(integerCountRefusal("1180591620717411303424", Method::AlongX),
              "n must be from 2 to 1000 new points; got 1180591620717411303424");
}

// Past the check the engine takes the request as it is; one that no check made is a
// programming error, refused by an exception in every build, never respaced.
TEST(RequestFrom, TheEngineThrowsOnARequestNoCheckMade) {
    const Airfoil naca{"NACA 4412", naca::contour(naca::fromDigits("4412")), {}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Method method : {Method::AlongX, Method::AlongContour}) {
        const double beyond = limits::mostNewPoints(method) + 1.0;
        for (const double count : {nan, -1.0, 0.0, 1.0, 1.5, beyond, HUGE_VAL}) {
            for (const bool normalize : {false, true}) {
                const Request unchecked{count, method, normalize};
                EXPECT_FALSE(fits(unchecked)) << count;
                EXPECT_THROW((void)respace(naca, unchecked), std::invalid_argument) << count;
            }
        }
        EXPECT_NO_THROW(
            (void)respace(naca, Request{limits::mostNewPoints(method) + 0.9, method, false}));
    }
    EXPECT_THROW((void)respaceAlongContour(naca, std::nullopt, 1.0), std::invalid_argument);
}

} // namespace
