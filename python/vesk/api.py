"""vesk in Python terms: keyword arguments with defaults, apertures as
objects, results as (points, samples) arrays.

Each function calls one plug-in through the embedded host. Its result is a
C-contiguous view of what the plug-in wrote (the nt x No column-major matrix
seen as No x nt), not a copy. A refusal by the plug-in raises
ParameterError (a VeskError) that names the Python parameter; the plug-in's
own text stays in ``plugin_message``.
"""

from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np

import vesk as _vesk_package

from . import _convert
from .apertures import (AnnularArray, Aperture, Apodization, Disc, Focus, Plate, Steer, _apodization, _Array, _focus,
                        _steer)

__all__ = ["ParameterError", "Result", "EchoResult", "sir", "pressure", "echo", "cw", "sir_exact", "loss",
           "delay_sum", "delay_sum_array", "saft", "tfm", "das_pw", "convolve", "convolve_pages", "taper",
           "cpu_count"]

Level = str
ArrayLike = Any
_LEVELS = ("stop", "warn", "ignore")
_STATUS = {"stop": 0, "warn": -2, "ignore": -3}


class ParameterError(_vesk_package.VeskError):
    """A plug-in refused a value: the message names the Python parameter.

    Attributes
    ----------
    parameter : str or None
        The Python parameter concerned (None when the message names none).
    plugin_message : str
        The plug-in's own message, unchanged.
    identifier : str or None
        The plug-in's error identifier "vesk:NAME:reason", where the host
        reports one.
    plugin : str
        The plug-in that was called.
    """

    def __init__(self, message: str, console: str = "", plugin_message: str = "", identifier: Optional[str] = None,
                 parameter: Optional[str] = None, plugin: str = ""):
        super().__init__(message, console, identifier or "")
        self.plugin_message = plugin_message
        self.identifier = identifier
        self.parameter = parameter
        self.plugin = plugin

    def __reduce__(self):  # travels back from Dask workers whole
        return (type(self), (self.message, self.console, self.plugin_message, self.identifier, self.parameter,
                             self.plugin))


@dataclass
class Result:
    """A result with more than one output.

    Attributes
    ----------
    data : numpy.ndarray
        (points, samples): row i is the signal of point i.
    t0 : numpy.ndarray
        (points,) time of each row's first sample (us).
    dt : float
        Sampling interval (us).
    status : int
        0, or -2 ('warn') / -3 ('ignore') when contributions fell outside
        the window.
    """

    data: np.ndarray
    t0: np.ndarray
    dt: float
    status: int = 0

    @property
    def time(self) -> np.ndarray:
        """(points, samples) sample times in us: t0[i] + n * dt."""
        return self.t0[:, None] + self.dt * np.arange(self.data.shape[1])

    def __array__(self, dtype=None):  # np.asarray(result) is its data
        return self.data if dtype is None else self.data.astype(dtype)


@dataclass
class EchoResult:
    """A pulse-echo signal: every row on one time axis.

    Attributes
    ----------
    data : numpy.ndarray
        (columns, samples): one row for the receive aperture, or one per
        element of it (each=True).
    t0 : float
        Time of the first sample of every row (us).
    dt : float
        Sampling interval (us).
    """

    data: np.ndarray
    t0: float
    dt: float

    @property
    def time(self) -> np.ndarray:
        """(samples,) sample times in us: t0 + n * dt."""
        return self.t0 + self.dt * np.arange(self.data.shape[1])

    def __array__(self, dtype=None):  # np.asarray(result) is its data
        return self.data if dtype is None else self.data.astype(dtype)


def cpu_count() -> int:
    """The cores this process may run on: what threads=None uses."""
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


# ---------------------------------------------------------------------------
# One plug-in call, with its inputs named.

class _Inputs:
    """The plug-in's inputs in order, each with the Python parameter it comes
    from, and the Python values (for messages)."""

    def __init__(self, function: str):
        self.function = function
        self.values: List[Any] = []
        self.names: List[str] = []
        self.python: Dict[str, Any] = {}
        self.aperture: Optional[Aperture] = None
        self.target_owner: Optional[np.ndarray] = None  # the caller's array an in-place target views

    def add(self, name: str, value: Any, shown: Any = None) -> None:
        self.values.append(value)
        self.names.append(name)
        self.python.setdefault(name, value if shown is None else shown)


# Parts of a packed input named in a message ("Argument 3: dx must be ..."),
# and the Python parameter each is.
_PART = {"dx": "step", "dy": "step", "dx*dy": "step", "dt": "dt", "v": "v", "cp": "cp", "alpha": "alpha",
         "rho0": "rho", "f0": "f0"}
_POSITION = re.compile(r"\b[Aa]rg(?:ument)? (\d+)")
_CPUS = re.compile(r"^Argument \d+ must be larger or equal to 1 \(min number of CPUs\)!$")
_PART_MESSAGE = re.compile(r"^Argument \d+: (\S+) (.*?)!?$")
_APERTURE = re.compile(r"^aperture \((\w+)\): (.*)$", re.S)
_METHOD = re.compile(r"^Unknown (focusing|beamsteering|apodization|error)(?:\s+(?:method|level))?\s*!?$")
_METHOD_PARAM = {"focusing": "focus", "beamsteering": "steer", "apodization": "apodization", "error": "level"}
# The imaging plug-ins name an input in brackets ("Argument 4 (dt) must be
# ...") and their options by field ("Option fnumber must be ...").
_NAMED = re.compile(r"^Argument \d+ \([^)]+\)(:?) (.*?)!?$")
_OPTION = re.compile(r"^Option (\w+) (.*?)!?$")
_OPTION_PARAM = {"cpus": "threads", "ratio": "window"}
_CHOICES = {"focus": "'off', 'x', 'y', 'xy', 'x+y', 'ud' (arrays), 'on' (annular arrays)",
            "steer": "'off', 'x', 'y', 'xy'",
            "apodization": "'off', 'triangle', 'gauss', 'raised', 'simply', 'clamped', or the weights",
            "level": "'stop', 'warn', 'ignore'"}


def _method_of(inputs: _Inputs, param: str) -> Any:
    for n, v in zip(inputs.names, inputs.values):
        if n == param and isinstance(v, str):
            return v
    return inputs.python.get(param)


