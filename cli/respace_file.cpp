#include "cli/respace_file.h"

#include "cli/file_names.h"
#include "cli/svg_plot.h"
#include "core/airfoil_io.h"
#include "core/file_formats.h"
#include "respacing/finishing.h"
#include "respacing/quality_report.h"

#include <exception>
#include <new>

namespace cli {

namespace {

// The warning for method 1's poor panels: what is poor, and which method follows the curve.
std::string poorFitWarning(const std::string& input, const PanelCheck& check) {
    return failureLine(input, "warning: " + poorFitReason(check) +
                                  "; the spacing along the contour (--method contour) follows "
                                  "the curve");
}

void work(const FileJob& job, const ToolOptions& options, const Result<Airfoil>& airfoil,
          FileOutcome& outcome) {
    if (!airfoil) {
        outcome.messages += messageLine(withShownName(airfoil.reason(), job.input));
        return;
    }
    const Airfoil* like = options.like ? &*options.like : nullptr;
    const Result<Section> section =
        respaceSection(*airfoil, options.request, options.finishing, like);
    if (!section) {
        outcome.messages += failureLine(job.input, withRemedy(section.failure()));
        return;
    }
    // Only --report needs the whole report; the warning needs the check alone. Both are of
    // the respacing, before the gap and the chord; points placed like a reference are checked
    // as spaced along the contour, as the report names them.
    PanelCheck check;
    if (options.report) {
        const QualityReport report =
            sectionReport(*airfoil, options.request, *section, options.finishing);
        outcome.reportLine = formatQualityReport(shownName(job.input), report) + "\n";
        check = report.panels;
    } else {
        check = sectionCheck(options.request, *section);
    }
    if (isPoorFit(check)) {
        outcome.messages += poorFitWarning(job.input, check);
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
    std::string line = "tavelo-respace: ";
    line.reserve(line.size() + text.size() + 1);
    // One line whatever the text holds: a name the caller did not show is not split.
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line + "\n";
}

std::string failureLine(std::string_view file, std::string_view reason) {
    return messageLine(shownName(file) + ": " + withShownName(std::string(reason), file));
}

FileOutcome refused(std::string_view file, std::string_view reason) {
    FileOutcome outcome;
    outcome.messages = failureLine(file, reason);
    return outcome;
}

FileOutcome respaceFile(const FileJob& job, const ToolOptions& options,
                        const std::string_view* bytes) {
    FileOutcome outcome;
    try {
        work(job, options, bytes ? readAirfoil(*bytes, job.input) : readAirfoilFile(job.input),
             outcome);
        return outcome;
    } catch (const std::bad_alloc&) {
        return refused(job.input, "Not enough memory to process this file");
    } catch (const std::exception& failure) {
        return refused(job.input, failure.what());
    }
}

} // namespace cli
