#!/usr/bin/env bash
# Builds the model-file fuzz target with clang and runs it.
#   fuzz/run.sh [seconds] [jobs] [target]   default: 600 seconds, 3 jobs, target "model";
#   target "dxf" fuzzes the DXF reader instead of the model file.
# The working corpus grows in build/fuzz/corpus (seeded from fuzz/corpus); inputs that crash,
# leak or time out land in build/fuzz/artifacts. Each of those belongs in
# tests/data/fuzz-regressions/, where an ordinary test replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-3}
target=${3:-model}
if [ "$target" = dxf ]; then
  fuzzer=dxf_fuzzer; seeds=fuzz/corpus-dxf; dict=fuzz/dxf.dict; regressions=tests/data/dxf-fuzz-regressions; suffix=-dxf
else
  fuzzer=model_file_fuzzer; seeds=fuzz/corpus; dict=fuzz/model.dict; regressions=tests/data/fuzz-regressions; suffix=
fi
build=${VIREO_FUZZ_BUILD_DIR:-build/fuzz}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vireo-ccache}

# The project's packages, and clang with its libFuzzer runtime, which only fuzzing needs.
bash scripts/setup.sh
if ! command -v clang++ >/dev/null 2>&1 || ! dpkg -s libclang-rt-dev >/dev/null 2>&1; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends clang libclang-rt-dev
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIREO_BUILD_FUZZ=ON \
    -DVIREO_BUILD_GUI=OFF -DVIREO_BUILD_TESTS=OFF -DVIREO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "$fuzzer"

root=$(pwd)
build=$(cd "$build" && pwd)
corpus="$build/corpus$suffix"
artifacts="$build/artifacts$suffix"
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# With several jobs libFuzzer writes fuzz-<n>.log into the current folder: the build folder.
cd "$build"
# Standard output carries the reader's messages about damaged files: closed (mask 1).
# Inputs up to 64 kB: a project nested past the reader's depth limit (200 elements, about 40
# bytes a level for parts) fits, and so does a shipped example.
exec "$build/fuzz/$fuzzer" "$corpus" "$root/$seeds" "$root/$regressions" \
    -dict="$root/$dict" -max_len=65536 -timeout=20 -rss_limit_mb=2560 -close_fd_mask=1 \
    -artifact_prefix="$artifacts/" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" \
    -print_final_stats=1
