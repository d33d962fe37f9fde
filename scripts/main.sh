#!/usr/bin/env bash
# Installs what is needed, builds the Release configuration and runs the main job: a command-line
# solve of a shipped example project, which writes its report, log and solution file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=${VIREO_BUILD_DIR:-build/release}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vireo-ccache}

# The libraries compile in batches, as in the test job's Release build (the same objects, from the
# compiler cache when that ran first).
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREO_UNITY_BUILD=ON -DVIREO_BUILD_TESTS=OFF \
      -DVIREO_BUILD_BENCHMARKS=ON
cmake --build "$build" -j "${VIREO_JOBS:-$(nproc)}"

# The run works on a copy in a folder of its own: the outputs are written beside the project.
# The anchor example is solved with the coarse nodal density (250 nodes), which the run sets with a
# property override; the outputs are named with the suffix "_run".
example=${VIREO_EXAMPLE:-anchor}
run="$build/run"
mkdir -p "$run"
cp "examples/$example.vireo" "$run/"
rm -f "$run/solution.csv"
program=$(cd "$build/app/vireo" && pwd)/vireo
cd "$run"
"$program" -x -p:refinement=250 -ns -sf:_run -sl:solution "$example.vireo"
echo "Report:        $PWD/${example}_run.rtf"
echo "Log:           $PWD/${example}_run.txt"
echo "Solution file: $PWD/solution.csv"
