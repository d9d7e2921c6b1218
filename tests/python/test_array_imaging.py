"""vesk_tfm and vesk_das_pw through their thin functions: a plain numpy
loop over transmits and receives on a small case, the options as a dict,
a point scatterer imaged at its place, and the messages
that name a bad argument."""
import numpy as np
import pytest

import vesk
from conftest import need


def sample_at(a, s):
    """A-scan a at fractional sample s: linear between the two nearest, 0 outside."""
    nt = len(a)
    if not (0 <= s <= nt - 1):
        return 0.0
    k = int(np.floor(s))
    if k == nt - 1:
        return a[k]
    f = s - k
    return (1 - f) * a[k] + f * a[k + 1]


def aperture(x, z, xe, fnumber):
    return 1.0 if fnumber is None or abs(xe - x) <= z / (2 * fnumber) else 0.0


def tfm_numpy(D, tx, rx, dt, t0, cp, P, fnumber=None):
    I = np.zeros(len(P))
    for i, p in enumerate(P):
        for t, et in enumerate(tx):
            for r, er in enumerate(rx):
                tau = (np.linalg.norm(p - et) + np.linalg.norm(p - er)) * 1000 / cp
                w = aperture(p[0], p[2], et[0], fnumber) * aperture(p[0], p[2], er[0], fnumber)
                I[i] += w * sample_at(D[:, r, t], (tau - t0) / dt)
    return I


def das_pw_numpy(D, E, angles, dt, t0, cp, P, fnumber=None):
    I = np.zeros(len(P))
    for a, angle in enumerate(angles):
        th = np.radians(angle)
        s = np.argmin(E[:, 0]) if th >= 0 else np.argmax(E[:, 0])
        for i, p in enumerate(P):
            t_tx = ((p[0] - E[s, 0]) * np.sin(th) + (p[2] - E[s, 2]) * np.cos(th)) * 1000 / cp
            for r, er in enumerate(E):
                tau = t_tx + np.linalg.norm(p - er) * 1000 / cp
                I[i] += aperture(p[0], p[2], er[0], fnumber) * sample_at(D[:, r, a], (tau - t0) / dt)
    return I


def line(n, pitch, z=0.0):
    return np.column_stack([(np.arange(n) - (n - 1) / 2) * pitch, np.zeros(n), np.full(n, z)])


def depth_grid(xs, zs):
    X, Z = np.meshgrid(xs, zs)  # depth-fastest in column-major order
    return np.column_stack([X.ravel(order="F"), np.zeros(X.size), Z.ravel(order="F")])


@pytest.fixture
def small():
    rng = np.random.default_rng(23)
    D = rng.standard_normal((200, 4, 5))
    return D, line(5, 0.9), line(4, 1.3, 0.2), 0.05, 2.5, 1480.0, depth_grid(np.linspace(-3, 3, 7), np.linspace(1.5, 9, 12))


def test_tfm_equals_the_plain_loop(small):
    need("vesk_tfm")
    D, tx, rx, dt, t0, cp, P = small
    want = tfm_numpy(D, tx, rx, dt, t0, cp, P)
    got = vesk.vesk_tfm(D, tx, rx, dt, t0, cp, P)
    assert got.shape == (len(P), 1)
    np.testing.assert_allclose(got[:, 0], want, rtol=0, atol=1e-12 * np.abs(want).max())
    want = tfm_numpy(D, tx, rx, dt, t0, cp, P, fnumber=1.5)
    got = vesk.vesk_tfm(D, tx, rx, dt, t0, cp, P, {"fnumber": 1.5, "cpus": 3})
    np.testing.assert_allclose(got[:, 0], want, rtol=0, atol=1e-12 * np.abs(want).max())
    assert np.array_equal(vesk.vesk_tfm(D, tx, rx, dt, t0, cp, P, {"fnumber": 1.5, "cpus": 1}), got)


def test_das_pw_equals_the_plain_loop(small):
    need("vesk_das_pw")
    D, _, E, dt, t0, cp, P = small
    D = D[:, :, :3]
    angles = np.array([-12.0, 0.0, 7.5])
    for fnumber in (None, 1.2):
        want = das_pw_numpy(D, E, angles, dt, t0, cp, P, fnumber)
        got = vesk.vesk_das_pw(D, E, angles, dt, t0, cp, P, None if fnumber is None else {"fnumber": fnumber})
        np.testing.assert_allclose(got[:, 0], want, rtol=0, atol=1e-12 * np.abs(want).max())


def test_point_scatterer_is_imaged_at_its_place():
    need("vesk_tfm")
    dt, cp, t0, n = 0.02, 1500.0, 10.0, 16
    E, S = line(n, 0.5), np.array([1.3, 0.0, 17.4])
    t = t0 + np.arange(1500) * dt
    pulse = lambda u: np.cos(2 * np.pi * 5 * u) * np.exp(-(u / 0.08) ** 2)
    r = np.linalg.norm(S - E, axis=1) * 1000 / cp
    D = pulse(t[:, None, None] - r[None, :, None] - r[None, None, :])
    xs, zs = np.arange(-1, 4.01, 0.1), np.arange(15, 20.01, 0.1)
    P = depth_grid(xs, zs)
    I = vesk.vesk_tfm(D, E, E, dt, t0, cp, P, {"envelope": True})
    at = np.argmax(I[:, 0])
    assert abs(P[at, 0] - S[0]) <= 0.1 and abs(P[at, 2] - S[2]) <= 0.1


@pytest.mark.parametrize("args, message", [
    (lambda s: (s[0], s[1], s[1], *s[3:]), "Argument 1 (data): its columns must match the number of receive elements (rows of argument 3)!"),
    (lambda s: (*s[:3], -1.0, *s[4:]), "Argument 4 (dt) must be positive and finite!"),
    (lambda s: (*s[:5], np.nan, s[6]), "Argument 6 (cp) must be positive and finite!"),
    (lambda s: (*s[:6], np.array([[0, 0, np.inf]])), "Argument 7 (image points) must be finite!"),
    (lambda s: (*s, {"fnumber": 0}), "Option fnumber must be positive and finite!"),
    (lambda s: (*s, {"fnumber": 2, "windw": "hann"}), "Unknown option windw!"),
])
def test_refusals_name_the_argument(small, args, message):
    need("vesk_tfm")
    with pytest.raises(vesk.VeskError) as e:
        vesk.call("vesk_tfm", *args(small))
    assert e.value.message == message
