"""The engine's work runs without the GIL: while one thread is inside a call, another runs
Python; and threads that respace at the same time get what one thread gets alone."""

import contextlib
import os
import signal
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import tavelo
from conftest import airfoil, selection

E387_PATH = airfoil("dat/e387.dat")
E387 = tavelo.read(E387_PATH).points


@contextlib.contextmanager
def gil_passed_only_when_released():
    """Python hands the GIL to another thread every few milliseconds; with a switch interval of
    a quarter of an hour it changes hands only where a thread releases it itself."""
    interval = sys.getswitchinterval()
    sys.setswitchinterval(900.0)
    try:
        yield
    finally:
        sys.setswitchinterval(interval)


def calls(tmp_path):
    return {
        "respace": lambda: tavelo.respace(E387, 1000, "contour"),
        "respace_many": lambda: tavelo.respace_many([E387] * 8, 500, "contour", threads=2),
        "respace_many on the calling thread": lambda: tavelo.respace_many([E387] * 4, 500,
                                                                          threads=1),
        "report": lambda: tavelo.report(E387, 500, "x"),
        "read": lambda: tavelo.read(E387_PATH),
        "write_arf": lambda: tavelo.write_arf(tmp_path / "e387.arf", E387, "E387"),
        "write_dat": lambda: tavelo.write_dat(tmp_path / "e387.dat", E387, "E387"),
    }


@pytest.mark.parametrize("name", list(calls(None)))
def test_another_thread_runs_during_a_call(name, tmp_path):
    call = calls(tmp_path)[name]
    started = finished = overlaps = 0
    done = seen = False

    failures = []

    def worker():
        nonlocal started, finished, done
        try:
            # Until the other thread has seen it inside a call, or long enough for a machine
            # under load to wake that thread many times over.
            while not seen and started < 20000:
                started += 1
                call()
                finished += 1
        except Exception as failure:  # noqa: BLE001 - shown by the test below
            failures.append(failure)
        finally:
            done = True

    with gil_passed_only_when_released():
        thread = threading.Thread(target=worker)
        thread.start()
        while not done:
            # Waking from the sleep, this thread waits for the GIL. The worker gives it up
            # nowhere but inside call(), so a worker found between its two counts is inside the
            # call, which released the GIL. The sleep gives the GIL back at once, so the worker
            # is never kept waiting for it.
            if started != finished:
                overlaps += 1
                seen = True
            time.sleep(0.0002)
        thread.join()
    assert not failures
    assert overlaps > 0


def test_threads_respacing_at_once_get_what_one_thread_gets():
    sections = []
    for path in selection()[::4]:
        with contextlib.suppress(ValueError):
            sections.append(tavelo.read(path).points)
    jobs = [(s, n, method) for s in sections for n, method in ((81, "x"), (160, "contour"))]

    def outcome(job):
        points, n, method = job
        try:
            return tavelo.respace(points, n, method).tobytes()
        except tavelo.RefusedError as refusal:
            return refusal.message

    alone = [outcome(job) for job in jobs]
    with ThreadPoolExecutor(max_workers=8) as pool:
        for _ in range(3):
            assert list(pool.map(outcome, jobs)) == alone
        # respace_many from several threads at once, each with threads of its own.
        many = list(pool.map(lambda method: tavelo.respace_many(sections, 160, method,
                                                                threads=3, refused="none"),
                             ["contour"] * 4))
    expected = [alone[i] for i in range(1, len(jobs), 2)]
    for result in many:
        assert [a.tobytes() if a is not None else None for a in result] == \
            [e if isinstance(e, bytes) else None for e in expected]
    assert any(isinstance(e, bytes) for e in expected)
    assert np.isfinite(np.frombuffer(expected[0])).all()


@pytest.mark.skipif(not hasattr(os, "fork"), reason="no fork on this system")
def test_a_forked_process_respaces_on_threads_of_its_own():
    # respace_many keeps its threads between calls; a forked child has none of them, and its
    # calls must not wait for them.
    expected = [a.tobytes() for a in tavelo.respace_many([E387] * 12, 81, threads=4)]
    pid = os.fork()
    if pid == 0:
        status = 1
        try:
            got = [a.tobytes() for a in tavelo.respace_many([E387] * 12, 81, threads=4)]
            status = 0 if got == expected else 2
        finally:
            os._exit(status)
    # A child that hangs is ended after a generous while, so the test fails instead of hanging.
    for _ in range(1200):
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.1)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        pytest.fail("the forked child never finished its respace_many")
    assert os.waitstatus_to_exitcode(status) == 0
