"""Python values to the real doubles the plug-ins read, each refusal naming
the Python parameter it concerns."""

from __future__ import annotations

from typing import Any

import numpy as np

_EXACT = 2.0**53  # integers up to this magnitude are doubles without loss


def real_array(name: str, value: Any) -> np.ndarray:
    """value as a float64 array: floats as they are, integers and booleans
    converted (they convert without loss), anything else refused."""
    if isinstance(value, str):
        raise TypeError(f"{name} must be real numbers, got the text {value!r}")
    try:
        a = np.asarray(value)
    except (TypeError, ValueError) as e:
        raise TypeError(f"{name} must be real numbers, got {type(value).__name__} ({e})") from None
    kind = a.dtype.kind
    if kind == "f":
        return a.astype(np.float64, copy=False)
    if kind == "b":
        return a.astype(np.float64)
    if kind in "iu":
        if a.size and np.abs(a.astype(np.float64)).max() > _EXACT:
            raise ValueError(f"{name} holds integers beyond 2**53, which float64 cannot hold exactly")
        return a.astype(np.float64)
    if kind == "c":
        raise TypeError(f"{name} must be real numbers, got a complex array (dtype {a.dtype}); "
                        f"pass its real part (numpy.real) or its magnitude (numpy.abs)")
    raise TypeError(f"{name} must be real numbers, got {type(value).__name__} of numpy dtype {a.dtype}")


def real(name: str, value: Any) -> float:
    """value as one float."""
    a = real_array(name, value)
    if a.size != 1:
        raise ValueError(f"{name} must be a single number, got {a.size} values (shape {a.shape})")
    return float(a.reshape(-1)[0])


def points(name: str, value: Any) -> np.ndarray:
    """(n, 3) points in mm; a single point (3,) becomes (1, 3)."""
    a = real_array(name, value)
    if a.ndim == 1 and a.size == 3:
        a = a.reshape(1, 3)
    if a.ndim != 2 or a.shape[1] != 3:
        raise ValueError(f"{name} must be an (n, 3) array of x, y, z in mm, got shape {a.shape}")
    return a


def per_point(name: str, value: Any, n: int) -> Any:
    """A scalar, or one value per point (as a flat float64 array)."""
    a = real_array(name, value)
    if a.size == 1:
        return float(a.reshape(-1)[0])
    if a.size != n:
        raise ValueError(f"{name} must be one value or one per point ({n} points), got {a.size} values")
    return a.reshape(-1)


def whole(name: str, value: Any, low: int = 0) -> int:
    """A whole number of at least low (numpy integers and integral floats too)."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be a whole number, got {value!r}")
    if isinstance(value, (int, np.integer)):
        v = int(value)
    else:
        try:
            f = float(value)
        except (TypeError, ValueError):
            raise TypeError(f"{name} must be a whole number, got {value!r}") from None
        if not f.is_integer():
            raise ValueError(f"{name} must be a whole number, got {value!r}")
        v = int(f)
    if v < low:
        raise ValueError(f"{name} must be at least {low}, got {v}")
    return v


def text(name: str, value: Any, choices: tuple[str, ...]) -> str:
    if not isinstance(value, str):
        raise TypeError(f"{name} must be one of {', '.join(map(repr, choices))}, got {value!r}")
    if value not in choices:
        raise ValueError(f"{name} must be one of {', '.join(map(repr, choices))}, got {value!r}")
    return value


def describe(value: Any) -> str:
    """A short account of a value for a message."""
    if isinstance(value, (str, int, float, bool)) or value is None:
        return repr(value)
    if isinstance(value, tuple) and any(isinstance(v, str) for v in value):  # ('tukey', 0.3)
        return repr(value)
    try:
        a = np.asarray(value)
    except Exception:
        return type(value).__name__
    if a.size <= 4:
        return repr(a.tolist())
    return f"an array of shape {a.shape}"
