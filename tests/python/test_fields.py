"""vesk.vesk_pressure and vesk.vesk_aperture through the embedded host."""

import numpy as np
import pytest

import vesk

DT, CP, RHO0 = 0.01, 1500.0, 1000.0
V = np.sin(2 * np.pi * 5 * np.arange(40) * DT)
POINTS = np.array([[0, 0, 10.0], [1, 0, 20], [3, 2, 15]])


def reference(h):
    dv = np.diff(np.concatenate(([0.0], V))) / (DT * 1e-6)
    return RHO0 * DT * 1e-6 * np.convolve(dv, h)


def test_pressure_equals_the_disc_sir_convolved():
    ap = vesk.vesk_aperture("disc", [0.02, 0.02], 2.0)
    assert ap["kind"] == "disc" and isinstance(ap["args"], vesk.Cell)
    P, t0 = vesk.vesk_pressure(POINTS, ap, V, DT, [RHO0, CP, 0], 2, nargout=2)
    nt = P.shape[0]
    for i in range(len(POINTS)):
        h = vesk.vesk_disc(POINTS[i:i + 1], 2.0, [0.02, 0.02, DT, nt], t0[0, i], [1, CP, 0], "ignore")[:, 0]
        p = reference(h)[:nt]
        assert np.max(np.abs(P[:, i] - p)) <= 1e-12 * np.max(np.abs(p))


def test_a_dict_is_an_aperture_and_refusals_are_the_sir_plugins():
    ap = {"kind": "plate", "args": vesk.Cell([[2.0, 3.0]]), "step": [0.05, 0.05]}
    P = vesk.vesk_pressure(POINTS, ap, V, DT, [RHO0, CP, 0], 1, [5, 50])
    assert P.shape == (50, 3)
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_pressure(POINTS, {"kind": "disc", "args": vesk.Cell([[1.0, 2.0]]), "step": [1, 1]}, V, DT, [RHO0, CP, 0])
    assert e.value.args[0] == "aperture (vesk_disc): Argument 2 must be a scalar!"
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_pressure(POINTS, {"kind": "disc", "args": vesk.Cell([2.0]), "step": [1, 1]}, V, DT, [0, CP, 0])
    assert e.value.args[0] == "Argument 5: rho0 must be positive and finite!"
    # A list that numpy cannot read as numbers is a cell.
    with pytest.raises(vesk.VeskError) as e:
        vesk.vesk_pressure(POINTS, {"kind": "plate_foc", "args": [[1.0, 2.0], "zz", 3.0], "step": [1, 1]}, V, DT,
                           [RHO0, CP, 0])
    assert e.value.args[0] == "aperture (vesk_plate_foc): Unknown focusing method!"