def _rephrase(inputs: _Inputs, plugin: str, message: str, console: str) -> Tuple[str, Optional[str]]:
    """(the message in Python terms, the parameter it concerns)."""
    text = message.strip()
    fn = inputs.function
    if text == "" or text.startswith("SIR out of bounds"):
        first = next((ln for ln in console.splitlines() if "out of bounds" in ln), text)
        return (f"{fn}: a contribution fell outside the time window with level='stop' ({first.strip()}); "
                "move delay earlier, make nt larger, or pass level='warn' or 'ignore'"), "level"
    m = _APERTURE.match(text)
    if m and inputs.aperture is not None:
        # The field plug-ins refuse an aperture with its SIR plug-in's own message.
        sir_inputs = _sir_inputs(fn, np.zeros((0, 3)), inputs.aperture, 1.0, 0, 0.0, 1.0, 1.0, 0.0)[0]
        text, param = _rephrase(sir_inputs, m.group(1), m.group(2), console)
        return (text if param is None else f"aperture: {text}"), "aperture"
    m = _METHOD.match(text)
    if m:
        param = _METHOD_PARAM[m.group(1)]
        return (f"{param} must be one of {_CHOICES[param]}, got {_method_of(inputs, param)!r}"), param
    if text == "CTRL-C pressed!":
        return text, None
    m = _OPTION.match(text)
    if m:
        option, rest = m.group(1), m.group(2)
        param = _OPTION_PARAM.get(option, option)
        value = inputs.python.get(param)
        if option == "cpus" and rest.startswith("must be larger or equal to 1"):
            return f"threads must be at least 1, got {_convert.describe(value)}", param
        subject = option if option == param else f"{param}: {option}"
        return f"{subject} {rest}, got {param}={_convert.describe(value)}", param
    # A message may name its input only in the console line before it.
    position = _POSITION.search(text) or _POSITION.search(console)
    if position is None or not 1 <= int(position.group(1)) <= len(inputs.names):
        return f"{fn}: {text}", None
    param = inputs.names[int(position.group(1)) - 1]
    value = inputs.python.get(param)
    if _CPUS.match(text):
        return f"{param} must be at least 1, got {_convert.describe(value)}", param
    m = _PART_MESSAGE.match(text)
    if m:
        part, rest = m.group(1), m.group(2)
        if part == "the" and rest.startswith("number of samples"):
            return f"nt {rest[len('number of samples '):]}, got {_convert.describe(inputs.python.get('nt'))}", "nt"
        param = _PART.get(part, param)
        value = inputs.python.get(param, value)
        subject = part if part == param else f"{param}: {part}"
        return f"{subject} {rest}, got {param}={_convert.describe(value)}", param
    m = _NAMED.match(text)
    if m:
        if m.group(1):  # "(data): its columns must match ...": a relation, not one value
            return f"{param}: {m.group(2)}", param
        return f"{param} {m.group(2)}, got {param}={_convert.describe(value)}", param
    return f"{param}: {text} (input {position.group(1)} of {plugin})", param


def _invoke(name: str, inputs: _Inputs, nargout: int = 1) -> List[Any]:
    """Calls plug-in NAME with the inputs; gives its outputs (a list).
    Warnings and console text as for vesk.call; a refusal raises
    ParameterError in Python terms."""
    ok, message, outputs, console, _, identifier = _vesk_package._run(_vesk_package.plugin_file(name), name,
                                                                      inputs.values, nargout, inputs.target_owner)
    if not ok:
        _vesk_package._print(console)
        if message == _vesk_package._INTERRUPTED:
            raise KeyboardInterrupt(message.strip())
        text, param = _rephrase(inputs, name, message, console)
        raise ParameterError(text, console, message, identifier, param, name)
    reports, other = _vesk_package._split_console(console)
    _vesk_package._print(other)
    if reports:
        _vesk_package._warn(name, len(reports), reports[:5], stacklevel=3)
    return list(outputs)


def _rows(matrix: np.ndarray) -> np.ndarray:
    """The nt x No column-major output seen as No x nt rows: a view."""
    return matrix.T


def _status(outputs: List[Any]) -> int:
    return int(outputs[1].reshape(-1)[0]) if len(outputs) > 1 else 0


def _threads(threads: Optional[int]) -> Any:
    if threads is None:
        return cpu_count()
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, (int, np.integer, float, np.floating)):
        raise TypeError(f"threads must be a whole number or None (all cores), got {threads!r}")
    return threads


def _level(level: Any) -> Any:
    if not isinstance(level, str):
        raise TypeError(f"level must be one of {_CHOICES['level']}, got {level!r}")
    return level


# ---------------------------------------------------------------------------
# Spatial impulse responses.

def _add_sampling(inputs: _Inputs, dt: float, nt: int, delay: Any, count: int) -> None:
    """[dt nt] and the start times (one, or one per point of count), as the
    exact, loss and delay-and-sum plug-ins read them."""
    inputs.add("dt", np.array([_convert.real("dt", dt), _convert.whole("nt", nt)]), dt)
    inputs.python["nt"] = nt
    inputs.add("delay", _convert.per_point("delay", delay, count))


def _sir_inputs(function: str, points: ArrayLike, aperture: Aperture, dt: float, nt: int, delay: Any, v: float,
                cp: float, alpha: float) -> Tuple[_Inputs, np.ndarray]:
    if not isinstance(aperture, Aperture):
        raise TypeError(f"aperture must be a vesk aperture such as vesk.Plate(10, 10), got {aperture!r}")
    P = _convert.points("points", points)
    inputs = _Inputs(function)
    inputs.add("points", P)
    for k in range(aperture.split):
        inputs.add(aperture.names[k], aperture.args[k])
    dt_ = _convert.real("dt", dt)
    nt_ = _convert.whole("nt", nt)
    inputs.add("step", np.array([aperture.step[0], aperture.step[1], dt_, nt_]), aperture.step)
    inputs.python.update(dt=dt, nt=nt)
    inputs.add("delay", _convert.per_point("delay", delay, P.shape[0]))
    inputs.add("material", np.array([_convert.real("v", v), _convert.real("cp", cp), _convert.real("alpha", alpha)]))
    inputs.python.update(v=v, cp=cp, alpha=alpha)
    for k in range(aperture.split, len(aperture.args)):
        inputs.add(aperture.names[k], aperture.args[k])
    return inputs, P


