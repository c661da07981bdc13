# Small helpers shared by every folder's CMakeLists.txt.

set(VEK_TEST_CODE_OPTIMIZATION -O0)

# vek_add_tests(NAME test_gfx SOURCES a.cpp ... LIBS vek_gfx ...)
# One GoogleTest executable per folder; every case runs in its own process under ctest.
# Tests run with the source and build folders in the environment (set by their main,
# tests/TestMain.cpp, built in tests/CMakeLists.txt) so they can find fixtures and write
# screenshots; their sources name the folders as VEK_SOURCE_DIR and VEK_BINARY_DIR.
function(vek_add_tests)
  cmake_parse_arguments(T "SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # Headers are named from tests/: the shared helpers as "support/TempDir.h".
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vek_testmain GTest::gtest GTest::gmock)
  # VEK_SOURCE_DIR and VEK_BINARY_DIR come from the main at run time, not from the
  # compile line, which then holds no path of this checkout.
  target_compile_options(${T_NAME} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.h)
  # The tests' own code is compiled without optimisation, which takes half the time: what
  # they check is the program's code, built as the program ships it.
  target_compile_options(${T_NAME} PRIVATE ${VEK_TEST_CODE_OPTIMIZATION})
  # Without a TIMEOUT of its own a case takes the bound ctest is given (scripts/test gives
  # each build one to suit its speed), so a busy machine slowing every case alike fails none.
  set(timeout "")
  if(T_TIMEOUT)
    set(timeout TIMEOUT ${T_TIMEOUT})
  endif()
  # SERIAL: tests timed on the wall clock run with no other test beside them.
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  # A program that links the sample layer may copy the shared sample edition: its tests
  # start once the edition is made (tests/support), so that none spends its own time
  # bound waiting for the generator.
  set(edition "")
  if(vek_sample IN_LIST T_LIBS)
    set(edition FIXTURES_REQUIRED sample_edition)
    add_dependencies(${T_NAME} sample-edition-shared)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${timeout} RUN_SERIAL ${serial} ${edition})
endfunction()

# vek_add_bench(NAME bench_gfx SOURCES a.cpp LIBS vek_gfx)
function(vek_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# vek_add_fuzzer(NAME fuzz_rtf SOURCES f.cpp LIBS vek_richtext CORPUS dir)
# Builds a libFuzzer target and registers a ctest that replays its corpus once.
function(vek_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(F_CORPUS)
    add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME} -runs=0 ${F_CORPUS})
    # scripts/test replays the corpora as a phase of their own.
    set_tests_properties(${F_NAME}_corpus PROPERTIES LABELS fuzz)
  endif()
endfunction()
