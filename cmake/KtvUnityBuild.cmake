# Unity builds of the test programs: their sources are compiled a batch at a time in one unit, which spares each
# of them parsing the same headers and instantiating the same templates again. The libraries are never built so,
# so that a missing include in them still shows in every preset.
option(KTV_UNITY_TESTS "Compile the test programs' sources in batches (unity build)" ON)
set(KTV_UNITY_BATCH 8 CACHE STRING "Test sources per unit of a unity build of the test programs")

# Test sources compiled on their own (paths from the project's root): each defines, in its anonymous namespace or as
# a macro, a name that a source of its batch defines differently, or includes a header that clashes with one of
# theirs. A batch is fixed by the sources' order in the program, so listing a source here changes no other batch.
# A test's file-local helpers get names of their own (what they are in that file), so that its source joins its
# batch: two same-named helpers with different parameters would compile in one unit and a call could silently take
# the other file's. A support source built into two programs of one folder takes the batch the last of them gives it.
set(KTV_UNITY_SKIP
)

# ktv_unity_tests(<target>): a test program's sources compiled in batches of KTV_UNITY_BATCH, each batch holding
# sources of one folder only, by their order in the program; a source listed above keeps its place in the count but
# is compiled alone. A source added to a folder changes only that folder's batches.
function(ktv_unity_tests target)
  if(NOT KTV_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A source included into a unit is no longer the main file, so GCC takes the test fixtures of its anonymous
  # namespace for a header's and warns that the tests derived from them use it: they are one unit, as before.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source ${_sources})
    if(NOT _source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(_full ${_source} ABSOLUTE)
    file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${_full})
    get_filename_component(_folder ${_path} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${_folder}" _key)
    if(NOT DEFINED _count_${_key})
      set(_count_${_key} 0)
    endif()
    math(EXPR _batch "${_count_${_key}} / ${KTV_UNITY_BATCH}")
    math(EXPR _count_${_key} "${_count_${_key}} + 1")
    if(NOT _path IN_LIST KTV_UNITY_SKIP)
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${_key}_${_batch})
    endif()
  endforeach()
endfunction()
