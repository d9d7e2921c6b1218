"""Shared by the Python tests: the built package, the test-only probe
plug-ins, the skip for plug-ins that are not built, and the outputs the
plug-in calls of a test wrote."""
import os

import numpy as np
import pytest

import vesk
import vesk.api

PROBES = os.environ.get("VESK_TEST_PROBES")
if PROBES:
    vesk.path.append(PROBES)
    # In-place form like the column utilities: input 4 is the target.
    vesk.add_plugin("inplace_probe", "x, a, unused=None, target=None", inplace="target")


def need(name):
    """Skips the test when NAME.so is not built."""
    if not vesk.built(name):
        pytest.skip(f"{name}.so is not built (not found on vesk.path: {vesk.path})")


@pytest.fixture
def plugin_outputs(monkeypatch):
    """Every output of the plug-in calls the test makes through vesk.api, as
    the plug-in wrote it: the arrays a result must be a view of."""
    written = []
    invoke = vesk.api._invoke

    def keep(*args, **kwargs):
        outputs = invoke(*args, **kwargs)
        written.extend(outputs)
        return outputs

    monkeypatch.setattr(vesk.api, "_invoke", keep)
    return written


@pytest.fixture
def probes():
    if not PROBES:
        pytest.skip("the probe plug-ins are built by CMake; run the tests through ctest")
    return PROBES


# A 10 x 10 mm piston and points at z = 50 mm, as in the README's demo.
PISTON = dict(size=[10.0, 10.0], sampling=[0.05, 0.05, 0.025, 600], delay=32.0, material=[1.0, 1500.0, 0.0])


def piston_points(n):
    x = np.linspace(-7.5, 7.5, n)
    return np.column_stack([x, 0.25 * x, np.full(n, 50.0)])
