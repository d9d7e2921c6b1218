/*
 * Turns arguments into checked plain values; the first check that fails ends the call, so a
 * returned struct needs no second look. Messages are formatted here because the argument's
 * position varies with the calling plug-in. The velocity stays a pointer into the argument's own
 * storage and is valid only as long as that array, while the medium and window are copied out.
 */
#include "field_inputs.h"

#include <cmath>
#include <cstdio>

#include "args.h"

namespace {

// "Argument N<text>", N the position.
[[noreturn]] void raise_at(int position, const char* text) {
  char message[112];
  std::snprintf(message, sizeof message, "Argument %d%s", position, text);
  raise_error(message);
}

}  // namespace

Velocity velocity_arg(const mxArray* a, int position) {
  require_double(a, position);
  // One side of at most 1 is enough, so a 0 x 5 input passes and gives L = 0, while 2 x 3 is
  // refused.
  if (!(mxGetM(a) <= 1 || mxGetN(a) <= 1)) raise_at(position, " must be a vector (the velocity v, m/s)!");
  const size_t n = mxGetM(a) * mxGetN(a);
  // Must precede the narrowing to int below.
  if (n > 0x7fffffff) raise_at(position, " is too large!");
  const Velocity v{mxGetPr(a), static_cast<int>(n)};
  require_finite_values(v.v, n, position, "v");
  return v;
}

Medium medium_arg(const mxArray* a, int position) {
  char wrong_length[80];
  std::snprintf(wrong_length, sizeof wrong_length, "Argument %d must be a vector of length 3 ([rho0 cp alpha])!",
                position);
  const double* m = vector_arg(a, 3, position, wrong_length);
  require_positive_step(m[0], position, "rho0");
  require_positive_step(m[1], position, "cp");
  if (!(std::isfinite(m[2]) && m[2] >= 0)) raise_at(position, ": alpha must be finite and not negative!");
  return Medium{m[0], m[1], m[2]};
}

FixedWindow window_arg(int nrhs, const mxArray* prhs[], int position) {
  FixedWindow w{false, 0.0, 0};
  // With position 6, a call of 5 inputs returns here, before prhs[5] would be read past the end.
  if (nrhs < position) return w;
  char wrong_length[64];
  std::snprintf(wrong_length, sizeof wrong_length, "Argument %d must be a vector of length 2 ([t_start nt])!",
                position);
  const double* v = vector_arg(prhs[position - 1], 2, position, wrong_length);
  if (!std::isfinite(v[0])) raise_at(position, ": t_start must be finite!");
  w.fixed = true;
  w.t_start = v[0];
  w.nt = sample_count_arg(v[1], position);
  return w;
}
