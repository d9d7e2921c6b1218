#include "args.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "runtime/error_level.h"
#include "runtime/host.h"

// Under AddressSanitizer glibc's block for a dlopen'd plug-in's thread
// locals comes from the sanitizer's heap. GCC 12's leak checker takes a block
// that starts 16 bytes into a page for one with a glibc 2.19 header in front,
// reads a garbage extent from that "header" and crashes in its scan at exit
// ("Tracer caught signal 11", seen in ExactPlugins.CountMessages). A block
// aligned to 64 bytes never starts there; other builds keep the plain layout.
#if defined(__SANITIZE_ADDRESS__)
#define VESK_TLS_ALIGN alignas(64)
#else
#define VESK_TLS_ALIGN
#endif

namespace {
VESK_TLS_ALIGN thread_local const char* message_prefix = nullptr;
}  // namespace

MessagePrefix::MessagePrefix(const char* text) { message_prefix = text; }
MessagePrefix::~MessagePrefix() { message_prefix = nullptr; }

namespace {
// The message with the live prefix in front (and the prefix spent), or the
// message itself. Kept past the raise: a host may read it after unwinding.
const char* prefixed_message(const char* message) {
  if (!message_prefix || !message || !*message) return message;
  static thread_local std::string prefixed;
  prefixed = std::string(message_prefix) + message;
  message_prefix = nullptr;
  return prefixed.c_str();
}
}  // namespace

void raise_error(const char* message) { host_raise(prefixed_message(message)); }

void raise_error_because(const char* reason, const char* message) {
  host_raise_because(reason, prefixed_message(message));
}

void require(bool ok, const char* message) {
  if (!ok) raise_error(message);
}

namespace {
size_t element_count(const mxArray* a) { return mxGetM(a) * mxGetN(a); }

// The host gives an array of more dimensions as rows x (the product of the
// others): a 2 x 3 x 2 array would read as 2 points of 6 columns, pages
// taken for columns.
bool two_dimensional(const mxArray* a) { return mxGetNumberOfDimensions(a) <= 2; }

// Raises form ("Argument %d ...") with the position filled in.
[[noreturn]] void refuse(const char* form, int position) {
  char message[96];
  std::snprintf(message, sizeof message, form, position);
  raise_error(message);
}
}  // namespace

// Our kernels read rows x cols doubles straight from the host's storage.
// Only a full, real double matrix holds them: a sparse one stores only its
// nonzeros (a far shorter array), a complex one would lose its imaginary
// part unseen, and integer, logical, single and char data are narrower
// than doubles; cells, structs and function handles hold no numbers.
bool is_double_matrix(const mxArray* a) {
  return mxIsDouble(a) && !mxIsSparse(a) && !mxIsComplex(a) && (element_count(a) == 0 || mxGetPr(a) != nullptr);
}

void require_double(const mxArray* a, int position) {
  if (!is_double_matrix(a)) refuse("Argument %d must be a double matrix!", position);
}

DoubleMatrix matrix_arg(const mxArray* a, int position) {
  require_double(a, position);
  if (!two_dimensional(a)) refuse("Argument %d must be a double matrix!", position);
  const size_t rows = mxGetM(a), cols = mxGetN(a);
  if (rows > 0x7fffffff || cols > 0x7fffffff) refuse("Argument %d is too large!", position);
  return DoubleMatrix{mxGetPr(a), static_cast<int>(rows), static_cast<int>(cols)};
}

DoubleMatrix columns_arg(const mxArray* a, int cols, int position, const char* wrong_shape) {
  require(mxGetN(a) == static_cast<size_t>(cols), wrong_shape);
  return matrix_arg(a, position);
}

const double* elements_arg(const mxArray* a, size_t count, int position, const char* wrong_count) {
  require(element_count(a) == count, wrong_count);
  require_double(a, position);
  return mxGetPr(a);
}

std::string whole_text(const mxArray* a) {
  // Two bytes a character leave room for any text the host converts.
  std::vector<char> buffer(2 * element_count(a) + 1, '\0');
  mxGetString(a, buffer.data(), buffer.size());
  return std::string(buffer.data());
}

std::string text_arg(const mxArray* a, const char* not_text) {
  require(mxIsChar(a), not_text);
  return whole_text(a);
}

