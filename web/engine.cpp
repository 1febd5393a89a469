// The engine for a web page: reading, respacing, writing and the quality report of
// tavelo-respace, as functions of text that return plain script objects. One call does one
// file's work the way the tool does it, in the same order and with the same code, so that the
// page writes the tool's bytes. Nothing is kept between calls.

#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "respacing/quality_report.h"
#include "respacing/request.h"
#include "respacing/respace.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <exception>
#include <new>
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

const char* remedyName(Remedy remedy) {
    switch (remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        return "contour";
    case Remedy::NormalizeOrAlongContour:
        return "normalize-or-contour";
    case Remedy::Normalize:
        return "normalize";
    case Remedy::AlongX:
        return "x";
    case Remedy::NormalizeOrAlongX:
        return "normalize-or-x";
    case Remedy::NormalizedAlongContour:
        return "normalize-and-contour";
    case Remedy::NormalizedAlongX:
        return "normalize-and-x";
    }
    return "";
}

val refusal(const std::string& reason, Remedy remedy = Remedy::None) {
    val result = val::object();
    result.set("ok", false);
    result.set("reason", reason);
    result.set("remedy", std::string(remedyName(remedy)));
    result.set("warning", std::string());
    return result;
}

// The bytes of the format named as the tool's -f names it.
Result<std::string> formatted(const Respacing& respacing, const std::string& format) {
    if (format == "dat") {
        return formatSelig(respacing.respaced);
    }
    if (format == "arf") {
        return formatArf(respacing.respaced, respacing.count);
    }
    return Result<std::string>::failure("No format is called \"" + format + "\"");
}

// The name of the output of name in format: the base name with the format's extension, as the
// tool's -o names it.
std::string outputName(const std::string& name, const std::string& format) {
    const std::size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    return base + "." + format;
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

// One file's work as tavelo-respace does it: read, check the count, respace, warn, report,
// format. {ok, bytes, warning, report, title, input, points} or {ok: false, reason, remedy}.
val work(const std::string& text, const std::string& name, const std::string& countText,
         const std::string& method, bool normalize, const std::string& format, bool wantReport) {
    if (method != "x" && method != "contour") {
        return refusal("No method is called \"" + method + "\"");
    }
    // The one check of a request, before the file is read, as the tool makes it.
    const Result<Request> checked = requestFrom(
        countText, method == "contour" ? Method::AlongContour : Method::AlongX, normalize);
    if (!checked) {
        return refusal(checked.reason());
    }
    const Request request = *checked;

    const Result<Airfoil> airfoil = readAirfoil(text, name);
    if (!airfoil) {
        return refusal(airfoil.reason());
    }
    const Result<Respacing> respacing = respace(*airfoil, request);
    if (!respacing) {
        return refusal(name + ": " + respacing.reason(), respacing.remedy());
    }
    val result = val::object();
    result.set("warning", std::string());
    result.set("report", std::string());
    // The warning as the tool words it after its "warning: " and before the name of its option;
    // only the report needs the whole report, the warning the check alone.
    PanelCheck check;
    if (wantReport) {
        const QualityReport report = qualityReport(*airfoil, request, *respacing);
        result.set("report", formatQualityReport(name, report));
        check = report.panels;
    } else {
        check = checkPanels(request, *respacing);
    }
    if (isPoorFit(check)) {
        result.set("warning", poorFitReason(check));
    }
    const Result<std::string> bytes = formatted(*respacing, format);
    if (!bytes) {
        // Named by the file it would have written, as the tool names its output.
        val refused = refusal(outputName(name, format) + ": " + bytes.reason());
        refused.set("warning", result["warning"]);
        return refused;
    }
    result.set("ok", true);
    // The bytes as they are: a title need not be UTF-8.
    result.set("bytes",
               val(emscripten::typed_memory_view(
                       bytes->size(), reinterpret_cast<const unsigned char*>(bytes->data())))
                   .call<val>("slice"));
    result.set("title", respacing->respaced.title);
    result.set("input", pointArray(respacing->worked.points));
    result.set("points", pointArray(respacing->respaced.points));
    return result;
}

// Anything thrown on the way is the file's refusal, as in the tool.
val respaceText(const std::string& text, const std::string& name, const std::string& countText,
                const std::string& method, bool normalize, const std::string& format,
                bool wantReport) {
    try {
        return work(text, name, countText, method, normalize, format, wantReport);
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

} // namespace

EMSCRIPTEN_BINDINGS(tavelo) {
    emscripten::function("respace", &respaceText);
    emscripten::function("read", &readText);
}
