"""vesk.call and the thin functions: argument conversion and lending,
outputs, errors, warnings, interrupts, the in-place path, threads and the
signal handlers of the interpreter."""
import os
import re
import signal
import threading
import time
import warnings

import numpy as np
import pytest

import vesk
from vesk import _vesk
from conftest import PISTON, need, piston_points

ARGS = (PISTON["size"], PISTON["sampling"], PISTON["delay"], PISTON["material"])


@pytest.fixture(autouse=True)
def no_leaked_host_matrices():
    before = _vesk.live_arrays()
    yield
    assert _vesk.live_arrays() == before


@pytest.fixture
def plate():
    need("vesk_plate")


def test_thin_function_signature_and_outputs(plate):
    import inspect

    assert str(inspect.signature(vesk.vesk_plate)) == \
        "(points, size, sampling, delay, material, level='stop', *, nargout=None)"
    points = piston_points(5)
    H = vesk.vesk_plate(points, *ARGS)
    assert H.shape == (600, 5) and H.dtype == np.float64 and H.flags.f_contiguous and H.flags.writeable
    H2, err = vesk.vesk_plate(points, *ARGS, level="warn", nargout=2)
    assert np.array_equal(H, H2) and err.shape == (1, 1) and err[0, 0] == 0
    assert np.array_equal(vesk.call("vesk_plate", points, *ARGS), H)


@pytest.mark.parametrize("convert", [
    pytest.param(lambda p: np.ascontiguousarray(p), id="C order"),
    pytest.param(lambda p: np.asfortranarray(p), id="Fortran order"),
    pytest.param(lambda p: np.asfortranarray(np.repeat(p, 2, axis=0))[::2], id="every other row"),
    pytest.param(lambda p: np.asfortranarray(np.repeat(p, 2, axis=1))[:, ::2], id="every other column"),
    pytest.param(lambda p: p.astype(np.float32), id="float32"),
    pytest.param(lambda p: p.tolist(), id="nested list"),
])
def test_any_layout_and_type_gives_the_same_result(plate, convert):
    points = np.round(piston_points(7) * 4) / 4  # exact in float32 too
    expected = vesk.vesk_plate(np.asfortranarray(points), *ARGS)
    assert np.array_equal(vesk.vesk_plate(convert(points), *ARGS), expected)


def test_integer_and_scalar_arguments(plate):
    points = np.array([[0, 0, 50], [5, 0, 50]])  # int64
    assert np.array_equal(vesk.vesk_plate(points, [10, 10], [0.05, 0.05, 0.025, 600], 32, [1, 1500, 0]),
                          vesk.vesk_plate(points.astype(float), *ARGS))
    # 0-D arrays and numpy scalars are 1 x 1.
    assert np.array_equal(vesk.vesk_plate(points, ARGS[0], ARGS[1], np.float64(32), ARGS[3]),
                          vesk.vesk_plate(points, ARGS[0], ARGS[1], np.array(32.0), ARGS[3]))


def test_column_major_float64_is_lent_and_others_copied(probes):
    f = np.asfortranarray(np.arange(12.0).reshape(3, 4))
    c = np.ascontiguousarray(f)
    row = np.arange(5.0)
    ints = np.arange(5)
    view = f[:, 1:3]  # columns of a column-major array: still column-major
    addresses = vesk.call("address_probe", f, c, row, ints, view, "text")[0]
    assert addresses[0] == f.ctypes.data
    assert addresses[1] != c.ctypes.data
    assert addresses[2] == row.ctypes.data
    assert addresses[3] != ints.ctypes.data
    assert addresses[4] == view.ctypes.data
    assert addresses[5] == 0


def test_shapes_reach_the_plugin_as_the_host_has_them(probes):
    # 1-D is a row; 3-D keeps its pages (the probe answers M x N, N the
    # columns of all pages); a trailing page dimension of 1 is dropped.
    assert vesk.call("inplace_probe", np.arange(3.0), 1).shape == (1, 3)
    cube = np.arange(24.0).reshape(2, 3, 4)
    out = vesk.call("inplace_probe", cube, 1)
    assert out.shape == (2, 12) and np.array_equal(out, (cube + 1).reshape(2, 12, order="F"))
    assert vesk.call("inplace_probe", np.ones((2, 3, 1)), 0).shape == (2, 3)


def test_texts_and_complex_matrices_go_and_come_back(probes):
    z = np.array([[1 + 2j, 3 - 4j]])
    text, back, empty = vesk.call("echo_probe", "warn +=", z, np.zeros((0, 3)), nargout=3)
    assert text == "warn +=" and isinstance(text, str)
    assert back.dtype == np.complex128 and np.array_equal(back, z)
    assert empty.shape == (0, 3)


