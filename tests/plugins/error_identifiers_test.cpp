// The identifier of every plug-in error, vesk:NAME:reason, in the embedded
// host: CallResult.identifier beside the unchanged message, through the
// real plug-ins for each cause a user meets, and the reason table itself
// for the forms that only a failing machine reaches (threads, memory, FFTW).
#include <signal.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "gateway/error_reason.h"

using namespace vesk_host;

namespace {

// One call that has to fail. The reason is the last part of the identifier alone; the loop below
// puts the prefix and the plug-in name in front of it.
struct Cause {
  std::string name;
  int nlhs;
  std::vector<Value> inputs;
  std::string reason;
  std::string message;
};

TEST(ErrorIdentifiers, EachCauseHasItsReasonAndTheMessageStays) {
  const Value P = points({{0, 0, 20}, {2, 1, 30}});
  const Value S = row({0.5, 0.5, 0.05, 200}), M = row({1, 1500, 0});
  const Value X = matrix(8, 2, std::vector<double>(16, 1.0)), h = matrix(2, 1, {1, 2});
  // Filtering 8 samples with 2 coefficients gives 8 + 2 - 1 = 9 rows, so this target has the right
  // size. The in-place call that uses it is refused for its output count and not for its shape;
  // the 3-row target further down covers the shape.
  const Value T = matrix(9, 2);
  // The same reason can stand behind different texts: vesk_bowl_out_mt puts its own name in front
  // of "Unknown error level!" and still gives unknownErrorLevel. In the tooLarge case v = 1e308 is
  // itself finite, but 1e308 * 0.5 * 0.5 / 0.05 = 5e308 exceeds the range of a double. The
  // outOfRange case for the bowl has R = 12 against Rc = 10.
  const std::vector<Cause> causes = {
      {"vesk_plate", 1, {P, row({4, 4}), S, scalar(10), M, text("ignore"), text("x")}, "nargin",
       "vesk_plate requires 5 or 6 input arguments!"},
      {"blockput_mt", 0, {matrix(4, 4)}, "nargin", "blockput_mt requires 5 input arguments!"},
      {"vesk_plate", 3, {P, row({4, 4}), S, scalar(10), M}, "nargout", "Too many output arguments for vesk_plate !"},
      {"colfilt_mt", 1, {X, h, scalar(1), T}, "nargout",
       "No output arguments required for colfilt_mt in in-place operating mode!"},
      {"vesk_disc_mt", 1, {of_kind(Kind::Single, 2, 3), scalar(2), S, scalar(10), M, scalar(2)}, "notDouble",
       "Argument 1 must be a double matrix!"},
      {"vesk_disc", 1, {P, row({2, 2}), S, scalar(10), M}, "notScalar", "Argument 2 must be a scalar!"},
      {"vesk_plate", 1, {P, row({4}), S, scalar(10), M}, "notVector", "Argument 2 must be a vector of length 2!"},
      {"vesk_plate", 1, {P, row({4, 4}), S, row({1, 2, 3}), M}, "badSize",
       "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!"},
      {"colfilt_mt", 0, {X, h, scalar(1), matrix(3, 2)}, "badSize", "Wrong number of rows in argument 4!"},
      {"vesk_plate", 1, {P, row({4, 4}), S, scalar(10), M, scalar(3)}, "notString", "Argument 6 must be a string"},
      {"vesk_plate", 1, {P, row({4, 4}), S, scalar(10), M, text("Stop")}, "unknownErrorLevel",
       "Unknown error level!"},
      {"vesk_bowl_out_mt", 1, {P, row({9, 10}), S, scalar(10), M, scalar(2), text("")}, "unknownErrorLevel",
       "vesk_bowl_out_mt: Unknown error level!"},
      {"vesk_disc_foc", 1, {P, scalar(4), S, scalar(10), M, text("zz"), scalar(30)}, "unknownMethod",
       "Unknown focusing method!"},
      {"vesk_taper", 1, {text("nope"), scalar(4), scalar(0)}, "unknownMethod", "Unknown apodization level!"},
      {"vesk_strip_mt", 1, {P, scalar(4), S, scalar(10), M, scalar(0.5)}, "badCpuCount",
       "Argument 6 must be larger or equal to 1 (min number of CPUs)!"},
      {"vesk_plate", 1, {P, row({4, 4}), S, scalar(10), row({std::nan(""), 1500, 0})}, "notFinite",
       "Argument 5: v must be finite!"},
      {"vesk_plate", 1, {P, row({4, 4}), S, scalar(10), row({1e308, 1500, 0})}, "tooLarge",
       "Argument 5: v*dx*dy/dt is too large!"},
      {"vesk_bowl_in", 1, {P, row({12, 10}), S, scalar(10), M}, "outOfRange",
       "Argument 2: R must not be larger than Rc!"},
      {"beamsum", 1, {P, row({1, 20}), scalar(0), scalar(0)}, "outOfRange",
       "Argument 4: cp must be positive and finite!"},
      {"specfilt_mt", 1, {X, h, scalar(1), text("bad")}, "badWisdom",
       "The string in arg 4 do not seem to be in fftw wisdom format!"},
  };
  for (const Cause& c : causes) {
    const CallResult r = call(plugin(c.name), c.nlhs, c.inputs);
    EXPECT_FALSE(r.ok) << c.name << ": " << c.message;
    // The identifier carries the name of the plug-in called, so vesk_disc_foc and vesk_taper share
    // unknownMethod and still differ as a whole.
    EXPECT_EQ(r.identifier, "vesk:" + c.name + ":" + c.reason) << c.message;
    EXPECT_EQ(r.error, c.message);
  }
}

TEST(ErrorIdentifiers, StopGivesTheEmptyMessageAsOutOfBounds) {
  // The window holds 10 samples of 0.025 us, 0.25 us in total, and starts at 1 us. Sound at 1500
  // m/s needs about 3.3 us for the 5 mm, so the response arrives after the window has closed. No
  // level is given, which means "stop".
  const std::vector<Value> early = {points({{0, 0, 5}}), row({10, 10}), row({0.05, 0.05, 0.025, 10}), scalar(1),
                                    row({1, 1500, 0})};
  // Copied from early before the extra input is added, so both calls describe the same problem and
  // the _mt form differs in its sixth input alone.
  std::vector<Value> twin = early;
  twin.push_back(scalar(2));
  for (const auto& [name, inputs] : {std::pair{std::string("vesk_plate"), early}, std::pair{std::string("vesk_plate_mt"), twin}}) {
    capture_console();
    const CallResult r = call(plugin(name), 1, inputs);
    const std::string printed = captured_console();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.identifier, "vesk:" + name + ":outOfBounds");
    // rfind with position 0 can match at the start only, so this is a test of the prefix. The
    // offset itself is left open.
    EXPECT_EQ(printed.rfind("SIR out of bounds (offset = ", 0), 0u) << printed;
  }
}

