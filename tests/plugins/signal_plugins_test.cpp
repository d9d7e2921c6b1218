// colfilt_mt, specfilt_mt, specfilt_sum_mt and blockput_mt through the
// embedded host: results against a plain convolution written here, the
// in-place forms and the mode kept between calls, and every message.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "plugin_fixture.h"

using namespace vesk_host;

namespace {

// Checks filtering and block-copy plug-ins against references worked out with plain loops. Seeded
// noise gives repeatable inputs, convolution() and plus() form the expected result, and
// relative_error() reduces the comparison to one number. In-place calls take a vector of inputs
// and leave their result in it, in element 3 for the filters and element 0 for blockput_mt. The
// plug-ins stay loaded between tests, so the mode that colfilt_mt and specfilt_mt keep is shared
// state, and a test names a mode before it relies on it. Tests that send SIGINT install a handler
// of their own first and put the previous one back last.
Value noise(size_t rows, size_t cols, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Value v = matrix(rows, cols);
  for (double& e : v.re) e = u(g);
  return v;
}

// conv(X(:, j), h_j) for every column, plainly.
Value convolution(const Value& X, const Value& H) {
  // A vector of either orientation is one filter for all columns. A 1 x 5 H with a five-column X
  // is therefore a single filter of 5 taps, not five filters of one tap.
  const bool one = H.rows == 1 || H.cols == 1;
  const size_t K = one ? H.rows * H.cols : H.rows, M = X.rows, N = X.cols;
  // The full convolution is kept, so 130 samples and 17 taps give 146 rows.
  Value Y = matrix(M + K - 1, N);
  // Each product of sample i and tap t is added to row i + t. With the samples 1, 2 and the taps
  // 3, 4 the column becomes 3, 4 + 6 = 10, 8.
  for (size_t j = 0; j < N; ++j)
    for (size_t i = 0; i < M; ++i)
      for (size_t t = 0; t < K; ++t) Y.re[j * (M + K - 1) + i + t] += X(i, j) * H.re[(one ? 0 : j * K) + t];
  return Y;
}

// Returns the largest absolute difference divided by the largest absolute expected value, so small
// elements are not judged by their own size. A wrong shape is recorded as a failure but does not
// stop the function, and the loop keeps to the shorter of the two arrays.
double relative_error(const Value& got, const Value& want) {
  EXPECT_EQ(got.rows, want.rows);
  EXPECT_EQ(got.cols, want.cols);
  // The tiny starting scale keeps the division defined when every expected value is zero.
  double err = 0, scale = 1e-300;
  for (size_t i = 0; i < want.re.size() && i < got.re.size(); ++i) {
    err = std::max(err, std::fabs(got.re[i] - want.re[i]));
    scale = std::max(scale, std::fabs(want.re[i]));
  }
  return err / scale;
}

// Returns a + f * b with the shape of a. b must have at least as many elements as a.
Value plus(const Value& a, const Value& b, double f) {
  Value c = a;
  for (size_t i = 0; i < c.re.size(); ++i) c.re[i] += f * b.re[i];
  return c;
}

TEST(SignalPlugins, OutOfPlaceEqualsThePlainConvolution) {
  const Value X = noise(130, 5, 1);
  // These are one filter as a column and as a row, one filter for each column, a row as long as X
  // has columns, and a single tap, for which the output is as long as X.
  for (const Value& H : {noise(17, 1, 2), noise(1, 17, 3), noise(17, 5, 4), noise(1, 5, 5), scalar(-2)}) {
    const Value want = convolution(X, H);
    // 9 is more than the five columns, 2.5 is not whole, and infinity passes too, as the count has
    // a lower limit to meet but no upper one that refuses it.
    for (double cpus : {1.0, 2.0, 5.0, 9.0, 2.5, double(INFINITY)}) {
      const CallResult direct = call(plugin("colfilt_mt"), 1, {X, H, scalar(cpus)});
      const CallResult fft = call(plugin("specfilt_mt"), 1, {X, H, scalar(cpus)});
      ASSERT_TRUE(direct.ok && fft.ok) << direct.error << fft.error;
      // X has 130 rows, so want.rows - 129 gives back the number of taps for the failure text. The
      // spectral result gets a wider tolerance than the direct one, for the rounding of the
      // transforms.
      EXPECT_LE(relative_error(direct.outputs[0], want), 1e-12) << "cpus " << cpus << " K " << want.rows - 129;
      EXPECT_LE(relative_error(fft.outputs[0], want), 1e-10) << "cpus " << cpus;
    }
  }
}

TEST(SignalPlugins, PageSumEqualsTheSumOfPageConvolutions) {
  const size_t M = 90, N = 4, P = 3, K = 11;
  Value X = noise(M, N * P, 6);
  // The data are laid out as 90 x 12 and then declared to be three pages of 90 x 4, with no
  // element moved.
  X.dims = {M, N, P};
  const Value H = noise(K, P, 7);
  Value want = matrix(M + K - 1, N);
  // Page p starts p * 360 elements into X and its filter p * 11 elements into H, so page 1 takes
  // elements 360 to 719 and taps 11 to 21. The convolutions of the pages are added up into one 100
  // x 4 result.
  for (size_t p = 0; p < P; ++p) {
    Value page = matrix(M, N, std::vector<double>(X.re.begin() + p * M * N, X.re.begin() + (p + 1) * M * N));
    want = plus(want, convolution(page, matrix(K, 1, std::vector<double>(H.re.begin() + p * K, H.re.begin() + (p + 1) * K))), 1);
  }
  for (double cpus : {1.0, 3.0, 40.0}) {
    const CallResult r = call(plugin("specfilt_sum_mt"), 2, {X, H, scalar(cpus)});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_LE(relative_error(r.outputs[0], want), 1e-10);
    EXPECT_NE(r.outputs[1].text.find("fftw_wisdom"), std::string::npos) << "the wisdom text";
    // The second call runs in place on a target of ones and is given the wisdom text that the
    // first call returned.
    std::vector<Value> in = {X, H, scalar(cpus), matrix(M + K - 1, N, std::vector<double>((M + K - 1) * N, 1.0)),
                             r.outputs[1]};
    ASSERT_TRUE(call_in_place(plugin("specfilt_sum_mt"), 0, &in).ok);
    // The target must end as its old content plus the page sum, so this in-place form adds and
    // does not assign.
    EXPECT_LE(relative_error(in[3], plus(want, matrix(M + K - 1, N, std::vector<double>((M + K - 1) * N, 1.0)), 1)), 1e-10);
  }
}

// The plug-in stays loaded for the whole test run, so each case names its
// mode before it relies on the kept one.
TEST(SignalPlugins, InPlaceModesAreKeptBetweenCalls) {
  // 60 samples and 9 taps give the 68 rows of the target below.
  const Value X = noise(60, 3, 8), h = noise(9, 1, 9);
  const Value C = convolution(X, h);
  const Value ones = matrix(68, 3, std::vector<double>(68 * 3, 1.0));
  // Each call starts from a target of ones: '=' leaves C, '+=' 1 + C, '-=' 1 - C.
  struct Step {
    const char* mode;  // null: four inputs, the kept mode
    double sign;       // 0: assigned; +1 added; -1 subtracted
  };
  // Each mode is followed by a call that names none, which must repeat it. The list ends by
  // assigning again, so "=" is the mode left behind.
  const Step colfilt_steps[] = {{"=", 0}, {nullptr, 0}, {"+=", 1}, {nullptr, 1}, {"-=", -1}, {nullptr, -1}, {"=", 0}};
  // specfilt_mt takes "+=..." and "=x" for "+=" and "=", going by how the text starts, whereas
  // colfilt_mt refuses even a trailing blank.
  const Step specfilt_steps[] = {{"=", 0},  {"+=...", 1}, {nullptr, 1}, {"-=", -1},
                                 {nullptr, -1}, {"=x", 0}, {nullptr, 0}};
  for (const char* name : {"colfilt_mt", "specfilt_mt"}) {
    const bool fft = std::string(name) == "specfilt_mt";
    // The conditional picks one of two arrays and needs them to be of the same type, so both lists
    // must keep the same length, seven steps at present.
    for (const Step& s : fft ? specfilt_steps : colfilt_steps) {
      std::vector<Value> in = {X, h, scalar(2), ones};
      if (s.mode) in.push_back(text(s.mode));
      const CallResult r = call_in_place(plugin(name), 0, &in);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_TRUE(r.outputs.empty());
      // Where C is 0.25, the target of ones must become 0.25 under "=", 1.25 under "+=" and 0.75
      // under "-=".
      const Value want = s.sign == 0 ? C : plus(ones, C, s.sign);
      EXPECT_LE(relative_error(in[3], want), fft ? 1e-10 : 1e-12) << name << " " << (s.mode ? s.mode : "(kept)");
    }
  }
}

TEST(SignalPlugins, BlockputWritesTheBlockInPlace) {
  Value A = noise(9, 6, 10);
  // The fifth row of B must not turn up anywhere in A.
  const Value B = noise(5, 3, 11);  // one row more than the range needs
  for (double cpus : {1.0, 2.0, 3.0, 8.0, 1.9}) {
    // The ranges count from 1 and include both ends, and 6.7 is taken as 6. Rows 3 to 6 and
    // columns 2 to 4 are thus the four by three elements that the zero-based test below calls
    // inside.
    std::vector<Value> in = {A, row({3, 6.7}), row({2, 4}), B, scalar(cpus)};
    const CallResult r = call_in_place(plugin("blockput_mt"), 0, &in);
    ASSERT_TRUE(r.ok) << r.error;
    for (size_t j = 0; j < 6; ++j)
      for (size_t i = 0; i < 9; ++i) {
        const bool inside = i >= 2 && i <= 5 && j >= 1 && j <= 3;
        // Elements outside the block are compared too, so a write beyond its edges is noticed.
        EXPECT_EQ(in[0](i, j), inside ? B(i - 2, j - 1) : A(i, j)) << i << "," << j;
      }
  }
}

// A call that must be refused. nlhs is part of the case, since asking for an output in the
// in-place form is an error of its own.
struct Refusal {
  const char* name;
  int nlhs;
  std::vector<Value> inputs;
  const char* message;
};

TEST(SignalPlugins, Messages) {
  // T has the shape that X gives with two taps, 4 + 2 - 1 = 5 rows, so it is a valid target with
  // row({1, 1}) and has a row too many with scalar(1). w carries the name that marks a text as
  // wisdom, which gets it past the first look at the text.
  const Value X = matrix(4, 3), T = matrix(5, 3), w = text("(fftw_wisdom)");
  Value X3 = matrix(2, 4);
  X3.dims = {2, 2, 2};
  // A text as input 5 of specfilt_mt may be wisdom or a mode when it comes last, but must be
  // wisdom when a sixth input follows, so the same "x" gives two different messages. A wrong input
  // 6 is named even though w is no real wisdom, so the formats are checked before FFTW is asked to
  // load anything.
  const Refusal refusals[] = {
      {"colfilt_mt", 0, {X, scalar(1)}, "colfilt_mt requires 3 to 5 input arguments!"},
      {"colfilt_mt", 2, {X, scalar(1), scalar(1)}, "Too many output arguments for colfilt_mt!"},
      {"colfilt_mt", 1, {X, row({1, 1}), scalar(1), T}, "No output arguments required for colfilt_mt in in-place operating mode!"},
      {"colfilt_mt", 0, {X, row({1, 1}), scalar(1), text("T")}, "Arg 4 must be a matrix (not a string)"},
      {"colfilt_mt", 0, {X, row({1, 1}), scalar(1), T, text("+= ")}, "Non-valid string in arg 5!"},
      {"colfilt_mt", 1, {X, matrix(2, 2), scalar(1)}, "Argument 2 must be a vector or a matrix with as many columns as argument 1!"},
      {"colfilt_mt", 1, {X, text("h"), scalar(1)}, "Argument 2 must be a full real double matrix!"},
      {"colfilt_mt", 1, {X, scalar(1), row({1, 1})}, "Argument 3 must be a scalar!"},
      {"colfilt_mt", 1, {X, scalar(1), scalar(NAN)}, "Argument 3 must be larger or equal to 1 (min number of CPUs)!"},
      {"colfilt_mt", 0, {X, scalar(1), scalar(1), T}, "Wrong number of rows in argument 4!"},
      {"colfilt_mt", 0, {X, row({1, 1}), scalar(1), matrix(5, 2)}, "Wrong number of columns in argument 4!"},
      {"specfilt_mt", 0, {X, scalar(1)}, "specfilt_mt requires 3 to 6 input arguments!"},
      {"specfilt_mt", 3, {X, scalar(1), scalar(1)}, "Too many output arguments for specfilt_mt!"},
      {"specfilt_mt", 1, {X, scalar(1), scalar(1), text("x")}, "The string in arg 4 do not seem to be in fftw wisdom format!"},
      {"specfilt_mt", 1, {X, row({1, 1}), scalar(1), T},
       "4th arg is not a fftw wisdom string and in-place mode is assumed. But then there should be no output args!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, scalar(1)}, "Argument 5 is not a valid string format!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, text("x")}, "Non-valid string in arg 5!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, w, scalar(1)}, "Argument 6 is not a valid string format!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, w, text("*")}, "Non-valid string in arg 6!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, scalar(1), text("=")}, "Argument 5 must be a string!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, text("x"), text("=")},
       "The string in 5th arg do not seem to be in a fftw wisdom format!"},
      {"specfilt_mt", 0, {X, row({1, 1}), scalar(1), T, text("(fftw_wisdom junk)")}, "Failed to load fftw wisdom!"},
      {"specfilt_sum_mt", 0, {X3}, "specfilt_sum_mt requires 3 to 5 input arguments!"},
      {"specfilt_sum_mt", 1, {X, scalar(1), scalar(1)}, "Argument 1 should be a 3D Matrix\n"},
      {"specfilt_sum_mt", 1, {X3, row({1, 1, 1}), scalar(1)}, "3rd dimension of arg 1 must match the number of columns in arg 2\n"},
      {"specfilt_sum_mt", 1, {X3, row({1, 1}), scalar(1), matrix(2, 2)},
       "No output arguments required for specfilt_sum_mt in in-place operating mode!"},
      {"specfilt_sum_mt", 0, {X3, row({1, 1}), scalar(1), matrix(2, 2), scalar(1)},
       "Argument 5 do not seem to be in fftw wisdom string format!"},
      {"specfilt_sum_mt", 0, {X3, row({1, 1}), scalar(1), matrix(2, 2), text("x")},
       "The string in arg 5 do not seem to be in fftw wisdom format!"},
      {"blockput_mt", 0, {X, row({1, 1}), row({1, 1}), scalar(1)}, "blockput_mt requires 5 input arguments!"},
      {"blockput_mt", 1, {X, row({1, 1}), row({1, 1}), scalar(1), scalar(1)}, "Too many output arguments for blockput_mt, none required!"},
      {"blockput_mt", 0, {X, row({1, 1, 1}), row({1, 1}), scalar(1), scalar(1)}, "Argument 2 must be a 2 element vector!"},
      {"blockput_mt", 0, {X, row({0, 1}), row({1, 1}), scalar(1), scalar(1)}, "1st element of argument 2 must be > 1!"},
      {"blockput_mt", 0, {X, row({1, 5}), row({1, 1}), scalar(1), scalar(1)}, "One element of argument 2 exceeds row dimension of arg 1!"},
      {"blockput_mt", 0, {X, row({2, 1}), row({1, 1}), scalar(1), scalar(1)}, "The 2nd element of argument 2 must not be smaller than the 1st!"},
      {"blockput_mt", 0, {X, row({1, 1}), row({NAN, 1}), scalar(1), scalar(1)}, "1st element of argument 3 must be > 1!"},
      {"blockput_mt", 0, {X, row({1, 1}), row({2, 4}), row({1, 1, 1}), scalar(1)}, "One element of argument 3 exceeds colomn dimension of arg 1!"},
      {"blockput_mt", 0, {X, row({1, 2}), row({1, 1}), scalar(1), scalar(1)}, "Argument 4 has not the number of rows as given by arg 2!"},
      {"blockput_mt", 0, {X, row({1, 1}), row({1, 2}), scalar(1), scalar(1)}, "Argument 4 has not the number of columns as given by arg 3!"},
      {"blockput_mt", 0, {X, row({1, 1}), row({1, 1}), scalar(1), scalar(-double(INFINITY))}, "Argument 5 must be larger or equal to 1 (min number of CPUs)!"},
  };
  for (const Refusal& r : refusals) expect_error(r.name, r.nlhs, r.inputs, r.message);
}

