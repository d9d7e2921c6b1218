// The element core: what every discrete-representation kernel does with its
// surface elements, written once. A geometry walks its rows and elements in
// its own loop order and hands the core chunks of elements; the core forms
// each element's distance r (mm), weight amp / (2 pi r) / dt * 1000 and
// sample position ((r * 1000 / cp - delay) [+ extra]) / dt, rounds the
// position (halves to even), tests it against the window and adds the
// impulse: into the column when lossless, into the point's LossyColumn when
// lossy (one inverse transform per column), or reports it out of bounds.
//
// How a kernel uses it (the flat piston, for one observation point):
//
//   ElementSink sink;                                 // accumulation half
//   element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
//   ElementChunk chunk;                               // scratch of the pass
//   ElementTerms terms = flat_terms(v * (dx * dy), z * z);
//   for (double yc = -b / 2 + dy / 2; yc <= b / 2; yc += dy) {   // rows: the kernel's own loop
//     if (!element_sink_watch(&sink)) break;          // interrupts, empty rows included
//     terms.row2 = (y - yc) * (y - yc);
//     CarriedWalk walk = carried_walk(-a / 2 + dx / 2, dx, a / 2);
//     add_element_row(&sink, &chunk, &walk, terms, SquaredOffsets{x});
//     if (element_point_ends(&sink)) break;           // Stop, ParallelStop or interrupt
//   }
//   return element_sink_end(&sink);                   // lossy pulses in, status out
//
// A geometry with terms of its own writes a fill: any functor callable as
// fill(ElementChunk* chunk, int n) that sets, for e = 0 .. n-1, what its
// ElementTerms form reads, from chunk->pos[e] and whatever the functor
// carries (the row's y, the point). For a bowl, say, it forms r itself:
//
//   struct BowlFill {                      // captures the row and the point
//     double ys, x, y, z, v;                // ...
//     void operator()(ElementChunk* c, int n) const {
//       for (int e = 0; e < n; ++e) {       // the geometry's own order of terms
//         double r, dA;
//         bowl_element(c->pos[e], ys, x, y, z, &r, &dA);
//         c->t1[e] = r;                      // ElementDistance::Given
//         c->amplitude[e] = v * dA;          // ElementAmplitude::PerElement
//       }
//     }
//   };
//   ElementTerms terms{ElementDistance::Given, ElementAmplitude::PerElement,
//                      ElementExtraDelay::None, 0, 0, 0, 0};
//
// A geometry whose walk runs inside its fill (the walk's carried chain
// beside the fill's roots) writes a walking fill instead, and calls
// add_walking_row (see "A row" below).
//
// A focused piston keeps the flat distance and adds the delay:
// {ElementDistance::RowThenPoint, ElementAmplitude::Shared,
//  ElementExtraDelay::PerElement, row2, z2, v dA, 0}
// with a fill that sets t1[e] = (x - pos[e])^2 and extra[e] = the element's
// focusing delay.
//
// The pieces:
//  * ElementSink (accumulation half): the point's window, level, column,
//    LossyColumn, status and interrupt watching.
//  * ElementChunk: up to element_chunk elements. The walker writes their
//    positions along the row into pos[]; the row's fill (a small functor the
//    geometry supplies) turns pos[] into the per-element terms the chosen
//    ElementTerms form reads: t1[] (first square term, or r itself), t3[]
//    (a per-element third term), amplitude[] (per-element v dA or weight),
//    extra[] (per-element extra delay, us).
//  * ElementTerms: which formula the pass uses, and its per-row and
//    per-point terms. Each distance form keeps one fixed grouping of the sum
//    of squares, since IEEE addition is commutative but not associative: a
//    kernel picks the form whose grouping is its formula's, and lands on
//    the same sample as its literal loop, ties included.
//  * Walkers: CarriedWalk (p = first, then p += step while p <= last: the
//    carried sums) and NumberedWalk (p = (start + i * step) + offset for
//    i = 0, 1, ... while p <= last: positions from the element number).
//  * add_element_row: walker -> fill -> vectorised pass -> scatter, chunk by
//    chunk, watching for interrupts. add_walking_row: the same for a
//    walking fill, a functor that walks the row and fills the chunk in one
//    loop. A kernel with a layout of its own (the arrays' packed rows) may
//    call element_pass directly on chunks it fills itself.
//
// Arrays: a point's sink may gather the surface elements of many array
// elements; give each array element its own ElementTerms (extra delay per
// chunk, amplitude (w v) dA per chunk). An element that stops at its first
// report (Stop, ParallelStop) while the others go on: call
// element_sink_resume after that element's rows. A kernel that must add
// one element's samples into a scratch column first may point
// sink.column at the scratch (lossless only; the lossy pulses of the whole
// point stay in sink.pulses and land in the column given to
// element_sink_end_into).
//
// Nothing here allocates except the LossyColumn (lossy only), raises or
// throws; a kernel owns its sink and chunk on its stack.
//
// The code: element_sink.cpp (the accumulation half), element_pass.cpp
// (the baseline pass and the choice of form), element_pass_hwy.cpp (the
// vector pass on every processor, and its proof), element_scatter.cpp,
// element_walks.cpp, element_row_cache.cpp (the flat rows) and
// element_stored_row.cpp (surfaces stored once per call);
// element_formulas.h holds the literal formulas they all land on.
#pragma once

