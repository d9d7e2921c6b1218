"""The keyword layer over the pulse-echo, CW and array-imaging plug-ins:
vesk.echo, vesk.cw, vesk.tfm and vesk.das_pw with their defaults, results as
views of the plug-ins' outputs, grids, and refusals that name the Python
parameter."""
import inspect

import numpy as np
import pytest

import vesk
from conftest import need

DT = 0.01
PULSE = np.sin(2 * np.pi * 5 * np.arange(40) * DT)  # 2 cycles at 5 MHz
E = vesk.layout.linear(8, 0.3)
ARRAY = vesk.ArrayOfPlates(0.25, 3, E, focus=vesk.Focus("x", depth=15), step=(0.05, 0.05))
SCATTERERS = np.array([[0.0, 0.0, 15.0], [1.0, 0.3, 18.0], [-1.5, 0.0, 12.0]])
AMPLITUDES = np.array([1.0, -0.5, 2.0])


def defaults(function):
    sig = inspect.signature(function)
    return {n: p.default for n, p in sig.parameters.items() if p.default is not inspect.Parameter.empty}


def keyword_only(function, names):
    sig = inspect.signature(function)
    return all(sig.parameters[n].kind is inspect.Parameter.KEYWORD_ONLY for n in names)


def pulse_data(transmitters, receivers, target, nt=1500, dt=0.02, cp=1500.0):
    """(transmits, receivers, samples): a Gaussian 5 MHz echo at each pair's two-way time."""
    t = np.arange(nt) * dt
    tau = (np.linalg.norm(transmitters - target, axis=1)[:, None] +
           np.linalg.norm(receivers - target, axis=1)[None, :]) * 1000 / cp
    u = t - tau[:, :, None]
    return np.cos(2 * np.pi * 5 * u) * np.exp(-(u / 0.1) ** 2)


def test_echo_keywords_reach_the_plugin_in_their_places():
    need("vesk_echo")
    assert defaults(vesk.echo) == {"rho": 1000.0, "cp": 1500.0, "alpha": 0.0, "each": False, "window": None,
                                   "threads": None}
    assert keyword_only(vesk.echo, ("dt", "rho", "cp", "alpha", "each", "window", "threads"))
    tx, rx = ARRAY.struct(), ARRAY.struct()
    S, t0 = vesk.vesk_echo(SCATTERERS, 1.0, tx, rx, PULSE, DT, [1000, 1500, 0], vesk.cpu_count(), nargout=2)
    r = vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT)
    assert isinstance(r, vesk.EchoResult) and type(r.t0) is float and r.t0 == t0[0, 0]
    assert np.array_equal(r.data, S.T) and r.data.shape[0] == 1
    assert r.time.shape == (S.shape[0],) and r.time[3] == pytest.approx(t0[0, 0] + 3 * DT)
    # Every keyword in its place: amplitudes per scatterer, each, the window, the material.
    rx["each"] = True
    S = vesk.vesk_echo(SCATTERERS, AMPLITUDES, tx, rx, PULSE, DT, [1020, 1480, 0.3], 2, [14, 900])
    r = vesk.echo(SCATTERERS, AMPLITUDES, ARRAY, ARRAY, PULSE, dt=DT, rho=1020, cp=1480, alpha=0.3, each=True,
                  window=(14, 900), threads=2)
    assert np.array_equal(r.data, S.T) and r.data.shape == (8, 900) and r.t0 == 14.0
    # Integer and boolean inputs convert; the count of threads changes nothing.
    one = vesk.echo(SCATTERERS.astype(np.int64), np.int32(2), ARRAY, ARRAY, PULSE, dt=DT, each=True, threads=1)
    whole = SCATTERERS.astype(np.int64).astype(float)
    assert np.array_equal(one.data, vesk.echo(whole, 2.0, ARRAY, ARRAY, PULSE, dt=DT, each=True).data)
    # An annular array receives ring by ring.
    rings = vesk.AnnularArray([1.0, 1.3, 2.0, 2.3, 3.0], step=(0.05, 0.05))  # a disc and two rings
    struct = dict(rings.struct(), each=True)
    S = vesk.vesk_echo(SCATTERERS, 1.0, ARRAY.struct(), struct, PULSE, DT, [1000, 1500, 0], 2)
    r = vesk.echo(SCATTERERS, 1.0, ARRAY, rings, PULSE, dt=DT, each=True, threads=2)
    assert r.data.shape == (3, S.shape[0]) and np.array_equal(r.data, S.T)


