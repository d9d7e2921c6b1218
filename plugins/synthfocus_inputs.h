// Inputs 1 to 7 of synthfocus and synthfocus_mt, with their messages, into
// the call's record.
#pragma once

#include "imaging/synthfocus_run.h"
#include "mex.h"
#include "gateway/args.h"

inline FocusWorkerArgs synthfocus_inputs(const mxArray* prhs[]) {
  FocusWorkerArgs in{};
  const DoubleMatrix ascans = matrix_arg(prhs[0], 1);
  in.ascans = ascans.values;
  in.M = ascans.rows;
  in.N = ascans.cols;
  require(mxGetM(prhs[1]) == static_cast<size_t>(in.N) && mxGetN(prhs[1]) == 3,
          "Arg 2 must be a (number of transducer positions) x 3 matrix!");
  in.positions = matrix_arg(prhs[1], 2).values;
  // A position or an image point that is no number has no distance to
  // anything: it would only ever add nothing.
  require_finite_values(in.positions, 3 * static_cast<size_t>(in.N), 2, "the transducer positions");
  const Delays d =
      delays_arg(prhs[2], in.N, 3,
                 "Argument 3 (delay(s)) must be a scalar or a vector with a length equal to the number of A-scans!");
  in.delays = d.values;
  in.delay_is_vector = d.per_point;
  in.dt = scalar_arg(prhs[3], 4, "Argument 4 (temporal sampling period) must be a scalar");
  require_positive(in.dt, "Argument 4 (temporal sampling period) must be positive and finite!");
  in.cp = scalar_arg(prhs[4], 5, "Argument 5 (sound speed) must be a scalar!");
  require_positive(in.cp, "Argument 5 (sound speed) must be positive and finite!");
  const DoubleMatrix points = matrix_arg(prhs[5], 6);
  require(points.rows == 0 || points.cols >= 3, "Argument 6 must be a matrix with 3 columns (x, y, z)!");
  require_finite_values(points.values, 3 * static_cast<size_t>(points.rows), 6, "the image points");
  in.points = points.values;
  in.H = points.rows;
  in.first = 0;
  in.end = in.H;
  in.aperture = scalar_arg(prhs[6], 7, "Argument 7 must be a scalar!");
  // A NaN aperture admits no A-scan, and an infinite one is no width (every
  // A-scan is had with any aperture wider than the scan).
  require_finite(in.aperture, 7, "the aperture");
  return in;
}
