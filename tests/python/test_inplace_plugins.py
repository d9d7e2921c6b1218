"""The column utilities and the block copy through the front end, their
in-place forms above all: the result lands in the caller's array, whose
memory order and type are checked first. Each case is skipped while its
plug-in is not built."""
import numpy as np
import pytest

import vesk
from conftest import need

rng = np.random.default_rng(7)
X = np.asfortranarray(rng.standard_normal((50, 6)))
h = rng.standard_normal((1, 9))


def convolved(x, filters):
    """Full linear convolution of each column with its filter (numpy)."""
    f = np.asarray(filters)
    columns = [np.convolve(x[:, j], f.ravel() if 1 in f.shape else f[:, j]) for j in range(x.shape[1])]
    return np.column_stack(columns)


@pytest.mark.parametrize("name", ["colfilt_mt", "specfilt_mt"])
def test_column_convolution_out_of_place_and_in_place(name):
    need(name)
    expected = convolved(X, h)
    np.testing.assert_allclose(vesk.call(name, X, h, 3), expected, rtol=1e-10, atol=1e-12)
    T = np.zeros((X.shape[0] + h.size - 1, X.shape[1]), order="F")
    assert vesk.call(name, X, h, 2, T, "=") is None
    np.testing.assert_allclose(T, expected, rtol=1e-10, atol=1e-12)
    vesk.call(name, X, h, 2, T, "+=")
    np.testing.assert_allclose(T, 2 * expected, rtol=1e-10, atol=1e-12)
    vesk.call(name, X, h, 2, T, "-=")
    np.testing.assert_allclose(T, expected, rtol=1e-10, atol=1e-12)
    # A target in C order would be written in a copy and lost: refused.
    C = np.zeros(T.shape)
    with pytest.raises(vesk.VeskError, match="argument 4 is written in place"):
        vesk.call(name, X, h, 2, C, "=")
    assert not C.any()


def test_specfilt_wisdom_text_goes_and_comes_back():
    need("specfilt_mt")
    Y, wisdom = vesk.specfilt_mt(X, h, 1, nargout=2)
    assert isinstance(wisdom, str) and "wisdom" in wisdom
    np.testing.assert_allclose(vesk.specfilt_mt(X, h, 1, wisdom), Y, rtol=1e-10, atol=1e-12)


def test_specfilt_sum_adds_the_summed_pages_in_place():
    need("specfilt_sum_mt")
    pages = np.asfortranarray(rng.standard_normal((40, 5, 3)))
    H = np.asfortranarray(rng.standard_normal((7, 3)))
    expected = sum(convolved(pages[:, :, p], H[:, [p]]) for p in range(3))
    np.testing.assert_allclose(vesk.call("specfilt_sum_mt", pages, H, 2), expected, rtol=1e-10, atol=1e-12)
    T = np.ones((46, 5), order="F")
    assert vesk.specfilt_sum_mt(pages, H, 2, T) is None
    np.testing.assert_allclose(T, 1 + expected, rtol=1e-10, atol=1e-12)


def test_blockput_writes_the_block_into_the_callers_matrix():
    need("blockput_mt")
    A = np.zeros((6, 5), order="F")
    B = np.arange(1.0, 13.0).reshape(4, 3)  # more rows than the range takes
    assert vesk.blockput_mt(A, [2, 4], [2, 4], B, 2) is None
    expected = np.zeros((6, 5))
    expected[1:4, 1:4] = B[:3]
    assert np.array_equal(A, expected)
    with pytest.raises(vesk.VeskError, match="argument 1 is written in place"):
        vesk.blockput_mt(np.zeros((6, 5), dtype=np.float32), [2, 4], [2, 4], B, 2)


# The in-place call of each plug-in with its target T in front: a function
# of T that makes the call, and what T must hold afterwards from zeros.
P3 = np.asfortranarray(rng.standard_normal((30, 4, 2)))
H2 = np.asfortranarray(rng.standard_normal((5, 2)))
B = np.asfortranarray(rng.standard_normal((3, 2)))
IN_PLACE = {
    "colfilt_mt": ((X.shape[0] + h.size - 1, X.shape[1]), lambda T: vesk.colfilt_mt(X, h, 2, T, "="),
                   lambda: convolved(X, h)),
    "specfilt_mt": ((X.shape[0] + h.size - 1, X.shape[1]), lambda T: vesk.specfilt_mt(X, h, 2, T, "="),
                    lambda: convolved(X, h)),
    "specfilt_sum_mt": ((34, 4), lambda T: vesk.specfilt_sum_mt(P3, H2, 2, T),
                        lambda: sum(convolved(P3[:, :, p], H2[:, [p]]) for p in range(2))),
    "blockput_mt": ((6, 5), lambda T: vesk.blockput_mt(T, [2, 4], [3, 4], B, 2),
                    lambda: np.pad(B, ((1, 2), (2, 1)))),
}
POSITION = {"colfilt_mt": 4, "specfilt_mt": 4, "specfilt_sum_mt": 4, "blockput_mt": 1}


