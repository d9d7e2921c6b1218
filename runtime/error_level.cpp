#include "error_level.h"

#include <cstring>

int error_level_from_text(const char* text) {
  if (std::strcmp(text, "ignore") == 0) return Ignore;
  if (std::strcmp(text, "warn") == 0) return Warn;
  if (std::strcmp(text, "stop") == 0) return Stop;
  return 0;
}