// SIGINT during a long in-place call: the bail-out lines, the interrupt
// message, and each column either new or as it was.
TEST(SignalPlugins, InterruptLeavesFinishedColumnsWritten) {
  // Interrupter compares the handler in place with this pointer, so the test needs one of its own
  // whose address it knows. It does nothing, so a signal that arrives just after the call does no
  // harm.
  static void (*const handler)(int) = [](int) {};
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  signal(SIGINT, handler);
  // Direct convolution needs 2048 * 2048 * 4000 products, about 17 billion, which leaves time for
  // a signal to land in the middle.
  const size_t M = 2048, N = 4000;
  for (const double cpus : {1.0, 2.0}) {
    // A finished column of ones filtered with ones starts at 1 and peaks at 2048 in row M - 1. Its
    // values are all positive, so the -1 in the target marks a column that has not been written.
    std::vector<Value> in = {matrix(M, N, std::vector<double>(M * N, 1.0)), matrix(M, 1, std::vector<double>(M, 1.0)),
                             scalar(cpus), matrix(2 * M - 1, N, std::vector<double>((2 * M - 1) * N, -1.0)), text("=")};
    // The wait of 100 ms lets the call get under way before the first signal.
    Interrupter interrupter(handler, std::chrono::milliseconds(100));
    capture_console();
    const CallResult r = call_in_place(plugin("colfilt_mt"), 0, &in);
    const std::string console = captured_console();
    // The sender has to be stopped before the previous handler goes back in at the end. It would
    // take that handler for a plug-in's and send SIGINT to the test process.
    interrupter.stop();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "CTRL-C pressed!\n");
    if (cpus == 1) {
      EXPECT_EQ(console, "colfilt_mt: bailing out!\n");
    } else {
      // Two workers share the 4000 columns in halves, and each reports its own range, counted from
      // 1. With one CPU there is a single line without a range.
      EXPECT_NE(console.find("colfilt_mt: thread for column 1 -> 2000 bailing out!\n"), std::string::npos) << console;
      EXPECT_NE(console.find("colfilt_mt: thread for column 2001 -> 4000 bailing out!\n"), std::string::npos) << console;
    }
    size_t done_columns = 0;
    for (size_t j = 0; j < N; ++j) {
      const double first = in[3](0, j), peak = in[3](M - 1, j);
      // Looking at two rows far apart catches a column that was written in part.
      ASSERT_TRUE((first == -1 && peak == -1) || (first == 1 && peak == static_cast<double>(M))) << "column " << j;
      done_columns += first == 1;
    }
    // If every column were finished, the checks above would hold without an interrupt having
    // stopped anything.
    EXPECT_LT(done_columns, N) << "the interrupt came too late to show anything";
  }
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace

