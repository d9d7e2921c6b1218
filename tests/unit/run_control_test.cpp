// Run control: error-level texts, the out-of-bounds report, where a sample
// position lands, the interrupt handlers and run flag, and the serial point
// loop that every serial SIR gateway runs.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "runtime/out_of_bounds.h"
#include "runtime/sir_job.h"
#include "test_host.h"

namespace {

// The match is on the whole text: a capital, a blank before or after, a line end, a prefix such as
// "st" or a longer word such as "warning" gives 0. That 0 cannot be mistaken for a level, since
// the four levels are all negative.
TEST(ErrorLevel, OnlyTheWholeLowerCaseTextsNameALevel) {
  struct Case {
    const char* text;
    int level;
  };
  const Case cases[] = {{"stop", Stop},  {"warn", Warn},     {"ignore", Ignore}, {"Stop", 0},    {"stop ", 0},
                        {" stop", 0},    {"", 0},            {"st", 0},          {"warning", 0}, {"IGNORE", 0},
                        {"parallel", 0}, {"ignore\n", 0}};
  for (const Case& c : cases) EXPECT_EQ(error_level_from_text(c.text), c.level) << '"' << c.text << '"';
  EXPECT_EQ(Stop, -1);
  EXPECT_EQ(Warn, -2);
  EXPECT_EQ(Ignore, -3);
  EXPECT_EQ(ParallelStop, -4);
}

// The level comes back unchanged even for 0 and 5, which name no level and, like Ignore, print
// nothing.
TEST(ReportOutOfBounds, PrintsForStopWarnAndParallelStopAndReturnsTheLevel) {
  struct Case {
    int level;
    bool prints;
  };
  const Case cases[] = {{Stop, true}, {Warn, true}, {ParallelStop, true}, {Ignore, false}, {0, false}, {5, false}};
  for (const Case& c : cases) {
    for (int offset : {-1, 1, 5, 0, INT_MIN, INT_MAX}) {
      // Drops whatever was printed earlier, so the comparison below sees the text of this call
      // alone.
      take_console();
      EXPECT_EQ(report_out_of_bounds("SIR out of bounds", offset, c.level), c.level);
      const std::string want = "SIR out of bounds (offset = " + std::to_string(offset) + " samples)\n";
      EXPECT_EQ(take_console(), c.prints ? want : "") << "level " << c.level << " offset " << offset;
    }
  }
}

TEST(ReportOutOfBounds, TheMessageIsPrintedUnchanged) {
  take_console();
  // The percent signs would be read as conversions if the message were used as a printf format, so
  // it has to be passed on as plain data.
  report_out_of_bounds("100% %d lost", -1, Warn);
  EXPECT_EQ(take_console(), "100% %d lost (offset = -1 samples)\n");
  EXPECT_EQ(report_sir_out_of_bounds(5, ParallelStop), ParallelStop);
  EXPECT_EQ(take_console(), "SIR out of bounds (offset = 5 samples)\n");
}

// The position is rounded half to even first and the result n is then held against 0 .. nt - 1.
// Below the window the offset is n itself, past it n - nt + 1. With nt = 4, position -1.5 becomes
// -2 and gives -2, while 3.5 becomes 4 and gives 1.
TEST(SampleInWindow, IndicesTiesAndOffsets) {
  struct Case {
    double position;
    int nt;
    bool in;
    int value;  // index when in, else offset
  };
  // Near the ends of int the offset saturates: 2147483650 with nt = 4 gives 2147483647, which just
  // fits, but 2147483646.6 with nt = 0 rounds to 2147483647 and its offset, one more, is held at
  // INT_MAX. A position that is not a number counts as below the window, with INT_MIN.
  // 0.49999999999999994 must give 0, although adding 0.5 and taking the floor would give 1.
  const Case cases[] = {
      {0, 4, true, 0},           {3, 4, true, 3},           {2.5, 8, true, 2},         {3.5, 8, true, 4},
      {0.5, 8, true, 0},         {1.5, 8, true, 2},         {-0.5, 8, true, 0},        {0.49999999999999994, 8, true, 0},
      {2.4999999999999996, 8, true, 2},                     {2.5000000000000004, 8, true, 3},
      {-1, 4, false, -1},        {-1.5, 4, false, -2},      {-0.5000000000000001, 4, false, -1},
      {4, 4, false, 1},          {3.5, 4, false, 1},        {8, 4, false, 5},          {0, 0, false, 1},
      {-1e300, 4, false, INT_MIN}, {1e300, 4, false, INT_MAX}, {-INFINITY, 4, false, INT_MIN},
      {INFINITY, 4, false, INT_MAX}, {NAN, 4, false, INT_MIN}, {-NAN, 4, false, INT_MIN},
      {-2147483648.0, 4, false, INT_MIN},                   {-2147483647.0, 4, false, -2147483647},
      {2147483650.0, 4, false, 2147483647},                 // 2147483647 is the largest offset
      {2147483649.0, 4, false, 2147483646},                 {2147483646.6, 0, false, INT_MAX},
      {2147483647.0, 2147483647, false, 1},                 {2147483646.0, 2147483647, true, 2147483646},
  };
  for (const Case& c : cases) {
    // No case expects -99, so an output that was left unwritten shows up as a mismatch.
    int index = -99, offset = -99;
    const bool in = sample_in_window(c.position, c.nt, &index, &offset);
    EXPECT_EQ(in, c.in) << c.position << " nt " << c.nt;
    // Just the output that belongs to the return value is checked; what the other one holds is
    // left open.
    EXPECT_EQ(in ? index : offset, c.value) << c.position << " nt " << c.nt;
  }
}

// std::nearbyint rounds halves to even in the default rounding mode, which makes it the reference
// here. EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign of a zero result is not checked.
TEST(RoundHalfEven, AgreesWithNearbyintAcrossTheRange) {
  const double values[] = {0.5,
                           1.5,
                           2.5,
                           -0.5,
                           -1.5,
                           -2.5,
                           0.49999999999999994,
                           1e15 + 0.5,
                           2251799813685247.5,  // just below 2^51, a half
                           2251799813685248.5,  // 2^51 + 1/2
                           4503599627370495.5,  // 2^52 - 1/2
                           4503599627370497.0,  // past 2^52: whole already
                           -2251799813685247.5,
                           -4503599627370495.5,
                           1e300,
                           -1e300,
                           0.0,
                           -0.0};
  for (double x : values) {
    EXPECT_EQ(round_half_even(x), std::nearbyint(x)) << std::hexfloat << x;
  }
  // These fixed values do not lean on nearbyint, whose result follows the current rounding mode.
  EXPECT_EQ(round_half_even(2.5), 2.0);
  EXPECT_EQ(round_half_even(3.5), 4.0);
  EXPECT_EQ(round_half_even(-2.5), -2.0);
  EXPECT_TRUE(std::isnan(round_half_even(NAN)));
  EXPECT_EQ(round_half_even(INFINITY), INFINITY);
  // A sweep of halves and near-halves around a few scales.
  for (double scale : {1.0, 1024.0, 1048576.0, 1099511627776.0}) {
    // At scale 1 the whole parts alternate between even and odd, so ties go both ways: 0.5 to 0,
    // 1.5 to 2. At the larger scales scale * k is even, and each tie goes back to it, as 1024.5 to
    // 1024.
    for (int k = -40; k <= 40; ++k) {
      const double x = scale * k + 0.5;
      EXPECT_EQ(round_half_even(x), std::nearbyint(x)) << x;
      // One double nearer to zero the tie is gone: 1.5 rounds to 2, but its neighbour below rounds
      // to 1.
      EXPECT_EQ(round_half_even(std::nextafter(x, 0.0)), std::nearbyint(std::nextafter(x, 0.0))) << x;
    }
  }
}

// The handler is called as a plain function, so no signal is delivered and the handlers in place
// do not matter.
TEST(RunFlag, OnInterruptClearsItAndKeepRunningReadsIt) {
  run_flag.store(1);
  EXPECT_TRUE(keep_running());
  on_interrupt(SIGINT);
  EXPECT_EQ(run_flag.load(), 0);
  EXPECT_FALSE(keep_running());
  EXPECT_FALSE(keep_running());  // stays cleared until a call sets it again
  run_flag.store(1);
  on_interrupt(SIGTERM);
  EXPECT_FALSE(keep_running());
}

// What the test had in place before the plug-in's handlers went in.
volatile sig_atomic_t recorded[3];
// The index k is shared: the message tables, SavedHandlers::previous and installed, recorded and
// the fixture's before all follow this order. Changing it here alone would pair signals with the
// wrong entries.
const int signals[3] = {SIGTERM, SIGABRT, SIGINT};
// A signal handler may do very little, so this one just counts in a volatile sig_atomic_t.
extern "C" void record_signal(int s) {
  for (int k = 0; k < 3; ++k)
    if (signals[k] == s) ++recorded[k];
}

using Handler = void (*)(int);
// With a null new action sigaction only reports the handler; std::signal could tell it only by
// putting another one in.
Handler current_handler(int s) {
  struct sigaction now;
  sigaction(s, nullptr, &now);
  return now.sa_handler;
}

// Handlers and run flag belong to the whole process. The fixture puts record_signal in as the
// known earlier handler and gives back the original ones even when a test fails halfway.
class InterruptHandlers : public testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < 3; ++k) {
      recorded[k] = 0;
      before[k] = std::signal(signals[k], record_signal);
    }
    take_console();
  }
  void TearDown() override {
    for (int k = 0; k < 3; ++k) std::signal(signals[k], before[k]);
    run_flag.store(0);
  }
  Handler before[3];
};

