# What every test runs with: Qt headless and the source tree for sample
# files; in sanitized builds also the sanitizers' settings, which the programs
# a test starts (the multi-host tests' KelmoUser and KelmoManager) inherit.
# A sanitizer ends a program with exit code 86, so that its end is never taken
# for one of the programs' own exit codes (1 and 2).
set(KELMO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "KELMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
if(KELMO_SANITIZE)
  list(APPEND KELMO_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:exitcode=86"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86")
endif()

# One test program per test folder: every *_test.cpp in it, linked with the
# given libraries. With QT first among them, the program runs its tests inside
# a QApplication. Tests are listed at test time so that Qt tests need no
# display while building.
function(kelmo_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(libraries ${ARGN})
  set(entry GTest::gtest_main)
  if(libraries AND "${ARGV1}" STREQUAL "QT")
    list(REMOVE_AT libraries 0)
    set(entry)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libraries} GTest::gtest ${entry} GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${KELMO_TEST_ENVIRONMENT}")
endfunction()

# A layer library made of every source in its folder (sub-folders included)
# except the program entry main.cpp.
function(kelmo_layer_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A layer that has no code yet still passes its dependencies on.
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