#include "attenuation/lossy_column.h"
#include "element_fast_constants.h"
#include "runtime/error_level.h"

enum { element_chunk = 256 };

// ---- Accumulation half ---------------------------------------------------

// The first chunk of the last carried flat row walked in a point: its
// squares (x - xc)^2 and where the walk went on. Every row of a rectangle
// walks the same centres, so the rows after the first reuse them (the same
// values: the same carried sums). Kept by the element core alone.
struct ElementRowCache {
  bool valid;                  // the key below describes t1
  double next, step, last, x;  // the walk it was taken from, and the point's x (mm)
  double after;                // the walk's next position after the chunk
  int n;                       // elements in the chunk
  double t1[element_chunk];    // (x - xc)^2 of those elements (mm^2)
};

// The continuous-wave sum of a point (vesk_cw): with a phasor target, a
// sink samples nothing and its pass adds, for every surface element,
//   amp / (2 pi r) exp(-loss r) exp(-j omega t),  t = r * 1000 / cp + extra,
// amp its weight's numerator (v dA, or (w v) dA for an array element; mm^2),
// r in mm, t in us: the sum is in mm. The same elements, distances and
// delays as the SIR pass, without the window, the rounding and 1 / dt.
struct ElementPhasor {
  double omega;   // 2 pi f0 (rad/us)
  double loss;    // attenuation (Np/mm); 0 lossless
  double re, im;  // the sum so far (mm)
};

// Sets the calling thread's phasor target: every sink begun on this thread
// adds into it instead of sampling, until it is cleared with nullptr. A
// per-thread hook, so that every kernel's own walk serves the CW sum with
// no change to its signature; the sink keeps the target it was begun with.
void element_phasor_target(ElementPhasor* target);

struct ElementSink {
  ElementPhasor* phasor;  // the CW sum this point adds into, or nullptr: sampled
  double dt;              // time step (us)
  double delay;           // window start of the point (us)
  double cp;              // sound speed (m/s)
  int nt;                 // samples in the column
  int level;              // ErrorLevel of the call
  double* column;         // where lossless impulses are added (nt doubles)
  bool lossy;             // alpha != 0 (a NaN alpha is lossy)
  bool watch;             // a plug-in call computes: an interrupt ends the point early
  bool interrupted;       // it did: what is left of the point is not computed
  bool stopped;           // a Stop or ParallelStop report ended the point
  int status;             // error status so far: 0 or the level of the last report
  int countdown;          // watch calls left before the run flag is read again
  LossyColumn pulses;     // the lossy contributions of the point
  ElementRowCache rows;   // the flat rows' squares, reused from row to row
  FastConstants fast;     // the fast pass's constants for the shared extra delay fast_extra (us)
  double fast_extra;
  bool fast_known;  // fast and fast_extra have been formed
};

// Clears column[0 .. nt-1] (unless it is the running point's column of a
// SirJob, which the host made zero and nothing has touched yet) and sets up
// the point. alpha is the attenuation (dB/(cm MHz); 0 lossless); level the
// call's ErrorLevel.
void element_sink_begin(ElementSink* sink, double dt, double delay, double cp, double alpha, int nt, int level,
                        double* column);

// The point's sample positions carry extra delays (focusing, steering)
// that free them from the distances: the lossy gathering then takes wider
// distance cells, which keeps it fast. Call it right after
// element_sink_begin; it changes nothing when lossless.
void element_sink_decouple(ElementSink* sink);

// Reads the run flag now and then (every few microseconds of work). Call it
// once per row, empty rows included, and between chunks (add_element_row
// does). False once the point has been interrupted.
bool element_sink_check(ElementSink* sink);
inline bool element_sink_watch(ElementSink* sink) {
  if (--sink->countdown > 0) return !sink->interrupted;
  return element_sink_check(sink);
}

// True when the point ends here: a Stop or ParallelStop report, or an
// interrupt (whose call returns nothing, so the rest need not be computed).
inline bool element_point_ends(const ElementSink* sink) { return sink->stopped || sink->interrupted; }

