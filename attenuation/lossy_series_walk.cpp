// The series walk: pairs in order, per-bin factors, the block sums, the
// one inverse transform. See lossy_column.h for the series.
#include "lossy_series_walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lossy_pair_table.h"
#include "lossy_thread_scratch.h"

namespace {
const double pi = 3.141592653589793;
const double two_pi = 6.283185307179586;
const double pi_squared = 9.869604401089358;

// Bins handled together: the walk's per-bin state stays in the L1 cache.
const int block_bins = 256;
// Multiplications allowed since the last exact anchor (each adds about an
// ulp to the factors of the pairs after it), and per move between pairs.
const int anchor_steps = 64;
const int max_move = 6;

// The walk through the pairs, in order of (k, q), into walk (order is work
// storage).
void plan_walk(const LossyColumn* c, std::vector<LossyWalkStep>& walk, std::vector<std::size_t>& order) {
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
    LossyWalkStep& step = walk[n];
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

const int unrolled_terms = lossy_max_order_before_split + 1;

void walk_block(const LossyColumn* c, const std::vector<LossyWalkStep>& walk, Block* block) {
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
  for (const LossyWalkStep& step : walk) {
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

}  // namespace

bool lossy_add_spectrum(const LossyColumn* c, double* column) {
  const int nt = c->nt;
  const int half = nt / 2;
  const bool cells = !c->pair_keys.empty();
  LossyThreadScratch& t = lossy_thread_scratch();
  try {
    if (cells) plan_walk(c, t.walk, t.order);
    t.block.assign(block_scratch_size(c->order), 0.0);
  } catch (...) {
    return false;
  }
  const bool done = lossy_transform_of_length(nt);
  if (done) {
    const std::vector<LossyWalkStep>& walk = t.walk;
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
