#include "cli/respace_file.h"

#include "cli/svg_plot.h"
#include "core/airfoil_io.h"
#include "core/number_format.h"
#include "respacing/quality_report.h"

#include <exception>
#include <new>

namespace cli {

namespace {

// A number for a message: six significant digits, as C's %g writes it.
std::string shortNumber(double value) {
    return formatNumber(value, 6, Notation::C);
}

// The warning for method 1's new points far from the curve through the input points: where,
// how far, and which method follows the curve.
std::string poorFitWarning(const std::string& input, const QualityReport& report) {
    return failureLine(input, "warning: new point " + std::to_string(report.maxIndex) +
                                  " (x = " + shortNumber(report.maxAt.x) +
                                  ", y = " + shortNumber(report.maxAt.y) + ") lies " +
                                  shortNumber(report.maxDistance) +
                                  " from the curve through the input points, a poor panel for "
                                  "a panel code; the spacing along the contour "
                                  "(--method contour) follows the curve");
}

Result<std::string> formatted(const Respacing& respacing, Format format) {
    return format == Format::Dat ? formatSelig(respacing.respaced)
                                 : formatArf(respacing.respaced, respacing.count);
}

void work(const FileJob& job, const ToolOptions& options, FileOutcome& outcome) {
    const Result<Airfoil> airfoil = readAirfoilFile(job.input);
    if (!airfoil) {
        outcome.messages += messageLine(airfoil.reason());
        return;
    }
    const Result<Respacing> respacing = respace(*airfoil, options.request);
    if (!respacing) {
        outcome.messages += failureLine(job.input, withRemedy(respacing.failure()));
        return;
    }
    if (options.report || options.request.method == Method::AlongX) {
        const QualityReport report = qualityReport(*airfoil, options.request, *respacing);
        if (isPoorFit(report)) {
            outcome.messages += poorFitWarning(job.input, report);
        }
        if (options.report) {
            outcome.reportLine = formatQualityReport(job.input, report) + "\n";
        }
    }
    Result<std::string> bytes = formatted(*respacing, job.format);
    if (!bytes) {
        outcome.messages += failureLine(job.output, bytes.reason());
        return;
    }
    outcome.bytes = std::move(*bytes);
    outcome.respaced = true;
    if (!job.plot.empty()) {
        if (const Status drawn = formatAirfoilPlot(plotOf(*respacing), outcome.svg); !drawn) {
            outcome.messages += failureLine(job.plot, drawn.reason());
            outcome.plotFailed = true;
        }
    }
}

} // namespace

std::string messageLine(std::string_view text) {
    return "tavelo-respace: " + std::string(text) + "\n";
}

std::string failureLine(std::string_view file, std::string_view reason) {
    return messageLine(std::string(file) + ": " + std::string(reason));
}

FileOutcome refused(std::string_view file, std::string_view reason) {
    FileOutcome outcome;
    outcome.messages = failureLine(file, reason);
    return outcome;
}

FileOutcome respaceFile(const FileJob& job, const ToolOptions& options) {
    FileOutcome outcome;
    try {
        work(job, options, outcome);
        return outcome;
    } catch (const std::bad_alloc&) {
        return refused(job.input, "Not enough memory to process this file");
    } catch (const std::exception& failure) {
        return refused(job.input, failure.what());
    }
}

} // namespace cli