def sir(points: ArrayLike, aperture: Aperture, *, dt: float, nt: int, delay: Union[float, ArrayLike] = 0.0,
        v: float = 1.0, cp: float = 1500.0, alpha: float = 0.0, level: Level = "stop",
        threads: Optional[int] = None, full: bool = False) -> Union[np.ndarray, Result]:
    """Spatial impulse response of an aperture, by discrete representation.

    Parameters
    ----------
    points : array_like
        (points, 3) observation points x, y, z (mm).
    aperture : vesk.Aperture
        The transducer or array, e.g. vesk.Plate(10, 10, step=(0.05, 0.05)).
    dt : float
        Sampling interval (us).
    nt : int
        Samples per response.
    delay : float or array_like
        Time of the first sample (us): one value, or one per point.
    v : float
        Normal velocity of the surface (m/s); the result is v times the SIR.
    cp : float
        Sound speed (m/s).
    alpha : float
        Attenuation (dB/(cm MHz)); 0 is lossless.
    level : {'stop', 'warn', 'ignore'}
        What a contribution outside the window does: raise, warn
        (vesk.VeskWarning) or nothing.
    threads : int, optional
        Worker threads; None uses every core; 1 runs the serial plug-in.
    full : bool
        Give a vesk.Result (data, t0, time, status) instead of the array.

    Returns
    -------
    numpy.ndarray or vesk.Result
        (points, nt) responses in (m/s)^2, row i for point i, sample n at
        delay[i] + n * dt: a C-contiguous view of the plug-in's output.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> h = vesk.sir([[0, 0, 50]], vesk.Plate(10, 10), dt=0.025, nt=600, delay=32)
    >>> h.shape
    (1, 600)
    >>> bool(abs(h.max() - 1500) < 5)  # the plateau v * cp on the axis
    True
    """
    function = "vesk.sir"
    inputs, P = _sir_inputs(function, points, aperture, dt, nt, delay, v, cp, alpha)
    name = "vesk_" + aperture.kind
    if threads is None or threads != 1:
        name += "_mt"
        inputs.add("threads", _threads(threads))
    inputs.add("level", _level(level))
    outputs = _invoke(name, inputs, 2 if full else 1)
    H = _rows(outputs[0])
    if not full:
        return H
    t0 = np.broadcast_to(np.asarray(inputs.values[inputs.names.index("delay")], dtype=float), (P.shape[0],))
    return Result(H, np.array(t0), float(dt), _status(outputs))


def pressure(points: ArrayLike, aperture: Aperture, v: ArrayLike, *, dt: float, rho: float = 1000.0,
             cp: float = 1500.0, alpha: float = 0.0, window: Optional[Tuple[float, int]] = None,
             threads: Optional[int] = None) -> Result:
    """Pressure at each point of a baffled aperture whose surface moves with velocity v(t).

    p = rho * (D v * h): h the aperture's SIR at the point (vesk.sir with
    v=1), D the backward difference, * the discrete convolution times dt
    (dt in seconds).

    Parameters
    ----------
    points : array_like
        (points, 3) observation points (mm).
    aperture : vesk.Aperture
        The transducer or array.
    v : array_like
        Normal velocity samples (m/s), sampled at dt.
    dt : float
        Sampling interval (us).
    rho : float
        Density (kg/m^3).
    cp : float
        Sound speed (m/s).
    alpha : float
        Attenuation (dB/(cm MHz)).
    window : (float, int), optional
        (t_start in us, nt): every row starts at t_start; None gives each
        row its own window from the first sample any surface element can
        reach to the last of the response.
    threads : int, optional
        Worker threads; None uses every core.

    Returns
    -------
    vesk.Result
        data (points, samples) in Pa, a view of the plug-in's output; t0
        (points,) each row's first sample time (us); time; status 0.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> v = np.sin(2 * np.pi * 5 * np.arange(40) * 0.01)  # 2 cycles at 5 MHz
    >>> r = vesk.pressure([[0, 0, 20], [2, 0, 20]], vesk.Disc(5, step=(0.05, 0.05)), v, dt=0.01)
    >>> r.data.shape[0], r.t0.shape
    (2, (2,))
    """
    inputs = _field_inputs("vesk.pressure", points, aperture)
    _add_drive(inputs, v, dt, rho, cp, alpha, threads, window)
    outputs = _invoke("vesk_pressure", inputs, 2)
    return Result(_rows(outputs[0]), outputs[1].reshape(-1), float(dt), 0)


def _field_inputs(function: str, points: ArrayLike, aperture: Any) -> _Inputs:
    """The first inputs of vesk_pressure and vesk_cw: the points and the
    aperture, which also names what the plug-in refuses of it."""
    aperture = _aperture("aperture", aperture)
    P = _convert.points("points", points)
    inputs = _Inputs(function)
    inputs.aperture = aperture
    inputs.add("points", P)
    inputs.add("aperture", aperture.struct(), aperture)
    return inputs


def _add_drive(inputs: _Inputs, v: ArrayLike, dt: float, rho: float, cp: float, alpha: float,
               threads: Optional[int], window: Any) -> None:
    """The inputs after the apertures of vesk_pressure and vesk_echo: v, dt,
    the medium, the threads and the optional fixed window."""
    inputs.add("v", _convert.real_array("v", v).reshape(-1))
    inputs.add("dt", _convert.real("dt", dt), dt)
    _material(inputs, rho, cp, alpha)
    inputs.add("threads", _threads(threads))
    if window is not None:
        inputs.add("window", _window(window), window)


def _window(window: Any) -> np.ndarray:
    """A fixed window (t_start in us, nt) as the field plug-ins read it."""
    w = _convert.real_array("window", window).reshape(-1)
    if w.size != 2:
        raise ValueError(f"window must be (t_start, nt), got {_convert.describe(window)}")
    return np.array([w[0], _convert.whole("window nt", w[1])])


def _material(inputs: _Inputs, rho: float, cp: float, alpha: float) -> None:
    inputs.add("material", np.array([_convert.real("rho", rho), _convert.real("cp", cp),
                                     _convert.real("alpha", alpha)]))
    inputs.python.update(rho=rho, cp=cp, alpha=alpha)


def _aperture(name: str, aperture: Any) -> Aperture:
    if not isinstance(aperture, Aperture):
        raise TypeError(f"{name} must be a vesk aperture such as vesk.Disc(5), got {aperture!r}")
    return aperture


def _invoke_pair(name: str, inputs: _Inputs, nargout: int, apertures: Dict[str, Aperture]) -> List[Any]:
    """_invoke for a plug-in that reads two apertures, tx then rx: a refusal
    of one names it. The plug-in's prefix gives the kind refused; when both
    are of that kind, tx is checked alone (vesk_aperture reads it with the
    same readers), since the plug-in reads tx first."""
    try:
        return _invoke(name, inputs, nargout)
    except ParameterError as e:
        m = _APERTURE.match(e.plugin_message.strip())
        if e.parameter != "aperture" or m is None:
            raise
        (first, a), (second, b) = apertures.items()
        which = second
        if "vesk_" + a.kind == m.group(1):
            which = first
            if b.kind == a.kind:
                check = _vesk_package._run(_vesk_package.plugin_file("vesk_aperture"), "vesk_aperture",
                                           [a.kind, np.array(a.step), *a.args], 1, None)
                which = first if not check[0] else second
        inputs.aperture = apertures[which]
        text, _ = _rephrase(inputs, name, e.plugin_message, e.console)
        if text.startswith("aperture: "):
            text = which + text[len("aperture"):]
        raise ParameterError(text, e.console, e.plugin_message, e.identifier, which, name) from None


