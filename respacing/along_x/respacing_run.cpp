#include "respacing/along_x/respacing_run.h"

#include "core/number_format.h"
#include "respacing/along_x/table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The count as the tables and the angle step take it; requestFrom refuses the others first.
void assertSpaceable(double NI) {
    if (NI == 1.0 || NI >= PointTable::upper + 1.0) {
        throw std::invalid_argument("A count of " + formatGeneral(NI) +
                                    " new points that no check made reached the respacing along x");
    }
}

// A count or a point count text's value, as exactly as it was given.
std::string number(double value) {
    return formatGeneral(value);
}

// A coordinate in a message, with up to 15 significant digits: a value read from a file shows
// as it was written there.
std::string coordinate(double value) {
    return formatGeneral(value);
}

// An x that lies outside 0 to 1, with as many digits as it takes to see that it does: six
// significant digits where they are enough, up to all seventeen (an x of 1 + 2^-52 shows as
// 1.0000000000000002, not as 1).
std::string outsideCoordinate(double value) {
    if (!std::isfinite(value)) {
        return formatGeneral(value);
    }
    std::string text;
    for (int digits = 6; digits <= 17; ++digits) {
        text = formatNumber(value, digits, Notation::Plain);
        const ParsedNumber shown = parseDecimal(text);
        if (!shown.error && (shown.value < 0.0 || shown.value > 1.0)) {
            break;
        }
    }
    return text;
}

// The file line of point i, or 0 when it is not known.
long lineOf(const std::vector<long>& lines, long i) {
    return i >= 1 && static_cast<std::size_t>(i) <= lines.size()
               ? lines[static_cast<std::size_t>(i - 1)]
               : 0;
}

// "point 4", or "point 4 (line 6)" where the file's line of the point is known.
std::string point(const std::vector<long>& lines, long i) {
    const long line = lineOf(lines, i);
    return "point " + std::to_string(i) +
           (line > 0 ? " (line " + std::to_string(line) + ")" : std::string());
}

// "points 4 and 5", or "points 4 and 5 (lines 6 and 7)".
std::string points(const std::vector<long>& lines, long i, long j) {
    const long lineI = lineOf(lines, i);
    const long lineJ = lineOf(lines, j);
    std::string text = "points " + std::to_string(i) + " and " + std::to_string(j);
    if (lineI > 0 && lineJ > 0) {
        text += " (lines " + std::to_string(lineI) + " and " + std::to_string(lineJ) + ")";
    }
    return text;
}

std::string capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// The leading-edge index of the Calculate run: the last i from 2 to N at which x
// does not rise from the point before; 0 when there is none.
double leadingEdgeIndex(const CommonState& common) {
    const double N = common.N;
    const auto X = common.X.through(N);
    double ile = 0.0;
    for (int i = 2; i <= N; ++i) {
        if (X(i) <= X(i - 1)) {
            ile = i;
        }
    }
    return ile;
}

// A limit of the method that the run breaks: the reason, as a sentence without its capital.
// What else respaces the contour is for respace() to find out.
struct Breach {
    std::string reason;
};

// The input points' count: 2 to 250, a whole number (an .arf file may announce 24.5).
std::optional<Breach> countBreach(double N) {
    if (N < 2.0 || N > limits::kMaxFitPoints) {
        return Breach{"the airfoil has " + number(N) + (N == 1.0 ? " point" : " points") +
                      "; the respacing along x takes 2 to " +
                      std::to_string(limits::kMaxFitPoints)};
    }
    if (N != std::floor(N)) {
        return Breach{"the point count " + number(N) + " is not a whole number"};
    }
    return std::nullopt;
}

// A leading edge: one surface listed from the leading edge to the trailing edge has no point
// where x turns (ile 0).
std::optional<Breach> leadingEdgeBreach(double ile) {
    if (ile == 0.0) {
        return Breach{
            std::string("the points never turn back in x: list them from one trailing edge "
                        "round the leading edge to the other")};
    }
    return std::nullopt;
}

// Whether two doubles have the same bits (a memcpy, since the C++ library of the page has no
// std::bit_cast).
bool sameBits(double a, double b) {
    std::uint64_t bitsA = 0;
    std::uint64_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof bitsA);
    std::memcpy(&bitsB, &b, sizeof bitsB);
    return bitsA == bitsB;
}

