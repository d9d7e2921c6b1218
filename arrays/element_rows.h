// Surface elements of many short rows packed into full chunks. An array
// element is often narrow (a probe's element is a few surface elements
// wide), so one chunk per row would leave the element core's vectorised
// pass mostly empty; the rows of an element are walked in their own order
// (rows outer, elements along x inner, carried sums unchanged) and each
// chunk is filled across row ends. The element order, so the order of the
// reports, is that of the row-by-row walk.
#pragma once

#include "sir/element_core.h"

struct PackedRows {
  ElementSink* sink;
  ElementChunk* chunk;
  const ElementTerms* terms;
  int n;  // elements in the chunk so far
};

inline PackedRows packed_rows(ElementSink* sink, ElementChunk* chunk, const ElementTerms* terms) {
  return PackedRows{sink, chunk, terms, 0};
}

// Runs the pass on the elements gathered so far. False when the point
// ends (a Stop or ParallelStop report, an interrupt).
inline bool flush_rows(PackedRows* p) {
  if (p->n > 0) {
    element_pass(p->sink, p->chunk, p->n, *p->terms);
    p->n = 0;
  }
  return !element_point_ends(p->sink);
}

// The element just written at index p->n is taken; a full chunk is passed,
// and the run flag looked at: one row may hold billions of elements.
inline bool push_element(PackedRows* p) {
  if (++p->n < element_chunk) return true;
  return flush_rows(p) && element_sink_watch(p->sink);
}

// One row of a flat element at height ry2 = (y - yc)^2 from the point:
// centres x_first, x_first + dx, ... (carried) while <= x_last, each with
// its (px - x)^2. False when the point ends.
inline bool push_flat_row(PackedRows* p, double px, double x_first, double dx, double x_last, double ry2) {
  for (double x = x_first; x <= x_last; x += dx) {
    p->chunk->t1[p->n] = (px - x) * (px - x);
    p->chunk->t3[p->n] = ry2;
    if (!push_element(p)) return false;
  }
  return true;
}

// A row whose squares (px - x)^2 were formed before, m of them (the rows of
// a rectangular element walk the same centres): the same elements as
// push_flat_row, packed into the same chunks, without the walk. False when
// the point ends.
inline bool push_row_squares(PackedRows* p, const double* squares, int m, double ry2) {
  ElementChunk* c = p->chunk;
  for (int i = 0; i < m;) {
    const int room = element_chunk - p->n, take = m - i < room ? m - i : room;
    double* t1 = c->t1 + p->n;
    double* t3 = c->t3 + p->n;
    for (int k = 0; k < take; ++k) {
      t1[k] = squares[i + k];
      t3[k] = ry2;
    }
    i += take;
    p->n += take;
    if (p->n == element_chunk && !(flush_rows(p) && element_sink_watch(p->sink))) return false;
  }
  return true;
}