def echo(scatterers: ArrayLike, amplitudes: Union[float, ArrayLike], tx: Aperture, rx: Aperture, v: ArrayLike, *,
         dt: float, rho: float = 1000.0, cp: float = 1500.0, alpha: float = 0.0, each: bool = False,
         window: Optional[Tuple[float, int]] = None, threads: Optional[int] = None) -> EchoResult:
    """Pulse-echo signal of point scatterers, transmitted by tx and received by rx.

    s = sum over scatterers of amplitude * rho / (2 cp^2) * (D^3 v * h_tx * h_rx):
    h_tx and h_rx the SIRs of tx and rx at the scatterer (vesk.sir with
    v=1), D the backward difference, * the discrete convolution times dt
    (dt in seconds).

    Parameters
    ----------
    scatterers : array_like
        (scatterers, 3) positions x, y, z (mm).
    amplitudes : float or array_like
        Scattering amplitude: one value, or one per scatterer.
    tx : vesk.Aperture
        The transmitting transducer or array, with its laws.
    rx : vesk.Aperture
        The receiving transducer or array, with its laws.
    v : array_like
        Normal velocity samples of tx (m/s), sampled at dt.
    dt : float
        Sampling interval (us).
    rho : float
        Density (kg/m^3).
    cp : float
        Sound speed (m/s).
    alpha : float
        Attenuation (dB/(cm MHz)).
    each : bool
        True: one row per element of rx (an array: vesk.ArrayOfPlates,
        ArrayOfDiscs, AnnularArray (a row per ring), ArrayOfTubesIn or
        ArrayOfTubesOut), each with its own weight and delays: one transmit
        of full-matrix capture. False: one row, rx as a whole.
    window : (float, int), optional
        (t_start in us, nt): the rows start at t_start and hold nt samples;
        what falls outside is dropped. None: from the first sample any
        scatterer can return to the last.
    threads : int, optional
        Worker threads; None uses every core. The result is the same, bit
        for bit, for every count.

    Returns
    -------
    vesk.EchoResult
        data (columns, samples), a view of the plug-in's output (Pa m^3/s
        per unit amplitude); t0 the time of the first sample (us), shared
        by every row; time the (samples,) sample times.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> array = vesk.ArrayOfPlates(0.25, 5, vesk.layout.linear(16, 0.3), focus=vesk.Focus('x', depth=20))
    >>> v = np.sin(2 * np.pi * 5 * np.arange(40) * 0.01)  # 2 cycles at 5 MHz
    >>> r = vesk.echo([[0, 0, 20], [1, 0, 25]], 1.0, array, array, v, dt=0.01, each=True)
    >>> r.data.shape[0], r.time.shape == r.data.shape[1:]
    (16, True)
    """
    tx, rx = _aperture("tx", tx), _aperture("rx", rx)
    if not isinstance(each, (bool, np.bool_)):
        raise TypeError(f"each must be True or False, got {each!r}")
    if each and not isinstance(rx, (_Array, AnnularArray)):
        raise ValueError("each=True needs an array rx (vesk.ArrayOfPlates, ArrayOfDiscs, AnnularArray, ArrayOfTubesIn "
                         f"or ArrayOfTubesOut), got {type(rx).__name__}")
    S = _convert.points("scatterers", scatterers)
    inputs = _Inputs("vesk.echo")
    inputs.aperture = tx
    inputs.add("scatterers", S)
    inputs.add("amplitudes", _convert.per_point("amplitudes", amplitudes, S.shape[0]), amplitudes)
    inputs.add("tx", tx.struct(), tx)
    receive = rx.struct()
    if each:
        receive["each"] = True
    inputs.add("rx", receive, rx)
    _add_drive(inputs, v, dt, rho, cp, alpha, threads, window)
    outputs = _invoke_pair("vesk_echo", inputs, 2, {"tx": tx, "rx": rx})
    return EchoResult(_rows(outputs[0]), float(outputs[1].reshape(-1)[0]), float(dt))


def cw(points: ArrayLike, aperture: Aperture, f0: float, *, rho: float = 1000.0, cp: float = 1500.0,
       alpha: float = 0.0, threads: Optional[int] = None) -> np.ndarray:
    """Continuous-wave field: the complex pressure amplitude of an aperture driven at f0.

    p = j omega rho * sum over surface elements of w dA exp(-j k r - j omega tau) / (2 pi r),
    omega = 2 pi f0, k = omega / cp, r each surface element's distance, tau
    its focusing and steering delay and w its weight (the surface elements
    of vesk.sir), time convention exp(j omega t), unit velocity amplitude.

    Parameters
    ----------
    points : array_like
        (points, 3) observation points (mm).
    aperture : vesk.Aperture
        The transducer or array, with its laws.
    f0 : float
        Frequency (MHz).
    rho : float
        Density (kg/m^3).
    cp : float
        Sound speed (m/s).
    alpha : float
        Attenuation (dB/(cm MHz)): each term times exp(-alpha_Np r).
    threads : int, optional
        Worker threads; None uses every core.

    Returns
    -------
    numpy.ndarray
        (points,) complex128 pressure amplitudes (Pa), a view of the
        plug-in's output.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> z = np.arange(1.0, 41.0)
    >>> p = vesk.cw(np.column_stack([0 * z, 0 * z, z]), vesk.Disc(5, step=(0.02, 0.02)), 1.0)
    >>> p.shape, p.dtype
    ((40,), dtype('complex128'))
    >>> bool(abs(p).max() < 2 * 1000 * 1500 * 1.01)  # the on-axis maxima 2 rho cp
    True
    """
    inputs = _field_inputs("vesk.cw", points, aperture)
    inputs.add("f0", _convert.real("f0", f0), f0)
    _material(inputs, rho, cp, alpha)
    inputs.add("threads", _threads(threads))
    return _invoke("vesk_cw", inputs)[0].reshape(-1)


