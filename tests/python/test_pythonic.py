"""The Pythonic layer: apertures as objects, keyword functions with their
defaults, (points, samples) views of the plug-ins' outputs, errors that name
the Python parameter, conversions, layouts, the docstrings' examples."""
import doctest
import inspect
import warnings

import numpy as np
import pytest

import vesk
import vesk.api
import vesk.apertures
import vesk.layout
from conftest import need

DT, NT, DELAY = 0.025, 300, 12.0
S = [0.05, 0.05, DT, NT]
M = [1.0, 1500.0, 0.0]
POINTS = np.array([[0.0, 0.0, 20.0], [2.0, 1.0, 20.0], [-3.0, 0.0, 22.0]])
E = vesk.layout.linear(6, 0.4)


def laws_off():
    return ["off", 0.0, "off", np.array([0.0, 0.0]), "off", np.zeros((0, 0)), 0.0]


# aperture, plug-in, its inputs between the points and the sampling, after the material.
CASES = [
    ("plate", vesk.Plate(4, 3), "vesk_plate", [[4, 3]], []),
    ("disc", vesk.Disc(2), "vesk_disc", [2.0], []),
    ("strip", vesk.Strip(4), "vesk_strip", [4.0], []),
    ("plate_foc", vesk.FocusedPlate(4, 3, vesk.Focus("xy", depth=20)), "vesk_plate_foc", [[4, 3]], ["xy", 20.0]),
    ("disc_foc", vesk.FocusedDisc(2, vesk.Focus("x", depth=20)), "vesk_disc_foc", [2.0], ["x", 20.0]),
    ("bowl_in", vesk.BowlIn(3, 25), "vesk_bowl_in", [[3, 25]], []),
    ("bowl_out", vesk.BowlOut(3, 25), "vesk_bowl_out", [[3, 25]], []),
    ("tube_in", vesk.TubeIn(4, 3, 25), "vesk_tube_in", [[4, 3, 25]], []),
    ("tube_out", vesk.TubeOut(4, 3, 25), "vesk_tube_out", [[4, 3, 25]], []),
    ("set_plate off", vesk.ArrayOfPlates(0.3, 3, E), "vesk_set_plate", [[0.3, 3], E], laws_off()),
    ("set_plate laws", vesk.ArrayOfPlates(0.3, 3, E, focus=vesk.Focus("x", depth=20), steer=vesk.Steer(theta=10),
                                          apodization=vesk.Apodization("gauss", p=2)),
     "vesk_set_plate", [[0.3, 3], E], ["x", 20.0, "x", [10.0, 0.0], "gauss", [], 2.0]),
    ("set_plate ud", vesk.ArrayOfPlates(0.3, 3, E, focus=vesk.Focus(delays=np.linspace(0, 0.2, 6)),
                                        steer=vesk.Steer(theta=5, phi=3), apodization=np.linspace(1, 0.5, 6)),
     "vesk_set_plate", [[0.3, 3], E], ["ud", np.linspace(0, 0.2, 6), "xy", [5.0, 3.0], "ud", np.linspace(1, 0.5, 6),
                                       0.0]),
    ("set_disc", vesk.ArrayOfDiscs(0.2, E, steer=vesk.Steer(phi=4)), "vesk_set_disc", [0.2, E],
     ["off", 0.0, "y", [0.0, 4.0], "off", [], 0.0]),
    ("set_tube_in", vesk.ArrayOfTubesIn(0.3, 3, 25, E, apodization=vesk.Apodization("raised", p=0.5)),
     "vesk_set_tube_in", [[0.3, 3, 25], E], ["off", 0.0, "off", [0.0, 0.0], "raised", [], 0.5]),
    ("set_tube_out", vesk.ArrayOfTubesOut(0.3, 3, 25, E), "vesk_set_tube_out", [[0.3, 3, 25], E], laws_off()),
    ("set_rings", vesk.AnnularArray([1, 1.2, 2], focus=vesk.Focus("on", depth=20), apodization=[1.0, 0.5, 0.2]),
     "vesk_set_rings", [[1, 1.2, 2]], ["on", 20.0, "ud", [1.0, 0.5, 0.2], 0.0]),
]


