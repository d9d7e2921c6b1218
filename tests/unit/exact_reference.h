// Independent evaluations of the closed-form piston responses, for the tests
// of the exact kernels.
//
// * Arc counting: a baffled piston's response at time t is cp times the
//   fraction of the arriving circle (radius s = sqrt((cp t)^2 - z^2) about
//   the point's projection) that lies over the piston. Counting M equally
//   spaced angles gets that fraction to within (boundary crossings) / M,
//   with no closed form involved.
// * Extended precision: the closed-form expressions evaluated in long double
//   from the exact sample time delay + n dt, for checking the last digits.
//   Far from the piston d^2 - z^2 cancels some 16 bits, more than long
//   double has to spare, so that one difference is formed in binary128.
// * Running integrals: discrete responses are spiky sample by sample, but
//   their running integral converges to that of the exact response.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

namespace exact_reference {

// An observation point (mm) and a sampling window (us, samples, us).
struct Point {
  double x, y, z;
};
struct Window {
  double dt;
  int nt;
  double delay;
};

const double pi = 3.141592653589793;

// M angles (k + 1/2) 2 pi / M, as cosines and sines.
struct Circle {
  std::vector<double> c, s;
  explicit Circle(int M) : c(M), s(M) {
    for (int k = 0; k < M; ++k) {
      c[k] = std::cos((k + 0.5) * 2 * pi / M);
      s[k] = std::sin((k + 0.5) * 2 * pi / M);
    }
  }
  int size() const { return static_cast<int>(c.size()); }
};

// Fraction of the circle of radius s about (x0, y0) inside the region.
template <class Inside>
double arc_fraction(const Circle& circle, Inside inside, double x0, double y0, double s) {
  int count = 0;
  for (int k = 0; k < circle.size(); ++k) count += inside(x0 + s * circle.c[k], y0 + s * circle.s[k]) ? 1 : 0;
  return static_cast<double>(count) / circle.size();
}

// The radius (mm) of the circle heard at time t (us) from height z (mm), or
// -1 before the first arrival.
inline double heard_radius(double t, double z, double cp) {
  const double d = cp * t / 1000;  // mm
  return d < std::fabs(z) ? -1.0 : std::sqrt(d * d - z * z);
}

// Response (m/s, per unit velocity) of the rectangle a x b and of the disc of
// radius R at time t (us), by arc counting.
inline double plate_by_arcs(const Circle& circle, double x, double y, double z, double a, double b, double cp,
                            double t) {
  const double s = heard_radius(t, z, cp);
  if (s < 0) return 0.0;
  auto inside = [&](double px, double py) { return std::fabs(px) <= a / 2 && std::fabs(py) <= b / 2; };
  return cp * arc_fraction(circle, inside, x, y, s);
}
inline double disc_by_arcs(const Circle& circle, double x, double y, double z, double R, double cp, double t) {
  const double s = heard_radius(t, z, cp);
  if (s < 0) return 0.0;
  auto inside = [&](double px, double py) { return px * px + py * py <= R * R; };
  return cp * arc_fraction(circle, inside, x, y, s);
}

// --- Extended precision -----------------------------------------------------

typedef long double ld;

#ifdef __SIZEOF_FLOAT128__
inline bool have_extended_precision() { return std::numeric_limits<ld>::digits >= 64; }

// d^2 - z^2 (m^2) at sample n, d = cp (delay + n dt): the products are exact
// in binary128, so only the final rounding to long double remains.
inline ld heard_radius2(double delay, int n, double dt, double z, double cp) {
  typedef __float128 quad;
  const quad T = (quad)delay + (quad)n * (quad)dt;                   // us
  const quad D = (quad)cp * T, H = (quad)1000 * (quad)std::fabs(z);  // um
  return (ld)((D - H) * (D + H) / (quad)1e12);
}
#else
inline bool have_extended_precision() { return false; }
inline ld heard_radius2(double, int, double, double, double) { return 0; }
#endif

// Marks samples whose value is ill-conditioned: an arc-cosine argument
// within 1e-4 of +-1 or a time within 1e-9 (relative) of a region bound.
// There a one-ulp change of the inputs moves the value by more than the
// tolerance, so those samples say nothing about the evaluation.
struct Conditioning {
  bool ok = true;
  void bound(ld t, ld edge) {
    if (std::fabs(t - edge) <= 1e-9L * edge) ok = false;
  }
  ld acos_of(ld u) {
    if (std::fabs(u) > 1 - 1e-4L) ok = false;
    return u < -1 ? acosl(-1) : (u > 1 ? 0 : acosl(u));
  }
};

// The time of sample n (s), without rounding.
inline ld sample_time(double delay, int n, double dt) { return ((ld)delay + (ld)n * (ld)dt) / 1e6L; }

// plate_exact_sir's formula at sample n; *ok is false when ill-conditioned.
inline ld plate_extended(double x, double y, double z, double a, double b, double dt, int n, double delay,
                         double cp, bool* ok) {
  Conditioning cond;
  const ld X = std::fabs((ld)x) / 1000, Y = std::fabs((ld)y) / 1000, Z = std::fabs((ld)z) / 1000;
  const ld hx = (ld)a / 2000, hy = (ld)b / 2000, c = cp;
  const ld t = sample_time(delay, n, dt), t0 = Z / c;
  const ld nx = std::fabs(hx - X), ny = std::fabs(hy - Y);
  const ld sx = X <= hx ? 1 : -1, sy = Y <= hy ? 1 : -1;
  const ld rect[4][3] = {{nx, ny, sx * sy}, {hx + X, ny, sy}, {hx + X, hy + Y, 1}, {nx, hy + Y, sx}};
  ld h = 0;
  cond.bound(t, t0);
  for (const auto& r : rect) {
    const ld rx = r[0], ry = r[1];
    if (rx == 0 || ry == 0) continue;
    const ld tx = sqrtl(Z * Z + rx * rx) / c, ty = sqrtl(Z * Z + ry * ry) / c;
    const ld tmax = sqrtl(Z * Z + rx * rx + ry * ry) / c;
    cond.bound(t, tx);
    cond.bound(t, ty);
    cond.bound(t, tmax);
    if (t < t0 || t > tmax) continue;
    const ld s = sqrtl(heard_radius2(delay, n, dt, z, cp));
    ld q = c / 4;
    if (t >= tx) q -= c / (2 * acosl(-1)) * cond.acos_of(rx / s);
    if (t >= ty) q -= c / (2 * acosl(-1)) * cond.acos_of(ry / s);
    h += r[2] * q;
  }
  *ok = cond.ok;
  return h;
}

// disc_exact_sir's formula at sample n; *ok is false when ill-conditioned.
inline ld disc_extended(double x, double y, double z, double R, double dt, int n, double delay, double v,
                        double cp, bool* ok) {
  Conditioning cond;
  const ld Z = std::fabs((ld)z) / 1000, Rm = (ld)R / 1000, c = cp;
  const ld rho = sqrtl((ld)x * x + (ld)y * y) / 1000;
  const ld r1 = sqrtl(Z * Z + (Rm - rho) * (Rm - rho)), r2 = sqrtl(Z * Z + (Rm + rho) * (Rm + rho));
  const ld d = c * sample_time(delay, n, dt);
  cond.bound(d, Z);
  cond.bound(d, r1);
  cond.bound(d, r2);
  ld h = 0;
  if (d >= Z && d < r1)
    h = rho < Rm ? v * c : 0;
  else if (d >= r1 && d < r2)
  {
    const ld s2 = heard_radius2(delay, n, dt, z, cp);
    h = v * c / acosl(-1) * cond.acos_of((s2 + rho * rho - Rm * Rm) / (2 * rho * sqrtl(s2)));
  }
  *ok = cond.ok;
  return h;
}

// --- Running integrals ------------------------------------------------------

// Running sum of column * dt.
inline std::vector<double> running_integral(const std::vector<double>& column, double dt) {
  std::vector<double> sum(column.size());
  double s = 0;
  for (size_t n = 0; n < column.size(); ++n) sum[n] = s += column[n] * dt;
  return sum;
}

// The running integral of a response up to the end of each of nt samples of
// width dt centred on delay + n dt, from a kernel sampled M times per
// sample at the midpoints of sub-intervals: kernel(dt_fine, nt_fine,
// delay_fine, column).
template <class Kernel>
std::vector<double> fine_running_integral(Kernel kernel, double dt, int nt, double delay, int M) {
  const double fine = dt / M;
  std::vector<double> column(static_cast<size_t>(nt) * M);
  kernel(fine, nt * M, delay - dt / 2 + fine / 2, column.data());
  std::vector<double> sum(nt);
  double s = 0;
  for (int n = 0; n < nt; ++n) {
    for (int k = 0; k < M; ++k) s += column[static_cast<size_t>(n) * M + k] * fine;
    sum[n] = s;
  }
  return sum;
}

// Largest difference of two running integrals, relative to the final value
// of the first.
inline double running_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0;
  for (size_t n = 0; n < a.size(); ++n) worst = std::fmax(worst, std::fabs(a[n] - b[n]));
  return worst / std::fabs(a.back());
}

}  // namespace exact_reference
