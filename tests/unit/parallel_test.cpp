// The parallel driver: shares, workers, shared status, stops and failures,
// with stand-in kernels that record what they were asked to do.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/parallel.h"
#include "test_host.h"

namespace {

// The listed sizes fix where the shares are cut: 10 points over 4 workers are cut at 0, 2, 5, 7
// and 10, which is k * No / n rounded down.
TEST(PointRange, SharesCoverEveryPointOnceAndDifferByAtMostOne) {
  struct Case {
    int No, n;
    std::vector<int> sizes;
  };
  const Case cases[] = {{10, 4, {2, 3, 2, 3}}, {3, 3, {1, 1, 1}}, {10, 1, {10}}, {7, 2, {3, 4}}, {5, 5, {1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    int expected_first = 0;
    for (int k = 0; k < c.n; ++k) {
      int first, end;
      point_range(k, c.n, c.No, &first, &end);
      // Each share must begin where the one before ended; together with the final check against No
      // this rules out gaps and overlaps.
      EXPECT_EQ(first, expected_first) << "No " << c.No << " n " << c.n << " k " << k;
      EXPECT_EQ(end - first, c.sizes[static_cast<size_t>(k)]) << "No " << c.No << " n " << c.n << " k " << k;
      expected_first = end;
    }
    EXPECT_EQ(expected_first, c.No);
  }
  int first, end;
  point_range(7, 8, 2000000000, &first, &end);  // k * No would overflow an int
  EXPECT_EQ(first, 1750000000);
  EXPECT_EQ(end, 2000000000);
}

// Each point writes its index + 1 into sample 0 and the level it was run
// with into sample 1; points listed in `report` return that status.
struct Recorder {
  std::vector<int> report_at;  // points whose kernel returns report_status
  int report_status = 0;
  // The default of -1 matches no point.
  int clear_run_flag_at = -1;  // a point whose kernel clears run_flag
  // Atomic because all workers of a run count into the same recorder.
  std::atomic<int> calls{0};
};

// Stands in for a real kernel. The cast away from const is allowed because the tests create their
// recorders as non-const objects.
int record_point(const void* geometry, double x, double, double, double, double* column, int level) {
  Recorder* r = const_cast<Recorder*>(static_cast<const Recorder*>(geometry));
  r->calls.fetch_add(1);
  // Job stores each point's index as its x coordinate, so x tells which point this is.
  const int i = static_cast<int>(x);
  column[0] = i + 1;
  column[1] = level;
  if (i == r->clear_run_flag_at) run_flag.store(0);
  for (int p : r->report_at)
    if (p == i) return r->report_status == Stop && level == ParallelStop ? ParallelStop : r->report_status;
  return 0;
}

// Owns the arrays a run reads and writes. The job member points into this very object, so a Job
// must not be copied, and the recorder has to outlive the run.
struct Job {
  std::vector<double> points;
  std::vector<double> H;
  double delay = 0;
  SirJob job;
  Job(int No, ErrorLevel level, Recorder* recorder) : points(static_cast<size_t>(3 * No)), H(static_cast<size_t>(2 * No)) {
    // The x coordinates fill the first No entries; y and z stay zero.
    for (int i = 0; i < No; ++i) points[static_cast<size_t>(i)] = i;
    job = SirJob{No, points.data(), 2, 0, &delay, H.data(), level, record_point, recorder};
  }
};

class Parallel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is global and the interrupt test leaves it cleared, which would make the next
    // test's workers bail out.
    run_flag.store(1);
    // Throws away earlier console text, so a test sees only its own output.
    take_console();
  }
};

TEST_F(Parallel, EveryPointComputedOnceWithTheWorkerLevel) {
  for (ErrorLevel level : {Warn, Ignore, Stop}) {
    // 16 workers are more than the 10 points, and still each point may run only once.
    for (int cpus : {1, 2, 3, 16}) {
      Recorder recorder;
      Job j(10, level, &recorder);
      // Starts at a failure value, so the check for ThreadsOk proves that the run wrote it.
      ParallelFailure failure = ThreadJoinFailed;  // until the run sets it
      EXPECT_EQ(run_points_parallel(&j.job, cpus, &failure), 0);
      EXPECT_EQ(failure, ThreadsOk);
      EXPECT_EQ(recorder.calls.load(), 10);
      for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(j.H[static_cast<size_t>(2 * i)], i + 1);
        // Workers get ParallelStop in place of Stop; Warn and Ignore reach them as they are.
        EXPECT_EQ(j.H[static_cast<size_t>(2 * i + 1)], level == Stop ? ParallelStop : level);
      }
    }
  }
  EXPECT_EQ(take_console(), "");
}

