"""Element centres of regular arrays, centred on the origin.

The rows are the element centres (x, y, z) in mm, in the order the array
plug-ins number the elements: the same arrays as the plug-ins
vesk_layout_linear and vesk_layout_matrix give.
"""

from __future__ import annotations

import numpy as np

__all__ = ["linear", "matrix"]


def _count(name: str, value: object) -> int:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        if isinstance(value, (float, np.floating)) and float(value).is_integer():
            value = int(value)
        else:
            raise TypeError(f"{name} must be a whole number, got {value!r}")
    if value < 0:
        raise ValueError(f"{name} must be at least 0, got {value}")
    return int(value)


def _pitch(name: str, value: object) -> float:
    try:
        p = float(value)  # type: ignore[arg-type]
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a number (mm), got {value!r}") from None
    if not np.isfinite(p) or p < 0:
        raise ValueError(f"{name} must be finite and not negative (mm), got {value!r}")
    return p


def _axis(n: int, pitch: float) -> np.ndarray:
    return (np.arange(n, dtype=np.float64) - (n - 1) / 2.0) * pitch


def linear(n: int, pitch: float) -> np.ndarray:
    """Centres of n elements along x at the given pitch, centred on the origin.

    Parameters
    ----------
    n : int
        Number of elements (0 gives an empty 0 x 3 array).
    pitch : float
        Distance between neighbouring centres (mm).

    Returns
    -------
    numpy.ndarray
        (n, 3) centres (x, y, z) in mm; y = z = 0.

    Examples
    --------
    >>> import vesk
    >>> vesk.layout.linear(4, 0.5)[:, 0]
    array([-0.75, -0.25,  0.25,  0.75])
    """
    n = _count("n", n)
    pitch = _pitch("pitch", pitch)
    centres = np.zeros((n, 3))
    centres[:, 0] = _axis(n, pitch)
    return centres


def matrix(nx: int, ny: int, px: float, py: float) -> np.ndarray:
    """Centres of an nx x ny matrix array in the plane z = 0, centred on the origin.

    Parameters
    ----------
    nx, ny : int
        Number of elements along x and along y.
    px, py : float
        Pitch along x and along y (mm).

    Returns
    -------
    numpy.ndarray
        (nx * ny, 3) centres in mm; x runs fastest (element k lies in
        column k % nx and row k // nx).

    Examples
    --------
    >>> import vesk
    >>> vesk.layout.matrix(2, 2, 1.0, 2.0)
    array([[-0.5, -1. ,  0. ],
           [ 0.5, -1. ,  0. ],
           [-0.5,  1. ,  0. ],
           [ 0.5,  1. ,  0. ]])
    """
    nx, ny = _count("nx", nx), _count("ny", ny)
    px, py = _pitch("px", px), _pitch("py", py)
    x, y = np.meshgrid(_axis(nx, px), _axis(ny, py))
    centres = np.zeros((nx * ny, 3))
    centres[:, 0] = x.ravel()
    centres[:, 1] = y.ravel()
    return centres
