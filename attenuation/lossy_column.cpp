// A column's lossy pulses as one spectrum: moments per (sample, distance
// cell), a per-bin walk from pair to pair, one inverse real FFT. See
// lossy_column.h for the series; units as in lossy_impulse.h.
#include "lossy_column.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>

#include "runtime/fftw_gate.h"
#include "lossy_impulse.h"
#include "runtime/out_of_bounds.h"

// The rare paths of lossy_column_add stay out of line, so that its common
// path keeps its values in registers.
#if defined(__GNUC__)
#define VESK_COLD __attribute__((noinline, cold))
#else
#define VESK_COLD
#endif

namespace {
const double pi = 3.141592653589793;
const double two_pi = 6.283185307179586;
const double pi_squared = 9.869604401089358;
const double e_number = 2.718281828459045;

enum GatherMode {
  GatherNothing,  // nt < 1
  GatherDc,       // nt = 1: only the DC bin exists
  GatherCells,    // the series
  GatherDirect,   // exact per-element spectra
};

// The series is cut where its remainder, relative to the element's own
// spectrum, is below this; x^(M+1)/(M+1)! e^(2x) bounds that remainder.
const double series_tolerance = 1e-17;
const int max_order = 40;
// Above this many terms, halving the cell is cheaper than more terms.
const int max_order_before_split = 12;
const int max_cells_per_sample = 1 << 20;
// Decoupled columns: cells up to this many samples' travel wide, while the
// series needs at most this many terms.
const int max_cell_widening = 64;
const int max_order_widened = 7;
// Bins handled together: the walk's per-bin state stays in the L1 cache.
const int block_bins = 256;
// Multiplications allowed since the last exact anchor (each adds about an
// ulp to the factors of the pairs after it), and per move between pairs.
const int anchor_steps = 64;
const int max_move = 6;
const double two_31 = 2147483648.0;
// Lanes -near_lane .. near_lane are indexed per sample without hashing:
// the plain kernels put nearly every element in lane 0.
const int near_lane = 1;

// Smallest M with x^(M+1)/(M+1)! e^(2x) <= series_tolerance, or -1.
int series_order(double x) {
  double bound = x * std::exp(2.0 * x);
  for (int m = 0; m <= max_order; ++m) {
    if (bound <= series_tolerance) return m;
    bound *= x / (m + 2);
  }
  return -1;
}

// Moments per pair, padded to an even count so that they are summed in
// pairs (the padding holds one moment more, never used).
std::size_t moment_stride(const LossyColumn* c) { return static_cast<std::size_t>(c->order + 2) & ~std::size_t(1); }

std::size_t table_index(std::uint64_t key, int shift) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

void rebuild_table(LossyColumn* c, std::size_t size) {
  // The table holds every pair, the near lanes' too: at most half full, or
  // the probes below would never find a free slot.
  int bits = 0;
  while ((std::size_t(1) << bits) < size || (std::size_t(1) << bits) < 2 * c->pair_keys.size() + 2) ++bits;
  c->table.assign(std::size_t(1) << bits, -1);
  c->table_shift = 64 - bits;
  const std::size_t mask = c->table.size() - 1;
  for (std::size_t p = 0; p < c->pair_keys.size(); ++p) {
    std::size_t at = table_index(c->pair_keys[p], c->table_shift);
    while (c->table[at] >= 0) at = (at + 1) & mask;
    c->table[at] = static_cast<int>(p);
  }
}

// A new pair of zero moments; its index, or -1 when memory ran out.
VESK_COLD int new_pair(LossyColumn* c, std::uint64_t key) {
  try {
    const int p = static_cast<int>(c->pair_keys.size());
    c->pair_keys.push_back(key);
    c->moments.resize(c->moments.size() + moment_stride(c), 0.0);
    return p;
  } catch (...) {
    c->failed = true;
    return -1;
  }
}

// The pair of key, a lane beyond the near ones: hashed, created when new;
// -1 when memory ran out.
VESK_COLD int far_pair(LossyColumn* c, std::uint64_t key) {
  try {
    if (c->table.empty()) rebuild_table(c, 64);
    const std::size_t mask = c->table.size() - 1;
    std::size_t at = table_index(key, c->table_shift);
    for (;;) {
      const int p = c->table[at];
      if (p < 0) break;
      if (c->pair_keys[static_cast<std::size_t>(p)] == key) return p;
      at = (at + 1) & mask;
    }
    const int p = new_pair(c, key);
    if (p < 0) return -1;
    if (2 * c->pair_keys.size() > c->table.size()) {
      rebuild_table(c, 2 * c->table.size());
    } else {
      c->table[at] = p;
    }
    return p;
  } catch (...) {
    c->failed = true;
    return -1;
  }
}

void keep_pulse(LossyColumn* c, std::vector<LossyPulse>* list, double r, int k, double weight) {
  try {
    list->push_back({r, weight, k});
  } catch (...) {
    c->failed = true;
  }
}

// How the walk reaches a pair: from scratch (anchor) or from the previous
// pair by multiplications with the per-bin step factors.
struct WalkStep {
  const double* moments;  // the pair's moments
  double centre;          // c_q (mm), for an anchor
  int k;                  // sample index
  bool anchor;            // computed exactly rather than walked to
  int diagonal;           // times z = exp(-cells_per_sample cell g) exp(-2 pi j i / nt): q += s, k += 1
  int delay;              // times omega = exp(-2 pi j i / nt): k += 1
  int cells;              // times exp(-cell g) (or its inverse when negative): q += 1
};

// Work storage that a thread keeps from point to point for the rest of a
// plug-in call: the inverse transform (planning it costs more than running
// it, and FFTW's planner takes one lock for the whole process, so planning
// per point would serialise the workers) and the arrays, whose capacity is
// reused. release_lossy_scratch() gives it all back when the thread's
// points are done, so no plan outlives the call.
struct ThreadScratch {
  int n = 0;                     // length of the transform below
  fftw_plan plan = nullptr;      // inverse real transform of length n
  fftw_complex* bins = nullptr;  // its n/2 + 1 bins
  double* out = nullptr;         // its n samples
  std::vector<std::uint64_t> pair_keys;  // capacity lent to a LossyColumn
  std::vector<double> moments;
  std::vector<int> table;
  std::vector<int> near_pairs;
  std::vector<WalkStep> walk;
  std::vector<std::size_t> order;
  std::vector<double> block;