TEST(ErrorIdentifiers, CtrlCIsInterrupted) {
  // SIGINT is ignored around the call, so that a signal arriving while no other handler is
  // installed does not end the test program. The previous handler is kept and put back afterwards.
  void (*before)(int) = std::signal(SIGINT, SIG_IGN);
  // The step of 1e-8 makes this call enormous: across a disc of radius 10 it means about 20 / 1e-8
  // = 2e9 steps. The call has to be still running when the signal arrives; a coarser step could
  // let it finish first and r.ok would be true.
  const std::vector<Value> long_call = {points({{0, 0, 50}}), scalar(10), row({100, 1e-8, 0.05, 2000}), scalar(0),
                                        row({1, 1500, 0})};
  CallResult r;
  {
    // The inner block ends the life of the Interrupter before the old handler is restored. Without
    // it the object would still exist when SIGINT gets its former effect back. r is declared
    // outside so that it can be checked later.
    Interrupter interrupt(SIG_IGN);
    r = call(plugin("vesk_disc"), 1, long_call);
  }
  std::signal(SIGINT, before);
  EXPECT_EQ(r.error, "CTRL-C pressed!\n");
  EXPECT_EQ(r.identifier, "vesk:vesk_disc:interrupted");
}

TEST(ErrorIdentifiers, ASuccessfulCallAfterAFailureHasNone) {
  const std::vector<Value> good = {points({{0, 0, 20}}), row({4, 4}), row({0.5, 0.5, 0.05, 200}), scalar(10),
                                   row({1, 1500, 0})};
  // Fails on the output count alone, with inputs that are valid. The second call uses the same
  // inputs, so an identifier found there could only be left over from this failure.
  EXPECT_FALSE(call(plugin("vesk_plate"), 3, good).ok);
  const CallResult r = call(plugin("vesk_plate"), 1, good);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.identifier, "");
}

