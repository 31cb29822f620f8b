# Run by CTest for one GoogleTest program (see KtvTestSuites.cmake): lists the program's tests when the program is
# newer than the kept list, and adds one CTest entry per suite (per test for the suites in _ktv_per_test).
# Inputs: _ktv_exe, _ktv_list, _ktv_dir, _ktv_timeout, _ktv_per_test, _ktv_per_test_timeout (may be empty),
# _ktv_props (property names and values).

# _ktv_register(<name> <filter> <tests in the entry> <time-out of one test>): one CTest entry running the program on
# a filter.
macro(_ktv_register _name _filter _count _one)
  add_test("${_name}" "${_ktv_exe}" "--gtest_filter=${_filter}")
  math(EXPR _ktv_t "${_one} + 15 * (${_count} - 1)")
  set_tests_properties("${_name}" PROPERTIES WORKING_DIRECTORY "${_ktv_dir}" TIMEOUT ${_ktv_t})
  set(_ktv_rest ${_ktv_props})
  while(_ktv_rest)
    list(POP_FRONT _ktv_rest _ktv_key _ktv_value)
    set_tests_properties("${_name}" PROPERTIES ${_ktv_key} "${_ktv_value}")
  endwhile()
  if(_filter MATCHES "^DISABLED_|\\.DISABLED_")
    set_tests_properties("${_name}" PROPERTIES DISABLED TRUE)
  endif()
endmacro()

get_filename_component(_ktv_prog "${_ktv_exe}" NAME)
if(NOT EXISTS "${_ktv_exe}")
  # Not built: an entry that fails by the program's name rather than tests that silently vanish.
  add_test("${_ktv_prog}_NOT_BUILT" "${_ktv_exe}")
  return()
endif()
if(NOT EXISTS "${_ktv_list}" OR "${_ktv_exe}" IS_NEWER_THAN "${_ktv_list}")
  execute_process(COMMAND "${_ktv_exe}" --gtest_list_tests WORKING_DIRECTORY "${_ktv_dir}" TIMEOUT 120
                  OUTPUT_VARIABLE _ktv_out RESULT_VARIABLE _ktv_rc ERROR_QUIET)
  if(NOT _ktv_rc EQUAL 0)
    # A program that cannot list its tests shows as a failed entry that runs the listing again.
    file(REMOVE "${_ktv_list}")
    add_test("${_ktv_prog}_LIST_FAILED" "${_ktv_exe}" --gtest_list_tests)
    set_tests_properties("${_ktv_prog}_LIST_FAILED" PROPERTIES WORKING_DIRECTORY "${_ktv_dir}" TIMEOUT 120
                         PASS_REGULAR_EXPRESSION "^never$")
    return()
  endif()
  file(WRITE "${_ktv_list}" "${_ktv_out}")
endif()
file(READ "${_ktv_list}" _ktv_out)

# The listing: "Suite." lines, each followed by "  Test" lines; typed and parameterised ones carry a "  # ..."
# comment (the type or value) that may hold any character, so it goes before the text is split into lines.
string(REGEX REPLACE "  +#[^\n]*" "" _ktv_out "${_ktv_out}")
string(REGEX REPLACE "[][;\\]" "_" _ktv_out "${_ktv_out}")
string(REPLACE "\n" ";" _ktv_lines "${_ktv_out}")
set(_ktv_suite "")
set(_ktv_suites "")
foreach(_ktv_line IN LISTS _ktv_lines)
  if(_ktv_line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(_ktv_suite "${CMAKE_MATCH_1}")
    list(APPEND _ktv_suites "${_ktv_suite}")
    set("_ktv_tests_${_ktv_suite}" "")
  elseif(_ktv_suite AND _ktv_line MATCHES "^  ([A-Za-z0-9_/]+)$")
    list(APPEND "_ktv_tests_${_ktv_suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

foreach(_ktv_suite IN LISTS _ktv_suites)
  set(_ktv_tests ${_ktv_tests_${_ktv_suite}})
  list(LENGTH _ktv_tests _ktv_n)
  if(_ktv_n EQUAL 0)
    continue()
  endif()
  string(FIND ";${_ktv_per_test};" ";${_ktv_suite};" _ktv_at)  # a string search: the list may hold empty entries
  if(_ktv_at GREATER -1)
    foreach(_ktv_test IN LISTS _ktv_tests)
      if(_ktv_per_test_timeout)
        _ktv_register("${_ktv_suite}.${_ktv_test}" "${_ktv_suite}.${_ktv_test}" 1 ${_ktv_per_test_timeout})
      else()
        _ktv_register("${_ktv_suite}.${_ktv_test}" "${_ktv_suite}.${_ktv_test}" 1 ${_ktv_timeout})
      endif()
    endforeach()
  else()
    _ktv_register("${_ktv_suite}.*" "${_ktv_suite}.*" ${_ktv_n} ${_ktv_timeout})
  endif()
endforeach()
