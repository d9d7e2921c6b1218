#include "lossy_impulse.h"

#include <cmath>
#include <new>
#include <vector>

#include "attenuation/split_inverse_transform.h"
#include "runtime/fftw_gate.h"
#include "runtime/interrupt.h"

namespace {
const double pi = 3.141592653589793;
const double two_pi = 6.283185307179586;
const double pi_squared = 9.869604401089358;

// Bins between looks at the run flag: a long column's spectrum takes
// seconds (2^25 bins), and Ctrl-C must not wait for all of it.
const int bins_per_look = 1 << 16;

// Whether a plug-in call that computes has been interrupted; outside a
// call (computing 0) the filter runs to its end.
bool interrupted() { return computing.load(std::memory_order_relaxed) != 0 && !keep_running(); }

// The spectrum of one impulse, bins 0 .. nt-1 (Hermitian), then the real
// part of its inverse transform into x.
void lossy_pulse(double alpha, double r, int k, double dt, double cp, int nt, double* x) {
  // Three work arrays of nt + 1 doubles, cleared.
  std::vector<double> re(static_cast<size_t>(nt) + 1, 0.0);
  std::vector<double> im(static_cast<size_t>(nt) + 1, 0.0);
  const double dt_s = dt / 1e6;
  const double r_m = r / 1e3;
  const double a = alpha / 86860.0;
  (void)cp;  // it would enter the dispersion term as a factor and a divisor, and cancel
  re[0] = 1.0;
  im[0] = 0.0;
  for (int i = 1; i <= nt / 2; ++i) {
    if (i % bins_per_look == 0 && interrupted()) return;  // the call ends with the interrupt
    const double omega = (two_pi / nt) * i / dt_s;
    const double f = omega / two_pi;
    const double magnitude = std::exp(-a * r_m * f);
    const double phase = -(a * r_m * omega / pi_squared) * std::log(1.0 / (0.95 * dt_s * omega / pi)) -
                         omega * k * dt_s;
    re[static_cast<size_t>(i)] = re[static_cast<size_t>(nt - i)] = magnitude * std::cos(phase);
    im[static_cast<size_t>(i)] = magnitude * std::sin(phase);
    im[static_cast<size_t>(nt - i)] = -magnitude * std::sin(phase);
  }
  if (interrupted()) return;
  host_ifft_real_part(re.data(), im.data(), x, nt);
}
}  // namespace

void add_lossy_impulse(double alpha, double r, int k, double dt, double cp, double* column, int nt,
                       double weight) {
  if (nt < 1) return;
  std::vector<double> x(static_cast<size_t>(nt) + 1, 0.0);
  lossy_pulse(alpha, r, k, dt, cp, nt, x.data());
  // An interrupted pulse is not added: the call ends without its output,
  // and a long column's first touch costs a noticeable part of a second.
  if (interrupted()) return;
  for (int m = 0; m < nt; ++m) column[m] = weight * x[static_cast<size_t>(m)] + column[m];
}

void add_lossy_impulse_at_column(double alpha, double r, int k, double dt, double cp, double* matrix,
                                 int nt, double weight, int j) {
  add_lossy_impulse(alpha, r, k, dt, cp, matrix + static_cast<size_t>(j) * static_cast<size_t>(nt), nt,
                    weight);
}

void host_ifft_real_part(const double* re, const double* im, double* out, int n, int split_from) {
  if (n < 1) return;
  // The real part of the inverse transform of any spectrum is the inverse
  // real transform of its Hermitian part, (X[b] + conj(X[n-b])) / 2.
  const int half = n / 2;
  fftw_complex* bins = fftw_alloc_complex(static_cast<size_t>(half) + 1);
  double* x = fftw_alloc_real(static_cast<size_t>(n));
  if (bins == nullptr || x == nullptr) {  // as the work vectors above fail: the caller tells
    fftw_free(x);
    fftw_free(bins);
    throw std::bad_alloc();
  }
  for (int b = 0; b <= half; ++b) {
    const int mirror = (n - b) % n;
    bins[b][0] = 0.5 * (re[b] + re[mirror]);
    bins[b][1] = 0.5 * (im[b] - im[mirror]);
  }
  // A long transform goes in batched steps, with a look at the run flag
  // between them; a short one stays one FFTW execution (the same result as
  // ever, to the bit).
  SplitOutcome split = SplitOutcome::not_split;
  if (n >= split_from) split = split_inverse_real(bins, reinterpret_cast<fftw_complex*>(x), n, interrupted);
  if (split == SplitOutcome::not_split || split == SplitOutcome::no_memory) {  // no_memory: touched nothing
    split = SplitOutcome::not_split;
    fftw_plan plan = plan_inverse_real(n, bins, x);
    fftw_execute(plan);
    destroy_plan(plan);
  }
  const double* result = split == SplitOutcome::done ? reinterpret_cast<const double*>(bins) : x;
  if (split == SplitOutcome::done || split == SplitOutcome::not_split)
    for (int m = 0; m < n; ++m) out[m] = result[m] / n;
  fftw_free(x);
  fftw_free(bins);
}
