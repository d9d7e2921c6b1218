/*
 * Builds the options by starting from the defaults and letting each non-empty struct field
 * overwrite its own. image_options_arg walks the fields in the order the struct holds them and
 * passes each to read_option, which finds the name in a table and checks the value. Rules that tie
 * two options together wait until all fields are read, since either may come first. A refused name
 * or value ends the call.
 */
#include "image_options_arg.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "args.h"
#include "runtime/name_table.h"

// The embedded host has no logicals: there envelope is 0 or 1.
#if defined(VESK_HOST_OCTAVE) || defined(VESK_HOST_MATLAB)
#define VESK_OPTION_LOGICALS 1
#endif

namespace {
enum OptionName { OptionFnumber, OptionWindow, OptionRatio, OptionCpus, OptionEnvelope, OptionUnknown };
const NamedCode option_names[] = {
    {"fnumber", OptionFnumber}, {"window", OptionWindow}, {"ratio", OptionRatio},
    {"cpus", OptionCpus},       {"envelope", OptionEnvelope},
};
const NamedCode window_names[] = {{"none", WindowNone}, {"hann", WindowHann}, {"tukey", WindowTukey}};

[[noreturn]] void refuse_named(const char* form, const std::string& name) {
  // A name of any length: the message shows its first 40 characters.
  char message[128];
  std::snprintf(message, sizeof message, form, name.substr(0, 40).c_str());
  raise_error(message);
}

bool is_empty(const mxArray* v) { return mxGetM(v) * mxGetN(v) == 0; }

// A real double scalar (or, where the host has them, a logical scalar).
bool scalar_value(const mxArray* v, double* value) {
  if (mxGetM(v) * mxGetN(v) != 1) return false;
#ifdef VESK_OPTION_LOGICALS
  // Has to come before the double test, which is there for real double input; true becomes 1.0 and
  // false 0.0.
  if (mxIsLogical(v)) {
    *value = mxGetLogicals(v)[0] ? 1.0 : 0.0;
    return true;
  }
#endif
  if (!is_double_matrix(v)) return false;
  *value = mxGetScalar(v);
  return true;
}

// The flag is needed because ratio has a default of 0.5: the value alone cannot tell a ratio that
// was given from one left out.
struct Reading {
  ImageOptions options;
  bool ratio_given;
};

void read_option(const std::string& name, const mxArray* v, Reading* r) {
  // The name is judged before the value, so a misspelled field is refused even when it is empty. A
  // null value, which a struct field that was never set yields, counts as empty.
  const int which = code_of_name(option_names, name.c_str(), OptionUnknown);
  if (which == OptionUnknown) refuse_named("Unknown option %s!", name);
  if (v == nullptr || is_empty(v)) return;  // an empty field keeps the default
  double x = 0.0;
  switch (which) {
    case OptionFnumber:
      require(scalar_value(v, &x), "Option fnumber must be a scalar!");
      require(std::isfinite(x) && x > 0.0, "Option fnumber must be positive and finite!");
      r->options.rule.fnumber = x;
      break;
    case OptionWindow: {
      require(mxIsChar(v), "Option window must be a string ('none', 'hann' or 'tukey')!");
      const int w = code_of_name(window_names, whole_text(v).c_str(), -1);
      require(w >= 0, "Unknown window (not 'none', 'hann' or 'tukey')!");
      r->options.rule.window = w;
      break;
    }
    case OptionRatio:
      require(scalar_value(v, &x), "Option ratio must be a scalar!");
      // A NaN fails both comparisons and is refused here too, so no separate finiteness test is
      // needed.
      require(x >= 0.0 && x <= 1.0, "Option ratio must be from 0 to 1!");
      r->options.rule.ratio = x;
      r->ratio_given = true;
      break;
    case OptionCpus:
      require(scalar_value(v, &x), "Option cpus must be a scalar!");
      r->options.cpus = worker_count(x, max_cpu_count, "Option cpus must be larger or equal to 1 (min number of CPUs)!");
      break;
    case OptionEnvelope:
      // Only the exact values 0 and 1 pass; 0.5 and NaN are refused.
      require(scalar_value(v, &x) && (x == 0.0 || x == 1.0), "Option envelope must be true or false!");
      r->options.envelope = x != 0.0;
      break;
  }
}

// The count is held within 1 .. max_cpu_count: sysconf's -1 on failure becomes 1, and a larger
// machine gets the maximum.
int online_processors() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : n > max_cpu_count ? max_cpu_count : static_cast<int>(n);
}
}  // namespace

ImageOptions image_options_arg(int nrhs, const mxArray* prhs[], int position) {
  Reading r{};
  r.options.rule = ApertureRule{0.0, WindowNone, 0.5};
  r.options.cpus = online_processors();
  r.options.envelope = 0;
  r.ratio_given = false;
  if (nrhs >= position) {
    const mxArray* a = prhs[position - 1];
    char message[96];
    if (mxIsStruct(a)) {
      std::snprintf(message, sizeof message, "Argument %d (options) must be a 1 x 1 struct!", position);
      require(mxGetNumberOfElements(a) == 1, message);
      // Without fields the loop does nothing and the defaults stand.
      const int fields = mxGetNumberOfFields(a);
      for (int k = 0; k < fields; ++k) read_option(mxGetFieldNameByNumber(a, k), mxGetFieldByNumber(a, 0, k), &r);
    } else {
      // [] stands for no options.
      std::snprintf(message, sizeof message, "Argument %d (options) must be a struct!", position);
      require(is_double_matrix(a) && is_empty(a), message);
    }
  }
  // Checked last because ratio may precede window in the struct. A ratio of 0.3 alone is refused,
  // as the window is still 'none'; an empty ratio does not count as given.
  require(!r.ratio_given || r.options.rule.window == WindowTukey, "Option ratio needs the 'tukey' window!");
  return r.options;
}