TEST_F(Parallel, WarnAndIgnorePublishTheirCodeAndComputeAllPoints) {
  for (ErrorLevel level : {Warn, Ignore}) {
    Recorder recorder;
    recorder.report_at = {7};
    recorder.report_status = level;
    Job j(10, level, &recorder);
    ParallelFailure failure;
    // The code of the one reporting point comes back, but it doesn't cut the work short.
    EXPECT_EQ(run_points_parallel(&j.job, 3, &failure), level);
    EXPECT_EQ(recorder.calls.load(), 10);
  }
}

TEST_F(Parallel, StopEndsTheSharesAndIsResetByTheNextCall) {
  Recorder recorder;
  recorder.report_at = {0};  // the first point of worker 0
  recorder.report_status = Stop;
  Job j(1000, Stop, &recorder);
  ParallelFailure failure;
  EXPECT_EQ(run_points_parallel(&j.job, 2, &failure), ParallelStop);
  // H[2] is sample 0 of point 1 and would hold 2 had worker 0 gone on. The total number of calls
  // isn't checked, as it depends on how far worker 1 got.
  EXPECT_EQ(j.H[2], 0.0) << "worker 0 must leave its share after the stopping point";

  // The stop status is shared state; were it kept, this clean run would return it or skip points.
  Recorder clean;
  Job next(10, Stop, &clean);
  EXPECT_EQ(run_points_parallel(&next.job, 2, &failure), 0);
  EXPECT_EQ(clean.calls.load(), 10);
}

TEST_F(Parallel, InterruptPrintsOneBailOutLinePerWorkerWithItsRange) {
  Recorder recorder;
  recorder.clear_run_flag_at = 0;
  Job j(10, Warn, &recorder);
  // One worker: the interrupt arrives during its first point.
  ParallelFailure failure;
  EXPECT_EQ(run_points_parallel(&j.job, 1, &failure), 0);
  // The printed range counts from 1 and names the whole share, not the points actually done.
  EXPECT_EQ(take_console(), "Thread for observation points 1 -> 10 bailing out!\n");
  EXPECT_EQ(recorder.calls.load(), 1);

  run_flag.store(0);  // cleared before the workers start: each bails out after one point
  Recorder two;
  Job k(10, Warn, &two);
  EXPECT_EQ(run_points_parallel(&k.job, 2, &failure), 0);
  const std::string console = take_console();
  // The two threads may print in either order, so each line is searched for separately.
  EXPECT_NE(console.find("Thread for observation points 1 -> 5 bailing out!\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Thread for observation points 6 -> 10 bailing out!\n"), std::string::npos) << console;
  EXPECT_EQ(two.calls.load(), 2);
}

TEST_F(Parallel, NoPointsStartNoWorker) {
  Recorder recorder;
  Job j(0, Warn, &recorder);
  ParallelFailure failure;
  EXPECT_EQ(run_points_parallel(&j.job, 4, &failure), 0);
  EXPECT_EQ(failure, ThreadsOk);
  EXPECT_EQ(recorder.calls.load(), 0);
}

// Starts the first two threads, then fails.
std::atomic<int> spawned{0};
// Follows the convention of pthread_create, 0 for success and an error number otherwise. fetch_add
// returns the count before adding, so attempts 0 and 1 succeed and the third is refused.
int spawn_two_then_fail(pthread_t* thread, void* (*body)(void*), void* arg) {
  if (spawned.fetch_add(1) >= 2) return 11;  // EAGAIN
  return pthread_create(thread, nullptr, body, arg);
}

TEST_F(Parallel, FailedCreationStopsAndJoinsTheStartedWorkers) {
  spawned.store(0);
  Recorder recorder;
  // Four shares of 25000 points, so the two started workers can account for at most 50000 calls.
  Job j(100000, Warn, &recorder);
  ParallelFailure failure;
  run_points_parallel(&j.job, 4, &failure, spawn_two_then_fail);
  EXPECT_EQ(failure, ThreadCreateFailed);
  // Read twice after the return: a worker still running could raise the count between the two
  // reads.
  const int calls = recorder.calls.load();
  EXPECT_LE(calls, 50000) << "only the first two shares may have run";
  EXPECT_EQ(recorder.calls.load(), calls) << "no worker may outlive the call";
  EXPECT_EQ(take_console(), "");
}

}  // namespace
