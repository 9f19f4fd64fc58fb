# Build settings shared by every target of the suite.
option(VX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VX_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(VX_FUZZ)
  # Every library of a fuzzing build carries coverage for libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vx_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # Real arithmetic exactly as written: no fused multiply-add on any processor.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(VX_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# A unit test executable linked with GoogleTest and registered with CTest.
function(vx_test name)
  add_executable(${name} ${ARGN})
  vx_settings(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# The unit tests of one folder: every *_test.cpp in the calling folder, in one
# test program, linked with the named libraries.
function(vx_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  vx_test(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
