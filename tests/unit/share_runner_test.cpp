// The share runner under the point and column drivers: every item once, the
// stop flag, failed creations, and the per-thread hook of a SIR job.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "runtime/share_runner.h"

namespace {

struct Marks {
  std::vector<std::atomic<int>> hits;  // how often each item was visited
  std::atomic<int> shares{0};
  int stop_at = -1;                    // an item whose visit sets the stop flag
  explicit Marks(int n) : hits(static_cast<size_t>(n)) {}
};

void mark_items(Share* s) {
  Marks* m = static_cast<Marks*>(s->job);
  m->shares.fetch_add(1);
  for (int i = s->first; i < s->end; ++i) {
    m->hits[static_cast<size_t>(i)].fetch_add(1);
    if (i == m->stop_at) s->stop->store(1);
    if (s->stop->load() != 0) return;
  }
}

TEST(ShareRunner, EveryItemOnceOnEveryThreadCount) {
  for (int n : {1, 2, 3, 7, 16}) {
    Marks m(16);
    std::atomic<int> stop{1};  // left over from an earlier run: cleared at the start
    EXPECT_EQ(run_shares(n, 16, mark_items, &m, &stop), SharesOk);
    EXPECT_EQ(m.shares.load(), n);
    for (const std::atomic<int>& h : m.hits) EXPECT_EQ(h.load(), 1) << "n " << n;
  }
  Marks none(0);
  std::atomic<int> stop{0};
  EXPECT_EQ(run_shares(4, 0, mark_items, &none, &stop), SharesOk);
  EXPECT_EQ(none.shares.load(), 0);
}

TEST(ShareRunner, AShareThatSetsTheStopFlagEndsItsOwnLoop) {
  Marks m(10);
  m.stop_at = 2;
  std::atomic<int> stop{0};
  EXPECT_EQ(run_shares(1, 10, mark_items, &m, &stop), SharesOk);
  EXPECT_EQ(stop.load(), 1);
  EXPECT_EQ(m.hits[3].load(), 0);
}

std::atomic<int> spawned{0};
int spawn_one_then_fail(pthread_t* thread, void* (*entry)(void*), void* arg) {
  if (spawned.fetch_add(1) >= 1) return 11;  // EAGAIN
  return pthread_create(thread, nullptr, entry, arg);
}

TEST(ShareRunner, AFailedCreationStopsAndJoinsTheSharesAlreadyStarted) {
  spawned.store(0);
  Marks m(400000);
  std::atomic<int> stop{0};
  EXPECT_EQ(run_shares(4, 400000, mark_items, &m, &stop, spawn_one_then_fail), ShareCreateFailed);
  EXPECT_EQ(stop.load(), 1);
  EXPECT_EQ(m.shares.load(), 1) << "the started share was joined before the return";
  int visited = 0;
  for (const std::atomic<int>& h : m.hits) visited += h.load();
  EXPECT_LE(visited, 100000) << "only the first share may have run";
}

// The SIR job's per-thread hook: once for each thread that ran points.
std::atomic<int> threads_done{0};
void count_thread_done() { threads_done.fetch_add(1); }
int no_op_point(const void*, double, double, double, double, double*, int) { return 0; }

TEST(ShareRunner, EveryPointThreadRunsTheJobsThreadDoneHookOnce) {
  run_flag.store(1);
  std::vector<double> points(30, 0.0), H(10, 0.0);
  const double delay = 0;
  SirJob job{10, points.data(), 1, 0, &delay, H.data(), Warn, no_op_point, nullptr, count_thread_done};
  for (int cpus : {1, 3, 40}) {
    threads_done.store(0);
    ParallelFailure failure;
    run_points_parallel(&job, cpus, &failure);
    EXPECT_EQ(threads_done.load(), cpus < 10 ? cpus : 10);
  }
  threads_done.store(0);
  run_points_serial(&job);
  EXPECT_EQ(threads_done.load(), 1);
}

}  // namespace
