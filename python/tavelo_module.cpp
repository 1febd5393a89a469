// tavelo._tavelo: the engine's reading, respacing, quality report and writing as functions of
// numpy arrays. Every argument is checked here, under the GIL, before the engine sees it; the
// engine's work then runs with the GIL released, so other Python threads go on meanwhile.
// The public functions, their documentation and their type hints are in tavelo/__init__.py.

#include "core/airfoil.h"
#include "core/airfoil_io.h"
#include "core/file_formats.h"
#include "python/without_gil.h"
#include "respacing/finishing.h"
#include "respacing/matched_sections.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// The Python objects the functions use, taken once when the module is imported: while the
// interpreter finalizes nothing can be imported any more, and a call from a __del__ then must
// still raise the package's own errors. Held for the life of the process.
struct Imported {
    py::handle asarray;      // numpy.asarray
    py::handle numpyBool;    // numpy.bool_
    py::handle refusedError; // tavelo.RefusedError
};
Imported imported;

// The Python name of a value's type, for messages.
std::string typeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

[[noreturn]] void raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

// What a message calls an array of points: "points", or "sections[3]" in respace_many.
struct ArgumentName {
    const char* word = "points";
    py::ssize_t index = -1; // the position in sections, or -1

    [[nodiscard]] std::string text() const {
        return index < 0 ? std::string(word)
                         : std::string(word) + "[" + std::to_string(index) + "]";
    }
};

// The name of a numpy type, for messages: str(dtype), or its kind when numpy cannot tell it
// (it imports a module for that, which fails while the interpreter finalizes).
std::string dtypeName(const py::dtype& type) {
    try {
        return py::str(static_cast<py::handle>(type));
    } catch (py::error_already_set&) {
        return std::string("kind '") + type.kind() + "'";
    }
}

// The points of one airfoil as an array holds them, readable without the GIL: x of row i at
// data + i * rowStride, y columnStride bytes after it, float64 in the machine's byte order.
struct PointsView {
    const char* data = nullptr;
    py::ssize_t rows = 0;
    py::ssize_t rowStride = 0;
    py::ssize_t columnStride = 0;
};

// Refuses the integers of a 64-bit integer array that float64 cannot hold exactly (beyond
// 2^53, odd ones first); narrower integers always widen exactly.
template <typename Integer>
void requireExactIntegers(const py::array& array, const ArgumentName& name) {
    const auto integers =
        py::array_t<Integer, py::array::c_style | py::array::forcecast>::ensure(array);
    if (!integers) {
        throw py::error_already_set();
    }
    const Integer* data = integers.data();
    // 2^63 and 2^64 are the doubles just beyond the range of the two types.
    const double end = std::is_signed_v<Integer> ? 0x1p63 : 0x1p64;
    for (py::ssize_t i = 0; i < integers.size(); ++i) {
        const auto widened = static_cast<double>(data[i]);
        if (widened == end || static_cast<Integer>(widened) != data[i]) {
            raise(PyExc_ValueError,
                  name.text() + " must be numbers that float64 holds exactly; row " +
                      std::to_string(i / 2) + " holds " + std::to_string(data[i]));
        }
    }
}

