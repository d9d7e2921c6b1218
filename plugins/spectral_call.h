// The frame that specfilt_mt and specfilt_sum_mt share around their
// columns: handlers, the gateway's arrays, wisdom in and out, the two plans,
// and the end of every call, which drops FFTW's wisdom (not fftw_cleanup:
// it would leave the plans the host keeps for its own fft dangling, and the
// session's next fft would crash).
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/fftw_gate.h"
#include "mex.h"
#include "gateway/args.h"
#include "runtime/interrupt.h"
#include "signal/spectral_arrays.h"

struct SpectralCall {
  SavedHandlers saved;
  bool handlers_in = false;
  bool have_arrays = false;
  SpectralArrays arrays{};   // the gateway's six arrays
  SpectralPlans plans{};     // the call's two plans (null when nothing is transformed)
  fftw_complex* spectra = nullptr;  // filter spectra shared by every thread, or null
};

// Handlers back, arrays and plans released, FFTW cleaned up.
inline void spectral_end(SpectralCall* c) {
  if (c->handlers_in) restore_interrupt_handlers(&handler_messages_generic, &c->saved);
  c->handlers_in = false;
  fftw_free(c->spectra);
  c->spectra = nullptr;
  spectral_plans_destroy(&c->plans);
  if (c->have_arrays) spectral_arrays_free(&c->arrays);
  c->have_arrays = false;
  forget_wisdom();
}

// Every error after the handlers are in goes through here.
[[noreturn]] inline void spectral_fail(SpectralCall* c, const char* message) {
  spectral_end(c);
  raise_error(message);
}

// An interrupt that came during the setup ends the call before any column
// is written. False when the call may go on.
inline bool spectral_interrupted(SpectralCall* c) {
  if (keep_running()) return false;
  spectral_end(c);
  return true;
}

// Whether a text looks like FFTW wisdom; every text that
// fftw_export_wisdom_to_string makes names "fftw_wisdom".
inline bool looks_like_wisdom(const std::string& text) { return text.find("fftw_wisdom") != std::string::npos; }

struct SpectralSetup {
  int L;                      // transform length
  bool transform;             // false when there is nothing to transform (L or N is 0)
  const std::string* wisdom;  // text to import, or null
  bool forget;                // drop the accumulated wisdom first
  unsigned flags;             // planning rigour
  int filters;                // filter spectra to share (0: none)
};

// Steps from the handlers to the plans: run flag up, handlers in, the gateway's arrays,
// wisdom forgotten or imported, the plans, room for the shared filter
// spectra. wisdom_out, when given, receives the exported wisdom as text.
inline void spectral_begin(SpectralCall* c, const SpectralSetup& s, mxArray** wisdom_out) {
  // The run flag goes up before the handlers go in, so that an interrupt
  // during the setup (planning a long transform takes seconds) stays seen.
  run_flag.store(1);
  install_interrupt_handlers(&handler_messages_generic, &c->saved);
  c->handlers_in = true;
  if (s.transform) {
    if (!spectral_arrays_alloc(&c->arrays, s.L)) spectral_fail(c, "Failed to allocate memory for the work arrays!");
    c->have_arrays = true;
  }
  if (s.forget) forget_wisdom();
  if (s.wisdom && !import_wisdom(s.wisdom->c_str())) spectral_fail(c, "Failed to load fftw wisdom!");
  if (s.transform && !spectral_plans_make(&c->plans, &c->arrays, s.flags))
    spectral_fail(c, "Failed to make the fftw plans!");
  if (wisdom_out) {
    char* text = export_wisdom();
    if (!text) spectral_fail(c, "Failed to export fftw wisdom!");
    *wisdom_out = mxCreateString(text);
    fftw_free(text);
    if (!*wisdom_out) spectral_fail(c, "Not enough memory for the wisdom text!");
  }
  if (s.transform && s.filters > 0) {
    c->spectra = fftw_alloc_complex(static_cast<size_t>(s.filters) * spectrum_stride(s.L));
    if (!c->spectra) spectral_fail(c, "Failed to allocate memory for the work arrays!");
  }
}

// A worker's own six arrays, through the column driver (no host error may
// be raised on a worker: false when they cannot be had).
inline bool thread_arrays_begin(int L, void** scratch) {
  SpectralArrays* a = static_cast<SpectralArrays*>(std::malloc(sizeof(SpectralArrays)));
  if (!a) return false;
  if (!spectral_arrays_alloc(a, L)) {
    std::free(a);
    return false;
  }
  *scratch = a;
  return true;
}

inline void thread_arrays_end(void*, void* scratch) {
  SpectralArrays* a = static_cast<SpectralArrays*>(scratch);
  if (!a) return;
  spectral_arrays_free(a);
  std::free(a);
}
