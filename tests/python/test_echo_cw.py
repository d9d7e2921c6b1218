"""vesk.vesk_echo and vesk.vesk_cw through the embedded host."""

import numpy as np
import pytest

import vesk

DT, CP, RHO0 = 0.01, 1500.0, 1000.0
V = np.sin(2 * np.pi * 5 * np.arange(40) * DT)


def third_derivative(v):
    for _ in range(3):
        v = np.diff(np.concatenate(([0.0], v))) / (DT * 1e-6)
    return v


def test_echo_equals_two_sir_calls_and_convolutions():
    # tx focused at 15 mm; rx unfocused, each element alone: the plate's SIR about its centre
    E = vesk.vesk_layout_linear(4, 0.3)
    args = ([0.25, 3.0], E, "x", 15.0, "off", [0, 0], "off", np.zeros((0, 0)), 0.0)
    tx = vesk.vesk_aperture("set_plate", [0.03, 0.03], *args)
    rx = vesk.vesk_aperture("set_plate", [0.03, 0.03], [0.25, 3.0], E, "off", 0.0, "off", [0, 0], "off",
                            np.zeros((0, 0)), 0.0)
    rx["each"] = True
    Rs = np.array([[0, 0, 15.0], [1, 0.5, 18], [-2, 0, 12]])
    amp = np.array([1.0, -0.5, 2.0])
    S, t0 = vesk.vesk_echo(Rs, amp, tx, rx, V, DT, [RHO0, CP, 0], 3, nargout=2)
    assert S.shape[1] == 4
    k0 = int(round(t0[0, 0] / DT))
    nt, dts = 2600, DT * 1e-6
    d3 = third_derivative(V)
    ref = np.zeros((nt, 4))
    for i in range(3):
        sampling = [0.03, 0.03, DT, nt]
        ht = vesk.vesk_set_plate(Rs[i:i + 1], args[0], E, sampling, 0, [1, CP, 0], *args[2:])[:, 0]
        for j in range(4):
            hr = vesk.vesk_plate(Rs[i:i + 1] - E[j], [0.25, 3.0], sampling, 0, [1, CP, 0])[:, 0]
            s = amp[i] * RHO0 / (2 * CP ** 2) * np.convolve(np.convolve(d3, ht) * dts, hr) * dts
            ref[:, j] += s[:nt]
    assert np.all(ref[:k0] == 0)
    assert np.max(np.abs(S - ref[k0:k0 + S.shape[0]])) <= 1e-10 * np.max(np.abs(ref))
    # rx as a whole (no each): the sum of its elements' columns
    del rx["each"]
    S1, t1 = vesk.vesk_echo(Rs, amp, tx, rx, V, DT, [RHO0, CP, 0], nargout=2)
    assert t1[0, 0] == t0[0, 0]
    assert np.max(np.abs(S.sum(axis=1) - S1[:, 0])) <= 1e-12 * np.max(np.abs(S1))


def test_echo_is_the_same_for_every_thread_count():
    E = vesk.vesk_layout_linear(8, 0.3)
    tx = vesk.vesk_aperture("set_plate", [0.05, 0.05], [0.25, 3.0], E, "x", 15.0, "off", [0, 0], "off",
                            np.zeros((0, 0)), 0.0)
    Rs = np.column_stack([np.linspace(-3, 3, 40), np.zeros(40), np.linspace(10, 20, 40)])
    S1 = vesk.vesk_echo(Rs, 1.0, tx, dict(tx, each=True), V, DT, [RHO0, CP, 0], 1)
    S4 = vesk.vesk_echo(Rs, 1.0, tx, dict(tx, each=True), V, DT, [RHO0, CP, 0], 4)
    assert np.array_equal(S1, S4)


def test_cw_is_complex_and_matches_the_disc_on_its_axis():
    a, f0 = 5.0, 1.0
    z = np.array([2.0, 10, 40])
    P = vesk.vesk_cw(np.column_stack([np.zeros(3), np.zeros(3), z]), vesk.vesk_aperture("disc", [0.01, 0.01], a),
                     f0, [RHO0, CP, 0], 2)
    assert P.dtype == np.complex128 and P.shape == (3, 1)
    k = 2 * np.pi * f0 * 1e3 / CP
    exact = RHO0 * CP * (np.exp(-1j * k * z) - np.exp(-1j * k * np.hypot(z, a)))
    assert np.max(np.abs(P[:, 0] - exact)) < 3e-4 * RHO0 * CP


@pytest.mark.parametrize("name, args, message", [
    ("vesk_cw", ([[0, 0, 10.0]], {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1]}, 0.0,
                 [RHO0, CP, 0]), "Argument 3: f0 must be positive and finite!"),
    ("vesk_cw", ([[0, 0, 10.0]], {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1]}, 1.0,
                 [RHO0, CP, -1]), "Argument 4: alpha must be finite and not negative!"),
    ("vesk_echo", ([[0, 0, 10.0]], 1.0, {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1]},
                   {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1], "each": True}, V, DT,
                   [RHO0, CP, 0]),
     "Argument 4: rx.each needs an array aperture (set_plate, set_disc, set_rings, set_tube_in or set_tube_out)!"),
    ("vesk_echo", ([[0, 0, 10.0]], 1.0, {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1]},
                   {"kind": "disc", "args": vesk.Cell([2.0]), "step": [0.1, 0.1]}, [0.0, np.nan], DT,
                   [RHO0, CP, 0]), "Argument 5: v must be finite!"),
])
def test_refusals(name, args, message):
    with pytest.raises(vesk.VeskError) as e:
        getattr(vesk, name)(*args)
    assert e.value.args[0] == message
