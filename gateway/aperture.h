// The aperture: a transducer or array as one host value, read for the field
// plug-ins (vesk_aperture, vesk_pressure, and those built on them).
//
// An aperture is a 1 x 1 struct with the fields
//   kind  the name of an SIR plug-in without "vesk_" (aperture_kinds below)
//   args  a cell of that plug-in's inputs other than the observation points,
//         the sampling, the start times, the material, the CPU count and the
//         error level, in the plug-in's own order (set_plate:
//         {[a b], E, focus, F, steer, [theta phi], apod, weights, p})
//   step  [dx dy], the surface steps (mm)
//
// How a field plug-in uses it:
//
//   const Points points = points_arg(prhs[0]);
//   const ApertureDrive drive{dt, cp, alpha};             // checked by the caller
//   Aperture ap = aperture_arg(prhs[1], 2, prhs[0], drive);
//   ...                                                   // every other check
//   aperture_set_samples(&ap, nt);                        // the column length
//   ArrivalSpan span = aperture_arrivals(ap, x, y, z);    // automatic windows
//   aperture_point(ap, x, y, z, t0, column, Ignore);      // h at one point (m/s)
//
// aperture_arg lays the aperture out as the SIR plug-in's own argument list
// (Ro, args before the sampling, [dx dy dt 0], start time 0, [1 cp alpha],
// args after the material) and hands it to that plug-in's own reader, so
// every refusal is the SIR plug-in's text, with its argument numbers,
// prefixed "aperture (vesk_KIND): ". The host adds the field plug-in's name
// in front (Octave: "vesk_pressure: aperture (vesk_disc): Argument 2 must be
// a scalar!"). The checks of the struct itself name the field plug-in's
// argument: "Argument N: the aperture has no field kind!" and the like.
//
// The record points into the host's arrays (the aperture's cells, Ro, and
// small arrays made here), which live for the whole plug-in call; it needs
// no release. Reading runs on the caller's thread; aperture_point and
// aperture_arrivals are read-only and may run on any number of threads.
#pragma once

#include <vector>

#include "args.h"
#include "bowl_inputs.h"
#include "disc_foc_inputs.h"
#include "disc_inputs.h"
#include "flat_surface_memory.h"
#include "mex.h"
#include "plate_foc_inputs.h"
#include "plate_inputs.h"
#include "set_disc_inputs.h"
#include "set_plate_inputs.h"
#include "set_rings_inputs.h"
#include "set_tube_inputs.h"
#include "strip_inputs.h"
#include "tube_inputs.h"

enum class ApertureKind {
  Plate,
  Disc,
  Strip,
  PlateFoc,
  DiscFoc,
  BowlIn,
  BowlOut,
  TubeIn,
  TubeOut,
  SetPlate,
  SetDisc,
  SetRings,
  SetTubeIn,
  SetTubeOut,
};

// One kind: its text, the SIR plug-in's name, and how many args come before
// the sampling input and after the material input.
struct ApertureKindInfo {
  const char* text;    // "set_plate"
  const char* plugin;  // "vesk_set_plate"
  ApertureKind kind;
  int before;  // args ahead of [dx dy dt nt]
  int after;   // args behind [v cp alpha]
};
extern const ApertureKindInfo aperture_kinds[14];

// What the field plug-in drives the surface with; v is 1 (h itself).
struct ApertureDrive {
  double dt;     // time step (us), positive and finite
  double cp;     // sound speed (m/s), positive and finite
  double alpha;  // attenuation (dB/(cm MHz)), finite, >= 0
};

// A box that holds some of the surface elements, and the range of extra
// delays (us: focusing, steering, ring shifts) they fire with.
struct ArrivalPiece {
  double lo[3], hi[3];    // x, y, z bounds (mm)
  double tau_lo, tau_hi;  // delay bounds (us), added to r / cp
};

