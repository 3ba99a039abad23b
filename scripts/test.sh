#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmarks too, which run
# once briefly as a smoke test) with warnings as errors and
# runs every test (the memcheck run of a short game among them); then the
# sanitizer build and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMARCH_WERROR=ON -DDUNMARCH_BENCH=ON
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$jobs"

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
ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --label-exclude e2e

# Every fuzz target over its seed corpus and a few seconds more.
bash fuzz/run.sh 5

# The code stays within the classic SDL 1.2 interface.
bash scripts/check-classic-sdl.sh

# The browser build and its tests in headless Chromium.
bash scripts/test-web.sh
