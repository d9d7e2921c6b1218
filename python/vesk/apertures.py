"""Transducers and arrays as Python objects: apertures.

An aperture is what an SIR plug-in computes the response of: its kind (the
plug-in's name without ``vesk_``), its geometry and drive inputs in the
plug-in's own order (``args``) and the surface steps ``step = (dx, dy)`` in
mm. The objects only hold and name those inputs; the plug-ins check them, and
a refusal names the Python parameter (see vesk.api).

Focusing, steering and apodization of the arrays are objects too:
``Focus('xy', depth=30)``, ``Steer(theta=15)``, ``Apodization('gauss', p=2)``
or an array of weights.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Optional, Sequence, Tuple, Union

import numpy as np

from . import _convert

__all__ = ["Aperture", "Focus", "Steer", "Apodization", "Plate", "Disc", "Strip", "FocusedPlate",
           "FocusedDisc", "BowlIn", "BowlOut", "TubeIn", "TubeOut", "ArrayOfPlates", "ArrayOfDiscs",
           "AnnularArray", "ArrayOfTubesIn", "ArrayOfTubesOut"]

Step = Tuple[float, float]
ArrayLike = Any


def _step(step: Sequence[float]) -> Step:
    s = _convert.real_array("step", step).reshape(-1)
    if s.size != 2:
        raise ValueError(f"step must be (dx, dy) in mm, got {s.size} values")
    return (float(s[0]), float(s[1]))


@dataclass(frozen=True)
class Focus:
    """Focusing law of an array or a focused piston.

    Parameters
    ----------
    method : str
        'off', 'x', 'y', 'xy', 'x+y' (pistons and arrays), 'on' (annular
        arrays) or 'ud' (one delay per element, in us).
    depth : float
        Focal depth F (mm), for every method but 'off' and 'ud'.
    delays : array_like, optional
        The 'ud' delays (us), one per element; giving them implies 'ud'.

    Examples
    --------
    >>> import vesk
    >>> vesk.Focus('xy', depth=30).method
    'xy'
    >>> vesk.Focus(delays=[0.0, 0.1]).method
    'ud'
    """

    method: str = "xy"
    depth: float = 0.0
    delays: Optional[ArrayLike] = None

    def __init__(self, method: Optional[str] = None, depth: float = 0.0, delays: Optional[ArrayLike] = None):
        if method is None:
            method = "ud" if delays is not None else "xy"
        if not isinstance(method, str):
            raise TypeError(f"Focus method must be a str such as 'xy', got {method!r}")
        if method == "ud" and delays is None:
            raise ValueError("Focus('ud') needs delays=, one per element (us)")
        object.__setattr__(self, "method", method)
        object.__setattr__(self, "depth", _convert.real("Focus depth", depth))
        object.__setattr__(self, "delays", None if delays is None else _convert.real_array("Focus delays", delays))

    def _focal(self) -> Any:
        return self.delays if self.method == "ud" else self.depth


@dataclass(frozen=True)
class Steer:
    """Beam steering of an array: theta drives x, phi drives y (degrees).

    Parameters
    ----------
    theta, phi : float
        Steering angles in degrees.
    method : str, optional
        'off', 'x', 'y' or 'xy'; by default 'x' when only theta is given,
        'y' when only phi is, 'xy' when both are and 'off' when neither.

    Examples
    --------
    >>> import vesk
    >>> vesk.Steer(theta=15).method
    'x'
    """

    theta: float = 0.0
    phi: float = 0.0
    method: str = "off"

    def __init__(self, theta: float = 0.0, phi: float = 0.0, method: Optional[str] = None):
        theta = _convert.real("Steer theta", theta)
        phi = _convert.real("Steer phi", phi)
        if method is None:
            method = {(False, False): "off", (True, False): "x", (False, True): "y"}.get(
                (theta != 0.0, phi != 0.0), "xy")
        if not isinstance(method, str):
            raise TypeError(f"Steer method must be a str such as 'x', got {method!r}")
        object.__setattr__(self, "theta", theta)
        object.__setattr__(self, "phi", phi)
        object.__setattr__(self, "method", method)


@dataclass(frozen=True)
class Apodization:
    """Apodization (element weights) of an array.

    Parameters
    ----------
    method : str or array_like
        'triangle', 'gauss', 'raised', 'simply', 'clamped', 'off', or the
        weights themselves (one per element), which means 'ud'.
    p : float
        The parameter of 'gauss' (exp(-p r^2 / rmax^2)) and 'raised'
        (p + cos(pi r / rmax)).

    Examples
    --------
    >>> import vesk
    >>> vesk.Apodization('gauss', p=2).method
    'gauss'
    >>> vesk.Apodization([1, 0.5]).weights
    array([1. , 0.5])
    """

    method: str = "off"
    p: float = 0.0
    weights: Optional[np.ndarray] = field(default=None, compare=False)

    def __init__(self, method: Union[str, ArrayLike] = "off", p: float = 0.0):
        weights = None
        if not isinstance(method, str):
            weights = _convert.real_array("apodization weights", method).reshape(-1)
            method = "ud"
        elif method == "ud":
            raise ValueError("Apodization('ud') takes the weights themselves: Apodization([w0, w1, ...])")
        object.__setattr__(self, "method", method)
        object.__setattr__(self, "p", _convert.real("Apodization p", p))
        object.__setattr__(self, "weights", weights)


def _focus(focus: Optional[Union[Focus, str]]) -> Focus:
    if focus is None:
        return Focus("off")
    if isinstance(focus, str):
        return Focus(focus)
    if not isinstance(focus, Focus):
        raise TypeError(f"focus must be a vesk.Focus (e.g. vesk.Focus('xy', depth=30)) or None, got {focus!r}")
    return focus


def _steer(steer: Optional[Steer]) -> Steer:
    if steer is None:
        return Steer()
    if not isinstance(steer, Steer):
        raise TypeError(f"steer must be a vesk.Steer (e.g. vesk.Steer(theta=15)) or None, got {steer!r}")
    return steer


def _apodization(apodization: Optional[Union[Apodization, str, ArrayLike]]) -> Apodization:
    if apodization is None:
        return Apodization()
    if isinstance(apodization, Apodization):
        return apodization
    return Apodization(apodization)


class Aperture:
    """A transducer or array: kind, args (plug-in order) and step.

    ``kind`` names the SIR plug-in (``vesk_`` + kind), ``args`` holds its
    geometry and drive inputs (all but the points, sampling, start times,
    material, thread count and level) in its own order, ``step`` the
    surface steps (dx, dy) in mm. ``names`` gives the Python name of each
    entry of args, for messages. ``split`` is the number of args that come
    before the sampling input in the plug-in's argument list.
    """

    kind: str = ""
    split: int = 1
    names: Tuple[str, ...] = ()

    def __init__(self, args: Tuple[Any, ...], step: Sequence[float]):
        self.args = tuple(args)
        self.step = _step(step)

    def struct(self) -> dict:
        """The aperture as the field plug-ins read it: {kind, args, step}."""
        import vesk

        return {"kind": self.kind, "args": vesk.Cell(self.args), "step": np.array(self.step)}

    def __repr__(self) -> str:
        shown = ", ".join(f"{n}={_convert.describe(a)}" for n, a in zip(self.names, self.args))
        return f"vesk.{type(self).__name__}({shown}, step={self.step})"

    def __eq__(self, other: object) -> bool:
        if type(other) is not type(self):
            return NotImplemented
        return self.step == other.step and len(self.args) == len(other.args) and all(
            _same(a, b) for a, b in zip(self.args, other.args))

    __hash__ = None  # type: ignore[assignment]


def _same(a: Any, b: Any) -> bool:
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    return np.array_equal(np.asarray(a), np.asarray(b))


def _pair(name: str, a: float, b: float) -> np.ndarray:
    return np.array([_convert.real(name[0], a), _convert.real(name[1], b)])


class Plate(Aperture):
    """Rectangular piston in z = 0, centred on the origin (plug-in vesk_plate).

    Parameters
    ----------
    a, b : float
        Sides along x and y (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.Plate(10, 10, step=(0.05, 0.05)).kind
    'plate'
    """

    kind = "plate"
    names = ("(a, b)",)

    def __init__(self, a: float, b: float, step: Sequence[float] = (0.05, 0.05)):
        super().__init__((_pair("ab", a, b),), step)


class Disc(Aperture):
    """Circular piston in z = 0, centred on the origin (plug-in vesk_disc).

    Parameters
    ----------
    radius : float
        Radius (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.Disc(5).args
    (5.0,)
    """

    kind = "disc"
    names = ("radius",)

    def __init__(self, radius: float, step: Sequence[float] = (0.05, 0.05)):
        super().__init__((_convert.real("radius", radius),), step)


class Strip(Aperture):
    """Line source of the given length on the x axis (plug-in vesk_strip);
    each surface element is dx long and has the area dx * dy.

    Parameters
    ----------
    length : float
        Length along x (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.Strip(10).kind
    'strip'
    """

    kind = "strip"
    names = ("length",)

    def __init__(self, length: float, step: Sequence[float] = (0.05, 0.05)):
        super().__init__((_convert.real("length", length),), step)


class FocusedPlate(Aperture):
    """Rectangular piston whose surface fires with focusing delays (vesk_plate_foc).

    Parameters
    ----------
    a, b : float
        Sides along x and y (mm).
    focus : vesk.Focus
        Method 'off', 'x', 'y', 'xy' or 'x+y' and the focal depth (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.FocusedPlate(10, 10, vesk.Focus('xy', depth=40)).args[1:]
    ('xy', 40.0)
    """

    kind = "plate_foc"
    names = ("(a, b)", "focus", "focus")

    def __init__(self, a: float, b: float, focus: Focus, step: Sequence[float] = (0.05, 0.05)):
        f = _focus(focus)
        super().__init__((_pair("ab", a, b), f.method, f._focal()), step)


class FocusedDisc(Aperture):
    """Circular piston whose surface fires with focusing delays (vesk_disc_foc).

    Parameters
    ----------
    radius : float
        Radius (mm).
    focus : vesk.Focus
        Method 'off', 'x', 'y', 'xy' or 'x+y' and the focal depth (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.FocusedDisc(5, vesk.Focus('xy', depth=40)).kind
    'disc_foc'
    """

    kind = "disc_foc"
    names = ("radius", "focus", "focus")

    def __init__(self, radius: float, focus: Focus, step: Sequence[float] = (0.05, 0.05)):
        f = _focus(focus)
        super().__init__((_convert.real("radius", radius), f.method, f._focal()), step)


class BowlIn(Aperture):
    """Concave spherical shell, vertex at the origin, focus at z = curvature
    (plug-in vesk_bowl_in).

    Parameters
    ----------
    radius : float
        Radius of its projection on z = 0 (mm).
    curvature : float
        Radius of curvature Rc (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm, over the projected disc.

    Examples
    --------
    >>> import vesk
    >>> vesk.BowlIn(10, 50).args[0]
    array([10., 50.])
    """

    kind = "bowl_in"
    names = ("(radius, curvature)",)

    def __init__(self, radius: float, curvature: float, step: Sequence[float] = (0.05, 0.05)):
        super().__init__((_pair(("radius", "curvature"), radius, curvature),), step)


class BowlOut(BowlIn):
    """Convex spherical shell, centre of curvature at z = -curvature (vesk_bowl_out).

    Parameters
    ----------
    radius : float
        Radius of its projection on z = 0 (mm).
    curvature : float
        Radius of curvature Rc (mm).
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.BowlOut(10, 50).kind
    'bowl_out'
    """

    kind = "bowl_out"


def _triple(names: Tuple[str, str, str], *values: float) -> np.ndarray:
    return np.array([_convert.real(n, v) for n, v in zip(names, values)])


class TubeIn(Aperture):
    """Concave strip of a cylinder, axis along x, focal line y = 0, z = radius
    (plug-in vesk_tube_in).

    Parameters
    ----------
    length : float
        Length a along the axis (mm).
    width : float
        Chord width b across the axis (mm), at most 2 * radius.
    radius : float
        Radius R of the cylinder (mm).
    step : (float, float)
        Steps (dx along the axis, dy along the arc) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.TubeIn(10, 5, 30).args[0]
    array([10.,  5., 30.])
    """

    kind = "tube_in"
    names = ("(length, width, radius)",)

    def __init__(self, length: float, width: float, radius: float, step: Sequence[float] = (0.05, 0.05)):
        super().__init__((_triple(("length", "width", "radius"), length, width, radius),), step)


class TubeOut(TubeIn):
    """Convex strip of a cylinder, axis along x at z = -radius (vesk_tube_out).

    Parameters
    ----------
    length, width, radius : float
        Length along the axis, chord width and cylinder radius (mm).
    step : (float, float)
        Steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.TubeOut(10, 5, 30).kind
    'tube_out'
    """

    kind = "tube_out"


def _centres(centres: ArrayLike) -> np.ndarray:
    c = _convert.real_array("centres", centres)
    if c.ndim == 1 and c.size == 3:
        c = c.reshape(1, 3)
    if c.ndim != 2 or c.shape[1] != 3:
        raise ValueError(f"centres must be an (elements, 3) array of x, y, z in mm, got shape {c.shape}")
    return c


class _Array(Aperture):
    split = 2
    names = ("geometry", "centres", "focus", "focus", "steer", "steer", "apodization", "apodization",
             "apodization")

    def __init__(self, geometry: Any, centres: ArrayLike, focus: Optional[Focus], steer: Optional[Steer],
                 apodization: Any, step: Sequence[float]):
        f, s, w = _focus(focus), _steer(steer), _apodization(apodization)
        weights = w.weights if w.weights is not None else np.zeros((0, 0))
        super().__init__((geometry, _centres(centres), f.method, f._focal(), s.method,
                          np.array([s.theta, s.phi]), w.method, weights, w.p), step)

    @property
    def centres(self) -> np.ndarray:
        return self.args[1]


class ArrayOfPlates(_Array):
    """Array of rectangular elements a x b at the given centres (vesk_set_plate).

    Parameters
    ----------
    a, b : float
        Sides of each element along x and y (mm).
    centres : array_like
        (elements, 3) element centres in mm, e.g. vesk.layout.linear(64, 0.3).
    focus : vesk.Focus, optional
        'off' (None), 'x', 'y', 'xy', 'x+y' with a depth, or 'ud' delays.
    steer : vesk.Steer, optional
        Steering angles; None is no steering.
    apodization : vesk.Apodization or array_like, optional
        A window law, or one weight per element; None is no apodization.
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> ap = vesk.ArrayOfPlates(0.25, 5, vesk.layout.linear(8, 0.3), focus=vesk.Focus('x', depth=20),
    ...                         steer=vesk.Steer(theta=10), apodization=vesk.Apodization('gauss', p=2))
    >>> ap.kind, ap.centres.shape
    ('set_plate', (8, 3))
    """

    kind = "set_plate"
    names = ("(a, b)",) + _Array.names[1:]

    def __init__(self, a: float, b: float, centres: ArrayLike, focus: Optional[Focus] = None,
                 steer: Optional[Steer] = None, apodization: Any = None, step: Sequence[float] = (0.05, 0.05)):
        super().__init__(_pair("ab", a, b), centres, focus, steer, apodization, step)


class ArrayOfDiscs(_Array):
    """Array of circular elements in z = 0 (vesk_set_disc).

    Parameters
    ----------
    radius : float
        Radius of each element (mm).
    centres : array_like
        (elements, 3) centres in mm (z is not used: every disc lies in z = 0).
    focus, steer, apodization :
        As for vesk.ArrayOfPlates.
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.ArrayOfDiscs(1, vesk.layout.matrix(2, 2, 3, 3)).kind
    'set_disc'
    """

    kind = "set_disc"
    names = ("radius",) + _Array.names[1:]

    def __init__(self, radius: float, centres: ArrayLike, focus: Optional[Focus] = None,
                 steer: Optional[Steer] = None, apodization: Any = None, step: Sequence[float] = (0.05, 0.05)):
        super().__init__(_convert.real("radius", radius), centres, focus, steer, apodization, step)


class ArrayOfTubesIn(_Array):
    """Array of concave cylindrical strips, axis along x (vesk_set_tube_in).

    Parameters
    ----------
    length, width, radius : float
        Length along the axis, chord width and cylinder radius of each element (mm).
    centres : array_like
        (elements, 3) centres in mm.
    focus, steer, apodization :
        As for vesk.ArrayOfPlates.
    step : (float, float)
        Steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.ArrayOfTubesIn(0.25, 5, 30, vesk.layout.linear(4, 0.3)).kind
    'set_tube_in'
    """

    kind = "set_tube_in"
    names = ("(length, width, radius)",) + _Array.names[1:]

    def __init__(self, length: float, width: float, radius: float, centres: ArrayLike,
                 focus: Optional[Focus] = None, steer: Optional[Steer] = None, apodization: Any = None,
                 step: Sequence[float] = (0.05, 0.05)):
        super().__init__(_triple(("length", "width", "radius"), length, width, radius), centres, focus, steer,
                         apodization, step)


class ArrayOfTubesOut(ArrayOfTubesIn):
    """Array of convex cylindrical strips (vesk_set_tube_out).

    Parameters
    ----------
    length, width, radius, centres, focus, steer, apodization, step :
        As for vesk.ArrayOfTubesIn.

    Examples
    --------
    >>> import vesk
    >>> vesk.ArrayOfTubesOut(0.25, 5, 30, vesk.layout.linear(4, 0.3)).kind
    'set_tube_out'
    """

    kind = "set_tube_out"


class AnnularArray(Aperture):
    """Annular array in z = 0: a central disc and rings (vesk_set_rings).

    Parameters
    ----------
    radii : array_like
        [r0, r1 inner, r1 outer, r2 inner, r2 outer, ...] in mm.
    focus : vesk.Focus, optional
        Focus('on', depth=F), 'ud' delays (one per radius), or None (off).
    apodization : vesk.Apodization or array_like, optional
        A window law or one weight per radius; None is none.
    step : (float, float)
        Surface steps (dx, dy) in mm.

    Examples
    --------
    >>> import vesk
    >>> vesk.AnnularArray([2, 2.2, 4], focus=vesk.Focus('on', depth=40)).args[1:3]
    ('on', 40.0)
    """

    kind = "set_rings"
    names = ("radii", "focus", "focus", "apodization", "apodization", "apodization")

    def __init__(self, radii: ArrayLike, focus: Optional[Focus] = None, apodization: Any = None,
                 step: Sequence[float] = (0.05, 0.05)):
        f, w = _focus(focus), _apodization(apodization)
        weights = w.weights if w.weights is not None else np.zeros((0, 0))
        r = _convert.real_array("radii", radii).reshape(-1)
        super().__init__((r, f.method, f._focal(), w.method, weights, w.p), step)
