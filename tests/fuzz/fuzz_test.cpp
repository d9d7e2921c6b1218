// Every plug-in, called through the embedded host with argument lists
// drawn from pools of bad values. Each call must end, within the bounds of
// watchdog.h, either with a clean message or with outputs of the right
// size whose values are finite. A plug-in joins with one line in the table.
//
// Budget: VESK_FUZZ_SECONDS in all (default 30), split evenly across the
// plug-ins; seed VESK_FUZZ_SEED (default fixed), mixed with each name.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/plugin_fixture.h"
#include "pools.h"
#include "watchdog.h"

namespace {

using fuzz::Pool;
using vesk_host::Value;

// What a call that succeeds returns: an nt x No matrix, nt the (truncated)
// value at index nt_index of argument nt_argument (both 1-based) and No the
// rows of argument 1.
struct Answer {
  int nt_argument, nt_index;
  bool has_level;           // an error level: "stop" ends a report with an empty message, and a
                            // second output is the status 0, -2 or -3
  bool infinite_in_plane;   // a point in the piston's plane may sit on a surface element
                            // (distance 0: an infinite weight)
};
Answer discrete(int argument, int index) { return {argument, index, true, true}; }
Answer closed_form(int argument, int index) { return {argument, index, false, false}; }

struct PluginLine {
  const char* name;
  int min_inputs, max_inputs;  // the argument counts it takes
  int max_outputs;
  std::vector<Pool> pools;  // what each argument position takes; Pool::Any past the end
  Answer answer;
};

// Test names and listings show the plug-in, not the record's bytes.
void PrintTo(const PluginLine& line, std::ostream* os) { *os << line.name; }

using P = Pool;
const std::vector<PluginLine> plugin_table = {
    {"vesk_plate", 5, 6, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_plate_mt", 6, 7, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_disc", 5, 6, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_disc_mt", 6, 7, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"plate_exact", 5, 5, 1, {P::Points, P::Sides, P::TimeSampling, P::Delays, P::SpeedPair}, closed_form(3, 2)},
    {"disc_exact", 5, 5, 1, {P::Points, P::Radius, P::TimeSampling, P::Delays, P::SpeedPair}, closed_form(3, 2)},
    {"disc_exact_avg", 6, 6, 1, {P::Points, P::Radius, P::TimeSampling, P::Delays, P::SpeedPair, P::Intervals}, closed_form(3, 2)},
};

double seconds_in_all() {
  const char* s = std::getenv("VESK_FUZZ_SECONDS");
  return s ? std::atof(s) : 30.0;
}

std::uint64_t seed_for(const std::string& name) {
  const char* s = std::getenv("VESK_FUZZ_SEED");
  std::uint64_t h = s ? std::strtoull(s, nullptr, 10) : 20261222;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;  // FNV-1a step
  return h;
}

struct Call {
  int nlhs;
  std::vector<Value> inputs;
};

Call draw_call(const PluginLine& line, fuzz::Rng& rng) {
  Call c;
  std::uniform_real_distribution<double> u(0, 1);
  const int nrhs = u(rng) < 0.08 ? std::uniform_int_distribution<int>(0, line.max_inputs + 2)(rng)
                                 : std::uniform_int_distribution<int>(line.min_inputs, line.max_inputs)(rng);
  c.nlhs = u(rng) < 0.05 ? line.max_outputs + 1 : std::uniform_int_distribution<int>(0, line.max_outputs)(rng);
  int No = 1;
  for (int k = 0; k < nrhs; ++k) {
    const Pool pool = k < static_cast<int>(line.pools.size()) ? line.pools[static_cast<size_t>(k)] : Pool::Any;
    c.inputs.push_back(fuzz::draw(pool, No, rng));
    if (k == 0 && !c.inputs[0].is_text) No = static_cast<int>(c.inputs[0].rows);
  }
  return c;
}

std::string describe(const PluginLine& line, const Call& c) {
  std::ostringstream s;
  s << "[" << c.nlhs << " outputs] " << line.name << "(";
  for (size_t k = 0; k < c.inputs.size(); ++k) s << (k ? ", " : "") << fuzz::describe(c.inputs[k]);
  s << ")";
  return s.str();
}

// Messages that come from the host rather than from the plug-in: a plug-in
// that lets one through has not checked what it reads.
bool host_message(const std::string& m) {
  for (const char* prefix : {"mxGetScalar", "Out of memory.", "The plug-in failed", "One or more output", "mexCallMATLAB"})
    if (m.rfind(prefix, 0) == 0) return true;
  return false;
}

bool clean_message(const std::string& m) {
  if (m.size() > 160 || host_message(m)) return false;
  for (size_t i = 0; i < m.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(m[i]);
    if (c == '\n' && i + 1 == m.size()) continue;
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// Empty when the outcome is sound; else what is wrong with it.
std::string judge(const PluginLine& line, const Call& c, const vesk_host::CallResult& r, bool signalled) {
  if (!r.ok) {
    if (r.error == "CTRL-C pressed!\n") return signalled ? "" : "interrupt message without a signal";
    if (r.error.empty()) return line.answer.has_level ? "" : "empty message";
    return clean_message(r.error) ? "" : "unclear message: " + r.error;
  }
  const size_t wanted = static_cast<size_t>(c.nlhs > 0 ? c.nlhs : 1);
  if (r.outputs.size() != wanted) return "wrong number of outputs";
  const Value& H = r.outputs[0];
  const Value& source = c.inputs[static_cast<size_t>(line.answer.nt_argument - 1)];
  const double nt = std::trunc(source.re[static_cast<size_t>(line.answer.nt_index - 1)]);
  const Value& points = c.inputs[0];
  if (H.is_text || !H.im.empty() || H.dims.size() > 2) return "H is not a real matrix";
  if (static_cast<double>(H.rows) != nt || H.cols != points.rows) return "H has the wrong size";
  if (wanted == 2) {
    const Value& s = r.outputs[1];
    if (s.rows != 1 || s.cols != 1 || !(s.re[0] == 0 || (line.answer.has_level && (s.re[0] == -2 || s.re[0] == -3))))
      return "the status output is not 0, -2 or -3";
  }
  if (line.answer.infinite_in_plane)
    for (size_t i = 0; i < points.rows; ++i) {
      const double z = points.re[i + 2 * points.rows];
      if (z * z == 0) return "";  // a sample may be infinite (and lossy, not a number)
    }
  for (double x : H.re)
    if (!std::isfinite(x)) return "a value that is not finite";
  return "";
}

class Fuzz : public ::testing::TestWithParam<PluginLine> {};

TEST_P(Fuzz, EveryCallEndsCleanly) {
  const PluginLine& line = GetParam();
  vesk_host::Plugin* p = plugin(line.name);
  ASSERT_NE(p, nullptr);
  fuzz::start_watchdog(fuzz::Bounds{});
  fuzz::Rng rng(seed_for(line.name));
  using Clock = std::chrono::steady_clock;
  const auto budget = std::chrono::duration<double>(seconds_in_all() / static_cast<double>(plugin_table.size()));
  const Clock::time_point start = Clock::now();
  long calls = 0, succeeded = 0, signalled_calls = 0, findings = 0;
  double longest = 0;
  std::map<std::string, long> messages;
  while (Clock::now() - start < budget || calls == 0) {
    const Call c = draw_call(line, rng);
    const std::string description = describe(line, c);
    vesk_host::capture_console();  // reports and bail-out lines are not the point here
    const Clock::time_point began = Clock::now();
    fuzz::call_begins(description);
    const vesk_host::CallResult r = vesk_host::call(p, c.nlhs, c.inputs);
    const bool signalled = fuzz::call_ends();
    const double took = std::chrono::duration<double>(Clock::now() - began).count();
    longest = std::max(longest, took);
    if (took > 1.0) std::printf("slow call (%.2f s, %s): %s\n", took, r.ok ? "done" : r.error.c_str(), description.c_str());
    vesk_host::captured_console();
    ++calls;
    succeeded += r.ok;
    signalled_calls += signalled;
    if (!r.ok) ++messages[r.error];
    const std::string fault = judge(line, c, r, signalled);
    if (!fault.empty() && ++findings <= 20) ADD_FAILURE() << fault << "\n  " << description;
  }
  std::printf("%s: %ld calls (%ld succeeded, %ld interrupted), longest %.3f s, %zu distinct messages\n", line.name,
              calls, succeeded, signalled_calls, longest, messages.size());
  if (std::getenv("VESK_FUZZ_VERBOSE"))
    for (const auto& m : messages) std::printf("  %6ld  \"%s\"\n", m.second, m.first.c_str());
  EXPECT_EQ(vesk_host::live_arrays(), 0u) << "host matrices left behind";
}

INSTANTIATE_TEST_SUITE_P(Plugins, Fuzz, ::testing::ValuesIn(plugin_table),
                         [](const ::testing::TestParamInfo<PluginLine>& line) { return std::string(line.param.name); });

}  // namespace

int main(int argc, char** argv) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // An output of 2^31 samples, or thousands of columns of them, must fail
  // as a message here rather than take the machine's memory; a sanitizer
  // runtime reserves its shadow up front and bounds allocations itself.
  struct rlimit limit = {3ull << 30, 3ull << 30};
  setrlimit(RLIMIT_AS, &limit);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