// Goes through install, raise and restore once per message table, because the choice of texts must
// not change which handlers go in or come back.
TEST_F(InterruptHandlers, InstallPutsOnInterruptInAndRestorePutsThePreviousBack) {
  for (const HandlerMessages* messages : {&handler_messages_two_blank, &handler_messages_one_blank,
                                          &handler_messages_disc_foc_mt, &handler_messages_generic}) {
    SavedHandlers saved;
    install_interrupt_handlers(messages, &saved);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(current_handler(signals[k]), &on_interrupt) << signals[k];
      EXPECT_EQ(saved.previous[k], &record_signal);
      EXPECT_TRUE(saved.installed[k]);
    }
    // While ours are in, each of the three signals only clears the run flag.
    for (int k = 0; k < 3; ++k) {
      run_flag.store(1);
      // raise returns after the handler has run, so the flag can be read at once. SIGABRT sent
      // this way, unlike abort(), lets the process go on when its handler returns.
      std::raise(signals[k]);
      EXPECT_EQ(run_flag.load(), 0) << signals[k];
      EXPECT_EQ(recorded[k], 0);
    }
    restore_interrupt_handlers(messages, &saved);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(current_handler(signals[k]), &record_signal) << signals[k];
      // A flag that stays 1 shows that on_interrupt is no longer reached, while the count shows
      // that record_signal is.
      run_flag.store(1);
      std::raise(signals[k]);
      EXPECT_EQ(recorded[k], 1);
      EXPECT_EQ(run_flag.load(), 1);
      // The next message table expects a count of 0 while on_interrupt is in.
      recorded[k] = 0;
    }
    EXPECT_EQ(take_console(), "");  // no failure lines
  }
}