@pytest.mark.parametrize("case", CASES, ids=[c[0] for c in CASES])
def test_each_aperture_is_its_plugins_argument_list(case):
    _, aperture, plugin, before, after = case
    need(plugin + "_mt")
    expected = vesk.call(plugin, POINTS, *before, S, DELAY, M, *after, "ignore")
    serial = vesk.sir(POINTS, aperture, dt=DT, nt=NT, delay=DELAY, level="ignore", threads=1)
    assert np.array_equal(serial, expected.T)
    # The twin: equal bit for bit, with every core or with two threads.
    for threads in (None, 2):
        assert np.array_equal(vesk.sir(POINTS, aperture, dt=DT, nt=NT, delay=DELAY, level="ignore",
                                       threads=threads), serial)
    assert aperture.kind == plugin[len("vesk_"):]
    assert aperture.step == (0.05, 0.05)


def test_keyword_defaults_of_sir():
    need("vesk_plate_mt")
    sig = inspect.signature(vesk.sir)
    defaults = {n: p.default for n, p in sig.parameters.items() if p.default is not inspect.Parameter.empty}
    assert defaults == {"delay": 0.0, "v": 1.0, "cp": 1500.0, "alpha": 0.0, "level": "stop", "threads": None,
                        "full": False}
    assert all(sig.parameters[n].kind is inspect.Parameter.KEYWORD_ONLY for n in ("dt", "nt", "delay", "threads"))
    points = [[0, 0, 2], [1, 0, 3]]
    got = vesk.sir(points, vesk.Plate(4, 3, step=(0.1, 0.1)), dt=0.05, nt=200)
    assert np.array_equal(got, vesk.vesk_plate(points, [4, 3], [0.1, 0.1, 0.05, 200], 0.0, [1, 1500, 0]).T)
    # Every material value reaches the plug-in in its place.
    got = vesk.sir(points, vesk.Disc(1, step=(0.1, 0.1)), dt=0.05, nt=200, delay=[0.5, 1.0], v=2.0, cp=1480.0,
                   alpha=0.5, threads=1)
    assert np.array_equal(got, vesk.vesk_disc(points, 1.0, [0.1, 0.1, 0.05, 200], [0.5, 1.0], [2, 1480, 0.5]).T)


def test_results_are_views_of_the_plugin_output(plugin_outputs):
    need("vesk_plate_mt")
    written = plugin_outputs
    h = vesk.sir(POINTS, vesk.Plate(4, 3), dt=DT, nt=NT, delay=DELAY)
    assert h.shape == (3, NT) and h.flags.c_contiguous and h.dtype == np.float64
    assert written[0].shape == (NT, 3) and np.shares_memory(h, written[0])
    written.clear()
    y = vesk.convolve(np.ones((4, 50)), np.ones(5))
    assert y.shape == (4, 54) and y.flags.c_contiguous and np.shares_memory(y, written[0])


def test_full_result_holds_status_start_times_and_sample_times():
    need("vesk_plate_mt")
    with pytest.warns(vesk.VeskWarning):
        r = vesk.sir(POINTS, vesk.Plate(4, 3), dt=DT, nt=20, delay=[12, 13, 14], level="warn", full=True)
    assert type(r.status) is int and r.status == -2
    assert np.array_equal(r.t0, [12.0, 13.0, 14.0])
    assert r.time.shape == (3, 20) and r.time[1, 4] == pytest.approx(13 + 4 * DT)
    r = vesk.sir(POINTS, vesk.Plate(4, 3), dt=DT, nt=NT, delay=DELAY, full=True)
    assert r.status == 0 and np.array_equal(r.t0, [DELAY] * 3) and np.asarray(r).shape == (3, NT)


