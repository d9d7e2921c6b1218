// The array surface built once per call, and the array kernels on it. The
// walks below are the per-point kernels' own loops (set_plate_sir.cpp,
// set_disc_sir.cpp, set_tube_sir.cpp), with their expressions as written
// there, so that the centres are the same doubles; the per-point fills are
// those kernels' terms with the walk read instead of carried.
#include "array_surface.h"

#include <cmath>

#include "ring_disc_terms.h"
#include "sir/tube_facing.h"
#include "tube_array_element.h"

namespace {

bool is_tube(ArrayShape s) { return s == ArrayShape::TubeIn || s == ArrayShape::TubeOut; }

// The strip's depth h, half-angle theta and row step dphi (set_tube_sir.cpp).
struct TubeAngles {
  double h, theta, dphi;
};
TubeAngles tube_array_angles(const ArrayGeometry& g) {
  const double R = g.R, b = g.b;
  const double h = R - std::sqrt(R * R - (b / 2) * (b / 2));
  return TubeAngles{h, std::atan((b / 2) / (R - h)), std::asin(g.dy / R)};
}

// The element's weight numerator, as its per-point kernel forms it.
double element_amplitude(const ArrayGeometry& g, const TubeAngles& t, const ArrayElement& e) {
  if (is_tube(g.shape)) return (e.weight * g.v) * (g.R * g.dx * t.dphi);
  return (e.weight * g.v) * (g.dx * g.dy);
}

// The rows of array element c in its kernel's order: row(y, x_first,
// x_last) for each, the elements of a row at x = x_first, x += dx while
// x <= x_last. row returns false to end the walk; so does this.
template <class Row>
bool for_each_row(const ArrayGeometry& g, const TubeAngles& t, const Point3& c, const Row& row) {
  switch (g.shape) {
    case ArrayShape::Plate: {
      const double x_first = (c.x - g.a / 2) + g.dx / 2, x_last = c.x + g.a / 2;
      for (double y = (c.y - g.b / 2) + g.dy / 2; y <= c.y + g.b / 2; y += g.dy)
        if (!row(y, x_first, x_last)) return false;
      return true;
    }
    case ArrayShape::Disc:
      for (double y = (c.y - g.R) + g.dy / 2; y <= c.y + g.R; y += g.dy) {
        const double half_chord = std::sqrt(g.R * g.R - (y - c.y) * (y - c.y));
        if (!row(y, (c.x - half_chord) + g.dx / 2, c.x + half_chord)) return false;
      }
      return true;
    case ArrayShape::TubeIn:
    case ArrayShape::TubeOut: {
      const double x_first = (c.x - g.a / 2) + g.dx / 2, x_last = c.x + g.a / 2;
      for (double phi = -t.theta + t.dphi / 2; phi <= t.theta; phi += t.dphi)
        if (!row(g.R * std::sin(phi), x_first, x_last)) return false;
      return true;
    }
    case ArrayShape::Rings:
      break;  // for_each_disc_row
  }
  return true;
}

// The rows of the rings' disc of radius R, centred on the origin
// (ring_disc_sir in set_rings_sir.cpp).
template <class Row>
bool for_each_disc_row(double R, double dx, double dy, const Row& row) {
  for (double yr = dy / 2 - R; yr <= R; yr += dy) {
    const double half_chord = std::sqrt(R * R - yr * yr);
    if (!row(yr, dx / 2 - half_chord, half_chord)) return false;
  }
  return true;
}

// Element j's rows, whatever the shape.
template <class Row>
bool for_each_element_row(const ArrayGeometry& g, const TubeAngles& t, int j, const Row& row) {
  if (g.shape == ArrayShape::Rings) return for_each_disc_row(g.radii[j], g.dx, g.dy, row);
  return for_each_row(g, t, element_centre(g.drive->centres, g.drive->Ne, j), row);
}

int elements_of(const ArrayGeometry& g) { return g.shape == ArrayShape::Rings ? g.Nr : g.drive->Ne; }

size_t round_up(size_t bytes) { return (bytes + 63) / 64 * 64; }

size_t layout_bytes(bool tube, size_t Ne, size_t elements) {
  return round_up(sizeof(ArraySurface)) + 3 * round_up(Ne * sizeof(double)) + round_up((Ne + 1) * sizeof(long)) +
         (tube ? 4 : 2) * round_up(elements * sizeof(double));
}

// ---- The kernels on the surface ---------------------------------------------

// The cylindrical elements' chunk: r and (w v dA) s per surface element
// (tube_array_element.h's distance and facing, the element's zc, R and
// depth test already in zs and nz).
template <bool Convex>
__attribute__((always_inline)) inline void tube_fill(const ArraySurface& s, long f, const Point3& p, double wvdA,
                                                     bool depth_hidden, ElementChunk* c, int n) {
  const double* xs = s.xs + f;
  const double* ys_of = s.ys + f;
  const double* zs_of = s.zs + f;
  const double* nz_of = s.nz + f;
  const double x = p.x, y = p.y, z = p.z, R = s.R;
  for (int e = 0; e < n; ++e) {
    const double ys = ys_of[e], zs = zs_of[e];
    const double d = Convex ? std::sqrt(((x - xs[e]) * (x - xs[e]) + (y - ys) * (y - ys)) + (z - zs) * (z - zs))
                            : std::sqrt(((y - ys) * (y - ys) + (x - xs[e]) * (x - xs[e])) + (z - zs) * (z - zs));
    const double numerator = Convex ? ys * (y - ys) + nz_of[e] * (z - zs) : -(ys * (y - ys) + nz_of[e] * (z - zs));
    const double facing = numerator / (R * d);
    const bool hidden = facing < 0 || depth_hidden;
    c->t1[e] = d;
    c->amplitude[e] = wvdA * (hidden ? 0.0 : 1.0);
  }
}

template <bool Convex>
void tube_fill_baseline(const ArraySurface& s, long f, const Point3& p, double wvdA, bool depth_hidden, ElementChunk* c,
                        int n) {
  tube_fill<Convex>(s, f, p, wvdA, depth_hidden, c, n);
}
#if defined(__x86_64__) || defined(__i386__)
template <bool Convex>
__attribute__((target("avx2"))) void tube_fill_avx2(const ArraySurface& s, long f, const Point3& p, double wvdA,
                                                    bool depth_hidden, ElementChunk* c, int n) {
  tube_fill<Convex>(s, f, p, wvdA, depth_hidden, c, n);
}
#endif

// One array element's surface elements, chunk by chunk as the packed rows
// passed them (full chunks across row ends, the rest at the element's end).
template <ArrayShape Shape>
void element_on(const ArraySurface& s, int j, const Point3& p, bool avx2, ElementSink* sink, ElementChunk* chunk) {
  const bool tube = Shape == ArrayShape::TubeIn || Shape == ArrayShape::TubeOut;
  const double dz = p.z - s.zc[j];
  ElementTerms terms{ElementDistance::ElementThird,
                     ElementAmplitude::Shared,
                     ElementExtraDelay::Shared,
                     dz * dz,
                     0.0,
                     s.amplitude[j],
                     s.td[j]};
  if (tube)
    terms = ElementTerms{
        ElementDistance::Given, ElementAmplitude::PerElement, ElementExtraDelay::Shared, 0.0, 0.0, 0.0, s.td[j]};
  if (!tube) {  // the flat elements' terms formed inside the pass, from the stored centres
    const StoredElements stored{s.xs + s.first[j], s.ys + s.first[j], s.first[j + 1] - s.first[j]};
    add_stored_elements(sink, chunk, stored, p.x, p.y, terms);
    return;
  }
  const bool depth_hidden = Shape == ArrayShape::TubeIn && outside_concave_tube(s.zc[j], s.R, s.h, p.y, p.z);
  const long end = s.first[j + 1];
  for (long f = s.first[j]; f < end;) {
    const int n = end - f < element_chunk ? static_cast<int>(end - f) : static_cast<int>(element_chunk);
#if defined(__x86_64__) || defined(__i386__)
    if (avx2) {
      if (Shape == ArrayShape::TubeIn)
        tube_fill_avx2<false>(s, f, p, s.amplitude[j], depth_hidden, chunk, n);
      else
        tube_fill_avx2<true>(s, f, p, s.amplitude[j], depth_hidden, chunk, n);
    } else
#endif
    {
      (void)avx2;
      if (Shape == ArrayShape::TubeIn)
        tube_fill_baseline<false>(s, f, p, s.amplitude[j], depth_hidden, chunk, n);
      else
        tube_fill_baseline<true>(s, f, p, s.amplitude[j], depth_hidden, chunk, n);
    }
    element_pass(sink, chunk, n, terms);
    f += n;
    if (element_point_ends(sink) || !element_sink_watch(sink)) return;
  }
}

// array_sir's element loop over the surface's elements.
template <ArrayShape Shape>
int array_on(const ArraySurface* s, const Point3& p, double dt, int nt, double delay, double cp, double alpha,
             double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const bool avx2 = element_pass_avx2();
  for (int j = 0; j < s->Ne; ++j) {
    if (!element_sink_watch(&sink)) break;
    element_on<Shape>(*s, j, p, avx2, &sink, &chunk);
    if (sink.interrupted || (sink.stopped && sink.status == Stop)) break;
    element_sink_resume(&sink);  // ParallelStop ends only this element
  }
  return element_sink_end(&sink);
}

}  // namespace

