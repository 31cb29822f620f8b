# Test support that tests, benchmarks and fuzz targets share, compiled once per build folder: object libraries, so
# that each program linking one gets its objects whole, as if it listed the sources itself.

# The in-memory and the recording video drivers the framework's drawing is checked on.
add_library(ktv_test_render_support OBJECT
  ${PROJECT_SOURCE_DIR}/framework/tests/render/support/CTestVideoDriver.cpp
  ${PROJECT_SOURCE_DIR}/framework/tests/render/support/CRecordingVideoDriver.cpp)
target_link_libraries(ktv_test_render_support PUBLIC ktvframework)

# The poker library's application brought up headless: framework, windows, frames and a foreground run.
add_library(ktv_test_headless_support OBJECT
  ${PROJECT_SOURCE_DIR}/pokerlib/tests/platform/support/CHeadlessFramework.cpp
  ${PROJECT_SOURCE_DIR}/pokerlib/tests/platform/support/CHeadlessWindows.cpp
  ${PROJECT_SOURCE_DIR}/pokerlib/tests/platform/support/CHeadlessFrames.cpp
  ${PROJECT_SOURCE_DIR}/pokerlib/tests/platform/support/CForegroundAppRun.cpp)
target_link_libraries(ktv_test_headless_support PUBLIC ktvpokerlib)
