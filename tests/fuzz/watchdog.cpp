#include "watchdog.h"

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace fuzz {

namespace {
using Clock = std::chrono::steady_clock;

std::mutex watch_mutex;
std::condition_variable watch_wakeup;
bool in_call = false;
bool signalled = false;
Clock::time_point began;
Clock::time_point first_signal;
Clock::time_point last_signal;
std::string current;
Bounds limits;

extern "C" void fuzzer_sigint(int) {}

void watch() {
  std::unique_lock<std::mutex> lock(watch_mutex);
  for (;;) {
    watch_wakeup.wait_for(lock, std::chrono::milliseconds(10));
    if (!in_call) continue;
    const Clock::time_point now = Clock::now();
    if (now - began < limits.before_signal) continue;
    if (!signalled) {
      signalled = true;
      first_signal = now;
      last_signal = now - std::chrono::seconds(1);
    }
    if (now - first_signal > limits.after_signal) {
      std::fprintf(stderr, "FUZZ FINDING: the call did not end %lld ms after Ctrl-C:\n%s\n",
                   static_cast<long long>(limits.after_signal.count()), current.c_str());
      std::fflush(stderr);
      _exit(3);
    }
    // Again every 50 ms: a signal that came before the plug-in put in its
    // handler went to ours and was lost.
    if (now - last_signal >= std::chrono::milliseconds(50)) {
      last_signal = now;
      kill(getpid(), SIGINT);
    }
  }
}
}  // namespace

void start_watchdog(const Bounds& bounds) {
  static std::once_flag once;
  std::call_once(once, [&bounds] {
    limits = bounds;
    signal(SIGINT, fuzzer_sigint);
    std::thread(watch).detach();
  });
}

void call_begins(const std::string& description) {
  std::lock_guard<std::mutex> lock(watch_mutex);
  current = description;
  began = Clock::now();
  signalled = false;
  in_call = true;
}

bool call_ends() {
  std::lock_guard<std::mutex> lock(watch_mutex);
  in_call = false;
  return signalled;
}

}  // namespace fuzz