def test_cw_keywords_reach_the_plugin_in_their_places():
    need("vesk_cw")
    assert defaults(vesk.cw) == {"rho": 1000.0, "cp": 1500.0, "alpha": 0.0, "threads": None}
    assert keyword_only(vesk.cw, ("rho", "cp", "alpha", "threads"))
    P = vesk.vesk_cw(SCATTERERS, ARRAY.struct(), 5.0, [1000, 1500, 0], vesk.cpu_count())
    p = vesk.cw(SCATTERERS, ARRAY, 5)
    assert p.shape == (3,) and p.dtype == np.complex128 and np.array_equal(p, P[:, 0])
    P = vesk.vesk_cw(SCATTERERS, ARRAY.struct(), 3.0, [1020, 1480, 0.5], 1)
    assert np.array_equal(vesk.cw(SCATTERERS, ARRAY, 3.0, rho=1020, cp=1480, alpha=0.5, threads=1), P[:, 0])


def test_imaging_keywords_reach_the_plugins_in_their_places():
    need("vesk_tfm")
    need("vesk_das_pw")
    for function in (vesk.tfm, vesk.das_pw):
        assert defaults(function) == {"t0": 0.0, "cp": 1500.0, "image_points": None, "x": None, "z": None,
                                      "fnumber": None, "window": None, "envelope": False, "threads": None}
        assert keyword_only(function, ("dt", "t0", "image_points", "x", "z", "fnumber", "window", "threads"))
    rng = np.random.default_rng(5)
    tx, rx = vesk.layout.linear(5, 0.9), vesk.layout.linear(4, 1.3)
    D = rng.standard_normal((5, 4, 200))  # (transmits, receivers, samples)
    P = np.column_stack([rng.uniform(-3, 3, 30), np.zeros(30), rng.uniform(1, 8, 30)])
    F = np.asfortranarray(D.transpose(2, 1, 0))  # the plug-in's samples x receivers x transmits
    assert np.array_equal(vesk.tfm(D, tx, rx, dt=0.05, image_points=P), vesk.vesk_tfm(F, tx, rx, 0.05, 0, 1500, P)[:, 0])
    opts = {"fnumber": 1.5, "window": "tukey", "ratio": 0.3, "cpus": 2}
    assert np.array_equal(vesk.tfm(D, tx, rx, dt=0.05, t0=1.5, cp=1480, image_points=P, fnumber=1.5,
                                   window=("tukey", 0.3), threads=2),
                          vesk.vesk_tfm(F, tx, rx, 0.05, 1.5, 1480, P, opts)[:, 0])
    assert np.array_equal(vesk.tfm(D, tx, rx, dt=0.05, image_points=P, window="hann"),
                          vesk.vesk_tfm(F, tx, rx, 0.05, 0, 1500, P, {"window": "hann"})[:, 0])
    angles = [-5.0, 0.0, 5.0, 10.0, 12.0]
    assert np.array_equal(vesk.das_pw(D, rx, angles, dt=0.05, t0=0.5, image_points=P, fnumber=2.0, threads=1),
                          vesk.vesk_das_pw(F, rx, angles, 0.05, 0.5, 1500, P, {"fnumber": 2.0})[:, 0])


def test_results_are_views_of_the_plugin_outputs(plugin_outputs):
    need("vesk_echo")
    need("vesk_cw")
    need("vesk_tfm")
    need("vesk_das_pw")
    written = plugin_outputs
    r = vesk.echo(SCATTERERS, AMPLITUDES, ARRAY, ARRAY, PULSE, dt=DT, each=True)
    assert r.data.flags.c_contiguous and r.data.shape == (8, written[0].shape[0])
    assert np.shares_memory(r.data, written[0]) and np.asarray(r) is r.data
    written.clear()
    p = vesk.cw(SCATTERERS, ARRAY, 5.0)
    assert p.shape == (3,) and np.shares_memory(p, written[0])
    written.clear()
    D = pulse_data(E, E, [0, 0, 10])
    flat = vesk.tfm(D, E, E, dt=0.02, image_points=[[0, 0, 10], [0, 0, 11]])
    assert flat.shape == (2,) and np.shares_memory(flat, written[0])
    written.clear()
    x, z = np.linspace(-1, 1, 5), np.linspace(9, 11, 7)
    grid = vesk.tfm(D, E, E, dt=0.02, x=x, z=z)
    assert grid.shape == (7, 5) and grid.flags.f_contiguous and np.shares_memory(grid, written[0])
    written.clear()
    grid = vesk.das_pw(D[:1], E, [0.0], dt=0.02, x=x, z=z)
    assert grid.shape == (7, 5) and np.shares_memory(grid, written[0])