// The chord: every x within 0 to 1 once the leading edge is moved to x = 0, and both trailing
// edges within kShortestTrailingEdge of x = 1. Fills shiftedX and Theta, for i = 1 to N, with
// the shifted x and the angles as the run and the cosine spacing would compute them.
std::optional<Breach> chordBreach(const CommonState& common, double ile,
                                  const std::vector<long>& lines, PointTable& shiftedX,
                                  PointTable& Theta) {
    const double N = common.N;
    const double leadingEdgeX = common.X(ile);
    const auto X = common.X.through(N);
    const auto shifted = shiftedX.through(N);
    const auto theta = Theta.through(N);
    const double Pi = common.Pi;
    // Both surfaces are often given at the same x: a point of the second surface at the x of
    // a point of the first, to the bit, has 2 pi minus that point's angle, which inputAngle
    // would compute again. The first surface is walked back from the leading edge alongside
    // to find such a point (its x falls towards the leading edge where the method applies).
    int partner = static_cast<int>(ile) - 1;
    for (int i = 1; i <= N; ++i) {
        shifted(i) = X(i) - leadingEdgeX;
        if (!(shifted(i) >= 0.0 && shifted(i) <= 1.0)) {
            return Breach{
                point(lines, i) + " lies at x = " + outsideCoordinate(shifted(i)) +
                " once the leading edge is moved to x = 0, outside 0 to 1; the respacing "
                "along x takes a chord of 1, and a chord that is not 1 is the usual cause"};
        }
        if (i < ile) {
            theta(i) = Module_DistrAlongX::firstSurfaceAngle(shifted(i), Pi);
            continue;
        }
        while (partner >= 1 && shifted(partner) < shifted(i)) {
            --partner;
        }
        theta(i) = partner >= 1 && sameBits(shifted(partner), shifted(i))
                       ? Module_DistrAlongX::secondSurfaceAngle(theta(partner), Pi)
                       : Module_DistrAlongX::inputAngle(shifted(i), true, Pi);
    }
    for (const int end : {1, static_cast<int>(N)}) {
        if (shiftedX(end) < 1.0 - kShortestTrailingEdge) {
            return Breach{
                point(lines, end) + ", a trailing edge, lies at x = " + coordinate(shiftedX(end)) +
                " once the leading edge is moved to x = 0, short of x = 1 by more than " +
                formatGeneral(kShortestTrailingEdge) +
                ": the new points from there to x = 1 would run past the contour; a chord "
                "that is not 1 or a trailing edge cut short is the usual cause"};
        }
    }
    return std::nullopt;
}

// The chords of the fit over the angles, measured as the fit measures them: angles that rise
// from each point to the next (no repeated point, no two points one above the other, no x that
// turns back within a surface) and chords of a finite length.
//
// Past these checks no division of the method meets a zero and nothing overflows. The angles
// rise strictly along the contour, so every chord of the fit has a finite, positive length and
// a positive cosine. Angles that differ differ by at least about 1e-24 and every y difference
// is below about 1e154 (its square is finite), so a chord cosine is at least about 1e-178 and a
// summed pair at least as much: every slope stays below about 1e195. The pivots of an interval
// system are 1, b - a, a - b and (b - a)^2 in exact arithmetic, which keeps the coefficients,
// and the cubics' values at angles of at most 2 pi, below about 1e230, far from the largest
// double.
std::optional<Breach> angleBreach(const CommonState& common, double ile,
                                  const std::vector<long>& lines, const PointTable& shiftedX,
                                  const PointTable& Theta, std::vector<double>* lengths) {
    const auto generalPower = Module_pCubic::generalPower;
    const double N = common.N;
    const PointTable& X = common.X;
    const PointTable& Y = common.Y;
    const auto theta = Theta.through(N);
    const auto y = common.Y.through(N);
    const auto shifted = shiftedX.through(N);
    for (int i = 1; i <= N - 1; ++i) {
        const double dx = theta(i + 1) - theta(i);
        const double dy = y(i + 1) - y(i);
        const double L = generalPower(dx * dx + dy * dy, 0.5);
        if (lengths != nullptr) {
            lengths->push_back(L);
        }
        if (dx == 0.0 && dy == 0.0) {
            return Breach{points(lines, i, i + 1) + " are the same point, x = " + coordinate(X(i)) +
                          ", y = " + coordinate(Y(i)) + ": remove the repeated point"};
        }
        if (dx == 0.0 && shifted(i) == 0.0) {
            return Breach{points(lines, i, i + 1) +
                          " lie one above the other at the leading edge (x = " + coordinate(X(i)) +
                          "): a blunt leading edge, which the respacing along x "
                          "cannot follow"};
        }
        if (dx == 0.0) {
            return Breach{points(lines, i, i + 1) +
                          " lie one above the other at x = " + coordinate(X(i)) +
                          " (y = " + coordinate(Y(i)) + " and " + coordinate(Y(i + 1)) +
                          "): the respacing along x needs x to change from each point to the next"};
        }
        if (dx < 0.0) {
            // Towards the leading edge x must fall, after it rise.
            const bool towardsLeadingEdge = i + 1 < ile;
            const bool turnsBack = towardsLeadingEdge ? X(i + 1) > X(i) : X(i + 1) < X(i);
            if (!turnsBack) {
                return Breach{points(lines, i, i + 1) +
                              " lie too close in x (x = " + coordinate(X(i)) + " and " +
                              coordinate(X(i + 1)) + ") for the respacing along x"};
            }
            return Breach{
                "the contour turns back in x between " + points(lines, i, i + 1) +
                " (x = " + coordinate(X(i)) + " then " + coordinate(X(i + 1)) + ", " +
                (towardsLeadingEdge ? "before" : "after") + " the leading edge at " +
                point(lines, static_cast<long>(ile)) +
                "): x must fall steadily from the first trailing edge to the leading edge "
                "and then rise steadily to the other"};
        }
        if (!std::isfinite(L)) {
            return Breach{"the y values of " + points(lines, i, i + 1) +
                          " are too large to be respaced"};
        }
    }
    return std::nullopt;
}

