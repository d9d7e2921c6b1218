// The x extent of a disc at one row.
#pragma once

// Row y of a disc of radius R centred at (x0, y0): *x_low = x0 - h and
// *x_high = x0 + h with h = sqrt(R^2 - (y0 - y)^2). Both are not a number
// when the row misses the disc.
void disc_chord_limits(double y, double R, double x0, double y0, double* x_low, double* x_high);
