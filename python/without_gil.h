#pragma once

// Running the engine without the GIL, safely while the interpreter exits.
//
// A thread that gives the GIL up and asks for it back once Python has begun to finalize (a
// daemon thread still inside a call when the script ends) is ended by the interpreter from
// inside that request, by pthread_exit, which unwinds the C++ frames above it; through a
// destructor, as pybind11's gil_scoped_release takes the GIL back, that unwinding ends the
// whole process ("terminate called without an active exception", SIGABRT). Here such a thread
// never returns into Python instead: it waits, doing nothing, until the process ends, as
// Python 3.14 itself does with such threads. A call made while the interpreter finalizes (from
// a __del__, say) is on the thread that finalizes, which keeps the GIL throughout.

#include <Python.h>
#include <exception>
#include <utility>

namespace without_gil {

// Whether the interpreter has begun to finalize.
[[nodiscard]] bool finalizing();

// Takes the GIL back for the thread whose state is state, given up with PyEval_SaveThread; or,
// when the interpreter finalizes meanwhile, waits until the process ends and never returns.
void takeBack(PyThreadState* state);

// Runs work, which must not touch Python objects, with the GIL released (held, while the
// interpreter finalizes). Returns with the GIL held; what work throws is thrown again then.
template <typename Work> void run(Work&& work) {
    if (finalizing()) {
        std::forward<Work>(work)();
        return;
    }
    PyThreadState* const state = PyEval_SaveThread();
    std::exception_ptr thrown;
    try {
        std::forward<Work>(work)();
    } catch (...) {
        thrown = std::current_exception();
    }
    takeBack(state);
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}

} // namespace without_gil
