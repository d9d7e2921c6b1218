// The threaded run of a plug-in that shares its items out with run_shares
// (vesk_pressure, vesk_echo, vesk_cw): our Ctrl-C handlers around it, and
// its failures as the call's messages.
#pragma once

#include "runtime/share_runner.h"

// Runs n shares of count items (run_shares) with the handlers in place;
// a thread that could not be created or joined, or a Ctrl-C during the
// run, then ends the call with its message. Called only when there is
// something to compute: the run flag is ours only once a run set it, so a
// call with nothing to compute (the first of a session, even) has no
// interrupt to report.
void run_interruptible_shares(int n, int count, ShareBody body, void* job);