def test_exact_forms_and_utilities_equal_their_plugins():
    p = [[0, 0, 20], [1, 1, 21]]
    assert np.array_equal(vesk.sir_exact(p, vesk.Plate(4, 3), dt=DT, nt=NT, delay=DELAY, v=2),
                          vesk.plate_exact(p, [4, 3], [DT, NT], DELAY, [2, 1500]).T)
    assert np.array_equal(vesk.sir_exact(p, vesk.Disc(2), dt=DT, nt=NT, delay=DELAY, cp=1480),
                          vesk.disc_exact(p, 2, [DT, NT], DELAY, [1, 1480]).T)
    assert np.array_equal(vesk.sir_exact(p, vesk.Disc(2), dt=DT, nt=NT, delay=DELAY, average=5),
                          vesk.disc_exact_avg(p, 2, [DT, NT], DELAY, [1, 1500], 5).T)
    assert np.array_equal(vesk.loss(p, dt=DT, nt=NT, alpha=0.5, delay=DELAY),
                          vesk.vesk_loss(p, [DT, NT], DELAY, [1500, 0.5]).T)
    assert np.array_equal(vesk.delay_sum(p, dt=DT, nt=NT, delay=DELAY),
                          vesk.call("beamsum", p, [DT, NT], DELAY, 1500.0).T)
    law = dict(focus=vesk.Focus("x", depth=20), steer=vesk.Steer(theta=5), apodization=vesk.Apodization("simply"))
    assert np.array_equal(vesk.delay_sum_array(p, E, dt=DT, nt=NT, delay=DELAY, **law),
                          vesk.call("beamsum_set", p, E, [DT, NT], DELAY, 1500.0, "x", 20.0, "x", [5, 0],
                                    "simply", [], 0.0).T)
    assert np.array_equal(vesk.taper("gauss", 5, 2), vesk.vesk_taper("gauss", 5, 2).ravel())


def test_sir_exact_refuses_other_apertures():
    with pytest.raises(TypeError, match="vesk.Plate and vesk.Disc"):
        vesk.sir_exact(POINTS, vesk.BowlIn(3, 20), dt=DT, nt=NT)
    with pytest.raises(ValueError, match="average applies to vesk.Disc only"):
        vesk.sir_exact(POINTS, vesk.Plate(3, 3), dt=DT, nt=NT, average=4)


def test_saft_takes_rows_of_ascans_and_equals_synthfocus():
    rng = np.random.default_rng(3)
    positions = vesk.layout.linear(12, 0.5)
    ascans = rng.standard_normal((12, 300))
    image = np.column_stack([np.linspace(-2, 2, 9), np.zeros(9), np.full(9, 10.0)])
    expected = vesk.synthfocus(ascans.T, positions, 1.0, 0.05, 1500.0, image, 3.0).ravel()
    for threads in (1, 3, None):
        assert np.array_equal(vesk.saft(ascans, positions, image, dt=0.05, width=3, delay=1.0, threads=threads),
                              expected)


def test_convolve_direct_fft_in_place_and_pages():
    rng = np.random.default_rng(4)
    x, h = rng.standard_normal((3, 40)), rng.standard_normal((3, 7))
    expected = np.array([np.convolve(a, b) for a, b in zip(x, h)])
    assert np.allclose(vesk.convolve(x, h), expected, rtol=0, atol=1e-12)
    assert np.allclose(vesk.convolve(x, h, method="fft", threads=2), expected, rtol=0, atol=1e-12)
    one = np.array([np.convolve(a, h[0]) for a in x])
    assert np.allclose(vesk.convolve(x, h[0]), one, atol=1e-12)
    assert np.allclose(vesk.convolve(x[0], h[0]), one[:1], atol=1e-12)
    out = np.ones((3, 46))
    assert vesk.convolve(x, h, out=out, mode="add") is None
    assert np.allclose(out, expected + 1, atol=1e-12)
    with pytest.raises(TypeError, match="C-ordered float64"):
        vesk.convolve(x, h, out=np.ones((3, 46), order="F"))
    pages = rng.standard_normal((2, 3, 40))
    filters = rng.standard_normal((2, 5))
    summed = sum(np.array([np.convolve(s, filters[p]) for s in pages[p]]) for p in range(2))
    assert np.allclose(vesk.convolve_pages(pages, filters), summed, atol=1e-12)