  void release_transform() {
    if (plan) destroy_plan(plan);
    if (out) fftw_free(out);
    if (bins) fftw_free(bins);
    plan = nullptr;
    out = nullptr;
    bins = nullptr;
    n = 0;
  }
  ~ThreadScratch() { release_transform(); }
};
thread_local ThreadScratch thread_scratch;

// The thread's transform of length n, planned when the length is new;
// false when memory or a plan could not be had.
bool transform_of_length(int n) {
  ThreadScratch& t = thread_scratch;
  if (t.plan && t.n == n) return true;
  t.release_transform();
  t.bins = fftw_alloc_complex(static_cast<std::size_t>(n / 2) + 1);
  t.out = fftw_alloc_real(static_cast<std::size_t>(n));
  if (t.bins && t.out) t.plan = plan_inverse_real(n, t.bins, t.out);
  if (!t.plan) {
    t.release_transform();
    return false;
  }
  t.n = n;
  return true;
}

// Lends the thread's spare capacity to v (empty) ...
template <typename T>
void borrow(std::vector<T>& v, std::vector<T>& spare) {
  v.clear();
  if (spare.capacity() > v.capacity()) v.swap(spare);
  v.clear();
}
// ... and takes back the larger of the two, freeing the other.
template <typename T>
void give_back(std::vector<T>& v, std::vector<T>& spare) {
  v.clear();
  if (v.capacity() > spare.capacity()) v.swap(spare);
  std::vector<T>().swap(v);
}

void release(LossyColumn* c) {
  ThreadScratch& t = thread_scratch;
  give_back(c->pair_keys, t.pair_keys);
  give_back(c->moments, t.moments);
  give_back(c->table, t.table);
  give_back(c->near_pairs, t.near_pairs);
  std::vector<LossyPulse>().swap(c->direct);
  std::vector<LossyPulse>().swap(c->reference);
  c->last_key = ~std::uint64_t(0);
  c->last_pair = -1;
  c->weight_sum = 0;
  c->table_shift = 64;
}

// The walk through the pairs, in order of (k, q), into walk (order is work
// storage).
void plan_walk(const LossyColumn* c, std::vector<WalkStep>& walk, std::vector<std::size_t>& order) {
  const std::size_t pairs = c->pair_keys.size();
  const std::size_t stride = moment_stride(c);
  order.resize(pairs);
  for (std::size_t p = 0; p < pairs; ++p) order[p] = p;
  std::sort(order.begin(), order.end(),
            [c](std::size_t a, std::size_t b) { return c->pair_keys[a] < c->pair_keys[b]; });
  walk.resize(pairs);
  const long long s = c->cells_per_sample;
  long long previous_k = 0, previous_q = 0;
  int since_anchor = 0;
  for (std::size_t n = 0; n < pairs; ++n) {
    const std::size_t p = order[n];
    const std::uint64_t key = c->pair_keys[p];
    const long long k = static_cast<long long>(key >> 32);
    const long long q = static_cast<long long>(key & 0xFFFFFFFFull) - 2147483648LL + s * k;
    WalkStep& step = walk[n];
    step.moments = &c->moments[p * stride];
    step.centre = c->origin + static_cast<double>(q) * c->cell;
    step.k = static_cast<int>(k);
    step.anchor = true;
    step.diagonal = step.delay = step.cells = 0;
    if (n > 0) {
      const long long dk = k - previous_k;  // >= 0: sorted by k first
      const long long dq = q - previous_q;
      const long long diagonal = dq >= 0 ? std::min(dk, dq / s) : 0;
      const long long delay = dk - diagonal;
      const long long cells = dq - s * diagonal;
      const long long cost = diagonal + delay + (cells < 0 ? -cells : cells);
      if (cost <= max_move && since_anchor + cost <= anchor_steps) {
        step.anchor = false;
        step.diagonal = static_cast<int>(diagonal);
        step.delay = static_cast<int>(delay);
        step.cells = static_cast<int>(cells);
        since_anchor += static_cast<int>(cost);
      }
    }
    if (step.anchor) since_anchor = 0;
    previous_k = k;
    previous_q = q;
  }
}

inline void multiply(double* fr, double* fi, const double* sr, const double* si, int n) {
  for (int b = 0; b < n; ++b) {
    const double re = fr[b] * sr[b] - fi[b] * si[b];
    const double im = fr[b] * si[b] + fi[b] * sr[b];
    fr[b] = re;
    fi[b] = im;
  }
}

// Per-bin arrays of one block of bins.
struct Block {
  int first, count;  // bins first .. first + count - 1
  double *gr, *gi;   // g (per mm)
  double *zr, *zi;   // diagonal step
  double *wr, *wi;   // delay step exp(-2 pi j i / nt)
  double *cr, *ci;   // cell step exp(-cell g)
  double *vr, *vi;   // its inverse exp(+cell g)
  double *fr, *fi;   // the walk's current factor exp(-c_q g) exp(-2 pi j i k / nt)
  double *sr, *si;   // the block's spectrum
  double *hr, *hi;   // (order + 1) x block_bins: (-g cell / 2)^m / m! (row 0 unused)
};

void carve_block(Block* block, double* scratch, int order) {
  double** plain[] = {&block->gr, &block->gi, &block->zr, &block->zi, &block->wr, &block->wi,
                      &block->cr, &block->ci, &block->vr, &block->vi, &block->fr, &block->fi,
                      &block->sr, &block->si};
  for (double** a : plain) {
    *a = scratch;
    scratch += block_bins;
  }
  const int terms = (order + 1) * block_bins;
  block->hr = scratch;
  block->hi = scratch + terms;
}

std::size_t block_scratch_size(int order) {
  return static_cast<std::size_t>(14 + 2 * (order + 1)) * block_bins;
}

// g at the block's bins, by the filter's own expressions, and the step
// factors of the walk.
void block_factors(const LossyColumn* c, Block* block, bool steps) {
  const int nt = c->nt;
  const double dt_s = c->dt / 1e6;
  const double a = c->alpha / 86860.0;
  for (int b = 0; b < block->count; ++b) {
    const int i = block->first + b;
    const double omega = (two_pi / nt) * i / dt_s;
    const double f = omega / two_pi;
    block->gr[b] = a * f / 1e3;
    block->gi[b] = (a * omega / pi_squared) * std::log(1.0 / (0.95 * dt_s * omega / pi)) / 1e3;
    const double turn = -two_pi * i / nt;
    block->wr[b] = std::cos(turn);
    block->wi[b] = std::sin(turn);
  }
  if (!steps) return;
  // exp(+cell g) and exp(-s cell g) exp(-2 pi j i / nt) from the two
  // evaluated factors: a division or a multiplication adds about an ulp,
  // and saves two sines and cosines per bin.
  const double cell = c->cell;
  const int s = c->cells_per_sample;
  for (int b = 0; b < block->count; ++b) {
    const double m = std::exp(-cell * block->gr[b]);
    const double cr = m * std::cos(-cell * block->gi[b]);
    const double ci = m * std::sin(-cell * block->gi[b]);
    block->cr[b] = cr;
    block->ci[b] = ci;
    const double norm = cr * cr + ci * ci;
    block->vr[b] = cr / norm;
    block->vi[b] = -ci / norm;
  }
  if (s == 1) {
    for (int b = 0; b < block->count; ++b) {
      block->zr[b] = block->cr[b] * block->wr[b] - block->ci[b] * block->wi[b];
      block->zi[b] = block->cr[b] * block->wi[b] + block->ci[b] * block->wr[b];
    }
  } else {
    const double stride = s * cell;
    for (int b = 0; b < block->count; ++b) {
      const int i = block->first + b;
      const double m = std::exp(-stride * block->gr[b]);
      const double phase = -stride * block->gi[b] - two_pi * i / nt;
      block->zr[b] = m * std::cos(phase);
      block->zi[b] = m * std::sin(phase);
    }
  }
}

// exp(-r g_i) exp(-2 pi j i k / nt) into (er, ei), the delay's phase
// reduced exactly through (i k) mod nt.
void exact_factor(const LossyColumn* c, const Block* block, double r, int k, double* er, double* ei) {
  const long long nt = c->nt;
  long long turns = (static_cast<long long>(block->first) * k) % nt;
  for (int b = 0; b < block->count; ++b) {
    const double m = std::exp(-r * block->gr[b]);
    const double phase = -r * block->gi[b] - two_pi * static_cast<double>(turns) / static_cast<double>(nt);
    er[b] = m * std::cos(phase);
    ei[b] = m * std::sin(phase);
    turns += k;
    if (turns >= nt) turns -= nt;
  }
}

// One pair's share of the block's spectrum: S += F sum_m moment_m term_m
// (term_0 = 1), first advancing F by one step factor when step_r is given.
// The terms are a template argument so that the sum over them unrolls and
// the loop over bins vectorises; `terms` is used when Terms is 0.
template <int Terms, bool Step>
void add_pair(const double* __restrict mu, int terms, const double* __restrict hr, const double* __restrict hi,
              const double* __restrict step_r, const double* __restrict step_i, double* __restrict fr,
              double* __restrict fi, double* __restrict sr, double* __restrict si, int n) {
  const int count = Terms > 0 ? Terms : terms;
  for (int b = 0; b < n; ++b) {
    double f_re = fr[b], f_im = fi[b];
    if (Step) {
      const double re = f_re * step_r[b] - f_im * step_i[b];
      f_im = f_re * step_i[b] + f_im * step_r[b];
      f_re = re;
      fr[b] = f_re;
      fi[b] = f_im;
    }
    double p_re = mu[0], p_im = 0.0;
    for (int m = 1; m < count; ++m) {
      p_re += mu[m] * hr[m * block_bins + b];
      p_im += mu[m] * hi[m * block_bins + b];
    }
    sr[b] += f_re * p_re - f_im * p_im;
    si[b] += f_re * p_im + f_im * p_re;
  }
}

typedef void (*AddPair)(const double*, int, const double*, const double*, const double*, const double*, double*,
                        double*, double*, double*, int);

// Unrolled versions for the orders that the cell choice gives (up to
// max_order_before_split + 1 terms), the loop for the rest.
template <int Terms>
void fill_add_pair(AddPair* plain, AddPair* stepped) {
  plain[Terms] = add_pair<Terms, false>;
  stepped[Terms] = add_pair<Terms, true>;
  if constexpr (Terms > 1) fill_add_pair<Terms - 1>(plain, stepped);
}

const int unrolled_terms = max_order_before_split + 1;

void walk_block(const LossyColumn* c, const std::vector<WalkStep>& walk, Block* block) {
  const int n = block->count;
  const int terms = c->order + 1;
  AddPair plain[unrolled_terms + 1], stepped[unrolled_terms + 1];
  fill_add_pair<unrolled_terms>(plain, stepped);
  const AddPair add_plain = terms <= unrolled_terms ? plain[terms] : add_pair<0, false>;
  const AddPair add_stepped = terms <= unrolled_terms ? stepped[terms] : add_pair<0, true>;

  // The series terms (-g cell/2)^m / m!, m >= 1.
  const double half = 0.5 * c->cell;
  for (int m = 1; m < terms; ++m) {
    double* hr = block->hr + m * block_bins;
    double* hi = block->hi + m * block_bins;
    for (int b = 0; b < n; ++b) {
      const double ur = -block->gr[b] * half / m, ui = -block->gi[b] * half / m;
      const double pr = m == 1 ? 1.0 : hr[b - block_bins], pi_ = m == 1 ? 0.0 : hi[b - block_bins];
      hr[b] = pr * ur - pi_ * ui;
      hi[b] = pr * ui + pi_ * ur;
    }
  }
  std::fill(block->sr, block->sr + n, 0.0);
  std::fill(block->si, block->si + n, 0.0);
  for (const WalkStep& step : walk) {
    // Every multiplication but the last goes separately; the last one is
    // folded into the pair's pass over the bins.
    const double* last_r = nullptr;
    const double* last_i = nullptr;
    if (step.anchor) {
      exact_factor(c, block, step.centre, step.k, block->fr, block->fi);
    } else {
      const struct {
        int times;
        const double *re, *im;
      } moves[] = {{step.diagonal, block->zr, block->zi},
                   {step.delay, block->wr, block->wi},
                   {step.cells, block->cr, block->ci},
                   {-step.cells, block->vr, block->vi}};
      for (const auto& move : moves) {
        for (int t = 0; t < move.times; ++t) {
          if (last_r) multiply(block->fr, block->fi, last_r, last_i, n);
          last_r = move.re;
          last_i = move.im;
        }
      }
    }
    if (last_r)
      add_stepped(step.moments, terms, block->hr, block->hi, last_r, last_i, block->fr, block->fi, block->sr,
                  block->si, n);
    else
      add_plain(step.moments, terms, block->hr, block->hi, nullptr, nullptr, block->fr, block->fi, block->sr,
                block->si, n);
  }
}

void add_direct(const LossyColumn* c, Block* block) {
  const int n = block->count;
  for (const LossyPulse& pulse : c->direct) {
    exact_factor(c, block, pulse.r, pulse.k, block->fr, block->fi);
    for (int b = 0; b < n; ++b) {
      block->sr[b] += pulse.weight * block->fr[b];
      block->si[b] += pulse.weight * block->fi[b];
    }
  }
}

// The spectrum of every gathered pulse, one inverse real transform, added
// into column. False when memory or a plan could not be obtained.
bool add_spectrum(const LossyColumn* c, double* column) {
  const int nt = c->nt;
  const int half = nt / 2;
  const bool cells = !c->pair_keys.empty();
  ThreadScratch& t = thread_scratch;
  try {
    if (cells) plan_walk(c, t.walk, t.order);
    t.block.assign(block_scratch_size(c->order), 0.0);
  } catch (...) {
    return false;
  }
  const bool done = transform_of_length(nt);
  if (done) {
    const std::vector<WalkStep>& walk = t.walk;
    fftw_complex* bins = t.bins;
    double* out = t.out;
    Block block;
    carve_block(&block, t.block.data(), c->order);
    bins[0][0] = c->weight_sum;
    bins[0][1] = 0.0;
    for (int first = 1; first <= half; first += block_bins) {
      block.first = first;
      block.count = std::min(block_bins, half - first + 1);
      block_factors(c, &block, cells);
      if (cells) {
        walk_block(c, walk, &block);
      } else {
        std::fill(block.sr, block.sr + block.count, 0.0);
        std::fill(block.si, block.si + block.count, 0.0);
      }
      add_direct(c, &block);
      for (int b = 0; b < block.count; ++b) {
        bins[first + b][0] = block.sr[b];
        bins[first + b][1] = block.si[b];
      }
    }
    // The Nyquist bin of an even length is its own mirror: only its real
    // part reaches the real part of the inverse transform.
    if (nt % 2 == 0) bins[half][1] = 0.0;
    fftw_execute(t.plan);
    for (int m = 0; m < nt; ++m) column[m] += out[m] / nt;
  }
  return done;
}

void fill_nan(double* column, int nt) {
  std::fill(column, column + nt, std::numeric_limits<double>::quiet_NaN());
}

std::atomic<int> scratch_failures{0};
}  // namespace

