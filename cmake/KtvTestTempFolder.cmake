# Tests write only under the build folder: every test sees TMPDIR set to a folder of the build, so that what a test
# or a program it starts puts in the temporary folder (std::filesystem::temp_directory_path, mkdtemp, mktemp) stays
# there and goes with the build.
set(KTV_TEST_TMPDIR "${CMAKE_BINARY_DIR}/test-tmp")
file(MAKE_DIRECTORY "${KTV_TEST_TMPDIR}")

# ktv_tests_use_build_tmpdir(): sets TMPDIR for the tests added so far directly in the calling directory (the
# GoogleTest programs' entries are registered at test time and get it through ktv_add_gtest). Each directory that
# adds tests of its own calls it after the last of them.
function(ktv_tests_use_build_tmpdir)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    set_property(TEST "${_test}" APPEND PROPERTY ENVIRONMENT_MODIFICATION "TMPDIR=set:${KTV_TEST_TMPDIR}")
  endforeach()
endfunction()
