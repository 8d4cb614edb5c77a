# Read by ctest before it runs anything (CMake's TEST_INCLUDE_FILES): makes
# one ctest test of each test of a GoogleTest program, as the program lists
# them with --gtest_list_tests under the display and environment ctest is
# given.  The list is kept beside the build until the program changes.
#
# A program that cannot list its tests (it ended with an error: no display,
# a server that turned it away, a listing beyond its time limit on a busy
# machine) or lists none still counts: each of its test suites, read from
# its source, becomes one test that runs the program on that suite and so
# fails with the program's own message.  Such a test passes only when none
# of the suite's tests failed and one passed, and counts as skipped only
# when every one that ran was skipped (the test main's --whole_suite); a
# run of no test fails.  No list is kept then, and the next ctest run asks
# the program again.

# Appends to `script` a test NAME running the program with ARGN, with the
# properties in `common`.
macro(qelt_list_add name)
  string(APPEND script "add_test([==[${name}]==] [==[${arg_EXE}]==]")
  foreach(a ${ARGN})
    string(APPEND script " [==[${a}]==]")
  endforeach()
  string(APPEND script ")\nset_tests_properties([==[${name}]==] PROPERTIES ${common})\n")
endmacro()

# qelt_list_tests(EXE path SOURCE path NAME_PREFIX text WORKING_DIRECTORY dir
#                 LIST_FILE path NEWER_THAN path... TIMEOUT seconds
#                 PROPERTIES name value...)
# Every test it makes has the limit TIMEOUT: a test that hangs, or leaves
# a process behind that holds its output open, fails there.
function(qelt_list_tests)
  cmake_parse_arguments(arg "" "EXE;SOURCE;NAME_PREFIX;WORKING_DIRECTORY;LIST_FILE;TIMEOUT"
    "NEWER_THAN;PROPERTIES" ${ARGN})
  if(NOT arg_TIMEOUT)
    message(FATAL_ERROR "qelt_list_tests: no TIMEOUT for ${arg_EXE}")
  endif()
  string(REPLACE ";" " " properties "${arg_PROPERTIES}")
  string(PREPEND properties "WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==] TIMEOUT ${arg_TIMEOUT} ")
  get_filename_component(program "${arg_EXE}" NAME)
  if(NOT EXISTS "${arg_EXE}")
    add_test("${arg_NAME_PREFIX}${program}_NOT_BUILT" "${arg_EXE}")
    set_tests_properties("${arg_NAME_PREFIX}${program}_NOT_BUILT" PROPERTIES TIMEOUT ${arg_TIMEOUT})
    return()
  endif()

  set(fresh TRUE)
  foreach(f "${arg_EXE}" ${arg_NEWER_THAN})
    if(NOT EXISTS "${arg_LIST_FILE}" OR NOT "${arg_LIST_FILE}" IS_NEWER_THAN "${f}")
      set(fresh FALSE)
    endif()
  endforeach()
  if(fresh)
    include("${arg_LIST_FILE}")
    return()
  endif()

  # A test of one test is skipped when the program says it was.
  set(common "${properties} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  execute_process(COMMAND "${arg_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}" TIMEOUT 60
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  set(script "")
  if(result STREQUAL "0")
    # "Suite." lines, each followed by its "  Test" lines; a parameterised
    # name carries a "  # ..." comment.
    string(REPLACE "\n" ";" lines "${out}")
    set(suite "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
      elseif(NOT suite STREQUAL "" AND line MATCHES "^  ([^ #]+)( +#.*)?$")
        qelt_list_add("${arg_NAME_PREFIX}${suite}.${CMAKE_MATCH_1}"
          "--gtest_filter=${suite}.${CMAKE_MATCH_1}" --gtest_also_run_disabled_tests)
      endif()
    endforeach()
  endif()
  if(NOT script STREQUAL "")
    file(WRITE "${arg_LIST_FILE}" "${script}")
    include("${arg_LIST_FILE}")
    return()
  endif()

  message(WARNING "${program} listed no tests (exit ${result}); each of its test suites runs as one test.\n"
    "Its output:\n${out}${err}")
  # One skipped test must not hide the failures of the others in its suite:
  # the program itself tells a suite whose every test was skipped.
  set(common "${properties} SKIP_RETURN_CODE 77")
  # The suites of the source: TEST(Suite, ...) and TEST_F(Suite, ...).
  file(STRINGS "${arg_SOURCE}" heads REGEX "^TEST(_F)?\\([A-Za-z0-9_]+,")
  set(suites "")
  foreach(head IN LISTS heads)
    string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${head}")
    list(APPEND suites "${suite}")
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    qelt_list_add("${arg_NAME_PREFIX}${suite}.*" "--gtest_filter=${suite}.*" --gtest_also_run_disabled_tests
      --whole_suite)
  endforeach()
  if(NOT suites)
    # Then the whole program is the test.
    qelt_list_add("${arg_NAME_PREFIX}${program}" --gtest_also_run_disabled_tests --whole_suite)
  endif()
  cmake_language(EVAL CODE "${script}")
endfunction()
