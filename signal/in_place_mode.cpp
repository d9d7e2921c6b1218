/*
 * Looks a text up in a small table of operators, comparing it whole or by its beginning.
 */
#include "in_place_mode.h"

#include <cstring>

namespace {
struct ModeName {
  const char* text;
  int mode;
};
// No entry begins another, so their order cannot change a match.
const ModeName mode_names[] = {{"=", Assign}, {"+=", Add}, {"-=", Subtract}};
}  // namespace

int in_place_mode_from_text(const char* text, bool whole) {
  for (const ModeName& m : mode_names) {
    const size_t n = std::strlen(m.text);
    if (whole ? std::strcmp(text, m.text) == 0 : std::strncmp(text, m.text, n) == 0) return m.mode;
  }
  return -1;
}
