# Shared build helpers.

# lumora_tool(name SOURCES ... LIBS ...): a tool or bench in build/bin.
function(lumora_tool name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMORA_BIN_DIR})
endfunction()

# lumora_add_test(name SOURCES ... LIBS ... [GTEST] [SANITIZE] [THREADS] [TIMEOUT s] [ARGS ...])
#   GTEST     link gtest_main (otherwise the sources bring their own main, e.g. QTEST_MAIN)
#   SANITIZE  the test covers decoders or parsers and also runs in the sanitizer build;
#             in that build every other test is left out.
#   THREADS   the test drives the threaded playback engine and also runs in the ThreadSanitizer build;
#             in that build every other test is left out.
function(lumora_add_test name)
  cmake_parse_arguments(T "GTEST;SANITIZE;THREADS" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(LUMORA_FUZZ)
    return()
  endif()
  if(LUMORA_SANITIZE AND NOT T_SANITIZE)
    return()
  endif()
  if(LUMORA_TSAN AND NOT T_THREADS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY LUMORA_TEST_TARGETS ${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test lumora_offscreen_messages)
  if(T_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    LUMORA_TESTDATA_DIR="${LUMORA_TESTDATA_DIR}"
    LUMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LUMORA_BIN_DIR="${LUMORA_BIN_DIR}"
    LUMORA_MEDIA_DIR="${LUMORA_MEDIA_DIR}")
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels "")
  if(T_SANITIZE)
    list(APPEND labels sanitize)
  endif()
  if(T_THREADS)
    list(APPEND labels threads)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${labels}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt (one folder per test area, tool, bench or
# fuzz target group).
function(lumora_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
