#!/usr/bin/env bash
# Installs what is needed, builds the Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=${VIREO_TEST_BUILD_DIR:-build/asan}
jobs=${VIREO_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vireo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# The sanitizer build compiles in batches (unity build) with line tables only as debug
# information: a cold build costs a fraction of the processor time, and the sanitizers' reports
# still name files and lines. Builds in other folders with the same flags share the compiler
# cache, whatever the folder is called.
export CCACHE_NOHASHDIR=1
flags=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVIREO_SANITIZE=ON
       -DVIREO_UNITY_BUILD=ON -DVIREO_BUILD_BENCHMARKS=OFF)
cmake -S . -B "$build" "${flags[@]}" -DVIREO_BUILD_TESTS=ON
# Each library includes only its own headers and those of the libraries it links (the targets
# and links as CMake just wrote them): an upward or sideways include fails the run here.
python3 scripts/check-includes.py "$build"
cmake --build "$build" -j "$jobs"
# A batch hides an include that a file lacks when an earlier file of the batch has it, and the
# default configuration, which a contributor edits in, compiles each file alone: each test file of
# the build above compiles on its own here (syntax only, with its batch's flags), a file that does
# not fails the run. The files of a batch share a precompiled header of what each of them includes
# anyway; even so the check adds about 17 processor-minutes to a cold run (10 minutes on two cores);
# the library sources, checked the same way with --under src app, would add as much again.
python3 scripts/check-alone.py "$build" -j "$jobs" --under tests

# The model, the solver and the command line build and work without the interface libraries:
# build the program and one model test there (from the cache filled above) and run both. That
# folder lists each test case on its own, so that the one case runs alone.
nogui=${VIREO_NOGUI_BUILD_DIR:-build/asan-nogui}
cmake -S . -B "$nogui" "${flags[@]}" -DVIREO_BUILD_GUI=OFF -DVIREO_BUILD_TESTS=ON -DVIREO_TEST_PER_CASE=ON
cmake --build "$nogui" -j "$jobs" --target vireo in2d_solve_tests
(
  run=$(mktemp -d)
  trap 'rm -rf "$run"' EXIT
  cp examples/anchor.vireo "$run/"
  program=$(cd "$nogui/app/vireo" && pwd)/vireo
  suppressions=$(pwd)/tests/lsan.supp
  cd "$run"
  # The toolkit's offscreen screen objects live until exit, as in the tests (same suppressions and
  # options, cmake/Vireo.cmake).
  env -u DISPLAY QT_QPA_PLATFORM=offscreen \
    LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:intercept_tls_get_addr=0" \
    "$program" -x -p:refinement=60 -ns -nr -nl anchor.vireo
)
(cd "$nogui" && ctest --output-on-failure -j "$jobs" -R '^FootingSolve\.TheFirstPassOfTheUndrainedFootingIsAnUpperBound$' --no-tests=error)

# View tests need an X server; the others run without a display.
(cd "$build" && xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -j "$jobs" "$@")

# ThreadSanitizer: the window solves on a worker thread, on a copy of the project, while the view
# and the panes are drawn on the window's thread. In a Debug build with the thread sanitizer (at
# -O1, in batches; only the two executables below and the libraries they link are built) run the
# solve-run tests, and the window's cases that solve on the worker while the window draws: a cut at
# the water table during a solve, the interim solutions the solve asks the window to capture, the
# unlock after a solve, the stops (the Stop button, Escape), and the loop that draws the view and
# repaints the panes throughout solves, stops and unlocks. The window's other solve cases exercise
# the same hand-overs with more of the interface around them; they run in the build above. Any
# report fails its test, and so the run (exit code 66, cmake/Vireo.cmake; suppressions in
# tests/tsan.supp).
tsan=${VIREO_TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVIREO_SANITIZE_THREAD=ON \
      -DVIREO_UNITY_BUILD=ON -DVIREO_BUILD_BENCHMARKS=OFF -DVIREO_BUILD_TESTS=ON -DVIREO_TEST_PER_CASE=ON
cmake --build "$tsan" -j "$jobs" --target ult_solve_tests ovk_view_tests
# On kernels that randomise more of the address space than the sanitizer's memory layout allows, its
# programs end at start ("unexpected memory mapping"): they run without the randomisation where the
# system lets a process turn it off.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
(cd "$tsan" && "${norandom[@]}" ctest --output-on-failure -j "$jobs" --no-tests=error -L model -E '^(layers|alone)\.')
(cd "$tsan" && "${norandom[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' \
   ctest --output-on-failure -j "$jobs" --no-tests=error -L view \
         -R '^(StopWindow\..*|SolvedWindow\.RegressionTheViewAndThePanesDrawnThroughoutSolvesStopsAndUnlocks|SolveWindow\.(RegressionACutAtTheWaterTableDuringASolveLeavesTheSceneToTheWindow|TheMovieHoldsTheInterimSolutionsOnlyWhenAskedFor|AfterUnlockingTheModelLooksAsItDidBeforeTheSolve))$')

# The Release configuration is what users run: the interface's tests (labels view and widgets) run
# in it too. Its libraries and benchmarks compile as in the main job's build (scripts/main.sh), so
# that what that job compiles has compiled here; its tests compile in batches as in the sanitizer
# build. The model's tests ran above, under the sanitizers: compiled again here they cost a cold run
# on two cores about 15 processor-minutes, which kept it over an hour.
release=${VIREO_RELEASE_TEST_BUILD_DIR:-build/release-tests}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREO_UNITY_BUILD=ON -DVIREO_UNITY_TESTS=ON \
      -DVIREO_BUILD_TESTS=ON -DVIREO_BUILD_BENCHMARKS=ON "-DVIREO_TEST_LABELS=view;widgets"
cmake --build "$release" -j "$jobs"
(cd "$release" && xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -j "$jobs" -L 'view|widgets' "$@")