// An array element stopped at its first report; the next one goes on.
inline void element_sink_resume(ElementSink* sink) { sink->stopped = false; }

// Adds the gathered lossy pulses into the column given at the start and
// returns the point's status. A point that stopped or was interrupted
// skips the pulses: its call returns nothing.
int element_sink_end(ElementSink* sink);
// The same, with the lossy pulses added into column (nt doubles).
int element_sink_end_into(ElementSink* sink, double* column);

// ---- Pass half -----------------------------------------------------------

// How r is formed from the terms of an element e (row2 per row, point2 per
// point or per chunk, t1[e] and t3[e] per element):
enum class ElementDistance {
  RowThenPoint,  // sqrt((t1[e] + row2) + point2)   flat pistons: ((x - xc)^2 + ry^2) + z^2
  RowLast,       // sqrt(row2 + (t1[e] + point2))   (y - yc)^2 + ((x - xc)^2 + (z - zc)^2)
  PointThenRow,  // sqrt((t1[e] + point2) + row2)   (z^2 + (x - xc)^2) + (y - yc)^2
  ElementThird,  // sqrt((t1[e] + row2) + t3[e])    ((x - xs)^2 + (y - ys)^2) + (z - zs)^2
  Given,         // r = t1[e]: the geometry formed r itself
};

// The weight's numerator: one per chunk (terms.amplitude) or per element.
enum class ElementAmplitude {
  Shared,      // amp = terms.amplitude
  PerElement,  // amp = chunk.amplitude[e]
};

// What is added to the travel time less the window start, before / dt:
enum class ElementExtraDelay {
  None,        // (r * 1000 / cp - delay) / dt
  Shared,      // ((r * 1000 / cp - delay) + terms.extra) / dt
  PerElement,  // ((r * 1000 / cp - delay) + chunk.extra[e]) / dt
};

struct ElementTerms {
  ElementDistance distance;       // how r is formed
  ElementAmplitude amplitude_of;  // where the weight's numerator comes from
  ElementExtraDelay extra_of;     // what is added to the travel time
  double row2;                    // per-row square term (mm^2)
  double point2;                  // per-point (or per-chunk) square term (mm^2)
  double amplitude;               // shared numerator: v dA, or (w v) dA for an array element
  double extra;                   // shared extra delay (us)
};

// The flat piston's terms: r = sqrt(((x - xc)^2 + row2) + z2), amplitude v dA.
inline ElementTerms flat_terms(double v_dA, double z2) {
  return ElementTerms{
      ElementDistance::RowThenPoint, ElementAmplitude::Shared, ElementExtraDelay::None, 0.0, z2, v_dA, 0.0};
}

struct ElementChunk {
  double pos[element_chunk];        // walker: element positions along the row (mm)
  double t1[element_chunk];         // fill: first square term, or r (ElementDistance::Given)
  double t3[element_chunk];         // fill: third square term (ElementDistance::ElementThird)
  double amplitude[element_chunk];  // fill: per-element numerator (ElementAmplitude::PerElement)
  double extra[element_chunk];      // fill: per-element extra delay, us (ElementExtraDelay::PerElement)
  double r[element_chunk];          // pass: distances (mm)
  double weight[element_chunk];     // pass: weights
  double position[element_chunk];   // pass: scratch of the sample positions (samples, before rounding)
};

// Forms r, weight and sample of elements 0 .. n-1 of the chunk in one
// vectorised pass (r[] holds the literal roots after it, weight[] the
// weights within a few units of their last place, and every sample is the
// literal formula's), then adds them (in an order of the core's own, the
// same on every run) or reports them in element order. Updates
// sink->status and sink->stopped; returns the chunk's result: 0, or the
// level of its last report (at once after the first for Stop and
// ParallelStop, the later elements untouched).
int element_pass(ElementSink* sink, ElementChunk* chunk, int n, const ElementTerms& terms);

// True where the pass takes its AVX2 form. A fill with heavy arithmetic of
// its own (a bowl's heights and areas) may build an AVX2 form too and
// take it when this holds. Ask at run time, not from a static initialiser.
bool element_pass_avx2();

// ---- Walkers ---------------------------------------------------------------

// p = first, then p += step (carried) while p <= last. step must be
// positive and move the sum (the shared readers refuse other steps).
struct CarriedWalk {
  double next;  // the position of the next element
  double step;
  double last;
};
inline CarriedWalk carried_walk(double first, double step, double last) { return CarriedWalk{first, step, last}; }
// Takes up to capacity positions into pos; 0 when the walk has ended.
// (Out of line on purpose: inlined into a kernel's row loop, whose calls
// clobber every vector register, the carried sum went through memory.)
int walk_take(CarriedWalk* w, double* pos, int capacity);

