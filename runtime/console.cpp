/*
 * Formats a message completely before taking the mutex, so that threads hand their texts to the
 * host one at a time.
 */
#include "console.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "host.h"

namespace {
std::mutex console_mutex;
}

void console_print(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  std::vector<char> large;
  const char* text = small;
  // The length leaves out the closing NUL: 255 characters still fit in small, 256 need the vector.
  if (static_cast<size_t>(length) >= sizeof small) {
    large.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    text = large.data();
  }
  va_end(again);
  std::lock_guard<std::mutex> lock(console_mutex);
  host_print(text);
}