void clear_lossy_failure() { scratch_failures.store(0); }

bool lossy_failure() { return scratch_failures.load() != 0; }
namespace {
// |g_i| over the bins, bounded: the loss peaks at Nyquist, f = 1/(2 dt_s);
// the dispersion i ln(nt / (1.9 i)) peaks at i = nt / (1.9 e).
double largest_g(double alpha, double dt) {
  const double a = std::fabs(alpha / 86860.0) / 1e3;
  const double dt_s = std::fabs(dt / 1e6);
  const double loss = a / (2.0 * dt_s);
  const double dispersion = a * 2.0 / (pi * 1.9 * e_number * dt_s);
  return std::hypot(loss, dispersion) * (1.0 + 1e-9);
}
}  // namespace

void lossy_column_begin(LossyColumn* c, double alpha, double dt, double cp, double delay, int nt) {
  release(c);
  ThreadScratch& t = thread_scratch;
  borrow(c->pair_keys, t.pair_keys);
  borrow(c->moments, t.moments);
  borrow(c->table, t.table);
  borrow(c->near_pairs, t.near_pairs);
  c->alpha = alpha;
  c->dt = dt;
  c->cp = cp;
  c->delay = delay;
  c->nt = nt;
  c->failed = false;
  c->order = 0;
  c->cells_per_sample = 1;
  c->origin = c->cell = c->inv_cell = c->inv_half_cell = 0;
  if (nt < 1) {
    c->mode = GatherNothing;
    return;
  }
  if (nt == 1) {
    c->mode = GatherDc;
    return;
  }
  c->mode = GatherDirect;
  const double g_max = largest_g(alpha, dt);
  const double sample = cp * dt / 1000.0;  // mm travelled in one sample
  const double origin = delay * cp / 1000.0;
  if (!(std::isfinite(g_max) && std::isfinite(sample) && sample != 0.0 && std::isfinite(origin))) return;
  const double x = g_max * std::fabs(sample) / 2.0;
  int s = 1;
  int order = series_order(x);
  while ((order < 0 || order > max_order_before_split) && s < max_cells_per_sample) {
    s *= 2;
    order = series_order(x / s);
  }
  if (order < 0 || static_cast<double>(s) * nt >= two_31 / 2) return;
  try {
    c->near_pairs.assign(static_cast<std::size_t>(nt) * (2 * near_lane + 1), -1);
  } catch (...) {
    c->failed = true;  // stays GatherDirect, which then gathers nothing
    return;
  }
  c->mode = GatherCells;
  c->order = order;
  c->cells_per_sample = s;
  c->origin = origin;
  c->cell = sample / s;
  c->inv_cell = 1.0 / c->cell;
  c->inv_half_cell = 2.0 / c->cell;
}

