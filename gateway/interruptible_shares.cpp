/*
 * Runs the shares between installing and restoring the handlers, and raises any error only after
 * the restore, because raising does not return here. A thread failure is reported ahead of a
 * Ctrl-C.
 */
#include "interruptible_shares.h"

#include <atomic>

#include "args.h"
#include "runtime/interrupt.h"

void run_interruptible_shares(int n, int count, ShareBody body, void* job) {
  SavedHandlers saved;
  install_interrupt_handlers(&handler_messages_generic, &saved);
  run_flag.store(1);
  computing.store(1);
  std::atomic<int> stop{0};
  const int failure = run_shares(n, count, body, job, &stop);
  computing.store(0);
  restore_interrupt_handlers(&handler_messages_generic, &saved);
  if (failure == ShareJoinFailed) raise_error("Error when joining a thread!\n");
  if (failure != SharesOk) raise_error("Error when creating a new thread!\n");
  if (!keep_running()) raise_error("CTRL-C pressed!\n");
}
