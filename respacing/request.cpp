/*
 * Turns a point count, typed as text or given as an integer, into a checked request or a refusal
 * that says why. Both requestFrom overloads build the Request first and then ask fits, so text and
 * integers meet the same limits. assertFits repeats that test for a request built elsewhere and
 * throws when it fails.
 */
#include "respacing/request.h"

#include "core/number_format.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The method as messages name it.
const char* methodName(Method method) {
    return method == Method::AlongX ? "the respacing along x" : "the spacing along the contour";
}

// Tests the whole part without truncating: along x the limit is 1000, so 1000.9 passes and 1001
// does not, while 1.9 falls short of the least, 2. A NaN or an infinity of either sign fails too.
bool countFits(double count, Method method) {
    return count >= limits::kLeastNewPoints && count < limits::mostNewPoints(method) + 1.0;
}

} // namespace

double pointCountFromText(std::string_view text) {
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
    // The result is an infinity with the sign of the text, which fits refuses in either direction.
    // kept[0] exists because end is above 0.
    if (parsed.error == ParseError::OutOfRange) {
        const double huge = std::numeric_limits<double>::infinity();
        return kept[0] == '-' ? -huge : huge;
    }
    return parsed.value;
}

Result<Request> requestFrom(std::string_view countText, Method method, bool normalize) {
    const Request request{pointCountFromText(countText), method, normalize};
    if (fits(request)) {
        return request;
    }
    const std::string quoted = "The point-count text \"" + std::string(countText) + "\" gives ";
    const double whole = std::trunc(request.count);
    // Written as a negation so that a NaN would land here too. The whole part picks the words: 1.9
    // gives "a single new point", 0.5 or -3 "no new points".
    if (!(request.count >= limits::kLeastNewPoints)) {
        return Result<Request>::failure(
            quoted + (whole == 1.0 ? "a single new point" : "no new points") +
            "; ask for at least " + std::to_string(limits::kLeastNewPoints) + " new points.");
    }
    // Only a count above the method's limit is left here. An infinity has no digits worth showing,
    // so it gets words instead.
    return Result<Request>::failure(quoted +
                                    (std::isinf(whole) ? "more new points than can be counted"
                                                       : formatGeneral(whole) + " new points") +
                                    "; " + methodName(method) + " makes at most " +
                                    std::to_string(limits::mostNewPoints(method)) + ".");
}

Result<Request> requestFrom(long long count, Method method, bool normalize) {
    // Every long long is exact in a double up to 2^53; a larger one lies beyond every limit
    // either way.
    const Request request{static_cast<double>(count), method, normalize};
    if (fits(request)) {
        return request;
    }
    return Result<Request>::failure(integerCountRefusal(std::to_string(count), method));
}

std::string integerCountRefusal(std::string_view shown, Method method) {
    return "n must be from " + std::to_string(limits::kLeastNewPoints) + " to " +
           std::to_string(limits::mostNewPoints(method)) + " new points; got " + std::string(shown);
}

bool fits(const Request& request) {
    return countFits(request.count, request.method);
}

void assertFits(const Request& request) {
    if (!fits(request)) {
        throw std::invalid_argument("A request of " + formatGeneral(request.count) +
                                    " new points that no check made reached " +
                                    methodName(request.method));
    }
}
