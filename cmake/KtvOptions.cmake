# Warnings and sanitizer flags shared by every target of the project.
add_library(ktv_options INTERFACE)
target_compile_options(ktv_options INTERFACE -Wall -Wextra)
target_include_directories(ktv_options INTERFACE ${PROJECT_SOURCE_DIR})

if(KTV_SANITIZE STREQUAL "address-undefined")
  set(_ktv_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(KTV_SANITIZE STREQUAL "thread")
  set(_ktv_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(KTV_SANITIZE)
  message(FATAL_ERROR "Unknown KTV_SANITIZE value '${KTV_SANITIZE}'")
endif()
# The fuzz targets need clang and AddressSanitizer; the ASan+UBSan build makes them beside its tests, so that one
# build serves both and every library carries libFuzzer's coverage hooks (the tests' programs link the sanitizers'
# empty ones).
if(KTV_BUILD_FUZZ)
  if(KTV_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "KTV_BUILD_FUZZ cannot be combined with ThreadSanitizer")
  endif()
  list(APPEND _ktv_san -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  list(REMOVE_DUPLICATES _ktv_san)
endif()
if(_ktv_san)
  add_compile_options(${_ktv_san})
  add_link_options(${_ktv_san})
endif()

# The linker of every program. The test programs are large (hundreds of objects and, under the sanitizers, several
# hundred megabytes of debug sections), and mold links them in a fraction of the default linker's time. Empty keeps
# the compiler's default linker; a linker that is not installed falls back to it with a warning.
set(KTV_LINKER "mold" CACHE STRING "Linker of every program: mold, lld, gold or empty for the compiler's default")
if(KTV_LINKER)
  find_program(_ktv_linker_program ld.${KTV_LINKER})
  if(_ktv_linker_program)
    add_link_options(-fuse-ld=${KTV_LINKER})
  else()
    message(WARNING "ld.${KTV_LINKER} not found (scripts/install-deps.sh installs mold); linking with the default linker")
  endif()
endif()

# Every program's debug sections are stored compressed: a sanitizer program's line tables are about a tenth of its
# size, and the programs of the three test builds take over ten gigabytes together. Debuggers, profilers and the
# sanitizers' symbolizer read the compressed sections as they are.
add_link_options(LINKER:--compress-debug-sections=zlib)

# The process-wide allocator of every executable: mimalloc when KTV_MIMALLOC is on, else the system's. Linked
# first and never dropped as unneeded, so its malloc, free and operator new replace the C and C++ libraries' own.
add_library(ktv_allocator INTERFACE)
if(KTV_MIMALLOC)
  if(KTV_SANITIZE OR KTV_BUILD_FUZZ)
    message(FATAL_ERROR "KTV_MIMALLOC cannot be combined with sanitizers or fuzzing; they bring their own allocator")
  endif()
  find_package(mimalloc REQUIRED)
  target_link_options(ktv_allocator INTERFACE LINKER:--no-as-needed)
  target_link_libraries(ktv_allocator INTERFACE mimalloc)
  target_compile_definitions(ktv_allocator INTERFACE KTV_ALLOCATOR_MIMALLOC=1)
endif()

# ktv_add_executable(<target> SOURCES...): every program of the project (tests, benchmarks, the client) is made
# here, so that it gets the project's options and allocator.
function(ktv_add_executable target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ktv_allocator ktv_options)
endfunction()

# ktv_add_benchmark(<target> SOURCES...): a Google Benchmark program that also reports the allocator it runs with.
# The context source is compiled once, into an object library every benchmark links whole.
function(ktv_add_benchmark target)
  if(NOT TARGET ktv_bench_allocator_context)
    add_library(ktv_bench_allocator_context OBJECT ${PROJECT_SOURCE_DIR}/bench/support/KtvBenchAllocatorContext.cpp)
    target_link_libraries(ktv_bench_allocator_context PRIVATE ktv_allocator ktv_options benchmark::benchmark ktvshared)
  endif()
  ktv_add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ktv_bench_allocator_context benchmark::benchmark ktvshared)
  # Benchmarks are measured, not debugged: their sources are compiled without debug information and their programs
  # leave out the libraries' debug sections, which keeps each one a tenth of its size. The symbols stay, so that
  # profiles name functions: the sections go after the link, as the linker's own --strip-debug drops the symbol
  # table with them in some linkers.
  target_compile_options(${target} PRIVATE -g0)
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()

# ktv_test_options(<target>): test code is built without optimisation and with the test framework and the standard
# headers most tests include precompiled once per program; the code under test keeps its build type's flags.
# Their sources are compiled a batch at a time (cmake/KtvUnityBuild.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/KtvUnityBuild.cmake)
function(ktv_test_options target)
  target_compile_options(${target} PRIVATE -O0)
  ktv_unity_tests(${target})
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <memory> <vector> <string> <mutex> <algorithm> <atomic>
                            <thread> <functional> <chrono> <map> <filesystem> <fstream>)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/KtvTestSuites.cmake)

# ktv_add_gtest(<target> SOURCES...): a GoogleTest program registered with CTest, one entry per test suite.
function(ktv_add_gtest target)
  ktv_add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  ktv_test_options(${target})
  # Tests never read the user's own configuration (such as an operator profile): tests that need one set their own.
  ktv_add_test_suites(${target} TIMEOUT 300
                      PROPERTIES ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config")
endfunction()

# The libraries precompile the standard headers and the project's string and variant headers that nearly every one
# of their sources includes (a third of a library's compile time). A build with KTV_LIBRARY_PCH off shows a source
# that leans on the precompiled header instead of including what it uses.
option(KTV_LIBRARY_PCH "Precompile the libraries' most included headers" ON)
set(KTV_LIBRARY_PCH_HEADERS <string> <string_view> <vector> <map> <unordered_map> <memory> <functional> <mutex>
    <atomic> <algorithm> <ostream> <sstream> <deque> <chrono> ${PROJECT_SOURCE_DIR}/shared/text/TKtvString.h
    ${PROJECT_SOURCE_DIR}/shared/text/KtvStringUtils.h ${PROJECT_SOURCE_DIR}/shared/variant/CKtvVariant.h)

# ktv_project_pch(<target> HEADERS...): adds the project's own headers (and those beside them) to a target's
# precompiled header, unless KTV_LIBRARY_PCH is off.
function(ktv_project_pch target)
  if(KTV_LIBRARY_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# ktv_add_library(<target> <folder>): a static library of every source below the folder except tests/.
function(ktv_add_library target)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _src EXCLUDE REGEX "/tests/")
  add_library(${target} STATIC ${_src})
  target_link_libraries(${target} PUBLIC ktv_options)
  ktv_project_pch(${target} ${KTV_LIBRARY_PCH_HEADERS})
endfunction()
