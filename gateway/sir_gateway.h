// The one call of every SIR gateway, from the plug-in's inputs record and
// its per-point kernel:
//   sir_call<plate_point>(&handler_messages_two_blank, in, run, nlhs, plhs);
// The output is created, the interrupt handlers go in and the run flag is
// set; the points run in order (a serial plug-in) or on run.cpus worker
// threads (an _mt twin); the handlers are put back; then the interrupt, a
// thread failure, scratch that could not be had or a Stop report end the
// call, and otherwise the outputs are set.
//
// The kernel takes the record by its own type, so a record handed to
// another geometry's kernel does not compile; the one cast back from the
// point loops' void* is in sir_point below.
#pragma once

#include "args.h"
#include "mex.h"
#include "runtime/interrupt.h"
#include "runtime/sir_job.h"
#include "sir_inputs.h"

// What the frame needs besides the kernel.
struct SirFrame {
  const HandlerMessages* messages;  // the plug-in's handler message table
  const Points* points;             // the observation points
  int nt;                           // samples per column
  const Delays* delays;             // window start (us): 1 or No values
  SirRun run;                       // serial or parallel, CPU count, error level
  bool lossy_scratch;               // the kernels keep lossy scratch (every discrete-representation kernel)
};

// The frame around the point loops; record is handed to kernel unchanged.
void run_sir_frame(const SirFrame& frame, PointKernel kernel, const void* record, int nlhs, mxArray* plhs[]);

// A per-point kernel of record type Inputs.
template <typename Inputs>
using SirKernel = int (*)(const Inputs& in, double x, double y, double z, double delay, double* column, int level);

template <typename Kernel>
struct SirKernelRecord;  // only a SirKernel has a record type
template <typename Inputs>
struct SirKernelRecord<SirKernel<Inputs>> {
  typedef Inputs type;
};
template <auto kernel>
using SirRecord = typename SirKernelRecord<decltype(kernel)>::type;

// The point loops' PointKernel for kernel: its record back from void*.
template <auto kernel>
int sir_point(const void* record, double x, double y, double z, double delay, double* column, int level) {
  return kernel(*static_cast<const SirRecord<kernel>*>(record), x, y, z, delay, column, level);
}

// A record of any shape, its points and windows named in frame.
template <auto kernel>
void sir_call(const SirFrame& frame, const SirRecord<kernel>& record, int nlhs, mxArray* plhs[]) {
  run_sir_frame(frame, sir_point<kernel>, &record, nlhs, plhs);
}

// A discrete-representation record: its points, and the sampling and
// windows in its SirShared in; the kernels keep lossy scratch.
template <auto kernel>
void sir_call(const HandlerMessages* messages, const SirRecord<kernel>& in, const SirRun& run, int nlhs,
              mxArray* plhs[]) {
  sir_call<kernel>(SirFrame{messages, &in.points, in.in.s.nt, &in.in.delays, run, true}, in, nlhs, plhs);
}
