#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmarks too, which run
# once briefly as a smoke test) with warnings as errors and
# runs every test (the memcheck run of a short game among them); then the
# sanitizer build and a short run of every fuzz target.
#
# With CI set (as CI sets it) nothing may be skipped: a tool that is missing
# or a package that would not install fails the run, naming it. Without CI a
# part that cannot run here is skipped, and the last line says what was
# skipped and why.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

DUNMARCH_SKIPS=$(mktemp)
export DUNMARCH_SKIPS
trap 'rm -f "$DUNMARCH_SKIPS"' EXIT

# ctest on a build folder, its skipped tests noted; with CI set a skip that
# the tests did not already fail on fails here.
run_ctest() {
  local build=$1
  shift
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --no-tests=error \
    --output-junit "$PWD/$build/ctest.xml" "$@"
  python3 scripts/skips.py ctest "$build/ctest.xml" "$DUNMARCH_SKIPS"
  if [ -n "${CI:-}" ] && [ -s "$DUNMARCH_SKIPS" ]; then
    echo "FAILED: tests of $build were skipped, and CI is set:" >&2
    tr '\t' ' ' < "$DUNMARCH_SKIPS" >&2
    exit 1
  fi
}

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMARCH_WERROR=ON -DDUNMARCH_BENCH=ON
cmake --build build-test --parallel "$jobs"
run_ctest build-test

# The default data passes the data checker without a single finding.
if ! findings=$(build-test/dunmarch-check build-test/data) || [ -n "$findings" ]; then
  printf 'dunmarch-check on the default data:\n%s\n' "$findings" >&2
  exit 1
fi

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# the soak games at full length among it. The end-to-end tests stay out:
# they time a real display, which the sanitizers slow down. Warnings are
# held to errors by the build above; with the sanitizers GCC also warns of
# values "maybe uninitialized" inside the standard library, falsely.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMARCH_SANITIZE=ON
cmake --build build-sanitize --parallel "$jobs"
run_ctest build-sanitize --label-exclude e2e

# Every fuzz target over its seed corpus and a few seconds more.
bash fuzz/run.sh 5

# The code stays within the classic SDL 1.2 interface.
bash scripts/check-classic-sdl.sh

# The browser build and its tests in headless Chromium.
bash scripts/test-web.sh

python3 scripts/skips.py summary "$DUNMARCH_SKIPS"
