// synthfocus and synthfocus_mt through the embedded host:
//   image = synthfocus(A, positions, delay, dt, cp, points, aperture)
//   image = synthfocus_mt(A, positions, delay, dt, cp, points, aperture, threads)
// every refusal with its exact message, the twin equal to the serial
// plug-in for every thread count, empty images, and an interrupt of a
// long multi-threaded call.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

const double nan = NAN, inf = INFINITY;

// A small scan: 3 A-scans of 400 samples along x, a 4 x 5 image.
struct Small {
  // The 3 columns of A go with the 3 rows of pos, so the delay may be a scalar or a vector of 3;
  // the refusal cases break that match on purpose.
  Value A = matrix(400, 3), pos = points({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}), P;
  Small() {
    // Values are stored column by column, so the sine runs on from one A-scan into the next: k =
    // 400 is the first sample of the second column. The three A-scans therefore differ.
    for (size_t k = 0; k < A.re.size(); ++k) A.re[k] = std::sin(0.37 * static_cast<double>(k));
    std::vector<std::vector<double>> rows;
    // x takes -1.5, -0.5, 0.5 and 1.5, and z runs from 5 to 7 in steps of 0.5, which gives 20
    // points in the plane y = 0. The thread counts and the expected output sizes below rest on
    // that 20.
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 5; ++k) rows.push_back({-1.5 + i, 0, 5 + 0.5 * k});
    P = points(rows);
  }
  // The order is that of the plug-in's arguments, so index k holds argument k + 1. Each call
  // builds a new vector, which a test can alter without touching the fixture.
  std::vector<Value> in() const { return {A, pos, scalar(0.5), scalar(0.05), scalar(1500), P, scalar(3)}; }
};

// Takes its argument by value, so the caller's real matrix stays real; the imaginary part must be
// as long as the real one.
Value complex_of(Value v) {
  v.im.assign(v.re.size(), 0.5);
  return v;
}

std::vector<Value> with(std::vector<Value> in, const Value& extra) {
  in.push_back(extra);
  return in;
}

