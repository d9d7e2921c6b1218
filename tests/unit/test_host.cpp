// The host services for kernel tests: console text is kept for the tests
// to read; a raised error is a test failure, since kernels never raise.
#include "test_host.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "runtime/host.h"

namespace {
std::mutex console_mutex;
std::string console_text;
}  // namespace

void host_print(const char* text) {
  std::lock_guard<std::mutex> lock(console_mutex);
  console_text += text;
}

void host_raise(const char* message) {
  std::fprintf(stderr, "host_raise called from host-free code: %s\n", message);
  std::abort();
}

bool host_interrupt_pending() { return false; }

std::string take_console() {
  std::lock_guard<std::mutex> lock(console_mutex);
  std::string text;
  text.swap(console_text);
  return text;
}
