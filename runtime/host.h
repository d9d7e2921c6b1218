// The few host services the shared code needs. They are defined once per
// host (embedded host, GNU Octave, MATLAB) in gateway/host_mex.cpp, which is
// compiled against that host's mex.h; runtime/ and the kernels are host-free
// and reach the host only through these. Unit tests of the kernels link a
// stand-in (tests/unit).
#pragma once

// Writes text to the host console. Callers go through console_print, which
// serialises threads; this function is only ever entered under that lock.
void host_print(const char* text);

// Ends the plug-in call with the message; does not return. The error
// carries the identifier vesk:NAME:reason, NAME the plug-in's, reason the
// one that gateway/error_reason.h gives the message's form.
[[noreturn]] void host_raise(const char* message);

// The same with the reason given (a message of a form of its own).
[[noreturn]] void host_raise_because(const char* reason, const char* message);

// True while the host itself holds an interrupt that it has not yet acted on
// (GNU Octave takes Ctrl-C in its own signal thread, so our handler never
// runs there). Always false where the host lets our handler see the signal.
// Must be safe to call from any thread.
bool host_interrupt_pending();
