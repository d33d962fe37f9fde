# Runs inside ctest, included from the file that vireo_discover_tests generates for one test
# executable, which sets:
#   vireo_target     the executable's target name
#   vireo_exe        its path
#   vireo_source     the generated file that includes this script
#   vireo_list       the file that holds the executable's tests once listed
#   vireo_cases      the folder under which each test gets a working folder of its own
#   vireo_label, vireo_timeout, vireo_env (a list of NAME=value)
#   vireo_cost       the tests' COST (0: none), the order a run without timings starts them in
#   vireo_per_case   ON: one test per case, named Suite.Case; OFF: one test per suite, named
#                    target:Suite
#
# The executable lists its cases (with the environment its tests then run with) when it is newer
# than the list, and the list is read back. A test per suite runs the suite's cases in one
# process: a sanitizer build spends a good part of a second starting each process, which for
# most cases is far more than the case itself. A listing that fails (a crash before main, a
# sanitizer report) makes the whole executable one test, so that its failure is reported with
# its output.

if(EXISTS "${vireo_exe}" AND (NOT EXISTS "${vireo_list}" OR
   NOT "${vireo_list}" IS_NEWER_THAN "${vireo_exe}" OR
   NOT "${vireo_list}" IS_NEWER_THAN "${vireo_source}" OR
   NOT "${vireo_list}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"))
  file(MAKE_DIRECTORY "${vireo_cases}")
  foreach(vireo_pair IN LISTS vireo_env)
    string(FIND "${vireo_pair}" "=" vireo_eq)
    string(SUBSTRING "${vireo_pair}" 0 ${vireo_eq} vireo_name)
    math(EXPR vireo_eq "${vireo_eq} + 1")
    string(SUBSTRING "${vireo_pair}" ${vireo_eq} -1 vireo_value)
    if(DEFINED ENV{${vireo_name}})
      set(vireo_saved_${vireo_name} "$ENV{${vireo_name}}")
    else()
      unset(vireo_saved_${vireo_name})
    endif()
    set(ENV{${vireo_name}} "${vireo_value}")
  endforeach()
  execute_process(COMMAND "${vireo_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${vireo_cases}" TIMEOUT 120
                  RESULT_VARIABLE vireo_listing OUTPUT_VARIABLE vireo_output ERROR_QUIET)
  foreach(vireo_pair IN LISTS vireo_env)
    string(FIND "${vireo_pair}" "=" vireo_eq)
    string(SUBSTRING "${vireo_pair}" 0 ${vireo_eq} vireo_name)
    if(DEFINED vireo_saved_${vireo_name})
      set(ENV{${vireo_name}} "${vireo_saved_${vireo_name}}")
    else()
      unset(ENV{${vireo_name}})
    endif()
  endforeach()

  set(vireo_tests)
  set(vireo_filters)
  if(vireo_listing EQUAL 0)
    # Suites start a line and end in a dot; cases are indented under them. Parameterized names
    # carry a comment after the name ("  # GetParam() = ...").
    string(REPLACE ";" "\\;" vireo_output "${vireo_output}")
    string(REPLACE "\n" ";" vireo_lines "${vireo_output}")
    set(vireo_suite)
    foreach(vireo_line IN LISTS vireo_lines)
      string(REGEX REPLACE " *#.*$" "" vireo_line "${vireo_line}")
      if(vireo_line MATCHES "^([^ ]+)\\.$")
        set(vireo_suite "${CMAKE_MATCH_1}")
        if(NOT vireo_per_case)
          # Suites of one name in two executables stay two tests: the name says whose it is.
          list(APPEND vireo_tests "${vireo_target}:${vireo_suite}")
          list(APPEND vireo_filters "${vireo_suite}.*")
        endif()
      elseif(vireo_line MATCHES "^  +([^ ]+)$" AND vireo_suite AND vireo_per_case)
        list(APPEND vireo_tests "${vireo_suite}.${CMAKE_MATCH_1}")
        list(APPEND vireo_filters "${vireo_suite}.${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()

  set(vireo_text "# Generated: the tests of ${vireo_target}.\n")
  if(NOT vireo_listing EQUAL 0 OR NOT vireo_tests)
    # Not kept: the next ctest run lists again (a listing without a display, say, may fail where
    # the run itself has one).
    string(APPEND vireo_text "add_test([==[${vireo_target}]==] [==[${vireo_exe}]==])\n"
                             "set(vireo_listed [==[${vireo_target}]==])\n"
                             "file(REMOVE [==[${vireo_list}]==])\n")
  else()
    set(vireo_listed)
    foreach(vireo_test vireo_filter IN ZIP_LISTS vireo_tests vireo_filters)
      string(APPEND vireo_text
        "add_test([==[${vireo_test}]==] [==[${vireo_exe}]==] [==[--gtest_filter=${vireo_filter}]==])\n")
      list(APPEND vireo_listed "${vireo_test}")
    endforeach()
    string(APPEND vireo_text "set(vireo_listed [==[${vireo_listed}]==])\n")
    if(vireo_per_case)
      # A case that calls GTEST_SKIP is reported as skipped. A suite is not: it ran its other
      # cases, and gtest prints the skipped ones in its output.
      string(APPEND vireo_text
        "set_tests_properties(\${vireo_listed} PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  endif()
  file(WRITE "${vireo_list}" "${vireo_text}")
endif()

if(EXISTS "${vireo_list}")
  set(vireo_listed)
  include("${vireo_list}")
  # Each test runs in a working folder of its own, so that files it writes by a relative name
  # never meet those of another test running beside it.
  foreach(vireo_test IN LISTS vireo_listed)
    string(MAKE_C_IDENTIFIER "${vireo_test}" vireo_folder)
    file(MAKE_DIRECTORY "${vireo_cases}/${vireo_folder}")
    set_tests_properties("${vireo_test}" PROPERTIES WORKING_DIRECTORY "${vireo_cases}/${vireo_folder}")
  endforeach()
  if(vireo_listed)
    set_tests_properties(${vireo_listed} PROPERTIES LABELS "${vireo_label}" TIMEOUT ${vireo_timeout}
                         ENVIRONMENT "${vireo_env}")
    if(vireo_cost GREATER 0)
      set_tests_properties(${vireo_listed} PROPERTIES COST ${vireo_cost})
    endif()
    if(vireo_label STREQUAL "view")
      # The view tests share the X display, and with it the keyboard focus: a window waiting to
      # become active loses to one another test raises. They take the display one at a time.
      set_tests_properties(${vireo_listed} PROPERTIES RESOURCE_LOCK vireo_x_display)
    endif()
  endif()
endif()
