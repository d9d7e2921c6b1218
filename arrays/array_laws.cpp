/*
 * Turns element positions into firing delays and weights, and method texts into law codes. The
 * extent is taken once over the whole set of centres; its maxima then serve as the reference for
 * the focusing and steering delays, and its rmax scales the apodization radius. The laws work on
 * one element at a time from their arguments alone. The text readers look a code up in a table and
 * write their outputs only on a match.
 */
#include "array_laws.h"

#include <cmath>

namespace {
const double mm_per_m_s_in_us = 1000.0;
const double degree = 0.017453292519943295;  // pi / 180
const double pi = 3.141592653589793;
}  // namespace

Point3 element_centre(const double* centres, int Ne, int i) {
  // Widened so that 2 * n + i cannot overflow int. With Ne = 4, element 1 reads indices 1, 5 and
  // 9.
  const long long n = Ne;
  return Point3{centres[i], centres[n + i], centres[2 * n + i]};
}

ArrayExtent array_extent(const double* x, const double* y, int Ne) {
  ArrayExtent e{0.0, 0.0, 0.0};
  if (Ne <= 0) return e;
  e.xmax = std::fabs(x[0]);
  e.ymax = std::fabs(y[0]);
  for (int i = 1; i < Ne; ++i) {
    const double ax = std::fabs(x[i]);
    const double ay = std::fabs(y[i]);
    if (ax > e.xmax) e.xmax = ax;
    if (ay > e.ymax) e.ymax = ay;
  }
  // The two maxima may come from different elements: centres (3, 0) and (0, 4) give rmax 5, though
  // neither lies farther out than 4.
  e.rmax = std::sqrt(e.xmax * e.xmax + e.ymax * e.ymax);
  return e;
}

// For X, Y and XY the delay is the path from the focus to the array's edge minus the element's own
// path, so the outermost element fires first. With X, a = 40, xmax = 30 and cp = 1500, x = 0 gets
// 1000 * (50 - 40) / 1500 = 6.67 us and x = 30 gets 0. cp must not be 0.
double focusing_delay(FocusMethod method, double a, double x, double y, const ArrayExtent& extent, double cp) {
  const double F2 = a * a;
  switch (method) {
    case FocusMethod::X:
      return mm_per_m_s_in_us * (std::sqrt(F2 + extent.xmax * extent.xmax) - std::sqrt(F2 + x * x)) / cp;
    case FocusMethod::Y:
      return mm_per_m_s_in_us * (std::sqrt(F2 + extent.ymax * extent.ymax) - std::sqrt(F2 + y * y)) / cp;
    case FocusMethod::XY:
      return mm_per_m_s_in_us * (std::sqrt(F2 + extent.rmax * extent.rmax) - std::sqrt(F2 + x * x + y * y)) / cp;
    case FocusMethod::XPlusY:
      // Both paths come off the one corner reference, not off the sum of
      // the X and Y references: the delays may be negative.
      return mm_per_m_s_in_us *
             (std::sqrt(F2 + extent.rmax * extent.rmax) - std::sqrt(F2 + x * x) - std::sqrt(F2 + y * y)) / cp;
    case FocusMethod::UserDefined:
      return a;
    default:
      return 0.0;
  }
}

namespace {
// Adding xmax keeps the delay from going negative for theta from 0 to 180; a negative theta gives
// negative delays. With theta = 30, x = xmax = 15 and cp = 1500 it is 1000 * 30 * 0.5 / 1500 = 10
// us.
double steer_x(double theta, double x, const ArrayExtent& e, double cp) {
  return mm_per_m_s_in_us * (x + e.xmax) * std::sin(theta * degree) / cp;
}
double steer_y(double phi, double y, const ArrayExtent& e, double cp) {
  return mm_per_m_s_in_us * (y + e.ymax) * std::sin(phi * degree) / cp;
}
}  // namespace

