// Host matrices and the mx/mex operations of the embedded host.
#include <fftw3.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "host_state.h"
#include "mex.h"

// Doubles from calloc (zero-filled) or malloc (left as they are), which
// report a failed allocation by returning null (also under the sanitizers)
// rather than by throwing.
struct Doubles {
  double* p = nullptr;
  size_t n = 0;
  bool lent = false;  // p belongs to the caller of the host (Value::storage)
  Doubles() = default;
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
  ~Doubles() {
    if (!lent) std::free(p);
  }
  void lend(double* storage, size_t count) {
    if (!lent) std::free(p);
    p = storage;
    n = count;
    lent = true;
  }
  bool allocate(size_t count) {  // count zeros; false when they cannot be had
    if (!lent) std::free(p);
    lent = false;
    p = count ? static_cast<double*>(std::calloc(count, sizeof(double))) : nullptr;
    n = p ? count : 0;
    return p || count == 0;
  }
  // count doubles as malloc leaves them: fresh pages stay untouched until
  // the plug-in's threads write them.
  bool allocate_unfilled(size_t count) {
    if (!lent) std::free(p);
    lent = false;
    p = count ? static_cast<double*>(std::malloc(count * sizeof(double))) : nullptr;
    n = p ? count : 0;
    return p || count == 0;
  }
  bool empty() const { return n == 0; }
  double* data() const { return p; }
  double& operator[](size_t i) const { return p[i]; }
};

struct mxArray_tag {
  bool is_text = false;
  vesk_host::Kind kind = vesk_host::Kind::Double;
  // Single, Int32, Logical: the elements in their own width, which is what
  // a host hands out when asked for the data of such a matrix.
  std::vector<unsigned char> bytes;
  std::vector<size_t> nonzero_at;  // Sparse: element index of each stored value (re)
  std::vector<mwSize> dims;  // at least two
  Doubles re;
  Doubles im;  // empty unless complex
  std::string text;        // for text: rows * cols characters, column-major
  bool storage_shared = false;  // re is lent storage that others hold too
  // Struct: its field names; Struct and Cell: the values they own, a
  // struct's element i field f at i * field_names.size() + f (null: unset).
  std::vector<std::string> field_names;
  std::vector<mxArray*> elements;
};

namespace vesk_host {

namespace {
std::mutex registry_mutex;
std::set<mxArray*> live;           // every matrix not yet released
std::set<mxArray*>* call_made = nullptr;  // matrices made during the current call

mxArray* track(mxArray* a) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  live.insert(a);
  if (call_made) call_made->insert(a);
  return a;
}

size_t element_count(const mxArray* a) {
  size_t n = 1;
  for (mwSize d : a->dims) n *= d;
  return n;
}

// A value set into a struct or cell is owned by it from then on: it is no
// longer the call's to release. One taken out of its slot is again.
void owned_by_container(mxArray* a) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  if (call_made) call_made->erase(a);
}
void back_to_call(mxArray* a) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  if (call_made && live.count(a)) call_made->insert(a);
}
}  // namespace

namespace {
// An input too large for the memory there is: the call cannot start.
[[noreturn]] void no_memory() { throw std::bad_alloc(); }
}  // namespace

