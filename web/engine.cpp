// The engine for a web page: reading, respacing, writing and the quality report of
// tavelo-respace, as functions of text that return plain script objects. One call does one
// file's work the way the tool does it, in the same order and with the same code, so that the
// page writes the tool's bytes. Nothing is kept between calls.

#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "core/file_formats.h"
#include "core/number_format.h"
#include "respacing/finishing.h"
#include "respacing/quality_report.h"
#include "respacing/request.h"
#include "respacing/respace.h"
#include "respacing/trailing_edge_gap.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// The points as one Float64Array of x0, y0, x1, y1, ...
val pointArray(const std::vector<Point>& points) {
    std::vector<double> xy;
    xy.reserve(2 * points.size());
    for (const Point& p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // slice() copies the view out of the module's memory.
    return val(emscripten::typed_memory_view(xy.size(), xy.data())).call<val>("slice");
}

val refusal(const std::string& reason, Remedy remedy = Remedy::None) {
    val result = val::object();
    result.set("ok", false);
    result.set("reason", reason);
    result.set("remedy", std::string(remedyName(remedy)));
    result.set("warning", std::string());
    return result;
}

// The name of the output of name in format: the base name with the format's extension, as the
// tool's -o names it.
std::string outputName(const std::string& name, const FileFormat& format) {
    const std::size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    return base + std::string(format.extension);
}

// A number given in a box of the page, read whole as the tool reads its options' numbers; an
// empty box asks for nothing.
std::optional<double> numberOf(const std::string& text) {
    const ParsedNumber parsed = parseDecimal(text);
    if (parsed.error) {
        return std::nullopt;
    }
    return parsed.value;
}

// What is done to the new points on their way out, from the page's boxes for the trailing-edge
// gap, its blend and the chord ("" for a box left empty), checked as the tool checks its
// --te-gap, --te-blend and --chord, in the page's words.
Result<Finishing> finishingFrom(const std::string& gapText, const std::string& blendText,
                                const std::string& chordText) {
    Finishing finishing;
    if (!gapText.empty()) {
        const std::optional<double> gap = numberOf(gapText);
        if (!gap || !checkTrailingEdgeGap({*gap, kDefaultTrailingEdgeBlend})) {
            return Result<Finishing>::failure(
                "The trailing-edge gap takes a number of chords from 0 up, not \"" + gapText +
                "\"");
        }
        finishing.trailingEdgeGap = TrailingEdgeGap{*gap, kDefaultTrailingEdgeBlend};
    }
    if (!blendText.empty()) {
        const std::optional<double> blend = numberOf(blendText);
        if (!blend || !checkTrailingEdgeGap({0.0, *blend})) {
            return Result<Finishing>::failure(
                "The trailing-edge blend takes a number from 0 to 1, not \"" + blendText + "\"");
        }
        if (!finishing.trailingEdgeGap) {
            return Result<Finishing>::failure(
                "The trailing-edge blend goes with a trailing-edge gap: give both");
        }
        finishing.trailingEdgeGap->blend = *blend;
    }
    if (!chordText.empty()) {
        const std::optional<double> chord = numberOf(chordText);
        if (!chord || !checkChord(*chord)) {
            return Result<Finishing>::failure("The chord takes a length above 0, not \"" +
                                              chordText + "\"");
        }
        finishing.chord = *chord;
    }
    return finishing;
}

// {ok, title, layout, points} of a file's text, or {ok: false, reason}.
val read(const std::string& text, const std::string& name) {
    const Result<AirfoilRead> airfoil = readAirfoilWithLayout(text, name);
    if (!airfoil) {
        return refusal(airfoil.reason());
    }
    val result = val::object();
    result.set("ok", true);
    result.set("title", airfoil->airfoil.title);
    result.set("layout", std::string(airfoil->layout ? airfoil->layout->name : ""));
    result.set("points", pointArray(pointsInChordUnits(airfoil->airfoil.points)));
    return result;
}

// The choices of one call, as the page's controls give them.
struct Choices {
    std::string countText;
    std::string method;
    bool normalize = false;
    std::string format;
    bool wantReport = false;
    std::string gapText;
    std::string blendText;
    std::string chordText;
};

// One file's work as tavelo-respace does it: check the options, read, respace, set the gap and
// the chord, warn, report, format. {ok, bytes, warning, writeWarning, report, title, input,
// points} or {ok: false, reason, remedy}.
val work(const std::string& text, const std::string& name, const Choices& choices) {
    if (choices.method != "x" && choices.method != "contour") {
        return refusal("No method is called \"" + choices.method + "\"");
    }
    const FileFormat* format = formatNamed(choices.format);
    if (format == nullptr || !format->written()) {
        return refusal("No format is called \"" + choices.format + "\"");
    }
    // The one check of a request, before the file is read, as the tool makes it.
    const Result<Request> checked = requestFrom(
        choices.countText, choices.method == "contour" ? Method::AlongContour : Method::AlongX,
        choices.normalize);
    if (!checked) {
        return refusal(checked.reason());
    }
    const Request request = *checked;
    const Result<Finishing> finishing =
        finishingFrom(choices.gapText, choices.blendText, choices.chordText);
    if (!finishing) {
        return refusal(finishing.reason());
    }

    const Result<Airfoil> airfoil = readAirfoil(text, name);
    if (!airfoil) {
        return refusal(airfoil.reason());
    }
    const Result<Section> section = respaceSection(*airfoil, request, *finishing);
    if (!section) {
        return refusal(name + ": " + section.reason(), section.remedy());
    }
    val result = val::object();
    result.set("warning", std::string());
    result.set("writeWarning", std::string());
    result.set("report", std::string());
    // The warning as the tool words it after its "warning: " and before the name of its option;
    // only the report needs the whole report, the warning the check alone. Both are of the
    // respacing, before the gap and the chord.
    PanelCheck check;
    if (choices.wantReport) {
        const QualityReport report = sectionReport(*airfoil, request, *section, *finishing);
        result.set("report", formatQualityReport(name, report));
        check = report.panels;
    } else {
        check = sectionCheck(request, *section);
    }
    if (isPoorFit(check)) {
        result.set("warning", poorFitReason(check));
    }
    const WriteOptions options{section->respacing.count, finishing->chord.has_value()};
    const Result<std::string> bytes = format->format(section->written, options);
    if (!bytes) {
        // Named by the file it would have written, as the tool names its output.
        val refused = refusal(outputName(name, *format) + ": " + bytes.reason());
        refused.set("warning", result["warning"]);
        return refused;
    }
    // What the next tool cannot take as it is, as the tool says it after the file's name.
    if (const std::optional<std::string> warning = writeWarning(*format, section->written)) {
        result.set("writeWarning", *warning);
    }
    result.set("ok", true);
    // The bytes as they are: a title need not be UTF-8.
    result.set("bytes",
               val(emscripten::typed_memory_view(
                       bytes->size(), reinterpret_cast<const unsigned char*>(bytes->data())))
                   .call<val>("slice"));
    result.set("title", section->respacing.respaced.title);
    // In chord units, the new points as the gap left them, as the tool's plot shows them.
    result.set("input", pointArray(section->respacing.worked.points));
    result.set("points", pointArray(section->gapped.points));
    return result;
}

// Anything thrown on the way is the file's refusal, as in the tool.
// options: {count, method, normalize, format, report, teGap, teBlend, chord}, the texts of the
// page's boxes (count, teGap, teBlend and chord as text, "" for a box left empty).
val respaceText(const std::string& text, const std::string& name, const val& options) {
    try {
        const auto textOf = [&](const char* key) {
            const val value = options[key];
            return value.isUndefined() || value.isNull() ? std::string() : value.as<std::string>();
        };
        const Choices choices{textOf("count"),
                              textOf("method"),
                              options["normalize"].as<bool>(),
                              textOf("format"),
                              options["report"].as<bool>(),
                              textOf("teGap"),
                              textOf("teBlend"),
                              textOf("chord")};
        return work(text, name, choices);
    } catch (const std::bad_alloc&) {
        return refusal(name + ": Not enough memory to process this file");
    } catch (const std::exception& failure) {
        return refusal(name + ": " + failure.what());
    }
}

val readText(const std::string& text, const std::string& name) {
    try {
        return read(text, name);
    } catch (const std::bad_alloc&) {
        return refusal(name + ": Not enough memory to process this file");
    } catch (const std::exception& failure) {
        return refusal(name + ": " + failure.what());
    }
}

// The kinds of file written, in the order of the tool's help: [{name, extension,
// description}].
val formats() {
    val list = val::array();
    for (const FileFormat& format : fileFormats()) {
        if (format.written()) {
            val entry = val::object();
            entry.set("name", std::string(format.name));
            entry.set("extension", std::string(format.extension));
            entry.set("description", std::string(format.description));
            list.call<void>("push", entry);
        }
    }
    return list;
}

} // namespace

EMSCRIPTEN_BINDINGS(tavelo) {
    emscripten::function("respace", &respaceText);
    emscripten::function("read", &readText);
    emscripten::function("formats", &formats);
}
