// The squares of a flat row built once per call (flat_surface.cpp), on
// every processor's vectors: t1[e] = (x - xs[e])^2 for e = 0 .. n-1, one
// subtraction and one product each, rounded as the scalar expression;
// with the delays, also extra[e] = delays[e].
#pragma once

void flat_squares(const double* xs, double x, int n, double* t1);
void flat_squares_and_delays(const double* xs, const double* delays, double x, int n, double* t1, double* extra);
