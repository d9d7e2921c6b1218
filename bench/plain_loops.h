// The yardsticks of the family benchmark: for each family the plain loop a
// careful programmer writes for the same formula, over surface elements held
// ready in flat arrays (so it pays nothing for walks, shell areas or array
// laws, which are formed once), in chunks: distance, weight, sample
// position, rounding (halves to even) and window test in one loop that
// vectorises, then a plain scatter-add. The same source is built twice:
// plain_avx2:: for AVX2 (x86 only) and plain_native:: with -march=native on
// the machine that builds it; both with the project's flags
// (-ffp-contract=off among them). Each returns the number of elements
// outside the window, so that the window test is not optimised away.
#pragma once

#include <cstddef>

struct PlainSurface {
  const double* xs;         // element centres (mm)
  const double* ys;
  const double* amplitude;  // per-element numerator (w v dA), or null: v_dA for all
  const double* extra;      // per-element extra delay (us), or null
  const double* zs;         // curved surfaces built once: heights and facing normals (shell), else null
  const double* nx;
  const double* ny;
  const double* nz;
  size_t count;
  double v_dA;              // the shared numerator
};

struct PlainWindow {
  double dt, delay, cp;
  int nt;
};

// flat: the flat pistons, focused or not, and the flat arrays,
//   r = sqrt(((x - xs)^2 + (y - ys)^2) + z^2).
// bowl: the concave bowl of radius R and curvature Rc, step d: heights,
//   area and facing per element, as the shell's formulas read.
// tube: the concave strip of radius R (axis along x): height and facing
//   per element, area dA.
// shell: a curved surface built once (zs, normals, areas in amplitude):
//   distance, facing, weight and sample per element.
#define VESK_PLAIN_LOOPS(ns)                                                                                   \
  namespace ns {                                                                                               \
  long flat(const PlainSurface& s, double x, double y, double z, const PlainWindow& w, double* column);       \
  long bowl(const PlainSurface& s, double R, double Rc, double d, double x, double y, double z,               \
            const PlainWindow& w, double* column);                                                             \
  long tube(const PlainSurface& s, double R, double h, double dA, double x, double y, double z,               \
            const PlainWindow& w, double* column);                                                             \
  long shell(const PlainSurface& s, double x, double y, double z, const PlainWindow& w, double* column);      \
  }
VESK_PLAIN_LOOPS(plain_avx2)
VESK_PLAIN_LOOPS(plain_native)
#undef VESK_PLAIN_LOOPS

// Whether plain_avx2:: was built (x86 only).
bool plain_avx2_built();