namespace {

// An error raised once the handlers are in (FFTW refuses the wisdom) puts
// the host's handler back first, and the next call works.
TEST(SignalPlugins, ARefusedWisdomRestoresTheHostsHandler) {
  static void (*const handler)(int) = [](int) {};
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  signal(SIGINT, handler);
  const Value X = noise(20, 2, 12);
  for (const char* name : {"specfilt_mt", "specfilt_sum_mt"}) {
    Value data = X;
    // The same 40 values become two pages of one column, as the page sum needs a third dimension.
    if (std::string(name) == "specfilt_sum_mt") data.dims = {20, 1, 2};

    const bool pages = std::string(name) == "specfilt_sum_mt";
    // specfilt_mt: one 2-tap filter, a 21 x 2 target; specfilt_sum_mt: two
    // 1-tap page filters, a 20 x 1 target.
    std::vector<Value> in = {data, matrix(1, 2, {1, 1}), scalar(2), pages ? matrix(20, 1) : matrix(21, 2),
                             text("(fftw_wisdom not wisdom)")};
    // The copy is taken before the call, since an in-place call may change the vector it is given.
    const Value before = in[3];
    const CallResult r = call_in_place(plugin(name), 0, &in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Failed to load fftw wisdom!");
    EXPECT_EQ(in[3].re, before.re) << "the target is untouched";
    struct sigaction now;
    sigaction(SIGINT, nullptr, &now);
    // The handler is read back from the system, so one left behind by the failed call would show
    // here.
    EXPECT_EQ(now.sa_handler, handler) << name;
    // The same data without the wisdom must work straight after the failure.
    EXPECT_TRUE(call(plugin(name), 1, {data, matrix(1, 2, {1, 1}), scalar(2)}).ok);
  }
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace

namespace {

// A refused in-place call changes nothing: after a call that sets "-=",
// every refusal (whatever check refuses, the wisdom FFTW cannot load
// included, each naming another mode) leaves the target as it was, and the
// next call in the kept mode still subtracts.
TEST(SignalPlugins, ARefusedInPlaceCallLeavesTheKeptModeAndTheTarget) {
  // 12 samples and 4 taps give the 15 rows of the target.
  const Value X = noise(12, 3, 21), h = noise(4, 1, 22);
  const Value C = convolution(X, h);
  const Value ones = matrix(15, 3, std::vector<double>(15 * 3, 1.0));
  Value X3 = X, h3 = matrix(2, 2, {1, 2, 3, 4}), T3 = ones;
  // These arrays keep their elements and change only their dims, so a check that looks at the
  // number of elements alone would let them pass.
  X3.dims = {12, 1, 3};
  h3.dims = {2, 1, 2};
  T3.dims = {15, 1, 3};
  // Half of a real wisdom text: it names fftw_wisdom, and FFTW cannot load it.
  const CallResult planned = call(plugin("specfilt_mt"), 2, {X, h, scalar(1)});
  ASSERT_TRUE(planned.ok) << planned.error;
  ASSERT_EQ(planned.outputs.size(), 2u);
  // Real wisdom is needed here, as some cases below must get past the wisdom and be refused for a
  // later input.
  const std::string whole = planned.outputs[1].text;
  const std::string half = whole.substr(0, whole.size() / 2);
  // If the half had lost the name, the call would be refused for its format and FFTW would not be
  // reached.
  ASSERT_NE(half.find("fftw_wisdom"), std::string::npos);
  const Value cpus = scalar(2), add = text("+="), assign = text("=");
  struct InPlaceRefusal {
    const char* name;
    int nlhs;
    std::vector<Value> inputs;  // the target is input 4 where there is one
    const char* message;
  };
  // The cases that name a valid mode use "+=" or "=", both different from the kept "-=". A refused
  // call that stored its mode too early would make the next call add or assign, and the result
  // would give it away.
  const InPlaceRefusal refusals[] = {
      {"colfilt_mt", 1, {X, h, cpus, ones, add}, "No output arguments required for colfilt_mt in in-place operating mode!"},
      {"colfilt_mt", 0, {X, h, cpus, text("T"), add}, "Arg 4 must be a matrix (not a string)"},
      {"colfilt_mt", 0, {X, h, cpus, ones, text("+= ")}, "Non-valid string in arg 5!"},
      {"colfilt_mt", 0, {X3, h, cpus, ones, add}, "Argument 1 must be a 2-D matrix!"},
      {"colfilt_mt", 0, {X, h3, cpus, ones, add}, "Argument 2 must be a 2-D matrix!"},
      {"colfilt_mt", 0, {X, h, cpus, T3, add}, "Argument 4 must be a 2-D matrix!"},
      {"colfilt_mt", 0, {text("X"), h, cpus, ones, add}, "Argument 1 must be a full real double matrix!"},
      {"colfilt_mt", 0, {X, matrix(4, 2), cpus, ones, add},
       "Argument 2 must be a vector or a matrix with as many columns as argument 1!"},
      {"colfilt_mt", 0, {X, of_kind(Kind::Single, 4, 1), cpus, ones, add}, "Argument 2 must be a full real double matrix!"},
      {"colfilt_mt", 0, {X, matrix(0, 1), cpus, ones, add}, "Argument 2 must not be empty!"},
      {"colfilt_mt", 0, {X, h, row({1, 2}), ones, add}, "Argument 3 must be a scalar!"},
      {"colfilt_mt", 0, {X, h, scalar(0), ones, add}, "Argument 3 must be larger or equal to 1 (min number of CPUs)!"},
      {"colfilt_mt", 0, {X, h, cpus, matrix(14, 3), add}, "Wrong number of rows in argument 4!"},
      {"colfilt_mt", 0, {X, h, cpus, matrix(15, 2), add}, "Wrong number of columns in argument 4!"},
      {"colfilt_mt", 0, {X, h, cpus, of_kind(Kind::Int32, 15, 3), add}, "Argument 4 must be a full real double matrix!"},
      {"specfilt_mt", 1, {X, h, cpus, ones, add}, "No output arguments required for specfilt_mt in in-place operating mode!"},
      {"specfilt_mt", 0, {X, h, cpus, text("T"), add}, "Arg 4 must be a matrix (not a string)"},
      {"specfilt_mt", 0, {X, h, cpus, ones, scalar(1)}, "Argument 5 is not a valid string format!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text("x")}, "Non-valid string in arg 5!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text(whole), scalar(1)}, "Argument 6 is not a valid string format!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text(whole), text("*")}, "Non-valid string in arg 6!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, scalar(1), add}, "Argument 5 must be a string!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text("x"), add},
       "The string in 5th arg do not seem to be in a fftw wisdom format!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text(half), add}, "Failed to load fftw wisdom!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text(half), assign}, "Failed to load fftw wisdom!"},
      {"specfilt_mt", 0, {X, h, cpus, ones, text("(fftw_wisdom junk)")}, "Failed to load fftw wisdom!"},
      {"specfilt_mt", 0, {X3, h, cpus, ones, add}, "Argument 1 must be a 2-D matrix!"},
      {"specfilt_mt", 0, {X, h3, cpus, ones, add}, "Argument 2 must be a 2-D matrix!"},
      {"specfilt_mt", 0, {X, h, cpus, T3, add}, "Argument 4 must be a 2-D matrix!"},
      {"specfilt_mt", 0, {text("X"), h, cpus, ones, add}, "Argument 1 must be a full real double matrix!"},
      {"specfilt_mt", 0, {X, matrix(4, 2), cpus, ones, add},
       "Argument 2 must be a vector or a matrix with as many columns as argument 1!"},
      {"specfilt_mt", 0, {X, matrix(0, 1), cpus, ones, add}, "Argument 2 must not be empty!"},
      {"specfilt_mt", 0, {X, h, row({1, 2}), ones, add}, "Argument 3 must be a scalar!"},
      {"specfilt_mt", 0, {X, h, scalar(NAN), ones, add}, "Argument 3 must be larger or equal to 1 (min number of CPUs)!"},
      {"specfilt_mt", 0, {X, h, cpus, matrix(14, 3), add}, "Wrong number of rows in argument 4!"},
      {"specfilt_mt", 0, {X, h, cpus, matrix(15, 2), text(whole), add}, "Wrong number of columns in argument 4!"},
      {"specfilt_mt", 0, {X, h, cpus, of_kind(Kind::Logical, 15, 3), add}, "Argument 4 must be a full real double matrix!"},
  };
  for (const char* name : {"colfilt_mt", "specfilt_mt"}) {
    // This call is made to set the mode, so its result is not looked at.
    std::vector<Value> set = {X, h, cpus, ones, text("-=")};
    ASSERT_TRUE(call_in_place(plugin(name), 0, &set).ok);
    for (const InPlaceRefusal& r : refusals) {
      if (std::string(r.name) != name) continue;
      std::vector<Value> in = r.inputs;
      // The inputs are copied before the call so that the target can be compared element by
      // element afterwards.
      const std::vector<Value> before = in;
      const CallResult result = call_in_place(plugin(name), r.nlhs, &in);
      EXPECT_FALSE(result.ok) << name << ": " << r.message;
      EXPECT_EQ(result.error, r.message);
      // The comparison is made where input 4 is a matrix of doubles. Cases with a text or another
      // kind as target are judged by their message alone.
      if (in.size() > 3 && !before[3].is_text && before[3].kind == Kind::Double)
        EXPECT_EQ(in[3].re, before[3].re) << name << ": " << r.message;
      // Four inputs name no mode, so this call shows which one is kept. It runs after every single
      // refusal, so a failure points at the case that caused it.
      std::vector<Value> kept = {X, h, cpus, ones};
      ASSERT_TRUE(call_in_place(plugin(name), 0, &kept).ok);
      EXPECT_LE(relative_error(kept[3], plus(ones, C, -1)), 1e-10) << name << " after: " << r.message;
    }
    // Puts "=" back as the kept mode for whatever runs next in this process.
    std::vector<Value> reset = {X, h, cpus, ones, text("=")};
    ASSERT_TRUE(call_in_place(plugin(name), 0, &reset).ok);
  }
}

// A 3-D array is no matrix of columns: refused out of place too, where it
// once gave a result with its pages as more columns.
TEST(SignalPlugins, ThreeDimensionalArraysAreRefused) {
  Value X3 = noise(16, 8, 23);
  // The eight columns are now two pages of four, while the elements stay as they were.
  X3.dims = {16, 4, 2};
  Value h3 = matrix(5, 2, std::vector<double>(10, 1.0));
  h3.dims = {5, 1, 2};
  for (const char* name : {"colfilt_mt", "specfilt_mt"}) {
    // The filter is an ordinary column of five taps, so the refusal is about the first input
    // alone.
    expect_error(name, 1, {X3, matrix(5, 1, {1, 2, 3, 4, 5}), scalar(2)}, "Argument 1 must be a 2-D matrix!");
    expect_error(name, 1, {noise(16, 4, 24), h3, scalar(2)}, "Argument 2 must be a 2-D matrix!");
    Value flat = noise(16, 4, 24);
    flat.dims = {16, 4, 1};  // a trailing page of one is still a matrix
    EXPECT_TRUE(call(plugin(name), 1, {flat, scalar(1), scalar(1)}).ok) << name;
  }
}

// Sends one SIGINT as soon as a plug-in's handler is in (the setup of the
// call has barely begun), then no more. The flag comes before the thread:
// members start in this order, and a thread started first could read the
// flag before it is set up (in a loop, the last object's "done").
struct OneEarlyInterrupt {
  std::atomic<bool> done{false};
  std::thread thread;
  explicit OneEarlyInterrupt(void (*ours)(int))
      : thread([this, ours] {
          // Looks every 200 microseconds, far more often than Interrupter does, so that the signal
          // falls early in the setup.
          while (!done.load()) {
            struct sigaction now;
            sigaction(SIGINT, nullptr, &now);
            if (now.sa_handler != ours) {
              // The thread ends after one signal. If the plug-in lost it, no second one would come
              // to hide that, and the call would run to its end and fail the test.
              kill(getpid(), SIGINT);
              return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        }) {}
  // Raising the flag ends the thread even if no other handler ever showed up, and the join keeps
  // the members alive until the thread is done with them.
  ~OneEarlyInterrupt() {
    done.store(true);
    thread.join();
  }
};

// An interrupt during the setup of a spectral call (arrays, planning, the
// filter spectra: seconds for a long column) ends the call with the
// interrupt message; it was once written over when the columns began.
TEST(SignalPlugins, AnInterruptDuringTheSetupEndsTheCall) {
  static void (*const handler)(int) = [](int) {};
  struct sigaction previous;
  sigaction(SIGINT, nullptr, &previous);
  signal(SIGINT, handler);
  // Two million samples in one column make the preparation long enough for the signal to land in
  // it.
  const size_t M = size_t(1) << 21;
  const Value X = matrix(M, 1, std::vector<double>(M, 1.0));
  // The same number of elements as X, split into two pages of one column each.
  Value pages = matrix(M / 2, 2, std::vector<double>(M, 1.0));
  pages.dims = {M / 2, 1, 2};
  Value small_pages = noise(8, 2, 25);
  small_pages.dims = {8, 1, 2};
  // Each long call is paired with a short one on the same plug-in, which shows that the interrupt
  // leaves nothing behind that would stop later work.
  struct Case {
    const char* name;
    std::vector<Value> inputs;
    std::vector<Value> next;  // a short call after it, which works
  };
  const Case cases[] = {{"specfilt_mt", {X, scalar(1), scalar(1)}, {noise(8, 1, 25), scalar(1), scalar(1)}},
                        {"specfilt_sum_mt", {pages, row({1, 1}), scalar(1)}, {small_pages, row({1, 1}), scalar(1)}}};
  for (const Case& c : cases) {
    CallResult r;
    {
      // The inner block joins the sender before the short call is made. A sender still waiting
      // would otherwise take the handler of that call for its target. r is declared outside so
      // that it outlives the block.
      OneEarlyInterrupt interrupt(handler);
      r = call(plugin(c.name), 1, c.inputs);
    }
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, "CTRL-C pressed!\n") << c.name;
    // An interrupted call must hand back no outputs at all, not a partly filled one.
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_TRUE(call(plugin(c.name), 1, c.next).ok) << c.name;
  }
  // Both senders have been joined by now, so no signal can reach the restored handler from them.
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
