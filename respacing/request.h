#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <string>
#include <string_view>

// What a respacing is asked for and what it gives, and the one check of a request. The window,
// the tool and Python make every request through requestFrom; the methods take the request as
// checked and include this header only.

enum class Method {
    AlongX,       // method 1, the default: the full-cosine law along x
    AlongContour, // method 2: cosine spacing in arc length along the contour
};

// The limits of each method, written once.
namespace limits {
// The fewest new points a spacing makes: two are the two trailing-edge points.
inline constexpr int kLeastNewPoints = 2;
// The most new points the respacing along x makes: its point tables hold 1000 points.
inline constexpr int kMostNewPointsAlongX = 1000;
// The most new points the spacing along the contour makes: its cost grows as the points do, and
// 10,000 resolve any contour a file holds.
inline constexpr int kMostNewPointsAlongContour = 10000;
// The most input points the respacing along x (its piecewise cubic fit) takes.
inline constexpr int kMaxFitPoints = 250;

constexpr int mostNewPoints(Method method) {
    return method == Method::AlongX ? kMostNewPointsAlongX : kMostNewPointsAlongContour;
}
} // namespace limits

struct Request {
    // The number of new points exactly as read from the user's text (pointCountFromText): its
    // whole part is the number of points, and method 1 takes its fraction into the angle step.
    double count = limits::kDefaultNewPoints;
    Method method = Method::AlongX;
    // Move, turn and scale the points first so that the leading edge found on the curve lies
    // at (0, 0) and the middle of the trailing edge at (1, 0).
    bool normalize = false;
};

struct Respacing {
    // The input points the method worked on, as the run left them: method 1 moves them so
    // that the leading edge lies at x = 0, the normalization moves, turns and scales them. The
    // title and lines are the input's (lines empty once normalized).
    Airfoil worked;
    // The new points under the input's title followed by kTitleMark.
    Airfoil respaced;
    // The count as the run took it: method 1 keeps the request's fraction, which an .arf file
    // writes as given; method 2 its whole part.
    double count = 0.0;
};

// The number that a point-count text begins with: blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits with at most one ".", and an optional
// exponent are read up to the first character that cannot continue the number. No number at
// the start gives 0. " 60 points" gives 60, "40.5" gives 40.5, "40,5" gives 40.
double pointCountFromText(std::string_view text);

// The request of a point-count text (read by pointCountFromText, as the window reads its box)
// for a method, or its refusal when the whole part of the count is outside what the method
// makes: 'The point-count text "abc" gives no new points; ask for at least 2 new points.', 'The
// point-count text "1001" gives 1001 new points; the respacing along x makes at most 1000.'
Result<Request> requestFrom(std::string_view countText, Method method, bool normalize);

// The same for an integer count, as Python's n gives it: 'n must be from 2 to 1000 new points;
// got 1001' when it is outside.
Result<Request> requestFrom(long long count, Method method, bool normalize);

// The refusal of an integer count that is outside what the method makes, the count written as
// shown gives it (an integer too large for a long long is outside every method's limits).
std::string integerCountRefusal(std::string_view shown, Method method);

// Whether requestFrom makes this request: the whole part of its count lies within what its
// method makes.
bool fits(const Request& request);

// The engine's assertion on a request that requestFrom did not check: a count outside the
// method's limits is a programming error, thrown as std::invalid_argument in every build.
void assertFits(const Request& request);