mxArray* new_array(const Value& v) {
  // Owned here until tracked, so that a failed allocation leaks nothing.
  std::unique_ptr<mxArray_tag> owner(new mxArray_tag);
  mxArray* a = owner.get();
  a->is_text = v.is_text;
  if (v.is_text) {
    a->dims = {v.text.empty() ? 0u : 1u, v.text.size()};
    a->text = v.text;
  } else {
    a->dims = v.dims.size() > 2 ? std::vector<mwSize>(v.dims.begin(), v.dims.end())
                                : std::vector<mwSize>{v.rows, v.cols};
    const size_t n = element_count(a);
    a->kind = v.kind;
    auto value_at = [&v](size_t i) { return i < v.re.size() ? v.re[i] : 0.0; };
    switch (v.kind) {
      case Kind::Double:
        break;
      case Kind::Sparse: {
        // Only the nonzeros are stored, and at least room for one, as
        // hosts keep it; the data is far shorter than rows x cols.
        for (size_t i = 0; i < std::min(n, v.re.size()); ++i)
          if (v.re[i] != 0.0) a->nonzero_at.push_back(i);
        if (!a->re.allocate(std::max<size_t>(a->nonzero_at.size(), 1))) no_memory();
        for (size_t k = 0; k < a->nonzero_at.size(); ++k) a->re[k] = v.re[a->nonzero_at[k]];
        return track(owner.release());
      }
      case Kind::Single:
      case Kind::Int32:
        a->bytes.resize(4 * n);
        for (size_t i = 0; i < n; ++i) {
          if (v.kind == Kind::Single) {
            const float f = static_cast<float>(value_at(i));
            std::memcpy(&a->bytes[4 * i], &f, 4);
          } else {
            const double d = value_at(i);
            const std::int32_t k = d != d ? 0 : static_cast<std::int32_t>(std::max(-2147483648.0, std::min(2147483647.0, d)));
            std::memcpy(&a->bytes[4 * i], &k, 4);
          }
        }
        return track(owner.release());
      case Kind::Logical:
        a->bytes.resize(n);
        for (size_t i = 0; i < n; ++i) a->bytes[i] = value_at(i) != 0.0;
        return track(owner.release());
      case Kind::Cell:
      case Kind::Struct: {
        if (v.kind == Kind::Struct) a->field_names = v.field_names;
        const size_t slots = v.kind == Kind::Struct ? n * v.field_names.size() : n;
        a->elements.assign(slots, nullptr);
        for (size_t i = 0; i < std::min(slots, v.elements.size()); ++i) {
          a->elements[i] = new_array(v.elements[i]);
          owned_by_container(a->elements[i]);
        }
        return track(owner.release());
      }
      case Kind::FunctionHandle:
        return track(owner.release());
    }
    if (v.storage) {
      a->re.lend(v.storage, n);
      a->storage_shared = v.storage_shared;
    } else {
      if (!a->re.allocate(n)) no_memory();
      std::copy(v.re.begin(), v.re.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.re.size())), a->re.data());
    }
    if (!v.im.empty()) {
      if (!a->im.allocate(n)) no_memory();
      std::copy(v.im.begin(), v.im.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.im.size())), a->im.data());
    }
  }
  return track(owner.release());
}

Value to_value(const mxArray* a) {
  Value v;
  v.rows = a->dims[0];
  v.cols = element_count(a) / (v.rows ? v.rows : 1);
  if (v.rows == 0) v.cols = a->dims[1];
  if (a->dims.size() > 2) v.dims.assign(a->dims.begin(), a->dims.end());
  v.is_text = a->is_text;
  v.text = a->text;
  if (!a->is_text && (a->kind == Kind::Struct || a->kind == Kind::Cell)) {
    v.kind = a->kind;
    v.field_names = a->field_names;
    for (const mxArray* e : a->elements) v.elements.push_back(e ? to_value(e) : matrix(0, 0));
    return v;
  }
  v.re.assign(a->re.data(), a->re.data() + a->re.n);
  v.im.assign(a->im.data(), a->im.data() + a->im.n);
  return v;
}

void begin_call_registry(std::set<mxArray*>* made) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  call_made = made;
}

void end_call_registry() {
  std::lock_guard<std::mutex> lock(registry_mutex);
  call_made = nullptr;
}

void forget_from_call(std::set<mxArray*>* made, mxArray* a) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  made->erase(a);
}

void release(mxArray* a) {
  {
    std::lock_guard<std::mutex> lock(registry_mutex);
    if (live.erase(a) == 0) return;  // not ours, or released already
    if (call_made) call_made->erase(a);
  }
  const std::vector<mxArray*> owned = a->elements;
  delete a;
  for (mxArray* e : owned)
    if (e) release(e);
}

size_t live_arrays() {
  std::lock_guard<std::mutex> lock(registry_mutex);
  return live.size();
}

}  // namespace vesk_host

using vesk_host::track;

