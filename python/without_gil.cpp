#include "python/without_gil.h"

#include <chrono>
#include <thread>

namespace without_gil {
namespace {

[[noreturn]] void waitForTheEnd() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

} // namespace

bool finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing() != 0;
#else
    return _Py_IsFinalizing() != 0;
#endif
}

void takeBack(PyThreadState* state) {
    // This thread gave the GIL up, so it is not the one that finalizes: the interpreter would
    // end it as soon as it asked for the GIL.
    if (finalizing()) {
        waitForTheEnd();
    }
    try {
        PyEval_RestoreThread(state);
    } catch (...) {
        // Finalizing began after the test above, and the interpreter ends this thread from
        // inside the request (pthread_exit's forced unwinding, the only thing that can leave
        // this C function). The unwinding stops here, before it reaches a frame that cannot
        // pass it on; it is never finished, so it never has to be thrown again. It is caught as
        // anything rather than by its type: the unwinding carries no object to bind to.
        waitForTheEnd();
    }
}

} // namespace without_gil
