/*
 * Computes an annular array's response at one point from the responses of full discs. rings_sir
 * fills one column per radius, either by walking the disc (ring_disc_sir) or from a prebuilt
 * surface (ring_disc_sir_on), then subtracts inner from outer disc, and adds each ring to the
 * output with the weight and delay from ring_law. Discs are computed with weight 1, since one disc
 * column knows nothing of its ring's law. The output is cleared first and gets ring contributions
 * only after the disc loop has finished.
 */
#include "set_rings_sir.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/error_level.h"
#include "runtime/interrupt.h"
#include "array_surface.h"
#include "element_rows.h"
#include "ring_disc_terms.h"
#include "sir/element_core.h"

int ring_disc_sir(double x, double y, double z, double R, double dx, double dy, double dt, int nt, double delay,
                  double v, double cp, double alpha, double w, double* matrix, int j, int level) {
  ElementSink sink;
  double* column = matrix + static_cast<size_t>(j) * static_cast<size_t>(nt);
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const ElementTerms terms = ring_disc_terms(z, (w * v) * (dx * dy));  // rows packed
  PackedRows rows = packed_rows(&sink, &chunk, &terms);
  bool going = true;
  for (double yr = dy / 2 - R; going && yr <= R; yr += dy) {
    if (!element_sink_watch(&sink)) break;
    const double half_chord = std::sqrt(R * R - yr * yr);
    const double ry = y - yr;
    const double ry2 = ry * ry;
    going = push_flat_row(&rows, x, dx / 2 - half_chord, dx, half_chord, ry2);
  }
  // When push_flat_row has returned false the point is over and its chunk was already passed;
  // otherwise the last partial chunk still has to go through.
  if (going) flush_rows(&rows);
  return element_sink_end(&sink);
}

void add_shifted(const double* g, double w, double s, double* output, int nt) {
  // A shift that is not a number, or moves everything past either end,
  // leaves nothing in the window; only then is it turned into an int.
  if (!(s > -static_cast<double>(nt) && s < static_cast<double>(nt))) return;
  const int shift = static_cast<int>(s);
  const int first = shift > 0 ? shift : 0;
  // Both bounds keep k - shift inside g. With nt = 5, a shift of 2 adds g[0..2] to output[2..4],
  // and a shift of -2 adds g[2..4] to output[0..2].
  const int end = shift < 0 ? nt + shift : nt;
  for (int k = first; k < end; ++k) output[k] += w * g[k - shift];
}

RingLaw ring_law(const RingDrive* drive, int i, double cp) {
  const double* r = drive->radii;
  const int Ne = (drive->Nr + 1) / 2;
  const double rho_max = Ne == 1 ? r[0] / 2 : (r[2 * Ne - 3] + r[2 * Ne - 2]) / 2;
  const double F2 = drive->F * drive->F;
  const double rho = i == 0 ? r[0] / 2 : (r[2 * i - 1] + r[2 * i]) / 2;
  // Caller's delays, when present, take precedence over the focus setting.
  const RingFocus focus = drive->focus_delays ? RingFocus::UserDefined : drive->focus;
  double D = 0.0;
  // Delays are relative to the last element, which gets 0, while inner ones wait longer. Radii 1,
  // 2, 3 with F = 10 and cp = 1500 give rho_max = 2.5 and rho_0 = 0.5, so D = 1000 * (10.3078 -
  // 10.0125) / 1500 = 0.197 us for element 0.
  if (focus == RingFocus::On)
    D = 1000 * (std::sqrt(F2 + rho_max * rho_max) - std::sqrt(F2 + rho * rho)) / cp;
  else if (focus == RingFocus::UserDefined)
    D = drive->focus_delays[i];
  const double w =
      apodization_weight(drive->apod_switch, drive->apod, i, drive->apod_weights, rho, 0.0, rho_max, drive->p);
  return RingLaw{D, w};
}

namespace {

// surface: the discs built once per call, or null: walked here.
int rings_sir(const ArraySurface* surface, double x, double y, double z, double dx, double dy, double dt, int nt,
              double delay, double v, double cp, double alpha, const RingDrive* drive, double* column, int level) {
  const int Nr = drive->Nr;
  const double* r = drive->radii;
  for (int k = 0; k < nt; ++k) column[k] = 0.0;
  const size_t n = static_cast<size_t>(nt) * static_cast<size_t>(Nr);
  // Zeroed memory matters: the column of an absent central disc is skipped below and must read as
  // no response. A null pointer counts as a failure only when n > 0.
  double* discs = n > 0 ? static_cast<double*>(std::calloc(n, sizeof(double))) : nullptr;
  if (n > 0 && discs == nullptr) {
    for (int k = 0; k < nt; ++k) column[k] = std::numeric_limits<double>::quiet_NaN();
    return 0;
  }
  int status = 0;
  for (int j = 0; j < Nr; ++j) {
    if (j == 0 && r[0] == 0) continue;  // no central disc: column 0 stays 0
    const int result = surface != nullptr
                           ? ring_disc_sir_on(surface, j, x, y, z, dt, nt, delay, cp, alpha, discs, level)
                           : ring_disc_sir(x, y, z, r[j], dx, dy, dt, nt, delay, v, cp, alpha, 1.0, discs, j, level);
    if (result != 0) status = result;
    // Stopping here leaves column at the zeros set above, as no ring has been added yet.
    if (result == Stop || result == ParallelStop || (computing.load() != 0 && !keep_running())) {
      std::free(discs);
      return status;
    }
  }
  const int Ne = (Nr + 1) / 2;
  if (Ne > 0) {
    // At least one double is requested, because malloc(0) may return null and would then look like
    // a failed allocation.
    double* g = static_cast<double*>(std::malloc(static_cast<size_t>(nt > 0 ? nt : 1) * sizeof(double)));
    if (g == nullptr) {
      for (int k = 0; k < nt; ++k) column[k] = std::numeric_limits<double>::quiet_NaN();
      std::free(discs);
      return 0;
    }
    for (int i = 0; i < Ne; ++i) {
      const RingLaw law = ring_law(drive, i, cp);
      const double* outer = discs + static_cast<size_t>(i == 0 ? 0 : 2 * i) * nt;
      if (i == 0) {
        for (int k = 0; k < nt; ++k) g[k] = outer[k];
      } else {
        const double* inner = discs + static_cast<size_t>(2 * i - 1) * nt;
        for (int k = 0; k < nt; ++k) g[k] = outer[k] - inner[k];
      }
      // The added 1 applies even without focusing, so D = 0 moves the response one sample. With D
      // = 0.197 and dt = 0.05, trunc(3.94) + 1 gives 4 samples.
      add_shifted(g, law.w, std::trunc(law.D / dt) + 1, column, nt);
    }
    std::free(g);
  }
  std::free(discs);
  return status;
}

}  // namespace

int set_rings_sir(double x, double y, double z, double dx, double dy, double dt, int nt, double delay, double v,
                  double cp, double alpha, const RingDrive* drive, double* column, int level) {
  return rings_sir(nullptr, x, y, z, dx, dy, dt, nt, delay, v, cp, alpha, drive, column, level);
}

int set_rings_sir_on(const ArraySurface* surface, double x, double y, double z, double dt, int nt, double delay,
                     double cp, double alpha, const RingDrive* drive, double* column, int level) {
  // The zeros stand in for dx, dy and v, which are read only when a disc is walked without a
  // surface.
  return rings_sir(surface, x, y, z, 0.0, 0.0, dt, nt, delay, 0.0, cp, alpha, drive, column, level);
}
