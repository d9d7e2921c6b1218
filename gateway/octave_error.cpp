/*
 * Raises a one-blank message under the caller's identifier.
 */
#include "octave_error.h"

#include <octave/error.h>

void octave_raise_blank(const char* identifier) {
  error_with_id(identifier, " ");
  __builtin_unreachable();
}