def test_errors_carry_the_exact_message(plate):
    points = piston_points(2)
    cases = [
        ((points, [10], *ARGS[1:]), "Argument 2 must be a vector of length 2!"),
        ((points, ARGS[0], ARGS[1], [1.0, 2, 3], ARGS[3]),
         "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!"),
        ((points, *ARGS, 3), "Argument 6 must be a string"),
        ((points, *ARGS, "Stop"), "Unknown error level!"),
    ]
    for args, message in cases:
        with pytest.raises(vesk.VeskError) as e:
            vesk.call("vesk_plate", *args)
        assert e.value.args == (message,) and isinstance(e.value, ValueError)
    with pytest.raises(vesk.VeskError) as e:
        vesk.call("vesk_plate", points, *ARGS, nargout=3)
    assert e.value.args[0] == "Too many output arguments for vesk_plate !"
    for nargout in (-1, 1.5):
        with pytest.raises(ValueError, match="nargout must be a whole number"):
            vesk.call("vesk_plate", points, *ARGS, nargout=nargout)


def test_unknown_plugin_and_unreadable_argument():
    with pytest.raises(FileNotFoundError, match="no plug-in no_such_plugin.so"):
        vesk.call("no_such_plugin", 1)
    for name in ("../embedded/vesk_plate", "vesk_plate.so", "", None):
        with pytest.raises(ValueError, match="is not a plug-in name"):
            vesk.call(name, 1)
    need("vesk_plate")
    with pytest.raises(TypeError, match="argument 2"):
        vesk.call("vesk_plate", piston_points(1), object(), *ARGS[1:])
    # A dict is a struct: it reaches the plug-in, which refuses it.
    with pytest.raises(vesk.VeskError, match="^Argument 2 must be a vector of length 2!$"):
        vesk.call("vesk_plate", piston_points(1), {"a": 1}, *ARGS[1:])


# nt = 40 ends the window before the far corners are heard.
SHORT = (PISTON["size"], [0.05, 0.05, 0.025, 40], PISTON["delay"] + 1.0, PISTON["material"])


def test_warn_gives_one_warning_with_count_and_first_lines(plate, capsys):
    points = piston_points(3)
    with pytest.warns(vesk.VeskWarning) as record:
        H, err = vesk.vesk_plate(points, *SHORT, level="warn", nargout=2)
    assert len(record) == 1
    text = str(record[0].message)
    count = int(text.split(": ")[1].split()[0])
    lines = text.splitlines()
    assert count > 5 and lines[1].strip().startswith("SIR out of bounds (offset = ")
    assert lines[-1].strip() == f"... and {count - 5} more"
    assert err[0, 0] == -2 and capsys.readouterr().out == ""
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        H2, err = vesk.vesk_plate(points, *SHORT, level="ignore", nargout=2)
    assert err[0, 0] == -3 and np.array_equal(H, H2)


def test_stop_raises_its_first_report_line_not_an_empty_message(plate, capsys):
    # The host error of 'stop' is empty; the exception says what stopped it.
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_plate(piston_points(3), *SHORT)
    first = e.value.console.splitlines()[0]
    assert re.fullmatch(r"SIR out of bounds \(offset = -?\d+ samples\)", first)
    assert e.value.args == (first,) and str(e.value) == first
    assert e.value.identifier == "vesk:vesk_plate:outOfBounds"
    assert capsys.readouterr().out == e.value.console


def sigaction_of(signum):
    import ctypes
    import ctypes.util

    class SigAction(ctypes.Structure):  # glibc x86-64 layout
        _fields_ = [("handler", ctypes.c_void_p), ("mask", ctypes.c_ulong * 16), ("flags", ctypes.c_int),
                    ("restorer", ctypes.c_void_p)]

    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    now = SigAction()
    assert libc.sigaction(signum, None, ctypes.byref(now)) == 0
    return now.handler, now.flags, bytes(now.mask)[:8]  # the kernel's 64 signals


def long_call_args(n=20000, step=0.02):
    # 250000 elements per point: minutes for the whole call, unless stopped.
    return (piston_points(n), [10, 10], [step, step, 0.025, 600], 32, [1, 1500, 0])


@pytest.mark.parametrize("name, extra", [("vesk_plate", ()), ("vesk_plate_mt", (2,))])
def test_background_sigint_ends_a_long_call_with_keyboard_interrupt(name, extra, capsys):
    need(name)
    signals = (signal.SIGINT, signal.SIGTERM, signal.SIGABRT)
    before = [sigaction_of(s) for s in signals]
    python_handler = signal.getsignal(signal.SIGINT)
    points, *rest = long_call_args()
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt, match="CTRL-C pressed!"):
            vesk.call(name, points, *rest[:4], *extra)
    finally:
        timer.join()
    # The interpreter's handlers are back exactly as they were (flags too).
    assert [sigaction_of(s) for s in signals] == before
    assert signal.getsignal(signal.SIGINT) is python_handler
    if extra:
        assert "bailing out!" in capsys.readouterr().out
    # The plug-in runs again normally after the interrupt.
    assert vesk.call(name, piston_points(2), *ARGS, *extra).shape == (600, 2)


