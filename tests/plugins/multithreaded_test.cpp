// The multi-threaded twins through the embedded host: identical results to
// their serial twins, their own messages, Stop, and interrupts.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// Points on a line through the field, some of them too near for the window.
Value field_points(int n) {
  Value p = matrix(static_cast<size_t>(n), 3);
  for (int i = 0; i < n; ++i) {
    p.re[static_cast<size_t>(i)] = -6 + 12.0 * i / n;
    p.re[static_cast<size_t>(i + n)] = 2 - 4.0 * i / n;
    p.re[static_cast<size_t>(i + 2 * n)] = 3 + 30.0 * i / n;
  }
  return p;
}

struct Twin {
  const char* serial;
  const char* parallel;
  Value geometry;
};

std::vector<Twin> twins() { return {{"vesk_plate", "vesk_plate_mt", row({10, 6})}, {"vesk_disc", "vesk_disc_mt", scalar(4)}}; }

TEST(MultiThreaded, IdenticalToTheSerialTwinForEveryCpuCount) {
  const Value ro = field_points(23);
  const Value sampling = row({0.2, 0.2, 0.05, 600});
  for (const Twin& t : twins()) {
    for (const char* level : {"warn", "ignore"}) {
      for (const bool lossy : {false, true}) {
        const Value material = row({1, 1500, lossy ? 0.5 : 0.0});
        capture_console();
        const CallResult serial = call(plugin(t.serial), 2, {ro, t.geometry, sampling, scalar(3), material, text(level)});
        const std::string serial_console = captured_console();
        ASSERT_TRUE(serial.ok) << serial.error;
        EXPECT_EQ(serial.outputs[1].re[0], std::string(level) == "warn" ? -2 : -3) << "the fixture must report";
        for (double cpus : {1.0, 2.0, 3.0, 40.0, 2.9}) {
          capture_console();
          const CallResult parallel =
              call(plugin(t.parallel), 2, {ro, t.geometry, sampling, scalar(3), material, scalar(cpus), text(level)});
          const std::string console = captured_console();
          ASSERT_TRUE(parallel.ok) << parallel.error;
          EXPECT_EQ(parallel.outputs[0].re, serial.outputs[0].re) << t.parallel << " cpus " << cpus << " " << level;
          EXPECT_EQ(parallel.outputs[1].re, serial.outputs[1].re);
          EXPECT_EQ(console.size(), serial_console.size()) << "the same report lines, in any order";
        }
      }
    }
  }
}

TEST(MultiThreaded, StopReturnsNothingAndTheNextCallStartsClean) {
  for (const Twin& t : twins()) {
    capture_console();
    const CallResult stopped = call(plugin(t.parallel), 2,
        {field_points(40), t.geometry, row({0.1, 0.1, 0.05, 600}), scalar(3), row({1, 1500, 0}), scalar(4)});
    const std::string console = captured_console();
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.error, "");
    EXPECT_NE(console.find("SIR out of bounds (offset = "), std::string::npos);
    const CallResult next = call(plugin(t.parallel), 2,
        {field_points(40), t.geometry, row({0.1, 0.1, 0.05, 600}), scalar(200), row({1, 1500, 0}), scalar(4), text("ignore")});
    ASSERT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.outputs[1].re[0], -3) << "every point computed, the reports counted afresh";
  }
}

TEST(MultiThreaded, NoPointsGiveAnEmptyOutput) {
  const CallResult r = call(plugin("vesk_plate_mt"), 2,
      {matrix(0, 3), row({10, 10}), row({0.1, 0.1, 0.05, 80}), scalar(0), row({1, 1500, 0}), scalar(3)});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outputs[0].rows, 80u);
  EXPECT_EQ(r.outputs[0].cols, 0u);
  EXPECT_EQ(r.outputs[1].re[0], 0);
}