def sir_exact(points: ArrayLike, aperture: Union[Plate, Disc], *, dt: float, nt: int,
              delay: Union[float, ArrayLike] = 0.0, v: float = 1.0, cp: float = 1500.0,
              average: Optional[int] = None) -> np.ndarray:
    """Spatial impulse response of a rectangular or circular piston in closed form.

    Parameters
    ----------
    points : array_like
        (points, 3) observation points (mm).
    aperture : vesk.Plate or vesk.Disc
        The piston (its step is not used).
    dt : float
        Sampling interval (us).
    nt : int
        Samples per response.
    delay : float or array_like
        Time of the first sample (us), one value or one per point.
    v : float
        Normal velocity (m/s). The disc's result is v times the SIR (as
        vesk.sir's); the plate's is the SIR itself (m/s), v not applied.
    cp : float
        Sound speed (m/s).
    average : int, optional
        Disc only: average each sample over its interval, the edge by the
        trapezoid rule with this many steps (at least 2).

    Returns
    -------
    numpy.ndarray
        (points, nt), a view of the plug-in's output.

    Examples
    --------
    >>> import vesk
    >>> h = vesk.sir_exact([[0, 0, 50]], vesk.Disc(5), dt=0.01, nt=400, delay=33)
    >>> round(float(h.max()))
    1500
    """
    if isinstance(aperture, Plate):
        name, geometry = "plate_exact", ("(a, b)", aperture.args[0])
    elif isinstance(aperture, Disc):
        name, geometry = ("disc_exact" if average is None else "disc_exact_avg"), ("radius", aperture.args[0])
    else:
        raise TypeError(f"sir_exact has closed forms for vesk.Plate and vesk.Disc, got {aperture!r}")
    if average is not None and name != "disc_exact_avg":
        raise ValueError("average applies to vesk.Disc only")
    P = _convert.points("points", points)
    inputs = _Inputs("vesk.sir_exact")
    inputs.add("points", P)
    inputs.add(*geometry)
    _add_sampling(inputs, dt, nt, delay, P.shape[0])
    inputs.add("v", np.array([_convert.real("v", v), _convert.real("cp", cp)]), v)
    inputs.python["cp"] = cp
    if average is not None:
        inputs.add("average", _convert.whole("average", average))
    return _rows(_invoke(name, inputs)[0])


def loss(points: ArrayLike, *, dt: float, nt: int, alpha: float, delay: Union[float, ArrayLike] = 0.0,
         cp: float = 1500.0) -> np.ndarray:
    """Impulse response of the lossy medium over the path from the origin to each point.

    Parameters
    ----------
    points : array_like
        (points, 3) points (mm).
    dt : float
        Sampling interval (us).
    nt : int
        Samples per response.
    alpha : float
        Attenuation (dB/(cm MHz)).
    delay : float or array_like
        Time of the first sample (us).
    cp : float
        Sound speed (m/s).

    Returns
    -------
    numpy.ndarray
        (points, nt), a view of the plug-in's output.

    Examples
    --------
    >>> import vesk
    >>> vesk.loss([[0, 0, 30]], dt=0.025, nt=200, alpha=0.5, delay=18).shape
    (1, 200)
    """
    P = _convert.points("points", points)
    inputs = _Inputs("vesk.loss")
    inputs.add("points", P)
    _add_sampling(inputs, dt, nt, delay, P.shape[0])
    inputs.add("cp", np.array([_convert.real("cp", cp), _convert.real("alpha", alpha)]), cp)
    inputs.python["alpha"] = alpha
    return _rows(_invoke("vesk_loss", inputs)[0])


def taper(method: str, n: int, p: float = 0.0) -> np.ndarray:
    """The arrays' apodization window sampled at n positions across an aperture.

    Parameters
    ----------
    method : {'off', 'triangle', 'gauss', 'raised', 'simply', 'clamped'}
        The window law ('off' gives zeros).
    n : int
        Number of samples.
    p : float
        Parameter of 'gauss' and 'raised'.

    Returns
    -------
    numpy.ndarray
        (n,) weights, from one edge (x = 1) towards the other.

    Examples
    --------
    >>> import vesk
    >>> vesk.taper('triangle', 4)
    array([0. , 0.5, 1. , 0.5])
    """
    inputs = _Inputs("vesk.taper")
    inputs.add("method", method if isinstance(method, str) else _level(method))
    inputs.add("n", _convert.whole("n", n))
    inputs.add("p", _convert.real("p", p))
    try:
        return _invoke("vesk_taper", inputs)[0].reshape(-1)
    except ParameterError as e:
        if e.plugin_message.startswith(("Unknown apodization", " 'ud'")):
            raise ParameterError(f"method must be one of 'off', 'triangle', 'gauss', 'raised', 'simply', "
                                 f"'clamped', got {method!r}", e.console, e.plugin_message, e.identifier,
                                 "method", e.plugin) from None
        raise


# ---------------------------------------------------------------------------
# Imaging.

def delay_sum(points: ArrayLike, *, dt: float, nt: int, delay: Union[float, ArrayLike] = 0.0, cp: float = 1500.0,
            level: Level = "stop") -> np.ndarray:
    """Delay-and-sum response of a point transducer at the origin: one unit
    sample at each point's one-way travel time.

    Parameters
    ----------
    points : array_like
        (points, 3) points (mm).
    dt : float
        Sampling interval (us).
    nt : int
        Samples per response.
    delay : float or array_like
        Time of the first sample (us).
    cp : float
        Sound speed (m/s).
    level : {'stop', 'warn', 'ignore'}
        What a sample outside the window does.

    Returns
    -------
    numpy.ndarray
        (points, nt), a view of the plug-in's output.

    Examples
    --------
    >>> import vesk
    >>> int(vesk.delay_sum([[0, 0, 15]], dt=1, nt=20).argmax())  # 15 mm at 1.5 mm/us
    10
    """
    P = _convert.points("points", points)
    inputs = _Inputs("vesk.delay_sum")
    inputs.add("points", P)
    _add_sampling(inputs, dt, nt, delay, P.shape[0])
    inputs.add("cp", _convert.real("cp", cp))
    inputs.add("level", _level(level))
    return _rows(_invoke("beamsum", inputs)[0])