extern "C" {

size_t mxGetM(const mxArray* a) { return a->dims[0]; }

size_t mxGetN(const mxArray* a) {
  size_t n = 1;
  for (size_t d = 1; d < a->dims.size(); ++d) n *= a->dims[d];
  return n;
}

bool vesk_host_storage_shared(const mxArray* a) { return a->storage_shared; }

double* mxGetPr(const mxArray* a) {
  using vesk_host::Kind;
  if (a->is_text) return nullptr;
  switch (a->kind) {
    case Kind::Double:
    case Kind::Sparse:
      return a->re.empty() ? nullptr : a->re.data();
    case Kind::Single:
    case Kind::Int32:
    case Kind::Logical:
      // The raw elements, as a host hands them out: not doubles.
      return a->bytes.empty() ? nullptr : reinterpret_cast<double*>(const_cast<unsigned char*>(a->bytes.data()));
    default:
      return nullptr;
  }
}

double* mxGetPi(const mxArray* a) { return a->im.empty() ? nullptr : a->im.data(); }

double mxGetScalar(const mxArray* a) {
  using vesk_host::Kind;
  if (a->is_text) return a->text.empty() ? 0.0 : static_cast<unsigned char>(a->text[0]);
  switch (a->kind) {
    case Kind::Double:
      return a->re.empty() ? 0.0 : a->re[0];
    case Kind::Sparse:
      return !a->nonzero_at.empty() && a->nonzero_at[0] == 0 ? a->re[0] : 0.0;
    case Kind::Single: {
      float f = 0;
      if (!a->bytes.empty()) std::memcpy(&f, a->bytes.data(), 4);
      return f;
    }
    case Kind::Int32: {
      std::int32_t k = 0;
      if (!a->bytes.empty()) std::memcpy(&k, a->bytes.data(), 4);
      return k;
    }
    case Kind::Logical:
      return a->bytes.empty() ? 0.0 : a->bytes[0];
    default:
      // A host's own failure, not the plug-in's: the message names no plug-in.
      mexErrMsgTxt("mxGetScalar: the value has no numeric data");
  }
}

bool mxIsChar(const mxArray* a) { return a->is_text; }

bool mxIsDouble(const mxArray* a) {
  return !a->is_text && (a->kind == vesk_host::Kind::Double || a->kind == vesk_host::Kind::Sparse);
}

bool mxIsSparse(const mxArray* a) { return !a->is_text && a->kind == vesk_host::Kind::Sparse; }

bool mxIsComplex(const mxArray* a) { return !a->is_text && !a->im.empty(); }

bool mxIsLogical(const mxArray* a) { return !a->is_text && a->kind == vesk_host::Kind::Logical; }

int mxGetString_700(const mxArray* a, char* buffer, mwSize length) {
  if (length == 0) return 1;
  if (!a->is_text) {
    buffer[0] = '\0';
    return 1;
  }
  const size_t n = std::min<size_t>(a->text.size(), length - 1);
  std::memcpy(buffer, a->text.data(), n);
  buffer[n] = '\0';
  return n == a->text.size() ? 0 : 1;
}

// Gives nullptr when the memory cannot be had (or m * n overflows), so that
// the plug-in can end the call with its own message.
mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity) {
  if (n != 0 && m > static_cast<mwSize>(-1) / sizeof(double) / n) return nullptr;
  mxArray* a = new mxArray_tag;
  a->dims = {m, n};
  if (!a->re.allocate(m * n) || (complexity == mxCOMPLEX && !a->im.allocate(m * n))) {
    delete a;
    return nullptr;
  }
  return track(a);
}

mxArray* mxCreateUninitNumericMatrix(size_t m, size_t n, mxClassID classid, mxComplexity complexity) {
  if (classid != mxDOUBLE_CLASS) return nullptr;
  if (n != 0 && m > static_cast<mwSize>(-1) / sizeof(double) / n) return nullptr;
  mxArray* a = new mxArray_tag;
  a->dims = {m, n};
  if (!a->re.allocate_unfilled(m * n) || (complexity == mxCOMPLEX && !a->im.allocate_unfilled(m * n))) {
    delete a;
    return nullptr;
  }
  return track(a);
}

