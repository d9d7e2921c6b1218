// The inputs that every discrete-representation SIR plug-in shares, read
// by one reader, so that a geometry's reader holds only its own inputs:
//   sampling [dx dy dt nt], delays, material [v cp alpha]   (three inputs in a row)
//   CPU count (the _mt twins) and the optional error level  (the last inputs)
// The texts are the call site's: plug-ins differ by a blank or a "!", and
// the arrays read the same three inputs one position later.
#pragma once

#include "mex.h"
#include "runtime/args.h"
#include "runtime/sir_plugin_inputs.h"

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
  int cpus;   // worker threads asked for (1 for a serial plug-in)
  int level;  // ErrorLevel of the call (Stop without the input)
};

// The CPU count, when the plug-in has one, then the error level.
SirRun sir_run_inputs(int nrhs, const mxArray* prhs[], const SirRunTexts& texts);
