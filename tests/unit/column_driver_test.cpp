// The column driver: every column once, the gateway alone or workers, the
// work arrays per thread, a thread without them, and the bail-out lines.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "runtime/column_driver.h"
#include "runtime/interrupt.h"
#include "test_host.h"

namespace {

// Shared by the callbacks below through the job's data pointer. Worker threads may update the
// counters at the same time, so those are atomic; the plain ints are set before the run and only
// read during it.
struct Record {
  std::vector<std::atomic<int>> hits;
  std::atomic<int> begun{0}, ended{0};
  std::atomic<int> refuse{0};  // thread_begin fails from this many begun on (0: never)
  // -1 matches no column, so by default nothing interrupts the run.
  int interrupt_at = -1;       // the column whose work clears the run flag
  int gateway_scratch = 0;     // what the serial path is handed
  std::atomic<int> with_gateway_scratch{0};
  explicit Record(int n) : hits(static_cast<size_t>(n)) {}
};

bool begin(void* data, void** scratch) {
  Record* r = static_cast<Record*>(data);
  // fetch_add returns the old count, so k numbers the calls from 1. With refuse = 2 the first call
  // succeeds and every later one fails; a refused call is still counted in begun.
  const int k = r->begun.fetch_add(1) + 1;
  *scratch = r;
  return !(r->refuse.load() > 0 && k >= r->refuse.load());
}
void end(void* data, void*) { static_cast<Record*>(data)->ended.fetch_add(1); }
void column(void* data, int c, void* scratch) {
  Record* r = static_cast<Record*>(data);
  r->hits[static_cast<size_t>(c)].fetch_add(1);
  // begin hands out the Record's own address, so this match can only come from the scratch given
  // to run_columns.
  if (scratch == &r->gateway_scratch) r->with_gateway_scratch.fetch_add(1);
  if (c == r->interrupt_at) run_flag.store(0);
}

class ColumnDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run flag and the console text outlive a test, so both are reset before each one.
    run_flag.store(1);
    take_console();
  }
};

TEST_F(ColumnDriver, EveryColumnOnceWithItsThreadsArrays) {
  struct Case {
    int N, threads;
    bool serial;
    int threads_run;  // threads that obtain arrays
  };
  // 3 columns on 10 threads start only 3. One thread with serial false still obtains its own
  // arrays, while with serial true it uses the gateway's.
  const Case cases[] = {{10, 1, true, 0}, {10, 1, false, 1}, {10, 3, true, 3}, {3, 10, true, 3}, {0, 4, true, 0}};
  for (const Case& c : cases) {
    Record r(c.N);
    const ColumnJob job{"tool", &r, begin, end, column};
    EXPECT_EQ(run_columns(&job, c.N, c.threads, c.serial, &r.gateway_scratch), ColumnsOk);
    for (const std::atomic<int>& h : r.hits) EXPECT_EQ(h.load(), 1);
    EXPECT_EQ(r.begun.load(), c.threads_run) << "N " << c.N << " threads " << c.threads;
    EXPECT_EQ(r.ended.load(), c.threads_run);
    EXPECT_EQ(r.with_gateway_scratch.load(), c.threads_run == 0 ? c.N : 0);
  }
  EXPECT_EQ(take_console(), "");
}

TEST_F(ColumnDriver, AThreadWithoutArraysEndsTheRunWithItsFailure) {
  Record r(200000);
  r.refuse.store(2);  // the second thread to begin gets none
  const ColumnJob job{"tool", &r, begin, end, column};
  EXPECT_EQ(run_columns(&job, 200000, 4, true), ColumnScratchFailed);
  // begun includes the refused calls, so equality requires end to run after a failed begin too.
  EXPECT_EQ(r.ended.load(), r.begun.load()) << "what was obtained is released";
  EXPECT_STREQ(column_failure_message(ColumnScratchFailed), "Failed to allocate memory for the work arrays!");

  Record alone(5);
  alone.refuse.store(1);
  const ColumnJob serial{"tool", &alone, begin, end, column};
  // No gateway scratch is passed here, so even the serial path has to call begin, and its refusal
  // comes before column 0.
  EXPECT_EQ(run_columns(&serial, 5, 1, true), ColumnScratchFailed);
  EXPECT_EQ(alone.hits[0].load(), 0);
}

TEST_F(ColumnDriver, BailOutLinesNameTheGatewayOrEachShare) {
  Record alone(10);
  alone.interrupt_at = 3;
  const ColumnJob job{"tool", &alone, nullptr, nullptr, column};
  // Column 3 clears the flag after counting itself, so column 4 is the first one skipped; an
  // interrupted run still returns ColumnsOk.
  EXPECT_EQ(run_columns(&job, 10, 1, true), ColumnsOk);
  EXPECT_EQ(take_console(), "tool: bailing out!\n");
  EXPECT_EQ(alone.hits[4].load(), 0);

  run_flag.store(0);  // cleared before the workers start: each stops after one column
  Record shares(10);
  const ColumnJob workers{"tool", &shares, nullptr, nullptr, column};
  EXPECT_EQ(run_columns(&workers, 10, 2, true), ColumnsOk);
  const std::string console = take_console();
  // The two workers may print in either order, so each line is searched for separately. The text
  // counts columns from 1: "6 -> 10" is indices 5 to 9.
  EXPECT_NE(console.find("tool: thread for column 1 -> 5 bailing out!\n"), std::string::npos) << console;
  EXPECT_NE(console.find("tool: thread for column 6 -> 10 bailing out!\n"), std::string::npos) << console;
  // Indices 0 and 5 open the two shares.
  EXPECT_EQ(shares.hits[0].load() + shares.hits[5].load(), 2);
  EXPECT_EQ(shares.hits[1].load(), 0);
  run_flag.store(1);
}

}  // namespace