Points points_arg(const mxArray* a) {
  const size_t rows = mxGetM(a);
  require(rows <= 0x7fffffff, "Argument 1 has too many observation points!");
  require((rows == 0 || mxGetN(a) >= 3) && two_dimensional(a), "Argument 1 must be a matrix with 3 columns (x, y, z)!");
  require_double(a, 1);
  // A point that is no number has no distance to any element: left to the
  // kernels it would only ever be "out of bounds", and under "ignore" a
  // column of zeros. Only the three columns that are read are looked at.
  require_finite_values(mxGetPr(a), 3 * rows, 1, "the observation points");
  return Points{mxGetPr(a), static_cast<int>(rows)};
}

double scalar_arg(const mxArray* a, int position, const char* message) {
  require(element_count(a) == 1, message);
  require_double(a, position);
  return mxGetScalar(a);
}

const double* vector_arg(const mxArray* a, int length, int position, const char* message) {
  const size_t n = static_cast<size_t>(length);
  require((mxGetM(a) == n && mxGetN(a) == 1) || (mxGetM(a) == 1 && mxGetN(a) == n), message);
  require_double(a, position);
  return mxGetPr(a);
}

Delays delays_arg(const mxArray* a, int No, int position, const char* message) {
  const size_t n = element_count(a);
  require(n == 1 || n == static_cast<size_t>(No), message);
  require_double(a, position);
  require_finite_values(mxGetPr(a), n, position, "the start times");
  return Delays{mxGetPr(a), n != 1 ? 1 : 0};
}

ErrorLevel error_level_arg(int nrhs, const mxArray* prhs[], int position, const char* not_text,
                           const char* unknown) {
  if (nrhs < position) return Stop;
  const mxArray* a = prhs[position - 1];
  const int level = error_level_from_text(text_arg(a, not_text).c_str());
  require(level != 0, unknown);
  return static_cast<ErrorLevel>(level);
}

int cpu_count_arg(const mxArray* a, const char* not_scalar, const char* below_one) {
  // The position is the one that the message names.
  int position = 0;
  std::sscanf(not_scalar, "Argument %d", &position);
  return cpu_count_arg(a, position, not_scalar, below_one);
}

int cpu_count_arg(const mxArray* a, int position, const char* not_scalar, const char* below_one) {
  require(element_count(a) == 1, not_scalar);
  require_double(a, position);
  // Each thread costs memory and start-up time whatever the points are, so
  // a count far beyond any machine (Inf among them) is cut to a number of
  // threads that every machine can start.
  return worker_count(mxGetScalar(a), max_cpu_count, below_one);
}

int worker_count(double value, int cap, const char* below_one) {
  const double n = std::trunc(value);
  require(n >= 1.0, below_one);  // a NaN fails here too
  return n < static_cast<double>(cap) ? static_cast<int>(n) : cap;
}

int sample_count_arg(double value, int position) {
  const double n = std::trunc(value);
  if (!(n >= 0.0 && n <= 2147483647.0)) {
    char message[112];
    std::snprintf(message, sizeof message,
                  "Argument %d: the number of samples must be from 0 to 2147483647!", position);
    raise_error(message);
  }
  return static_cast<int>(n);
}

void require_positive_step(double value, int position, const char* name) {
  if (value > 0.0 && std::isfinite(value)) return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d: %s must be positive and finite!", position, name);
  raise_error(message);
}

void require_positive(double value, const char* message) { require(value > 0.0 && std::isfinite(value), message); }

void require_finite(double value, int position, const char* name) {
  if (std::isfinite(value)) return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d: %s must be finite!", position, name);
  raise_error(message);
}

void require_finite_values(const double* values, size_t n, int position, const char* name) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) require_finite(values[i], position, name);
}

void require_finite_product(double product, int position, const char* names) {
  if (std::isfinite(product)) return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d: %s is too large!", position, names);
  raise_error(message);
}

void require_non_negative(double value, int position, const char* name) {
  if (value >= 0.0 && std::isfinite(value)) return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d: %s must be non-negative and finite!", position, name);
  raise_error(message);
}

void advise_huge_pages(double* data, size_t n) {
  // A large new output is first touched page by page as the threads write
  // it; with 4 kB pages that is one fault per 512 doubles, and for a
  // 4160 x 1024 result the faults cost more than a 65-tap convolution of it
  // (measured: 81 ms to fill it, 50 ms with huge pages). The advice covers
  // only whole 2 MB pages inside the output; the memory stays the host's.
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const uintptr_t huge = uintptr_t(1) << 21;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(data + n) & ~(huge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)n;
#endif
}