def test_the_gil_is_released_during_a_call(plate):
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(1)
            time.sleep(0.001)

    thread = threading.Thread(target=tick)
    points, *rest = long_call_args(400, 0.02)
    vesk.call("vesk_plate", piston_points(1), *ARGS)
    thread.start()
    try:
        started = len(ticks)
        vesk.call("vesk_plate", points, *rest)
        during = len(ticks) - started
    finally:
        stop.set()
        thread.join()
    assert during > 5


def test_calls_from_many_threads_are_serialised_and_agree(plate):
    points = piston_points(40)
    expected = vesk.vesk_plate(points, *ARGS)
    results = [None] * 6
    handlers = sigaction_of(signal.SIGINT)

    def work(k):
        results[k] = vesk.vesk_plate(points, *ARGS, level="warn")

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(results))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(np.array_equal(r, expected) for r in results)
    assert sigaction_of(signal.SIGINT) == handlers


def test_in_place_target_is_written_where_it_is(probes):
    x = np.asfortranarray(np.arange(6.0).reshape(2, 3))
    target = np.zeros((2, 3), order="F")
    assert vesk.inplace_probe(x, 2.5, 0, target) is None
    assert np.array_equal(target, x + 2.5)
    # A column block of a column-major array is column-major too.
    big = np.zeros((2, 5), order="F")
    vesk.call("inplace_probe", x, 1.0, 0, big[:, 1:4])
    assert np.array_equal(big[:, 1:4], x + 1) and not big[:, [0, 4]].any()
    # The target may be the input itself, or overlap it: the plug-in reads
    # what the input held before the call.
    vesk.call("inplace_probe", x, 1.0, 0, x)
    assert np.array_equal(x, np.arange(6.0).reshape(2, 3) + 1)
    A = np.asfortranarray(np.arange(8.0).reshape(2, 4))
    before = A.copy()
    vesk.call("inplace_probe", A[:, 0:3], 10.0, 0, A[:, 1:4])
    assert np.array_equal(A[:, 1:4], before[:, 0:3] + 10) and np.array_equal(A[:, 0], before[:, 0])
    # The out-of-place form is not affected by the in-place rules.
    assert np.array_equal(vesk.inplace_probe(x, 1.0), x + 1)


@pytest.mark.parametrize("make", [
    pytest.param(lambda: np.zeros((2, 3)), id="C order"),
    pytest.param(lambda: np.zeros((2, 3), order="F", dtype=np.float32), id="float32"),
    pytest.param(lambda: np.zeros((2, 3), order="F", dtype=np.int64), id="int64"),
    pytest.param(lambda: np.zeros((2, 6), order="F")[:, ::2], id="strided"),
    pytest.param(lambda: np.zeros((2, 3), order="F", dtype=complex), id="complex"),
    pytest.param(lambda: [[0.0] * 3] * 2, id="list"),
    pytest.param(lambda: 0.0, id="number"),
])
def test_in_place_refuses_a_target_it_cannot_write(probes, make):
    target = make()
    x = np.ones((2, 3), order="F")
    with pytest.raises(vesk.VeskError) as e:
        vesk.call("inplace_probe", x, 1.0, 0, target)
    assert e.value.args[0] == ("inplace_probe: argument 4 is written in place and must be a writable, "
                               "Fortran-ordered (column-major) numpy array of float64, e.g. "
                               "numpy.zeros((m, n), order='F')")
    assert not np.any(target)


def test_in_place_refuses_a_read_only_target(probes):
    target = np.zeros((2, 3), order="F")
    target.flags.writeable = False
    with pytest.raises(vesk.VeskError, match="argument 4 is written in place"):
        vesk.inplace_probe(np.ones((2, 3)), 1.0, 0, target)
    # The plug-in's own checks of the target still speak.
    with pytest.raises(vesk.VeskError) as e:
        vesk.inplace_probe(np.ones((2, 3)), 1.0, 0, np.zeros((3, 3), order="F"))
    assert e.value.args[0] == "Wrong number of rows in argument 4!"
    with pytest.raises(vesk.VeskError) as e:
        vesk.inplace_probe(np.ones((2, 3)), 1.0, 0, np.zeros((2, 3), order="F"), nargout=1)
    assert e.value.args[0] == "No output arguments required for inplace_probe in in-place operating mode!"


def test_thin_function_drops_only_trailing_omitted_arguments(probes):
    with pytest.raises(TypeError, match="given as None comes before"):
        vesk.inplace_probe(np.ones((1, 1)), 1.0, None, np.zeros((1, 1), order="F"))
    with pytest.raises(TypeError):
        vesk.inplace_probe(np.ones((1, 1)))  # a required argument missing