# call, the message it raises, the parameter named, the plug-in's own text.
PLATE = vesk.Plate(4, 3)
ERRORS = [
    ("threads", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, threads=0),
     r"^threads must be at least 1, got 0$", "Argument 6 must be larger or equal to 1 (min number of CPUs)!"),
    ("level", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, level="loud"),
     r"^level must be one of 'stop', 'warn', 'ignore', got 'loud'$", "Unknown error level!"),
    ("dt", lambda: vesk.sir(POINTS, PLATE, dt=0, nt=NT), r"^dt must be positive and finite, got dt=0$",
     "Argument 3: dt must be positive and finite!"),
    ("step", lambda: vesk.sir(POINTS, vesk.Plate(4, 3, step=(-1, 0.1)), dt=DT, nt=NT),
     r"^step: dx must be positive and finite, got step=\[-1.0, 0.1\]$", "Argument 3: dx must be positive and finite!"),
    ("cp", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, cp=-5), r"^cp must be positive and finite, got cp=-5$",
     "Argument 5: cp must be positive and finite!"),
    ("alpha", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, alpha=-1, threads=1), r"^alpha must be non-negative",
     "Argument 5: alpha must be non-negative and finite!"),
    ("v", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, v=np.inf), r"^v must be finite, got v=inf$",
     "Argument 5: v must be finite!"),
    ("focus", lambda: vesk.sir(POINTS, vesk.ArrayOfPlates(0.3, 3, E, focus=vesk.Focus("z", depth=3)), dt=DT, nt=NT),
     r"^focus must be one of .*got 'z'$", "Unknown focusing method!"),
    ("steer", lambda: vesk.sir(POINTS, vesk.ArrayOfPlates(0.3, 3, E, steer=vesk.Steer(1, method="q")), dt=DT, nt=NT),
     r"^steer must be one of 'off', 'x', 'y', 'xy', got 'q'$", "Unknown beamsteering method!"),
    ("apodization", lambda: vesk.sir(POINTS, vesk.ArrayOfPlates(0.3, 3, E, apodization="hann"), dt=DT, nt=NT),
     r"^apodization must be one of .*got 'hann'$", "Unknown apodization!"),
    ("focus", lambda: vesk.sir(POINTS, vesk.ArrayOfPlates(0.3, 3, E, focus=vesk.Focus(delays=[0, 1])), dt=DT, nt=NT),
     r"^focus: delays must have the same length", "delays must have the same length as the number of array elements.!"),
    ("level", lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=10, delay=0.0),
     r"^vesk.sir: a contribution fell outside the time window with level='stop'", None),
    ("threads", lambda: vesk.saft(np.ones((2, 9)), np.zeros((2, 3)), POINTS, dt=1, width=1, threads=0),
     r"^threads must be at least 1, got 0$", "Argument 8 must be larger or equal to 1 (min number of CPUs)!"),
    ("method", lambda: vesk.taper("hann", 4), r"^method must be one of", "Unknown apodization level!"),
]


@pytest.mark.parametrize("case", ERRORS, ids=[f"{c[0]}-{k}" for k, c in enumerate(ERRORS)])
def test_refusals_name_the_python_parameter(case, capsys):
    param, run, pattern, plugin_text = case
    with pytest.raises(vesk.VeskError, match=pattern) as info:
        run()
    e = info.value
    assert isinstance(e, vesk.ParameterError) and isinstance(e, ValueError)
    assert e.parameter == param
    if plugin_text is not None:
        assert e.plugin_message == plugin_text
    assert e.identifier is None or e.identifier.startswith("vesk:")
    # Pickled whole (Dask sends it back from workers).
    import pickle

    back = pickle.loads(pickle.dumps(e))
    assert (str(back), back.plugin_message, back.parameter) == (str(e), e.plugin_message, e.parameter)


@pytest.mark.parametrize("points, kind", [
    (np.array([[0, 0, 20], [1, 0, 20]], dtype=np.int32), "int"),
    (np.array([[0, 0, 20], [1, 0, 20]], dtype=np.uint16), "int"),
    (np.array([[False, False, True]]), "bool"),
    (np.array([[0, 0, 20 + 0j]]), "complex"),
    (np.array([["a", "b", "c"]]), "text"),
    (np.array([[0, 0, 2**60]], dtype=np.int64), "huge"),
])
def test_integer_and_boolean_arrays_convert_and_complex_is_refused(points, kind):
    need("vesk_plate_mt")
    if kind in ("int", "bool"):
        got = vesk.sir(points, vesk.Plate(4, 3), dt=DT, nt=1000, delay=np.int64(0))
        assert np.array_equal(got, vesk.sir(points.astype(float), vesk.Plate(4, 3), dt=DT, nt=1000, delay=0.0))
    elif kind == "complex":
        with pytest.raises(TypeError, match=r"^points must be real numbers, got a complex array"):
            vesk.sir(points, vesk.Plate(4, 3), dt=DT, nt=NT)
    elif kind == "huge":
        with pytest.raises(ValueError, match=r"^points holds integers beyond 2\*\*53"):
            vesk.sir(points, vesk.Plate(4, 3), dt=DT, nt=NT)
    else:
        with pytest.raises(TypeError, match=r"^points must be real numbers"):
            vesk.sir(points, vesk.Plate(4, 3), dt=DT, nt=NT)


