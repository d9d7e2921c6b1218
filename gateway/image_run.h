// The run of an array imaging plug-in (vesk_tfm, vesk_das_pw) once its
// inputs are read: the one frame around pulse_echo_image, so that each
// plug-in is its checks, its readers and this call.
#pragma once

#include "image_inputs.h"
#include "image_options_arg.h"
#include "imaging/pulse_echo_image.h"
#include "mex.h"

// job comes with its elements and transmits set (rx, transmit, tx or
// angles); the data, sampling, image points and options are filled in here.
// Runs it with the Ctrl-C handlers in place and returns the Ni x 1 image;
// a thread failure, missing scratch or Ctrl-C ends the call with its message.
mxArray* run_image(PulseEchoJob job, const DataCube& D, const Sampling& s, const DoubleMatrix& points,
                   const ImageOptions& options);
