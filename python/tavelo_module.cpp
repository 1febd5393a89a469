// tavelo._tavelo: the engine's reading, respacing, quality report and writing as functions of
// numpy arrays. Every argument is checked here, under the GIL, before the engine sees it; the
// engine's work then runs with the GIL released, so other Python threads go on meanwhile.
// The public functions, their documentation and their type hints are in tavelo/__init__.py.

#include "core/airfoil.h"
#include "core/airfoil_io.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// The Python name of a value's type, for messages.
std::string typeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

[[noreturn]] void raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

// The points of an (N, 2) array-like of x and y: an array of any layout or byte order, a list,
// a tuple. Floating-point types are widened to float64, which is exact; integers are refused,
// since coordinates in chord units are fractions and an integer array has lost them.
std::vector<Point> pointsOf(py::handle object, const std::string& what) {
    py::array array;
    if (py::isinstance<py::array>(object)) {
        array = py::reinterpret_borrow<py::array>(object);
    } else {
        try {
            array = py::module_::import("numpy").attr("asarray")(object);
        } catch (py::error_already_set& error) {
            if (!error.matches(PyExc_ValueError) && !error.matches(PyExc_TypeError)) {
                throw;
            }
            raise(PyExc_TypeError, what +
                                       " must be an (N, 2) array of x and y; numpy cannot make "
                                       "an array of it: " +
                                       std::string(py::str(error.value())));
        }
    }
    const char kind = array.dtype().kind();
    if (kind != 'f' || array.dtype().itemsize() > 8) {
        std::string message =
            what + " must hold floating-point numbers, not " + std::string(py::str(array.dtype()));
        if (kind == 'i' || kind == 'u' || kind == 'b') {
            message += "; coordinates in chord units are fractions (convert with "
                       "numpy.asarray(points, dtype=float) if the integers are meant)";
        }
        raise(PyExc_TypeError, message);
    }
    if (array.ndim() != 2 || array.shape(1) != 2) {
        std::string shape = "(";
        for (py::ssize_t d = 0; d < array.ndim(); ++d) {
            shape += (d > 0 ? ", " : "") + std::to_string(array.shape(d));
        }
        shape += array.ndim() == 1 ? ",)" : ")";
        raise(PyExc_ValueError,
              what + " must be an (N, 2) array of x and y, one row per point; got shape " + shape);
    }
    const py::ssize_t count = array.shape(0);
    if (count < 3) {
        raise(PyExc_ValueError, what +
                                    " must hold at least 3 points (two trailing-edge points and "
                                    "a leading edge); got " +
                                    std::to_string(count));
    }
    if (count > limits::kMaxPoints) {
        raise(PyExc_ValueError, what + " must hold at most " + std::to_string(limits::kMaxPoints) +
                                    " points, as a coordinate file does; got " +
                                    std::to_string(count));
    }
    // A C-ordered float64 view, or a copy when the array has another layout or type.
    const auto doubles =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
    if (!doubles) {
        throw py::error_already_set();
    }
    const double* data = doubles.data();
    std::vector<Point> points(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = {data[2 * i], data[2 * i + 1]};
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            raise(PyExc_ValueError, what + " must be finite numbers; row " + std::to_string(i) +
                                        " is (" + std::string(py::str(py::float_(points[i].x))) +
                                        ", " + std::string(py::str(py::float_(points[i].y))) + ")");
        }
    }
    return points;
}

// The request of the Python arguments n, method and normalize.
Request requestOf(py::handle n, py::handle method, py::handle normalize) {
    if (PyBool_Check(n.ptr()) || !PyIndex_Check(n.ptr())) {
        raise(PyExc_TypeError,
              "n must be an integer number of new points, not " + typeName(n) +
                  (PyFloat_Check(n.ptr()) ? " " + std::string(py::repr(n)) : std::string()));
    }
    const py::int_ index = py::reinterpret_steal<py::int_>(PyNumber_Index(n.ptr()));
    if (!index) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long count = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    Method chosen = Method::AlongX;
    if (!py::isinstance<py::str>(method)) {
        raise(PyExc_TypeError,
              "method must be the string 'x' or 'contour', not " + typeName(method));
    }
    const std::string name = py::str(method);
    if (name == "x") {
        chosen = Method::AlongX;
    } else if (name == "contour") {
        chosen = Method::AlongContour;
    } else {
        raise(PyExc_ValueError, "method must be 'x' (cosine spacing along x) or 'contour' "
                                "(cosine spacing along the contour), not " +
                                    std::string(py::repr(method)));
    }
    if (!PyBool_Check(normalize.ptr()) &&
        !py::isinstance(normalize, py::module_::import("numpy").attr("bool_"))) {
        raise(PyExc_TypeError, "normalize must be True or False, not " + typeName(normalize));
    }
    // An integer beyond a long long lies outside every method's limits.
    if (overflow != 0) {
        raise(PyExc_ValueError,
              integerCountRefusal(std::string(py::str(py::handle(index))), chosen));
    }
    const Result<Request> request = requestFrom(count, chosen, normalize.cast<bool>());
    if (!request) {
        raise(PyExc_ValueError, request.reason());
    }
    return *request;
}

