"""vesk from Python: the toolbox's plug-ins through its embedded host.

    import vesk
    H = vesk.vesk_plate([[0, 0, 50]], [10, 10], [0.05, 0.05, 0.025, 600], 32, [1, 1500, 0])
    H, err = vesk.call("vesk_plate", points, [10, 10], s, 32, m, "warn", nargout=2)

Arguments are numpy arrays (any memory order and numeric type), numbers or
texts. A 1-D array is a row, as [a b c] is; pass a column as shape (n, 1).
Arrays that are already column-major float64 reach the plug-in without a
copy. A dict (text keys) is a 1 x 1 struct, a list or tuple that numpy does
not read as numbers (texts, dicts, ragged items) a 1 x n cell; vesk.Cell is a
cell whatever it holds. Outputs are column-major float64 numpy arrays (an
nt x No SIR matrix has one column per observation point), texts are str,
structs dicts and cells vesk.Cell.

A plug-in error raises VeskError (a ValueError) with the plug-in's exact
message and its identifier ("vesk:NAME:reason", in e.identifier); a call
stopped by an out-of-window contribution ('stop', whose host error is empty)
raises it with the first report lines as its message. The out-of-bounds lines of the 'warn' level become one VeskWarning
per call; "CTRL-C pressed!" becomes KeyboardInterrupt. Calls release the
GIL but run one at a time in a process, as in any MEX host; vesk.dask
spreads the observation points over processes.
"""

import ast
import os
import re
import sys
import warnings

import numpy as np

from . import _vesk
from .plugins import PLUGINS

try:
    from ._help import HELP
except ImportError:  # a source tree without the build's help texts
    HELP = {}

__all__ = ["call", "Cell", "VeskError", "VeskWarning", "path", "add_plugin", "plugin_file"]

# Folders searched for NAME.so, in order. The build tree and an installed
# prefix both keep the plug-ins in toolbox/embedded beside python/.
# A pip-installed package keeps them in vesk/embedded.
path = [os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "toolbox", "embedded"))]
if os.path.isdir(os.path.join(os.path.dirname(__file__), "embedded")):
    path.insert(0, os.path.join(os.path.dirname(__file__), "embedded"))


class VeskError(ValueError):
    """A plug-in ended its call with an error; args[0] is its exact message.

    identifier is "vesk:NAME:reason" (the reasons are listed in the README,
    e.g. "vesk:vesk_plate:outOfBounds", "vesk:specfilt_mt:badWisdom"), or ""
    for a failure of the host's own. console holds what the plug-in printed
    during the call. The 'stop' level ends a call with an empty host error
    after its out-of-bounds report: its message here is the first report
    line(s), with the count of the others, and console the whole report.
    """

    def __init__(self, message, console="", identifier=""):
        super().__init__(message)
        self.message = message
        self.console = console
        self.identifier = identifier

    def __reduce__(self):  # travels back from Dask workers whole
        return (type(self), (self.message, self.console, self.identifier))


class Cell(list):
    """A host cell array: host cells come back as Cell, and a Cell is handed
    to a plug-in as a 1 x n cell even when its items are numbers (a plain
    list or tuple is a cell only when numpy does not read it as numbers).
    A dict with text keys is a 1 x 1 struct and comes back as a dict."""


_vesk.set_cell_type(Cell)


class VeskWarning(UserWarning):
    """Contributions fell outside the time window under the 'warn' level."""


class _Plugin:
    def __init__(self, name, params, inplace):
        self.name = name
        self.params = params  # [(name, default or _REQUIRED)]
        self.inplace = inplace  # 0-based position of the argument written in place, or None


_REQUIRED = object()
_TABLE = {}
_handles = {}  # plug-in file -> host handle; loaded once, kept loaded
_REPORT = re.compile(r"^.*\(offset = -?\d+ samples\)$")
_INTERRUPTED = "CTRL-C pressed!\n"
_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def plugin_file(name):
    """The NAME.so that vesk.call(name, ...) loads; FileNotFoundError if none."""
    if not isinstance(name, str) or not _NAME.fullmatch(name):
        raise ValueError(f"vesk: {name!r} is not a plug-in name (letters, digits and _)")
    for folder in path:
        candidate = os.path.join(folder, name + ".so")
        if os.path.isfile(candidate):
            return candidate
    raise FileNotFoundError(f"vesk: no plug-in {name}.so in {os.pathsep.join(path)}")


def _handle(file):
    h = _handles.get(file)
    if h is None:
        h = _handles[file] = _vesk.load(file)
    return h