void lossy_column_decouple(LossyColumn* c) {
  if (c->mode != GatherCells || c->cells_per_sample != 1 || !c->pair_keys.empty()) return;
  // With the sample index free of the distance, a column's pairs fill a
  // grid of (samples x cells): wider cells make fewer of them, for a few
  // more terms each.
  const double x = largest_g(c->alpha, c->dt) * std::fabs(c->cell) / 2.0;
  int widen = 1;
  while (widen < max_cell_widening && series_order(2.0 * widen * x) >= 0 &&
         series_order(2.0 * widen * x) <= max_order_widened)
    widen *= 2;
  if (widen == 1) return;
  c->cell *= widen;
  c->inv_cell = 1.0 / c->cell;
  c->inv_half_cell = 2.0 / c->cell;
  c->order = series_order(widen * x);
}

namespace {
// Everything but an element that lands in a cell: length 1, k outside the
// window, a value that is not finite, a cell that does not fit.
VESK_COLD void add_other(LossyColumn* c, double r, int k, double weight) {
  if (c->mode == GatherNothing || c->failed) return;
  if (c->mode == GatherDc) {
    c->weight_sum += weight;  // the only bin: each pulse is its weight
    return;
  }
  const int nt = c->nt;
  if (k < 0 || k >= nt) {
    lossy_column_add(c, r, ((k % nt) + nt) % nt, weight);  // the delay is a phase
    return;
  }
  if (!(std::isfinite(r) && std::isfinite(weight))) {
    keep_pulse(c, &c->reference, r, k, weight);
    return;
  }
  c->weight_sum += weight;
  keep_pulse(c, &c->direct, r, k, weight);
}
}  // namespace