// The remedy of a refusal as tavelo.RefusedError names it.
py::object remedyName(Remedy remedy) {
    switch (remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        return py::str("contour");
    case Remedy::NormalizeOrAlongContour:
        return py::str("normalize or contour");
    case Remedy::Normalize:
        return py::str("normalize");
    case Remedy::AlongX:
        return py::str("x");
    case Remedy::NormalizeOrAlongX:
        return py::str("normalize or x");
    case Remedy::NormalizedAlongContour:
        return py::str("normalize and contour");
    case Remedy::NormalizedAlongX:
        return py::str("normalize and x");
    }
    return py::none();
}

[[noreturn]] void raiseRefused(const Failure& failure, py::object index = py::none()) {
    const py::object type = py::module_::import("tavelo._errors").attr("RefusedError");
    const py::object error = type(failure.reason, remedyName(failure.remedy), index);
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

// An (n, 2) float64 array of the points.
py::array_t<double> arrayOf(const std::vector<Point>& points) {
    py::array_t<double> array({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
    double* data = array.mutable_data();
    for (std::size_t i = 0; i < points.size(); ++i) {
        data[2 * i] = points[i].x;
        data[2 * i + 1] = points[i].y;
    }
    return array;
}

// A title as Python text; bytes that are not UTF-8 are kept as surrogates, so that writing the
// title back gives the file's own bytes.
py::str textOf(const std::string& bytes) {
    PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<py::ssize_t>(bytes.size()),
                                          "surrogateescape");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(text);
}

std::string bytesOf(py::handle text, const char* what) {
    if (!py::isinstance<py::str>(text)) {
        raise(PyExc_TypeError, std::string(what) + " must be a string, not " + typeName(text));
    }
    PyObject* bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
    if (bytes == nullptr) {
        throw py::error_already_set();
    }
    const auto owned = py::reinterpret_steal<py::bytes>(bytes);
    return std::string(owned);
}

// A path given as bytes (os.fsencode does that in the package).
std::string pathOf(py::handle path) {
    if (!py::isinstance<py::bytes>(path)) {
        raise(PyExc_TypeError, "path must be bytes, not " + typeName(path));
    }
    std::string bytes = py::bytes(py::reinterpret_borrow<py::bytes>(path));
    if (bytes.find('\0') != std::string::npos) {
        raise(PyExc_ValueError, "path must not hold a NUL character");
    }
    return bytes;
}

py::array_t<double> respaceOne(py::handle points, py::handle n, py::handle method,
                               py::handle normalize) {
    Airfoil input;
    input.points = pointsOf(points, "points");
    const Request request = requestOf(n, method, normalize);
    std::optional<Result<Respacing>> result;
    {
        const py::gil_scoped_release released;
        result.emplace(respace(input, request));
    }
    if (!*result) {
        raiseRefused(result->failure());
    }
    return arrayOf((*result)->respaced.points);
}

// Respaces every airfoil on threads workers that take the next airfoil as they finish one.
// Called without the GIL; whatever a worker throws is kept and thrown again by the caller.
void respaceAll(const std::vector<Airfoil>& inputs, const Request& request, std::size_t threads,
                std::vector<std::optional<Result<Respacing>>>& results,
                std::vector<std::exception_ptr>& thrown) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < inputs.size(); i = next++) {
            try {
                results[i].emplace(respace(inputs[i], request));
            } catch (...) {
                thrown[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> workers;
    // More threads than cores would only take turns on them.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t count = std::min({threads, inputs.size(), cores});
    workers.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t t = 1; t < count; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the system gives no more threads: those started do the work
        }
    }
    work(); // the calling thread is one of the workers
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// A positive number of threads, or a ValueError.
std::size_t threadCount(py::handle threads) {
    if (PyBool_Check(threads.ptr()) || !PyIndex_Check(threads.ptr())) {
        raise(PyExc_ValueError,
              "threads must be a positive integer or None, not " + std::string(py::repr(threads)));
    }
    const auto index = py::reinterpret_steal<py::int_>(PyNumber_Index(threads.ptr()));
    if (!index) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long count = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow < 0 || (overflow == 0 && count < 1)) {
        raise(PyExc_ValueError,
              "threads must be a positive integer or None, not " + std::string(py::repr(threads)));
    }
    return overflow > 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(count);
}

py::list respaceMany(py::handle sections, py::handle n, py::handle method, py::handle normalize,
                     py::handle threads, py::handle refused) {
    const Request request = requestOf(n, method, normalize);
    const std::size_t workers = threadCount(threads);
    const std::string onRefusal = py::isinstance<py::str>(refused) ? py::str(refused) : "";
    if (onRefusal != "raise" && onRefusal != "none") {
        raise(PyExc_ValueError,
              "refused must be 'raise' or 'none', not " + std::string(py::repr(refused)));
    }
    if (py::isinstance<py::array>(sections) || !PySequence_Check(sections.ptr())) {
        raise(PyExc_TypeError,
              "sections must be a sequence of (N, 2) arrays, not " + typeName(sections));
    }
    const py::sequence list = py::reinterpret_borrow<py::sequence>(sections);
    std::vector<Airfoil> inputs(list.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].points = pointsOf(list[i], "sections[" + std::to_string(i) + "]");
    }
    std::vector<std::optional<Result<Respacing>>> results(inputs.size());
    std::vector<std::exception_ptr> thrown(inputs.size());
    {
        const py::gil_scoped_release released;
        respaceAll(inputs, request, workers, results, thrown);
    }
    py::list arrays;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (thrown[i]) {
            std::rethrow_exception(thrown[i]);
        }
        const Result<Respacing>& result = *results[i];
        if (result) {
            arrays.append(arrayOf(result->respaced.points));
        } else if (onRefusal == "none") {
            arrays.append(py::none());
        } else {
            raiseRefused(result.failure(), py::int_(i));
        }
    }
    return arrays;
}