def _refuse(name, reason, message):
    """A call that the front end refuses before the plug-in sees it."""
    raise VeskError(message, "", f"vesk:{name}:{reason}")


def _check_target(name, position, target):
    ok = (hasattr(target, "dtype") and hasattr(target, "flags") and target.dtype == "float64"
          and target.flags.f_contiguous and target.flags.writeable and target.flags.aligned)
    if not ok:
        _refuse(name, "badTarget", f"{name}: argument {position + 1} is written in place and must be a writable, "
                "Fortran-ordered (column-major) numpy array of float64, e.g. numpy.zeros((m, n), order='F')")


# The arguments of the toolbox's plug-ins that have more than two
# dimensions: every other one is a matrix, a vector or a number.
_PAGES = {("specfilt_sum_mt", 0), ("vesk_tfm", 0), ("vesk_das_pw", 0)}
_OWN = {entry[0] for entry in PLUGINS}


def _check_arguments(name, args):
    """Refuses what a host would hand the plug-in in another sense than the
    caller meant: a text with a NUL (the plug-in reads only the part before
    it: "warn\\0x" would be "warn") and, for the toolbox's own plug-ins,
    an array of more than two dimensions where a matrix is expected
    (a host folds the trailing dimensions into the columns, so a
    (3, 3, 1, 2) array would be read as 3 points of 6 columns)."""
    for k, a in enumerate(args):
        if isinstance(a, str):
            if "\0" in a:
                _refuse(name, "notString", f"{name}: argument {k + 1} is a text with a NUL character in it")
        elif name in _OWN and (name, k) not in _PAGES:
            try:
                shape = np.shape(a)
            except Exception:  # not an array at all: the conversion tells
                continue
            while len(shape) > 2 and shape[-1] == 1:
                shape = shape[:-1]  # dropped by the host, as in Octave
            if len(shape) > 2:
                _refuse(name, "badSize", f"{name}: argument {k + 1} has shape {tuple(np.shape(a))}; "
                        "a matrix (at most two dimensions) is expected there")


def _apart_from_target(args, position):
    """The arguments, each input that may share memory with the target
    replaced by its copy: numpy views can overlap the target in any way, and
    the plug-in then reads what the input held before the call."""
    target = args[position]
    return [np.array(a, order="F", copy=True)
            if k != position and isinstance(a, np.ndarray) and np.may_share_memory(a, target) else a
            for k, a in enumerate(args)]


def _run(file, name, args, nargout, target_owner=None):
    """One call, as the plug-in ended it: (ok, message, outputs, console,
    nargout, identifier). target_owner: the caller's array when the in-place
    target is the front end's own view of it; its sharing is the target's."""
    _check_arguments(name, args)
    plugin = _TABLE.get(name)
    target = False
    # A call with more inputs than the plug-in takes is left to the plug-in,
    # which refuses it with its own count message.
    if plugin is not None and plugin.inplace is not None and plugin.inplace < len(args) <= len(plugin.params) \
            and not isinstance(args[plugin.inplace], str):
        _check_target(name, plugin.inplace, args[plugin.inplace])
        target = True
        args = _apart_from_target(args, plugin.inplace)
    if nargout is None:
        nargout = 0 if target else 1
    if not isinstance(nargout, int) or nargout < 0:
        raise ValueError(f"vesk: nargout must be a whole number from 0 up, not {nargout!r}")
    owners = {plugin.inplace: target_owner} if target and target_owner is not None else {}
    ok, message, outputs, console, identifier = _vesk.call(_handle(file), nargout, args, owners)
    return ok, message, outputs, console, nargout, identifier


def _print(text):
    if text:
        sys.stdout.write(text)
        sys.stdout.flush()


def _split_console(console):
    """(out-of-bounds report lines, other text) of what a call printed."""
    reports, other = [], []
    for line in console.splitlines(keepends=True):
        (reports if _REPORT.match(line.rstrip("\n")) else other).append(line)
    return [r.rstrip("\n") for r in reports], "".join(other)


def _stop_message(console):
    """The text of a call that 'stop' ended (its host error is empty): the
    first report lines, as the 'warn' level's warning gives them."""
    reports, _ = _split_console(console)
    if not reports:
        return "the call was stopped by a contribution outside the time window"
    more = f"\n... and {len(reports) - 5} more" if len(reports) > 5 else ""
    return "\n".join(reports[:5]) + more


