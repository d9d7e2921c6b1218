// Interruption: signal handlers around the computation and the run flag
// that the computation loops read between observation points.
#pragma once

#include <atomic>
#include <csignal>

// 0 at load; set to 1 by the gateway once the handlers are installed;
// cleared only by on_interrupt (or when the host reports an interrupt).
// Lock-free, so a signal handler may write it and any thread read it.
extern std::atomic<int> run_flag;

// 1 while a plug-in call computes its points (set with run_flag, cleared
// when the handlers are restored). Kernels then also look at the run flag
// within a point, so that a huge grid stops promptly; outside a call (a
// kernel used on its own, run_flag still 0 from the load) they do not.
extern std::atomic<int> computing;

// The signal handler: clears run_flag and does nothing else.
extern "C" void on_interrupt(int signal_number);

// True while the computation may go on: run_flag is set and the host holds
// no pending interrupt. A host interrupt clears run_flag, so it stays seen.
bool keep_running();

// The console lines printed when a handler cannot be installed or put back,
// in the order SIGTERM, SIGABRT, SIGINT. The texts differ from plug-in to
// plug-in by a blank, so each plug-in names its table.
struct HandlerMessages {
  const char* install[3];
  const char* restore[3];
};
extern const HandlerMessages handler_messages_two_blank;  // "SIGTERM  signal" on install
extern const HandlerMessages handler_messages_one_blank;
extern const HandlerMessages handler_messages_disc_foc_mt;  // "old  SIGINT" on restore
extern const HandlerMessages handler_messages_generic;      // no signal names

// The host's handlers, kept while ours are in place.
struct SavedHandlers {
  void (*previous[3])(int);  // SIGTERM, SIGABRT, SIGINT
  bool installed[3];         // whether ours went in (only those are put back)
};

void install_interrupt_handlers(const HandlerMessages* messages, SavedHandlers* saved);
void restore_interrupt_handlers(const HandlerMessages* messages, const SavedHandlers* saved);
