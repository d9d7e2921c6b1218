// One SIR call as the point loops see it: the points, their windows, the
// output matrix and the plug-in's per-point kernel. The serial loop and the
// parallel driver both run a SirJob, so a plug-in supplies only its kernel.
#pragma once

#include "error_level.h"

// Computes one observation point into its column and returns the point's
// error status. geometry is the plug-in's own record of its inputs.
typedef int (*PointKernel)(const void* geometry, double x, double y, double z, double delay,
                           double* column, int level);

// Called by each thread that ran points of the job once its points are
// done (the serial loop included): the kernel's per-thread scratch, such as
// a kept FFT plan, goes back before the call ends. May be null.
typedef void (*ThreadDone)();

// The scratch that a geometry's kernels keep outside the job (the lossy
// path's kept plans and work arrays): released by each thread when its
// points are done, and asked after the call whether some of it could not be
// had, which ends the call with failed_message.
struct ScratchHooks {
  ThreadDone thread_done;      // per-thread release, or null
  void (*clear_failure)();     // before the first point
  bool (*failed)();            // after the last: some scratch could not be had
  const char* failed_message;  // the call's error then
};

struct SirJob {
  int No;                  // number of observation points
  const double* points;    // No x 3, column-major (x, y, z in mm)
  int nt;                  // samples per column
  int per_point_delays;    // 1 when delays holds one value per point
  const double* delays;    // window start (us): 1 or No values
  double* H;               // nt x No output, zero-filled by the host unless H_unfilled
  ErrorLevel level;        // of the call
  PointKernel kernel;      // the geometry's kernel
  const void* geometry;    // handed to the kernel unchanged
  ThreadDone thread_done = nullptr;  // per-thread scratch release, or null
  bool H_unfilled = false;           // H left unfilled by the host: each point's column is cleared first
};

// Runs point i of the job into column i of H; returns the kernel's status.
int run_point(const SirJob* job, int i, ErrorLevel level);

// True once for the column that this thread's running point was handed,
// while it still holds nothing but the host's zeros: the first kernel that
// clears it (element_sink_begin) asks, and need not clear it again. Later
// asks, and asks for any other column, are false.
bool take_zeroed_column(const double* column);

// The serial loop: points in order; the last nonzero status is kept; stops
// after a point that returns Stop and when the run flag is cleared.
int run_points_serial(const SirJob* job);