mxArray* mxCreateString(const char* text) {
  mxArray* a = new mxArray_tag;
  a->is_text = true;
  a->text = text ? text : "";
  a->dims = {a->text.empty() ? 0u : 1u, a->text.size()};
  return track(a);
}

mwSize mxGetNumberOfDimensions_700(const mxArray* a) { return a->dims.size(); }

const mwSize* mxGetDimensions_700(const mxArray* a) { return a->dims.data(); }

void mxDestroyArray(mxArray* a) {
  if (a) vesk_host::release(a);
}

bool mxIsStruct(const mxArray* a) { return !a->is_text && a->kind == vesk_host::Kind::Struct; }

bool mxIsCell(const mxArray* a) { return !a->is_text && a->kind == vesk_host::Kind::Cell; }

size_t mxGetNumberOfElements(const mxArray* a) { return vesk_host::element_count(a); }

int mxGetNumberOfFields(const mxArray* a) {
  return mxIsStruct(a) ? static_cast<int>(a->field_names.size()) : 0;
}

const char* mxGetFieldNameByNumber(const mxArray* a, int field) {
  if (!mxIsStruct(a) || field < 0 || static_cast<size_t>(field) >= a->field_names.size()) return nullptr;
  return a->field_names[static_cast<size_t>(field)].c_str();
}

int mxGetFieldNumber(const mxArray* a, const char* name) {
  if (!mxIsStruct(a) || !name) return -1;
  for (size_t f = 0; f < a->field_names.size(); ++f)
    if (a->field_names[f] == name) return static_cast<int>(f);
  return -1;
}

namespace {
// The slot of element index's field, or nullptr when there is none.
mxArray** field_slot(const mxArray* a, mwSize index, int field) {
  if (!mxIsStruct(a) || field < 0 || static_cast<size_t>(field) >= a->field_names.size() ||
      index >= vesk_host::element_count(a))
    return nullptr;
  const size_t at = index * a->field_names.size() + static_cast<size_t>(field);
  return const_cast<mxArray**>(&a->elements[at]);
}

mxArray** cell_slot(const mxArray* a, mwSize index) {
  if (!mxIsCell(a) || index >= a->elements.size()) return nullptr;
  return const_cast<mxArray**>(&a->elements[index]);
}

// A value replaced in its slot is no longer the container's: it goes back to
// the call, which releases it unless it is set somewhere again.
void set_slot(mxArray** slot, mxArray* value) {
  if (*slot && *slot != value) vesk_host::back_to_call(*slot);
  *slot = value;
  if (value) vesk_host::owned_by_container(value);
}
}  // namespace

mxArray* mxGetFieldByNumber(const mxArray* a, mwSize index, int field) {
  mxArray** slot = field_slot(a, index, field);
  return slot ? *slot : nullptr;
}

mxArray* mxGetField(const mxArray* a, mwSize index, const char* name) {
  return mxGetFieldByNumber(a, index, mxGetFieldNumber(a, name));
}

void mxSetFieldByNumber(mxArray* a, mwSize index, int field, mxArray* value) {
  mxArray** slot = field_slot(a, index, field);
  if (!slot) mexErrMsgTxt("mxSetFieldByNumber: no such field or element");
  set_slot(slot, value);
}

void mxSetField(mxArray* a, mwSize index, const char* name, mxArray* value) {
  mxArray** slot = field_slot(a, index, mxGetFieldNumber(a, name));
  if (!slot) mexErrMsgTxt("mxSetField: no such field or element");
  set_slot(slot, value);
}

mxArray* mxCreateStructMatrix_700(mwSize m, mwSize n, int nfields, const char** names) {
  mxArray* a = new mxArray_tag;
  a->kind = vesk_host::Kind::Struct;
  a->dims = {m, n};
  for (int f = 0; f < nfields; ++f) a->field_names.push_back(names[f] ? names[f] : "");
  a->elements.assign(m * n * a->field_names.size(), nullptr);
  return track(a);
}

