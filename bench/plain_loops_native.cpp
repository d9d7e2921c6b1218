// The family yardsticks built with -march=native (bench/CMakeLists.txt).
#include "plain_loops.h"

#define PLAIN_NS plain_native
#include "plain_loops.inc"