size_t array_surface_bytes(const ArrayGeometry& g, size_t cap) {
  const int Ne = elements_of(g);
  const bool tube = is_tube(g.shape);
  const TubeAngles t = tube ? tube_array_angles(g) : TubeAngles{0, 0, 0};
  const size_t per_element = (tube ? 4 : 2) * sizeof(double);
  // The per-element laws alone past the cap: no walk.
  if (layout_bytes(tube, static_cast<size_t>(Ne), 0) > cap) return 0;
  size_t rows = 0, elements = 0;
  // Rows count here too: a walk of rows without elements takes about the
  // time of a fill of that many.
  auto over = [&] { return elements * per_element > cap || (rows + elements) * sizeof(double) > cap; };
  for (int j = 0; j < Ne; ++j) {
    const bool done = for_each_element_row(g, t, j, [&](double, double x_first, double x_last) {
      ++rows;
      for (double x = x_first; x <= x_last; x += g.dx)
        if (++elements % 4096 == 0 && over()) return false;
      return !over();
    });
    if (!done) return 0;
  }
  const size_t bytes = layout_bytes(tube, static_cast<size_t>(Ne), elements);
  return bytes <= cap ? bytes : 0;
}

const ArraySurface* array_surface_build(void* memory, const ArrayGeometry& g) {
  const bool tube = is_tube(g.shape), rings = g.shape == ArrayShape::Rings;
  const TubeAngles t = tube ? tube_array_angles(g) : TubeAngles{0, 0, 0};
  const int Ne = elements_of(g);
  long elements = 0;
  for (int j = 0; j < Ne; ++j)
    for_each_element_row(g, t, j, [&](double, double x_first, double x_last) {
      for (double x = x_first; x <= x_last; x += g.dx) ++elements;
      return true;
    });
  char* at = static_cast<char*>(memory);
  ArraySurface* s = reinterpret_cast<ArraySurface*>(at);
  at += round_up(sizeof(ArraySurface));
  auto take = [&at](size_t count) {
    double* p = reinterpret_cast<double*>(at);
    at += round_up(count * sizeof(double));
    return p;
  };
  s->shape = g.shape;
  s->Ne = Ne;
  s->elements = elements;
  s->R = g.R;
  s->h = t.h;
  s->zc = take(static_cast<size_t>(Ne));
  s->amplitude = take(static_cast<size_t>(Ne));
  s->td = take(static_cast<size_t>(Ne));
  s->first = reinterpret_cast<long*>(at);
  at += round_up((static_cast<size_t>(Ne) + 1) * sizeof(long));
  s->xs = take(static_cast<size_t>(elements));
  s->ys = take(static_cast<size_t>(elements));
  s->zs = tube ? take(static_cast<size_t>(elements)) : nullptr;
  s->nz = tube ? take(static_cast<size_t>(elements)) : nullptr;
  const bool convex = g.shape == ArrayShape::TubeOut;
  const ArrayExtent extent = rings ? ArrayExtent{0, 0, 0} : array_extent(g.drive->centres, g.drive->centres + Ne, Ne);
  long f = 0;
  for (int j = 0; j < Ne; ++j) {
    // The rings' discs: weight 1 and no delay (ring_disc_sir's w = 1).
    const ArrayElement e =
        rings ? ArrayElement{Point3{0, 0, 0}, 0.0, 0.0, 1.0} : array_element(*g.drive, extent, j, g.cp);
    const double zc = g.shape == ArrayShape::Disc || rings ? 0.0 : e.centre.z;
    s->zc[j] = zc;
    s->amplitude[j] = element_amplitude(g, t, e);
    s->td[j] = element_delay(e);
    s->first[j] = f;
    for_each_element_row(g, t, j, [&](double y, double x_first, double x_last) {
      // The height and the facing factor of the row (tube_facing.h).
      const double zs = tube ? tube_surface_z(convex, zc, g.R, y) : 0.0;
      const double nz = convex ? zs + zc + g.R : zs - zc - g.R;
      for (double x = x_first; x <= x_last; x += g.dx) {
        s->xs[f] = x;
        s->ys[f] = y;
        if (tube) {
          s->zs[f] = zs;
          s->nz[f] = nz;
        }
        ++f;
      }
      return true;
    });
  }
  s->first[Ne] = f;
  return s;
}

