#include "respacing/respacing_run.h"

#include "core/module_common.h"
#include "core/number_format.h"
#include "core/table.h"
#include "respacing/module_distralongx.h"
#include "respacing/module_pcubic.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// A count or a point count text's value, as exactly as it was given.
std::string number(double value) {
    return formatGeneral(value);
}

// A coordinate in a message: six significant digits are enough to find the point.
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The index that the leading-edge search would leave in ILE: the last i from 2 to N at which x
// does not rise from the point before; the current ILE when there is none.
double leadingEdgeIndex() {
    using namespace Module_Common;
    double ile = ILE;
    for (int i = 2; i <= N; ++i) {
        if (X(i) <= X(i - 1)) {
            ile = i;
        }
    }
    return ile;
}

// Checks the limits of the method on the values the run would compute, writing nothing to the
// shared state. Returns the reason of the first breach found.
//
// Past these checks no division of the method meets a zero and nothing overflows. Every chord of
// the fit has a finite, positive length, so its unit direction is finite. Angles that differ
// differ by at least about 1e-24 and every y difference is below about 1e154 (its square is
// finite), so a chord cosine is at least about 1e-178 in size and a summed pair that is not zero
// at least about 1e-194: every slope stays below about 1e195. The pivots of an interval system
// are 1, b - a, a - b and (b - a)^2 in exact arithmetic, which keeps the coefficients, and the
// cubics' values at angles of at most 2 pi, below about 1e230, far from the largest double.
std::optional<std::string> limitBreach(double NI) {
    using namespace Module_Common;
    using Module_pCubic::generalPower;

    if (N < 2.0 || N > 250.0) {
        return "the airfoil has " + number(N) + (N == 1.0 ? " point" : " points") +
               "; the respacing takes 2 to 250";
    }
    if (N != std::floor(N)) {
        return "the point count " + number(N) + " is not a whole number";
    }
    if (NI == 1.0) {
        return std::string("a single new point cannot be spaced over the contour: ask for at "
                           "least 2 new points");
    }
    // A count too large for a double either way would be saved as a count no reader takes.
    if (std::isinf(NI)) {
        return std::string("the number of new points is too large in size to be used; ask for "
                           "2 to 1000 new points");
    }
    if (std::floor(NI) > 1000.0) {
        return number(NI) + " new points asked for; at most 1000 fit in the point tables";
    }

    // The shifted x and the angles, as the run and the cosine spacing would compute them.
    PointTable shiftedX{"X (shifted)"};
    PointTable Theta{"Theta"};
    const double ile = leadingEdgeIndex();
    const double leadingEdgeX = X(ile);
    for (int i = 1; i <= N; ++i) {
        shiftedX(i) = X(i) - leadingEdgeX;
        if (!(shiftedX(i) >= 0.0 && shiftedX(i) <= 1.0)) {
            return "point " + std::to_string(i) + " lies at x = " + coordinate(shiftedX(i)) +
                   " once the leading edge is moved to x = 0, outside 0 to 1; the respacing "
                   "takes a chord of 1, and a chord that is not 1 is the usual cause";
        }
        Theta(i) = Module_DistrAlongX::inputAngle(shiftedX(i), i >= ile, Pi);
    }

    // The chords of the fit over the angles, measured as the fit measures them.
    double c0 = 0.0;
    for (int i = 1; i <= N - 1; ++i) {
        const double dx = Theta(i + 1) - Theta(i);
        const double dy = Y(i + 1) - Y(i);
        const double L = generalPower(dx * dx + dy * dy, 0.5);
        if (dx == 0.0 && dy == 0.0) {
            return "points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                   " coincide at x = " + coordinate(X(i)) + ", y = " + coordinate(Y(i)) +
                   ": remove the repeated point";
        }
        if (dx == 0.0) {
            return "points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                   " have the same angle on the contour (x = " + coordinate(shiftedX(i)) +
                   " after the shift, y = " + coordinate(Y(i)) + " and " + coordinate(Y(i + 1)) +
                   "); a blunt leading edge with two points at x = 0 is the usual cause";
        }
        if (!std::isfinite(L)) {
            return "the y values of points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                   " are too large for the fit";
        }
        const double c = dx / L;
        if (i >= 2 && c0 + c == 0.0) {
            return "the contour turns straight back at point " + std::to_string(i) +
                   ": the chords before and after it run in opposite directions";
        }
        c0 = c;
    }

    return std::nullopt;
}

} // namespace

double pointCountFromText(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            kept += c;
        }
    }
    const std::size_t end = decimalNumberLength(kept);
    if (end == 0) {
        return 0.0;
    }
    const std::string_view prefix(kept.data(), end);
    const ParsedNumber parsed = parseDecimal(prefix);
    if (parsed.error == ParseError::OutOfRange) {
        const double huge = std::numeric_limits<double>::infinity();
        return kept[0] == '-' ? -huge : huge;
    }
    return parsed.value;
}

RunResult Run_Respacing(const std::string& textNI) {
    using namespace Module_Common;
    if (!Loaded) {
        return {RunOutcome::Refused, kNoAirfoilMessage};
    }

    const double newCount = pointCountFromText(textNI);
    try {
        if (const auto breach = limitBreach(newCount)) {
            return {RunOutcome::Failed, *breach};
        }
    } catch (const IndexError& error) {
        return {RunOutcome::Failed, error.what()};
    }

    NI = newCount;

    for (int i = 2; i <= N; ++i) {
        if (X(i) <= X(i - 1)) {
            ILE = i;
        }
    }

    const double leadingEdgeX = X(ILE);
    for (int i = 1; i <= N; ++i) {
        X(i) = X(i) - leadingEdgeX;
    }

    const int Method = 1;
    if (Method == 1) {
        Module_DistrAlongX::DistrAlongX();
    }

    NewTitle = Title.get() + "(tavelo)";

    X0 = 0.0;
    Y0 = 0.0;
    Olcek = 1.0;
    return {RunOutcome::Done, ""};
}
