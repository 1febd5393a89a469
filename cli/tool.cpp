#include "cli/tool.h"

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/respace_file.h"
#include "cli/standard_output.h"
#include "cli/stop_signal.h"
#include "core/airfoil_io.h"
#include "core/atomic_file.h"
#include "core/file_formats.h"
#include "respacing/matched_sections.h"

#include <string>

namespace cli {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int usageError(const std::string& problem) {
    writeError(messageLine(problem) + usageText());
    return kExitUsage;
}

// The request of the options, checked once before any file is read: a point-count text whose
// whole part (read as the window reads its box) is outside what the method makes is refused
// here, not once per file.
Result<ToolOptions> checked(const ToolOptions& options) {
    const Result<Request> request =
        requestFrom(options.countText, options.request.method, options.request.normalize);
    if (!request) {
        return request.failure();
    }
    ToolOptions run = options;
    run.request = *request;
    return run;
}

// Writes bytes at path through the safe save. Reports a failure and returns false.
bool save(const std::string& path, const std::string& bytes) {
    if (const Status written = writeFileAtomically(path, bytes); !written) {
        writeError(failureLine(path, written.reason()));
        return false;
    }
    return true;
}

// INPUT OUTPUT: Open, Calculate and Save, and the picture after the output.
bool runSingle(const ToolOptions& options, StandardOutput& out) {
    FileJob job;
    job.input = options.files[0];
    job.output = options.files[1];
    job.plot = options.plot ? options.plotFile : "";
    job.format = &writtenFormatOfName(job.output);
    const FileOutcome outcome = respaceFile(job, options);
    writeError(outcome.messages);
    if (!outcome.respaced || !save(job.output, outcome.bytes)) {
        return false;
    }
    out.write(outcome.reportLine);
    return !options.plot || (!outcome.plotFailed && save(job.plot, outcome.svg));
}

// What was written to standard output must have reached it.
bool finished(StandardOutput& out) {
    const Status status = out.finish();
    if (!status) {
        writeError(messageLine(status.reason()));
    }
    return status.ok();
}

// Reads the reference section of --like, once for every input, before any input is read.
bool likeRefused(ToolOptions& options) {
    if (options.likeFile.empty()) {
        return false;
    }
    Result<Airfoil> reference = readAirfoilFile(options.likeFile);
    if (!reference) {
        writeError(messageLine("--like: " + reference.reason()));
        return true;
    }
    if (const Result<SurfaceFractions> fractions = surfaceFractions(reference->points);
        !fractions) {
        writeError(
            messageLine("--like: " + options.likeFile +
                        ": The reference section cannot be measured: " + fractions.reason()));
        return true;
    }
    options.like = std::move(*reference);
    return false;
}

} // namespace

int runTool(int argc, const char* const* argv) {
    const Result<ToolOptions> parsed = parseArguments(argc, argv);
    if (!parsed) {
        return usageError(parsed.reason());
    }
    StandardOutput out;
    if (parsed->help) {
        out.write(usageText());
        return finished(out) ? 0 : kExitFailure;
    }
    Result<ToolOptions> run = checked(*parsed);
    if (!run) {
        writeError(messageLine(run.reason()));
        return kExitFailure;
    }
    if (likeRefused(*run)) {
        return kExitFailure;
    }
    const ToolOptions& options = *run;
    if (options.folder) {
        // A single run writes one file in one step; a batch, stopped, finishes the files it is
        // writing first.
        catchStopSignals();
        return runBatch(options, out);
    }
    const bool written = runSingle(options, out);
    return finished(out) && written ? 0 : kExitFailure;
}

} // namespace cli
