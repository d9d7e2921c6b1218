// The flat pistons' surface built once per call (see flat_surface.h).
// Rows and centres are walked as the per-point kernels walk them:
//   disc   yc = -R + dy/2, yc += dy while yc <= R;
//          xc = (-h + dx/2), xc += dx while xc <= h, h = sqrt(R^2 - yc^2)
//   plate  yc = (-b/2 + j dy) + dy/2 while yc <= b/2;
//          xc = (-a/2 + i dx) + dx/2 while xc <= a/2
// and the delays are piston_focus_delays of those centres with the
// kernels' reference lengths (the fast fill of the per-point kernels is
// proven to give the same values).
#include "flat_surface.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "disc_chord.h"
#include "element_core.h"
#include "focus_offsets.h"
#include "piston_focus_delay.h"

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

size_t round_up(size_t bytes) { return (bytes + 63) / 64 * 64; }

// What one row costs in the row arrays (ys, first, last, at, count, delay_at).
const size_t row_bytes = 6 * 8;

// The rows in the kernels' order: row(yc, first, last) with the walk of
// its centres (carried from first, or numbered from first = -a/2, while
// <= last); a false return ends the walk.
template <class Row>
void for_each_flat_row(const FlatGrid& g, const Row& row) {
  if (g.kind == FlatGridKind::Disc) {
    const double R = g.a;
    for (double yc = -R + g.dy / 2; yc <= R; yc += g.dy) {
      double x_low, x_high;
      disc_chord_limits(yc, R, 0.0, 0.0, &x_low, &x_high);
      if (!row(yc, x_low + g.dx / 2, x_high)) return;
    }
  } else {
    for (double j = 0;; j += 1) {  // a double, as the kernel counts
      const double yc = (-g.b / 2 + j * g.dy) + g.dy / 2;
      if (!(yc <= g.b / 2)) return;
      if (!row(yc, -g.a / 2, g.a / 2)) return;
    }
  }
}

// Takes up to capacity centres of the row's walk into pos (pos may be a
// scratch that is overwritten chunk by chunk when only counting).
struct RowWalk {
  bool carried;
  CarriedWalk c;
  NumberedWalk w;
  RowWalk(const FlatGrid& g, double first, double last)
      : carried(g.kind == FlatGridKind::Disc),
        c(carried_walk(first, g.dx, last)),
        w(numbered_walk(first, g.dx, g.dx / 2, last)) {}
  int take(double* pos, int capacity) { return carried ? walk_take(&c, pos, capacity) : walk_take(&w, pos, capacity); }
};

// Elements of a row; stops counting past limit (then returns more than it).
long row_elements(const FlatGrid& g, double first, double last, long limit) {
  RowWalk walk(g, first, last);
  double scratch[element_chunk];
  long n = 0;
  for (;;) {
    const int taken = walk.take(scratch, element_chunk);
    n += taken;
    if (taken < element_chunk || n > limit) return n;
  }
}

long count_rows(const FlatGrid& g, long limit) {
  long rows = 0;
  for_each_flat_row(g, [&](double, double, double) { return ++rows <= limit; });
  return rows;
}

bool focuses(const FlatGrid& g) { return focus_applies(g.method); }

// The rows' arrays of s (rows long) from the walks: which rows share which
// centres and delays, and how many of each are stored. False when the
// centres and delays would take more than cap bytes.
bool plan_rows(const FlatGrid& g, FlatSurface* s, size_t cap) {
  const long rows = s->rows;
  const bool delays = focuses(g);
  const long limit = static_cast<long>(cap / sizeof(double));
  long j = 0, centres = 0, stored_delays = 0;
  bool within = true;
  for_each_flat_row(g, [&](double yc, double first, double last) {
    s->ys[j] = yc;
    s->first[j] = first;
    s->last[j] = last;
    // The row before (the rectangle's rows) and the mirrored row (the disc's).
    const long partners[2] = {j - 1, rows - 1 - j < j ? rows - 1 - j : -1};
    long centres_of = -1, delays_of = -1;
    for (long p : partners) {
      if (p < 0 || !same_bits(s->first[p], first) || !same_bits(s->last[p], last)) continue;
      if (centres_of < 0) centres_of = p;
      if (delays && delays_of < 0 &&
          (g.method == focus_code(FocusMethod::X) || same_bits(yc * yc, s->ys[p] * s->ys[p])))
        delays_of = p;
    }
    if (centres_of >= 0) {
      s->at[j] = s->at[centres_of];
      s->count[j] = s->count[centres_of];
    } else {
      s->at[j] = centres;
      s->count[j] = row_elements(g, first, last, limit - centres - stored_delays);
      centres += s->count[j];
    }
    if (!delays) {
      s->delay_at[j] = 0;
    } else if (delays_of >= 0) {
      s->delay_at[j] = s->delay_at[delays_of];
    } else {
      s->delay_at[j] = stored_delays;
      stored_delays += s->count[j];
    }
    within = centres + stored_delays <= limit;
    ++j;
    return within && j < rows;
  });
  s->centres = centres;
  s->delays = stored_delays;
  return within;
}