@pytest.mark.parametrize("function, data, elements", [
    (vesk.tfm, lambda: pulse_data(E, E, [0.4, 0, 10]), (E, E)),
    (vesk.das_pw, lambda: pulse_data(E[:3] * 0, E, [0.4, 0, 10]), (E, [-4.0, 0.0, 6.0])),
], ids=["tfm", "das_pw"])
def test_grid_image_is_the_flat_image_reshaped(function, data, elements):
    need("vesk_tfm")
    need("vesk_das_pw")
    x, z = np.linspace(-2, 2, 21), np.linspace(8, 12, 41)
    D = data()
    for options in ({}, {"envelope": True, "fnumber": 1.0, "window": "hann"}):
        grid = function(D, *elements, dt=0.02, x=x, z=z, **options)
        # Depth-fastest: every z of the first x, then of the next (the envelope's depth lines).
        points = np.array([[xi, 0.0, zi] for xi in x for zi in z])
        flat = function(D, *elements, dt=0.02, image_points=points, **options)
        assert grid.shape == (41, 21) and np.array_equal(grid, flat.reshape(21, 41).T)


def test_a_scatterer_simulated_by_echo_is_imaged_at_its_place():
    need("vesk_echo")
    need("vesk_tfm")
    target = np.array([[0.6, 0.0, 12.0]])
    elements = vesk.layout.linear(8, 0.5)
    window = (0.0, 2000)
    data = np.stack([vesk.echo(target, 1.0, vesk.ArrayOfPlates(0.4, 3, elements[t:t + 1], step=(0.1, 0.1)),
                               vesk.ArrayOfPlates(0.4, 3, elements, step=(0.1, 0.1)), PULSE, dt=DT, each=True,
                               window=window).data for t in range(8)])
    assert data.shape == (8, 8, 2000)
    x, z = np.linspace(-2, 2, 41), np.linspace(10, 14, 41)  # steps of 0.1 mm
    # The echo's envelope peaks half the pulse's length after the two-way time: t0 takes it back.
    lag = len(PULSE) * DT / 2
    image = vesk.tfm(data, elements, elements, dt=DT, t0=window[0] - lag, x=x, z=z, envelope=True)
    iz, ix = np.unravel_index(np.argmax(image), image.shape)
    assert abs(x[ix] - 0.6) <= 0.1 + 1e-9 and abs(z[iz] - 12.0) <= 0.1 + 1e-9


def _disc_with_pair():
    disc = vesk.Disc(1)
    disc.args = (np.array([1.0, 2.0]),)  # what the disc plug-in refuses
    return disc


D8 = np.zeros((8, 8, 100))
GRID = dict(x=[0.0, 1.0], z=[10.0, 11.0])

