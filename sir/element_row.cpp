#include "element_row.h"

#include <algorithm>
#include <cmath>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"

void begin_element_rows(ElementRows* rows, double x, double z, double v_dA, double dt, double delay, double cp,
                        double alpha, int nt, int level, double* column) {
  std::fill(column, column + nt, 0.0);
  rows->x = x;
  rows->z2 = z * z;
  rows->v_dA = v_dA;
  rows->dt = dt;
  rows->delay = delay;
  rows->cp = cp;
  rows->nt = nt;
  rows->level = level;
  rows->column = column;
  rows->lossy = !(alpha == 0.0);
  rows->watch = computing.load() != 0;
  rows->interrupted = false;
  if (rows->lossy) lossy_column_begin(&rows->pulses, alpha, dt, cp, delay, nt);
}

void end_element_rows(ElementRows* rows) {
  if (rows->lossy) lossy_column_end(&rows->pulses, rows->column);
}

namespace {
// Distances, weights and sample positions of n elements. No branches, so it
// vectorises; the expressions keep the order of the formulas, so that ties
// and offsets do not move.
__attribute__((always_inline)) inline void element_pass_body(ElementRows* rows, int n, double ry2) {
  const double z2 = rows->z2, v_dA = rows->v_dA, dt = rows->dt, delay = rows->delay, cp = rows->cp;
  const double two_pi = 6.283185307179586;
  for (int e = 0; e < n; ++e) {
    const double d = std::sqrt((rows->dxx[e] + ry2) + z2);
    rows->r[e] = d;
    rows->weight[e] = v_dA / (two_pi * d) / dt * 1000.0;
    rows->position[e] = (d * 1000.0 / cp - delay) / dt;
  }
}

// The same pass built for AVX2, taken where the processor has it: the wider
// vectors give more throughput, and sqrt and division round the same in
// both, so the results do not change. (A plain branch rather than an ifunc
// resolver, which runs before the sanitizers' runtimes are up.)
__attribute__((target("avx2"))) void element_pass_avx2(ElementRows* rows, int n, double ry2) {
  element_pass_body(rows, n, ry2);
}
void element_pass_baseline(ElementRows* rows, int n, double ry2) { element_pass_body(rows, n, ry2); }
// Asked at load time; the processor model must be read first.
const bool have_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

void element_pass(ElementRows* rows, int n, double ry2) {
  if (have_avx2)
    element_pass_avx2(rows, n, ry2);
  else
    element_pass_baseline(rows, n, ry2);
}

int scatter_pass(ElementRows* rows, int n) {
  int status = 0;
  double* column = rows->column;
  const int nt = rows->nt;
  for (int e = 0; e < n; ++e) {
    int index, offset;
    if (sample_in_window(rows->position[e], nt, &index, &offset)) {
      if (rows->lossy)
        lossy_column_add(&rows->pulses, rows->r[e], index, rows->weight[e]);
      else
        column[index] += rows->weight[e];
    } else {
      status = report_sir_out_of_bounds(offset, rows->level);
      if (status == Stop || status == ParallelStop) return status;
    }
  }
  return status;
}
}  // namespace

int add_element_row(ElementRows* rows, double xc_first, double dx, double xc_last, double ry2) {
  int status = 0;
  double xc = xc_first;
  const double x = rows->x;
  while (xc <= xc_last) {
    if (rows->watch && !keep_running()) {
      rows->interrupted = true;
      return status;
    }
    int n = 0;
    for (; n < element_chunk && xc <= xc_last; ++n, xc += dx) rows->dxx[n] = (x - xc) * (x - xc);
    element_pass(rows, n, ry2);
    const int result = scatter_pass(rows, n);
    if (result == Stop || result == ParallelStop) return result;
    if (result != 0) status = result;
  }
  return status;
}
