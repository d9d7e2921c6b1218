// The options of the array imaging plug-ins (vesk_tfm, vesk_das_pw), the
// optional last input: a 1 x 1 struct whose fields are all optional, or [].
// Field names are case-sensitive:
//   fnumber   aperture of a point at depth z: |x - x_e| <= z / (2 fnumber);
//             positive and finite; default: the whole array
//   window    'none' (default), 'hann' or 'tukey', over that aperture
//   ratio     the taper ratio of 'tukey', 0 .. 1 (default 0.5)
//   cpus      worker threads, at least 1; default: the online processors
//   envelope  true: the envelope along the depth lines; default false
// An empty field ([]) leaves its option at the default.
#pragma once

#include "imaging/aperture_weight.h"
#include "mex.h"

struct ImageOptions {
  ApertureRule rule;  // f-number (0: none), window, ratio
  int cpus;           // worker threads, 1 .. max_cpu_count
  int envelope;       // 0 or 1
};

// The options at input position (1-based); the defaults when the call has
// fewer inputs.
ImageOptions image_options_arg(int nrhs, const mxArray* prhs[], int position);
