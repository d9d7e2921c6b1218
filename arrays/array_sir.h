// The array loop, written once for every array of equal elements: for one
// observation point it walks the elements in order, gives each its
// focusing delay, steering delay and weight from the array laws, and hands
// it to the array's element kernel, which adds the element's surface
// elements into the point's one sink:
//
//   for j = 0 .. Ne-1:
//     (xc, yc, zc) = element_centre(j)
//     focusing  = focusing_delay(method, F or delay[j], xc, yc, extent, cp)
//     steering  = steering_delay(method, theta, phi, xc, yc, extent, cp)
//     w         = apodization_weight(switch, method, j, apod, xc, yc, rmax, p)
//     element kernel: each surface element at distance r adds
//       (w v) dA / (2 pi r) / dt * 1000 at round(((1000 r) / cp - delay + td) / dt),
//       td = steering + focusing (us)
//
// Lossless, every element's impulses go straight into the point's column
// (the same sums as an element scratch column added sample by sample, in
// another order of addition). Lossy, the impulses of every surface element
// of every array element go into the point's one LossyColumn: one inverse
// transform per point.
//
// A report ends only the element that made it (Warn goes on within it too);
// under Stop the point ends there, since the call ends at the first report.
// An interrupt ends the point.
//
// A call of many points builds the laws and the surface elements' centres
// once instead (array_surface.h), with the same values.
#pragma once

#include "array_laws.h"
#include "sir/element_core.h"

// How the array is driven: its elements and the three laws.
struct ArrayDrive {
  int Ne;                      // number of elements
  const double* centres;       // Ne x 3 element centres, column-major (mm)
  FocusMethod focus;           // focusing law (depth form)
  double F;                    // focus depth (mm), depth form
  const double* focus_delays;  // per-element form: Ne delays (us), used as UserDefined; else null
  SteerMethod steer;           // steering law
  double theta, phi;           // steering angles (degrees)
  int apod_switch;             // ApodOff or ApodOn
  ApodMethod apod;             // apodization law (with the switch on)
  const double* apod_weights;  // Ne weights for UserDefined, else unread
  double p;                    // apodization parameter
};

// What one element fires with.
struct ArrayElement {
  Point3 centre;       // mm
  double focus_delay;  // us
  double steer_delay;  // us
  double weight;       // apodization weight
};

// One element of the array at one point: adds its surface elements into
// sink, using chunk as the pass's scratch. Ends early when
// element_point_ends(sink). geometry is the array's own record.
typedef void (*ArrayElementKernel)(const void* geometry, const Point3& point, const ArrayElement& element,
                                   ElementSink* sink, ElementChunk* chunk);

// Element j's centre, delays and weight under the drive's laws; extent is
// array_extent of the drive's centres. The same for every point, so the
// surface built once per call takes them from here too.
ArrayElement array_element(const ArrayDrive& drive, const ArrayExtent& extent, int j, double cp);

// One observation point of the array into column (nt doubles, cleared
// first); returns the point's error status (0, or the level of the last
// report). The depth form has drive.focus_delays null; the per-element form
// sets it and applies UserDefined whatever drive.focus says.
int array_sir(const ArrayDrive& drive, const void* geometry, ArrayElementKernel kernel, const Point3& point,
              double dt, int nt, double delay, double cp, double alpha, double* column, int level);

// The element's td: steering delay plus focusing delay, summed in this order.
inline double element_delay(const ArrayElement& e) { return e.steer_delay + e.focus_delay; }
