// A flat row of centres stored once per call: the pass forms the squares
// (x - xc)^2 from the stored centres itself and reads the stored delays,
// instead of a fill copying both into the chunk first.
#include <cstring>

#include "element_core.h"
#include "element_pass_parts.h"

using namespace element_parts;

// Works through the row in chunks of up to element_chunk centres, so 600 centres go as 256, 256
// and 88. Returns the last nonzero chunk status, or 0 when n is 0 or nothing was reported.
int add_stored_row(ElementSink* sink, ElementChunk* chunk, const double* centres, const double* delays, long n,
                   double x, const ElementTerms& terms) {
  // The stored pass serves only these combinations of terms; other terms take the filled-chunk
  // branch below, as does a CW sink or unusable fast constants.
  const bool stored_form = terms.distance == ElementDistance::RowThenPoint &&
                           terms.amplitude_of == ElementAmplitude::Shared &&
                           (terms.extra_of == ElementExtraDelay::None ||
                            (terms.extra_of == ElementExtraDelay::PerElement && delays != nullptr));
  int status = 0;
  for (long first = 0; first < n; first += element_chunk) {
    const int m = n - first < element_chunk ? static_cast<int>(n - first) : static_cast<int>(element_chunk);
    const double* pos = centres + first;
    const double* delay = delays != nullptr ? delays + first : nullptr;
    const FastConstants& fast = sink_fast_constants(sink, terms);
    int result;
    if (stored_form && fast.usable && sink->phasor == nullptr) {
      PassOut out;
      const PassStored stored{pos, delay, x, nullptr, 0.0};
      element_pass_fast_stored(chunk, m, terms, sink->dt, fast, &out, &stored);
      // The stored pass is handed the delays directly, but literal_element reads them from the
      // chunk. Without this copy it would place its elements with whatever delays the chunk held
      // before.
      if (out.any_literal && terms.extra_of == ElementExtraDelay::PerElement)
        std::memcpy(chunk->extra, delay, static_cast<size_t>(m) * sizeof(double));
      result = scatter_and_record(sink, chunk, m, terms, &out);
    } else {
      for (int e = 0; e < m; ++e) chunk->t1[e] = (x - pos[e]) * (x - pos[e]);
      if (delay != nullptr) std::memcpy(chunk->extra, delay, static_cast<size_t>(m) * sizeof(double));
      result = pass_and_scatter(sink, chunk, chunk->t1, m, terms);
    }
    if (result != 0) status = result;
    // Checked after the chunk is scattered, so its contributions stay in the column or pulses when
    // a stop or an interrupt ends the row.
    if (sink->stopped || !element_sink_watch(sink)) return status;
  }
  return status;
}

// Like add_stored_row, but each element has its own y, so both squares vary within a chunk.
// Non-null areas make each amplitude v times the element's area; otherwise the shared amplitude in
// terms applies.
int add_stored_elements(ElementSink* sink, ElementChunk* chunk, const StoredElements& stored, double x, double y,
                        const ElementTerms& terms) {
  const bool weighted = stored.areas != nullptr;
  const bool stored_form =
      terms.distance == ElementDistance::ElementThird &&
      (weighted ? terms.amplitude_of == ElementAmplitude::PerElement && terms.extra_of == ElementExtraDelay::None
                : terms.amplitude_of == ElementAmplitude::Shared && terms.extra_of != ElementExtraDelay::PerElement);
  const long n = stored.n;
  int status = 0;
  for (long first = 0; first < n; first += element_chunk) {
    const int m = n - first < element_chunk ? static_cast<int>(n - first) : static_cast<int>(element_chunk);
    const double *xs = stored.xs + first, *ys = stored.ys + first;
    const double* areas = weighted ? stored.areas + first : nullptr;
    const FastConstants& fast = sink_fast_constants(sink, terms);
    int result;
    if (stored_form && fast.usable && sink->phasor == nullptr) {
      PassOut out;
      PassStored from{xs, nullptr, x, ys, y};
      from.areas = areas;
      from.v = stored.v;
      element_pass_fast_stored(chunk, m, terms, sink->dt, fast, &out, &from);
      if (out.any_literal && weighted)  // the literal road reads the numerators
        for (int e = 0; e < m; ++e) chunk->amplitude[e] = stored.v * areas[e];
      result = scatter_and_record(sink, chunk, m, terms, &out);
    } else {
      // The general pass reads its inputs from the chunk, so the squares, and the numerators when
      // weighted, are formed there first.
      for (int e = 0; e < m; ++e) {
        chunk->t1[e] = (x - xs[e]) * (x - xs[e]);
        chunk->t3[e] = (y - ys[e]) * (y - ys[e]);
        if (weighted) chunk->amplitude[e] = stored.v * areas[e];
      }
      result = pass_and_scatter(sink, chunk, chunk->t1, m, terms);
    }
    if (result != 0) status = result;
    if (sink->stopped || !element_sink_watch(sink)) return status;
  }
  return status;
}
