// Every fuzzed call must end within a bound. A call that runs longer than
// a moment gets Ctrl-C (SIGINT, again and again, as an impatient user
// would), and must then end promptly; one that does not is reported with
// its argument list and the run ends there, since a plug-in that ignores
// the signal cannot be stopped any other way.
#pragma once

#include <chrono>
#include <string>

namespace fuzz {

// A call of 10^8 samples spends seconds in steps that no signal shortens
// (clearing its column, one transform of that length: 2.3 s here, 14 s under
// AddressSanitizer); the bounds leave room for a machine several times
// slower, and still end a call that would never end.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const std::chrono::milliseconds default_after_signal{60000};
#else
const std::chrono::milliseconds default_after_signal{20000};
#endif

struct Bounds {
  std::chrono::milliseconds before_signal{250};                 // a call may compute this long undisturbed
  std::chrono::milliseconds after_signal{default_after_signal};  // and must end this soon after the first signal
};

// Starts the watch (once per process); installs a SIGINT handler of the
// fuzzer's own, so that a signal that lands between a plug-in's handlers
// does no harm.
void start_watchdog(const Bounds& bounds);

// Brackets one call; description is printed if the call does not end.
void call_begins(const std::string& description);
// Returns whether the call was sent a signal.
bool call_ends();

}  // namespace fuzz
