// vesk._vesk: the embedded host seen from Python. Loads plug-ins, turns
// Python values into host matrices (lending the caller's doubles where they
// are already column-major float64), calls the plug-in without the GIL and
// hands back its outputs and what it printed.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <signal.h>

#include <complex>
#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "vesk_host.h"

namespace py = pybind11;
using vesk_host::Value;

namespace {

// One call at a time in the whole process, from whichever thread: a host
// (MATLAB, Octave) calls its plug-ins from one thread, and the plug-ins rely
// on it. Each keeps plug-in-wide state (run flag, modes), swaps the
// process's signal handlers for its own and puts back the ones it found,
// and the FFT plug-ins end every call by dropping all of FFTW's plans. Two
// calls at once could leave the wrong handlers in place for good.
std::mutex call_mutex;

const int guarded_signals[3] = {SIGINT, SIGTERM, SIGABRT};

// A plug-in puts back the handler function it found, but through signal(),
// which does not keep the flags and mask the interpreter installed it with
// (without SA_RESTART a blocking read still sees Ctrl-C). The complete
// records are put back after the call.
struct SignalRecords {
  struct sigaction kept[3];
  void save() {
    for (int s = 0; s < 3; ++s) sigaction(guarded_signals[s], nullptr, &kept[s]);
  }
  void restore() const {
    for (int s = 0; s < 3; ++s) sigaction(guarded_signals[s], &kept[s], nullptr);
  }
};

// Around one call, on every path out of it: the console captured into
// *console and the interpreter's signal records put back.
struct CallScope {
  SignalRecords records;
  std::string* console;
  explicit CallScope(std::string* text) : console(text) {
    records.save();
    vesk_host::capture_console();
  }
  ~CallScope() {
    *console = vesk_host::captured_console();
    records.restore();
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

bool aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % alignof(double) == 0; }

// The owner of the doubles of every output array (a named capsule, its base).
const char* const output_owner = "vesk output";

// Whether other arrays may hold the memory of a lent array, as far as numpy
// can tell: a view (a slice, a reshape, a transpose, an ndarray subclass
// seen as an array) has a base, and memory that the array does not own
// (np.frombuffer, a memory map) is someone else's. Our own outputs own their
// doubles through the capsule: nothing else holds them. numpy keeps no
// record of the views taken of an array, so an array that views were taken
// from reads as its own: its views see an in-place write, as they see any
// write into it.
bool shared_as_numpy_tells(const py::array& d) {
  PyObject* base = d.base().ptr();  // null when there is none
  if (base == nullptr || base == Py_None) return !d.owndata();
  return !(PyCapsule_CheckExact(base) && PyCapsule_IsValid(base, output_owner));
}

// The host shape of an array: 0-D is 1 x 1, 1-D a 1 x n row (as [a b c] is),
// 2-D as it is, more dimensions kept, without trailing ones (as the host
// drops them).
void set_shape(const py::array& a, Value* v) {
  std::vector<size_t> shape(a.shape(), a.shape() + a.ndim());
  if (shape.empty()) shape = {1, 1};
  if (shape.size() == 1) shape.insert(shape.begin(), 1);
  while (shape.size() > 2 && shape.back() == 1) shape.pop_back();
  v->rows = shape[0];
  v->cols = 1;
  for (size_t d = 1; d < shape.size(); ++d) v->cols *= shape[d];
  if (shape.size() > 2) v->dims = shape;
}

// The Python class of a cell (vesk.Cell, a list): what a host cell comes
// back as, and a list that is a cell even when numpy could read it as numbers.
py::object& cell_type() {
  static py::object* type = new py::object(py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyList_Type)));
  return *type;
}

Value to_input(py::handle obj, size_t position, std::vector<py::object>* keep);

// A list or tuple as a 1 x n cell, a dict (text keys) as a 1 x 1 struct.
Value cell_input(py::handle obj, size_t position, std::vector<py::object>* keep) {
  std::vector<Value> items;
  for (py::handle item : obj) items.push_back(to_input(item, position, keep));
  return vesk_host::cell(std::move(items));
}