int array_sir_on(const ArraySurface* s, double x, double y, double z, double dt, int nt, double delay, double cp,
                 double alpha, double* column, int level) {
  const Point3 p{x, y, z};
  switch (s->shape) {
    case ArrayShape::Plate:
      return array_on<ArrayShape::Plate>(s, p, dt, nt, delay, cp, alpha, column, level);
    case ArrayShape::Disc:
      return array_on<ArrayShape::Disc>(s, p, dt, nt, delay, cp, alpha, column, level);
    case ArrayShape::TubeIn:
      return array_on<ArrayShape::TubeIn>(s, p, dt, nt, delay, cp, alpha, column, level);
    case ArrayShape::TubeOut:
      return array_on<ArrayShape::TubeOut>(s, p, dt, nt, delay, cp, alpha, column, level);
    case ArrayShape::Rings:
      break;  // ring_disc_sir_on
  }
  return 0;
}

int ring_disc_sir_on(const ArraySurface* s, int j, double x, double y, double z, double dt, int nt, double delay,
                     double cp, double alpha, double* matrix, int level) {
  ElementSink sink;
  double* column = matrix + static_cast<size_t>(j) * static_cast<size_t>(nt);
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const ElementTerms terms = ring_disc_terms(z, s->amplitude[j]);
  const StoredElements stored{s->xs + s->first[j], s->ys + s->first[j], s->first[j + 1] - s->first[j]};
  add_stored_elements(&sink, &chunk, stored, x, y, terms);
  return element_sink_end(&sink);
}
