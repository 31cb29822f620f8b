# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=... -P this file:
# configures the project in BINARY_DIR (emptied first) and checks which builds bundle the operator profile of the
# build's local sandbox: a build that is not a test build never does, even when asked to or when a test build of
# the same folder bundled it before; a test build does unless told not to.
foreach(_var SOURCE_DIR BINARY_DIR GENERATOR C_COMPILER CXX_COMPILER)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "SandboxOperatorBundleCheck: ${_var} is not given")
  endif()
endforeach()
set(_profile ${BINARY_DIR}/client/operator.json)

function(ktv_check_configure expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${what}: the configuration failed (${_rc})\n${_out}\n${_err}")
  endif()
  if(EXISTS ${_profile})
    set(_bundled YES)
  else()
    set(_bundled NO)
  endif()
  if(NOT _bundled STREQUAL expected)
    message(FATAL_ERROR "${what}: the sandbox's operator profile bundled: ${_bundled}, expected: ${expected}")
  endif()
  message(STATUS "${what}: the sandbox's operator profile bundled: ${_bundled}")
endfunction()

file(REMOVE_RECURSE ${BINARY_DIR})
ktv_check_configure(NO "a build that is not a test build"
                    -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
                    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release -DKTV_TEST_BUILD=OFF
                    -DKTV_BUILD_TESTS=OFF -DKTV_BUILD_BENCH=OFF -DKTV_BUILD_FUZZ=OFF)
ktv_check_configure(NO "that build asked to bundle it" ${BINARY_DIR} -DKTV_BUNDLE_SANDBOX_OPERATOR=ON)
ktv_check_configure(YES "a test build" ${BINARY_DIR} -DKTV_TEST_BUILD=ON -UKTV_BUNDLE_SANDBOX_OPERATOR)
ktv_check_configure(NO "a test build told not to" ${BINARY_DIR} -DKTV_BUNDLE_SANDBOX_OPERATOR=OFF)
ktv_check_configure(YES "a test build again" ${BINARY_DIR} -UKTV_BUNDLE_SANDBOX_OPERATOR)
ktv_check_configure(NO "the same folder made a build that is not a test build" ${BINARY_DIR} -DKTV_TEST_BUILD=OFF
                    -UKTV_BUNDLE_SANDBOX_OPERATOR)
file(REMOVE_RECURSE ${BINARY_DIR})
