// Every SIR family's kernel beside the plain loop of its formula, in one
// run, one thread: built for AVX2 and built with -march=native on the
// machine that runs it (bench/plain_loops.h). Each iteration times the
// kernel and both loops alternately on the same points, so that load from
// other processes hits all three alike. The counters give the rates
// (surface elements per second, M) and the ratios kernel / loop; the label
// names the vector target the element pass was dispatched to. Each family
// also runs with the pass held to AVX2 (/avx2_pass), as on a processor
// without AVX-512.
//   taskset -c 3 build/bench/vesk_bench --benchmark_filter=Family
//
// The workload of the table: 400 points on a 20 x 20 grid 1 mm
// apart, 30 mm in front; 10 mm apertures at dx = dy = 0.05 mm; nt = 1600,
// dt = 0.01 us, window start 18 us, cp 1500 m/s. Disc R 5.6 (about the
// piston's area); focused pistons "xy" at 40 mm; bowl R 5.6, Rc 40; strip
// 10 x 10, R 40; set_plate 64 elements 0.3 x 5 mm at a 0.35 mm pitch,
// focused "x" at 30 mm, on its surface built once per call as its
// plug-ins do (the build timed with it) and point by point
// (/SetPlatePerPoint). The curved kernels are set beside two loops: the
// shell's formulas per element as written (/BowlIn, /TubeIn) and the
// surface built once per call (/...SurfaceOnce); the bowl and tube
// kernels run on their surfaces built once per call as their plug-ins do,
// the build timed with them, and so do the disc, the focused pistons and
// set_plate on theirs (/...PerPoint: the same kernels forming it point by
// point, as a call of one point does). The level is "ignore": a focused or
// curved surface sends a few elements past the window, and their reports
// would be timed. The curved kernels on their surface and set_plate also
// time vesk_plate's kernel on the same points (vs_plate: their rate per
// surface element over the plate's).
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "arrays/array_laws.h"
#include "arrays/array_surface.h"
#include "arrays/set_plate_sir.h"
#include "plain_loops.h"
#include "runtime/error_level.h"
#include "sir/bowl_sir.h"
#include "sir/disc_chord.h"
#include "sir/disc_focus_sir.h"
#include "sir/disc_sir.h"
#include "sir/element_pass_hwy.h"
#include "sir/flat_surface.h"
#include "sir/focus_method.h"
#include "sir/piston_focus_delay.h"
#include "sir/plate_focus_sir.h"
#include "sir/plate_sir.h"
#include "sir/tube_sir.h"