double steering_delay(SteerMethod method, double theta, double phi, double x, double y,
                      const ArrayExtent& extent, double cp) {
  switch (method) {
    case SteerMethod::X:
      return steer_x(theta, x, extent, cp);
    case SteerMethod::Y:
      return steer_y(phi, y, extent, cp);
    case SteerMethod::XY:
      return steer_x(theta, x, extent, cp) + steer_y(phi, y, extent, cp);
    default:
      return 0.0;
  }
}

double apodization_weight(int apod_switch, ApodMethod method, int i, const double* apod, double x, double y,
                          double rmax, double p) {
  if (apod_switch != ApodOn) return 1.0;
  // Returned before rmax is looked at, so the caller's weight also holds for an element on the
  // axis.
  if (method == ApodMethod::UserDefined) return apod[i];
  double r = std::sqrt(x * x + y * y);
  if (rmax == 0.0) {
    // Every element on the axis: r / rmax counts as 0, not as 0 / 0.
    r = 0.0;
    // Any non-zero value would do, as r is 0: Raised then gives p + 1, the other laws below 1.
    rmax = 1.0;
  }
  switch (method) {
    case ApodMethod::Triangle:
      return 1.0 - r / rmax;
    case ApodMethod::Gauss:
      return std::exp(-p * (r * r) / (rmax * rmax));
    case ApodMethod::Raised:
      // Falls from p + 1 at the centre to p - 1 at rmax, so p = 0.5 gives -0.5 there.
      return p + std::cos(pi * r / rmax);
    case ApodMethod::Simply:
      return 1.0 - (r * r) / (rmax * rmax);
    case ApodMethod::Clamped: {
      const double s = 1.0 - (r * r) / (rmax * rmax);
      return s * s;
    }
    default:
      return 1.0;
  }
}

double point_distance(const Point3& p, const Point3& q) {
  const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return std::sqrt(dy * dy + (dx * dx + dz * dz));
}

void add_samples(const double* src, double* dst, int n) {
  for (int k = 0; k < n; ++k) dst[k] += src[k];
}

// The codes must equal the SteerMethod values, since the reader casts them directly.
const NamedCode steer_method_names[4] = {{"off", 1}, {"x", 2}, {"y", 3}, {"xy", 4}};
const NamedCode apodization_names[7] = {{"off", apod_switch_stays_off}, {"ud", 0},     {"triangle", 1},
                                        {"gauss", 2},                   {"raised", 3}, {"simply", 4},
                                        {"clamped", 5}};
const NamedCode ring_focus_names[3] = {{"off", 1}, {"on", 2}, {"ud", 6}};

namespace {
// No table holds this code: it marks a text that names nothing.
const int no_name = -1000;
}  // namespace

bool focus_method_from_text(const char* text, FocusMethod* method) {
  const int code = code_of_name(focus_method_names, text, no_name);
  if (code == no_name) return false;
  *method = static_cast<FocusMethod>(code);
  return true;
}

bool steer_method_from_text(const char* text, SteerMethod* method) {
  const int code = code_of_name(steer_method_names, text, no_name);
  if (code == no_name) return false;
  *method = static_cast<SteerMethod>(code);
  return true;
}

bool apodization_from_text(const char* text, int* apod_switch, ApodMethod* method) {
  const int code = code_of_name(apodization_names, text, no_name);
  if (code == no_name) return false;
  // "off" is a match with its own negative code, so no_name has to differ from it.
  const bool off = code == apod_switch_stays_off;
  *apod_switch = off ? ApodOff : ApodOn;
  *method = static_cast<ApodMethod>(off ? 0 : code);  // 0 is unused while the switch is off
  return true;
}

bool ring_focus_from_text(const char* text, RingFocus* method) {
  const int code = code_of_name(ring_focus_names, text, no_name);
  if (code == no_name) return false;
  *method = static_cast<RingFocus>(code);
  return true;
}
