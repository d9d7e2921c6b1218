// vesk_tfm: the total focusing method, delay-and-sum of full-matrix capture.
//   I = vesk_tfm(D, Etx, Erx, dt, t0, cp, Ri, opts)
#include "gateway/image_inputs.h"
#include "gateway/image_options_arg.h"
#include "imaging/pulse_echo_image.h"
#include "mex.h"
#include "runtime/interrupt.h"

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
  const Sampling s = sampling_args(prhs);
  const DoubleMatrix points = finite_rows_arg(prhs[6], 7,
                                              "Argument 7 (image points) must be a matrix with 3 columns (x, y, z)!",
                                              "Argument 7 (image points) must be finite!");
  const ImageOptions options = image_options_arg(nrhs, prhs, 8);

  mxArray* image = zero_matrix(points.rows, 1);
  PulseEchoJob job{};
  job.data = D.values;
  job.nt = D.count > 0 ? D.nt : 0;
  job.nrx = D.cols;
  job.nev = D.pages;
  job.rx = rx.values;
  job.transmit = TransmitElements;
  job.tx = tx.values;
  job.dt = s.dt;
  job.t0 = s.t0;
  job.cp = s.cp;
  job.points = points.values;
  job.Ni = points.rows;
  job.rule = options.rule;
  job.envelope = options.envelope;
  job.image = mxGetPr(image);

  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  computing.store(1);
  ParallelFailure failure = ThreadsOk;
  const int outcome = pulse_echo_image(&job, options.cpus, &failure);
  computing.store(0);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (const char* failed = parallel_failure_message(failure)) raise_error(failed);
  if (outcome == PulseEchoNoMemory) raise_error("Not enough memory for the image scratch!");
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  plhs[0] = image;
}