namespace {

const double side = 10, disc_R = 5.6, step = 0.05, focus_F = 40, bowl_R = 5.6, bowl_Rc = 40, tube_R = 40;
const PlainWindow window{0.01, 18.0, 1500.0, 1600};
const int grid = 20;

struct Surface {
  std::vector<double> xs, ys, amplitude, extra;
  std::vector<double> zs, nx, ny, nz;  // curved surfaces built once
  PlainSurface plain(double v_dA) const {
    auto data = [](const std::vector<double>& v) { return v.empty() ? nullptr : v.data(); };
    return PlainSurface{xs.data(), ys.data(), data(amplitude), data(extra), data(zs),
                        data(nx),  data(ny),  data(nz),        xs.size(),   v_dA};
  }
};

Surface plate_surface() {
  Surface s;
  for (double y = -side / 2 + step / 2; y <= side / 2; y += step)
    for (double x = -side / 2 + step / 2; x <= side / 2; x += step) {
      s.xs.push_back(x);
      s.ys.push_back(y);
    }
  return s;
}

Surface disc_surface(double R) {
  Surface s;
  for (double y = -R + step / 2; y <= R; y += step) {
    double lo, hi;
    disc_chord_limits(y, R, 0.0, 0.0, &lo, &hi);
    for (double x = lo + step / 2; x <= hi; x += step) {
      s.xs.push_back(x);
      s.ys.push_back(y);
    }
  }
  return s;
}

// The focusing delays of the law, formed once: the loop only reads them.
Surface focused(Surface s, double Lx, double Ly, double Lxy) {
  for (size_t e = 0; e < s.xs.size(); ++e) {
    double d;
    piston_focus_delay(focus_code(FocusMethod::XY), focus_F, s.xs[e], s.ys[e], Lx, Ly, Lxy, window.cp, &d);
    s.extra.push_back(d);
  }
  return s;
}

Surface tube_surface(double* h, double* dA) {
  double theta, dphi;
  tube_angles(side, tube_R, step, h, &theta, &dphi);
  *dA = tube_R * step * dphi;
  Surface s;
  for (double phi = -theta + dphi / 2; phi <= theta; phi += dphi)
    for (double x = -side / 2 + step / 2; x <= side / 2; x += step) {
      s.xs.push_back(x);
      s.ys.push_back(tube_R * std::sin(phi));
    }
  return s;
}

// The bowl built once: each element's height, facing normal and area (the
// two triangles of its corners), as a plain programmer would keep them.
Surface bowl_built_once() {
  Surface s = disc_surface(bowl_R);
  const double d = step, Rc = bowl_Rc;
  for (size_t e = 0; e < s.xs.size(); ++e) {
    const double X = s.xs[e], Y = s.ys[e];
    const double Z0 = Rc - std::sqrt(Rc * Rc - X * X - Y * Y), Z1 = Rc - std::sqrt(Rc * Rc - (X + d) * (X + d) - Y * Y);
    const double Z2 = Rc - std::sqrt(Rc * Rc - X * X - (Y + d) * (Y + d));
    const double Z3 = Rc - std::sqrt(Rc * Rc - (X + d) * (X + d) - (Y + d) * (Y + d));
    const double d2 = d * d, d4 = d2 * d2;
    s.amplitude.push_back(0.5 * std::sqrt((d4 + d2 * ((Z1 - Z0) * (Z1 - Z0))) + d2 * ((Z2 - Z0) * (Z2 - Z0))) +
                          0.5 * std::sqrt((d4 + d2 * ((Z3 - Z2) * (Z3 - Z2))) + d2 * ((Z3 - Z1) * (Z3 - Z1))));
    s.zs.push_back(Z0);
    s.nx.push_back(-X);
    s.ny.push_back(-Y);
    s.nz.push_back(Rc - Z0);
  }
  return s;
}

// The convex bowl on the same grid: heights -Z, normals away from the
// centre (0, 0, -Rc).
Surface bowl_out_built_once() {
  Surface s = bowl_built_once();
  for (size_t e = 0; e < s.xs.size(); ++e) {
    s.zs[e] = -s.zs[e];
    s.nx[e] = -s.nx[e];
    s.ny[e] = -s.ny[e];
  }
  return s;
}

// The strip built once: heights, facing normals, the shared area.
Surface tube_built_once() {
  double h, dA;
  Surface s = tube_surface(&h, &dA);
  for (size_t e = 0; e < s.xs.size(); ++e) {
    const double Y = s.ys[e], zs = tube_R - std::sqrt(tube_R * tube_R - Y * Y);
    s.amplitude.push_back(dA);
    s.zs.push_back(zs);
    s.nx.push_back(0.0);
    s.ny.push_back(-Y);
    s.nz.push_back(tube_R - zs);
  }
  return s;
}

// The probe: 64 elements, their surface elements with the element's
// focusing delay (and weight 1).
const int probe_Ne = 64;
const double probe_a = 0.3, probe_b = 5, probe_pitch = 0.35, probe_F = 30;

std::vector<double> probe_centres() {
  std::vector<double> c(3 * probe_Ne, 0.0);
  for (int i = 0; i < probe_Ne; ++i) c[i] = (i - (probe_Ne - 1) / 2.0) * probe_pitch;
  return c;
}

Surface probe_surface(const std::vector<double>& centres) {
  Surface s;
  const ArrayExtent extent = array_extent(centres.data(), centres.data() + probe_Ne, probe_Ne);
  for (int j = 0; j < probe_Ne; ++j) {
    const double xc = centres[j];
    const double d = focusing_delay(FocusMethod::X, probe_F, xc, 0, extent, window.cp);
    for (double y = -probe_b / 2 + step / 2; y <= probe_b / 2; y += step)
      for (double x = (xc - probe_a / 2) + step / 2; x <= xc + probe_a / 2; x += step) {
        s.xs.push_back(x);
        s.ys.push_back(y);
        s.amplitude.push_back(step * step);
        s.extra.push_back(d);
      }
  }
  return s;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct NoSetup {
  void operator()() const {}
};

// Times the kernel and the two loops alternately over the grid's points.
// kernel(x, y, z, column) and loop(ns, x, y, z, column) compute one point;
// setup() is what the plug-in does once per call before its points (a
// surface built once), timed with the kernel. With with_plate, vesk_plate's
// kernel runs on the same points in each iteration too, and vs_plate is
// the kernel's rate per surface element over the plate's.
template <class Kernel, class AvxLoop, class NativeLoop, class Setup = NoSetup>
void side_by_side(benchmark::State& state, size_t elements, const Kernel& kernel, const AvxLoop& avx2_loop,
                  const NativeLoop& native_loop, const Setup& setup = Setup(), bool with_plate = false) {
  const bool avx2_pass = state.range(0) != 0;
  if (avx2_pass) {
    if ((hwy::SupportedTargets() & HWY_AVX2) == 0) {
      state.SkipWithError("this processor has no AVX2");
      return;
    }
    hwy::SetSupportedTargetsForTest(HWY_AVX2);
  }
  std::vector<double> column(static_cast<size_t>(window.nt));
  double kernel_time = 0, avx2_time = 0, native_time = 0, plate_time = 0;
  const double plate_elements = (side / step) * (side / step);
  long outside = 0;
  const bool have_avx2 = plain_avx2_built() && (hwy::SupportedTargets() & HWY_AVX2) != 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    setup();
    for (int i = 0; i < grid; ++i)
      for (int j = 0; j < grid; ++j) kernel(-9.5 + i, -9.5 + j, 30.0, column.data());
    benchmark::DoNotOptimize(column.data());
    const double t = seconds_since(t0);
    kernel_time += t;
    state.SetIterationTime(t);
    if (have_avx2) {
      t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) outside += avx2_loop(-9.5 + i, -9.5 + j, 30.0, column.data());
      benchmark::DoNotOptimize(column.data());
      avx2_time += seconds_since(t0);
    }
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < grid; ++i)
      for (int j = 0; j < grid; ++j) outside += native_loop(-9.5 + i, -9.5 + j, 30.0, column.data());
    benchmark::DoNotOptimize(column.data());
    native_time += seconds_since(t0);
    if (with_plate) {
      t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j)
          plate_sir(-9.5 + i, -9.5 + j, 30.0, side, side, step, step, window.dt, window.nt, window.delay, 1, window.cp,
                    0, column.data(), Ignore);
      benchmark::DoNotOptimize(column.data());
      plate_time += seconds_since(t0);
    }
  }
  const double n = static_cast<double>(state.iterations()) * grid * grid * static_cast<double>(elements);
  state.SetItemsProcessed(static_cast<int64_t>(n));
  state.counters["kernel_Mel/s"] = n / kernel_time / 1e6;
  state.counters["native_Mel/s"] = n / native_time / 1e6;
  state.counters["vs_native"] = native_time / kernel_time;
  if (have_avx2) {
    state.counters["avx2_Mel/s"] = n / avx2_time / 1e6;
    state.counters["vs_avx2"] = avx2_time / kernel_time;
  }
  if (with_plate) state.counters["vs_plate"] = (n / kernel_time) / (n / elements * plate_elements / plate_time);
  state.counters["outside"] = static_cast<double>(outside);
  state.SetLabel(std::string("pass ") + element_pass_target_name());
  if (avx2_pass) hwy::SetSupportedTargetsForTest(0);
}

