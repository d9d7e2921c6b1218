// Every plug-in, called through the embedded host with argument lists
// drawn from pools of bad values. Each call must end, within the bounds of
// watchdog.h, either with a clean message or with outputs of the right
// size whose values are finite. A plug-in joins with one line in the table.
//
// Budget: VESK_FUZZ_SECONDS in all (default 30), split evenly across the
// plug-ins; seed VESK_FUZZ_SEED (default fixed), mixed with each name.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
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

// What a call that succeeds returns. The shape of its first output:
enum class Shape {
  Window,       // nt x No: nt the (truncated) value at index of argument arg (both 1-based), No the rows of argument 1
  Rows,         // the rows of argument arg x 1
  Count,        // the (truncated) scalar argument arg x 1
  Convolution,  // (M + K - 1) x N: X (argument 1) M x N or M x N x P, K from the filter (argument 2); in place
                // (a matrix fourth input, or five inputs and more) nothing is returned
  InPlace,      // nothing is returned
  Free,         // any number of rows and columns (a window the call works out); a second output is one time
  ComplexRows,  // the rows of argument 1 x 1, complex
  Field,        // nt x No: No the rows of argument 1, nt the (truncated) value at index of argument arg
                // when the call has that many inputs, else any; a second output is 1 x No start times
  Layout,       // N x 3 centres: N the product of the (truncated) scalar arguments before the pitches
  ApertureValue,  // a 1 x 1 struct {kind, args, step} with the kind of argument 1
};
enum class KRule { Vector, Rows };  // K: the length of a vector filter, else its rows; or always its rows

