// The inputs that the discrete-representation SIR plug-ins share, and their
// readers: the single values (sampling, material) and their range checks, and
// the readers of whole argument runs, so that a geometry's reader holds only
// its own inputs:
//   sampling [dx dy dt nt], delays, material [v cp alpha]   (three inputs in a row)
//   CPU count (the _mt twins) and the optional error level  (the last inputs)
// The texts are the call site's: plug-ins differ by a blank or a "!", and
// the arrays read the same three inputs one position later.
#pragma once

#include "args.h"
#include "mex.h"

// [dx dy dt nt]: element sides (mm), time step (us), samples (truncated).
struct DiscreteSampling {
  double dx, dy, dt;
  int nt;
};
// A vector of length 4 (else message); dx, dy and dt must be positive and
// finite (a step of 0 or less would never end the element loops), and nt a
// whole number of samples from 0 up.
DiscreteSampling discrete_sampling_arg(const mxArray* a, int position, const char* message);

// [dt nt]: time step (us), samples (truncated).
struct TimeSampling {
  double dt;
  int nt;
};
// A vector of length 2 (else message); dt positive and finite, nt a whole
// number of samples from 0 up.
TimeSampling time_sampling_arg(const mxArray* a, int position, const char* message);

// [v cp alpha]: normal velocity, sound speed (m/s), attenuation (dB/(cm MHz)).
struct Material {
  double v, cp, alpha;
};
// A vector of length 3 (else message); v finite, cp positive and finite,
// alpha finite and not negative (0 is the lossless medium).
Material material_arg(const mxArray* a, int position, const char* message);

// Refuses steps and a velocity whose element weight v dx dy / dt overflows
// ("Argument N: dx*dy is too large!" and the like, N the position of the
// sampling or of the material input).
void require_element_weight(const DiscreteSampling& s, const Material& m, int sampling_position, int material_position);

// Refuses an alpha so large that the attenuation filter's exponents would
// overflow for an element inside a window of the call ("Argument N: alpha
// is too large!", N the material's position).
void require_finite_loss(const DiscreteSampling& s, const Material& m, const Delays& delays, int No,
                         int material_position);

// The element centres along a side of length extent run in carried sums
// from -extent/2 + step/2 in steps of step: the walk ends only when the side
// is finite and each step moves the sum. not_finite is raised for a side
// that is not finite; too_small for a step lost in the rounding of the sum.
void require_finite_side(double extent, const char* not_finite);
void require_walkable(double extent, double step, const char* too_small);

struct SirSharedTexts {
  int first;             // position (1-based) of the sampling input; delays and material follow
  const char* sampling;  // not a vector of length 4
  const char* delays;    // neither 1 nor No values
  const char* material;  // not a vector of length 3
};

// The texts of the single transducers: inputs 3, 4 and 5.
extern const SirSharedTexts single_transducer_texts;

struct SirShared {
  DiscreteSampling s;  // dx, dy (mm), dt (us), nt
  Delays delays;       // window start (us): 1 or No values
  Material m;          // v, cp (m/s), alpha (dB/(cm MHz))
};

// Reads the three inputs in argument order; each failed check ends the
// call with its message.
SirShared sir_shared_inputs(const mxArray* prhs[], int No, const SirSharedTexts& texts);

// The same in two steps, for a geometry that checks its steps against its
// size with the sampling input, before the delays: the sampling, then the
// delays and the material into *in.
DiscreteSampling sir_sampling_input(const mxArray* prhs[], const SirSharedTexts& texts);
void sir_delays_and_material(const mxArray* prhs[], int No, const SirSharedTexts& texts, SirShared* in);

struct SirRunTexts {
  int cpu_position;            // position of the CPU count; 0 for a serial plug-in
  const char* cpu_not_scalar;  // "Argument N must be a scalar!"
  const char* cpu_below_one;   // "Argument N must be larger or equal to 1 (min number of CPUs)!"
  int level_position;          // position of the optional error level
  const char* level_not_text;  // "Argument N must be a string"
  const char* level_unknown;   // "Unknown error level!" (or the plug-in's own form)
};

struct SirRun {
  bool parallel;     // the plug-in has a CPU count (the _mt twins): its points run on worker threads
  int cpus;          // worker threads asked for (1 for a serial plug-in)
  ErrorLevel level;  // of the call (Stop without the input)
};

// The CPU count, when the plug-in has one, then the error level.
SirRun sir_run_inputs(int nrhs, const mxArray* prhs[], const SirRunTexts& texts);