// The points of an (N, 2) array-like of x and y: an array of any layout or byte order, a list,
// a tuple. Floating-point types and integers are widened to float64, which is exact (integers
// beyond 2^53 that are not are refused). The array read is kept in keep, so that it stays
// while the GIL is released; a float64 array is read where it is, any other is converted once.
PointsView viewOf(py::handle object, const ArgumentName& name, std::vector<py::object>& keep) {
    py::array array;
    if (py::isinstance<py::array>(object)) {
        array = py::reinterpret_borrow<py::array>(object);
    } else {
        try {
            array = imported.asarray(object);
        } catch (py::error_already_set& error) {
            if (!error.matches(PyExc_ValueError) && !error.matches(PyExc_TypeError)) {
                throw;
            }
            raise(PyExc_TypeError, name.text() +
                                       " must be an (N, 2) array of x and y; numpy cannot make "
                                       "an array of it: " +
                                       std::string(py::str(error.value())));
        }
    }
    const py::dtype type = array.dtype();
    const char kind = type.kind();
    if ((kind != 'f' || type.itemsize() > 8) && kind != 'i' && kind != 'u') {
        raise(PyExc_TypeError, name.text() +
                                   " must hold real numbers (floating-point or integer), not " +
                                   dtypeName(type));
    }
    if (array.ndim() != 2 || array.shape(1) != 2) {
        std::string shape = "(";
        for (py::ssize_t d = 0; d < array.ndim(); ++d) {
            shape += (d > 0 ? ", " : "") + std::to_string(array.shape(d));
        }
        shape += array.ndim() == 1 ? ",)" : ")";
        raise(PyExc_ValueError, name.text() +
                                    " must be an (N, 2) array of x and y, one row per point; got "
                                    "shape " +
                                    shape);
    }
    const py::ssize_t count = array.shape(0);
    if (count < 3) {
        raise(PyExc_ValueError, name.text() +
                                    " must hold at least 3 points (two trailing-edge points and "
                                    "a leading edge); got " +
                                    std::to_string(count));
    }
    if (count > limits::kMaxInputPoints) {
        raise(PyExc_ValueError,
              name.text() + " must hold at most " + std::to_string(limits::kMaxInputPoints) +
                  " points, as a coordinate file does; got " + std::to_string(count));
    }
    if (kind == 'i' && type.itemsize() == 8) {
        requireExactIntegers<std::int64_t>(array, name);
    } else if (kind == 'u' && type.itemsize() == 8) {
        requireExactIntegers<std::uint64_t>(array, name);
    }
    if (!type.equal(py::dtype::of<double>())) {
        array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
        if (!array) {
            throw py::error_already_set();
        }
    }
    PointsView view{static_cast<const char*>(array.data()), count, array.strides(0),
                    array.strides(1)};
    keep.push_back(std::move(array));
    return view;
}

// A point that is not finite, found where the points are read without the GIL.
struct NotFinite {
    py::ssize_t row = 0;
    Point point;
};

// Reads the points of view into points; fails on the first point that is not finite. The rows
// of a C-ordered float64 array are the points as the engine holds them, copied at once.
std::optional<NotFinite> readPoints(const PointsView& view, std::vector<Point>& points) {
    static_assert(sizeof(Point) == 2 * sizeof(double), "a Point is x then y");
    const auto rows = static_cast<std::size_t>(view.rows);
    points.resize(rows);
    if (view.rowStride == static_cast<py::ssize_t>(sizeof(Point)) &&
        view.columnStride == static_cast<py::ssize_t>(sizeof(double))) {
        std::memcpy(points.data(), view.data, rows * sizeof(Point));
    } else {
        for (std::size_t i = 0; i < rows; ++i) {
            const char* row = view.data + static_cast<py::ssize_t>(i) * view.rowStride;
            std::memcpy(&points[i].x, row, sizeof(double)); // rows need not be aligned
            std::memcpy(&points[i].y, row + view.columnStride, sizeof(double));
        }
    }
    for (std::size_t i = 0; i < rows; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return NotFinite{static_cast<py::ssize_t>(i), points[i]};
        }
    }
    return std::nullopt;
}

[[noreturn]] void raiseNotFinite(const ArgumentName& name, const NotFinite& bad) {
    raise(PyExc_ValueError, name.text() + " must be finite numbers; row " +
                                std::to_string(bad.row) + " is (" +
                                std::string(py::str(py::float_(bad.point.x))) + ", " +
                                std::string(py::str(py::float_(bad.point.y))) + ")");
}