namespace {
// Outputs from this size up are Octave's own (host_owned_zeros) and are
// tried for memory first.
const size_t large_output = size_t(1) << 17;

const char* const no_output_memory = "Not enough memory for the output matrix!";

// Whether rows x cols doubles can be had now. A host that cannot make an
// array reports it in its own words and does not come back (Octave: "out
// of memory or dimension too large for Octave's index type", without the
// plug-in's name), so the memory is tried here first, where a failure is
// ours to report. The trial block is given back untouched: the system
// lends its pages only when they are written.
bool output_memory_available(int rows, int cols) {
  const size_t n = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  if (n < large_output) return true;
  if (n > SIZE_MAX / sizeof(double)) return false;
  void* trial = std::malloc(n * sizeof(double));
  const bool had = trial != nullptr;
  std::free(trial);
  return had;
}
}  // namespace

mxArray* host_owned_zeros(int rows, int cols) {
  require(output_memory_available(rows, cols), no_output_memory);
#if defined(octave_mex_h)
  // GNU Octave copies every array a plug-in creates when the call returns
  // it, on one thread, unless the array is one of Octave's own: for a
  // 4160 x 1024 result the copy costs more than the 65-tap convolution
  // that filled it. A large output is therefore made by Octave's own zeros,
  // reached through builtin so that no function on the caller's path
  // stands in for it, and written in place. It is taken only when it is
  // what was asked for (a full real double matrix of the size).
  if (static_cast<size_t>(rows) * static_cast<size_t>(cols) < large_output) return nullptr;
  mxArray* args[3] = {mxCreateString("zeros"), mxCreateDoubleScalar(rows), mxCreateDoubleScalar(cols)};
  mxArray* result = nullptr;
  mxArray* failure = nullptr;
  // The memory may have gone since it was tried: Octave's zeros then throws
  // past its trap, and the call still ends with our message.
  bool no_memory = false;
  try {
    failure = mexCallMATLABWithTrap(1, &result, 3, args, "builtin");
  } catch (const std::bad_alloc&) {
    no_memory = true;
  }
  for (mxArray* a : args) mxDestroyArray(a);
  require(!no_memory, no_output_memory);
  if (failure != nullptr) {
    mxDestroyArray(failure);
    return nullptr;
  }
  if (result == nullptr) return nullptr;
  if (!is_double_matrix(result) || mxGetM(result) != static_cast<size_t>(rows) ||
      mxGetN(result) != static_cast<size_t>(cols) || mxGetPr(result) == nullptr) {
    mxDestroyArray(result);
    return nullptr;
  }
  return result;
#else
  (void)rows;
  (void)cols;
  return nullptr;
#endif
}

mxArray* zero_matrix(int rows, int cols) {
  if (mxArray* m = host_owned_zeros(rows, cols)) return m;
  mxArray* m = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
  require(m != nullptr, no_output_memory);
  advise_huge_pages(mxGetPr(m), static_cast<size_t>(rows) * static_cast<size_t>(cols));
  return m;
}

mxArray* column_output(int rows, int cols, bool* zeroed) {
#if defined(octave_mex_h)
  // Octave would copy a matrix of ours on the way out; its own zeros cost
  // less than that copy, so Octave's output comes zero-filled.
  *zeroed = true;
  return zero_matrix(rows, cols);
#else
  // A zero-filled matrix is filled by the host on the calling thread before
  // any worker starts: for 1600 x 1200 doubles that is 10 ms of page faults
  // and stores (measured), more than each of 15 threads then spends on its
  // share of a 40000-element piston. Left unfilled, each worker clears its
  // own columns as it reaches them, so the first touch of the pages runs on
  // every thread at once.
  *zeroed = false;
  mxArray* m =
      mxCreateUninitNumericMatrix(static_cast<size_t>(rows), static_cast<size_t>(cols), mxDOUBLE_CLASS, mxREAL);
  require(m != nullptr, no_output_memory);
  advise_huge_pages(mxGetPr(m), static_cast<size_t>(rows) * static_cast<size_t>(cols));
  return m;
#endif
}
