// The run of an array imaging plug-in (vesk_tfm, vesk_das_pw) once its
// inputs are read: the one frame around pulse_echo_image, so that each
// plug-in is its checks, its readers and this call.
#pragma once

#include "image_inputs.h"
#include "image_options_arg.h"
#include "imaging/pulse_echo_image.h"
#include "mex.h"

// Inputs 4 to 8, read alike by both plug-ins once their own are checked:
// dt, t0 and cp, the image points and the options.
struct ImageRunInputs {
  Sampling s;
  DoubleMatrix points;
  ImageOptions options;
};
ImageRunInputs image_run_args(int nrhs, const mxArray* prhs[]);

// job comes with its elements and transmits set (rx, transmit, tx or
// angles); the data, sampling, image points and options are filled in here.
// Runs it with the Ctrl-C handlers in place and returns the Ni x 1 image;
// a thread failure, missing scratch or Ctrl-C ends the call with its message.
mxArray* run_image(PulseEchoJob job, const DataCube& D, const ImageRunInputs& in);
