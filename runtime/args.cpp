#include "args.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "error_level.h"
#include "host.h"

void raise_error(const char* message) { host_raise(message); }

void require(bool ok, const char* message) {
  if (!ok) raise_error(message);
}

namespace {
size_t element_count(const mxArray* a) { return mxGetM(a) * mxGetN(a); }

}  // namespace

// Our kernels read rows x cols doubles straight from the host's storage.
// Only a full, real double matrix holds them: a sparse one stores only its
// nonzeros (a far shorter array), a complex one would lose its imaginary
// part unseen, and integer, logical, single and char data are narrower
// than doubles; cells, structs and function handles hold no numbers.
void require_double(const mxArray* a, int position) {
  if (mxIsDouble(a) && !mxIsSparse(a) && !mxIsComplex(a) && (element_count(a) == 0 || mxGetPr(a) != nullptr))
    return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d must be a double matrix!", position);
  raise_error(message);
}

Points points_arg(const mxArray* a) {
  const size_t rows = mxGetM(a);
  require(rows <= 0x7fffffff, "Argument 1 has too many observation points!");
  require(rows == 0 || mxGetN(a) >= 3, "Argument 1 must be a matrix with 3 columns (x, y, z)!");
  require_double(a, 1);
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
  return Delays{mxGetPr(a), n != 1 ? 1 : 0};
}

int error_level_arg(int nrhs, const mxArray* prhs[], int position, const char* not_text,
                    const char* unknown) {
  if (nrhs < position) return Stop;
  const mxArray* a = prhs[position - 1];
  require(mxIsChar(a), not_text);
  // Room for the whole text, however long, read without overrunning.
  std::vector<char> buffer(2 * element_count(a) + 1, '\0');
  mxGetString(a, buffer.data(), buffer.size());
  const int level = error_level_from_text(buffer.data());
  require(level != 0, unknown);
  return level;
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
  const double value = std::trunc(mxGetScalar(a));
  require(value >= 1.0, below_one);  // a NaN fails here too
  // Each thread costs memory and start-up time whatever the points are, so
  // a count far beyond any machine (Inf among them) is cut to a number of
  // threads that every machine can start.
  return value < max_cpu_count ? static_cast<int>(value) : max_cpu_count;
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

void require_finite(double value, int position, const char* name) {
  if (std::isfinite(value)) return;
  char message[96];
  std::snprintf(message, sizeof message, "Argument %d: %s must be finite!", position, name);
  raise_error(message);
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

mxArray* zero_matrix(int rows, int cols) {
  mxArray* m = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
  require(m != nullptr, "Not enough memory for the output matrix!");
  return m;
}