TEST(Synthfocus, RefusesMalformedInputsWithTheirMessages) {
  const Small s;
  for (const std::string name : {"synthfocus", "synthfocus_mt"}) {
    const bool mt = name == "synthfocus_mt";
    // Both plug-ins share the first 7 arguments, so one table serves both. Only the twin takes an
    // eighth, the thread count.
    const std::vector<Value> ok = mt ? with(s.in(), scalar(2)) : s.in();
    // Replaces one argument in a copy of the valid call; k counts from 0, so set(6, ...) changes
    // argument 7.
    auto set = [&](size_t k, const Value& v) {
      std::vector<Value> in = ok;
      in[k] = v;
      return in;
    };
    const std::string count = name + (mt ? " requires 8 input arguments!" : " requires 7 input arguments!");
    const std::string positions = "Arg 2 must be a (number of transducer positions) x 3 matrix!";
    const std::string delays =
        "Argument 3 (delay(s)) must be a scalar or a vector with a length equal to the number of A-scans!";
    struct Case {
      const char* what;
      int nlhs;
      std::vector<Value> in;
      std::string message;
    };
    // A row starts from the valid call and departs from it, so the message can be tied to that
    // change. For the twin, one input too few leaves the 7 arguments that the serial plug-in would
    // accept. The last row has two faults, an extra output and a 3 x 2 positions matrix, and pins
    // down that the output count is reported first.
    std::vector<Case> cases = {
        {"one input too few", 1, std::vector<Value>(ok.begin(), ok.end() - 1), count},
        {"one input too many", 1, with(ok, scalar(1)), count},
        {"2 outputs", 2, ok, "Too many output arguments for " + name + "!"},
        {"A-scans as text", 1, set(0, text("abc")), "Argument 1 must be a double matrix!"},
        {"positions 2 x 3 for 3 A-scans", 1, set(1, matrix(2, 3)), positions},
        {"positions 3 x 2", 1, set(1, matrix(3, 2)), positions},
        {"positions 3 x 4", 1, set(1, matrix(3, 4)), positions},
        {"2 delays for 3 A-scans", 1, set(2, row({0, 0})), delays},
        {"no delay", 1, set(2, matrix(0, 0)), delays},
        {"dt 1 x 2", 1, set(3, row({1, 1})), "Argument 4 (temporal sampling period) must be a scalar"},
        {"dt 0", 1, set(3, scalar(0)), "Argument 4 (temporal sampling period) must be positive and finite!"},
        {"dt NaN", 1, set(3, scalar(nan)), "Argument 4 (temporal sampling period) must be positive and finite!"},
        {"cp empty", 1, set(4, matrix(0, 0)), "Argument 5 (sound speed) must be a scalar!"},
        {"cp 0", 1, set(4, scalar(0)), "Argument 5 (sound speed) must be positive and finite!"},
        {"cp Inf", 1, set(4, scalar(inf)), "Argument 5 (sound speed) must be positive and finite!"},
        {"image points 5 x 2", 1, set(5, matrix(5, 2)), "Argument 6 must be a matrix with 3 columns (x, y, z)!"},
        {"image points as text", 1, set(5, text("abc")), "Argument 6 must be a double matrix!"},
        {"A-scans sparse", 1, set(0, of_kind(Kind::Sparse, 400, 3)), "Argument 1 must be a double matrix!"},
        {"A-scans complex", 1, set(0, complex_of(s.A)), "Argument 1 must be a double matrix!"},
        {"image points sparse", 1, set(5, of_kind(Kind::Sparse, 20, 3)), "Argument 6 must be a double matrix!"},
        {"aperture 1 x 2", 1, set(6, row({1, 1})), "Argument 7 must be a scalar!"},
        {"input 2 before input 3", 1, set(2, row({0, 0})), delays},
        {"output count before input 2", 2, set(1, matrix(3, 2)), "Too many output arguments for " + name + "!"},
    };
    // These rows index argument 8, which exists only in the twin's call. NaN is in the list
    // because it compares false with everything, so a plain test for "less than 1" would let it
    // through.
    if (mt) {
      const std::string below = "Argument 8 must be larger or equal to 1 (min number of CPUs)!";
      cases.push_back({"threads 1 x 2", 1, set(7, row({1, 1})), "Argument 8 must be a scalar!"});
      cases.push_back({"threads 0.5", 1, set(7, scalar(0.5)), below});
      cases.push_back({"threads NaN", 1, set(7, scalar(nan)), below});
      cases.push_back({"threads -3", 1, set(7, scalar(-3)), below});
      cases.push_back({"aperture before threads", 1, set(6, row({1, 1})), "Argument 7 must be a scalar!"});
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(name + ": " + c.what);
      // Counted after the table has built its own arrays, so a difference after the call can only
      // come from the call itself.
      const size_t live = live_arrays();
      capture_console();
      const CallResult r = call(plugin(name), c.nlhs, c.in);
      EXPECT_EQ(captured_console(), "");
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, c.message);
      EXPECT_EQ(live_arrays(), live);
    }
  }
}

TEST(Synthfocus, TwinGivesTheSerialImageForEveryThreadCount) {
  const Small s;
  // One delay shared by all A-scans, then one delay for each of the three.
  for (const Value& delays : {scalar(0.5), row({0.5, 0.25, 0.75})}) {
    std::vector<Value> in = s.in();
    in[2] = delays;
    const CallResult serial = call(plugin("synthfocus"), 1, in);
    // ASSERT rather than EXPECT, because the next lines index outputs[0], which a refused call
    // would not provide.
    ASSERT_TRUE(serial.ok) << serial.error;
    ASSERT_EQ(serial.outputs[0].rows, 20u);
    ASSERT_EQ(serial.outputs[0].cols, 1u);
    double energy = 0;
    for (double v : serial.outputs[0].re) energy += v * v;
    EXPECT_GT(energy, 0);  // the image is not trivially zero
    // With 20 image points, 19, 20 and 21 threads lie just below, at and just above one point per
    // thread, and 1e9 asks for far more threads than there are points. 1.9 checks that a
    // fractional count is accepted.
    for (double threads : {1.0, 2.0, 3.0, 1.9, 19.0, 20.0, 21.0, 1e9}) {
      SCOPED_TRACE(threads);
      capture_console();
      const CallResult mt = call(plugin("synthfocus_mt"), 1, with(in, scalar(threads)));
      EXPECT_EQ(captured_console(), "");
      ASSERT_TRUE(mt.ok) << mt.error;
      // Compares the doubles exactly, without a tolerance. Splitting the work may therefore not
      // change the order in which one point's terms are summed, since rounding would show up here.
      EXPECT_EQ(mt.outputs[0].re, serial.outputs[0].re);
    }
  }
}