// The host leaves an SIR output unfilled and each point clears its own
// column: where nothing falls, the answer is 0 even in memory that held
// another call's result. A lossy result fills every sample of its block;
// the same block, freed, most likely serves the next call of the size, whose
// points lie far beyond the window.
TEST(MultiThreaded, ColumnsWhereNothingFallsAreZeroInReusedMemory) {
  for (const Twin& t : twins()) {
    for (const int No : {7, 40, 300}) {
      const Value sampling = row({0.2, 0.2, 0.05, 120});
      const Value near = field_points(No);
      Value far = field_points(No);
      for (int i = 0; i < No; ++i) far.re[static_cast<size_t>(i + 2 * No)] = 1000;
      for (const bool parallel : {false, true}) {
        const char* name = parallel ? t.parallel : t.serial;
        std::vector<Value> dense{near, t.geometry, sampling, scalar(3), row({1, 1500, 0.5})};
        std::vector<Value> empty{far, t.geometry, sampling, scalar(3), row({1, 1500, 0})};
        if (parallel) {
          dense.push_back(scalar(3));
          empty.push_back(scalar(3));
        }
        dense.push_back(text("ignore"));
        empty.push_back(text("ignore"));
        const CallResult filled = call(plugin(name), 2, dense);
        ASSERT_TRUE(filled.ok) << filled.error;
        const CallResult r = call(plugin(name), 2, empty);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.outputs[0].re, std::vector<double>(static_cast<size_t>(120 * No), 0.0)) << name << " No " << No;
      }
    }
  }
}

TEST(MultiThreaded, Messages) {
  const Value ok_ro = points({{0, 0, 10}});
  const Value s = row({0.5, 0.5, 0.1, 200});
  const Value m = row({1, 1500, 0});
  for (const Twin& t : twins()) {
    const std::string name = t.parallel;
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), m}, name + " requires 6 or 7 input arguments!");
    expect_error(name, 3, {ok_ro, t.geometry, s, scalar(0), m, scalar(1)},
                 name == "vesk_plate_mt" ? "Too many output arguments for vesk_plate_mt !"
                                         : "Too many output arguments for vesk_disc_mt!");
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), m, row({1, 2})}, "Argument 6 must be a scalar!");
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), m, scalar(0.5)},
                 "Argument 6 must be larger or equal to 1 (min number of CPUs)!");
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), m, scalar(2), scalar(1)}, "Argument 7 must be a string");
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), m, scalar(2), text("Warn")}, "Unknown error level!");
    expect_error(name, 1, {ok_ro, t.geometry, s, scalar(0), row({1, 1500}), scalar(2)},
                 "Argument 5 must be a vector of length 3!");
  }
}

// A SIGINT during a long call clears the plug-in's run flag; every worker
// bails out after its point and the call ends with the interrupt message.
TEST(MultiThreaded, InterruptBailsOutEveryWorker) {
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  static volatile sig_atomic_t ours = 0;
  static void (*const handler)(int) = [](int) { ours = 1; };
  signal(SIGINT, handler);
  for (const Twin& t : twins()) {
    Value ro = matrix(10, 3);
    for (int i = 0; i < 10; ++i) ro.re[static_cast<size_t>(20 + i)] = 20 + i;
    // Signal only while the plug-in's handler is in (ours would just count),
    // and again now and then, should one land before the run flag is set.
    Interrupter interrupter(handler);
    capture_console();
    // Minutes of work, unless interrupted.
    const CallResult r = call(plugin(t.parallel), 1, {ro, t.geometry, row({0.0005, 0.0005, 0.01, 4000}), scalar(0),
                                                      row({1, 1500, 0}), scalar(2), text("ignore")});
    const std::string console = captured_console();
    interrupter.stop();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "CTRL-C pressed!\n");
    EXPECT_NE(console.find("Thread for observation points 1 -> 5 bailing out!\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Thread for observation points 6 -> 10 bailing out!\n"), std::string::npos) << console;
    EXPECT_EQ(ours, 0) << "the plug-in's handler took the signal";
    kill(getpid(), SIGINT);
    EXPECT_EQ(ours, 1) << "our handler is back after the call";
    ours = 0;
  }
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
