// The array laws: where each element sits, how much earlier or later it
// fires (focusing and beam steering) and how strongly it counts
// (apodization). Every array kernel and the array delay-and-sum call these
// same functions, so that all of them drive an array alike.
//
// Units: lengths in mm, sound speed cp in m/s, delays in us, angles in
// degrees; the factor 1000 turns mm / (m/s) into us.
//
// API (kept stable; array and imaging kernels build on it):
//   element_centre      (x, y, z) of element i of an Ne x 3 centre matrix
//   array_extent        xmax, ymax, rmax of the element centres
//   focusing_delay      the element's focusing delay (us)
//   steering_delay      the element's beam-steering delay (us)
//   apodization_weight  the element's weight
//   point_distance      distance of two points, squared y difference last
//   add_samples         dst[k] += src[k], k = 0 .. n-1
//   *_from_text         the method texts, read whole and case-sensitively
//
// All laws are pure functions: no state, no allocation, no failure path.
// A law that is off returns the value an array kernel starts from (delay 0,
// weight 1); since the method is the same for every element of a call, this
// is the value that an off law would leave in place.
#pragma once

#include "sir/focus_method.h"

// A point or an element centre, mm.
struct Point3 {
  double x;
  double y;
  double z;
};

// Element i (0-based) of Ne centres stored column-major: x = E[i],
// y = E[Ne + i], z = E[2 Ne + i]. The same i indexes the per-element
// vectors of the user-defined laws.
Point3 element_centre(const double* centres, int Ne, int i);

// The extent of the element centres, mm.
struct ArrayExtent {
  double xmax;  // largest |x_i|
  double ymax;  // largest |y_i|
  double rmax;  // sqrt(xmax^2 + ymax^2): the corner of the bounding rectangle
};

// Starts from |x_0|, |y_0| and replaces a running maximum only by a strictly
// larger absolute value. Ne = 0 gives all zeros (no element uses it then).
ArrayExtent array_extent(const double* x, const double* y, int Ne);

// Beam steering; any other code behaves as Off.
enum class SteerMethod : int {
  Off = 1,
  X = 2,   // theta tilts the beam in the x-z plane
  Y = 3,   // phi tilts it in the y-z plane
  XY = 4,  // both
};

// Apodization is a switch and a method; the method counts only with the
// switch on. Any other method code with the switch on gives weight 1.
enum ApodSwitch { ApodOff = 1, ApodOn = 2 };
enum class ApodMethod : int {
  UserDefined = 0,  // the caller's own weight per element
  Triangle = 1,     // 1 - r/rmax
  Gauss = 2,        // exp(-p r^2/rmax^2)
  Raised = 3,       // p + cos(pi r/rmax)
  Simply = 4,       // 1 - r^2/rmax^2 (simply supported)
  Clamped = 5,      // (1 - r^2/rmax^2)^2
};

// Ring focusing of the annular array (its own codes: off 1, on 2, ud 6).
enum class RingFocus : int { Off = 1, On = 2, UserDefined = 6 };

// The focusing delay of the element at (x, y), us. a is the focus depth F
// (mm) for X, Y, XY and XPlusY, and the element's own delay (us) for
// UserDefined; Off gives 0. z plays no part.
double focusing_delay(FocusMethod method, double a, double x, double y, const ArrayExtent& extent, double cp);

// The steering delay of the element at (x, y), us: 0 at x = -xmax (y = -ymax),
// growing linearly across the array; theta drives X, phi drives Y. Off gives 0.
double steering_delay(SteerMethod method, double theta, double phi, double x, double y, const ArrayExtent& extent,
                      double cp);

// The weight of element i at (x, y); apod is read only for UserDefined
// (apod[i]). With the switch off the weight is 1. r = sqrt(x^2 + y^2).
// When rmax is 0 every element lies on the z axis: r/rmax is taken as 0
// there, which gives each law its value on the axis instead of 0/0.
double apodization_weight(int apod_switch, ApodMethod method, int i, const double* apod, double x, double y,
                          double rmax, double p);

// sqrt((y1 - y2)^2 + ((x1 - x2)^2 + (z1 - z2)^2)), in this grouping.
double point_distance(const Point3& p, const Point3& q);

// dst[k] += src[k] for k = 0 .. n-1.
void add_samples(const double* src, double* dst, int n);

// The method texts as {text, code} tables, for the gateways' name reader
// (runtime/name_arg.h). The focusing table is focus_method_names
// (sir/focus_method.h). In the apodization table "off" carries
// apod_switch_stays_off: it names no method and leaves the switch off.
extern const NamedCode steer_method_names[4];  // off x y xy
const int apod_switch_stays_off = -1;
extern const NamedCode apodization_names[7];   // off ud triangle gauss raised simply clamped
extern const NamedCode ring_focus_names[3];    // off on ud

// Method texts, compared whole and case-sensitively. Each returns false when
// the text names no method and leaves the outputs untouched then.
bool focus_method_from_text(const char* text, FocusMethod* method);  // off x y xy x+y ud
bool steer_method_from_text(const char* text, SteerMethod* method);  // off x y xy
// "off" gives ApodOff and method 0; every other name gives ApodOn and its code.
bool apodization_from_text(const char* text, int* apod_switch, ApodMethod* method);
bool ring_focus_from_text(const char* text, RingFocus* method);  // off on ud