void lossy_column_add(LossyColumn* c, double r, int k, double weight) {
  if (c->mode == GatherCells && static_cast<unsigned>(k) < static_cast<unsigned>(c->nt) && std::isfinite(weight)) {
    const double t = (r - c->origin) * c->inv_cell;  // not a number when r is not finite
    if (std::fabs(t) < two_31 / 2) {
      const double q = round_half_even(t);
      const double offset = (r - (c->origin + q * c->cell)) * c->inv_half_cell;
      if (std::fabs(offset) <= 1.0 + 1e-6) {
        const long long lane = static_cast<long long>(q) - static_cast<long long>(c->cells_per_sample) * k;
        const std::uint64_t key =
            (static_cast<std::uint64_t>(k) << 32) | static_cast<std::uint64_t>(lane + 2147483648LL);
        int pair;
        if (lane >= -near_lane && lane <= near_lane) {
          // Looked up without a test on the previous element's pair, whose
          // outcome no branch predictor would guess.
          int& slot = c->near_pairs[static_cast<std::size_t>(k) * (2 * near_lane + 1) + (lane + near_lane)];
          if (slot < 0) slot = new_pair(c, key);
          pair = slot;
        } else {
          // Neighbouring elements of a far lane mostly share their pair.
          if (key != c->last_key) {
            c->last_pair = far_pair(c, key);
            c->last_key = key;
          }
          pair = c->last_pair;
        }
        if (pair < 0) return;  // out of memory: the column will tell
        double* mu = &c->moments[static_cast<std::size_t>(pair) * moment_stride(c)];
        c->weight_sum += weight;
        // Even and odd powers in two chains of offset^2.
        const double square = offset * offset;
        double even = weight, odd = weight * offset;
        mu[0] += even;
        mu[1] += odd;
        const int order = c->order;
        for (int m = 2; m <= order; m += 2) {
          even *= square;
          odd *= square;
          mu[m] += even;
          mu[m + 1] += odd;
        }
        return;
      }
    }
  }
  add_other(c, r, k, weight);
}

