#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a format check, the
# unit and end-to-end tests (beside a print scheduler and a sound server of
# their own, started for them and stopped after), the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of each
# fuzzer. It also checks that a build for running only looks for none of the
# test packages.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh test

jobs=$(nproc)
fuzz_seconds=${VX_FUZZ_SECONDS:-60}
# Every build of the test run treats a warning as an error.
werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

echo "== format"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ -n "$files" ]; then
  echo "$files" | xargs clang-format --dry-run --Werror
fi

echo "== a build for running only needs no test package"
run_build=$(mktemp -d "${TMPDIR:-/tmp}/vx-run-build.XXXXXX")
trap 'rm -rf "$run_build"' EXIT
cmake -S . -B "$run_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_TESTS=OFF >/dev/null
# Every package CMake looked for has its entries in the cache.
if grep -iE '^[^/#][^=]*(gtest|gmock|benchmark|vterm)' "$run_build/CMakeCache.txt"; then
  echo "the build for running looks for a test package (above)" >&2
  exit 1
fi

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_TESTS=ON $werror >/dev/null
cmake --build build -j"$jobs"
bash tests/e2e/services/with_services.sh \
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300

echo "== sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON $werror >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -LE e2e

echo "== fuzzers (${fuzz_seconds}s each)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_FUZZ=ON $werror >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers
for f in build-fuzz/bin/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  mkdir -p "build-fuzz/corpus/$name"
  seeds=""
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds="fuzz/seeds/${name#fuzz_}"
  echo "-- $name"
  "$f" -max_total_time="$fuzz_seconds" -max_len=65536 -rss_limit_mb=2048 \
    "build-fuzz/corpus/$name" $seeds
done
echo "== all tests passed"
