#include "cli/respace_file.h"

#include "cli/svg_plot.h"
#include "core/airfoil_io.h"
#include "core/file_formats.h"
#include "core/number_format.h"
#include "respacing/finishing.h"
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

void work(const FileJob& job, const ToolOptions& options, FileOutcome& outcome) {
    const Result<Airfoil> airfoil = readAirfoilFile(job.input);
    if (!airfoil) {
        outcome.messages += messageLine(airfoil.reason());
        return;
    }
    const Airfoil* like = options.like ? &*options.like : nullptr;
    const Result<Section> section =
        respaceSection(*airfoil, options.request, options.finishing, like);
    if (!section) {
        outcome.messages += failureLine(job.input, withRemedy(section.failure()));
        return;
    }
    if (options.report || (options.request.method == Method::AlongX && !section->like)) {
        const QualityReport report =
            sectionReport(*airfoil, options.request, *section, options.finishing);
        if (isPoorFit(report)) {
            outcome.messages += poorFitWarning(job.input, report);
        }
        if (options.report) {
            outcome.reportLine = formatQualityReport(job.input, report) + "\n";
        }
    }
    const WriteOptions written{section->respacing.count, options.finishing.chord.has_value()};
    Result<std::string> bytes = job.format->format(section->written, written);
    if (!bytes) {
        outcome.messages += failureLine(job.output, bytes.reason());
        return;
    }
    if (const std::optional<std::string> warning = writeWarning(*job.format, section->written)) {
        outcome.messages += failureLine(job.output, *warning);
    }
    outcome.bytes = std::move(*bytes);
    outcome.respaced = true;
    if (!job.plot.empty()) {
        // In chord units, the new points as the gap left them.
        const AirfoilPlot plot{section->respacing.worked.title, section->respacing.worked.points,
                               section->gapped.points};
        if (Result<std::string> drawn = formatAirfoilPlot(plot); drawn) {
            outcome.svg = std::move(*drawn);
        } else {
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
