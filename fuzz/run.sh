#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang, sanitizers), makes their seed
# corpora from the default data and runs each target over its corpus and
# then for a while more. A crash, a sanitizer report or a timeout fails the
# run; the input that caused it is left in build-fuzz/fuzz/findings/.
#
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/skips.sh
seconds=${1:-5}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(keyed_text tile_map windows world_defs bitmap sound play play_mission mission replay tmx tmj tiled_mission
    mission_tiled)
fi
# Absolute: the targets work in a scratch folder of their own.
build=$(pwd)/build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DDUNMARCH_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_all game_data dunmarch-map > /dev/null

# The BMP Suite beside the checkout seeds the bitmap targets; CI has it.
suite=../shared/testdata/bmpsuite
if [ ! -d "$suite" ]; then
  skipped "BMP Suite seeds of the fuzz corpus" "$suite is not there"
fi
corpus="$build/fuzz/corpus"
python3 fuzz/make_corpus.py "$build/data" "$corpus" "$suite" "$build/dunmarch-map"
mkdir -p "$build/fuzz/findings"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for target in "${targets[@]}"; do
  log="$build/fuzz/$target.log"
  # The corpus folder also takes the new inputs, so longer runs build on
  # earlier ones. Leaks are not fuzzed: the game keeps what it builds.
  if ! "$build/fuzz/fuzz_$target" "$corpus/$target" -max_total_time="$seconds" -timeout=25 \
      -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/findings/$target-" > "$log" 2>&1; then
    echo "fuzz_$target: FAILED (see $log)"
    tail -40 "$log"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$target: ${runs} runs in ${seconds} s, coverage ${cov} edges, no crash"
done
