// Loading the real plug-ins into the embedded host, for the gateway tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "vesk_host.h"

inline vesk_host::Plugin* plugin(const std::string& name) {
  std::string error;
  vesk_host::Plugin* p = vesk_host::load_plugin(std::string(VESK_EMBEDDED_DIR) + "/" + name + ".so", &error);
  if (!p) ADD_FAILURE() << "cannot load " << name << ": " << error;
  return p;
}

// A call that must end with exactly this message.
inline void expect_error(const std::string& name, int nlhs, const std::vector<vesk_host::Value>& inputs,
                         const std::string& message) {
  const vesk_host::CallResult r = vesk_host::call(plugin(name), nlhs, inputs);
  EXPECT_FALSE(r.ok) << name << " should fail with: " << message;
  EXPECT_EQ(r.error, message);
}

// No x 3 observation points from rows of (x, y, z).
inline vesk_host::Value points(const std::vector<std::vector<double>>& xyz) {
  vesk_host::Value v = vesk_host::matrix(xyz.size(), 3);
  for (size_t i = 0; i < xyz.size(); ++i)
    for (size_t c = 0; c < 3; ++c) v.re[i + c * xyz.size()] = xyz[i][c];
  return v;
}

// Sends SIGINT to the process every 20 ms, from its own thread, while the
// handler in place is not `ours` (that is, while a plug-in's handler is
// in: a signal that lands before the plug-in sets its run flag is lost, so
// it comes again), from `after` on until stop() or the end of its scope.
struct Interrupter {
  std::atomic<bool> done{false};
  std::thread thread;
  Interrupter(void (*ours)(int), std::chrono::milliseconds after = std::chrono::milliseconds(0))
      : thread([this, ours, after] {
          std::this_thread::sleep_for(after);
          while (!done.load()) {
            struct sigaction now;
            sigaction(SIGINT, nullptr, &now);
            if (now.sa_handler != ours) kill(getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  void stop() {
    done.store(true);
    if (thread.joinable()) thread.join();
  }
  ~Interrupter() { stop(); }
};