Value struct_input(const py::dict& d, size_t position, std::vector<py::object>* keep) {
  std::vector<std::pair<std::string, Value>> fields;
  for (auto item : d) {
    if (!py::isinstance<py::str>(item.first))
      throw py::type_error("argument " + std::to_string(position) + ": the keys of a dict must be texts");
    fields.emplace_back(item.first.cast<std::string>(), to_input(item.second, position, keep));
  }
  return vesk_host::structure(std::move(fields));
}

// Whether a list or tuple is a cell: a vesk.Cell always, any other only when
// numpy does not read it as numbers (texts, dicts, ragged items).
bool is_cell(py::handle obj) {
  if (!py::isinstance<py::list>(obj) && !py::isinstance<py::tuple>(obj)) return false;
  if (!cell_type().is(py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyList_Type))) &&
      py::isinstance(obj, cell_type()))
    return true;
  try {
    py::array a = py::array::ensure(obj);
    if (!a) {
      PyErr_Clear();
      return true;
    }
    const char kind = a.dtype().kind();
    return kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f' && kind != 'c';
  } catch (const py::error_already_set&) {
    return true;
  }
}

// An input: a text, a dict (struct), a list or tuple of mixed items (cell),
// or anything numpy reads as numbers. Arrays that are
// already column-major float64 (and aligned) are lent, not copied; *keep
// holds every array whose doubles the call uses.
Value to_input(py::handle obj, size_t position, std::vector<py::object>* keep) {
  Value v;
  if (py::isinstance<py::str>(obj)) {
    std::string text = obj.cast<std::string>();
    // A host text ends at its first NUL for the plug-in ("warn\0x" would
    // be read as "warn"): such a text means something else than it says.
    if (text.find('\0') != std::string::npos)
      throw py::value_error("argument " + std::to_string(position) + " is a text with a NUL character in it");
    v = vesk_host::text(text);
    return v;
  }
  if (py::isinstance<py::dict>(obj)) return struct_input(obj.cast<py::dict>(), position, keep);
  if (is_cell(obj)) return cell_input(obj, position, keep);
  py::array a;
  try {
    a = py::reinterpret_borrow<py::array>(py::module_::import("numpy").attr("asarray")(obj));
  } catch (py::error_already_set& e) {
    // Too large to convert stays a MemoryError; anything numpy cannot read
    // as an array at all is not an argument of a plug-in.
    if (e.matches(PyExc_MemoryError)) throw;
    throw py::type_error("argument " + std::to_string(position) + " is neither numbers nor a text");
  }
  const char kind = a.dtype().kind();
  // The converting constructors below raise what the conversion met (a
  // MemoryError for an input too large to copy), never a bare failure.
  if (kind == 'c') {
    py::array_t<std::complex<double>, py::array::f_style | py::array::forcecast> z(a);
    set_shape(z, &v);
    const size_t n = static_cast<size_t>(z.size());
    v.re.resize(n);
    v.im.resize(n);
    const std::complex<double>* p = z.data();
    for (size_t i = 0; i < n; ++i) {
      v.re[i] = p[i].real();
      v.im[i] = p[i].imag();
    }
    return v;
  }
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f')
    throw py::type_error("argument " + std::to_string(position) + " is neither numbers nor a text (numpy dtype " +
                         std::string(py::str(a.dtype())) + ")");
  py::array_t<double, py::array::f_style | py::array::forcecast> d(a);
  set_shape(d, &v);
  const size_t n = static_cast<size_t>(d.size());
  if (n > 0 && aligned(d.data())) {
    v.storage = const_cast<double*>(d.data());
    // An in-place plug-in refuses a target that this flag marks.
    v.storage_shared = shared_as_numpy_tells(d);
    keep->push_back(d);
  } else {
    v.re.assign(d.data(), d.data() + n);
  }
  return v;
}

