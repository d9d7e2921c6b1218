// Annular array: a central disc and concentric rings in the plane z = 0,
// centred on the z axis. Radii [r0, r1 inner, r1 outer, r2 inner, ...]
// (Nr values) give Ne = (Nr + 1) / 2 elements: element 0 the disc of
// radius r0 (none when r0 = 0), element i >= 1 the ring between r[2i-1]
// and r[2i]. Per point every disc response is computed once (weight 1),
// each ring's response g is the outer disc's less the inner disc's, and
// element i adds w g moved s = trunc(D / dt) + 1 whole samples later, D
// its focusing delay (us):
//   off  D = 0
//   on   D = 1000 (sqrt(F^2 + rho_max^2) - sqrt(F^2 + rho_i^2)) / cp
//   ud   D = the caller's delay of element i
// rho_0 = r0 / 2, rho_i = (r[2i-1] + r[2i]) / 2 the mean radii, rho_max
// that of the last element; w = apodization_weight with r = rho_i and
// rmax = rho_max. Samples moved outside the window are dropped.
// Disc grid: y = dy/2 - R, y += dy while y <= R; x = dx/2 - S, x += dx
// while x <= S, S = sqrt(R^2 - y^2); r = sqrt((z^2 + (px - x)^2) + (py - y)^2).
// Units: mm, us, m/s; alpha in dB/(cm MHz).
#pragma once

#include "array_laws.h"

struct RingDrive {
  int Nr;                      // number of radii
  const double* radii;         // Nr radii (mm)
  RingFocus focus;             // focusing law (depth form)
  double F;                    // focus depth (mm), depth form
  const double* focus_delays;  // per-element form: Nr delays (us), the first Ne used; else null
  int apod_switch;             // ApodOff or ApodOn
  ApodMethod apod;             // apodization law
  const double* apod_weights;  // Nr weights for UserDefined (the first Ne used)
  double p;                    // apodization parameter
};

// One observation point into column; returns the point's error status.
// When its work areas cannot be obtained the column is set to NaN.
int set_rings_sir(double x, double y, double z, double dx, double dy, double dt, int nt, double delay, double v,
                  double cp, double alpha, const RingDrive* drive, double* column, int level);

// The same on the discs built once per call (array_surface.h, shape Rings,
// built with these radii, steps and v): the same values.
struct ArraySurface;
int set_rings_sir_on(const ArraySurface* surface, double x, double y, double z, double dt, int nt, double delay,
                     double cp, double alpha, const RingDrive* drive, double* column, int level);

// The disc of radius R centred on the origin into column j of matrix (nt
// rows; the column is cleared first), weight w; returns its error status.
// Lossy, the disc's pulses are brought to the time domain together.
int ring_disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                  double v, double cp, double alpha, double w, double* matrix, int j, int level);

// The law of ring element i (0 .. (Nr+1)/2 - 1): its focusing delay D (us;
// the SIR fires it trunc(D / dt) + 1 samples late) and its weight w. Ring i
// is the disc of radius radii[2i] less the disc of radius radii[2i-1]
// (element 0: the disc radii[0]).
struct RingLaw {
  double D;  // us
  double w;
};
RingLaw ring_law(const RingDrive* drive, int i, double cp);

// output[k] += w g[k - s] for the k of 0 .. nt-1 with 0 <= k - s < nt.
void add_shifted(const double* g, double w, double s, double* output, int nt);