// The points of an array-like, checked and read under the GIL (for the writers, which are no
// hurry).
std::vector<Point> pointsOf(py::handle object, const ArgumentName& name) {
    std::vector<py::object> keep;
    const PointsView view = viewOf(object, name, keep);
    std::vector<Point> points;
    if (const std::optional<NotFinite> bad = readPoints(view, points)) {
        raiseNotFinite(name, *bad);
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
    if (!PyBool_Check(normalize.ptr()) && !py::isinstance(normalize, imported.numpyBool)) {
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

// A real number argument (a float, an integer, a numpy scalar), not a bool.
double realOf(py::handle value, const char* what) {
    if (PyBool_Check(value.ptr()) || py::isinstance(value, imported.numpyBool) ||
        py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
        raise(PyExc_TypeError, std::string(what) + " must be a number, not " + typeName(value));
    }
    const double number = PyFloat_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        raise(PyExc_TypeError, std::string(what) + " must be a number, not " + typeName(value));
    }
    return number;
}

// What is done to the new points on their way out, from te_gap (None or a number of chords),
// te_blend and chord (None or a number), checked as the tool checks --te-gap, --te-blend and
// --chord.
Finishing finishingOf(py::handle gap, py::handle blend, py::handle chord) {
    Finishing finishing;
    const double blending = realOf(blend, "te_blend");
    if (!gap.is_none()) {
        finishing.trailingEdgeGap = TrailingEdgeGap{realOf(gap, "te_gap"), blending};
    } else if (const Status checked = checkTrailingEdgeGap({0.0, blending}); !checked) {
        raise(PyExc_ValueError, checked.reason()); // a blend out of range, even unused
    }
    if (!chord.is_none()) {
        finishing.chord = realOf(chord, "chord");
    }
    if (const Status checked = checkFinishing(finishing); !checked) {
        raise(PyExc_ValueError, checked.reason());
    }
    return finishing;
}

// The remedy of a refusal as tavelo.RefusedError names it.
py::object remedyObject(Remedy remedy) {
    if (remedy == Remedy::None) {
        return py::none();
    }
    std::string name = remedyName(remedy);
    std::replace(name.begin(), name.end(), '-', ' ');
    return py::str(name);
}

[[noreturn]] void raiseRefused(const Failure& failure, py::object index = py::none()) {
    const py::handle type = imported.refusedError;
    const py::object error = type(failure.reason, remedyObject(failure.remedy), index);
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

// One respacing made without the GIL: the new points written into out (rows of x and y), which
// has room for count points, the number a respacing gives; kept in points otherwise.
struct Outcome {
    std::optional<NotFinite> notFinite;
    std::optional<Failure> refusal;
    bool written = false; // into out
    std::vector<Point> points;
    std::optional<std::string> poorPanels; // what is poor, when the check for poor panels ran
    std::exception_ptr thrown;
};

// The road of the tool (respaceSection): respaced by request, or placed like the reference
// like when it is given, then the trailing-edge gap and the chord of finishing. With check, the
// respacing along x is checked for poor panels as the tool checks it, before the gap and the
// chord; the spacing along the contour and points placed like a reference are not.
void respaceInto(const Airfoil& input, const Request& request, const Finishing& finishing,
                 const Airfoil* like, bool check, double* out, std::size_t count,
                 Outcome& outcome) {
    try {
        Result<Section> result = respaceSection(input, request, finishing, like);
        if (!result) {
            outcome.refusal = result.failure();
            return;
        }
        if (check) {
            const PanelCheck panels = sectionCheck(request, *result);
            if (isPoorFit(panels)) {
                outcome.poorPanels = poorFitReason(panels);
            }
        }
        std::vector<Point>& created = result->written.points;
        if (created.size() != count) {
            outcome.points = std::move(created);
            return;
        }
        std::memcpy(out, created.data(), count * sizeof(Point)); // rows of x and y
        outcome.written = true;
    } catch (...) {
        outcome.thrown = std::current_exception();
    }
}

// The room for the new points of a request: an (n, 2) float64 array.
py::array_t<double> newPointsArray(const Request& request) {
    return py::array_t<double>(
        {static_cast<py::ssize_t>(request.count), static_cast<py::ssize_t>(2)});
}

// The new points of an outcome that ended well: out, or an array of what was kept.
py::object newPointsOf(Outcome& outcome, py::array_t<double>& out) {
    if (outcome.thrown) {
        std::rethrow_exception(outcome.thrown);
    }
    return outcome.written ? py::object(std::move(out)) : py::object(arrayOf(outcome.points));
}

// What the check for poor panels found: the reason, or None.
py::object poorPanelsOf(const Outcome& outcome) {
    return outcome.poorPanels ? py::object(py::str(*outcome.poorPanels)) : py::object(py::none());
}

// The new points and what the check for poor panels found (None when it found nothing or did
// not run).
py::tuple respaceOne(py::handle points, py::handle n, py::handle method, py::handle normalize,
                     py::handle gap, py::handle blend, py::handle chord, bool check) {
    Airfoil input;
    input.points = pointsOf(points, ArgumentName{});
    const Request request = requestOf(n, method, normalize);
    const Finishing finishing = finishingOf(gap, blend, chord);
    py::array_t<double> out = newPointsArray(request);
    double* const room = out.mutable_data();
    const auto count = static_cast<std::size_t>(request.count);
    Outcome outcome;
    without_gil::run(
        [&] { respaceInto(input, request, finishing, nullptr, check, room, count, outcome); });
    if (outcome.refusal) {
        raiseRefused(*outcome.refusal);
    }
    py::object created = newPointsOf(outcome, out);
    return py::make_tuple(std::move(created), poorPanelsOf(outcome));
}

// The points of input placed like those of reference (matched sections), then finished.
py::object respaceLikeOne(py::handle points, py::handle reference, py::handle normalize,
                          py::handle gap, py::handle blend, py::handle chord) {
    Airfoil input;
    input.points = pointsOf(points, ArgumentName{});
    Airfoil like;
    like.points = pointsOf(reference, ArgumentName{"reference"});
    // The count and method are the reference's; the request gives the normalization only.
    const Request request =
        requestOf(py::int_(limits::kDefaultNewPoints), py::str("contour"), normalize);
    const Finishing finishing = finishingOf(gap, blend, chord);
    py::array_t<double> out({static_cast<py::ssize_t>(like.points.size()), py::ssize_t{2}});
    double* const room = out.mutable_data();
    Outcome outcome;
    without_gil::run([&] {
        respaceInto(input, request, finishing, &like, false, room, like.points.size(), outcome);
    });
    if (outcome.refusal) {
        raiseRefused(*outcome.refusal);
    }
    return newPointsOf(outcome, out);
}

// One section of respace_many: where its points are, and the room for its new points.
struct Job {
    PointsView view;
    double* out = nullptr;
    Outcome outcome;
};

// The helper threads of respace_many, kept between calls: starting a thread costs tens of
// microseconds (more on a busy machine), as much as respacing a few sections, and a call
// would start one per core. A helper that has had nothing to do for a while ends. The pool is
// never destroyed, so that a helper still waiting when the process exits finds it there; a
// process forked from this one starts with a pool of its own, since its helpers are not
// copied. Helpers touch no Python object.
class HelperPool {
public:
    static HelperPool& instance() {
        static const bool forked = [] {
            pthread_atfork(nullptr, nullptr, [] { current() = new HelperPool; });
            return true;
        }();
        static_cast<void>(forked);
        return *current();
    }

    // Runs task on count helpers, idle ones first, new ones for the rest (fewer when the
    // system gives no more threads), and returns at once.
    void start(const std::function<void()>& task, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                Helper* helper = idle_.back();
                idle_.pop_back();
                helper->task = task;
                helper->wake.notify_one(); // under the lock: the helper may end once it is free
                continue;
            }
            try {
                std::thread([this, task] { serve(task); }).detach();
            } catch (const std::system_error&) {
                return;
            }
        }
    }

private:
    struct Helper {
        std::function<void()> task; // set with the pool's mutex held
        std::condition_variable wake;
    };

    // A helper's life: the task it was started for, then those given to it while idle, until
    // it has waited for one for a while.
    void serve(std::function<void()> task) {
        Helper self;
        while (task) {
            task();
            task = nullptr;
            std::unique_lock lock(mutex_);
            idle_.push_back(&self);
            self.wake.wait_for(lock, kIdleTime, [&] { return static_cast<bool>(self.task); });
            if (!self.task) {
                idle_.erase(std::find(idle_.begin(), idle_.end(), &self));
            }
            task = std::move(self.task);
            self.task = nullptr;
        }
    }

    static HelperPool*& current() {
        static HelperPool* pool = new HelperPool;
        return pool;
    }

    static constexpr std::chrono::seconds kIdleTime{5};
    std::mutex mutex_;
    std::vector<Helper*> idle_;
};

// The workers of respace_many: the calling thread and helpers that take the next section as
// they finish one, reading its points there too. The helpers start before the sections are
// checked, and each waits until the section it took is ready, so the checks under the GIL and
// the respacing go on at once. The call waits for the sections, never for a helper that comes
// too late to take one (on a busy machine a woken thread may wait long for a core): what such
// a helper reads is shared with it, so it finds that all are taken after the call returned.
// They touch no Python object.
class Workers {
public:
    Workers(std::vector<Job>& sections, const Request& request, const Finishing& finishing,
            bool check, std::size_t threads)
        : shared_(std::make_shared<Shared>(sections, request, finishing, check)) {
        // More threads than cores would only take turns on them; the calling thread is one.
        // Each has four sections or more to do: a helper's wake-up costs as much as a section
        // or two, and on a busy machine a thread with one section keeps the call waiting
        // whenever the system gives its core to another process.
        const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
        const std::size_t used =
            std::min({threads, (sections.size() + kSectionsEach - 1) / kSectionsEach, cores});
        if (used > 1) {
            HelperPool::instance().start([shared = shared_] { shared->work(); }, used - 1);
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    // Stops the helpers after the section each is on, when finish was not called: the sections
    // are not touched once this returns.
    ~Workers() {
        shared_->stopped = true;
        shared_->waitUntilNoneInside();
    }

    // Sections [0, count) may be read and respaced.
    void readyUpTo(std::size_t count) { shared_->ready.store(count); }

    // Works on the sections left with the helpers until all are done. Called without the GIL,
    // once every section is ready.
    void finish() {
        shared_->work();
        shared_->waitUntilNoneInside();
    }

private:
    static constexpr std::size_t kSectionsEach = 4;

    struct Shared {
        Shared(std::vector<Job>& s, const Request& r, const Finishing& f, bool c)
            : sections(s.data()), size(s.size()), request(r), finishing(f), check(c) {}

        // Takes sections until none is left. Between inside's count up and down a worker may
        // touch the sections: it counts itself in before it takes one, so that a call that
        // finds every section taken and none inside knows that all are done.
        void work() {
            const auto count = static_cast<std::size_t>(request.count);
            Airfoil input;
            for (;;) {
                ++inside;
                const std::size_t i = next++;
                if (i >= size || !waitFor(i)) {
                    leave();
                    return;
                }
                Job& section = sections[i];
                section.outcome.notFinite = readPoints(section.view, input.points);
                if (!section.outcome.notFinite) {
                    respaceInto(input, request, finishing, nullptr, check, section.out, count,
                                section.outcome);
                }
                leave();
            }
        }

        // Waits until section i is ready (true) or the workers are stopped (false). The checks
        // of an array take far less time than its respacing, so a helper waits only at the
        // start, or for sections with little to do: it gives its core up meanwhile, then, when
        // the checks take long (numpy making arrays of lists), sleeps between its looks. It is
        // never woken: a wake-up would take the core of the thread that checks the sections,
        // for every section.
        bool waitFor(std::size_t i) const {
            for (int looks = 0; ready.load() <= i; ++looks) {
                if (stopped) {
                    return false;
                }
                if (looks < 8) {
                    std::this_thread::yield();
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            return !stopped;
        }

        void leave() {
            if (--inside == 0) {
                const std::lock_guard lock(mutex);
                left.notify_all();
            }
        }

        // Every section taken (or the workers stopped) and no worker inside. next is read
        // before inside: a worker that took a section counted itself in before.
        void waitUntilNoneInside() {
            std::unique_lock lock(mutex);
            left.wait(lock, [&] { return (stopped || next.load() >= size) && inside.load() == 0; });
        }

        Job* const sections; // read only below size, and only by a worker counted inside
        const std::size_t size;
        const Request request;
        const Finishing finishing;
        const bool check;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> ready{0};
        std::atomic<std::size_t> inside{0};
        std::atomic<bool> stopped{false};
        std::mutex mutex;
        std::condition_variable left;
    };

    std::shared_ptr<Shared> shared_;
};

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

// Every input is checked and made readable under the GIL while the helper threads already
// respace those checked before it; then the calling thread releases the GIL and joins them.
// Gives the new points of every section and, for each section whose new points make poor
// panels, its index and what is poor.
py::tuple respaceMany(py::handle sections, py::handle n, py::handle method, py::handle normalize,
                      py::handle gap, py::handle blend, py::handle chord, py::handle threads,
                      py::handle refused, bool check) {
    const Request request = requestOf(n, method, normalize);
    const Finishing finishing = finishingOf(gap, blend, chord);
    const std::size_t threadsAsked = threadCount(threads);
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
    const py::ssize_t size = PySequence_Size(list.ptr());
    if (size < 0) {
        throw py::error_already_set();
    }
    std::vector<Job> work(static_cast<std::size_t>(size));
    std::vector<py::object> keep; // the arrays read, alive while the GIL is released
    keep.reserve(work.size());
    std::vector<py::array_t<double>> arrays;
    arrays.reserve(work.size());
    Workers workers(work, request, finishing, check, threadsAsked);
    for (std::size_t i = 0; i < work.size(); ++i) {
        const ArgumentName name{"sections", static_cast<py::ssize_t>(i)};
        try {
            work[i].view = viewOf(list[i], name, keep);
        } catch (py::error_already_set&) {
            // The sections before it would have been refused first for a point not finite.
            std::vector<Point> points;
            for (std::size_t j = 0; j < i; ++j) {
                if (const std::optional<NotFinite> bad = readPoints(work[j].view, points)) {
                    raiseNotFinite({"sections", static_cast<py::ssize_t>(j)}, *bad);
                }
            }
            throw;
        }
        arrays.push_back(newPointsArray(request));
        work[i].out = arrays.back().mutable_data();
        workers.readyUpTo(i + 1);
    }
    without_gil::run([&] { workers.finish(); });
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i].outcome.notFinite) {
            raiseNotFinite({"sections", static_cast<py::ssize_t>(i)}, *work[i].outcome.notFinite);
        }
    }
    py::list results(work.size());
    py::list poor;
    for (std::size_t i = 0; i < work.size(); ++i) {
        Outcome& outcome = work[i].outcome;
        if (outcome.refusal) {
            if (onRefusal == "raise") {
                raiseRefused(*outcome.refusal, py::int_(i));
            }
            results[i] = py::none();
        } else {
            results[i] = newPointsOf(outcome, arrays[i]);
            if (outcome.poorPanels) {
                poor.append(py::make_tuple(i, *outcome.poorPanels));
            }
        }
    }
    return py::make_tuple(std::move(results), std::move(poor));
}

py::object measured(bool known, double value) {
    return known ? py::object(py::float_(value)) : py::object(py::none());
}

py::dict reportOf(py::handle points, py::handle n, py::handle method, py::handle normalize,
                  py::handle gap, py::handle blend, py::handle chord) {
    Airfoil input;
    input.points = pointsOf(points, ArgumentName{});
    const Request request = requestOf(n, method, normalize);
    const Finishing finishing = finishingOf(gap, blend, chord);
    std::optional<Result<Section>> result;
    QualityReport report;
    without_gil::run([&] {
        result.emplace(respaceSection(input, request, finishing));
        if (*result) {
            report = sectionReport(input, request, **result, finishing);
        }
    });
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
    without_gil::run([&] { airfoil.emplace(readAirfoilFile(name)); });
    if (!*airfoil) {
        raise(PyExc_ValueError, airfoil->reason());
    }
    return py::make_tuple(textOf((*airfoil)->title), arrayOf((*airfoil)->points));
}

// The airfoil of a writer's arguments: the points and a title of one line.
Airfoil airfoilOf(py::handle points, py::handle title) {
    Airfoil airfoil;
    airfoil.title = bytesOf(title, "title");
    if (airfoil.title.find_first_of("\r\n") != std::string::npos) {
        raise(PyExc_ValueError, "title must be one line; it holds a line break");
    }
    airfoil.points = pointsOf(points, ArgumentName{});
    return airfoil;
}

// The written kind named name, or a ValueError that lists them.
const FileFormat& writtenFormatOf(py::handle name) {
    if (!py::isinstance<py::str>(name)) {
        raise(PyExc_TypeError, "format must be a string, not " + typeName(name));
    }
    const std::string text = py::str(name);
    const FileFormat* format = formatNamed(text);
    if (format == nullptr || !format->written()) {
        raise(PyExc_ValueError, "format must be one of " + writtenFormatNames(", ") + ", not " +
                                    std::string(py::repr(name)));
    }
    return *format;
}

// The kinds written, in the table's order: (name, extension, description) each.
py::list writtenFormats() {
    py::list formats;
    for (const FileFormat& format : fileFormats()) {
        if (format.written()) {
            formats.append(py::make_tuple(std::string(format.name), std::string(format.extension),
                                          std::string(format.description)));
        }
    }
    return formats;
}

// The kind of a path's extension when it is written, or None.
py::object formatOfPath(py::handle path) {
    const FileFormat* format = formatOfName(pathOf(path));
    return format != nullptr && format->written() ? py::object(py::str(std::string(format->name)))
                                                  : py::object(py::none());
}

py::object warningOf(const FileFormat& format, const Airfoil& airfoil) {
    const std::optional<std::string> warning = writeWarning(format, airfoil);
    return warning ? py::object(py::str(*warning)) : py::object(py::none());
}

// The bytes of a file of the kind named format, and the warning the tool gives for it (or
// None). A failure of the bytes is a ValueError.
py::tuple formatBytes(py::handle points, py::handle title, py::handle name,
                      py::handle millimetres) {
    const FileFormat& format = writtenFormatOf(name);
    const Airfoil airfoil = airfoilOf(points, title);
    WriteOptions options;
    options.millimetres = py::cast<bool>(millimetres);
    std::optional<Result<std::string>> bytes;
    without_gil::run([&] { bytes.emplace(format.format(airfoil, options)); });
    if (!*bytes) {
        raise(PyExc_ValueError, bytes->reason());
    }
    return py::make_tuple(py::bytes(**bytes), warningOf(format, airfoil));
}

// Writes through the safe save and gives the tool's warning for the file (or None). A failure
// of the bytes themselves is a ValueError, one of the file system an OSError.
py::object writeFile(py::handle path, py::handle points, py::handle title, py::handle name,
                     py::handle millimetres) {
    const std::string file = pathOf(path);
    const FileFormat& format = writtenFormatOf(name);
    const Airfoil airfoil = airfoilOf(points, title);
    WriteOptions options;
    options.millimetres = py::cast<bool>(millimetres);
    std::optional<Status> written;
    bool formatted = true;
    without_gil::run([&] {
        written.emplace(writeSection(file, format, airfoil, options));
        if (!*written) {
            formatted = format.format(airfoil, options).ok();
        }
    });
    if (!*written) {
        raise(formatted ? PyExc_OSError : PyExc_ValueError, written->reason());
    }
    return warningOf(format, airfoil);
}

} // namespace

PYBIND11_MODULE(_tavelo, module) {
    module.doc() = "The C++ engine of tavelo; use the functions of the tavelo package.";
    const py::module_ numpy = py::module_::import("numpy");
    imported.asarray = py::object(numpy.attr("asarray")).release();
    imported.numpyBool = py::object(numpy.attr("bool_")).release();
    imported.refusedError =
        py::object(py::module_::import("tavelo._errors").attr("RefusedError")).release();
    // pybind11 takes numpy's C functions from numpy's module when an array is first met.
    static_cast<void>(py::detail::npy_api::get());
    module.attr("VERSION") = TAVELO_VERSION;
    module.attr("MAX_POINTS") = limits::kMaxInputPoints;
    module.attr("MAX_FIT_POINTS") = limits::kMaxFitPoints;
    module.attr("DEFAULT_POINTS") = limits::kDefaultNewPoints;
    module.attr("TITLE_MARK") = kTitleMark;
    module.attr("POOR_FIT_DISTANCE") = kPoorFitDistance;
    module.attr("DEFAULT_TE_BLEND") = kDefaultTrailingEdgeBlend;
    module.def("respace", &respaceOne);
    module.def("respace_many", &respaceMany);
    module.def("report", &reportOf);
    module.def("read", &readFile);
    module.def("respace_like", &respaceLikeOne);
    module.def("formats", &writtenFormats);
    module.def("format_of_path", &formatOfPath);
    module.def("format_bytes", &formatBytes);
    module.def("write", &writeFile);
}