py::object measured(bool known, double value) {
    return known ? py::object(py::float_(value)) : py::object(py::none());
}

py::dict reportOf(py::handle points, py::handle n, py::handle method, py::handle normalize) {
    Airfoil input;
    input.points = pointsOf(points, "points");
    const Request request = requestOf(n, method, normalize);
    std::optional<Result<Respacing>> result;
    QualityReport report;
    {
        const py::gil_scoped_release released;
        result.emplace(respace(input, request));
        if (*result) {
            report = qualityReport(input, request, **result);
        }
    }
    if (!*result) {
        raiseRefused(result->failure());
    }
    const bool m = report.measured;
    const bool b = report.leadingEdgeBeforeFound;
    py::dict fields;
    fields["method"] = report.method == Method::AlongX ? "x" : "contour";
    fields["normalize"] = report.normalize;
    fields["points"] = report.points;
    fields["new_points"] = report.newPoints;
    fields["max_distance"] = measured(m, report.maxDistance);
    fields["at_index"] = m ? py::object(py::int_(report.maxIndex)) : py::object(py::none());
    fields["at_x"] = measured(m, report.maxAt.x);
    fields["at_y"] = measured(m, report.maxAt.y);
    fields["te_gap"] = measured(m, report.trailingEdgeGap);
    fields["le_before_x"] = measured(b, report.leadingEdgeBefore.x);
    fields["le_before_y"] = measured(b, report.leadingEdgeBefore.y);
    fields["le_after_x"] = report.leadingEdgeAfter.x;
    fields["le_after_y"] = report.leadingEdgeAfter.y;
    fields["poor_fit"] = isPoorFit(report);
    return fields;
}

py::tuple readFile(py::handle path) {
    const std::string name = pathOf(path);
    std::optional<Result<Airfoil>> airfoil;
    {
        const py::gil_scoped_release released;
        airfoil.emplace(readAirfoilFile(name));
    }
    if (!*airfoil) {
        raise(PyExc_ValueError, airfoil->reason());
    }
    return py::make_tuple(textOf((*airfoil)->title), arrayOf((*airfoil)->points));
}

enum class Layout { Arf, Selig };

// Writes through the safe save. A failure of the bytes themselves is a ValueError, one of the
// file system an OSError.
void writeFile(Layout layout, py::handle path, py::handle points, py::handle title) {
    const std::string name = pathOf(path);
    Airfoil airfoil;
    airfoil.title = bytesOf(title, "title");
    if (airfoil.title.find_first_of("\r\n") != std::string::npos) {
        raise(PyExc_ValueError, "title must be one line; it holds a line break");
    }
    airfoil.points = pointsOf(points, "points");
    std::optional<Status> written;
    bool formatted = true;
    {
        const py::gil_scoped_release released;
        written.emplace(layout == Layout::Arf ? writeArf(name, airfoil)
                                              : writeSelig(name, airfoil));
        if (!*written) {
            formatted = layout == Layout::Arf ? formatArf(airfoil).ok() : formatSelig(airfoil).ok();
        }
    }
    if (!*written) {
        raise(formatted ? PyExc_OSError : PyExc_ValueError, written->reason());
    }
}

} // namespace

PYBIND11_MODULE(_tavelo, module) {
    module.doc() = "The C++ engine of tavelo; use the functions of the tavelo package.";
    module.attr("VERSION") = TAVELO_VERSION;
    module.attr("MAX_POINTS") = limits::kMaxPoints;
    module.attr("MAX_FIT_POINTS") = limits::kMaxFitPoints;
    module.attr("DEFAULT_POINTS") = limits::kDefaultNewPoints;
    module.attr("TITLE_MARK") = kTitleMark;
    module.attr("POOR_FIT_DISTANCE") = kPoorFitDistance;
    module.def("respace", &respaceOne);
    module.def("respace_many", &respaceMany);
    module.def("report", &reportOf);
    module.def("read", &readFile);
    module.def("write_arf", [](py::handle path, py::handle points, py::handle title) {
        writeFile(Layout::Arf, path, points, title);
    });
    module.def("write_dat", [](py::handle path, py::handle points, py::handle title) {
        writeFile(Layout::Selig, path, points, title);
    });
}