// p = (start + i * step) + offset for i = 0, 1, 2, ... while p <= last:
// each position from the element number, nothing carried.
struct NumberedWalk {
  double start, step, offset, last;
  double i;   // number of the next element (a double: counts past 2^31 stay exact)
  bool done;  // the last position has been passed
};
inline NumberedWalk numbered_walk(double start, double step, double offset, double last) {
  return NumberedWalk{start, step, offset, last, 0.0, false};
}
int walk_take(NumberedWalk* w, double* pos, int capacity);

// ---- Fills -----------------------------------------------------------------

// t1[e] = (x - pos[e])^2: the flat pistons' first term.
struct SquaredOffsets {
  double x;  // the point's coordinate along the row (mm)
  void operator()(ElementChunk* c, int n) const {
    const double px = x;  // a local: the chunk's stores cannot change it
    for (int e = 0; e < n; ++e) c->t1[e] = (px - c->pos[e]) * (px - c->pos[e]);
  }
};

// ---- A row ---------------------------------------------------------------

// A row whose walk fills its own chunk. A geometry may walk its row and
// fill the terms in one loop, so that the carried chain of additions runs
// beside the fill's roots instead of before them (the focused disc, the
// bowls). It hands the core a walking fill: any functor callable as
//   int take(ElementChunk* chunk)
// that walks the row's next elements (up to element_chunk) into
// chunk->pos, sets what its ElementTerms form reads for each of them, and
// returns how many it took: 0 once the row has ended. It carries its walk
// itself. add_walking_row takes the row chunk by chunk: take, then
// element_pass, ending early on Stop, ParallelStop or an interrupt.
// Returns the row's result (0, or the level of its last report).
template <class Take>
int add_walking_row(ElementSink* sink, ElementChunk* chunk, const ElementTerms& terms, const Take& take) {
  int status = 0;
  for (;;) {
    const int n = take(chunk);
    if (n == 0) return status;
    const int result = element_pass(sink, chunk, n, terms);
    if (result != 0) status = result;
    if (sink->stopped || !element_sink_watch(sink)) return status;
  }
}

// The walking fill of a walker and a fill: walk_take, then fill(chunk, n).
template <class Walk, class Fill>
struct WalkThenFill {
  Walk* walk;
  const Fill* fill;
  int operator()(ElementChunk* chunk) const {
    const int n = walk_take(walk, chunk->pos, element_chunk);
    if (n > 0) (*fill)(chunk, n);
    return n;
  }
};

// A flat row of n centres stored once per call (a surface shared by a
// call's points), with their per-element delays when terms has them
// (ElementExtraDelay::PerElement; delays nullptr otherwise): the same
// samples and sums, bit for bit, as filling t1[e] = (x - centres[e])^2 and
// extra[e] = delays[e] chunk by chunk and calling element_pass, without
// the copies. Returns the row's result, ending early as add_walking_row.
int add_stored_row(ElementSink* sink, ElementChunk* chunk, const double* centres, const double* delays, long n,
                   double x, const ElementTerms& terms);

// n surface elements stored once per call with both coordinates (an
// array element's centres xs, ys; a bowl's xs and heights), in the
// third-term form sqrt(((x - xs)^2 + row2) + (y - ys)^2): with a shared
// numerator and no or a shared extra delay, or with the numerator v dA of
// each element's area dA (areas) and no extra delay. The same as filling
// t1, t3 (and amplitude) chunk by chunk and calling element_pass, without
// the copies.
struct StoredElements {
  const double* xs;
  const double* ys;
  long n;
  const double* areas = nullptr;  // per-element areas (mm^2), or nullptr: the numerator is terms.amplitude
  double v = 0.0;                 // the areas' factor
};
int add_stored_elements(ElementSink* sink, ElementChunk* chunk, const StoredElements& stored, double x, double y,
                        const ElementTerms& terms);

// The flat rows of carried centres (rectangle, disc, line source): the
// same as the template below, and rows that repeat the last row's walk
// reuse its squares.
int add_element_row(ElementSink* sink, ElementChunk* chunk, CarriedWalk* walk, const ElementTerms& terms,
                    const SquaredOffsets& fill);

// Takes the walker's elements chunk by chunk: fill(chunk, n) sets the
// per-element terms from chunk->pos, element_pass adds them (a row of
// add_walking_row).
template <class Walk, class Fill>
int add_element_row(ElementSink* sink, ElementChunk* chunk, Walk* walk, const ElementTerms& terms, const Fill& fill) {
  return add_walking_row(sink, chunk, terms, WalkThenFill<Walk, Fill>{walk, &fill});
}
