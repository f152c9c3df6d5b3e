# uw_add_test(NAME [GUI|PAINT] [XVFB] SOURCES ... LIBS ...)
# One GoogleTest executable registered as one CTest test. GUI tests get a
# QApplication and answered dialogs. Tests run on the offscreen platform with
# a private home folder, so no test touches a real desktop or documents folder.
# PAINT tests get a QGuiApplication (fonts, pictures) without widgets.
# XVFB tests (GUI) run on a private X server of their own (xvfb-run) instead
# of the offscreen platform: for faults only a real X11 display shows, such as
# a clipboard that no program owns.
function(uw_add_test name)
  cmake_parse_arguments(T "GUI;PAINT;XVFB" "" "SOURCES;LIBS" ${ARGN})
  if(T_PAINT)
    set(entry ${PROJECT_SOURCE_DIR}/tests/support/paint_main.cpp)
    set(extra Qt6::Gui)
  elseif(T_GUI)
    set(entry ${PROJECT_SOURCE_DIR}/tests/support/gui_main.cpp)
    set(extra app_widgets Qt6::Test)
  else()
    set(entry ${PROJECT_SOURCE_DIR}/tests/support/core_main.cpp)
    set(extra)
  endif()
  add_executable(${name} ${T_SOURCES} ${entry})
  target_link_libraries(${name} PRIVATE uw_common ${T_LIBS} ${extra} GTest::gtest GTest::gmock)
  set(platform offscreen)
  if(T_XVFB)
    find_program(UW_XVFB_RUN xvfb-run)
    if(UW_XVFB_RUN)
      add_test(NAME ${name} COMMAND ${UW_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    else()
      # Fails, saying why, rather than passing without having run.
      message(WARNING "${name} needs xvfb-run (Debian package xvfb, installed by scripts/setup)")
      add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E false)
    endif()
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/tmp)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/tmp;TMPDIR=${home}/tmp"
    TIMEOUT 900)
endfunction()
