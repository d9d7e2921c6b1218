#include "split_inverse_transform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <new>
#include <vector>

#include "runtime/fftw_gate.h"

namespace {
typedef std::complex<double> cplx;

const double two_pi = 6.283185307179586;
const int max_factor = 1 << 22;     // one FFTW execution of this length: tens of ms
const int values_per_batch = 1 << 17;  // 2 MiB of scratch: a few ms a batch
const int pairs_per_look = 1 << 16;

// exp(2 pi j q / d) for 0 <= q < d as hi[q / s] lo[q % s]: two short tables
// of directly computed roots, one product (a few ulp), instead of d sines.
struct Roots {
  long long s = 1;
  std::vector<cplx> hi, lo;
};

void make_roots(long long d, Roots* r) {
  r->s = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(d))));
  const long long rows = (d - 1) / r->s + 1;
  r->hi.resize(static_cast<size_t>(rows));
  r->lo.resize(static_cast<size_t>(r->s));
  for (long long u = 0; u < rows; ++u) {
    const double t = two_pi * static_cast<double>(u * r->s) / static_cast<double>(d);
    r->hi[static_cast<size_t>(u)] = cplx(std::cos(t), std::sin(t));
  }
  for (long long v = 0; v < r->s; ++v) {
    const double t = two_pi * static_cast<double>(v) / static_cast<double>(d);
    r->lo[static_cast<size_t>(v)] = cplx(std::cos(t), std::sin(t));
  }
}

// Walks q = 0, step, 2 step, ... through the tables without a division.
struct RootWalk {
  const Roots* r;
  long long du, dv, u = 0, v = 0;
  RootWalk(const Roots* roots, long long step) : r(roots), du(step / roots->s), dv(step % roots->s) {}
  cplx root() const { return r->hi[static_cast<size_t>(u)] * r->lo[static_cast<size_t>(v)]; }
  void next() {
    u += du;
    v += dv;
    if (v >= r->s) {
      v -= r->s;
      ++u;
    }
  }
};

// The batched transforms of one step: a plan for full batches and one for
// the last, shorter one, both on the scratch.
struct StepPlans {
  int length = 0, batch = 0, count = 0;  // count transforms in all
  fftw_plan full = nullptr, last = nullptr;
};

bool plan_step(int length, int count, fftw_complex* scratch, StepPlans* p) {
  p->length = length;
  p->count = count;
  p->batch = std::max(1, std::min(count, values_per_batch / length));
  p->full = plan_complex_batch(length, p->batch, scratch, FFTW_BACKWARD);
  const int rest = count % p->batch;
  if (rest != 0) p->last = plan_complex_batch(length, rest, scratch, FFTW_BACKWARD);
  return p->full != nullptr && (rest == 0 || p->last != nullptr);
}

void destroy_step(StepPlans* p) {
  destroy_plan(p->full);
  destroy_plan(p->last);
}

void run_batch(const StepPlans& p, int size) { fftw_execute(size == p.batch ? p.full : p.last); }

// The largest factor of m at most its square root.
int small_factor(int m) {
  int d = static_cast<int>(std::sqrt(static_cast<double>(m)));
  while (d > 1 && m % d != 0) --d;
  return std::max(d, 1);
}
}  // namespace

SplitOutcome split_inverse_real(fftw_complex* bins, fftw_complex* work, int n, bool (*stop)()) {
  if (n < 4 || n % 2 != 0) return SplitOutcome::not_split;
  const int M = n / 2;
  const int N1 = small_factor(M), N2 = M / N1;
  if (N2 > max_factor) return SplitOutcome::not_split;

  Roots half_roots, step_roots;
  try {
    make_roots(n, &half_roots);
    make_roots(M, &step_roots);
  } catch (const std::bad_alloc&) {
    return SplitOutcome::no_memory;
  }
  const int batch_a = std::max(1, std::min(N1, values_per_batch / N2));
  const int batch_c = std::max(1, std::min(N2, values_per_batch / N1));
  const size_t scratch_size = std::max(static_cast<size_t>(batch_a) * N2, static_cast<size_t>(batch_c) * N1);
  fftw_complex* scratch_raw = fftw_alloc_complex(scratch_size);
  if (scratch_raw == nullptr) return SplitOutcome::no_memory;
  StepPlans plans_a, plans_c;
  const bool planned = plan_step(N2, N1, scratch_raw, &plans_a) && plan_step(N1, N2, scratch_raw, &plans_c);
  SplitOutcome outcome = planned ? SplitOutcome::done : SplitOutcome::not_split;
  cplx* X = reinterpret_cast<cplx*>(bins);
  cplx* W = reinterpret_cast<cplx*>(work);
  cplx* scratch = reinterpret_cast<cplx*>(scratch_raw);
  const cplx j(0.0, 1.0);

  // Z from X in place, k with M - k (exp(2 pi j (M-k)/n) = -conj exp(2 pi j k/n)).
  RootWalk half(&half_roots, 1);
  for (int k = 0; outcome == SplitOutcome::done && k <= M / 2; ++k, half.next()) {
    if (k % pairs_per_look == 0 && stop()) outcome = SplitOutcome::stopped;
    const int m = M - k;
    const cplx a = X[k], b = X[m], w = half.root();
    X[k] = (a + std::conj(b)) + j * w * (a - std::conj(b));
    if (m != k && m != M) X[m] = (b + std::conj(a)) - j * std::conj(w) * (b - std::conj(a));
  }

  // Step 1: transforms over k2 for a batch of k1, twiddled, into W[m2 N1 + k1].
  for (int a = 0; outcome == SplitOutcome::done && a < N1; a += plans_a.batch) {
    if (stop()) {
      outcome = SplitOutcome::stopped;
      break;
    }
    const int count = std::min(plans_a.batch, N1 - a);
    for (int k2 = 0; k2 < N2; ++k2) {
      const cplx* src = X + a + static_cast<size_t>(N1) * k2;
      for (int c = 0; c < count; ++c) scratch[static_cast<size_t>(c) * N2 + k2] = src[c];
    }
    run_batch(plans_a, count);
    for (int c = 0; c < count; ++c) {
      cplx* row = scratch + static_cast<size_t>(c) * N2;
      RootWalk twiddle(&step_roots, a + c);
      for (int m2 = 0; m2 < N2; ++m2, twiddle.next()) row[m2] *= twiddle.root();
    }
    for (int m2 = 0; m2 < N2; ++m2) {
      cplx* dst = W + static_cast<size_t>(m2) * N1 + a;
      for (int c = 0; c < count; ++c) dst[c] = scratch[static_cast<size_t>(c) * N2 + m2];
    }
  }

  // Step 2: transforms over k1 for a batch of m2, into z[N2 m1 + m2] (in bins).
  for (int b = 0; outcome == SplitOutcome::done && b < N2; b += plans_c.batch) {
    if (stop()) {
      outcome = SplitOutcome::stopped;
      break;
    }
    const int count = std::min(plans_c.batch, N2 - b);
    std::memcpy(scratch, W + static_cast<size_t>(b) * N1, sizeof(cplx) * static_cast<size_t>(count) * N1);
    run_batch(plans_c, count);
    for (int m1 = 0; m1 < N1; ++m1) {
      cplx* dst = X + static_cast<size_t>(N2) * m1 + b;
      for (int c = 0; c < count; ++c) dst[c] = scratch[static_cast<size_t>(c) * N1 + m1];
    }
  }
  destroy_step(&plans_a);
  destroy_step(&plans_c);
  fftw_free(scratch_raw);
  return outcome;
}