void BM_FamilyPlate(benchmark::State& state) {
  static const Surface s = plate_surface();
  const PlainSurface p = s.plain(step * step);
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        plate_sir(x, y, z, side, side, step, step, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); });
}

// The flat pistons' surface as their plug-ins build it once per call: its
// memory taken once, the surface built again for every call (setup).
struct FlatCall {
  FlatGrid grid;
  std::vector<double> memory;
  const FlatSurface* surface = nullptr;
  explicit FlatCall(const FlatGrid& g)
      : grid(g), memory(flat_surface_bytes(g, size_t(256) << 20) / sizeof(double) + 1) {}
  void build() { surface = flat_surface_build(memory.data(), grid); }
  void point(double x, double y, double z, double* c) const {
    flat_surface_sir(surface, x, y, z, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
  }
};

void BM_FamilyDisc(benchmark::State& state) {
  static const Surface s = disc_surface(disc_R);
  const PlainSurface p = s.plain(step * step);
  FlatCall call(FlatGrid{FlatGridKind::Disc, disc_R, 0, step, step, focus_code(FocusMethod::Off), 0, window.cp});
  side_by_side(
      state, s.xs.size(), [&](double x, double y, double z, double* c) { call.point(x, y, z, c); },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); },
      [&] { call.build(); });
}

