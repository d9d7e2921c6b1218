// The flat pistons' surface built once per call: the disc's rows (carried
// centres), the focused rectangle's rows (numbered centres) and, for a
// focusing method, every element's focusing delay. None of it depends on
// the observation point, so a call builds it before its points and shares
// it read-only with its threads; a point then forms only (x - xc)^2, the
// distance, weight, sample and scatter. The values are the per-point
// kernels' own (the same walks, the same law), so a point computed on the
// surface has the same samples and sums, bit for bit.
#pragma once

#include <cstddef>

// The grid a surface is built for.
enum class FlatGridKind {
  Disc,   // disc_sir, disc_focus_sir (and the annular array's discs, whose grid walks the same rows and
          // centres): radius a (mm) on the origin, rows and centres in carried sums
  Plate,  // plate_focus_sir: sides a x b (mm) on the origin, rows and centres from their numbers
};

struct FlatGrid {
  FlatGridKind kind;
  double a, b;    // the plate's sides, or the disc's radius in a (b unused) (mm)
  double dx, dy;  // element sides (mm), positive
  int method;     // FocusMethod code of the delays: Off (or any code that does not focus) holds none
  double F;       // focal depth (mm)
  double cp;      // sound speed of the delays (m/s)
};

// Rows that walk the same centres (every row of the rectangle; a disc's
// rows at +y and -y when their chords round alike) share them, and rows
// whose delays are equal too (the same centres, and the same yc^2 unless
// the law reads x alone) share those.
struct FlatSurface {
  double dx, dy;    // the grid (mm)
  int method;       // the FocusMethod code of the delays; not a focusing one when delay is null
  long rows;        // rows in the kernels' order
  long centres;     // centres stored
  long delays;      // delays stored
  double* ys;       // rows: the row's yc (mm)
  double* first;    // rows: the row's walk: its first position ...
  double* last;     // rows: ... and its last (mm): rows with the same walk share their centres
  long* at;         // rows: the row's first centre in xs
  long* count;      // rows: elements in the row
  long* delay_at;   // rows: the row's first delay in delay
  double* xs;       // centres along x (mm)
  double* delay;    // focusing delays (us), or nullptr
};

// Bytes of the surface of grid g; 0 when it would take more than cap bytes
// (or the scratch to lay it out is not to be had): the per-point kernels
// then form it point by point.
size_t flat_surface_bytes(const FlatGrid& g, size_t cap);

// Builds it in memory of flat_surface_bytes (aligned for doubles).
const FlatSurface* flat_surface_build(void* memory, const FlatGrid& g);

// One observation point on the surface: disc_sir (method Off),
// disc_focus_sir or plate_focus_sir of the grid it was built for, the
// same arguments and result, the same samples and sums bit for bit. cp is
// the travel time's sound speed (the delays keep the one they were built
// with; a call uses one).
int flat_surface_sir(const FlatSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                     double cp, double alpha, double* column, int level);