struct Answer {
  Shape shape;
  int arg, index;
  bool has_level;          // an error level: "stop" ends a report with an empty message, and a
                           // second output is the status 0, -2 or -3
  bool infinite_in_plane;  // a point in the piston's plane may sit on a surface element
                           // (distance 0: an infinite weight)
  bool passes_data;        // the result is made of the input's numbers: finite only when they are
                           // (and not near the top of the range), as a sum of them may overflow
  KRule k_rule;
};
Answer discrete(int argument, int index) { return {Shape::Window, argument, index, true, true, false, KRule::Vector}; }
Answer closed_form(int argument, int index) {
  return {Shape::Window, argument, index, false, false, false, KRule::Vector};
}
Answer unit_samples(int argument, int index) {  // the beam sums: counts of unit samples
  return {Shape::Window, argument, index, true, false, false, KRule::Vector};
}
Answer medium(int argument, int index) { return {Shape::Window, argument, index, false, false, false, KRule::Vector}; }
Answer image(int argument) { return {Shape::Rows, argument, 0, false, false, true, KRule::Vector}; }
Answer samples(int argument) { return {Shape::Count, argument, 0, false, false, false, KRule::Vector}; }
Answer convolution(KRule rule) { return {Shape::Convolution, 0, 0, false, false, true, rule}; }
Answer in_place() { return {Shape::InPlace, 0, 0, false, false, true, KRule::Vector}; }
// The pulse-echo and CW plug-ins, as a field: a scatterer or point on the
// surface, and their values scale with v, amp and rho0.
Answer signal_of_free_length() { return {Shape::Free, 0, 0, false, true, true, KRule::Vector}; }
Answer complex_per_point() { return {Shape::ComplexRows, 0, 0, false, true, true, KRule::Vector}; }
// A field made of v and h: h is infinite at a point on the surface, and a sum
// of huge velocity steps may overflow.
Answer field(int argument, int index) { return {Shape::Field, argument, index, false, true, true, KRule::Vector}; }
Answer layout() { return {Shape::Layout, 0, 0, false, false, false, KRule::Vector}; }
Answer aperture_value() { return {Shape::ApertureValue, 0, 0, false, false, false, KRule::Vector}; }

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
    {"vesk_strip", 5, 6, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_strip_mt", 6, 7, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_plate_foc", 7, 8, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::FocusText, P::Scalar, P::Level}, discrete(3, 4)},
    {"vesk_plate_foc_mt", 8, 9, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::FocusText, P::Scalar, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_disc_foc", 7, 8, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::FocusText, P::Scalar, P::Level}, discrete(3, 4)},
    {"vesk_disc_foc_mt", 8, 9, 2, {P::Points, P::Radius, P::Sampling, P::Delays, P::Material, P::FocusText, P::Scalar, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_bowl_in", 5, 6, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_bowl_in_mt", 6, 7, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_bowl_out", 5, 6, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_bowl_out_mt", 6, 7, 2, {P::Points, P::Sides, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_tube_in", 5, 6, 2, {P::Points, P::TubeSides, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_tube_in_mt", 6, 7, 2, {P::Points, P::TubeSides, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_tube_out", 5, 6, 2, {P::Points, P::TubeSides, P::Sampling, P::Delays, P::Material, P::Level}, discrete(3, 4)},
    {"vesk_tube_out_mt", 6, 7, 2, {P::Points, P::TubeSides, P::Sampling, P::Delays, P::Material, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_set_plate", 13, 14, 2, {P::Points, P::Sides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, discrete(4, 4)},
    {"vesk_set_plate_mt", 14, 15, 2, {P::Points, P::Sides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Cpus, P::Level}, discrete(4, 4)},
    {"vesk_set_disc", 13, 14, 2, {P::Points, P::Radius, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, discrete(4, 4)},
    {"vesk_set_disc_mt", 14, 15, 2, {P::Points, P::Radius, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Cpus, P::Level}, discrete(4, 4)},
    {"vesk_set_tube_in", 13, 14, 2, {P::Points, P::TubeSides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, discrete(4, 4)},
    {"vesk_set_tube_in_mt", 14, 15, 2, {P::Points, P::TubeSides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Cpus, P::Level}, discrete(4, 4)},
    {"vesk_set_tube_out", 13, 14, 2, {P::Points, P::TubeSides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, discrete(4, 4)},
    {"vesk_set_tube_out_mt", 14, 15, 2, {P::Points, P::TubeSides, P::Centres, P::Sampling, P::Delays, P::Material, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Cpus, P::Level}, discrete(4, 4)},
    {"vesk_set_rings", 10, 11, 2, {P::Points, P::Radii, P::Sampling, P::Delays, P::Material, P::RingFocusText, P::Focus, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, discrete(3, 4)},
    {"vesk_set_rings_mt", 11, 12, 2, {P::Points, P::Radii, P::Sampling, P::Delays, P::Material, P::RingFocusText, P::Focus, P::ApodText, P::ApodWeights, P::Scalar, P::Cpus, P::Level}, discrete(3, 4)},
    {"vesk_taper", 3, 3, 1, {P::TaperText, P::Scalar, P::Scalar}, samples(2)},
    {"vesk_loss", 4, 4, 1, {P::Points, P::TimeSampling, P::Delays, P::LossMaterial}, medium(2, 2)},
    {"beamsum", 4, 5, 2, {P::Points, P::TimeSampling, P::Delays, P::Speed, P::Level}, unit_samples(2, 2)},
    {"beamsum_set", 12, 13, 2, {P::Points, P::Centres, P::TimeSampling, P::Delays, P::Speed, P::FocusText, P::Focus, P::SteerText, P::Angles, P::ApodText, P::ApodWeights, P::Scalar, P::Level}, unit_samples(3, 2)},
    {"synthfocus", 7, 7, 1, {P::Scans, P::Positions, P::Delays, P::TimeStep, P::Speed, P::Points, P::Scalar}, image(6)},
    {"synthfocus_mt", 8, 8, 1, {P::Scans, P::Positions, P::Delays, P::TimeStep, P::Speed, P::Points, P::Scalar, P::Cpus}, image(6)},
    {"vesk_tfm", 7, 8, 1, {P::Pages, P::Centres, P::Centres, P::TimeStep, P::Scalar, P::Speed, P::Points}, image(7)},
    {"vesk_das_pw", 7, 8, 1, {P::Pages, P::Centres, P::Angles, P::TimeStep, P::Scalar, P::Speed, P::Points}, image(7)},
    {"colfilt_mt", 3, 5, 1, {P::Signal, P::Filter, P::Cpus, P::Target, P::ModeText}, convolution(KRule::Vector)},
    {"specfilt_mt", 3, 6, 2, {P::Signal, P::Filter, P::Cpus, P::TargetOrWisdom, P::ModeText, P::Wisdom}, convolution(KRule::Vector)},
    {"specfilt_sum_mt", 3, 5, 2, {P::Pages, P::PageFilters, P::Cpus, P::TargetOrWisdom, P::Wisdom}, convolution(KRule::Rows)},
    {"vesk_echo", 7, 9, 2, {P::Points, P::Delays, P::Aperture, P::ReceiveAperture, P::Velocity, P::TimeStep, P::FieldMaterial, P::Cpus, P::Window}, signal_of_free_length()},
    {"vesk_cw", 4, 5, 1, {P::Points, P::Aperture, P::Frequency, P::FieldMaterial, P::Cpus}, complex_per_point()},
    {"blockput_mt", 5, 5, 0, {P::BlockTarget, P::RowRange, P::ColumnRange, P::Block, P::Cpus}, in_place()},
    {"vesk_aperture", 2, 11, 1, {P::KindText, P::Step, P::KindArg, P::KindArg, P::KindArg, P::KindArg, P::KindArg, P::KindArg, P::KindArg, P::KindArg, P::KindArg}, aperture_value()},
    {"vesk_layout_linear", 2, 2, 1, {P::Scalar, P::Scalar}, layout()},
    {"vesk_layout_matrix", 4, 4, 1, {P::Scalar, P::Scalar, P::Scalar, P::Scalar}, layout()},
    {"vesk_pressure", 5, 7, 2, {P::Points, P::Aperture, P::Velocity, P::TimeStep, P::FieldMaterial, P::Cpus, P::Window}, field(7, 2)},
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
  fuzz::Context context;
  int nrhs_drawn = nrhs;
  for (int k = 0; k < nrhs_drawn; ++k) {
    const Pool pool = k < static_cast<int>(line.pools.size()) ? line.pools[static_cast<size_t>(k)] : Pool::Any;
    c.inputs.push_back(fuzz::draw(pool, context, rng));
    fuzz::note(pool, k, c.inputs.back(), &context);
    // An aperture kind mostly comes with as many args as it takes.
    if (pool == Pool::KindText && u(rng) < 0.85 && !fuzz::aperture_pools(context.kind).empty())
      nrhs_drawn = k + 2 + static_cast<int>(fuzz::aperture_pools(context.kind).size());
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

// Every number of the value (and of its cells and fields) finite and far
// from the top of the range.
bool modest(const Value& v) {
  for (double x : v.re)
    if (!(std::fabs(x) <= 1e100)) return false;
  for (const Value& e : v.elements)
    if (!modest(e)) return false;
  return true;
}

bool modest_inputs(const Call& c) {
  for (const Value& v : c.inputs)
    if (!modest(v)) return false;
  return true;
}

double truncated(const Value& v, int index) {
  const size_t at = static_cast<size_t>(index - 1);
  return at < v.re.size() ? std::trunc(v.re[at]) : -1;
}

// The rows and columns of the first output, or false when nothing is returned.
bool expected_size(const Answer& a, const Call& c, double* rows, double* cols) {
  const Value& first = c.inputs[0];
  switch (a.shape) {
    case Shape::Window:
      *rows = truncated(c.inputs[static_cast<size_t>(a.arg - 1)], a.index);
      *cols = static_cast<double>(first.rows);
      return true;
    case Shape::Rows:
      *rows = static_cast<double>(c.inputs[static_cast<size_t>(a.arg - 1)].rows);
      *cols = 1;
      return true;
    case Shape::Count:
      *rows = truncated(c.inputs[static_cast<size_t>(a.arg - 1)], 1);
      *cols = 1;
      return true;
    case Shape::Convolution: {
      const size_t n = c.inputs.size();
      if (n >= 5 || (n == 4 && !c.inputs[3].is_text)) return false;
      const Value& h = c.inputs[1];
      const bool vector = a.k_rule == KRule::Vector && (h.rows == 1 || h.cols == 1);
      *rows = static_cast<double>(first.rows) + static_cast<double>(vector ? h.re.size() : h.rows) - 1;
      *cols = static_cast<double>(a.k_rule == KRule::Rows && first.dims.size() == 3 ? first.dims[1] : first.cols);
      return true;
    }
    case Shape::Field:
      *rows = c.inputs.size() >= static_cast<size_t>(a.arg) ? truncated(c.inputs[static_cast<size_t>(a.arg - 1)], a.index)
                                                            : -1;
      *cols = static_cast<double>(first.rows);
      return true;
    case Shape::Layout:
      *rows = truncated(first, 1) * (c.inputs.size() == 4 ? truncated(c.inputs[1], 1) : 1);
      *cols = 3;
      return true;
    case Shape::InPlace:
    case Shape::ApertureValue:
      return false;
    case Shape::Free:
      *rows = -1;
      *cols = -1;
      return true;
    case Shape::ComplexRows:
      *rows = static_cast<double>(first.rows);
      *cols = 1;
      return true;
  }
  return false;
}

// Empty when the output is the aperture that vesk_aperture was asked for.
std::string judge_aperture(const Call& c, const vesk_host::CallResult& r) {
  if (r.outputs.size() != 1) return "wrong number of outputs";
  const Value& ap = r.outputs[0];
  const Value* kind = vesk_host::field(ap, "kind");
  const Value* args = vesk_host::field(ap, "args");
  const Value* step = vesk_host::field(ap, "step");
  if (!kind || !args || !step) return "the aperture is not a 1 x 1 struct with kind, args and step";
  if (!kind->is_text || kind->text != c.inputs[0].text) return "the aperture's kind is not the one asked for";
  if (args->kind != vesk_host::Kind::Cell || args->rows * args->cols != c.inputs.size() - 2)
    return "the aperture's args are not a cell of the arguments";
  if (step->re != c.inputs[1].re) return "the aperture's step is not the one given";
  for (double x : step->re)
    if (!std::isfinite(x) || x <= 0) return "an aperture with a step that is not positive and finite was made";
  return "";
}

// Whether the call handed over a point, a start time, an element centre, a
// transducer position, a velocity sample or an aperture's step that is not
// finite (among the numbers read: the first three columns of a point
// matrix). No such call may succeed.
bool hands_non_finite_positions(const PluginLine& line, const Call& c) {
  for (size_t k = 0; k < c.inputs.size() && k < line.pools.size(); ++k) {
    const Pool pool = line.pools[k];
    const Value* step = pool == Pool::Aperture ? vesk_host::field(c.inputs[k], "step") : nullptr;
    const Value& v = step ? *step : c.inputs[k];
    if (v.is_text || v.kind != vesk_host::Kind::Double) continue;
    size_t n = v.re.size();
    if (pool == Pool::Points || pool == Pool::Centres || pool == Pool::Positions)
      n = std::min(n, 3 * v.rows);
    else if (pool != Pool::Delays && pool != Pool::Velocity && !step)
      continue;
    for (size_t i = 0; i < n; ++i)
      if (!std::isfinite(v.re[i])) return true;
  }
  return false;
}

// Whether the call asks for an answer of a gigabyte or more: the host may
// then run out of memory (for its own copy of the answer too), as a MATLAB
// session would, and say so.
bool asks_for_gigabytes(const PluginLine& line, const Call& c) {
  double rows = 0, cols = 0;
  return expected_size(line.answer, c, &rows, &cols) && rows * cols * sizeof(double) >= 1e9;
}

// Empty when the outcome is sound; else what is wrong with it.
std::string judge(const PluginLine& line, const Call& c, const vesk_host::CallResult& r, bool signalled) {
  if (!r.ok) {
    if (r.error == "CTRL-C pressed!\n") return signalled ? "" : "interrupt message without a signal";
    if (r.error == "Out of memory.") return asks_for_gigabytes(line, c) ? "" : "out of memory on a small call";
    if (r.error.empty()) return line.answer.has_level ? "" : "empty message";
    return clean_message(r.error) ? "" : "unclear message: " + r.error;
  }
  if (hands_non_finite_positions(line, c)) return "a point, start time or centre that is not finite was taken";
  if (line.answer.shape == Shape::ApertureValue) return judge_aperture(c, r);
  double rows = 0, cols = 0;
  if (!expected_size(line.answer, c, &rows, &cols)) return r.outputs.empty() ? "" : "an in-place call returned a value";
  const size_t wanted = static_cast<size_t>(c.nlhs > 0 ? c.nlhs : 1);
  if (r.outputs.size() != wanted) return "wrong number of outputs";
  const Value& H = r.outputs[0];
  const bool complex = line.answer.shape == Shape::ComplexRows;
  if (H.is_text || (!complex && !H.im.empty()) || H.dims.size() > 2) return "H is not a real matrix";
  if (line.answer.shape != Shape::Free &&
      ((rows >= 0 && static_cast<double>(H.rows) != rows) || static_cast<double>(H.cols) != cols))
    return "H has the wrong size";
  if (wanted == 2 && line.answer.shape == Shape::Free) {
    const Value& t0 = r.outputs[1];
    if (t0.is_text || t0.rows != 1 || t0.cols != 1 || !std::isfinite(t0.re[0])) return "t0 is not one finite time";
  } else if (wanted == 2) {
    const Value& s = r.outputs[1];
    if (line.answer.shape == Shape::Field) {
      if (s.is_text || s.rows != 1 || s.cols != H.cols) return "t0 is not 1 x No";
      for (double t : s.re)
        if (!std::isfinite(t)) return "a start time that is not finite";
    } else if (!line.answer.has_level) {
      if (!s.is_text) return "the wisdom output is not a text";
    } else if (s.rows != 1 || s.cols != 1 || !(s.re[0] == 0 || s.re[0] == -2 || s.re[0] == -3)) {
      return "the status output is not 0, -2 or -3";
    }
  }
  if (line.answer.passes_data && !modest_inputs(c)) return "";
  if (line.answer.infinite_in_plane) {
    const Value& points = c.inputs[0];
    for (size_t i = 0; i < points.rows; ++i) {
      const double z = points.re[i + 2 * points.rows];
      if (z * z == 0) return "";  // a sample may be infinite (and lossy, not a number)
    }
  }
  for (double x : H.re)
    if (!std::isfinite(x)) return "a value that is not finite";
  for (double x : H.im)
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
