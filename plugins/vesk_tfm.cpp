// vesk_tfm: the total focusing method, delay-and-sum of full-matrix capture.
//   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri, opts)
#include "gateway/image_run.h"
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  require(nrhs == 7 || nrhs == 8, "vesk_tfm requires 7 or 8 input arguments!");
  require(nlhs <= 1, "Too many output arguments for vesk_tfm!");
  const DataCube D = data_cube_arg(prhs[0]);
  const DoubleMatrix tx = finite_rows_arg(prhs[1], 2,
                                          "Argument 2 (transmit elements) must be a matrix with 3 columns (x, y, z)!",
                                          "Argument 2 (transmit elements) must be finite!");
  const DoubleMatrix rx = finite_rows_arg(prhs[2], 3,
                                          "Argument 3 (receive elements) must be a matrix with 3 columns (x, y, z)!",
                                          "Argument 3 (receive elements) must be finite!");
  // An empty record images to zeros whatever the elements are.
  if (D.count > 0) {
    require(D.cols == rx.rows, "Argument 1 (data): its columns must match the number of receive elements (rows of argument 3)!");
    require(D.pages == tx.rows, "Argument 1 (data): its pages must match the number of transmit elements (rows of argument 2)!");
  }
  const ImageRunInputs in = image_run_args(nrhs, prhs);

  PulseEchoJob job{};
  job.rx = rx.values;
  job.transmit = TransmitElements;
  job.tx = tx.values;
  plhs[0] = run_image(job, D, in);
}
