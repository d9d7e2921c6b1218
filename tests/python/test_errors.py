"""What a failed call tells a Python caller: the identifier of the plug-in's
error beside its exact message, a 'stop' that says what stopped it, and the
arguments the front end refuses before a plug-in could misread them (a text
with a NUL, an array of more than two dimensions where a matrix goes, an
input too large to convert)."""
import os
import pickle
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import vesk
from vesk import _vesk
from conftest import PISTON, need, piston_points

ARGS = (PISTON["size"], PISTON["sampling"], PISTON["delay"], PISTON["material"])
SHORT = (PISTON["size"], [0.05, 0.05, 0.025, 40], PISTON["delay"] + 1.0, PISTON["material"])


@pytest.mark.parametrize("name, args, nargout, reason, message", [
    ("vesk_plate", (piston_points(2), [10], *ARGS[1:]), 1, "notVector", "Argument 2 must be a vector of length 2!"),
    ("vesk_plate", (piston_points(2), *ARGS, "Stop"), 1, "unknownErrorLevel", "Unknown error level!"),
    ("vesk_plate", (piston_points(2), *ARGS), 3, "nargout", "Too many output arguments for vesk_plate !"),
    ("vesk_disc_mt", (piston_points(2), 5, *ARGS[1:], 0), 1, "badCpuCount",
     "Argument 6 must be larger or equal to 1 (min number of CPUs)!"),
    ("vesk_taper", ("nope", 4, 0), 1, "unknownMethod", "Unknown apodization level!"),
    ("specfilt_mt", (np.ones((8, 2)), np.ones((2, 1)), 1, "bad"), 1, "badWisdom",
     "The string in arg 4 do not seem to be in fftw wisdom format!"),
])
def test_errors_carry_identifier_and_exact_message(name, args, nargout, reason, message):
    need(name)
    with pytest.raises(vesk.VeskError) as e:
        vesk.call(name, *args, nargout=nargout)
    assert e.value.identifier == f"vesk:{name}:{reason}"
    assert e.value.args == (message,)


def test_the_identifier_travels_with_the_error():
    e = vesk.VeskError("Unknown error level!", "", "vesk:vesk_plate:unknownErrorLevel")
    back = pickle.loads(pickle.dumps(e))
    assert (back.args, back.console, back.identifier) == (e.args, e.console, e.identifier)


def test_an_error_raised_without_identifier_has_none(probes):
    # mexErrMsgTxt, as a plug-in of another toolbox calls it.
    with pytest.raises(vesk.VeskError) as e:
        vesk.call("echo_probe", 1, nargout=2)
    assert e.value.args == ("echo_probe gives one output per input!",) and e.value.identifier == ""


@pytest.mark.parametrize("name, extra", [("vesk_plate", ()), ("vesk_plate_mt", (2,))])
def test_stop_says_what_stopped_it(name, extra, capsys):
    need(name)
    with pytest.raises(vesk.VeskError) as e:
        vesk.call(name, piston_points(3), *SHORT, *extra)
    message = str(e.value)
    assert message and message.splitlines()[0].startswith("SIR out of bounds (offset = ")
    assert e.value.identifier == f"vesk:{name}:outOfBounds"
    reports = e.value.console.splitlines()
    assert message.splitlines() == reports[:5] + ([f"... and {len(reports) - 5} more"] if len(reports) > 5 else [])
    capsys.readouterr()


def test_a_long_stop_report_is_cut_with_its_count():
    lines = [f"SIR out of bounds (offset = {k} samples)" for k in range(1, 8)]
    assert vesk._stop_message("\n".join(lines) + "\n") == "\n".join(lines[:5]) + "\n... and 2 more"
    assert vesk._stop_message(lines[0] + "\n") == lines[0]


def test_a_text_with_a_nul_is_refused():
    need("vesk_plate")
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_plate(piston_points(2), *SHORT, level="warn\0x")
    assert e.value.identifier == "vesk:vesk_plate:notString"
    assert e.value.args == ("vesk_plate: argument 6 is a text with a NUL character in it",)
    # Also past the front end's own check, at the conversion.
    with pytest.raises(ValueError, match="argument 6 is a text with a NUL"):
        _vesk.call(_vesk.load(vesk.plugin_file("vesk_plate")), 1, [piston_points(2), *SHORT, "warn\0x"])


@pytest.mark.parametrize("shape", [(3, 3, 1, 2), (2, 3, 2)])
def test_more_than_two_dimensions_are_not_taken_as_points(shape):
    need("vesk_plate")
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_plate(np.full(shape, 20.0), *ARGS)
    assert e.value.identifier == "vesk:vesk_plate:badSize"
    assert e.value.args == (f"vesk_plate: argument 1 has shape {shape}; a matrix (at most two dimensions) "
                            "is expected there",)
    with pytest.raises(vesk.VeskError, match="argument 2 has shape"):
        vesk.vesk_plate(piston_points(2), np.ones((1, 2, 2)), *ARGS[1:])


def test_trailing_single_dimensions_and_pages_still_pass():
    need("vesk_plate")
    points = piston_points(2)
    assert np.array_equal(vesk.vesk_plate(points[:, :, None], *ARGS), vesk.vesk_plate(points, *ARGS))
    need("specfilt_sum_mt")
    X = np.ones((4, 2, 3), order="F")
    assert vesk.specfilt_sum_mt(X, np.ones((1, 3)), 1).shape == (4, 2)


# In a child with an address-space limit 128 MB above what it holds: each
# input needs a converted copy of 256 MB that cannot be had.
CHILD = textwrap.dedent("""
    import resource, sys
    import numpy as np
    import vesk
    from vesk import _vesk
    inputs = {
        "int32 to float64": np.ones((2 ** 12, 2 ** 13), dtype=np.int32),
        "C order to Fortran order": np.ones((2 ** 12, 2 ** 13)),
        "complex64 to complex128": np.ones((2 ** 12, 2 ** 12), dtype=np.complex64),
    }
    with open("/proc/self/status") as f:
        vm = next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmSize:"))
    resource.setrlimit(resource.RLIMIT_AS, (vm + 128 * 2 ** 20, resource.RLIM_INFINITY))
    handle = _vesk.load(vesk.plugin_file("vesk_plate"))
    for what, a in inputs.items():
        try:
            _vesk.call(handle, 1, [a])
            print(what, "converted")
        except (MemoryError, vesk.VeskError) as e:
            print(what, "refused:", type(e).__name__)
        except BaseException as e:
            print(what, "failed:", type(e).__name__, e)
""")


def test_an_input_too_large_to_convert_raises_memory_error():
    need("vesk_plate")
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    out = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, env=env, timeout=300)
    lines = out.stdout.splitlines()
    assert len(lines) == 3 and all(" refused: MemoryError" in line for line in lines), out.stdout + out.stderr
