// Ctrl-C during a call whose rows hold no element: the long calls end
// with the interrupt message, and the host's handlers are back.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "plugin_fixture.h"

namespace {

using vesk_host::Value;

TEST(InterruptInEmptyRows, EndsTheDiscCallWithTheInterruptMessage) {
  // 2e9 rows (1e-8) or 2e13 rows (1e-12) of a radius-10 disc, none of
  // them holding an element of side 100.
  for (double dy : {1e-8, 1e-12}) {
    const std::vector<Value> inputs = {points({{0, 0, 50}}), vesk_host::scalar(10), vesk_host::row({100, dy, 0.05, 2000}),
                                       vesk_host::scalar(0), vesk_host::row({1, 1500, 0})};
    void (*before)(int) = std::signal(SIGINT, SIG_IGN);
    std::atomic<bool> done{false};
    std::thread sender([&done] {
      // Signal while the plug-in's handler is in; again now and then, should
      // one land before the run flag is set.
      while (!done.load()) {
        struct sigaction now;
        sigaction(SIGINT, nullptr, &now);  // looks, changes nothing
        if (now.sa_handler != SIG_IGN) kill(getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const vesk_host::CallResult r = vesk_host::call(plugin("vesk_disc"), 1, inputs);
    done.store(true);
    sender.join();
    EXPECT_FALSE(r.ok) << "dy " << dy;
    EXPECT_EQ(r.error, "CTRL-C pressed!\n");
    EXPECT_EQ(std::signal(SIGINT, before), SIG_IGN);  // ours was put back
  }
}

}  // namespace
