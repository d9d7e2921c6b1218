// Console output through the host, safe from worker threads.
#pragma once

// printf-style text on the host console. One lock serialises all threads of
// the plug-in, since no host promises a thread-safe console.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
