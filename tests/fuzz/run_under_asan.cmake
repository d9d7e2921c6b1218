# Configures, builds and runs the fuzzer under AddressSanitizer in BUILD_DIR:
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DGENERATOR=... -P run_under_asan.cmake
# VESK_FUZZ_SECONDS and VESK_FUZZ_SEED in the environment reach the fuzzer.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DVESK_SANITIZE=address -DVESK_OCTAVE=OFF -DVESK_MATLAB=OFF -DVESK_BENCH=OFF -DVESK_FUZZ_ASAN=OFF)
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --target vesk_fuzz_tests -j 2)
set(ENV{ASAN_OPTIONS} "allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=1")
run(${BUILD_DIR}/tests/fuzz/vesk_fuzz_tests)
