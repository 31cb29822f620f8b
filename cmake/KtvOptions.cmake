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
if(KTV_BUILD_FUZZ)
  list(APPEND _ktv_san -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
endif()
if(_ktv_san)
  add_compile_options(${_ktv_san})
  add_link_options(${_ktv_san})
endif()

# ktv_add_gtest(<target> SOURCES...): a GoogleTest program registered with CTest, one test per case.
function(ktv_add_gtest target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ktv_options)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# ktv_add_library(<target> <folder>): a static library of every source below the folder except tests/.
function(ktv_add_library target)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _src EXCLUDE REGEX "/tests/")
  add_library(${target} STATIC ${_src})
  target_link_libraries(${target} PUBLIC ktv_options)
endfunction()
