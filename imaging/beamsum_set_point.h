// Delay-and-sum response of an array of point elements, reduced to one unit
// sample at its centroid: the effective delay of the driven array.
#pragma once

#include "arrays/array_laws.h"

// How the array is driven; the same for every observation point of a call.
struct BeamsumDrive {
  FocusMethod focus;           // focusing law
  double F;                    // focus depth (mm), unused for UserDefined
  const double* focus_delays;  // Ne delays (us) for UserDefined, else unused
  SteerMethod steer;           // steering law
  double theta, phi;           // steering angles (degrees)
  int apod_switch;             // ApodOff or ApodOn
  ApodMethod apod_method;      // used with the switch on
  const double* apod;          // Ne weights for UserDefined, else unused
  double p;                    // apodization parameter
};

// One observation point (x, y, z in mm) of Ne elements whose centres are
// the Ne x 3 column-major matrix centres (mm). Element j adds its weight at
//   n = round(((1000 r) / cp - delay + (steering + focusing)) / dt),
// r the distance from the point to its centre, halves to even; a sample
// outside 0 .. nt-1 is reported as "Delay out of bounds" and left out.
// Then the column (nt samples, dt us apart from time delay on) is replaced
// by one unit sample at the centroid c = round(T / S), S the sum of the
// samples and T the sum of k * sample k. A centroid outside the window is
// reported as "Centroid out of bounds" with its offset, and the column
// stays zero. When there is no centroid (S is 0: every sample fell outside
// or the weights cancel; or T / S is not a number) the column stays zero
// and the report carries offset 0, an offset that a centroid outside the
// window never has. Returns 0 or the level of the last report; a Stop or
// ParallelStop at once.
int beamsum_set_point(double x, double y, double z, double dt, int nt, double delay, double cp, int Ne,
                      const double* centres, const BeamsumDrive* drive, double* column, int level);
