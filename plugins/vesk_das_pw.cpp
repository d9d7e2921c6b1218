// vesk_das_pw: delay-and-sum of plane-wave transmits, coherently compounded.
//   I = vesk_das_pw(D, E, angles, dt, t0, cp, Ri, opts)
#include <cmath>

#include "gateway/image_run.h"
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 7 || nrhs == 8, "vesk_das_pw requires 7 or 8 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_das_pw!");
  const DataCube D = data_cube_arg(prhs[0]);
  const DoubleMatrix E = finite_rows_arg(prhs[1], 2, "Argument 2 (elements) must be a matrix with 3 columns (x, y, z)!",
                                         "Argument 2 (elements) must be finite!");
  // An empty record images to zeros whatever the elements and angles are.
  if (D.count > 0) require(D.cols == E.rows, "Argument 1 (data): its columns must match the number of elements (rows of argument 2)!");
  require_double(prhs[2], 3);
  const size_t angle_count = mxGetM(prhs[2]) * mxGetN(prhs[2]);
  require(D.count == 0 || angle_count == static_cast<size_t>(D.pages),
          "Argument 3 (angles) must match the number of pages of argument 1 (data)!");
  const double* angles = mxGetPr(prhs[2]);
  for (size_t k = 0; k < angle_count; ++k)
    require(std::fabs(angles[k]) < 90.0, "Argument 3 (angles) must be finite and between -90 and 90 degrees!");
  const ImageRunInputs in = image_run_args(nrhs, prhs);

  PulseEchoJob job{};
  job.rx = E.values;
  job.transmit = TransmitPlaneWaves;
  job.angles = angles;
  plhs[0] = run_image(job, D, in);
}
