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
  # Tests named by kelmo_alone_tests (a gtest filter) run as one test that
  # runs alone.
  set(filter "*")
  if(kelmo_alone_tests)
    set(filter "-${kelmo_alone_tests}")
    add_test(NAME ${name}.alone COMMAND ${name} --gtest_filter=${kelmo_alone_tests})
    set_tests_properties(${name}.alone PROPERTIES RUN_SERIAL TRUE
      ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER ${filter}
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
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