def test_python_side_refusals_name_the_parameter():
    table = [
        (lambda: vesk.sir([[0, 0]], PLATE, dt=DT, nt=NT), ValueError, r"^points must be an \(n, 3\) array"),
        (lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=2.5), ValueError, r"^nt must be a whole number, got 2.5"),
        (lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, delay=[1, 2]), ValueError,
         r"^delay must be one value or one per point \(3 points\), got 2 values"),
        (lambda: vesk.sir(POINTS, "plate", dt=DT, nt=NT), TypeError, r"^aperture must be a vesk aperture"),
        (lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, threads="all"), TypeError, r"^threads must be a whole number"),
        (lambda: vesk.sir(POINTS, PLATE, dt=DT, nt=NT, level=2), TypeError, r"^level must be one of"),
        (lambda: vesk.Plate(4, 3, step=(1, 2, 3)), ValueError, r"^step must be \(dx, dy\)"),
        (lambda: vesk.Disc(1j), TypeError, r"^radius must be real numbers, got a complex array"),
        (lambda: vesk.ArrayOfPlates(1, 1, [[0, 0]]), ValueError, r"^centres must be an \(elements, 3\) array"),
        (lambda: vesk.ArrayOfPlates(1, 1, E, focus=3), TypeError, r"^focus must be a vesk.Focus"),
        (lambda: vesk.ArrayOfPlates(1, 1, E, steer=3), TypeError, r"^steer must be a vesk.Steer"),
        (lambda: vesk.Focus("ud"), ValueError, r"^Focus\('ud'\) needs delays="),
        (lambda: vesk.Apodization("ud"), ValueError, r"^Apodization\('ud'\) takes the weights"),
        (lambda: vesk.layout.linear(-1, 0.3), ValueError, r"^n must be at least 0, got -1"),
        (lambda: vesk.layout.matrix(2, 2, 1, np.nan), ValueError, r"^py must be finite"),
        (lambda: vesk.convolve(np.ones((2, 5)), np.ones((3, 2))), ValueError, r"^filters must be"),
        (lambda: vesk.convolve(np.ones((2, 5)), np.ones(2), method="fir"), ValueError, r"^method must be"),
        (lambda: vesk.saft(np.ones((2, 9)), np.zeros((3, 3)), POINTS, dt=1, width=1), ValueError,
         r"^positions must be \(2, 3\)"),
    ]
    for run, error, pattern in table:
        with pytest.raises(error, match=pattern):
            run()


def test_laws_and_their_defaults():
    assert (vesk.Focus().method, vesk.Focus().depth) == ("xy", 0.0)
    assert vesk.Focus("x", depth=np.int64(30)).depth == 30.0
    assert np.array_equal(vesk.Focus(delays=[1, 2]).delays, [1.0, 2.0]) and vesk.Focus(delays=[1, 2]).method == "ud"
    assert [vesk.Steer(**kw).method for kw in ({}, {"theta": 1}, {"phi": 1}, {"theta": 1, "phi": 1})] == \
        ["off", "x", "y", "xy"]
    assert vesk.Steer(0, method="x").method == "x"
    assert (vesk.Apodization().method, vesk.Apodization().p) == ("off", 0.0)
    w = vesk.Apodization(np.array([1, 0, 1], dtype=np.int8))
    assert w.method == "ud" and w.weights.dtype == np.float64
    ap = vesk.ArrayOfPlates(0.3, 3, E, apodization=[1, 2, 3, 4, 5, 6])
    assert ap.args[6] == "ud" and np.array_equal(ap.args[7], [1, 2, 3, 4, 5, 6])
    assert vesk.Plate(1, 2) == vesk.Plate(1.0, 2.0) and vesk.Plate(1, 2) != vesk.Plate(1, 2, step=(0.1, 0.1))
    assert "vesk.Plate((a, b)=[1.0, 2.0], step=(0.05, 0.05))" == repr(vesk.Plate(1, 2))


