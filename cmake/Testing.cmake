# uw_add_test(NAME SOURCES ... LIBS ...)
# One GoogleTest executable registered as one CTest test. Tests run on the
# offscreen platform with a private home folder, so no test touches a real
# desktop or documents folder.
function(uw_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE uw_common ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_DESKTOP_DIR=${home}/Desktop;TMPDIR=${home}/tmp"
    TIMEOUT 600)
  file(MAKE_DIRECTORY ${home}/tmp)
endfunction()
