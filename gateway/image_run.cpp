/*
 * Collects the inputs both imaging plug-ins share, then completes the job and runs it.
 * image_run_args reads positions 4 to 8, and run_image takes the job by value, so the caller's
 * copy stays as it was.
 */
#include "image_run.h"

#include "runtime/interrupt.h"

ImageRunInputs image_run_args(int nrhs, const mxArray* prhs[]) {
  ImageRunInputs in;
  in.s = sampling_args(prhs);
  in.points = finite_rows_arg(prhs[6], 7, "Argument 7 (image points) must be a matrix with 3 columns (x, y, z)!",
                              "Argument 7 (image points) must be finite!");
  in.options = image_options_arg(nrhs, prhs, 8);
  return in;
}

mxArray* run_image(PulseEchoJob job, const DataCube& D, const ImageRunInputs& in) {
  mxArray* image = zero_matrix(in.points.rows, 1);
  job.data = D.values;
  // A 100 x 0 data array has no samples behind its pointer, so the job gets nt = 0 instead of 100.
  job.nt = D.count > 0 ? D.nt : 0;
  job.nrx = D.cols;
  job.nev = D.pages;
  job.dt = in.s.dt;
  job.t0 = in.s.t0;
  job.cp = in.s.cp;
  job.points = in.points.values;
  job.Ni = in.points.rows;
  job.rule = in.options.rule;
  job.envelope = in.options.envelope;
  job.image = mxGetPr(image);

  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  // The flag is set before the run because keep_running is asked about it afterwards.
  run_flag.store(1);
  computing.store(1);
  ParallelFailure failure = ThreadsOk;
  const int outcome = pulse_echo_image(&job, in.options.cpus, &failure);
  computing.store(0);
  // The handlers go back before any error is raised, since raising leaves this function at once.
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (const char* failed = parallel_failure_message(failure)) raise_error(failed);
  if (outcome == PulseEchoNoMemory) raise_error("Not enough memory for the image scratch!");
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
  return image;
}
