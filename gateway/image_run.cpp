#include "image_run.h"

#include "runtime/interrupt.h"

mxArray* run_image(PulseEchoJob job, const DataCube& D, const Sampling& s, const DoubleMatrix& points,
                   const ImageOptions& options) {
  mxArray* image = zero_matrix(points.rows, 1);
  job.data = D.values;
  job.nt = D.count > 0 ? D.nt : 0;
  job.nrx = D.cols;
  job.nev = D.pages;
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
  return image;
}