def test_layouts_centred_on_the_origin():
    e = vesk.layout.linear(5, 0.3)
    assert e.shape == (5, 3) and np.allclose(e[:, 0], [-0.6, -0.3, 0, 0.3, 0.6]) and not e[:, 1:].any()
    assert vesk.layout.linear(0, 1).shape == (0, 3)
    m = vesk.layout.matrix(3, 2, 1.0, 2.0)
    assert m.shape == (6, 3)
    assert np.allclose(m[:, 0], [-1, 0, 1, -1, 0, 1]) and np.allclose(m[:, 1], [-1, -1, -1, 1, 1, 1])
    assert np.allclose(m.mean(axis=0), 0)


def test_version_marker_and_hints():
    import os

    assert vesk.__version__ == "0.1.0"
    assert os.path.isfile(os.path.join(os.path.dirname(vesk.__file__), "py.typed"))
    hints = inspect.get_annotations(vesk.sir) if hasattr(inspect, "get_annotations") else vesk.sir.__annotations__
    assert {"points", "aperture", "dt", "nt", "threads", "return"} <= set(hints)


@pytest.mark.parametrize("module", [vesk.api, vesk.apertures, vesk.layout], ids=lambda m: m.__name__)
def test_docstring_examples_run(module):
    failures, tried = doctest.testmod(module, optionflags=doctest.NORMALIZE_WHITESPACE, report=True)
    assert tried > 0 and failures == 0


def test_every_public_function_has_a_python_docstring():
    for name in vesk.api.__all__ + vesk.apertures.__all__:
        doc = getattr(vesk, name).__doc__ or ""
        assert "Examples" in doc or name in ("ParameterError", "Result", "EchoResult", "Aperture", "cpu_count"), name
        assert "Argument " not in doc and "Ro," not in doc, name


def test_pressure_is_the_field_plugin_on_the_aperture_struct():
    need("vesk_pressure")
    pulse = np.sin(2 * np.pi * 5 * np.arange(40) * 0.01)
    ap = vesk.ArrayOfPlates(0.3, 3, E, focus=vesk.Focus("x", depth=20), step=(0.1, 0.1))
    struct = vesk.vesk_aperture("set_plate", [0.1, 0.1], *ap.args)
    P, t0 = vesk.vesk_pressure(POINTS, struct, pulse, 0.01, [1000, 1500, 0], 2, nargout=2)
    r = vesk.pressure(POINTS, ap, pulse, dt=0.01, threads=2)
    assert np.array_equal(r.data, P.T) and np.array_equal(r.t0, t0.ravel()) and type(r.status) is int
    P = vesk.vesk_pressure(POINTS, struct, pulse, 0.01, [1020, 1480, 0], 1, [12, 400])
    r = vesk.pressure(POINTS, ap, pulse, dt=0.01, rho=1020, cp=1480, window=(12, 400), threads=1)
    assert np.array_equal(r.data, P.T) and np.array_equal(r.t0, [12.0] * 3)
    assert r.time[0, 2] == pytest.approx(12.02)
    with pytest.raises(vesk.ParameterError, match=r"^aperture: radius: Argument 2 must be a scalar!") as e:
        vesk.pressure(POINTS, _disc_with_pair(), pulse, dt=0.01)
    assert e.value.parameter == "aperture" and e.value.plugin_message.startswith("aperture (vesk_disc): ")
    with pytest.raises(vesk.ParameterError, match=r"^rho: rho0 must be positive and finite, got rho=0$"):
        vesk.pressure(POINTS, vesk.Disc(1), pulse, dt=0.01, rho=0)


def _disc_with_pair():
    disc = vesk.Disc(1)
    disc.args = (np.array([1.0, 2.0]),)  # what the disc plug-in refuses
    return disc


def test_the_keyword_layer_shadows_no_thin_function():
    for name in vesk.plugins():
        assert getattr(vesk, name).__qualname__ == name and name not in vesk.api.__all__, name