def delay_sum_array(points: ArrayLike, centres: ArrayLike, *, dt: float, nt: int,
                  delay: Union[float, ArrayLike] = 0.0, cp: float = 1500.0, focus: Optional[Focus] = None,
                  steer: Optional[Steer] = None, apodization: Union[Apodization, ArrayLike, None] = None,
                  level: Level = "stop") -> np.ndarray:
    """Effective delay of a driven array of point elements, as one unit sample per point.

    Parameters
    ----------
    points : array_like
        (points, 3) points (mm).
    centres : array_like
        (elements, 3) element centres (mm), e.g. vesk.layout.linear(32, 0.3).
    dt : float
        Sampling interval (us).
    nt : int
        Samples per response.
    delay : float or array_like
        Time of the first sample (us).
    cp : float
        Sound speed (m/s).
    focus, steer, apodization :
        The laws, as for vesk.ArrayOfPlates (None: off).
    level : {'stop', 'warn', 'ignore'}
        What a sample outside the window does.

    Returns
    -------
    numpy.ndarray
        (points, nt), a view of the plug-in's output.

    Examples
    --------
    >>> import vesk
    >>> h = vesk.delay_sum_array([[0, 0, 15]], vesk.layout.linear(8, 0.3), dt=0.1, nt=200,
    ...                        focus=vesk.Focus('x', depth=15))
    >>> h.shape
    (1, 200)
    """
    P = _convert.points("points", points)
    f, s, w = _focus(focus), _steer(steer), _apodization(apodization)
    c = _convert.real_array("centres", centres)
    inputs = _Inputs("vesk.delay_sum_array")
    inputs.add("points", P)
    inputs.add("centres", c)
    _add_sampling(inputs, dt, nt, delay, P.shape[0])
    inputs.add("cp", _convert.real("cp", cp))
    inputs.add("focus", f.method)
    inputs.add("focus", f._focal())
    inputs.add("steer", s.method)
    inputs.add("steer", np.array([s.theta, s.phi]))
    inputs.add("apodization", w.method)
    inputs.add("apodization", w.weights if w.weights is not None else np.zeros((0, 0)))
    inputs.add("apodization", w.p)
    inputs.add("level", _level(level))
    return _rows(_invoke("beamsum_set", inputs)[0])


def saft(ascans: ArrayLike, positions: ArrayLike, image_points: ArrayLike, *, dt: float, width: float,
         delay: Union[float, ArrayLike] = 0.0, cp: float = 1500.0, threads: Optional[int] = None) -> np.ndarray:
    """Synthetic aperture focusing: an image from pulse-echo A-scans.

    Parameters
    ----------
    ascans : array_like
        (scans, samples): row j the A-scan recorded at positions[j]; sample
        k holds the echo of two-way time 2 * delay[j] + k * dt.
    positions : array_like
        (scans, 3) transducer positions (mm).
    image_points : array_like
        (pixels, 3) image points (mm).
    dt : float
        Sampling interval (us).
    width : float
        Synthetic aperture (mm): A-scans within width / 2 laterally of a
        point contribute to it.
    delay : float or array_like
        One-way start time (us), one value or one per A-scan.
    cp : float
        Sound speed (m/s).
    threads : int, optional
        Worker threads; None uses every core; 1 the serial plug-in.

    Returns
    -------
    numpy.ndarray
        (pixels,) image values, a view of the plug-in's output.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> positions = vesk.layout.linear(16, 0.5)
    >>> ascans = np.zeros((16, 400)); ascans[:, 200] = 1.0
    >>> vesk.saft(ascans, positions, [[0, 0, 15], [0, 0, 20]], dt=0.1, width=4).shape
    (2,)
    """
    A = _convert.real_array("ascans", ascans)
    if A.ndim == 1:
        A = A.reshape(1, -1)
    if A.ndim != 2:
        raise ValueError(f"ascans must be a (scans, samples) array, got shape {A.shape}")
    positions = _convert.real_array("positions", positions)
    if positions.ndim != 2 or positions.shape != (A.shape[0], 3):
        raise ValueError(f"positions must be ({A.shape[0]}, 3): one row x, y, z (mm) per A-scan, "
                         f"got shape {positions.shape}")
    inputs = _Inputs("vesk.saft")
    inputs.add("ascans", A.T)  # samples x scans, column-major: lent as it is when ascans is C-ordered
    inputs.add("positions", positions)
    inputs.add("delay", _convert.per_point("delay", delay, A.shape[0]))
    inputs.add("dt", _convert.real("dt", dt), dt)
    inputs.add("cp", _convert.real("cp", cp), cp)
    inputs.add("image_points", _convert.points("image_points", image_points))
    inputs.add("width", _convert.real("width", width))
    name = "synthfocus"
    if threads is None or threads != 1:
        name += "_mt"
        inputs.add("threads", _threads(threads))
    return _invoke(name, inputs)[0].reshape(-1)


_WINDOWS = ("none", "hann", "tukey")


def _image_points(image_points: Optional[ArrayLike], x: Optional[ArrayLike],
                  z: Optional[ArrayLike]) -> Tuple[np.ndarray, Optional[Tuple[int, int]]]:
    """The image points, and (nz, nx) for a grid: its points depth-fastest
    (every z of the first x, then of the next), the depth lines along
    which the envelope is formed."""
    if image_points is not None:
        if x is not None or z is not None:
            raise TypeError("give image_points or the grid x, z, not both")
        return _convert.points("image_points", image_points), None
    if x is None or z is None:
        raise TypeError("give image_points, or the grid vectors x and z (mm)")
    axes = []
    for name, value in (("x", x), ("z", z)):
        a = _convert.real_array(name, value)
        if a.ndim > 1:
            raise ValueError(f"{name} must be a vector of {'lateral' if name == 'x' else 'depth'} positions (mm), "
                             f"got shape {a.shape}")
        a = a.reshape(-1)
        if not np.all(np.isfinite(a)):
            raise ValueError(f"{name} must be finite, got {_convert.describe(value)}")
        axes.append(a)
    xs, zs = axes
    points = np.column_stack([np.repeat(xs, zs.size), np.zeros(xs.size * zs.size), np.tile(zs, xs.size)])
    return points, (zs.size, xs.size)


def _image_options(fnumber: Optional[float], window: Any, envelope: bool, threads: Optional[int],
                   inputs: _Inputs) -> dict:
    """The plug-ins' options struct; the Python values kept for messages."""
    options: Dict[str, Any] = {"cpus": _threads(threads)}
    inputs.python.update(threads=threads, fnumber=fnumber, window=window, envelope=envelope)
    if fnumber is not None:
        options["fnumber"] = _convert.real("fnumber", fnumber)
    if window is not None:
        if isinstance(window, tuple) and len(window) == 2:
            method, ratio = window
            if method != "tukey":
                raise ValueError(f"window takes a ratio with 'tukey' only: ('tukey', ratio), got {window!r}")
            options["ratio"] = _convert.real("window ratio", ratio)
        else:
            method = window
        options["window"] = _convert.text("window", method, _WINDOWS)
    if not isinstance(envelope, (bool, np.bool_)):
        raise TypeError(f"envelope must be True or False, got {envelope!r}")
    options["envelope"] = bool(envelope)
    return options


