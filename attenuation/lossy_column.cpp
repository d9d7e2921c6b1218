// A column's lossy pulses gathered as moments per (sample, distance cell)
// (the series walk makes them one spectrum and one inverse real FFT): the
// choice of cells and terms, the gathering of each element, the column's
// end. See lossy_column.h for the series; units as in lossy_impulse.h.
#include "lossy_column.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "lossy_impulse.h"
#include "lossy_pair_table.h"
#include "lossy_series_walk.h"
#include "lossy_thread_scratch.h"
#include "runtime/out_of_bounds.h"

namespace {
const double pi = 3.141592653589793;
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
const int max_cells_per_sample = 1 << 20;
// Decoupled columns: cells up to this many samples' travel wide, while the
// series needs at most this many terms.
const int max_cell_widening = 64;
const int max_order_widened = 7;
const double two_31 = 2147483648.0;

// Smallest M with x^(M+1)/(M+1)! e^(2x) <= series_tolerance, or -1.
int series_order(double x) {
  double bound = x * std::exp(2.0 * x);
  for (int m = 0; m <= max_order; ++m) {
    if (bound <= series_tolerance) return m;
    bound *= x / (m + 2);
  }
  return -1;
}

void keep_pulse(LossyColumn* c, std::vector<LossyPulse>* list, double r, int k, double weight) {
  try {
    list->push_back({r, weight, k});
  } catch (...) {
    c->failed = true;
  }
}

void release(LossyColumn* c) {
  lossy_scratch_return(c);
  std::vector<LossyPulse>().swap(c->direct);
  std::vector<LossyPulse>().swap(c->reference);
  c->last_key = ~std::uint64_t(0);
  c->last_pair = -1;
  c->weight_sum = 0;
  c->table_shift = 64;
}

void fill_nan(double* column, int nt) {
  std::fill(column, column + nt, std::numeric_limits<double>::quiet_NaN());
}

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
  lossy_scratch_lend(c);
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
  while ((order < 0 || order > lossy_max_order_before_split) && s < max_cells_per_sample) {
    s *= 2;
    order = series_order(x / s);
  }
  if (order < 0 || static_cast<double>(s) * nt >= two_31 / 2) return;
  try {
    c->near_pairs.assign(static_cast<std::size_t>(nt) * (2 * lossy_near_lane + 1), -1);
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
        if (lane >= -lossy_near_lane && lane <= lossy_near_lane) {
          // Looked up without a test on the previous element's pair, whose
          // outcome no branch predictor would guess.
          int& slot =
              c->near_pairs[static_cast<std::size_t>(k) * (2 * lossy_near_lane + 1) + (lane + lossy_near_lane)];
          if (slot < 0) slot = lossy_new_pair(c, key);
          pair = slot;
        } else {
          // Neighbouring elements of a far lane mostly share their pair.
          if (key != c->last_key) {
            c->last_pair = lossy_far_pair(c, key);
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
      if (!c->pair_keys.empty() || !c->direct.empty()) ok = lossy_add_spectrum(c, column);
      for (const LossyPulse& pulse : c->reference)
        if (ok) add_lossy_impulse(c->alpha, pulse.r, pulse.k, c->dt, c->cp, column, nt, pulse.weight);
    } catch (...) {
      ok = false;
    }
  }
  if (!ok) {
    fill_nan(column, nt);
    lossy_scratch_failed();
  }
  release(c);
  c->failed = false;
  c->mode = GatherNothing;
}
