# One static library per subsystem, made of every source below its folder.
# A subsystem that has no sources yet is an interface library, so the
# dependency chain stands from the first day.
function(lvx_subsystem name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per folder of tests/ and kind: plain tests, tests that
# need the test database (*DbTest.cpp, label "db"), widget tests
# (*GuiTest.cpp, label "gui", run offscreen) and widget tests on the test
# database (*DbGuiTest.cpp, both labels).
function(lvx_tests dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  set(db ${all})
  list(FILTER db INCLUDE REGEX "DbTest\\.cpp$")
  set(dbgui ${all})
  list(FILTER dbgui INCLUDE REGEX "DbGuiTest\\.cpp$")
  set(gui ${all})
  list(FILTER gui INCLUDE REGEX "GuiTest\\.cpp$")
  list(FILTER gui EXCLUDE REGEX "DbGuiTest\\.cpp$")
  set(plain ${all})
  list(FILTER plain EXCLUDE REGEX "(Db|Gui)Test\\.cpp$")
  string(REPLACE "/" "_" base "test_${dir}")
  foreach(kind plain db gui dbgui)
    if(NOT ${kind})
      continue()
    endif()
    if(kind STREQUAL "plain")
      set(exe ${base})
    else()
      set(exe ${base}_${kind})
    endif()
    add_executable(${exe} ${${kind}})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} lvx_testmain lvx_testsupport GTest::gmock)
    set(props "")
    if(kind STREQUAL "db")
      set(props LABELS db)
    elseif(kind STREQUAL "gui")
      set(props LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    elseif(kind STREQUAL "dbgui")
      # Two labels are one list value. On its way into the discovered tests
      # it is expanded four times, each expansion taking one level of
      # escaping: 15 = 2^4 - 1 backslashes before the ";".
      set(props LABELS "db\\\\\\\\\\\\\\\;gui" ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${props})
  endforeach()
endfunction()
