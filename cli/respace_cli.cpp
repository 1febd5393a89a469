/*
 * Takes one option per call into choices that persist between calls, which is how a repeat is
 * noticed. isOption must accept the argument first, because takeOption treats whatever is neither
 * --method nor --normalize as --report. Refusals are worded separately, from the failure's remedy.
 */
#include "cli/respace_cli.h"

#include <cstdio>

namespace respace_cli {

bool isOption(std::string_view arg) {
    return arg == "--method" || arg == "--normalize" || arg == "--report";
}

bool takeOption(int argc, char** argv, int& i, Choices& t, std::string& problem) {
    const std::string_view arg = argv[i];
    if (arg == "--method") {
        // The method's value alone cannot show a repeat, as x is also the default.
        if (t.methodGiven) {
            problem = "--method given twice";
            return false;
        }
        if (i + 1 >= argc) {
            problem = "--method needs a value: x or contour";
            return false;
        }
        // Leaves i on the value, not past it: --method at 1 ends with i = 2.
        const std::string_view value = argv[++i];
        if (value == "x") {
            t.options.method = RespacingMethod::AlongX;
        } else if (value == "contour") {
            t.options.method = RespacingMethod::AlongContour;
        } else {
            problem = "--method takes x or contour, not " + std::string(value);
            return false;
        }
        t.methodGiven = true;
        return true;
    }
    // A reference into t, so the flag itself records that the option was given.
    bool& flag = arg == "--normalize" ? t.options.normalize : t.report;
    if (flag) {
        problem = std::string(arg) + " given twice";
        return false;
    }
    flag = true;
    return true;
}

std::string withRemedy(const Failure& failure) {
    switch (failure.remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        return failure.reason +
               ". Spaced along the contour (--method contour), it can be respaced";
    case Remedy::NormalizeOrAlongContour:
        return failure.reason + ". Normalized (--normalize) or spaced along the contour "
                                "(--method contour), it can be respaced";
    }
    // Reached for Remedy::None, with the reason unchanged.
    return failure.reason;
}

} // namespace respace_cli
