// The common frame of every SIR gateway, around its point loop:
//   begin_sir_call  output created, handlers installed, run flag set
//   (the serial loop or the parallel driver runs the job)
//   end_sir_call    handlers restored; the interrupt, a Stop report or a
//                   thread failure end the call; else the outputs are set
#pragma once

#include "args.h"
#include "runtime/interrupt.h"
#include "mex.h"
#include "runtime/sir_job.h"

struct SirCall {
  const HandlerMessages* messages;  // the plug-in's handler message table
  SavedHandlers saved;              // the host's handlers while ours are in
  mxArray* H;                       // nt x No output
  SirJob job;                       // what the point loops run
  const ScratchHooks* scratch;      // the kernels' own scratch (may be null)
};

void begin_sir_call(SirCall* call, const HandlerMessages* messages, const Points& points, int nt,
                    const Delays& delays, int level, PointKernel kernel, const void* geometry,
                    const ScratchHooks* scratch);

// thread_failure is a ParallelFailure (0 for the serial plug-ins).
void end_sir_call(SirCall* call, int status, int thread_failure, int nlhs, mxArray* plhs[]);