void BM_FamilyFocusedPlate(benchmark::State& state) {
  static const Surface s = focused(plate_surface(), side, side, std::sqrt(side * side + side * side));
  const PlainSurface p = s.plain(step * step);
  FlatCall call(FlatGrid{FlatGridKind::Plate, side, side, step, step, focus_code(FocusMethod::XY), focus_F, window.cp});
  side_by_side(
      state, s.xs.size(), [&](double x, double y, double z, double* c) { call.point(x, y, z, c); },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); },
      [&] { call.build(); });
}

void BM_FamilyFocusedDisc(benchmark::State& state) {
  static const Surface s = focused(disc_surface(disc_R), disc_R, disc_R, disc_R);
  const PlainSurface p = s.plain(step * step);
  FlatCall call(FlatGrid{FlatGridKind::Disc, disc_R, 0, step, step, focus_code(FocusMethod::XY), focus_F, window.cp});
  side_by_side(
      state, s.xs.size(), [&](double x, double y, double z, double* c) { call.point(x, y, z, c); },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); },
      [&] { call.build(); });
}

// The disc and the focused pistons forming their surface point by point
// (what a call of one point does): the gain of the surface built once.
void BM_FamilyDiscPerPoint(benchmark::State& state) {
  static const Surface s = disc_surface(disc_R);
  const PlainSurface p = s.plain(step * step);
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        disc_sir(x, y, z, disc_R, step, step, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); });
}

void BM_FamilyFocusedPlatePerPoint(benchmark::State& state) {
  static const Surface s = focused(plate_surface(), side, side, std::sqrt(side * side + side * side));
  const PlainSurface p = s.plain(step * step);
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        plate_focus_sir(x, y, z, side, side, step, step, window.dt, window.nt, window.delay, 1, window.cp, 0,
                        focus_code(FocusMethod::XY), focus_F, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); });
}

void BM_FamilyFocusedDiscPerPoint(benchmark::State& state) {
  static const Surface s = focused(disc_surface(disc_R), disc_R, disc_R, disc_R);
  const PlainSurface p = s.plain(step * step);
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        disc_focus_sir(x, y, z, disc_R, step, step, window.dt, window.nt, window.delay, 1, window.cp, 0,
                       focus_code(FocusMethod::XY), focus_F, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); });
}

// The bowl's surface as the plug-in builds it once per call: its memory
// taken once, the surface built again for every call (setup).
struct BowlCall {
  std::vector<double> memory;
  const BowlSurface* surface = nullptr;
  BowlCall() : memory(bowl_surface_bytes(bowl_R, bowl_Rc, step, step, size_t(256) << 20) / sizeof(double) + 1) {}
  void build() { surface = bowl_surface_build(memory.data(), bowl_R, bowl_Rc, step, step); }
};

// The strip's rows as its plug-ins build them once per call (setup), and
// the concave tube kernel on them, timed in two benches below.
struct TubeCall {
  std::vector<double> memory;
  const TubeSurface* surface = nullptr;
  TubeCall() : memory(tube_surface_bytes(side, side, tube_R, step, step, size_t(256) << 20) / sizeof(double) + 1) {}
  void build() { surface = tube_surface_build(memory.data(), side, side, tube_R, step, step); }
  void operator()(double x, double y, double z, double* c) const {
    tube_in_sir_on(surface, x, y, z, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
  }
};

void BM_FamilyBowlIn(benchmark::State& state) {
  static const Surface s = disc_surface(bowl_R);  // the bowl's centres are the disc's (its projection)
  const PlainSurface p = s.plain(1.0);
  BowlCall call;
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        bowl_in_sir_on(call.surface, x, y, z, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
      },
      [&](double x, double y, double z, double* c) {
        return plain_avx2::bowl(p, bowl_R, bowl_Rc, step, x, y, z, window, c);
      },
      [&](double x, double y, double z, double* c) {
        return plain_native::bowl(p, bowl_R, bowl_Rc, step, x, y, z, window, c);
      },
      [&] { call.build(); });
}

