// What a thread keeps from one lossy column to the next for the rest of a
// plug-in call: the inverse transform (FFTW plan and arrays) and the
// capacity of the work arrays, which a LossyColumn borrows while it
// gathers. release_lossy_scratch() (lossy_column.h) gives it all back.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lossy_column.h"
#include "lossy_series_walk.h"
#include "runtime/fftw_gate.h"

// Work storage that a thread keeps from point to point for the rest of a
// plug-in call: the inverse transform (planning it costs more than running
// it, and FFTW's planner takes one lock for the whole process, so planning
// per point would serialise the workers) and the arrays, whose capacity is
// reused. release_lossy_scratch() gives it all back when the thread's
// points are done, so no plan outlives the call.
struct LossyThreadScratch {
  int n = 0;                     // length of the transform below
  fftw_plan plan = nullptr;      // inverse real transform of length n
  fftw_complex* bins = nullptr;  // its n/2 + 1 bins
  double* out = nullptr;         // its n samples
  std::vector<std::uint64_t> pair_keys;  // capacity lent to a LossyColumn
  std::vector<double> moments;
  std::vector<int> table;
  std::vector<int> near_pairs;
  std::vector<LossyWalkStep> walk;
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
  ~LossyThreadScratch() { release_transform(); }
};

// The calling thread's scratch.
LossyThreadScratch& lossy_thread_scratch();

// The thread's transform of length n, planned when the length is new;
// false when memory or a plan could not be had.
bool lossy_transform_of_length(int n);

// Lends the thread's spare capacity to the column's pair arrays (emptied),
// and takes the larger of each back when the column is done.
void lossy_scratch_lend(LossyColumn* c);
void lossy_scratch_return(LossyColumn* c);

// A column could not get its scratch (it was set to NaN): seen by
// lossy_failure() until clear_lossy_failure().
void lossy_scratch_failed();
