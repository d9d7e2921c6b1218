// Delay-and-sum images of pulse-echo data recorded on an array: the total
// focusing method (one transmit element per page of the data) and plane
// waves (one steering angle per page), every receive element recorded.
//
// Units: mm, us, m/s, degrees. The data are nt x Nrx x Nev, sample k of
// column r of page e taken at time t0 + k dt. For image point R_i:
//
//   I(i) = sum_e sum_r w_e(i) w_r(i) A_{r,e}((tau_e(i) + tau_r(i) - t0) / dt)
//
// with tau_r = |R_i - E_r| 1000 / cp the receive travel time, A at a
// fractional sample by linear interpolation (add_interpolated.h), and
//   total focusing: tau_e = |R_i - T_e| 1000 / cp, w_e the aperture weight
//                   of transmit element T_e;
//   plane waves:    tau_e = ((x_i - x_s) sin(theta_e) + (z_i - z_s) cos(theta_e)) 1000 / cp,
//                   w_e = 1, where (x_s, z_s) is the element at which the
//                   wave leaves the array at t = 0: the smallest x for
//                   theta >= 0, the largest for theta < 0.
// The weights w are those of aperture_weight.h (f-number and window).
// Optionally the image is then the envelope along its depth lines
// (depth_envelope.h).
#pragma once

#include "aperture_weight.h"
#include "runtime/parallel.h"

enum TransmitKind {
  TransmitElements = 0,   // total focusing: page e fired by transmit element e
  TransmitPlaneWaves = 1, // page e a plane wave at angle e
};

// One imaging call; read-only for the workers but for the image.
struct PulseEchoJob {
  const double* data;    // nt x nrx x nev samples, column-major
  int nt;                // samples per A-scan
  int nrx;               // receive elements, the columns of a page
  int nev;               // transmit events, the pages
  const double* rx;      // nrx x 3 receive element centres (mm), column-major
  int transmit;          // a TransmitKind
  const double* tx;      // total focusing: nev x 3 transmit element centres (mm)
  const double* angles;  // plane waves: nev steering angles (degrees)
  double dt;             // sampling period (us), > 0
  double t0;             // time of sample 0 (us)
  double cp;             // sound speed (m/s), > 0
  const double* points;  // Ni x 3 image points (mm), column-major
  int Ni;                // image points
  ApertureRule rule;     // f-number and window, for transmit and receive elements
  int envelope;          // non-zero: the envelope along the depth lines
  double* image;         // Ni values
};

// Image points first .. end-1 into job->image, in blocks of consecutive
// points; after each transmit event of a block after_run(data) is called
// (may be null) and a value other than 0 ends the range with it (the block
// is then not stored). Returns 0 when the range is done, -1 when no memory
// was left for its scratch, else the value of after_run.
int pulse_echo_points(const PulseEchoJob* job, int first, int end, int (*after_run)(void* data), void* data);

// How a whole call ended.
enum PulseEchoOutcome {
  PulseEchoDone = 0,
  PulseEchoNoMemory = 1,    // a worker or the envelope had no scratch
  PulseEchoThreads = 2,     // a thread could not be started or joined (see *failure)
};

// The whole image on min(threads, Ni) workers (point_range shares), then
// the envelope when asked for. Workers read the run flag after every
// transmit event of a block and, once it is cleared, print "Thread for observation points %d -> %d
// bailing out!" and end; the caller tests the flag afterwards.
int pulse_echo_image(const PulseEchoJob* job, int threads, ParallelFailure* failure);
