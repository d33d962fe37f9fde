# Helpers shared by every library, test and benchmark target.

include(GoogleTest)

set(VIREO_WARNINGS -Wall -Wextra -Werror)
set(VIREO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

function(vireo_apply_flags target)
  target_compile_options(${target} PRIVATE ${VIREO_WARNINGS})
  if(VIREO_SANITIZE)
    target_compile_options(${target} PRIVATE ${VIREO_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

if(VIREO_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
endif()

# Cold builds: batches of sources compile as one unit (each header parsed once per batch), and
# lld links the large test executables several times faster than the default linker.
if(VIREO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)
endif()
if(VIREO_FAST_LINK AND NOT VIREO_BUILD_FUZZ)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VIREO_HAS_LLD)
  if(VIREO_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# vireo_library(NAME <target> [RECURSE] [DIRS d...] [LINKS l...] [PRIVATE_LINKS l...] [PCH h...]
#               [EXCLUDE regex...])
# Collects the .cpp and .h files of the given folders (relative to the calling folder);
# RECURSE takes their sub-folders too. EXCLUDE drops paths matching a regex. LINKS are the layers
# below, whose headers the layers above see too; PRIVATE_LINKS are libraries only this layer uses
# (CLP, qhull): their include paths stay inside the layer and its own tests.
function(vireo_library)
  cmake_parse_arguments(A "RECURSE" "NAME" "DIRS;LINKS;PRIVATE_LINKS;PCH;EXCLUDE" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  set(sources)
  foreach(d IN LISTS A_DIRS)
    if(A_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(x IN LISTS A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${x}")
  endforeach()
  add_library(${A_NAME} STATIC ${sources})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS})
  if(A_PRIVATE_LINKS)
    target_link_libraries(${A_NAME} PRIVATE ${A_PRIVATE_LINKS})
  endif()
  set_property(TARGET ${A_NAME} PROPERTY VIREO_PRIVATE_LINKS "${A_PRIVATE_LINKS}")
  if(A_PCH)
    target_precompile_headers(${A_NAME} PRIVATE ${A_PCH})
  endif()
  vireo_apply_flags(${A_NAME})
endfunction()

# The libraries a layer's own tests link: the layer and its private libraries, since the tests
# may include the layer's internal headers (the CLP seam of mpl, for one).
function(vireo_layer_test_links layer out)
  get_target_property(private ${layer} VIREO_PRIVATE_LINKS)
  if(NOT private)
    set(private)
  endif()
  set(${out} ${layer} ${private} PARENT_SCOPE)
endfunction()

# vireo_test(NAME <target> LABEL model|widgets|view [TIMEOUT s] [RECURSE] [DIRS d...] [LINKS l...])
# One test executable per call. CTest lists each of its test cases as a test of its own, named
# Suite.Case, so that a crash shows where it happened and the cases run in parallel. The cases
# are listed when ctest starts (not at build time, so a sanitizer build does not run every
# executable while building), with the same environment the cases then run with. An
# executable that cannot list its cases shows up as one failing test named after it.
function(vireo_test)
  cmake_parse_arguments(A "RECURSE" "NAME;LABEL;TIMEOUT" "DIRS;LINKS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  set(sources)
  foreach(d IN LISTS A_DIRS)
    if(A_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    endif()
    list(APPEND sources ${found})
  endforeach()
  add_executable(${A_NAME} ${sources})
  target_link_libraries(${A_NAME} PRIVATE vireo_test_main ${A_LINKS} GTest::gtest GTest::gmock)
  vireo_apply_flags(${A_NAME})
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "VIREO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(A_LABEL STREQUAL "widgets")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  vireo_discover_tests(${A_NAME} "${A_LABEL}" ${A_TIMEOUT} "${env}")
endfunction()

# Registers the test cases of an executable with CTest (see vireo_test). The listing runs inside
# ctest: a script before it sets the environment (and turns a failed listing into one failing
# test), gtest_discover_tests lists the cases, and a script after it restores the environment
# and gives every case its label, timeout and environment.
function(vireo_discover_tests target label timeout env)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(tests_file "${base}[1]_tests.cmake")
  set(exe "$<TARGET_FILE:${target}>")
  set(before "# Generated: environment of the test listing of ${target}.\n")
  set(after "# Generated: properties of the test cases of ${target}.\n")
  foreach(pair IN LISTS env)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${pair}" ${eq} -1 value)
    string(APPEND before
      "if(DEFINED ENV{${name}})\n  set(vireo_saved_${name} \"\$ENV{${name}}\")\nelse()\n  unset(vireo_saved_${name})\nendif()\n"
      "set(ENV{${name}} [==[${value}]==])\n")
    string(APPEND after
      "if(DEFINED vireo_saved_${name})\n  set(ENV{${name}} \"\${vireo_saved_${name}}\")\n"
      "else()\n  unset(ENV{${name}})\nendif()\n")
  endforeach()
  # A listing that fails (a crash before main, a sanitizer report) would stop ctest from reading
  # any test. Check it here first; on failure, write the case list as the whole executable, so
  # that it runs as one test and its failure is reported with its output. On success the old
  # list is removed, so that gtest_discover_tests lists the cases afresh.
  string(APPEND before
    "if(EXISTS [==[${exe}]==] AND (NOT EXISTS [==[${tests_file}]==] OR\n"
    "   NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${exe}]==] OR\n"
    "   NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"))\n"
    "  execute_process(COMMAND [==[${exe}]==] --gtest_list_tests\n"
    "    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] TIMEOUT 120\n"
    "    RESULT_VARIABLE vireo_listing OUTPUT_QUIET ERROR_QUIET)\n"
    "  if(NOT vireo_listing EQUAL 0)\n"
    "    file(WRITE [==[${tests_file}]==]\n"
    "      \"add_test([==[${target}]==] [==[${exe}]==])\\n\"\n"
    "      \"set([==[${target}_TESTS]==] [==[${target}]==])\\n\")\n"
    "  else()\n"
    "    file(REMOVE [==[${tests_file}]==])\n"
    "  endif()\n"
    "endif()\n")
  # Cases of one executable run in parallel: each gets a working folder of its own, so that
  # files a case writes by a relative name never meet those of another case.
  set(cases "${CMAKE_CURRENT_BINARY_DIR}/${target}.cases")
  string(APPEND after
    "foreach(vireo_case IN LISTS ${target}_TESTS)\n"
    "  string(MAKE_C_IDENTIFIER \"\${vireo_case}\" vireo_folder)\n"
    "  file(MAKE_DIRECTORY \"${cases}/\${vireo_folder}\")\n"
    "  set_tests_properties(\"\${vireo_case}\" PROPERTIES WORKING_DIRECTORY \"${cases}/\${vireo_folder}\")\n"
    "endforeach()\n")
  string(APPEND after
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS [==[${label}]==] TIMEOUT ${timeout}\n"
    "    ENVIRONMENT [==[${env}]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT ${base}_listing_before.cmake CONTENT "${before}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_listing_before.cmake)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  file(GENERATE OUTPUT ${base}_listing_after.cmake CONTENT "${after}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_listing_after.cmake)
endfunction()
