"""The interpreter exits cleanly whatever the package is doing: daemon threads inside its calls
when the script ends, and calls made while the interpreter finalizes."""

import os
import subprocess
import sys
import textwrap

import pytest

# A NACA 0012 section, the calls of every public function that gives the GIL up, and daemon
# threads that make them in a loop; the script ends while they are inside the calls.
PRELUDE = textwrap.dedent("""
    import os, sys, tempfile, threading
    import numpy as np
    import tavelo

    theta = np.linspace(0.0, 2.0 * np.pi, 161)
    x = (1.0 + np.cos(theta)) / 2.0
    half = 0.6 * (0.2969 * np.sqrt(x) - 0.126 * x - 0.3516 * x**2 + 0.2843 * x**3
                  - 0.1015 * x**4)
    points = np.column_stack([x, np.sign(np.pi - theta) * half])
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "naca0012.dat")
    tavelo.write_dat(path, points, "NACA 0012")

    def calls(tavelo, points, path, out):
        # Closures over their own names: the module's globals are cleared while it finalizes.
        return {
            "respace x": lambda: tavelo.respace(points, 1000, "x"),
            "respace contour": lambda: tavelo.respace(points, 1000, "contour"),
            "respace_many": lambda: tavelo.respace_many([points] * 40, 1000, "contour",
                                                        threads=3),
            "respace_many on the calling thread": lambda: tavelo.respace_many([points] * 40,
                                                                              500, threads=1),
            "report": lambda: tavelo.report(points, 1000, "x"),
            "read": lambda: tavelo.read(path),
            "write_arf": lambda: tavelo.write_arf(out, points, "t"),
        }
    CALLS = calls(tavelo, points, path, os.path.join(folder, "out.arf"))

    def collect_while_finalizing(value):
        # The interpreter clears the modules it holds while it finalizes; a module of its own
        # holds value, since a daemon thread's frame keeps the main module's globals alive.
        import types
        holder = types.ModuleType("holder")
        holder.value = value
        sys.modules["holder"] = holder

    def start_daemons(copies=2):
        # Each copy writes a file of its own: two threads saving one name at once are refused
        # by the safe save ("a file appeared there while it was being saved"), rightly.
        inside = []
        for copy in range(copies):
            out = os.path.join(folder, f"out-{copy}.arf")
            for name, call in calls(tavelo, points, path, out).items():
                entered = threading.Event()
                def loop(call=call, entered=entered):
                    while True:
                        entered.set()
                        call()
                inside.append(entered)
                threading.Thread(target=loop, daemon=True).start()
        for entered in inside:
            entered.wait()
""")


def run_script(body):
    script = PRELUDE + textwrap.dedent(body)
    return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=120, env=os.environ)


# Each case: the end of the script, the exit status and what it prints on standard error.
ENDINGS = {
    "the script runs out": ("start_daemons()\nprint('done')\n", 0, ""),
    "sys.exit": ("start_daemons()\nprint('done')\nsys.exit(3)\n", 3, ""),
    "an exception": ("start_daemons()\nprint('done')\nraise RuntimeError('stop')\n", 1,
                     "RuntimeError: stop"),
}


@pytest.mark.parametrize("ending", list(ENDINGS))
def test_daemon_threads_inside_calls_when_the_script_ends(ending):
    body, status, error = ENDINGS[ending]
    # The end of the interpreter races the threads' calls: several runs, each of which aborted
    # before (SIGABRT, "terminate called without an active exception").
    for _ in range(4):
        out = run_script(body)
        assert out.returncode == status, out.stderr
        assert out.stdout == "done\n"
        assert error in out.stderr
        assert "terminate" not in out.stderr
        if not error:
            assert out.stderr == ""


def test_calls_while_the_interpreter_finalizes():
    # An object collected while the interpreter finalizes calls every function from its
    # __del__, while daemon threads are inside their calls; it keeps what it needs, since the
    # modules' globals are going.
    out = run_script("""
        class Last:
            def __init__(self):
                self.calls, self.write, self.finalizing = CALLS, os.write, sys.is_finalizing
                self.respace_many, self.points = tavelo.respace_many, points

            def __del__(self):
                self.write(1, f"finalizing={self.finalizing()}\\n".encode())
                for name, call in self.calls.items():
                    call()
                    self.write(1, f"{name} done\\n".encode())
                refused = self.respace_many([self.points * [1.2, 1.0]], refused="none")
                self.write(1, f"refused={refused}\\n".encode())

        collect_while_finalizing(Last())
        start_daemons(1)
    """)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.splitlines()
    assert lines[0] == "finalizing=True"
    assert lines[1:] == [f"{name} done" for name in (
        "respace x", "respace contour", "respace_many", "respace_many on the calling thread",
        "report", "read", "write_arf")] + ["refused=[None]"]
    assert out.stderr == ""


def test_a_refusal_raised_while_the_interpreter_finalizes():
    # The refusal is the package's own error, as before the interpreter began to finalize,
    # though nothing can be imported any more; so are the errors of arguments.
    out = run_script("""
        class Last:
            def __init__(self):
                self.respace, self.points, self.write = tavelo.respace, points, os.write
                self.wide = np.zeros((4, 3))

            def tell(self):
                for points, n in ((self.points * [1.2, 1.0], 51), (self.points.tolist(), 1),
                                  (self.wide, 51)):
                    try:
                        self.respace(points, n)
                    except Exception as error:
                        self.write(1, f"{type(error).__name__}: {error}\\n".encode())

            def __del__(self):
                self.tell()

        last = Last()
        last.tell()
        collect_while_finalizing(last)
        del last
    """)
    assert out.returncode == 0, out.stderr
    before, during = out.stdout[:len(out.stdout) // 2], out.stdout[len(out.stdout) // 2:]
    assert before == during
    assert before.startswith("RefusedError: ") and "\nValueError: n must" in before
    assert "got shape (4, 3)" in before
    assert out.stderr == ""