// The forms that a healthy machine does not reach through a call, and the
// order of the table where one form holds another's fragment.
TEST(ErrorIdentifiers, TheReasonTableNamesEveryFixedForm) {
  // Several entries share words and differ in reason, which is where the order of the table
  // matters. "Failed to export fftw wisdom!" is fftwFailure but "Failed to load fftw wisdom!" is
  // badWisdom, and the long text about the 4th arg mentions wisdom yet means nargout. "must be a
  // scalar" alone is notScalar, while "must be a scalar or a vector with a length" is badSize. A
  // new message should get an entry here, since unknown text falls back to badArgument.
  const struct {
    const char* message;
    const char* reason;
  } forms[] = {
      {"", "outOfBounds"},
      {"CTRL-C pressed!\n", "interrupted"},
      {"Error when creating a new thread!\n", "threadFailure"},
      {"Error when joining a thread!\n", "threadFailure"},
      {"Failed to allocate memory for threads!", "outOfMemory"},
      {"Failed to allocate memory for thread data!", "outOfMemory"},
      {"Failed to allocate memory for the work arrays!", "outOfMemory"},
      {"Not enough memory for a copy of argument 1!", "outOfMemory"},
      {"Not enough memory for the lossy pulses!", "outOfMemory"},
      {"Failed to make the fftw plans!", "fftwFailure"},
      {"Failed to export fftw wisdom!", "fftwFailure"},
      {"Failed to load fftw wisdom!", "badWisdom"},
      {"Argument 5 do not seem to be in fftw wisdom string format!", "badWisdom"},
      {"4th arg is not a fftw wisdom string and in-place mode is assumed. But then there should be no output args!",
       "nargout"},
      {"Arg 4 must be a matrix (not a string)", "notDouble"},
      {"Argument 5 is not a valid string format!", "notString"},
      {"Argument 3 (delay(s)) must be a scalar or a vector with a length equal to the number of A-scans!", "badSize"},
      {"Argument 8 to must be a scalar!", "notScalar"},
      {"Argument 2 must be a two element vector!", "notVector"},
      {"Argument 3 must a (number of array elements) x 3 matrix!", "badSize"},
      {"The length of argument 9 (apodization vector) must be the same as the number of array elements!", "badSize"},
      {"3rd dimension of arg 1 must match the number of columns in arg 2\n", "badSize"},
      {"Argument 2 must not be empty!", "badSize"},
      {"Argument 4 must be a 2-D matrix!", "badSize"},
      {"Arguments 1 and 2 give columns longer than 1073741824 samples!", "tooLarge"},
      {"Argument 1 has too many observation points!", "tooLarge"},
      {"Argument 6: the number of intervals must be at most 2147483647!", "tooLarge"},
      {"Argument 3: the start times must be finite!", "notFinite"},
      {"Argument 2: R must be non-negative and finite!", "outOfRange"},
      {"Argument 3: dx is too small for the radius R!", "outOfRange"},
      {"Argument 2: the number of samples must be from 0 to 2147483647!", "outOfRange"},
      {"Argument 2 must be a positive integer!", "outOfRange"},
      {"The 2nd element of argument 3 must not be smaller than the 1st!", "outOfRange"},
      {"Argument 4 has not the number of rows as given by arg 2!", "badSize"},
      {"Argument 4 make an in-place target with T = zeros(...) or T = T + 0 first!", "sharedTarget"},
      {"A text of no known form", "badArgument"},
  };
  // Compares the characters and not the pointers, and prints the message of the entry that fails,
  // as the loop has no trace.
  for (const auto& f : forms) EXPECT_STREQ(error_reason(f.message), f.reason) << f.message;
}

}  // namespace
