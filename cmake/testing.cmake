# GoogleTest for both builds: the Debian package natively, its sources for the cross build.
if(NOT TIDEWREN_TESTS)
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest sources define these aliases themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tidewren_add_test(NAME SOURCES... LIBS libs...)
# One test program, its cases registered with ctest; under Wine the cases are
# listed at build time through the crossing emulator.
function(tidewren_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(WIN32)
    # The product keeps to what Windows XP has; a test may compare with a
    # newer call (tests run under Wine, never on XP).
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-U_WIN32_WINNT;-D_WIN32_WINNT=0x0601>")
  endif()
  target_compile_definitions(${name} PRIVATE
    TIDEWREN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "TIDEWREN_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()
