"""Every plug-in through vesk.call on a small case checked against an
independent evaluation: a plain numpy sum over the discrete elements for
the transducers and arrays, hand values for the beamformers, the figures of
the Octave tests for the window and the medium's pulse, and the twins with
threads equal to their serial plug-ins bit for bit."""
import math

import numpy as np
import pytest

import vesk
from conftest import need

TWO_PI = 6.283185307179586


def carried(first, step, last):
    """first, first + step, ... while <= last, summed as the plug-ins do."""
    values, value = [], first
    while value <= last:
        values.append(value)
        value += step
    return values


def lossy_pulse(alpha, r, k, dt, nt):
    """The medium's pulse over r mm, delayed by k samples (circularly): loss
    linear in frequency with its dispersion, built bin by bin."""
    a, dts, rm = alpha / 86860, dt / 1e6, r / 1e3
    i = np.arange(1, nt // 2 + 1)
    omega = 2 * np.pi / nt * i / dts
    phase = -(a * rm * omega / np.pi ** 2) * np.log(1 / (0.95 * dts * omega / np.pi)) - omega * k * dts
    spectrum = np.concatenate([[1.0], np.exp(-a * rm * omega / (2 * np.pi)) * np.exp(1j * phase)])
    return np.fft.irfft(spectrum, nt)


def discrete_sum(points, xs, ys, zs, area, dt, nt, delay, v, cp, extra=None, seen=None, alpha=0.0):
    """Each element adds v*area/(2 pi r)/dt*1000 at the sample nearest its
    travel time plus its extra delay, or that impulse as the medium's pulse
    when alpha is not 0; seen(point, r) gives 0 or 1."""
    xs, ys, zs, area = (np.broadcast_to(np.asarray(q, dtype=float), np.shape(xs)) for q in (xs, ys, zs, area))
    extra = np.zeros(np.shape(xs)) if extra is None else np.asarray(extra, dtype=float)
    H = np.zeros((nt, len(points)))
    for i, (x, y, z) in enumerate(np.asarray(points, dtype=float)):
        r = np.sqrt(((x - xs) ** 2 + (y - ys) ** 2) + (z - zs) ** 2)
        s = 1.0 if seen is None else seen(x, y, z, r)
        w = v * area * s / (TWO_PI * r) / dt * 1000
        n = np.rint(((r * 1000 / cp - delay) + extra) / dt).astype(int)
        assert n.min() >= 0 and n.max() < nt, "the case must stay inside the window"
        if alpha:
            for re, ne, we in zip(r.ravel(), n.ravel(), np.broadcast_to(w, r.shape).ravel()):
                H[:, i] += we * lossy_pulse(alpha, re, ne, dt, nt)
        else:
            np.add.at(H[:, i], n, w)
    return H


def disc_grid(R, dx, dy, cx=0.0, cy=0.0):
    xs, ys = [], []
    for y in carried((cy - R) + dy / 2, dy, cy + R):
        half = math.sqrt(R * R - (y - cy) ** 2)
        row = carried((cx - half) + dx / 2, dx, cx + half)
        xs += row
        ys += [y] * len(row)
    return np.array(xs), np.array(ys)


def rect_grid(a, b, dx, dy, cx=0.0, cy=0.0):
    xs, ys = [], []
    for y in carried((cy - b / 2) + dy / 2, dy, cy + b / 2):
        row = carried((cx - a / 2) + dx / 2, dx, cx + a / 2)
        xs += row
        ys += [y] * len(row)
    return np.array(xs), np.array(ys)


def assert_sum(H, want):
    assert np.abs(want).max() > 0
    np.testing.assert_allclose(H, want, rtol=1e-12, atol=1e-12 * np.abs(want).max())


POINTS = np.array([[0.0, 0.0, 12.0], [1.3, -0.7, 9.0], [-2.1, 1.6, 17.0]])
DT, NT, CP, V = 0.02, 1200, 1480.0, 1.7


# --- single transducers -------------------------------------------------------

def strip_case(alpha=0.0):
    a, dx, dy = 6.0, 0.13, 0.2
    xs = np.array(carried(-a / 2 + dx / 2, dx, a / 2))
    H = vesk.vesk_strip(POINTS, a, [dx, dy, DT, NT], 3.0, [V, CP, alpha])
    return H, discrete_sum(POINTS, xs, 0, 0, dx * dy, DT, NT, 3.0, V, CP, alpha=alpha)


def plate_foc_delays(method, F, a, b, xc, yc):
    ref = {"x": math.hypot(F, a), "y": math.hypot(F, b), "xy": math.sqrt(F * F + a * a + b * b),
           "x+y": math.sqrt(F * F + a * a + b * b)}[method]
    path = {"x": np.sqrt(F * F + xc ** 2), "y": np.sqrt(F * F + yc ** 2), "xy": np.sqrt(F * F + xc ** 2 + yc ** 2),
            "x+y": np.sqrt(F * F + yc ** 2) + np.sqrt(F * F + xc ** 2)}[method]
    return (ref - path) * 1000 / CP


def plate_foc_case(method, F):
    a, b, dx, dy = 4.0, 3.0, 0.2, 0.15
    yc = [(-b / 2 + j * dy) + dy / 2 for j in range(100) if (-b / 2 + j * dy) + dy / 2 <= b / 2]
    xc = [(-a / 2 + i * dx) + dx / 2 for i in range(100) if (-a / 2 + i * dx) + dx / 2 <= a / 2]
    X, Y = (q.ravel() for q in np.meshgrid(xc, yc))
    H = vesk.vesk_plate_foc(POINTS, [a, b], [dx, dy, DT, NT], 0.5, [V, CP, 0], method, F)
    want = discrete_sum(POINTS, X, Y, 0, dx * dy, DT, NT, 0.5, V, CP, extra=plate_foc_delays(method, F, a, b, X, Y))
    return H, want


def disc_foc_case(method):
    R, dx, dy, F = 2.0, 0.2, 0.15, 10.0
    X, Y = disc_grid(R, dx, dy)
    ref = {"x": math.hypot(F, R), "y": math.hypot(F, R), "xy": math.hypot(F, R), "x+y": math.hypot(F, R)}[method]
    path = {"x": np.sqrt(F * F + X ** 2), "y": np.sqrt(F * F + Y ** 2), "xy": np.sqrt(F * F + X ** 2 + Y ** 2),
            "x+y": np.sqrt(F * F + Y ** 2) + np.sqrt(F * F + X ** 2)}[method]
    delays = (ref - path) * 1000 / CP
    H = vesk.vesk_disc_foc(POINTS, R, [dx, dy, DT, NT], 0.5, [V, CP, 0], method, F)
    return H, discrete_sum(POINTS, X, Y, 0, dx * dy, DT, NT, 0.5, V, CP, extra=delays)


def disc_case():
    R, dx, dy = 2.5, 0.11, 0.13
    X, Y = disc_grid(R, dx, dy)
    H = vesk.vesk_disc(POINTS, R, [dx, dy, DT, NT], 4.0, [V, CP, 0])
    return H, discrete_sum(POINTS, X, Y, 0, dx * dy, DT, NT, 4.0, V, CP)


def shell_height(X, Y, Rc, h):
    """The concave shell's height; a corner past the sphere takes the rim's."""
    q = Rc * Rc - X ** 2 - Y ** 2
    with np.errstate(invalid="ignore"):
        return np.where(q >= 0, Rc - np.sqrt(np.abs(q)), h)


def bowl_case(convex):
    R, Rc, dx, dy = 3.0, 5.0, 0.2, 0.25
    h = Rc - math.sqrt(Rc * Rc - R * R)
    X, Y = disc_grid(R, dx, dy)
    Z0, Z1, Z2, Z3 = (shell_height(X + ox, Y + oy, Rc, h) for ox, oy in ((0, 0), (dx, 0), (0, dy), (dx, dy)))
    # Two triangles on the corners, each half the norm of its edges' cross product.
    area = 0.5 * np.sqrt(dx ** 2 * dy ** 2 + dy ** 2 * (Z1 - Z0) ** 2 + dx ** 2 * (Z2 - Z0) ** 2) \
        + 0.5 * np.sqrt(dx ** 2 * dy ** 2 + dy ** 2 * (Z3 - Z2) ** 2 + dx ** 2 * (Z3 - Z1) ** 2)
    zs = -Z0 if convex else Z0
    # Points in front, on the axis inside the bowl, and beside a deep rim.
    points = np.array([[0.0, 0.0, 12.0], [0.5, 0.2, 2.0], [3.5, -1.0, 0.4], [1.0, 2.0, 7.0]])
    if convex:
        points[:, 2] -= 0.3

    def seen(x, y, z, r):
        if convex:
            c = ((X * (x - X) + Y * (y - Y)) + (zs + Rc) * (z - zs)) / (Rc * r)
            return (c >= 0).astype(float)
        c = -((X * (x - X) + Y * (y - Y)) + (zs - Rc) * (z - zs)) / (Rc * r)
        hidden = c < 0
        if z <= h and math.hypot(x, y) > math.sqrt(z * (2 * Rc - z)):
            hidden[:] = True
        return (~hidden).astype(float)

    name = "vesk_bowl_out" if convex else "vesk_bowl_in"
    H = vesk.call(name, points, [R, Rc], [dx, dy, DT, NT], 0.0, [V, CP, 0])
    return H, discrete_sum(points, X, Y, zs, area, DT, NT, 0.0, V, CP, seen=seen)


def tube_rows(b, R, dy):
    h = R - math.sqrt(R * R - (b / 2) ** 2)
    theta = math.atan((b / 2) / (R - h))
    dphi = math.asin(dy / R)
    return h, dphi, [R * math.sin(phi) for phi in carried(-theta + dphi / 2, dphi, theta)]


def tube_case(convex):
    a, b, R, dx, dy = 3.0, 6.0, 5.0, 0.2, 0.25
    h, dphi, rows = tube_rows(b, R, dy)
    xline = carried(-a / 2 + dx / 2, dx, a / 2)
    X, Y = (q.ravel() for q in np.meshgrid(xline, rows))
    Z = R - np.sqrt(R * R - Y ** 2)
    zs = -Z if convex else Z
    points = np.array([[0.0, 0.0, 12.0], [2.0, 0.5, 5.0], [0.3, 4.2, 0.5], [-1.0, -1.5, 3.0]])
    if convex:
        points[:, 2] -= 0.5

    def seen(x, y, z, r):
        if convex:
            return ((Y * (y - Y) + (zs + R) * (z - zs)) / (R * r) >= 0).astype(float)
        hidden = -(Y * (y - Y) + (zs - R) * (z - zs)) / (R * r) < 0
        if z <= h and abs(y) > math.sqrt(z * (2 * R - z)):
            hidden[:] = True
        return (~hidden).astype(float)

    name = "vesk_tube_out" if convex else "vesk_tube_in"
    H = vesk.call(name, points, [a, b, R], [dx, dy, DT, NT], 0.0, [V, CP, 0])
    return H, discrete_sum(points, X, Y, zs, R * dx * dphi, DT, NT, 0.0, V, CP, seen=seen)


# --- arrays -------------------------------------------------------------------

CENTRES = np.array([[-1.2, 0.0, 0.0], [0.0, 0.3, 0.0], [1.2, 0.0, 0.0]])


def array_laws(E, F, theta_deg):
    """'x' focusing at F, 'x' steering by theta, 'triangle' apodization."""
    xmax, ymax = np.abs(E[:, 0]).max(), np.abs(E[:, 1]).max()
    rmax = math.hypot(xmax, ymax)
    focus = 1000 * (math.sqrt(F * F + xmax * xmax) - np.sqrt(F * F + E[:, 0] ** 2)) / CP
    steer = 1000 * (E[:, 0] + xmax) * math.sin(math.radians(theta_deg)) / CP
    weight = 1 - np.hypot(E[:, 0], E[:, 1]) / rmax
    return steer + focus, weight


LAWS = ("x", 15.0, "x", [20.0, 0.0], "triangle", [], 0.0)


def array_sum(points, grids, delays, weights, dt, nt, delay, seen=None, alpha=0.0):
    H = 0
    for (X, Y, Z, area, look), d, w in zip(grids, delays, weights):
        H = H + discrete_sum(points, X, Y, Z, w * area, dt, nt, delay, V, CP, extra=np.full(X.shape, d),
                             seen=look or seen, alpha=alpha)
    return H


def set_plate_case(alpha=0.0):
    a, b, dx, dy = 0.8, 1.0, 0.1, 0.125
    d, w = array_laws(CENTRES, 15.0, 20.0)
    grids = [(*rect_grid(a, b, dx, dy, cx, cy), cz, dx * dy, None) for cx, cy, cz in CENTRES]
    H = vesk.vesk_set_plate(POINTS, [a, b], CENTRES, [dx, dy, DT, NT], 0.5, [V, CP, alpha], *LAWS)
    return H, array_sum(POINTS, grids, d, w, DT, NT, 0.5, alpha=alpha)


def set_disc_case():
    R, dx, dy = 0.5, 0.07, 0.09
    E = CENTRES.copy()
    E[:, 2] = [3.0, -1.0, 2.0]  # not used
    d, w = array_laws(E, 15.0, 20.0)
    grids = [(*disc_grid(R, dx, dy, cx, cy), 0.0, dx * dy, None) for cx, cy, _ in E]
    H = vesk.vesk_set_disc(POINTS, R, E, [dx, dy, DT, NT], 0.5, [V, CP, 0], *LAWS)
    return H, array_sum(POINTS, grids, d, w, DT, NT, 0.5)


def set_tube_case(convex):
    a, b, R, dx, dy = 0.8, 3.0, 4.0, 0.1, 0.2
    h, dphi, rows = tube_rows(b, R, dy)
    E = CENTRES.copy()
    E[:, 2] = [0.0, 0.4, 0.2]
    d, w = array_laws(E, 15.0, 20.0)
    grids = []
    for cx, _, zc in E:
        X, Y = (q.ravel() for q in np.meshgrid(carried((cx - a / 2) + dx / 2, dx, cx + a / 2), rows))
        Z = (zc + R) - np.sqrt(R * R - Y ** 2)
        zs = -Z if convex else Z

        def look(x, y, z, r, Y=Y, zs=zs, zc=zc):
            if convex:
                return ((Y * (y - Y) + (zs + zc + R) * (z - zs)) / (R * r) >= 0).astype(float)
            hidden = -(Y * (y - Y) + (zs - zc - R) * (z - zs)) / (R * r) < 0
            depth = z - zc
            if depth <= h and abs(y) > math.sqrt(depth * (2 * R - depth)):
                hidden[:] = True
            return (~hidden).astype(float)
        grids.append((X, Y, zs, R * dx * dphi, look))
    points = np.array([[0.0, 0.0, 12.0], [1.3, -0.7, 4.0], [0.2, 3.5, 0.6]])
    if convex:
        points[:, 2] -= 0.7
    name = "vesk_set_tube_out" if convex else "vesk_set_tube_in"
    H = vesk.call(name, points, [a, b, R], E, [dx, dy, DT, NT], 0.5, [V, CP, 0], *LAWS)
    return H, array_sum(points, grids, d, w, DT, NT, 0.5)


def set_rings_case(alpha=0.0):
    # A central disc and two rings, focused at F with 'on' and weighted by
    # 'triangle' of the mean radius; each element's response moves later by
    # fix(D/dt) + 1 whole samples.
    radii, dx, dy, F = [1.0, 1.3, 2.0, 2.2, 3.0], 0.1, 0.12, 20.0
    discs = []
    for R in radii:
        X, Y = disc_grid(R, dx, dy)
        discs.append(discrete_sum(POINTS, X, Y, 0, dx * dy, DT, NT, 4.0, V, CP, alpha=alpha))
    parts = [discs[0]] + [discs[k + 1] - discs[k] for k in range(1, len(radii) - 1, 2)]
    rho = np.array([radii[0] / 2] + [(radii[k] + radii[k + 1]) / 2 for k in range(1, len(radii) - 1, 2)])
    D = 1000 * (math.sqrt(F * F + rho[-1] ** 2) - np.sqrt(F * F + rho ** 2)) / CP
    w = 1 - rho / rho[-1]
    want = np.zeros((NT, len(POINTS)))
    for g, Dk, wk in zip(parts, D, w):
        shift = int(Dk / DT) + 1
        want[shift:] += wk * g[:NT - shift]
    H = vesk.vesk_set_rings(POINTS, radii, [dx, dy, DT, NT], 4.0, [V, CP, alpha], "on", F, "triangle", [], 0.0)
    return H, want


SUM_CASES = {
    "vesk_disc": disc_case,
    "vesk_strip": strip_case,
    "vesk_strip lossy": lambda: strip_case(0.5),
    "vesk_plate_foc xy": lambda: plate_foc_case("xy", 10.0),
    "vesk_plate_foc x+y": lambda: plate_foc_case("x+y", 3.0),
    "vesk_disc_foc x": lambda: disc_foc_case("x"),
    "vesk_disc_foc xy": lambda: disc_foc_case("xy"),
    "vesk_bowl_in": lambda: bowl_case(False),
    "vesk_bowl_out": lambda: bowl_case(True),
    "vesk_tube_in": lambda: tube_case(False),
    "vesk_tube_out": lambda: tube_case(True),
    "vesk_set_plate": set_plate_case,
    "vesk_set_plate lossy": lambda: set_plate_case(0.7),
    "vesk_set_disc": set_disc_case,
    "vesk_set_tube_in": lambda: set_tube_case(False),
    "vesk_set_tube_out": lambda: set_tube_case(True),
    "vesk_set_rings": set_rings_case,
    "vesk_set_rings lossy": lambda: set_rings_case(0.5),
}


@pytest.mark.parametrize("case", SUM_CASES)
def test_response_is_the_sum_over_the_elements(case):
    need(case.split()[0])
    H, want = SUM_CASES[case]()
    assert H.shape == want.shape
    assert_sum(H, want)


# --- the twins with threads ---------------------------------------------------

TWIN_POINTS = np.column_stack([np.linspace(-4, 4, 11), np.linspace(1, -1, 11), np.linspace(2, 20, 11)])
S4 = [0.2, 0.25, 0.02, 900]
ARRAY = (CENTRES, S4, 2.0)
TWINS = [
    # serial plug-in, its inputs before the thread count (None marks where
    # the material goes when it is not last); vesk_plate and vesk_disc are
    # in test_plugins.py
    ("vesk_strip", (TWIN_POINTS, 6.0, S4, 2.0)),
    ("vesk_plate_foc", (TWIN_POINTS, [4, 3], S4, 2.0, None, "x+y", 12.0)),
    ("vesk_disc_foc", (TWIN_POINTS, 2.0, S4, 2.0, None, "xy", 12.0)),
    ("vesk_bowl_in", (TWIN_POINTS, [3, 5], S4, 0.0)),
    ("vesk_bowl_out", (TWIN_POINTS, [3, 5], S4, 0.0)),
    ("vesk_tube_in", (TWIN_POINTS, [3, 6, 5], S4, 0.0)),
    ("vesk_tube_out", (TWIN_POINTS, [3, 6, 5], S4, 0.0)),
    ("vesk_set_plate", (TWIN_POINTS, [0.8, 1.0], *ARRAY, None, "xy", 15.0, "xy", [10, -5], "gauss", [], 0.8)),
    ("vesk_set_disc", (TWIN_POINTS, 0.5, *ARRAY, None, "x", 15.0, "x", [10, 0], "raised", [], 0.2)),
    ("vesk_set_rings", (TWIN_POINTS, [1, 1.3, 2, 2.2, 3], S4, 2.0, None, "on", 15.0, "clamped", [], 0)),
    ("vesk_set_tube_in", (TWIN_POINTS, [0.8, 3, 4], *ARRAY, None, "x", 15.0, "x", [10, 0], "simply", [], 0)),
    ("vesk_set_tube_out", (TWIN_POINTS, [0.8, 3, 4], *ARRAY, None, "ud", [0.1, -0.2, 0.3], "y", [0, 8], "ud",
                           [1, 0.5, 2], 0)),
]


def with_material(args, alpha):
    args = list(args)
    material = [V, CP, alpha]
    holes = [k for k, a in enumerate(args) if a is None]
    if holes:
        args[holes[0]] = material
    else:
        args.append(material)
    return args


@pytest.mark.parametrize("serial, args", TWINS, ids=[t[0] for t in TWINS])
def test_threaded_twin_is_identical(serial, args):
    need(serial)
    need(serial + "_mt")
    for alpha in (0.0, 0.5):
        inputs = with_material(args, alpha)
        H, err = vesk.call(serial, *inputs, "ignore", nargout=2)
        assert np.abs(H).max() > 0
        for cpus in (1, 3, 7.9):
            H2, err2 = vesk.call(serial + "_mt", *inputs, cpus, "ignore", nargout=2)
            assert np.array_equal(H2, H)
            assert err2[0, 0] == err[0, 0]


def test_synthfocus_twin_is_identical():
    need("synthfocus")
    need("synthfocus_mt")
    A = np.asfortranarray(np.random.default_rng(3).standard_normal((400, 9)))
    positions = np.column_stack([np.linspace(-4, 4, 9), np.zeros(9), np.zeros(9)])
    X, Z = np.meshgrid(np.linspace(-3, 3, 7), np.linspace(2, 8, 13))
    image = np.column_stack([X.ravel(), np.zeros(X.size), Z.ravel()])
    im = vesk.synthfocus(A, positions, np.linspace(0, 0.4, 9), 0.05, 1500, image, 5)
    for cpus in (1, 4, 200):
        assert np.array_equal(vesk.synthfocus_mt(A, positions, np.linspace(0, 0.4, 9), 0.05, 1500, image, 5, cpus),
                              im)


# --- the window and the medium's pulse ----------------------------------------

@pytest.mark.parametrize("method, n, p, want", [
    ("triangle", 4, 0, [0, 0.5, 1, 0.5]),
    ("simply", 2, 0, [0, 1]),
    ("gauss", 1, 0.7, [math.exp(-0.7)]),
    ("off", 5, 1, [0] * 5),
    ("clamped", 4, 0, [0, 0.5625, 1, 0.5625]),
    ("raised", 2, 0, [-1, 1]),
    ("triangle", 3.9, 0, [0, 2 / 3, 2 / 3]),
    ("gauss", 7, 1.3, np.exp(-1.3 * (2 * (0.5 - np.arange(7) / 7)) ** 2)),
    ("raised", 5, 0.25, 0.25 + np.cos(np.pi * np.abs(2 * (0.5 - np.arange(5) / 5)))),
])
def test_vesk_taper(method, n, p, want):
    need("vesk_taper")
    w = vesk.vesk_taper(method, n, p)
    assert w.shape == (len(want), 1)
    np.testing.assert_allclose(w[:, 0], want, rtol=0, atol=1e-15)


def test_vesk_taper_of_no_samples_is_an_empty_column():
    need("vesk_taper")
    assert vesk.vesk_taper("triangle", 0, 0).shape == (0, 1)


def test_vesk_loss_lossless_is_a_unit_sample_placed_circularly():
    # Sample k = fix((r*1000/cp - delay)/dt + 1), taken modulo nt.
    need("vesk_loss")
    points = np.array([[0, 0, 1.5], [3, 4, 12], [0, 0, 30], [1, 1, 1]])
    delays = np.array([0.0, 1.0, 2.5, 3.0])
    dt, nt, cp = 0.1, 64, 1500.0
    H = vesk.vesk_loss(points, [dt, nt], delays, [cp, 0])
    r = np.sqrt((points ** 2).sum(1))
    k = np.trunc((r * 1000 / cp - delays) / dt + 1).astype(int) % nt
    want = np.zeros((nt, len(points)))
    want[k, np.arange(len(points))] = 1
    assert k[0] == 11
    np.testing.assert_allclose(H, want, rtol=0, atol=1e-14)


def test_vesk_loss_is_the_medium_pulse_at_its_own_sample():
    # k = fix(T + 1), one sample later than the SIR plug-ins' rounded index
    # for a whole T; a negative k lands near the end.
    need("vesk_loss")
    points = np.array([[0, 0, 30], [3, 4, 60], [0, 0, 1.5], [2, -1, 20]])
    delays = np.array([18.0, 38.0, 2.0, 11.3])
    dt, nt, cp, alpha = 0.05, 256, 1500.0, 0.5
    H = vesk.vesk_loss(points, [dt, nt], delays, [cp, alpha])
    r = np.sqrt((points ** 2).sum(1))
    k = np.trunc((r * 1000 / cp - delays) / dt + 1).astype(int)
    assert k.min() < 0
    want = np.column_stack([lossy_pulse(alpha, ri, ki, dt, nt) for ri, ki in zip(r, k)])
    np.testing.assert_allclose(H, want, rtol=0, atol=1e-13)


def test_vesk_loss_lossy_pulse():
    need("vesk_loss")
    H = vesk.vesk_loss([[0, 0, 30], [3, 4, 60]], [0.05, 256], [18, 38], [1500, 0.5])
    np.testing.assert_allclose(H.sum(0), [1, 1], rtol=0, atol=1e-12)
    assert np.all(H.argmax(0) >= 21)
    late = vesk.vesk_loss([0, 0, 1.5], [0.05, 256], 2, [1500, 0.5])
    assert late.argmax() == 237
    np.testing.assert_allclose(vesk.vesk_loss([[1, 2, 3], [0, 0, 9]], [0.1, 1], 0, [1500, 0.5]), [[1, 1]],
                               rtol=0, atol=1e-15)


# --- delay and sum, synthetic aperture ----------------------------------------

def test_beamsum_is_one_sample_at_the_travel_time():
    need("beamsum")
    # cp = 1000 m/s and dt = 1 us: r mm is sample r; halves go to the even one.
    H, err = vesk.beamsum([[0, 0, 0], [3, 4, 12], [0, 0, 12.5], [0, 0, 13.5]], [1, 20], 0, 1000, nargout=2)
    assert [np.flatnonzero(H[:, i]).tolist() for i in range(4)] == [[0], [13], [12], [14]]
    assert H.sum() == 4 and err[0, 0] == 0
    rng = np.random.default_rng(5)
    points = rng.uniform([-5, -5, 5], [5, 5, 30], (20, 3))
    delays = rng.uniform(0, 3, 20)
    H = vesk.beamsum(points, [0.03, 1000], delays, 1540)
    n = np.rint((np.sqrt((points ** 2).sum(1)) * 1000 / 1540 - delays) / 0.03).astype(int)
    want = np.zeros((1000, 20))
    want[n, np.arange(20)] = 1
    assert np.array_equal(H, want)


@pytest.mark.parametrize("centres, apod, weights, at", [
    ([[0, 0, 10], [0, 0, 13]], "off", [], 12),    # 11.5, to even
    ([[0, 0, 10], [0, 0, 11]], "off", [], 10),    # 10.5, to even
    ([[0, 0, 10], [0, 0, 20]], "ud", [3, 1], 12),  # 12.5, to even
])
def test_beamsum_set_centroid_hand_cases(centres, apod, weights, at):
    need("beamsum_set")
    H = vesk.beamsum_set([0, 0, 0], centres, [1, 40], 0, 1000, "off", 0, "off", [0, 0], apod, weights, 0)
    assert np.flatnonzero(H).tolist() == [at]
    assert H.sum() == 1


def test_beamsum_set_is_the_centroid_of_the_driven_array():
    need("beamsum_set")
    E = np.column_stack([np.linspace(-6, 6, 9), np.linspace(-1, 1, 9), np.zeros(9)])
    points = np.array([[0, 0, 20], [3, 1, 15], [-4, 0.5, 25]])
    dt, nt, delay, F, theta = 0.05, 800, 2.0, 18.0, 12.0
    H = vesk.beamsum_set(points, E, [dt, nt], delay, CP, "x", F, "x", [theta, 0], "triangle", [], 0)
    d, w = array_laws(E, F, theta)
    want = np.zeros((nt, len(points)))
    for i, p in enumerate(points):
        n = np.rint(((1000 * np.sqrt(((p - E) ** 2).sum(1))) / CP - delay + d) / dt).astype(int)
        s = np.zeros(nt)
        np.add.at(s, n, w)
        want[int(np.rint((np.arange(nt) * s).sum() / s.sum())), i] = 1
    assert np.array_equal(H, want)


def synthfocus_numpy(A, positions, delays, dt, cp, image, aperture):
    M = A.shape[0]
    im = np.zeros(len(image))
    for i, (x, y, z) in enumerate(image):
        for j, (xj, yj, zj) in enumerate(positions):
            dh = math.hypot(xj - x, yj - y)
            if not aperture * 0.5 >= dh:
                continue
            s = (2 * math.sqrt(dh * dh + (z - zj) ** 2) / cp * 1000 - 2 * delays[j]) / dt
            K = int(np.rint(s))
            f = s - K
            if not (K + 1 < M and K - 1 > 0):
                continue
            im[i] += (1 - f) * A[K, j] + f * A[K + 1, j] if f >= 0 else (1 + f) * A[K, j] - f * A[K - 1, j]
    return im


def test_synthfocus_interpolates_the_two_nearest_samples():
    need("synthfocus")
    # cp = 1000 m/s, dt = 1 us: z mm below the transducer is sample 2 z.
    a = 1 + np.arange(10.0) ** 2
    z = [1.5, 1.25, 1.75, 0.75, 1, 4, 0.5, 4.5, 4.25]
    im = vesk.synthfocus(a.reshape(-1, 1), [0, 0, 0], 0, 1, 1000, np.column_stack([np.zeros((9, 2)), z]), 1)
    want = [a[3], (a[2] + a[3]) / 2, (a[4] + a[3]) / 2, (a[2] + a[1]) / 2, a[2], a[8], 0, 0, (a[8] + a[9]) / 2]
    assert im.shape == (9, 1)
    np.testing.assert_array_equal(im[:, 0], want)
    rng = np.random.default_rng(11)
    A = np.asfortranarray(rng.standard_normal((300, 7)))
    positions = np.column_stack([np.linspace(-3, 3, 7), rng.uniform(-0.5, 0.5, 7), np.zeros(7)])
    delays = rng.uniform(0, 0.5, 7)
    image = rng.uniform([-4, -1, 1], [4, 1, 10], (40, 3))
    im = vesk.synthfocus(A, positions, delays, 0.05, 1500, image, 4)
    np.testing.assert_allclose(im[:, 0], synthfocus_numpy(A, positions, delays, 0.05, 1500, image, 4), rtol=1e-13,
                               atol=1e-13)