def _add_image_scalars(inputs: _Inputs, dt: float, t0: float, cp: float, points: np.ndarray,
                       fnumber: Optional[float], window: Any, envelope: bool, threads: Optional[int]) -> None:
    """The inputs after the elements of vesk_tfm and vesk_das_pw: dt, t0,
    cp, the image points and the options."""
    inputs.add("dt", _convert.real("dt", dt), dt)
    inputs.add("t0", _convert.real("t0", t0), t0)
    inputs.add("cp", _convert.real("cp", cp), cp)
    inputs.add("image_points", points)
    inputs.add("options", _image_options(fnumber, window, envelope, threads, inputs))


def _image(values: np.ndarray, grid: Optional[Tuple[int, int]]) -> np.ndarray:
    """(points,), or (nz, nx) for a grid: views of the plug-in's output (a
    grid's is column-major, depth fastest, as its points were given)."""
    flat = values.reshape(-1)
    return flat if grid is None else flat.reshape(grid[1], grid[0]).T


def _cube(name: str, value: ArrayLike, rows: str) -> np.ndarray:
    D = _convert.real_array(name, value)
    if D.ndim != 3:
        raise ValueError(f"{name} must be a ({rows}, samples) array, got shape {D.shape}")
    return D


def _elements(name: str, value: ArrayLike) -> np.ndarray:
    E = _convert.real_array(name, value)
    if E.ndim == 1 and E.size == 3:
        E = E.reshape(1, 3)
    if E.ndim != 2 or E.shape[1] != 3:
        raise ValueError(f"{name} must be an (elements, 3) array of x, y, z in mm, got shape {E.shape}")
    return E


def tfm(data: ArrayLike, tx_elements: ArrayLike, rx_elements: ArrayLike, *, dt: float, t0: float = 0.0,
        cp: float = 1500.0, image_points: Optional[ArrayLike] = None, x: Optional[ArrayLike] = None,
        z: Optional[ArrayLike] = None, fnumber: Optional[float] = None,
        window: Union[str, Tuple[str, float], None] = None, envelope: bool = False,
        threads: Optional[int] = None) -> np.ndarray:
    """Total focusing method: delay-and-sum of full-matrix capture.

    I(R) = sum over t, r of w_t w_r data[t, r](tau_t + tau_r), tau the one-way
    travel times |R - E| / cp, the sample taken by linear interpolation
    (0 outside the record); not normalised.

    Parameters
    ----------
    data : array_like
        (transmits, receivers, samples): data[t, r] the A-scan of receive
        element r when transmit element t fires, sample k at t0 + k * dt.
        A C-ordered float64 array reaches the plug-in without a copy.
    tx_elements : array_like
        (transmits, 3) transmit element centres (mm).
    rx_elements : array_like
        (receivers, 3) receive element centres (mm).
    dt : float
        Sampling interval (us).
    t0 : float
        Time of the first sample (us).
    cp : float
        Sound speed (m/s).
    image_points : array_like, optional
        (points, 3) image points (mm).
    x, z : array_like, optional
        Instead of image_points, a grid in the plane y = 0: lateral and
        depth positions (mm), equally spaced depths for envelope=True.
    fnumber : float, optional
        Limits each point's aperture to the elements within
        |x - x_e| <= z / (2 fnumber); None: every element.
    window : {'none', 'hann', 'tukey'} or ('tukey', ratio), optional
        A weight over that aperture; 'tukey' has the ratio 0.5 unless given.
    envelope : bool
        The magnitude of the analytic signal along the depth lines (a grid,
        or image_points given depth-fastest) instead of the sum.
    threads : int, optional
        Worker threads; None uses every core.

    Returns
    -------
    numpy.ndarray
        (points,) image values, or (nz, nx) for a grid: a view of the
        plug-in's output.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> E = vesk.layout.linear(8, 0.5)
    >>> t = np.arange(1000) * 0.02
    >>> tau = (np.linalg.norm(E - [0, 0, 10], axis=1)[:, None] + np.linalg.norm(E - [0, 0, 10], axis=1)) / 1.5
    >>> data = np.exp(-((t - tau[:, :, None]) / 0.1) ** 2)  # a pulse at each two-way time
    >>> image = vesk.tfm(data, E, E, dt=0.02, x=np.linspace(-2, 2, 41), z=np.linspace(8, 12, 81))
    >>> image.shape, np.unravel_index(image.argmax(), image.shape)
    ((81, 41), (40, 20))
    """
    inputs = _Inputs("vesk.tfm")
    D = _cube("data", data, "transmits, receivers")
    tx, rx = _elements("tx_elements", tx_elements), _elements("rx_elements", rx_elements)
    if D.size and D.shape[:2] != (tx.shape[0], rx.shape[0]):
        raise ValueError(f"data must be (transmits, receivers, samples) = ({tx.shape[0]}, {rx.shape[0]}, samples) "
                         f"for {tx.shape[0]} tx_elements and {rx.shape[0]} rx_elements, got shape {D.shape}")
    points, grid = _image_points(image_points, x, z)
    inputs.add("data", D.T)  # samples x receivers x transmits, column-major: lent as it is when data is C-ordered
    inputs.add("tx_elements", tx)
    inputs.add("rx_elements", rx)
    _add_image_scalars(inputs, dt, t0, cp, points, fnumber, window, envelope, threads)
    return _image(_invoke("vesk_tfm", inputs)[0], grid)


