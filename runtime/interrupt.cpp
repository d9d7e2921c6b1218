/*
 * Turns SIGTERM, SIGABRT and SIGINT, or an interrupt held by the host, into one cleared flag that
 * the computation loops poll through keep_running. install_interrupt_handlers puts on_interrupt in
 * place and records the earlier handlers in a SavedHandlers, which restore_interrupt_handlers
 * needs to put them back. A handler that cannot be installed or restored is reported on the
 * console and the remaining signals are still handled.
 */
#include "interrupt.h"

#include "console.h"
#include "host.h"

std::atomic<int> run_flag{0};
std::atomic<int> computing{0};
// An atomic built on a lock could deadlock if the signal interrupted the thread holding that lock.
static_assert(std::atomic<int>::is_always_lock_free, "run_flag must be safe in a signal handler");

extern "C" void on_interrupt(int) { run_flag.store(0); }

bool keep_running() {
  // The host is asked before the flag is read, so an interrupt found here already makes this call
  // return false.
  if (host_interrupt_pending()) run_flag.store(0);
  return run_flag.load() != 0;
}

const HandlerMessages handler_messages_two_blank = {
    {"Couldn't register SIGTERM  signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
     "Couldn't register SIGINT signal handler.\n"},
    {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
     "Couldn't register old SIGINT signal handler.\n"}};

const HandlerMessages handler_messages_one_blank = {
    {"Couldn't register SIGTERM signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
     "Couldn't register SIGINT signal handler.\n"},
    {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
     "Couldn't register old SIGINT signal handler.\n"}};

const HandlerMessages handler_messages_disc_foc_mt = {
    {"Couldn't register SIGTERM signal handler.\n", "Couldn't register SIGABRT signal handler.\n",
     "Couldn't register SIGINT signal handler.\n"},
    {"Couldn't register old SIGTERM signal handler.\n", "Couldn't register old SIGABRT signal handler.\n",
     "Couldn't register old  SIGINT signal handler.\n"}};

const HandlerMessages handler_messages_generic = {
    {"Couldn't register signal handler.\n", "Couldn't register signal handler.\n",
     "Couldn't register signal handler.\n"},
    {"Couldn't register old signal handler.\n", "Couldn't register old signal handler.\n",
     "Couldn't register old signal handler.\n"}};

namespace {
// The index into this array also selects the entry in both message lists and in SavedHandlers, so
// the order must stay the same in all of them.
const int handled_signals[3] = {SIGTERM, SIGABRT, SIGINT};
}

void install_interrupt_handlers(const HandlerMessages* messages, SavedHandlers* saved) {
  for (int s = 0; s < 3; ++s) {
    // signal() returns the handler it replaces, or SIG_ERR on failure, so one call both installs
    // ours and saves the host's.
    saved->previous[s] = std::signal(handled_signals[s], on_interrupt);
    saved->installed[s] = saved->previous[s] != SIG_ERR;
    if (!saved->installed[s]) console_print("%s", messages->install[s]);
  }
}

void restore_interrupt_handlers(const HandlerMessages* messages, const SavedHandlers* saved) {
  for (int s = 0; s < 3; ++s) {
    // A handler that never went in has nothing to put back; handing SIG_ERR
    // to signal() would install a bogus handler address.
    if (!saved->installed[s]) continue;
    if (std::signal(handled_signals[s], saved->previous[s]) == SIG_ERR)
      console_print("%s", messages->restore[s]);
  }
}