struct Aperture {
  const ApertureKindInfo* info;
  double cp;  // m/s, for the arrival bounds
  double dt;  // us
  // The record of the kind's SIR reader; only the one of info->kind is set.
  PlateInputs plate;
  DiscInputs disc;
  StripInputs strip;
  PlateFocInputs plate_foc;
  DiscFocInputs disc_foc;
  BowlInputs bowl;  // bowl_in and bowl_out
  TubeInputs tube;  // tube_in and tube_out
  SetPlateInputs set_plate;
  SetDiscInputs set_disc;
  SetRingsInputs set_rings;
  SetTubeInputs set_tube;  // set_tube_in and set_tube_out
  // Every surface element lies in one of the pieces' boxes and fires with a
  // delay inside that piece's range (one piece for a single transducer, one
  // per element for an array).
  std::vector<ArrivalPiece> pieces;
};

// Reads and checks the aperture at prhs position (1-based) with the points
// Ro already read by the caller; every failure ends the call with its
// message. The columns are 0 samples long until aperture_set_samples.
Aperture aperture_arg(const mxArray* a, int position, const mxArray* Ro, const ApertureDrive& drive);

// The same checks without points, for vesk_aperture.
void check_aperture(const mxArray* a, int position);

// The kind info of a text; nullptr when no kind has that name.
const ApertureKindInfo* aperture_kind(const std::string& text);

// Sets the samples per column that aperture_point fills.
void aperture_set_samples(Aperture* ap, int nt);

// The memory of an aperture's surface built once per call, given back when
// the call ends.
struct ApertureSurface {
  SurfaceMemory flat;   // disc, plate_foc, disc_foc
  SurfaceMemory array;  // set_plate, set_disc, set_rings, set_tube_in, set_tube_out
  SurfaceMemory tube;   // tube_in, tube_out
  SurfaceMemory bowl;   // bowl_in, bowl_out
};

// Builds, for a call of more than one point, what the SIR plug-ins of the
// aperture's kind build once per call (the flat pistons' rows and delays,
// the arrays' surface, the strips' rows, the bowls' shell), into held; the
// other kinds, and a surface past its cap, are formed point by point as
// before (the same values either way). Call it after every check, before
// the points; held must outlive them.
void aperture_build_surface(Aperture* ap, ApertureSurface* held);

// The SIR (m/s, v = 1) of the aperture at one point into column (nt
// samples, cleared first), window starting at t0 (us); the kernel's status.
int aperture_point(const Aperture& ap, double x, double y, double z, double t0, double* column, int level);

// Bounds of the arrival times (us) at a point over every surface element
// with its delays: no element arrives before first or after last.
struct ArrivalSpan {
  double first, last;
};
ArrivalSpan aperture_arrivals(const Aperture& ap, double x, double y, double z);

// The automatic window of a point on the grid base + k dt: from the first
// sample any surface element can reach (two samples to spare on each side
// of the rounding) to the last sample of the response. k0 is the first
// sample's k, n the samples; both stay doubles, since a far point may ask
// for more than an int holds (the caller refuses a window past its bound).
struct SampleWindow {
  double k0;  // the window starts at base + k0 dt (us)
  double n;   // samples in the window
};
SampleWindow arrival_window(const ArrivalSpan& span, double dt, double base);

// An aperture whose kind is an array (set_plate, set_disc, set_rings,
// set_tube_in, set_tube_out).
bool aperture_is_array(const Aperture& ap);

// One aperture per element of an array aperture: element j alone, firing
// with the delay (steering plus focusing, in the array's order of
// addition) and the weight it has in the array, so that the array's SIR
// is the sum of the elements' SIRs, sample for sample. The records point
// into storage, which moves with the value but must not be changed.
struct ApertureElements {
  std::vector<Aperture> each;   // Ne apertures of one element
  std::vector<double> storage;  // per element: centre, delay, weight (rings: radii, delays, weights)
};
ApertureElements aperture_elements(const Aperture& ap);