// Lays the header and the row arrays out in memory; returns where the
// centres go.
char* lay_out_rows(void* memory, long rows, FlatSurface** out) {
  char* at = static_cast<char*>(memory);
  FlatSurface* s = reinterpret_cast<FlatSurface*>(at);
  at += round_up(sizeof(FlatSurface));
  s->rows = rows;
  const size_t n = static_cast<size_t>(rows);
  double** doubles[3] = {&s->ys, &s->first, &s->last};
  for (double** d : doubles) {
    *d = reinterpret_cast<double*>(at);
    at += round_up(n * sizeof(double));
  }
  long** longs[3] = {&s->at, &s->count, &s->delay_at};
  for (long** l : longs) {
    *l = reinterpret_cast<long*>(at);
    at += round_up(n * sizeof(long));
  }
  *out = s;
  return at;
}

size_t rows_bytes(long rows) {
  const size_t n = static_cast<size_t>(rows);
  return round_up(sizeof(FlatSurface)) + 3 * round_up(n * sizeof(double)) + 3 * round_up(n * sizeof(long));
}

double focus_reference(const FlatGrid& g) {
  if (g.kind == FlatGridKind::Disc) return piston_focus_reference(g.method, g.F, g.a, g.a, g.a);
  return piston_focus_reference(g.method, g.F, g.a, g.b, std::sqrt(g.a * g.a + g.b * g.b));
}

}  // namespace

size_t flat_surface_bytes(const FlatGrid& g, size_t cap) {
  if (cap < rows_bytes(0)) return 0;
  const long rows = count_rows(g, static_cast<long>((cap - rows_bytes(0)) / row_bytes));
  if (static_cast<size_t>(rows) * row_bytes > cap - rows_bytes(0)) return 0;
  // The plan needs the row arrays: a scratch of them, given back at once.
  void* scratch = std::malloc(rows_bytes(rows));
  if (scratch == nullptr) return 0;
  FlatSurface* s;
  lay_out_rows(scratch, rows, &s);
  const size_t head = rows_bytes(rows);
  const bool within = head <= cap && plan_rows(g, s, cap - head);
  const size_t bytes = head + round_up(static_cast<size_t>(s->centres) * sizeof(double)) +
                       round_up(static_cast<size_t>(s->delays) * sizeof(double));
  std::free(scratch);
  return within && bytes <= cap ? bytes : 0;
}

const FlatSurface* flat_surface_build(void* memory, const FlatGrid& g) {
  const long rows = count_rows(g, LONG_MAX);
  FlatSurface* s;
  char* at = lay_out_rows(memory, rows, &s);
  s->dx = g.dx;
  s->dy = g.dy;
  s->method = focuses(g) ? g.method : focus_code(FocusMethod::Off);
  plan_rows(g, s, static_cast<size_t>(-1));
  s->xs = reinterpret_cast<double*>(at);
  at += round_up(static_cast<size_t>(s->centres) * sizeof(double));
  s->delay = focuses(g) ? reinterpret_cast<double*>(at) : nullptr;
  // Each stored range is walked (or its delays formed) by the first row
  // that names it; the ranges were handed out in row order.
  const double reference = focus_reference(g);
  long centres = 0, delays = 0;
  for (long j = 0; j < rows; ++j) {
    const long n = s->count[j];
    if (n == 0) continue;
    double* xs = s->xs + s->at[j];
    if (s->at[j] == centres) {
      RowWalk walk(g, s->first[j], s->last[j]);
      for (long e = 0; e < n;) e += walk.take(xs + e, n - e < element_chunk ? static_cast<int>(n - e) : element_chunk);
      centres += n;
    }
    if (s->delay != nullptr && s->delay_at[j] == delays) {
      for (long e = 0; e < n; e += element_chunk) {
        const int m = n - e < element_chunk ? static_cast<int>(n - e) : static_cast<int>(element_chunk);
        piston_focus_delays(g.method, g.F, xs + e, s->ys[j], reference, g.cp, m, s->delay + s->delay_at[j] + e);
      }
      delays += n;
    }
  }
  return s;
}

int flat_surface_sir(const FlatSurface* s, double x, double y, double z, double dt, int nt, double delay, double v,
                     double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  ElementTerms terms = focus_piston_terms(&sink, v * (s->dx * s->dy), z * z, s->method);
  for (long j = 0; j < s->rows; ++j) {
    if (!element_sink_watch(&sink)) break;  // empty rows too
    const double ry = y - s->ys[j];
    terms.row2 = ry * ry;
    const double* delays = s->delay != nullptr ? s->delay + s->delay_at[j] : nullptr;
    add_stored_row(&sink, &chunk, s->xs + s->at[j], delays, s->count[j], x, terms);
    if (element_point_ends(&sink)) break;
  }
  return element_sink_end(&sink);
}