TEST_F(InterruptHandlers, OnlyTheHandlersThatWentInArePutBack) {
  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_two_blank, &saved);
  // All three handlers did go in; clearing the mark makes restore pass over SIGABRT, so
  // on_interrupt stays there, without a message, until TearDown.
  saved.installed[1] = false;  // as if SIGABRT had failed to go in
  restore_interrupt_handlers(&handler_messages_two_blank, &saved);
  EXPECT_EQ(current_handler(SIGTERM), &record_signal);
  EXPECT_EQ(current_handler(SIGABRT), &on_interrupt);
  EXPECT_EQ(current_handler(SIGINT), &record_signal);
  EXPECT_EQ(take_console(), "");
}

// The texts are compared byte for byte. The double blanks in "SIGTERM  signal" and "old  SIGINT"
// are part of what is expected, and tidying them on one side makes the test fail.
TEST(HandlerMessages, TextsOfEachTable) {
  struct Case {
    const HandlerMessages* table;
    const char* install[3];
    const char* restore[3];
  };
  const Case cases[] = {
      {&handler_messages_two_blank,
       {"Couldn't register SIGTERM  signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
        "Couldn't register SIGINT signal handler.\n"},
       {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
        "Couldn't register old SIGINT signal handler.\n"}},
      {&handler_messages_one_blank,
       {"Couldn't register SIGTERM signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
        "Couldn't register SIGINT signal handler.\n"},
       {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
        "Couldn't register old SIGINT signal handler.\n"}},
      {&handler_messages_disc_foc_mt,
       {"Couldn't register SIGTERM signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
        "Couldn't register SIGINT signal handler.\n"},
       {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
        "Couldn't register old  SIGINT signal handler.\n"}},
      {&handler_messages_generic,
       {"Couldn't register signal handler.\n", "Couldn't register signal handler.\n",
        "Couldn't register signal handler.\n"},
       {"Couldn't register old signal handler.\n", "Couldn't register old signal handler.\n",
        "Couldn't register old signal handler.\n"}},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_STREQ(c.table->install[k], c.install[k]);
      EXPECT_STREQ(c.table->restore[k], c.restore[k]);
    }
  }
}

