// The element core's accumulation half: a point's window, column, lossy
// pulses, status and interrupt watching. See element_core.h.
#include "element_core.h"

#include <algorithm>

#include "runtime/interrupt.h"
#include "runtime/sir_job.h"

namespace {
// Rows or chunks between two looks at the run flag: a few microseconds of
// work at most, and a look costs a host call.
const int watch_interval = 64;

thread_local ElementPhasor* phasor_target = nullptr;
}  // namespace

void element_phasor_target(ElementPhasor* target) { phasor_target = target; }

void element_sink_begin(ElementSink* sink, double dt, double delay, double cp, double alpha, int nt, int level,
                        double* column) {
  // A column the host has just made zero is not cleared a second time.
  if (!take_zeroed_column(column)) std::fill(column, column + nt, 0.0);
  sink->phasor = phasor_target;
  sink->dt = dt;
  sink->delay = delay;
  sink->cp = cp;
  sink->nt = nt;
  sink->level = level;
  sink->column = column;
  sink->lossy = !(alpha == 0.0) && !sink->phasor;  // the CW sum takes its loss per element
  sink->watch = computing.load() != 0;
  sink->interrupted = false;
  sink->stopped = false;
  sink->status = 0;
  sink->countdown = 1;  // the first row looks at once: a point begun after the signal ends at once
  sink->rows.valid = false;
  sink->fast_known = false;
  if (sink->lossy) lossy_column_begin(&sink->pulses, alpha, dt, cp, delay, nt);
}

void element_sink_decouple(ElementSink* sink) {
  if (sink->lossy) lossy_column_decouple(&sink->pulses);
}

bool element_sink_check(ElementSink* sink) {
  sink->countdown = watch_interval;
  if (sink->watch && !sink->interrupted && !keep_running()) sink->interrupted = true;
  return !sink->interrupted;
}

int element_sink_end_into(ElementSink* sink, double* column) {
  if (sink->lossy && !element_point_ends(sink)) lossy_column_end(&sink->pulses, column);
  return sink->status;
}

int element_sink_end(ElementSink* sink) { return element_sink_end_into(sink, sink->column); }
