# ktv_add_test_suites(<target> TIMEOUT <seconds per test> [PER_TEST <suite>...] [PER_TEST_TIMEOUT <seconds>]
#                     [PROPERTIES <name> <value>...]):
# registers a GoogleTest program with CTest as one entry per test suite, "<Suite>.*", run by --gtest_filter.
#
# One process per suite instead of one per test: a sanitizer build spends most of a short test's time starting the
# process. The suites are listed when CTest runs (the program's --gtest_list_tests, kept beside it until the program
# changes), typed and value-parameterised suites each by the name GoogleTest prints. A suite named in PER_TEST keeps
# one entry per test, "<Suite>.<Test>", with PER_TEST_TIMEOUT as its time-out when given. Each entry runs in the target's build folder with the given properties; its
# time-out is the per-test one plus a share for each further test of the suite. The program is linked without PIE
# (see below).
# Suites whose tests pass alone but not one after another in one process (state a test leaves behind for the
# next) may be named here: each of their tests then keeps a process of its own until its isolation is mended.
# None is at present: every suite runs its tests one after another in one process.
set(KTV_PER_TEST_SUITES "")
include(${CMAKE_CURRENT_LIST_DIR}/KtvTestTempFolder.cmake)
set(_KTV_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KtvTestSuitesRegister.cmake")

function(ktv_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "TIMEOUT;PER_TEST_TIMEOUT" "PER_TEST;PROPERTIES")
  if(NOT _arg_TIMEOUT)
    message(FATAL_ERROR "ktv_add_test_suites(${target}): TIMEOUT is required")
  endif()
  # A position-independent sanitizer program spends most of its start relocating and faulting in the sanitizers'
  # static data; linked at a fixed address it starts in half the time. ThreadSanitizer keeps PIE, the layout its
  # runtime is made for.
  if(NOT KTV_SANITIZE STREQUAL "thread")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  # Every entry keeps its temporary files under the build folder.
  list(APPEND _arg_PROPERTIES ENVIRONMENT_MODIFICATION "TMPDIR=set:${KTV_TEST_TMPDIR}")
  set(_props "")
  foreach(_value IN LISTS _arg_PROPERTIES)
    string(APPEND _props " [==[${_value}]==]")
  endforeach()
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"set(_ktv_exe [==[$<TARGET_FILE:${target}>]==])
set(_ktv_list [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])
set(_ktv_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_ktv_timeout ${_arg_TIMEOUT})
set(_ktv_per_test_timeout [==[${_arg_PER_TEST_TIMEOUT}]==])
set(_ktv_per_test [==[${_arg_PER_TEST};${KTV_PER_TEST_SUITES}]==])
set(_ktv_props${_props})
include([==[${_KTV_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