TEST(Synthfocus, EmptyImagesAndScans) {
  const Small s;
  for (const std::string name : {"synthfocus", "synthfocus_mt"}) {
    SCOPED_TRACE(name);
    std::vector<Value> in = s.in();
    if (name == "synthfocus_mt") in.push_back(scalar(4));
    // Zero rows but still 3 columns, so the shape check on argument 6 passes and the result is a 0
    // x 1 image.
    in[5] = matrix(0, 3);
    CallResult r = call(plugin(name), 1, in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].rows, 0u);
    EXPECT_EQ(r.outputs[0].cols, 1u);
    // No A-scans: every image value is 0.
    in = s.in();
    if (name == "synthfocus_mt") in.push_back(scalar(4));
    // A and the positions have to be emptied together, because the number of position rows must
    // equal the number of A-scans. The scalar delay stays valid for any number of them.
    in[0] = matrix(400, 0);
    in[1] = matrix(0, 3);
    r = call(plugin(name), 1, in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outputs[0].re, std::vector<double>(20, 0.0));
  }
}

// A SIGINT during a long call clears the run flag; both workers bail out
// with their ranges and the call ends with the interrupt message.
TEST(Synthfocus, InterruptBailsOutEveryWorker) {
  struct sigaction previous;
  // With a null new action this only reads the current one, which the last line of the test puts
  // back.
  sigaction(SIGINT, nullptr, &previous);
  // Static storage lets the handler reach the flag without a capture, and only a lambda without
  // captures converts to a plain function pointer. volatile sig_atomic_t is the type a signal
  // handler may portably write.
  static volatile sig_atomic_t ours = 0;
  static void (*const handler)(int) = [](int) { ours = 1; };
  // Has to be in place before the interrupter starts: that thread takes any other handler for the
  // plug-in's and would send SIGINT at once.
  signal(SIGINT, handler);
  // 10^6 image points, no two sharing x, each summing 10^4 A-scans: many
  // seconds of work unless interrupted.
  const size_t H = 1000000, N = 10000;
  Value P = matrix(H, 3);
  for (size_t i = 0; i < H; ++i) {
    P.re[i] = 1e-6 * static_cast<double>(i);
    P.re[i + 2 * H] = 10;
  }
  Value A = matrix(8, N), pos = matrix(N, 3);
  std::atomic<bool> done{false};
  // Polls every 20 ms and signals only while a handler other than ours is installed, that is,
  // during the call. It repeats until done is set, so a signal that comes too early to have an
  // effect is followed by another.
  std::thread interrupter([&done] {
    while (!done.load()) {
      struct sigaction now;
      sigaction(SIGINT, nullptr, &now);
      if (now.sa_handler != handler) kill(getpid(), SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  capture_console();
  const CallResult r =
      call(plugin("synthfocus_mt"), 1, {A, pos, scalar(0), scalar(0.01), scalar(1500), P, scalar(1e3), scalar(2)});
  const std::string console = captured_console();
  // The thread is stopped and joined before the first check, so no failing check can leave it
  // running or destroy it while joinable.
  done.store(true);
  interrupter.join();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "CTRL-C pressed!\n");
  // Two threads halve the 1000000 points into ranges that count from 1 and include both ends. The
  // lines are searched for separately because the workers may finish in either order.
  EXPECT_NE(console.find("Thread for observation points 1 -> 500000 bailing out!\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Thread for observation points 500001 -> 1000000 bailing out!\n"), std::string::npos)
      << console;
  EXPECT_EQ(ours, 0) << "the plug-in's handler took the signal";
  // The interrupter has been joined, so this signal comes from the test alone and ours can only
  // become 1 through the restored handler.
  kill(getpid(), SIGINT);
  EXPECT_EQ(ours, 1) << "our handler is back after the call";
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