mxArray* mxGetCell(const mxArray* a, mwSize index) {
  mxArray** slot = cell_slot(a, index);
  return slot ? *slot : nullptr;
}

void mxSetCell(mxArray* a, mwSize index, mxArray* value) {
  mxArray** slot = cell_slot(a, index);
  if (!slot) mexErrMsgTxt("mxSetCell: no such element");
  set_slot(slot, value);
}

mxArray* mxCreateCellMatrix_700(mwSize m, mwSize n) {
  mxArray* a = new mxArray_tag;
  a->kind = vesk_host::Kind::Cell;
  a->dims = {m, n};
  a->elements.assign(m * n, nullptr);
  return track(a);
}

mxArray* mxDuplicateArray(const mxArray* a) {
  if (!a) return nullptr;
  mxArray* d = new mxArray_tag;
  d->is_text = a->is_text;
  d->kind = a->kind;
  d->bytes = a->bytes;
  d->nonzero_at = a->nonzero_at;
  d->dims = a->dims;
  d->text = a->text;
  d->field_names = a->field_names;
  if ((!a->re.empty() && !d->re.allocate(a->re.n)) || (!a->im.empty() && !d->im.allocate(a->im.n))) {
    delete d;
    return nullptr;
  }
  if (!a->re.empty()) std::copy(a->re.data(), a->re.data() + a->re.n, d->re.data());
  if (!a->im.empty()) std::copy(a->im.data(), a->im.data() + a->im.n, d->im.data());
  track(d);
  for (const mxArray* e : a->elements) {
    mxArray* c = e ? mxDuplicateArray(e) : nullptr;
    if (c) vesk_host::owned_by_container(c);
    d->elements.push_back(c);
  }
  return d;
}

namespace {

// The text that format and args expand to, into *text (left empty when
// there is none); returns its length, negative when the format failed.
int expand_format(std::string* text, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  if (length > 0) {
    text->assign(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&(*text)[0], text->size(), format, again);
    text->resize(static_cast<size_t>(length));
  }
  va_end(again);
  return length;
}

}  // namespace

int mexPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  const int length = expand_format(&text, format, args);
  va_end(args);
  if (length < 0) return length;
  vesk_host::console_write(text);
  return length;
}

void mexErrMsgTxt(const char* message) { throw vesk_host::PluginError{message ? message : "", ""}; }

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    expand_format(&text, format, args);
    va_end(args);
  }
  throw vesk_host::PluginError{text, identifier ? identifier : ""};
}

const char* mexFunctionName(void) { return vesk_host::current_plugin_name(); }

// Only "ifft" of one complex (or real) column or row: the inverse discrete
// Fourier transform with exp(+2*pi*j*b*m/N) and 1/N, as a complex matrix of
// the same shape. Served by FFTW, so it may be called from worker threads.
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
  if (std::strcmp(name, "ifft") != 0 || nrhs != 1 || nlhs != 1 || prhs[0]->is_text) {
    mexErrMsgTxt("mexCallMATLAB: the embedded host serves only [y] = ifft(x)");
  }
  const mxArray* x = prhs[0];
  const size_t n = vesk_host::element_count(x);
  mxArray* y = mxCreateDoubleMatrix_700(x->dims[0], mxGetN(x), mxCOMPLEX);
  if (!y) mexErrMsgTxt("mexCallMATLAB: out of memory");
  if (n > 0) {
    fftw_complex* buffer = fftw_alloc_complex(n);
    for (size_t b = 0; b < n; ++b) {
      buffer[b][0] = x->re[b];
      buffer[b][1] = x->im.empty() ? 0.0 : x->im[b];
    }
    fftw_plan plan = vesk_host::plan_inverse_dft(static_cast<int>(n), buffer);
    fftw_execute(plan);
    vesk_host::destroy_plan(plan);
    for (size_t b = 0; b < n; ++b) {
      y->re[b] = buffer[b][0] / static_cast<double>(n);
      y->im[b] = buffer[b][1] / static_cast<double>(n);
    }
    fftw_free(buffer);
  }
  plhs[0] = y;
  return 0;
}

}  // extern "C"
