// The envelope of an image along its depth lines: for each line of n
// values v, |v + i H(v)|, H the discrete Hilbert transform of the line
// (the spectrum of v times -i sign(k), the DC bin and, for even n, the
// Nyquist bin set to 0), computed with FFTW.
//
// A depth line is a run of consecutive image points with the same x and y,
// so an image given depth-fastest (the points [X(:) Y(:) Z(:)] of
// meshgrid(x, z), or of ndgrid(z, x)) has one line per column of the grid.
// The depths are taken as equally spaced; a line of one point gets |v|.
#pragma once

// Replaces the Ni values of image by their envelope; points is Ni x 3
// (column-major). Returns 0, or -1 when no memory was left (the image is
// then partly replaced). Looks at the run flag between lines and stops
// when it is cleared.
int depth_envelope(double* image, const double* points, int Ni);