void BM_FamilyTubeIn(benchmark::State& state) {
  static double h, dA;
  static const Surface s = tube_surface(&h, &dA);
  const PlainSurface p = s.plain(1.0);
  TubeCall call;
  side_by_side(
      state, s.xs.size(), [&](double x, double y, double z, double* c) { call(x, y, z, c); },
      [&](double x, double y, double z, double* c) { return plain_avx2::tube(p, tube_R, h, dA, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::tube(p, tube_R, h, dA, x, y, z, window, c); },
      [&] { call.build(); });
}

// The curved kernels beside the plain loop over their surface built once
// per call (the loop then forms per element and point only distance,
// facing, weight and sample); a bowl on its surface is bowl_in_sir_on or
// bowl_out_sir_on.
template <class Kernel>
void bowl_surface_once(benchmark::State& state, const Surface& s, const Kernel& on) {
  const PlainSurface p = s.plain(1.0);
  BowlCall call;
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        on(call.surface, x, y, z, window.dt, window.nt, window.delay, 1, window.cp, 0, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::shell(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::shell(p, x, y, z, window, c); },
      [&] { call.build(); }, true);
}

void BM_FamilyBowlInSurfaceOnce(benchmark::State& state) {
  static const Surface s = bowl_built_once();
  bowl_surface_once(state, s, bowl_in_sir_on);
}

void BM_FamilyBowlOutSurfaceOnce(benchmark::State& state) {
  static const Surface s = bowl_out_built_once();
  bowl_surface_once(state, s, bowl_out_sir_on);
}

void BM_FamilyTubeInSurfaceOnce(benchmark::State& state) {
  static const Surface s = tube_built_once();
  const PlainSurface p = s.plain(1.0);
  TubeCall call;
  side_by_side(
      state, s.xs.size(), [&](double x, double y, double z, double* c) { call(x, y, z, c); },
      [&](double x, double y, double z, double* c) { return plain_avx2::shell(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::shell(p, x, y, z, window, c); },
      [&] { call.build(); }, true);
}

const std::vector<double>& probe_centres_once() {
  static const std::vector<double> centres = probe_centres();
  return centres;
}
const ArrayDrive probe_drive{
    probe_Ne, probe_centres_once().data(), FocusMethod::X, probe_F, nullptr, SteerMethod::Off, 0, 0,
    ApodOff,  ApodMethod::UserDefined,     nullptr,        0};

// The probe's surface as its plug-ins build it once per call: the memory
// taken once, the surface built again for every call (setup).
struct ArrayCall {
  ArrayGeometry g{ArrayShape::Plate, probe_a, probe_b, 0.0, step, step, 1.0, window.cp, &probe_drive};
  std::vector<double> memory;
  const ArraySurface* surface = nullptr;
  ArrayCall() : memory(array_surface_bytes(g, size_t(256) << 20) / sizeof(double) + 1) {}
  void build() { surface = array_surface_build(memory.data(), g); }
};

void BM_FamilySetPlate(benchmark::State& state) {
  static const Surface s = probe_surface(probe_centres_once());
  const PlainSurface p = s.plain(step * step);
  ArrayCall call;
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        array_sir_on(call.surface, x, y, z, window.dt, window.nt, window.delay, window.cp, 0, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); },
      [&] { call.build(); }, true);
}

// The probe's kernel forming its surface point by point (a call of one
// point, or one past the memory cap).
void BM_FamilySetPlatePerPoint(benchmark::State& state) {
  static const Surface s = probe_surface(probe_centres_once());
  const PlainSurface p = s.plain(step * step);
  side_by_side(
      state, s.xs.size(),
      [&](double x, double y, double z, double* c) {
        set_plate_sir(x, y, z, probe_a, probe_b, step, step, window.dt, window.nt, window.delay, 1, window.cp, 0,
                      &probe_drive, c, Ignore);
      },
      [&](double x, double y, double z, double* c) { return plain_avx2::flat(p, x, y, z, window, c); },
      [&](double x, double y, double z, double* c) { return plain_native::flat(p, x, y, z, window, c); });
}

#define VESK_FAMILY(name) \
  BENCHMARK(name)->ArgName("avx2_pass")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
VESK_FAMILY(BM_FamilyPlate);
VESK_FAMILY(BM_FamilyDisc);
VESK_FAMILY(BM_FamilyFocusedPlate);
VESK_FAMILY(BM_FamilyFocusedDisc);
VESK_FAMILY(BM_FamilyDiscPerPoint);
VESK_FAMILY(BM_FamilyFocusedPlatePerPoint);
VESK_FAMILY(BM_FamilyFocusedDiscPerPoint);
VESK_FAMILY(BM_FamilyBowlIn);
VESK_FAMILY(BM_FamilyTubeIn);
VESK_FAMILY(BM_FamilyBowlInSurfaceOnce);
VESK_FAMILY(BM_FamilyBowlOutSurfaceOnce);
VESK_FAMILY(BM_FamilyTubeInSurfaceOnce);
VESK_FAMILY(BM_FamilySetPlate);
VESK_FAMILY(BM_FamilySetPlatePerPoint);

}  // namespace