// The limits of the method, checked in this order on the values the run would compute,
// writing nothing to common: the first breach found, as a sentence without its capital. The
// leading-edge index goes into ile, the angles into Theta and, when lengths is given, the
// chord lengths of the fit into it.
std::optional<Breach> limitBreach(const CommonState& common, const std::vector<long>& lines,
                                  double& ile, PointTable& Theta, std::vector<double>* lengths) {
    if (auto breach = countBreach(common.N)) {
        return breach;
    }
    ile = leadingEdgeIndex(common);
    if (auto breach = leadingEdgeBreach(ile)) {
        return breach;
    }
    // Written for each point before it is read.
    PointTable shiftedX{"X (shifted)", Unzeroed{}};
    shiftedX.zeroThrough(common.N);
    if (auto breach = chordBreach(common, ile, lines, shiftedX, Theta)) {
        return breach;
    }
    return angleBreach(common, ile, lines, shiftedX, Theta, lengths);
}

// The limits of the method on a state, as a Failure; success when it suits the method.
Status suits(const CommonState& common, const std::vector<long>& lines, double& ile,
             PointTable& Theta, std::vector<double>* lengths) {
    if (const auto breach = limitBreach(common, lines, ile, Theta, lengths)) {
        return Status::failure(capitalized(breach->reason));
    }
    return Status::success();
}

// Steps 2 to 6 of the Calculate run on a state that suits the method: NI, the leading-edge
// index ile that the checks found (the last point whose x does not rise from the one before),
// the shift, the cosine spacing and the output title. With lengths, the checks have left the
// angles in the run's Theta and the fit's chord lengths in lengths, the same bits the cosine
// spacing and the fit would compute again.
void makeNewPoints(RespacingRun& run, double count, double ile,
                   const std::vector<double>* lengths) {
    CommonState& common = run.common;
    common.NI = count;
    common.ILE = ile;

    const double leadingEdgeX = common.X(common.ILE);
    const auto X = common.X.through(common.N);
    for (int i = 1; i <= common.N; ++i) {
        X(i) = X(i) - leadingEdgeX;
    }

    if (lengths != nullptr) {
        run.distrAlongX.FromAngles(common, run.pCubic, lengths);
    } else {
        run.distrAlongX.DistrAlongX(common, run.pCubic);
    }

    common.NewTitle = common.Title.get() + kTitleMark;
}

// A run whose point and coefficient tables are made without zeroing their cells (Unzeroed),
// for a run that zeroes the cells its counts reach. Every member not named here takes its
// default initializer, as in a run made by RespacingRun{}.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::unique_ptr<RespacingRun> unzeroedRun() {
    constexpr Unzeroed u;
    return std::unique_ptr<RespacingRun>(new RespacingRun{
        .common = CommonState(u),
        .distrAlongX = {.Theta{"Theta", u}, .ThetaI{"ThetaI", u}},
    });
}
#pragma GCC diagnostic pop

