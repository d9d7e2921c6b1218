// Synthetic aperture focusing of pulse-echo A-scans: the image value of one
// image point.
#pragma once

// Image point (x, y, z in mm); N transducer positions (N x 3, column-major,
// mm) and their A-scans (M x N, column-major: sample k of A-scan j is the
// echo of two-way time 2 delay_j + k dt). delays holds one value (us, one
// way) for every A-scan, or one per A-scan when delay_is_vector is not 0.
// dt in us, cp in m/s, aperture (the full width of the synthetic aperture)
// in mm.
//
// For each A-scan j in order: lateral distance dh = sqrt(dx^2 + dy^2); the
// A-scan counts only when aperture * 0.5 >= dh (a NaN never does); then
// r = sqrt(dh^2 + (z - zj)^2), s = (2 r / cp * 1000 - 2 delay_j) / dt,
// K = round(s) halves to even, f = s - K, and when 2 <= K <= M-2 the
// sample at s by linear interpolation is added: (1 - f) a[K] then f a[K+1]
// for f >= 0, (1 + f) a[K] then -f a[K-1] for f < 0. The sum is not
// normalised.
double synthfocus_point(double x, double y, double z, const double* positions, int N, const double* ascans, int M,
                        const double* delays, int delay_is_vector, double dt, double cp, double aperture);