def _raise(message, console, identifier=""):
    """A failed call: its console on stdout, then the Python exception."""
    _print(console)
    if message == _INTERRUPTED:
        raise KeyboardInterrupt(message.strip())
    if message == "":
        message = _stop_message(console)
    raise VeskError(message, console, identifier)


def _warn(name, count, first_lines, stacklevel):
    shown = "\n  ".join(first_lines)
    more = f"\n  ... and {count - len(first_lines)} more" if count > len(first_lines) else ""
    warnings.warn(VeskWarning(f"{name}: {count} contribution{'s' if count != 1 else ''} outside the "
                              f"time window:\n  {shown}{more}"), stacklevel=stacklevel + 1)


def _finish(name, result, stacklevel):
    """What the caller gets of a call: outputs, console text on stdout, one
    warning for the out-of-bounds lines, or the exception."""
    ok, message, outputs, console, nargout, identifier = result
    if not ok:
        _raise(message, console, identifier)
    reports, other = _split_console(console)
    _print(other)
    if reports:
        _warn(name, len(reports), reports[:5], stacklevel + 1)
    if nargout <= 1:
        return outputs[0] if outputs else None
    return tuple(outputs)


def call(name, *args, nargout=None):
    """Calls the plug-in NAME with args; gives its output (nargout=1, the
    default) or a tuple of nargout outputs, e.g. (H, err) with nargout=2.

    For the plug-ins that write into an argument (colfilt_mt, specfilt_mt,
    specfilt_sum_mt, blockput_mt) that argument must be a writable,
    Fortran-ordered float64 numpy array, which the call changes; nargout
    defaults to 0 for these forms and the call gives None. A view (a slice,
    a reshape...) or memory the array does not own is refused there.
    """
    return _finish(name, _run(plugin_file(name), name, args, nargout), stacklevel=2)


def _help_text(name):
    text = HELP.get(name)
    return text if text else f"{name}: plug-in of vesk (no help text was built)."


def add_plugin(name, arguments, inplace=None):
    """Makes vesk.NAME(arguments...) call the plug-in NAME: arguments is the
    Python argument list, e.g. "points, size, sampling, delay, material,
    level='stop'" (default None: not passed); inplace names the argument
    that the plug-in writes into. Gives the new function."""
    tree = ast.parse(f"def f({arguments}): pass").body[0].args
    names = [a.arg for a in tree.args]
    defaults = [ast.literal_eval(d) for d in tree.defaults]
    params = [(n, _REQUIRED) for n in names[:len(names) - len(defaults)]]
    params += list(zip(names[len(names) - len(defaults):], defaults))
    position = names.index(inplace) if inplace is not None else None
    _TABLE[name] = _Plugin(name, params, position)

    def thin(*values, nargout=None):
        # Trailing omitted (None) arguments are not passed at all.
        values = list(values)
        while values and values[-1] is None and len(values) > _required_count(params):
            values.pop()
        if any(v is None for v in values):
            raise TypeError(f"{name}: an argument given as None comes before one that is given")
        return _finish(name, _run(plugin_file(name), name, values, nargout), stacklevel=3)

    signature = ", ".join(names)
    source = (f"def {name}({arguments}, *, nargout=None):\n"
              f"    return _thin({signature}, nargout=nargout)\n")
    scope = {"_thin": thin}
    exec(source, scope)  # a real signature, so that help() and inspect show the plug-in's
    function = scope[name]
    function.__module__ = __name__
    function.__qualname__ = name
    function.__doc__ = (_help_text(name) + f"\n\nPython: vesk.{name}({arguments}, *, nargout=None); "
                        "nargout=2 also gives the error status, where the plug-in has one.")
    globals()[name] = function
    if name not in __all__:
        __all__.append(name)
    return function


def _required_count(params):
    return sum(1 for _, d in params if d is _REQUIRED)


def plugins():
    """The names of the plug-ins the front end knows (built or not)."""
    return list(_TABLE)


def built(name):
    """True when NAME.so is found on vesk.path."""
    try:
        plugin_file(name)
        return True
    except FileNotFoundError:
        return False


for _entry in PLUGINS:
    add_plugin(*_entry)
del _entry

# The Pythonic layer: apertures as objects, keyword functions, layouts.
try:
    from ._version import __version__  # written by the build from the project's version
except ImportError:  # a source tree that no build has seen
    __version__ = "0+unknown"
from . import layout  # noqa: E402
from .apertures import *  # noqa: E402,F401,F403
from .api import *  # noqa: E402,F401,F403
from . import apertures as _apertures, api as _api  # noqa: E402

__all__ += ["__version__", "layout"] + _apertures.__all__ + _api.__all__
