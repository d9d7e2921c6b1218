/*
 * Turns a call's argument array into checked structs. The sampling is read first, then the delays
 * and the material, which are checked together with it; the CPU count and the error level are read
 * by a separate call. A position is 1-based as the messages show it, so its argument sits at
 * prhs[position - 1].
 */
#include "sir_shared_inputs.h"

#include "error_level.h"

const SirSharedTexts single_transducer_texts = {
    3, "Argument 3 must be a vector of length 4!",
    "Argument 4 must be a scalar or a vector with a length equal to the number of observation points!",
    "Argument 5 must be a vector of length 3!"};

SirShared sir_shared_inputs(const mxArray* prhs[], int No, const SirSharedTexts& texts) {
  SirShared in;
  in.s = sir_sampling_input(prhs, texts);
  sir_delays_and_material(prhs, No, texts, &in);
  return in;
}

DiscreteSampling sir_sampling_input(const mxArray* prhs[], const SirSharedTexts& texts) {
  return discrete_sampling_arg(prhs[texts.first - 1], texts.first, texts.sampling);
}

// in->s must already be filled, since both closing checks combine it with the material.
void sir_delays_and_material(const mxArray* prhs[], int No, const SirSharedTexts& texts, SirShared* in) {
  const int p = texts.first;
  // With first = 3, prhs[3] is argument 4 and prhs[4] is argument 5.
  in->delays = delays_arg(prhs[p], No, p + 1, texts.delays);
  in->m = material_arg(prhs[p + 1], p + 2, texts.material);
  // Every geometry read here weights its surface elements by v dx dy (times
  // its own factors of order one), and all of them filter with alpha.
  require_element_weight(in->s, in->m, p, p + 2);
  require_finite_loss(in->s, in->m, in->delays, No, p + 2);
}

SirRun sir_run_inputs(int nrhs, const mxArray* prhs[], const SirRunTexts& texts) {
  SirRun run{1, Stop};
  if (texts.cpu_position > 0)
    run.cpus = cpu_count_arg(prhs[texts.cpu_position - 1], texts.cpu_not_scalar, texts.cpu_below_one);
  run.level = error_level_arg(nrhs, prhs, texts.level_position, texts.level_not_text, texts.level_unknown);
  return run;
}