std::vector<Point> pointsOf(const PointTable& xTable, const PointTable& yTable, double count) {
    const auto x = xTable.through(count);
    const auto y = yTable.through(count);
    std::vector<Point> points(count >= 1.0 ? static_cast<std::size_t>(count) : 0);
    for (std::size_t i = 1; i <= points.size(); ++i) {
        points[i - 1] = {x(static_cast<int>(i)), y(static_cast<int>(i))};
    }
    return points;
}

} // namespace

void openAirfoil(CommonState& common, const std::string& title, const std::vector<Point>& points) {
    common.Form_Load();
    common.Title = title;
    common.N = static_cast<double>(points.size());
    const std::size_t stored = std::min<std::size_t>(points.size(), PointTable::upper);
    for (std::size_t i = 0; i < stored; ++i) {
        common.X(i + 1) = points[i].x;
        common.Y(i + 1) = points[i].y;
    }
    common.NI = common.N;
    for (std::size_t i = 1; i <= stored; ++i) {
        common.XI(i) = common.X(i);
        common.YI(i) = common.Y(i);
    }
    if (common.X(1) == 100.0) { // points given in percent of the chord
        for (std::size_t i = 1; i <= stored; ++i) {
            common.X(i) = common.X(i) / 100.0;
            common.Y(i) = common.Y(i) / 100.0;
        }
    }
    common.Olcek = 1.0;
    common.Loaded = true;
}

Status Run_Respacing(RespacingRun& run, double count, const std::vector<long>& lines) {
    CommonState& common = run.common;
    if (!common.Loaded) {
        return Status::failure(kNoAirfoilMessage);
    }
    // The request was checked at the edge (requestFrom); what the tables and the angle step
    // need of it is asserted here.
    assertSpaceable(count);
    // A refusal leaves the state as it was: the checks work on tables of their own.
    PointTable Theta{"Theta"};
    double ile = 0.0;
    if (Status suited = suits(common, lines, ile, Theta, nullptr); !suited) {
        return suited;
    }

    makeNewPoints(run, count, ile, nullptr);

    common.X0 = 0.0;
    common.Y0 = 0.0;
    common.Olcek = 1.0;
    return Status::success();
}

Result<Respacing> respaceAlongX(const Airfoil& worked, double count) {
    assertSpaceable(count);
    // The run reads no cell beyond the counts: the cells they reach are zeroed, the others of
    // its 90 KB are left as they come.
    const std::unique_ptr<RespacingRun> run = unzeroedRun();
    CommonState& common = run->common;
    // The state holds what the run reads: Pi, the title and the points.
    common.Form_Load();
    common.Title = worked.title;
    common.N = static_cast<double>(worked.points.size());
    const std::size_t stored = std::min<std::size_t>(worked.points.size(), PointTable::upper);
    for (PointTable* table : {&common.X, &common.Y, &run->distrAlongX.Theta}) {
        table->zeroThrough(static_cast<double>(stored));
    }
    common.Coef.zeroRowsThrough(static_cast<double>(stored));
    for (PointTable* table : {&common.XI, &common.YI, &run->distrAlongX.ThetaI}) {
        table->zeroThrough(count);
    }
    const auto X = common.X.through(static_cast<double>(stored));
    const auto Y = common.Y.through(static_cast<double>(stored));
    for (std::size_t i = 0; i < stored; ++i) {
        X(static_cast<int>(i + 1)) = worked.points[i].x;
        Y(static_cast<int>(i + 1)) = worked.points[i].y;
    }
    // The run is dropped on a refusal: the checks leave their angles in it for the spacing.
    std::vector<double> lengths;
    lengths.reserve(stored);
    double ile = 0.0;
    if (Status suited = suits(common, worked.lines, ile, run->distrAlongX.Theta, &lengths);
        !suited) {
        return suited.failure();
    }

    makeNewPoints(*run, count, ile, &lengths);

    Respacing respacing;
    respacing.worked.title = worked.title;
    respacing.worked.points = pointsOf(common.X, common.Y, common.N);
    respacing.worked.lines = worked.lines;
    respacing.respaced.title = common.NewTitle.get();
    respacing.respaced.points = pointsOf(common.XI, common.YI, common.NI);
    respacing.count = common.NI;
    return respacing;
}