@pytest.mark.parametrize("name", IN_PLACE)
def test_in_place_writes_the_callers_array_and_returns_nothing(name):
    need(name)
    shape, call, expected = IN_PLACE[name]
    T = np.zeros(shape, order="F")
    assert call(T) is None
    np.testing.assert_allclose(T, expected(), rtol=1e-10, atol=1e-12)
    # An output of a plug-in owns its memory (through the host's capsule):
    # a target in its turn, written where it is.
    if vesk.built("specfilt_mt"):
        out = vesk.specfilt_mt(np.zeros(shape, order="F"), np.ones((1, 1)), 1)
        assert out.shape == shape and out.base is not None and not out.any()
        assert call(out) is None
        np.testing.assert_allclose(out, expected(), rtol=1e-10, atol=1e-12)


def shared_targets(shape):
    """Targets whose memory other arrays hold, as numpy tells (each with the
    array that holds it too): all Fortran-ordered float64 and writable."""
    m, n = shape
    big = np.zeros((m, n + 3), order="F")
    flat = np.zeros(m * n)
    wide = np.zeros((n, m))  # C order: its transpose is column-major
    raw = bytearray(8 * m * n)
    out = vesk.specfilt_mt(np.zeros((m, n + 1), order="F"), np.ones((1, 1)), 1) \
        if vesk.built("specfilt_mt") else np.zeros((m, n + 1), order="F")
    return {
        "column block": (big[:, 1:1 + n], big),
        "reshape": (flat.reshape((m, n), order="F"), flat),
        "transpose": (wide.T, wide),
        "foreign memory": (np.frombuffer(raw).reshape((m, n), order="F"), raw),
        "view of an output": (out[:, :n], out),
    }


@pytest.mark.parametrize("name", IN_PLACE)
@pytest.mark.parametrize("kind", list(shared_targets((2, 2))))
def test_in_place_refuses_a_target_that_shares_its_memory(name, kind):
    # Written in place, such a target would change what holds it too: the
    # plug-in refuses it with its own message, and nothing changes.
    need(name)
    shape, call, _ = IN_PLACE[name]
    target, holder = shared_targets(shape)[kind]
    assert target.flags.f_contiguous and target.flags.writeable and target.dtype == np.float64
    before = np.array(holder, copy=True)
    with pytest.raises(vesk.VeskError, match=f"^Argument {POSITION[name]} shares its storage with other values "
                       r"\(a copy, a slice or reshape, a literal, a caller's argument\): make an in-place target "
                       r"with T = zeros\(\.\.\.\) or T = T \+ 0 first!$") as e:
        call(target)
    assert e.value.identifier == f"vesk:{name}:sharedTarget"
    assert np.array_equal(np.asarray(holder), before)
    # Its copy is a target of its own.
    own = np.array(target, order="F", copy=True)
    assert call(own) is None and own.any()


@pytest.mark.parametrize("name", IN_PLACE)
def test_in_place_writes_an_array_that_views_were_taken_of(name):
    # numpy keeps no record of the views of an array, so the base array of a
    # view reads as its own; the write into it is seen through its views, as
    # any write into it would be.
    need(name)
    shape, call, expected = IN_PLACE[name]
    T = np.zeros(shape, order="F")
    first_column = T[:, 0]
    address = T.ctypes.data
    assert call(T) is None
    assert T.ctypes.data == address
    np.testing.assert_allclose(T, expected(), rtol=1e-10, atol=1e-12)
    assert np.array_equal(first_column, T[:, 0])


def refused_targets(shape):
    readonly = np.zeros(shape, order="F")
    readonly.flags.writeable = False
    wide = np.zeros((shape[0] * 2, shape[1]), order="F")
    return {
        "C order": np.zeros(shape),
        "float32": np.zeros(shape, dtype=np.float32, order="F"),
        "int64": np.zeros(shape, dtype=np.int64, order="F"),
        "complex": np.zeros(shape, dtype=complex, order="F"),
        "read-only": readonly,
        "every other row": wide[::2],
        "list": np.zeros(shape).tolist(),
        "number": 0.0,
    }


