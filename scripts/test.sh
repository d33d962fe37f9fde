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

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIREO_SANITIZE=ON \
      -DVIREO_BUILD_TESTS=ON -DVIREO_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs"

# View tests need an X server; the others run without a display.
cd "$build"
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -j "$jobs" "$@"