// A stand-in kernel: records what each point was handed and returns a
// scripted status; it can clear the run flag as an interrupt would.
struct Script {
  // One status per expected call, in call order; the kernel indexes it without a bounds check, so
  // it must be at least as long as the number of points.
  std::vector<int> statuses;
  // Call numbers start at 0, so -1 means no interrupt.
  int interrupt_at = -1;
  struct Seen {
    double x, y, z, delay;
    double* column;
    int level;
  };
  std::vector<Seen> seen;
};

// The job hands its geometry pointer through untouched, which lets it carry the Script. Casting
// const away is allowed because the Script objects in these tests are not const themselves.
int scripted_kernel(const void* geometry, double x, double y, double z, double delay, double* column, int level) {
  Script* s = static_cast<Script*>(const_cast<void*>(geometry));
  // Taken before push_back, so it is the zero-based number of this call.
  const int i = static_cast<int>(s->seen.size());
  s->seen.push_back({x, y, z, delay, column, level});
  // The flag falls while the point is being computed; the point still returns its status, which
  // the loop must take into account before it ends.
  if (i == s->interrupt_at) on_interrupt(SIGINT);
  return s->statuses[static_cast<size_t>(i)];
}

TEST(SerialLoop, HandsEachPointItsRowDelayAndColumn) {
  // Row i is read at i, i + 3 and i + 6, so point 1 is (2, 20, 200).
  const double points[] = {1, 2, 3, 10, 20, 30, 100, 200, 300};  // 3 x 3, column-major
  const double delays[] = {0.5, 1.5, 2.5};
  std::vector<double> H(4 * 3);
  // With 0 the three points share delays[0]; with 1 point i takes delays[i].
  for (int per_point : {0, 1}) {
    Script s;
    s.statuses = {0, 0, 0};
    const SirJob job{3, points, 4, per_point, delays, H.data(), Warn, scripted_kernel, &s};
    // The loop gives up once the flag is cleared, so it has to be set before each run.
    run_flag.store(1);
    EXPECT_EQ(run_points_serial(&job), 0);
    ASSERT_EQ(s.seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const Script::Seen& p = s.seen[static_cast<size_t>(i)];
      EXPECT_EQ(p.x, points[i]);
      EXPECT_EQ(p.y, points[i + 3]);
      EXPECT_EQ(p.z, points[i + 6]);
      EXPECT_EQ(p.delay, per_point ? delays[i] : delays[0]);
      // Columns lie one after another, 4 samples each: point 2 writes from H + 8.
      EXPECT_EQ(p.column, H.data() + 4 * i);
      EXPECT_EQ(p.level, Warn);
    }
  }
}

// A nonzero status outlives later clean points, and an interrupt does not alter the result: Warn
// at point 0 with an interrupt there returns Warn after one point, while an interrupt during a
// clean point 1 returns 0 after two.
TEST(SerialLoop, KeepsTheLastNonzeroStatusAndStops) {
  struct Case {
    ErrorLevel level;
    std::vector<int> statuses;
    int interrupt_at;
    int result;
    size_t points_run;
  };
  const Case cases[] = {
      {Warn, {0, 0, 0, 0}, -1, 0, 4},
      {Warn, {0, Warn, 0, 0}, -1, Warn, 4},     // a later clean point keeps it
      {Ignore, {Ignore, 0, Ignore, 0}, -1, Ignore, 4},
      {Stop, {0, Stop, 0, 0}, -1, Stop, 2},     // stops after the point that stopped
      {Warn, {0, 0, 0, 0}, 1, 0, 2},            // interrupted during point 1
      {Warn, {Warn, 0, 0, 0}, 0, Warn, 1},
      {Stop, {0, 0, 0, 0}, 3, 0, 4},
  };
  const double points[12] = {};
  // One value is enough for four points because the job's per-point switch is 0.
  const double delay = 0;
  for (const Case& c : cases) {
    Script s;
    s.statuses = c.statuses;
    s.interrupt_at = c.interrupt_at;
    std::vector<double> H(4);
    const SirJob job{4, points, 1, 0, &delay, H.data(), c.level, scripted_kernel, &s};
    // An interrupted case leaves the flag at 0, which would cut the next case short.
    run_flag.store(1);
    EXPECT_EQ(run_points_serial(&job), c.result) << "level " << c.level << " interrupt at " << c.interrupt_at;
    EXPECT_EQ(s.seen.size(), c.points_run) << "level " << c.level << " interrupt at " << c.interrupt_at;
  }
  run_flag.store(0);
}

}  // namespace
