#include "watchdog.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace fuzz {

namespace {
using Clock = std::chrono::steady_clock;

// What the watch thread and the calls share. Never destroyed: the watch
// thread runs to the end of the process, after static destructors.
struct Watch {
  std::mutex mutex;
  bool in_call = false;
  bool signalled = false;
  Clock::time_point began, first_signal, last_signal;
  std::string current;
  Bounds limits;
};
Watch& shared = *new Watch;

extern "C" void fuzzer_sigint(int) {}

void watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.in_call) continue;
    const Clock::time_point now = Clock::now();
    if (now - shared.began < shared.limits.before_signal) continue;
    if (!shared.signalled) {
      shared.signalled = true;
      shared.first_signal = now;
      shared.last_signal = now - std::chrono::seconds(1);
    }
    if (now - shared.first_signal > shared.limits.after_signal) {
      std::fprintf(stderr, "FUZZ FINDING: the call did not end %lld ms after Ctrl-C:\n%s\n",
                   static_cast<long long>(shared.limits.after_signal.count()), shared.current.c_str());
      std::fflush(stderr);
      _exit(3);
    }
    // Again every 50 ms: a signal that came before the plug-in put in its
    // handler went to ours and was lost.
    if (now - shared.last_signal >= std::chrono::milliseconds(50)) {
      shared.last_signal = now;
      kill(getpid(), SIGINT);
    }
  }
}
}  // namespace

void start_watchdog(const Bounds& bounds) {
  static std::once_flag once;
  std::call_once(once, [&bounds] {
    shared.limits = bounds;
    signal(SIGINT, fuzzer_sigint);
    std::thread(watch).detach();
  });
}

void call_begins(const std::string& description) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.current = description;
  shared.began = Clock::now();
  shared.signalled = false;
  shared.in_call = true;
}

bool call_ends() {
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.in_call = false;
  return shared.signalled;
}

}  // namespace fuzz
