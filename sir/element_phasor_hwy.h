// The CW pass's vector sum (element_phasor_hwy.cpp): for e = 0 .. n-1
//   *re += w[e] cos(phase[e]), *im -= w[e] sin(phase[e]),
// w[e] = weight[e] exp(-loss r[e]). n is a multiple of phasor_lanes();
// the caller pads with weight 0.
#pragma once

#include "element_core.h"

void phasor_sum(const double* weight, const double* phase, const double* r, double loss, int n, double* re,
                double* im);

// The doubles per vector of the target the sum runs on (a divisor of
// element_chunk: at most 32).
int phasor_lanes();

// The CW pass of elements 0 .. n-1 of a chunk whose first terms are t1[]:
// r by the terms' distance form, w = amp / (2 pi r) exp(-loss r), phase
// k r + omega extra (k = omega 1000 / cp, rad/mm), added as above. Reads
// up to a whole vector past n (inside the chunk's element_chunk doubles)
// and masks those lanes.
void phasor_chunk(const double* t1, const ElementChunk* c, int n, const ElementTerms& t, double k, double omega,
                  double loss, double* re, double* im);

// The same for a flat row (ElementDistance::RowThenPoint, a shared
// amplitude, no extra delay) with its walk inside: takes up to
// element_chunk positions of *walk, exactly as walk_take does (leaving it
// where walk_take would), stores their squares (x - xc)^2 into squares
// (element_chunk doubles), adds their phasors and returns how many it took.
int phasor_walking_chunk(CarriedWalk* walk, double x, double* squares, const ElementTerms& t, double k, double omega,
                         double loss, double* re, double* im);