# parameter, call, message pattern, the plug-in's own text.
ERRORS = [
    ("dt", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=0), r"^dt must be positive and finite, got dt=0$",
     "Argument 6: dt must be positive and finite!"),
    ("rho", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, rho=-1),
     r"^rho: rho0 must be positive and finite, got rho=-1$", "Argument 7: rho0 must be positive and finite!"),
    ("alpha", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, alpha=-1),
     r"^alpha must be finite and not negative, got alpha=-1$", "Argument 7: alpha must be finite and not negative!"),
    ("amplitudes", lambda: vesk.echo(SCATTERERS, [1.0, np.nan, 1.0], ARRAY, ARRAY, PULSE, dt=DT),
     r"^amplitudes: amp must be finite, got amplitudes=\[1.0, nan, 1.0\]$", "Argument 2: amp must be finite!"),
    ("v", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, [0.0, np.inf], dt=DT), r"^v must be finite",
     "Argument 5: v must be finite!"),
    ("threads", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, threads=0),
     r"^threads must be at least 1, got 0$", "Argument 8 must be larger or equal to 1 (min number of CPUs)!"),
    ("window", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, window=(np.nan, 10)),
     r"^window: t_start must be finite, got window=", "Argument 9: t_start must be finite!"),
    ("tx", lambda: vesk.echo(SCATTERERS, 1.0, _disc_with_pair(), vesk.Disc(1), PULSE, dt=DT),
     r"^tx: radius: Argument 2 must be a scalar!", "aperture (vesk_disc): Argument 2 must be a scalar!"),
    ("rx", lambda: vesk.echo(SCATTERERS, 1.0, vesk.Disc(1), _disc_with_pair(), PULSE, dt=DT),
     r"^rx: radius: Argument 2 must be a scalar!", "aperture (vesk_disc): Argument 2 must be a scalar!"),
    ("rx", lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, _disc_with_pair(), PULSE, dt=DT),
     r"^rx: radius: Argument 2 must be a scalar!", "aperture (vesk_disc): Argument 2 must be a scalar!"),
    ("f0", lambda: vesk.cw(SCATTERERS, ARRAY, 0), r"^f0 must be positive and finite, got f0=0$",
     "Argument 3: f0 must be positive and finite!"),
    ("cp", lambda: vesk.cw(SCATTERERS, ARRAY, 1.0, cp=np.inf), r"^cp must be positive and finite, got cp=inf$",
     "Argument 4: cp must be positive and finite!"),
    ("aperture", lambda: vesk.cw(SCATTERERS, _disc_with_pair(), 1.0), r"^aperture: radius: Argument 2 must be a scalar!",
     "aperture (vesk_disc): Argument 2 must be a scalar!"),
    ("dt", lambda: vesk.tfm(D8, E, E, dt=-1, **GRID), r"^dt must be positive and finite, got dt=-1$",
     "Argument 4 (dt) must be positive and finite!"),
    ("t0", lambda: vesk.tfm(D8, E, E, dt=1, t0=np.inf, **GRID), r"^t0 must be finite, got t0=inf$",
     "Argument 5 (t0) must be finite!"),
    ("cp", lambda: vesk.tfm(D8, E, E, dt=1, cp=0, **GRID), r"^cp must be positive and finite, got cp=0$",
     "Argument 6 (cp) must be positive and finite!"),
    ("image_points", lambda: vesk.tfm(D8, E, E, dt=1, image_points=[[0, 0, np.nan]]),
     r"^image_points must be finite", "Argument 7 (image points) must be finite!"),
    ("tx_elements", lambda: vesk.tfm(D8, E + [0, 0, np.nan], E, dt=1, **GRID), r"^tx_elements must be finite",
     "Argument 2 (transmit elements) must be finite!"),
    ("fnumber", lambda: vesk.tfm(D8, E, E, dt=1, fnumber=0, **GRID), r"^fnumber must be positive and finite, got fnumber=0$",
     "Option fnumber must be positive and finite!"),
    ("window", lambda: vesk.tfm(D8, E, E, dt=1, window=("tukey", 1.5), **GRID),
     r"^window: ratio must be from 0 to 1, got window=\('tukey', 1.5\)$", "Option ratio must be from 0 to 1!"),
    ("threads", lambda: vesk.tfm(D8, E, E, dt=1, threads=0, **GRID), r"^threads must be at least 1, got 0$",
     "Option cpus must be larger or equal to 1 (min number of CPUs)!"),
    ("angles", lambda: vesk.das_pw(D8[:2], E, [0, 90], dt=1, **GRID),
     r"^angles must be finite and between -90 and 90 degrees, got angles=\[0, 90\]$",
     "Argument 3 (angles) must be finite and between -90 and 90 degrees!"),
    ("fnumber", lambda: vesk.das_pw(D8[:1], E, [0], dt=1, fnumber=-2, **GRID), r"^fnumber must be positive",
     "Option fnumber must be positive and finite!"),
]


@pytest.mark.parametrize("case", ERRORS, ids=[f"{c[0]}-{k}" for k, c in enumerate(ERRORS)])
def test_refusals_name_the_python_parameter(case):
    need("vesk_echo")
    need("vesk_cw")
    need("vesk_tfm")
    need("vesk_das_pw")
    param, run, pattern, plugin_text = case
    with pytest.raises(vesk.ParameterError, match=pattern) as info:
        run()
    e = info.value
    assert e.parameter == param and e.plugin_message == plugin_text
    assert e.identifier is None or e.identifier.startswith("vesk:")


