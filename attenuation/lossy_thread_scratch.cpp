// The per-thread scratch of the lossy columns, and the failure count that
// the gateways read.
#include "lossy_thread_scratch.h"

#include <atomic>

namespace {
// One per thread, so the functions below use it without a lock, and each thread has to release its
// own.
thread_local LossyThreadScratch thread_scratch;

// Lends the thread's spare capacity to v (empty) ...
template <typename T>
void borrow(std::vector<T>& v, std::vector<T>& spare) {
  v.clear();
  // The spare gets v's smaller buffer in exchange, so nothing is freed here; a v that is already
  // as large keeps its own.
  if (spare.capacity() > v.capacity()) v.swap(spare);
  v.clear();
}
// ... and takes back the larger of the two, freeing the other.
template <typename T>
void give_back(std::vector<T>& v, std::vector<T>& spare) {
  v.clear();
  if (v.capacity() > spare.capacity()) v.swap(spare);
  // Swapping with a temporary frees the buffer, which clear() alone would keep.
  std::vector<T>().swap(v);
}

// Shared by all threads, unlike the scratch, hence atomic.
std::atomic<int> scratch_failures{0};
}  // namespace

LossyThreadScratch& lossy_thread_scratch() { return thread_scratch; }

bool lossy_transform_of_length(int n) {
  LossyThreadScratch& t = thread_scratch;
  if (t.plan && t.n == n) return true;
  t.release_transform();
  // A real transform of n samples has n/2 + 1 bins: 1025 for n = 2048.
  t.bins = fftw_alloc_complex(static_cast<std::size_t>(n / 2) + 1);
  t.out = fftw_alloc_real(static_cast<std::size_t>(n));
  if (t.bins && t.out) t.plan = plan_inverse_real(n, t.bins, t.out);
  // Catches a failed allocation as well as a failed plan; releasing resets everything, so a later
  // call starts afresh.
  if (!t.plan) {
    t.release_transform();
    return false;
  }
  t.n = n;
  return true;
}

void lossy_scratch_lend(LossyColumn* c) {
  LossyThreadScratch& t = thread_scratch;
  borrow(c->pair_keys, t.pair_keys);
  borrow(c->moments, t.moments);
  borrow(c->table, t.table);
  borrow(c->near_pairs, t.near_pairs);
}

// Pairs with lossy_scratch_lend(); the column's four arrays end up empty, without capacity.
void lossy_scratch_return(LossyColumn* c) {
  LossyThreadScratch& t = thread_scratch;
  give_back(c->pair_keys, t.pair_keys);
  give_back(c->moments, t.moments);
  give_back(c->table, t.table);
  give_back(c->near_pairs, t.near_pairs);
}

void lossy_scratch_failed() { scratch_failures.fetch_add(1); }

void clear_lossy_failure() { scratch_failures.store(0); }

bool lossy_failure() { return scratch_failures.load() != 0; }

// Frees the calling thread's scratch only; the failure count stays.
void release_lossy_scratch() {
  LossyThreadScratch& t = thread_scratch;
  t.release_transform();
  std::vector<std::uint64_t>().swap(t.pair_keys);
  std::vector<double>().swap(t.moments);
  std::vector<int>().swap(t.table);
  std::vector<int>().swap(t.near_pairs);
  std::vector<LossyWalkStep>().swap(t.walk);
  std::vector<std::size_t>().swap(t.order);
  std::vector<double>().swap(t.block);
}

const ScratchHooks lossy_scratch_hooks = {release_lossy_scratch, clear_lossy_failure, lossy_failure,
                                          "Not enough memory for the lossy pulses!"};
