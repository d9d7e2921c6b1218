"""Every plug-in of the front end's table: it loads, refuses a wrong
argument count with its exact message and carries its help text; and the
first plug-ins on cases checked against an independent evaluation (the
others are in test_plugin_values.py)."""
import numpy as np
import pytest

import vesk
from conftest import need

# Count messages that do not follow "NAME requires N input arguments!",
# "... N or M ..." or "... N to M ...".
IRREGULAR = {"vesk_taper": "vesk_taper requires three input arguments!"}

NAMES = [entry[0] for entry in vesk.PLUGINS]


def count_message(name):
    if name in IRREGULAR:
        return IRREGULAR[name]
    params = vesk._TABLE[name].params
    low = sum(1 for _, d in params if d is vesk._REQUIRED)
    high = len(params)
    counts = f"{low}" if low == high else f"{low} or {high}" if high == low + 1 else f"{low} to {high}"
    return f"{name} requires {counts} input arguments!"


@pytest.mark.parametrize("name", NAMES)
def test_loads_refuses_wrong_count_and_has_help(name):
    need(name)
    message = count_message(name)
    high = len(vesk._TABLE[name].params)
    for count in (high + 1, 0):
        with pytest.raises(vesk.VeskError) as e:
            vesk.call(name, *([0.0] * count))
        assert e.value.args[0] == message
    doc = getattr(vesk, name).__doc__
    assert doc.startswith(name.upper()), doc[:80]


def plate_brute_force(points, a, b, dx, dy, dt, nt, delay, v, cp):
    """The literal discrete sum: carried centres, nearest sample, half to even."""
    H = np.zeros((nt, len(points)))
    rows, yc = [], -b / 2 + dy / 2
    while yc <= b / 2:
        rows.append(yc)
        yc += dy
    cols, xc = [], -a / 2 + dx / 2
    while xc <= a / 2:
        cols.append(xc)
        xc += dx
    X, Y = np.meshgrid(cols, rows)
    for i, (x, y, z) in enumerate(points):
        r = np.sqrt((x - X) ** 2 + (y - Y) ** 2 + z ** 2)
        w = v * (dx * dy) / (6.283185307179586 * r) / dt * 1000
        n = np.rint((r * 1000 / cp - delay) / dt).astype(int)
        assert n.min() >= 0 and n.max() < nt
        np.add.at(H[:, i], n.ravel(), w.ravel())
    return H


def test_vesk_plate_is_the_discrete_sum():
    need("vesk_plate")
    points = np.array([[0, 0, 20], [3, -1, 15], [7, 2, 30]], dtype=float)
    H = vesk.vesk_plate(points, [6, 4], [0.25, 0.2, 0.02, 900], 9.5, [2, 1480, 0])
    expected = plate_brute_force(points, 6, 4, 0.25, 0.2, 0.02, 900, 9.5, 2, 1480)
    np.testing.assert_allclose(H, expected, rtol=1e-13, atol=0)


def test_vesk_disc_single_element():
    # R = 1 with dx = dy = 2: one element of area 4 at the origin.
    need("vesk_disc")
    H = vesk.vesk_disc([0, 0, 10], 1, [2, 2, 0.1, 200], 0, [1, 1000, 0])
    assert np.flatnonzero(H).tolist() == [100]
    np.testing.assert_allclose(H[100, 0], 4 / (2 * np.pi * 10) / 0.1 * 1000, rtol=1e-12)


@pytest.mark.parametrize("serial, parallel, geometry", [
    ("vesk_plate", "vesk_plate_mt", [8, 5]),
    ("vesk_disc", "vesk_disc_mt", 4),
])
def test_multithreaded_twin_equals_serial(serial, parallel, geometry):
    need(serial)
    need(parallel)
    points = np.column_stack([np.linspace(-6, 6, 13), np.zeros(13), np.linspace(3, 30, 13)])
    for material in ([1, 1500, 0], [1, 1500, 0.5]):
        H, err = vesk.call(serial, points, geometry, [0.1, 0.1, 0.05, 600], 0, material, "ignore", nargout=2)
        for cpus in (1, 3, 20):
            H2, err2 = vesk.call(parallel, points, geometry, [0.1, 0.1, 0.05, 600], 0, material, cpus, "ignore",
                                 nargout=2)
            assert np.array_equal(H, H2)
            assert err2[0, 0] == err[0, 0]


def on_axis_rect(t, z, edge_far, cp):
    """1 from z/cp to edge_far/cp (both in us for mm and m/s), else 0."""
    return ((t > z / cp * 1000) & (t < edge_far / cp * 1000)).astype(float)


def test_plate_exact_on_axis_plateau():
    # On the axis of a square piston the response is cp from the arrival
    # until the nearest edges are heard.
    need("plate_exact")
    z, cp, dt, nt, delay = 30.0, 1500.0, 0.01, 400, 19.0
    H = vesk.plate_exact([0, 0, z], [10, 10], [dt, nt], delay, [1, cp])
    t = delay + dt * np.arange(nt)
    inside = on_axis_rect(t, z + 0.01, np.hypot(z, 5) - 0.01, cp) > 0
    before = t < z / cp * 1000 - 0.01
    np.testing.assert_allclose(H[inside, 0], cp, rtol=1e-9)
    assert np.all(H[before, 0] == 0)


def test_disc_exact_on_axis_is_a_rect():
    need("disc_exact")
    z, R, v, cp, dt, nt, delay = 40.0, 6.0, 2.0, 1500.0, 0.02, 300, 25.0
    H = vesk.disc_exact([0, 0, z], R, [dt, nt], delay, [v, cp])
    t = delay + dt * np.arange(nt)
    lo, hi = z / cp * 1000, np.hypot(z, R) / cp * 1000
    away = (np.abs(t - lo) > 1e-6) & (np.abs(t - hi) > 1e-6)
    np.testing.assert_allclose(H[away, 0], v * cp * on_axis_rect(t, z, np.hypot(z, R), cp)[away], rtol=1e-9,
                               atol=1e-9)


def test_disc_exact_avg_on_axis_is_the_interval_mean():
    # On the axis the response is v*cp over [z/cp, sqrt(z^2+R^2)/cp]; each
    # sample is its mean over the sample's interval (centred on the sample).
    need("disc_exact_avg")
    z, R, v, cp, dt, nt, delay = 40.0, 6.0, 1.0, 1500.0, 0.05, 120, 25.0
    H = vesk.disc_exact_avg([0, 0, z], R, [dt, nt], delay, [v, cp], 50)
    t = delay + dt * np.arange(nt)
    lo, hi = z / cp * 1000, np.hypot(z, R) / cp * 1000
    overlap = np.clip(np.minimum(t + dt / 2, hi) - np.maximum(t - dt / 2, lo), 0, None)
    np.testing.assert_allclose(H[:, 0], v * cp * overlap / dt, rtol=1e-9, atol=1e-9 * v * cp)
