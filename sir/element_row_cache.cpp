// The flat rows of carried centres: their first chunk walked inside the
// pass, and its squares reused by the rows that repeat the walk.
#include <cstring>

#include "element_core.h"
#include "element_pass_parts.h"

using namespace element_parts;

namespace {
// Walks the first chunk of a flat row into t1 (the squares only: the pass
// reads nothing else of a flat row).
int take_squares(CarriedWalk* w, double x, double* t1) {
  double p = w->next;
  const double step = w->step, last = w->last;
  int n = 0;
  for (; n < element_chunk && p <= last; ++n, p += step) t1[n] = (x - p) * (x - p);
  w->next = p;
  return n;
}

// The first chunk of a flat row that the cache does not hold: walked inside
// the pass where that can be, the squares kept in the cache. Returns the
// chunk's result; *taken is the number of elements.
int walk_pass_and_scatter(ElementSink* sink, ElementChunk* chunk, CarriedWalk* walk, double x, double* squares,
                          const ElementTerms& terms, int* taken) {
  const bool flat = terms.distance == ElementDistance::RowThenPoint && terms.amplitude_of == ElementAmplitude::Shared &&
                    terms.extra_of == ElementExtraDelay::None;
  if (sink->phasor && flat) {
    *taken = phasor_pass_walking(sink, walk, x, squares, terms);
    return 0;
  }
  const FastConstants& fast = sink_fast_constants(sink, terms);
  if (!(fast.usable && flat) || sink->phasor) {
    *taken = take_squares(walk, x, squares);
    return pass_and_scatter(sink, chunk, squares, *taken, terms);
  }
  PassOut out;
  const PassWalk pw{walk, x, squares};
  *taken = element_pass_fast_walking(chunk, terms, sink->dt, fast, &out, &pw);
  if (*taken == 0) return 0;
  return scatter_and_record(sink, chunk, *taken, terms, &out);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

int add_element_row(ElementSink* sink, ElementChunk* chunk, CarriedWalk* walk, const ElementTerms& terms,
                    const SquaredOffsets& fill) {
  ElementRowCache* rows = &sink->rows;
  const bool hit = rows->valid && same_bits(rows->next, walk->next) && same_bits(rows->step, walk->step) &&
                   same_bits(rows->last, walk->last) && same_bits(rows->x, fill.x);
  if (hit) {
    walk->next = rows->after;
  } else {
    rows->valid = true;
    rows->next = walk->next;
    rows->step = walk->step;
    rows->last = walk->last;
    rows->x = fill.x;
  }
  int status;
  if (hit) {
    if (rows->n == 0) return 0;
    status = pass_and_scatter(sink, chunk, rows->t1, rows->n, terms);
  } else {
    status = walk_pass_and_scatter(sink, chunk, walk, fill.x, rows->t1, terms, &rows->n);
    rows->after = walk->next;
    if (rows->n == 0) return 0;
  }
  if (sink->stopped || !element_sink_watch(sink)) return status;
  if (rows->n < element_chunk) return status;  // the walk ended inside the first chunk
  for (;;) {
    int n;
    const int result = walk_pass_and_scatter(sink, chunk, walk, fill.x, chunk->t1, terms, &n);
    if (n == 0) return status;
    if (result != 0) status = result;
    if (sink->stopped || !element_sink_watch(sink)) return status;
  }
}
