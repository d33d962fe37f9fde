#!/usr/bin/env bash
# Installs what is needed, builds the Release configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=${VIREO_BUILD_DIR:-build/release}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vireo-ccache}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREO_BUILD_TESTS=OFF -DVIREO_BUILD_BENCHMARKS=ON
cmake --build "$build" -j "${VIREO_JOBS:-$(nproc)}"
"$build"/app/vireo/vireo -version