def das_pw(data: ArrayLike, elements: ArrayLike, angles: ArrayLike, *, dt: float, t0: float = 0.0,
           cp: float = 1500.0, image_points: Optional[ArrayLike] = None, x: Optional[ArrayLike] = None,
           z: Optional[ArrayLike] = None, fnumber: Optional[float] = None,
           window: Union[str, Tuple[str, float], None] = None, envelope: bool = False,
           threads: Optional[int] = None) -> np.ndarray:
    """Delay-and-sum of plane-wave transmits, coherently compounded over the angles.

    The wave of angle a leaves the array plane at t = 0 at the element where
    it starts (smallest x for a >= 0, largest x for a < 0), every element
    receives: I(R) = sum over a, r of w_r data[a, r](tau_a + |R - E_r| / cp),
    by linear interpolation; not normalised.

    Parameters
    ----------
    data : array_like
        (angles, elements, samples): data[a, r] the A-scan of element r for
        angle a, sample k at t0 + k * dt.
    elements : array_like
        (elements, 3) element centres (mm).
    angles : array_like
        Steering angles (degrees, in the x-z plane), strictly between -90
        and 90.
    dt, t0, cp, image_points, x, z, fnumber, window, envelope, threads :
        As for vesk.tfm; the f-number and the window apply to the receive
        elements.

    Returns
    -------
    numpy.ndarray
        (points,) image values, or (nz, nx) for a grid: a view of the
        plug-in's output.

    Examples
    --------
    >>> import numpy as np, vesk
    >>> E = vesk.layout.linear(16, 0.3)
    >>> t = np.arange(1000) * 0.02
    >>> tau = (10 + np.linalg.norm(E - [0, 0, 10], axis=1)) / 1.5  # the 0-degree wave and its echo
    >>> data = np.exp(-((t - tau[None, :, None]) / 0.1) ** 2)
    >>> image = vesk.das_pw(data, E, [0.0], dt=0.02, x=[-1, 0, 1], z=np.linspace(9, 11, 41))
    >>> image.shape, int(image[:, 1].argmax())
    ((41, 3), 20)
    """
    inputs = _Inputs("vesk.das_pw")
    D = _cube("data", data, "angles, elements")
    E = _elements("elements", elements)
    a = _convert.real_array("angles", angles).reshape(-1)
    if D.size and D.shape[:2] != (a.size, E.shape[0]):
        raise ValueError(f"data must be (angles, elements, samples) = ({a.size}, {E.shape[0]}, samples) "
                         f"for {a.size} angles and {E.shape[0]} elements, got shape {D.shape}")
    points, grid = _image_points(image_points, x, z)
    inputs.add("data", D.T)
    inputs.add("elements", E)
    inputs.add("angles", a, angles)
    _add_image_scalars(inputs, dt, t0, cp, points, fnumber, window, envelope, threads)
    return _image(_invoke("vesk_das_pw", inputs)[0], grid)


# ---------------------------------------------------------------------------
# Signals.

_MODES = {"assign": "=", "add": "+=", "subtract": "-="}


def _signals(name: str, value: ArrayLike) -> np.ndarray:
    a = _convert.real_array(name, value)
    if a.ndim == 1:
        a = a.reshape(1, -1)
    if a.ndim != 2:
        raise ValueError(f"{name} must be a (signals, samples) array, got shape {a.shape}")
    return a


def convolve(signals: ArrayLike, filters: ArrayLike, *, method: str = "direct", threads: Optional[int] = None,
             out: Optional[np.ndarray] = None, mode: str = "assign") -> Optional[np.ndarray]:
    """Full linear convolution of each signal with its filter (rows are signals).

    Parameters
    ----------
    signals : array_like
        (signals, samples) or one signal (samples,).
    filters : array_like
        (taps,): one filter for every signal; or (signals, taps): row j for signal j.
    method : {'direct', 'fft'}
        Direct sums (colfilt_mt) or FFT products (specfilt_mt); both give
        the same convolution up to rounding.
    threads : int, optional
        Worker threads; None uses every core.
    out : numpy.ndarray, optional
        A C-ordered, writable float64 array of shape (signals, samples +
        taps - 1) to write into instead of a new result.
    mode : {'assign', 'add', 'subtract'}
        With out: out = result, out += result or out -= result.

    Returns
    -------
    numpy.ndarray or None
        (signals, samples + taps - 1), a view of the plug-in's output; None
        when writing into out.

    Examples
    --------
    >>> import vesk
    >>> vesk.convolve([[1.0, 2.0, 3.0]], [1.0, 1.0])
    array([[1., 3., 5., 3.]])
    """
    X = _signals("signals", signals)
    Hf = _convert.real_array("filters", filters)
    if Hf.ndim == 1:
        Hf = Hf.reshape(-1, 1)  # one filter for every signal
    elif Hf.ndim == 2 and Hf.shape[0] in (1, X.shape[0]):
        Hf = Hf.T  # taps x signals: one column per signal (or one for all)
    else:
        raise ValueError(f"filters must be (taps,) or ({X.shape[0]}, taps), got shape {Hf.shape}")
    plugin = {"direct": "colfilt_mt", "fft": "specfilt_mt"}.get(method) if isinstance(method, str) else None
    if plugin is None:
        raise ValueError(f"method must be 'direct' or 'fft', got {method!r}")
    inputs = _Inputs("vesk.convolve")
    inputs.add("signals", X.T)
    inputs.add("filters", Hf)
    inputs.add("threads", _threads(threads))
    if out is None:
        return _rows(_invoke(plugin, inputs)[0])
    if not isinstance(out, np.ndarray) or out.dtype != np.float64 or not out.flags.c_contiguous \
            or not out.flags.writeable:
        raise TypeError("out must be a writable, C-ordered float64 numpy array of shape "
                        f"({X.shape[0]}, {X.shape[1] + Hf.shape[0] - 1})")
    if mode not in _MODES:
        raise ValueError(f"mode must be 'assign', 'add' or 'subtract', got {mode!r}")
    inputs.add("out", out.T)
    inputs.target_owner = out  # the transpose is ours: out itself must be unshared
    inputs.add("mode", _MODES[mode])
    _invoke(plugin, inputs, 0)
    return None


def convolve_pages(pages: ArrayLike, filters: ArrayLike, *, threads: Optional[int] = None) -> np.ndarray:
    """Sum over pages of each page's signals convolved with that page's filter.

    Parameters
    ----------
    pages : array_like
        (pages, signals, samples).
    filters : array_like
        (pages, taps): row p filters every signal of page p.
    threads : int, optional
        Worker threads; None uses every core.

    Returns
    -------
    numpy.ndarray
        (signals, samples + taps - 1): sum over p of pages[p] * filters[p].

    Examples
    --------
    >>> import numpy as np, vesk
    >>> vesk.convolve_pages(np.ones((2, 1, 2)), [[1.0], [2.0]])
    array([[3., 3.]])
    """
    X = _convert.real_array("pages", pages)
    if X.ndim != 3:
        raise ValueError(f"pages must be a (pages, signals, samples) array, got shape {X.shape}")
    F = _convert.real_array("filters", filters)
    if F.ndim != 2 or F.shape[0] != X.shape[0]:
        raise ValueError(f"filters must be ({X.shape[0]}, taps): one filter per page, got shape {F.shape}")
    inputs = _Inputs("vesk.convolve_pages")
    inputs.add("pages", X.T)  # samples x signals x pages, column-major
    inputs.add("filters", F.T)
    inputs.add("threads", _threads(threads))
    return _rows(_invoke("specfilt_sum_mt", inputs)[0])