void lossy_column_end(LossyColumn* c, double* column) {
  const int nt = c->nt;
  if (c->mode == GatherNothing) {
    release(c);
    return;
  }
  bool ok = !c->failed;
  if (ok && c->mode == GatherDc) {
    column[0] += c->weight_sum;
  } else if (ok) {
    try {
      if (!c->pair_keys.empty() || !c->direct.empty()) ok = add_spectrum(c, column);
      for (const LossyPulse& pulse : c->reference)
        if (ok) add_lossy_impulse(c->alpha, pulse.r, pulse.k, c->dt, c->cp, column, nt, pulse.weight);
    } catch (...) {
      ok = false;
    }
  }
  if (!ok) {
    fill_nan(column, nt);
    scratch_failures.fetch_add(1);
  }
  release(c);
  c->failed = false;
  c->mode = GatherNothing;
}

void release_lossy_scratch() {
  ThreadScratch& t = thread_scratch;
  t.release_transform();
  std::vector<std::uint64_t>().swap(t.pair_keys);
  std::vector<double>().swap(t.moments);
  std::vector<int>().swap(t.table);
  std::vector<int>().swap(t.near_pairs);
  std::vector<WalkStep>().swap(t.walk);
  std::vector<std::size_t>().swap(t.order);
  std::vector<double>().swap(t.block);
}

const ScratchHooks lossy_scratch_hooks = {release_lossy_scratch, clear_lossy_failure, lossy_failure,
                                          "Not enough memory for the lossy pulses!"};
