# Helpers shared by every library, test and benchmark target.

set(VIREO_WARNINGS -Wall -Wextra -Werror)
set(VIREO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# ThreadSanitizer slows unoptimised code by far more than the optimised: -O1 keeps the threaded
# tests' solves short while the reports still name files and lines.
set(VIREO_THREAD_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer -O1)

function(vireo_apply_flags target)
  target_compile_options(${target} PRIVATE ${VIREO_WARNINGS})
  if(VIREO_SANITIZE)
    target_compile_options(${target} PRIVATE ${VIREO_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # A position-independent executable relocates millions of the sanitizers' pointers (source
    # locations, type descriptors) each time it starts, a good share of the start of every test
    # process. The sanitizer build is never shipped: its executables are linked at a fixed address.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -no-pie)
    endif()
  endif()
  if(VIREO_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE ${VIREO_THREAD_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

if(VIREO_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VIREO_SANITIZE_THREAD)
  add_link_options(-fsanitize=thread)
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

# vireo_library(NAME <target> [RECURSE] [DIRS d...] [FILES f...] [LINKS l...] [PRIVATE_LINKS l...]
#               [PCH h...] [EXCLUDE regex...])
# Collects the .cpp and .h files of the given folders (relative to the calling folder);
# RECURSE takes their sub-folders too. EXCLUDE drops paths matching a regex. FILES adds single
# files (relative to the calling folder) that belong to this library but sit in another's folder. LINKS are the layers
# below, whose headers the layers above see too; PRIVATE_LINKS are libraries only this layer uses
# (CLP, qhull): their include paths stay inside the layer and its own tests.
function(vireo_library)
  cmake_parse_arguments(A "RECURSE" "NAME" "DIRS;FILES;LINKS;PRIVATE_LINKS;PCH;EXCLUDE" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  set(sources)
  foreach(f IN LISTS A_FILES)
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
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
  # For the check of include direction (vireo_write_layers): the library's own files and the
  # layers it links.
  set_property(TARGET ${A_NAME} PROPERTY VIREO_LINKS "${A_LINKS}")
  set_property(GLOBAL APPEND PROPERTY VIREO_LIBRARIES ${A_NAME})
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
# One test executable per call. CTest lists each of its test suites as a test of its own, named
# <target>:<Suite>, whose cases run in one process (VIREO_TEST_PER_CASE lists each case instead,
# named Suite.Case); the tests run in parallel. The cases are listed when ctest starts (not at
# build time, so a sanitizer build does not run every executable while building), with the same
# environment the tests then run with. An executable that cannot list its cases shows up as one
# failing test named after it.
function(vireo_test)
  cmake_parse_arguments(A "RECURSE" "NAME;LABEL;TIMEOUT" "DIRS;LINKS" ${ARGN})
  # A build for some labels only (VIREO_TEST_LABELS) leaves the other executables out: callers
  # that go on to set properties of one check that it exists.
  if(VIREO_TEST_LABELS AND NOT A_LABEL IN_LIST VIREO_TEST_LABELS)
    return()
  endif()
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
  # intercept_tls_get_addr=0: the sanitizer runtime of g++ 12 takes some dynamic thread-local
  # blocks (those that happen to start 16 bytes into a page) for an old glibc's layout and reads a
  # range from the two words before them; the leak check at exit then dies scanning it ("Tracer
  # caught signal 11") after a test has passed. Leaks are still found without those blocks.
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "VIREO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(VIREO_SANITIZE_THREAD)
    # Every report fails the test: the process ends with exit code 66 once it has printed any,
    # after the reports of the whole run. The software renderer draws through softpipe: the
    # sanitizer's check of the order of locks overflows (a failed internal check ends the process)
    # on the many locks that llvmpipe's code generator holds at once.
    list(APPEND env "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:exitcode=66:second_deadlock_stack=1"
                    "GALLIUM_DRIVER=softpipe")
  endif()
  if(A_LABEL STREQUAL "widgets")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Executables named in VIREO_TEST_COSTS (name=cost) start their tests first in a run that has
  # no timings of an earlier one: a cold run does not end on one long test alone.
  set(cost 0)
  foreach(pair IN LISTS VIREO_TEST_COSTS)
    if(pair MATCHES "^${A_NAME}=([0-9]+)$")
      set(cost ${CMAKE_MATCH_1})
    endif()
  endforeach()
  vireo_discover_tests(${A_NAME} "${A_LABEL}" ${A_TIMEOUT} "${env}" ${cost})
endfunction()

# Registers the tests of an executable with CTest (see vireo_test): a file that ctest includes
# sets what cmake/VireoListTests.cmake needs, which lists the cases and adds the tests.
function(vireo_discover_tests target label timeout env cost)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(per_case OFF)
  if(VIREO_TEST_PER_CASE)
    set(per_case ON)
  endif()
  file(GENERATE OUTPUT ${base}_tests_include.cmake CONTENT
"# Generated: the tests of ${target}, listed when ctest starts.
set(vireo_target [==[${target}]==])
set(vireo_exe [==[$<TARGET_FILE:${target}>]==])
set(vireo_source [==[${base}_tests_include.cmake]==])
set(vireo_list [==[${base}_tests_list.cmake]==])
set(vireo_cases [==[${base}.cases]==])
set(vireo_label [==[${label}]==])
set(vireo_timeout ${timeout})
set(vireo_cost ${cost})
set(vireo_env [==[${env}]==])
set(vireo_per_case ${per_case})
include([==[${PROJECT_SOURCE_DIR}/cmake/VireoListTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_tests_include.cmake)
endfunction()

# Writes <build>/vireo-layers.txt for scripts/check-includes.py: one "library NAME" line per
# library target, followed by a "link NAME" line per library it links directly and a "file PATH"
# line per source and header it is built from. Links to anything but these libraries (Qt, CLP)
# are left out; a link that exists only when its target does ($<TARGET_NAME_IF_EXISTS:x>) counts
# as a link to x when x is built. Files added to a library with target_sources are listed too.
function(vireo_write_layers)
  get_property(libraries GLOBAL PROPERTY VIREO_LIBRARIES)
  set(text "# Generated by CMake (vireo_write_layers): the library targets, their links and files.\n")
  foreach(library IN LISTS libraries)
    string(APPEND text "library ${library}\n")
    get_target_property(links ${library} VIREO_LINKS)
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<TARGET_NAME_IF_EXISTS:(.+)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      if(link IN_LIST libraries)
        string(APPEND text "link ${link}\n")
      endif()
    endforeach()
    get_target_property(sources ${library} SOURCES)
    get_target_property(dir ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(h|hpp|cpp|cc|cxx)$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE absolute)
        string(APPEND text "file ${absolute}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/vireo-layers.txt "${text}")
endfunction()
