// The stand-in host of the kernel tests.
#pragma once

#include <string>

// The console text printed since the last call, and clears it.
std::string take_console();
