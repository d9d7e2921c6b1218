// A call made in a child process whose address space is cut to what it
// holds now plus some headroom, so that the plug-in's allocations fail
// where the test wants them to (the cut cannot harm the test process).
// Not under a sanitizer: its runtime reserves its address space up front.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "plugin_fixture.h"

// The call of name, made under the cut, must end with exactly message.
inline void expect_error_with_memory_cut(const std::string& name, int nlhs,
                                         const std::vector<vesk_host::Value>& inputs,
                                         unsigned long long headroom, const std::string& message) {
  plugin(name);  // loaded before the cut
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    limit.rlim_cur = now + headroom;
    setrlimit(RLIMIT_AS, &limit);
    const vesk_host::CallResult r = vesk_host::call(plugin(name), nlhs, inputs);
    if (!r.ok && r.error == message) _exit(0);
    std::fprintf(stderr, "ok %d, message '%s'\n", r.ok, r.error.c_str());
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the call did not end";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the call did not end with the message";
}
