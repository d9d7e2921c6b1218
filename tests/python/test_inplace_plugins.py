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