@pytest.mark.parametrize("name", IN_PLACE)
@pytest.mark.parametrize("kind", list(refused_targets((2, 2))))
def test_in_place_refuses_other_targets_untouched(name, kind):
    need(name)
    shape, call, _ = IN_PLACE[name]
    target = refused_targets(shape)[kind]
    before = np.array(target, copy=True)
    with pytest.raises(vesk.VeskError, match=f"^{name}: argument {POSITION[name]} is written in place"):
        call(target)
    assert np.array_equal(np.asarray(target), before)


def test_specfilt_in_place_with_wisdom_and_mode():
    need("specfilt_mt")
    Y, wisdom = vesk.specfilt_mt(X, h, 2, nargout=2)
    T = np.ones(Y.shape, order="F")
    assert vesk.specfilt_mt(X, h, 2, T, wisdom, "+=") is None
    np.testing.assert_allclose(T, 1 + Y, rtol=1e-10, atol=1e-12)
    # The mode is kept: four inputs subtract again; '+= ' is read by its
    # beginning here.
    vesk.specfilt_mt(X, h, 2, T, "-=")
    vesk.specfilt_mt(X, h, 2, T)
    np.testing.assert_allclose(T, 1 - Y, rtol=1e-10, atol=1e-12)
    vesk.specfilt_mt(X, h, 2, T, "+= ")
    np.testing.assert_allclose(T, 1, rtol=1e-10, atol=1e-12)
    vesk.specfilt_mt(X, h, 2, T, "=")


def test_colfilt_filter_per_column_and_kept_mode():
    need("colfilt_mt")
    F = np.asfortranarray(rng.standard_normal((4, X.shape[1])))
    expected = convolved(X, F)
    np.testing.assert_allclose(vesk.colfilt_mt(X, F, 4), expected, rtol=1e-12, atol=1e-12)
    T = np.zeros(expected.shape, order="F")
    vesk.colfilt_mt(X, F, 1, T, "+=")
    vesk.colfilt_mt(X, F, 3, T)  # '+=' again: the mode is kept
    np.testing.assert_allclose(T, 2 * expected, rtol=1e-12, atol=1e-12)
    # colfilt_mt compares the mode whole; the refused call leaves T alone.
    with pytest.raises(vesk.VeskError, match="^Non-valid string in arg 5!$"):
        vesk.colfilt_mt(X, F, 1, T, "+= ")
    np.testing.assert_allclose(T, 2 * expected, rtol=1e-12, atol=1e-12)
    vesk.colfilt_mt(X, F, 1, T, "=")
    np.testing.assert_allclose(T, expected, rtol=1e-12, atol=1e-12)


def test_specfilt_sum_row_of_scales_and_blockput_from_itself():
    need("specfilt_sum_mt")
    need("blockput_mt")
    scales = np.array([[2.0, -0.5]])
    np.testing.assert_allclose(vesk.specfilt_sum_mt(P3, scales, 3), 2 * P3[:, :, 0] - 0.5 * P3[:, :, 1],
                               rtol=1e-10, atol=1e-12)
    # B may be A itself: A gets the block as it was before the call; rows
    # and columns are truncated toward zero.
    A = np.asfortranarray(np.arange(30.0).reshape(6, 5))
    before = A.copy()
    vesk.blockput_mt(A, [2.9, 4.2], [1, 5], A, 4)
    before[1:4, :] = before[0:3, :]
    assert np.array_equal(A, before)


@pytest.mark.parametrize("method, name", [("direct", "colfilt_mt"), ("fft", "specfilt_mt")])
def test_keyword_out_is_judged_by_the_callers_array(method, name):
    # vesk.convolve hands the plug-in the transpose of its row-major out: the
    # sharing is out's own. A fresh out is written in place; a row block of a
    # larger array is refused, and the larger array keeps its values.
    need(name)
    x = rng.standard_normal((3, 40))
    taps = rng.standard_normal(6)
    out = np.zeros((3, 45))
    address = out.ctypes.data
    assert vesk.convolve(x, taps, method=method, out=out) is None
    assert out.ctypes.data == address
    np.testing.assert_allclose(out, convolved(x.T, taps.reshape(-1, 1)).T, rtol=1e-10, atol=1e-12)
    big = np.full((5, 45), 7.0)
    with pytest.raises(vesk.VeskError, match="shares its storage with other values") as e:
        vesk.convolve(x, taps, method=method, out=big[1:4])
    assert e.value.identifier == f"vesk:{name}:sharedTarget"
    assert np.all(big == 7.0)
