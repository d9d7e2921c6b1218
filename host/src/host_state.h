// What the parts of the embedded host share among themselves.
#pragma once

#include <fftw3.h>

#include <set>
#include <string>

#include "mex.h"
#include "vesk_host.h"

namespace vesk_host {

// Thrown by mexErrMsgTxt and mexErrMsgIdAndTxt and caught by call(): the
// plug-in call ends there.
struct PluginError {
  std::string message;
  std::string identifier;  // empty for mexErrMsgTxt
};

// The name of the plug-in whose mexFunction runs now, "" between calls.
const char* current_plugin_name();

mxArray* new_array(const Value& v);
Value to_value(const mxArray* a);
void release(mxArray* a);

// Matrices made while a call runs are recorded in *made, so that the ones the
// plug-in neither returned nor released can be released after it.
void begin_call_registry(std::set<mxArray*>* made);
void end_call_registry();
void forget_from_call(std::set<mxArray*>* made, mxArray* a);

void console_write(const std::string& text);

// FFTW planning, made safe across threads once for the whole process.
fftw_plan plan_inverse_dft(int n, fftw_complex* buffer);
void destroy_plan(fftw_plan plan);

}  // namespace vesk_host