def test_python_side_refusals_name_the_parameter():
    table = [
        (lambda: vesk.echo(SCATTERERS, 1.0, "array", ARRAY, PULSE, dt=DT), TypeError, r"^tx must be a vesk aperture"),
        (lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, vesk.Disc(1), PULSE, dt=DT, each=True), ValueError,
         r"^each=True needs an array rx \(vesk.ArrayOfPlates"),
        (lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, each="yes"), TypeError, r"^each must be True"),
        (lambda: vesk.echo(SCATTERERS, [1.0, 2.0], ARRAY, ARRAY, PULSE, dt=DT), ValueError,
         r"^amplitudes must be one value or one per point \(3 points\)"),
        (lambda: vesk.echo(SCATTERERS[:, :2], 1.0, ARRAY, ARRAY, PULSE, dt=DT), ValueError,
         r"^scatterers must be an \(n, 3\) array"),
        (lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE + 0j, dt=DT), TypeError,
         r"^v must be real numbers, got a complex array"),
        (lambda: vesk.echo(SCATTERERS, 1.0, ARRAY, ARRAY, PULSE, dt=DT, window=(0, 10, 3)), ValueError,
         r"^window must be \(t_start, nt\)"),
        (lambda: vesk.cw(SCATTERERS, None, 1.0), TypeError, r"^aperture must be a vesk aperture"),
        (lambda: vesk.tfm(np.zeros((3, 8, 10)), E, E, dt=1, **GRID), ValueError,
         r"^data must be \(transmits, receivers, samples\) = \(8, 8, samples\)"),
        (lambda: vesk.tfm(np.zeros((8, 10)), E, E, dt=1, **GRID), ValueError, r"^data must be a \(transmits, receivers"),
        (lambda: vesk.das_pw(D8, E, [0.0], dt=1, **GRID), ValueError,
         r"^data must be \(angles, elements, samples\) = \(1, 8, samples\)"),
        (lambda: vesk.tfm(D8, E[:, :2], E, dt=1, **GRID), ValueError, r"^tx_elements must be an \(elements, 3\)"),
        (lambda: vesk.tfm(D8, E, E, dt=1), TypeError, r"^give image_points, or the grid vectors x and z"),
        (lambda: vesk.tfm(D8, E, E, dt=1, image_points=[[0, 0, 1]], x=[0]), TypeError, r"^give image_points or"),
        (lambda: vesk.tfm(D8, E, E, dt=1, x=[[0, 1]], z=[1]), ValueError, r"^x must be a vector"),
        (lambda: vesk.tfm(D8, E, E, dt=1, x=[0], z=[1, np.nan]), ValueError, r"^z must be finite"),
        (lambda: vesk.tfm(D8, E, E, dt=1, window="kaiser", **GRID), ValueError,
         r"^window must be one of 'none', 'hann', 'tukey', got 'kaiser'"),
        (lambda: vesk.tfm(D8, E, E, dt=1, window=("hann", 0.5), **GRID), ValueError, r"^window takes a ratio with"),
        (lambda: vesk.tfm(D8, E, E, dt=1, envelope=1, **GRID), TypeError, r"^envelope must be True or False"),
        (lambda: vesk.tfm(D8 + 0j, E, E, dt=1, **GRID), TypeError, r"^data must be real numbers, got a complex"),
    ]
    for run, error, pattern in table:
        with pytest.raises(error, match=pattern):
            run()


def test_empty_inputs_give_empty_results():
    need("vesk_echo")
    need("vesk_tfm")
    r = vesk.echo(np.zeros((0, 3)), 1.0, ARRAY, ARRAY, PULSE, dt=DT, each=True)
    assert r.data.shape == (8, 0) and r.time.shape == (0,)
    r = vesk.echo(np.zeros((0, 3)), 1.0, ARRAY, ARRAY, PULSE, dt=DT, window=(3.0, 50))
    assert r.data.shape == (1, 50) and not r.data.any() and r.t0 == 3.0
    image = vesk.tfm(np.zeros((0, 0, 0)), E, E, dt=1, x=[0, 1], z=[1, 2, 3])
    assert image.shape == (3, 2) and not image.any()
    assert vesk.tfm(D8, E, E, dt=1, image_points=np.zeros((0, 3))).shape == (0,)
