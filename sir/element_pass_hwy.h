// The element pass's fast road, written once for every processor's vectors
// (Highway, chosen at run time: AVX-512, AVX2 with FMA, SSE4, a portable
// 128-bit form on x86; NEON and SVE on ARM). The element core calls it; what
// it leaves (r, weight, the sample or -1 of every element) is the literal
// formulas' result, whichever target runs it: r and every sample bit for
// bit, the weight within a few units of its last place. See
// element_pass_hwy.cpp for the proof.
#pragma once

#include <cstdint>

#include "element_core.h"

FastConstants fast_constants(const ElementTerms& t, double dt, double delay, double cp, int nt);

// What the pass leaves for the scatter: the chunk's r[] and weight[], and
// for each element its sample in the window, or -1 when the element must
// take the literal road (a position too near a half-integer to be sure of
// its rounding, a weight not proven equal to the literal one, or a sample
// outside the window: the report needs the literal offset).
struct PassOut {
  int index[element_chunk];
  bool any_literal;  // some index is -1
};

// A flat row's walk, taken inside the pass: the carried chain of adds then
// runs beside the roots and divisions instead of before them.
struct PassWalk {
  CarriedWalk* walk;  // the row's walk; left where the scalar walk would stop
  double x;           // the point's x (mm)
  double* squares;    // where the squares (x - xc)^2 go (element_chunk doubles)
};

// A flat row of centres stored once per call: t1 = (x - pos[e])^2 is
// formed inside the pass, and a per-element extra delay read from extra.
// Elements of a surface stored with both coordinates (an array element's):
// with ys, t3 = (y - ys[e])^2 too, for the third-term form.
// With areas (a per-element numerator), the numerator of element e is
// v * areas[e], formed inside the pass as a fill would form it.
struct PassStored {
  const double* pos;    // the row's centres (mm)
  const double* extra;  // their delays (us), when the form has them per element
  double x;             // the point's x (mm)
  const double* ys;     // the elements' y (mm), for the third-term form; else unused
  double y;             // the point's y (mm)
  const double* areas = nullptr;  // the elements' areas, when the numerator is per element (mm^2)
  double v = 0.0;                 // their factor (m/s)
};

// Elements 0 .. n-1 of t1 (chunk->t1 or the row cache) in the form terms
// names. Needs f.usable.
void element_pass_fast(const double* t1, ElementChunk* c, int n, const ElementTerms& t, double dt,
                       const FastConstants& f, PassOut* out);

// The flat pistons' form (DistanceRowThenPoint, AmplitudeShared, ExtraNone)
// with its walk inside: up to element_chunk elements walked; returns the
// number taken. Needs f.usable.
int element_pass_fast_walking(ElementChunk* c, const ElementTerms& t, double dt, const FastConstants& f, PassOut* out,
                              const PassWalk* pw);

// The flat pistons' form (RowThenPoint, Shared, with no or per-element
// extra delay), or a flat array element's (ElementThird from pos and ys,
// Shared, no or a shared extra delay), or elements stored with their areas
// (ElementThird, PerElement from areas, no extra delay), over elements
// 0 .. n-1 of a stored row.
// Needs f.usable.
// What the literal road reads of the elements past the row's last whole
// vector is copied into the chunk; the caller copies the rest of extra[]
// when out->any_literal.
void element_pass_fast_stored(ElementChunk* c, int n, const ElementTerms& t, double dt, const FastConstants& f,
                              PassOut* out, const PassStored* ps);

// The numbered walk a vector at a time: positions while the element number
// stays below 2^52 (w->i >= 0). Returns the number taken; what is left of
// the capacity (less than a vector) is the scalar walk's.
int numbered_take_fast(NumberedWalk* w, double* pos, int capacity);

// The target the pass runs on now (a Highway target bit), and its name.
int64_t element_pass_target();
const char* element_pass_target_name();
// Every target the pass was built for (Highway target bits).
int64_t element_pass_compiled_targets();