// An output: a text becomes str; a matrix a column-major numpy array that
// takes over the host's doubles without another copy.
py::object to_output(Value& v) {
  if (v.is_text) return py::str(py::bytes(v.text).attr("decode")("utf-8", "replace"));
  if (v.kind == vesk_host::Kind::Cell) {
    py::list items;
    for (Value& e : v.elements) items.append(to_output(e));
    return cell_type()(items);
  }
  if (v.kind == vesk_host::Kind::Struct) {
    // A 1 x 1 struct is a dict; a struct array a list of dicts (column-major).
    const size_t nf = v.field_names.size();
    py::list structs;
    for (size_t i = 0; i < v.rows * v.cols; ++i) {
      py::dict d;
      for (size_t f = 0; f < nf; ++f) d[py::str(v.field_names[f])] = to_output(v.elements[i * nf + f]);
      structs.append(d);
    }
    if (v.rows * v.cols == 1) return structs[0];
    return std::move(structs);
  }
  std::vector<size_t> shape = v.dims.empty() ? std::vector<size_t>{v.rows, v.cols} : v.dims;
  std::vector<py::ssize_t> strides(shape.size());
  if (!v.im.empty()) {
    py::array_t<std::complex<double>, py::array::f_style> z(shape);
    std::complex<double>* p = z.mutable_data();
    for (size_t i = 0; i < v.re.size(); ++i) p[i] = {v.re[i], v.im[i]};
    return std::move(z);
  }
  py::ssize_t step = sizeof(double);
  for (size_t d = 0; d < shape.size(); ++d) {
    strides[d] = step;
    step *= static_cast<py::ssize_t>(shape[d]);
  }
  auto* owner = new std::vector<double>(std::move(v.re));
  py::capsule free_owner(owner, output_owner, [](PyObject* c) {
    delete static_cast<std::vector<double>*>(PyCapsule_GetPointer(c, output_owner));
  });
  return py::array(py::dtype::of<double>(), shape, strides, owner->data(), free_owner);
}

std::uintptr_t load(const std::string& path) {
  std::string error;
  vesk_host::Plugin* p = vesk_host::load_plugin(path, &error);
  if (!p) throw py::value_error("cannot load " + path + ": " + error);
  return reinterpret_cast<std::uintptr_t>(p);
}

// Whether the lent doubles of v lie within the memory of the array owner.
bool within(const Value& v, const py::array& owner) {
  const char* start = static_cast<const char*>(owner.data());
  const char* p = reinterpret_cast<const char*>(v.storage);
  return p >= start && p < start + owner.nbytes();
}

// (ok, message, outputs, console, identifier): the plug-in's own result,
// untouched. owners: {position: array} for an input that the front end
// itself made as a view of the caller's array (the transpose of a row-major
// target): its sharing is that array's.
py::tuple call(std::uintptr_t plugin, int nargout, const py::sequence& args, const py::dict& owners) {
  std::vector<py::object> keep;
  std::vector<Value> inputs;
  inputs.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    inputs.push_back(to_input(args[i], i + 1, &keep));
    const py::int_ position(i);
    if (inputs.back().storage == nullptr || !owners.contains(position)) continue;
    const py::object owner = owners[position];
    inputs.back().storage_shared = !py::isinstance<py::array>(owner) ||
                                   !within(inputs.back(), py::reinterpret_borrow<py::array>(owner)) ||
                                   shared_as_numpy_tells(py::reinterpret_borrow<py::array>(owner));
  }
  vesk_host::CallResult result;
  std::string console;
  {
    py::gil_scoped_release no_gil;
    std::lock_guard<std::mutex> one_call(call_mutex);
    CallScope scope(&console);
    result = vesk_host::call(reinterpret_cast<vesk_host::Plugin*>(plugin), nargout, inputs);
  }
  py::list outputs;
  for (Value& v : result.outputs) outputs.append(to_output(v));
  return py::make_tuple(result.ok, py::bytes(result.error).attr("decode")("utf-8", "replace"), outputs,
                        py::bytes(console).attr("decode")("utf-8", "replace"), result.identifier);
}

}  // namespace

PYBIND11_MODULE(_vesk, m) {
  m.doc() = "The embedded host of vesk: plug-in loading and calls (used by the vesk package).";
  m.def("load", &load, py::arg("path"), "Loads a plug-in once; gives its handle.");
  m.def("call", &call, py::arg("plugin"), py::arg("nargout"), py::arg("args"), py::arg("owners") = py::dict(),
        "Calls a plug-in: (ok, message, outputs, console, identifier).");
  m.def("set_cell_type", [](py::object type) { cell_type() = type; }, py::arg("type"),
        "The list class that host cells come back as (vesk.Cell).");
  m.def("live_arrays", &vesk_host::live_arrays, "Host matrices alive now (for tests).");
}
