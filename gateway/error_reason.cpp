#include "error_reason.h"

#include <cstring>

namespace {

struct FormReason {
  const char* fragment;  // a piece of text that only this kind of message holds
  const char* reason;
};

// Read top down: the first fragment found decides, so a narrower form comes
// before the wider one it contains ("Unknown error level!" before
// "Unknown", the delays' "must be a scalar or a vector" before "must be a
// scalar").
const FormReason reasons[] = {
    {"CTRL-C pressed!", "interrupted"},
    // Counts of inputs and outputs.
    {"input argument", "nargin"},
    {"output argument", "nargout"},
    {"argument(s) after the step", "nargin"},
    {"no output args", "nargout"},
    // FFTW and its wisdom texts.
    {"Failed to export", "fftwFailure"},
    {"fftw wisdom", "badWisdom"},
    {"fftw plans", "fftwFailure"},
    // Memory and threads.
    {"Not enough memory", "outOfMemory"},
    {"Failed to allocate memory", "outOfMemory"},
    {"Out of memory", "outOfMemory"},
    {"a new thread", "threadFailure"},
    {"joining a thread", "threadFailure"},
    // In-place targets whose storage is not theirs alone.
    {"make an in-place target", "sharedTarget"},
    // Names looked up in a table: levels, methods, in-place modes.
    {"Unknown error level!", "unknownErrorLevel"},
    {"Unknown", "unknownMethod"},
    {"unknown aperture kind", "unknownMethod"},
    {"Non-valid string", "unknownMethod"},
    {"meaningless for this function", "unknownMethod"},
    // The class of an argument.
    {"must be a double matrix", "notDouble"},
    {"must be a full real double matrix", "notDouble"},
    {"(not a string)", "notDouble"},
    {"must be a string", "notString"},
    {"is not a valid string format", "notString"},
    // Shapes and lengths.
    {"min number of CPUs", "badCpuCount"},
    {"must be a scalar or a vector with a length", "badSize"},
    {"must be a scalar", "notScalar"},
    {"must be a vector of length", "notVector"},
    {"element vector", "notVector"},
    {"must a vector", "notVector"},
    {"must be a vector (", "notVector"},
    {"x 3 matrix", "badSize"},
    {"3 columns", "badSize"},
    {"3D Matrix", "badSize"},
    {"must be a 2-D matrix", "badSize"},
    {"must match the number of", "badSize"},
    {"must have the same length", "badSize"},
    {"must be the same as the number", "badSize"},
    {"as many columns as", "badSize"},
    {"Wrong number of", "badSize"},
    {"has not the number of", "badSize"},
    {"must not be empty", "badSize"},
    {"args must hold", "badSize"},
    // Sizes past what a call can hold.
    {"is too large", "tooLarge"},
    {"is too long", "tooLarge"},
    {"Too many scatterers", "tooLarge"},
    {"has too many", "tooLarge"},
    {"is too long", "tooLarge"},
    {"columns longer than", "tooLarge"},
    {"must be at most", "tooLarge"},
    // Values: finite, then within their range.
    {"must be finite", "notFinite"},
    {"positive and finite", "outOfRange"},
    {"non-negative and finite", "outOfRange"},
    {"is too small", "outOfRange"},
    {"must not be larger than", "outOfRange"},
    {"must not be smaller than", "outOfRange"},
    {"must be less than", "outOfRange"},
    {"must be larger than", "outOfRange"},
    {"must be >", "outOfRange"},
    {"must be from", "outOfRange"},
    {"whole number from", "outOfRange"},
    {"positive integer", "outOfRange"},
    {"exceeds", "outOfRange"},
};

}  // namespace

const char* error_reason(const char* message) {
  if (message == nullptr || *message == '\0') return "outOfBounds";
  for (const FormReason& r : reasons)
    if (std::strstr(message, r.fragment)) return r.reason;
  return "badArgument";
}

