#!/usr/bin/env bash
# Builds the tests with clang-14, AddressSanitizer (LeakSanitizer on) and UndefinedBehaviorSanitizer
# in a build folder of their own and runs them.
#
#   scripts/sanitize.sh                  every test
#   scripts/sanitize.sh '<ctest regex>'  only the tests whose names match
#
# SANITIZE_BUILD_DIR (default build-sanitize) holds the build. Findings that are a library's or the
# platform's, not ours, are listed in scripts/sanitize.supp (LeakSanitizer) and
# scripts/sanitize-ubsan.supp, each line with its reason. The summary line at the end counts the
# tests run and failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

SANITIZE_BUILD_DIR="${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
SANITIZE_JOBS="${SANITIZE_JOBS:-$JOBS}"
CLANG="${CLANG:-clang++-14}"
FILTER="${1:-}"

command -v "$CLANG" >/dev/null || { echo "sanitize.sh: $CLANG is missing (scripts/install-deps.sh)" >&2; exit 1; }

# The Thrift generator is a host tool: the ordinary build folder's, built by the ordinary compiler.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target thriftgen -j "$SANITIZE_JOBS"
# Tools the build runs (the icon) are built with the sanitizers too: no leak reports while building.
export ASAN_OPTIONS="detect_leaks=0"
cmake -S "$ROOT" -B "$SANITIZE_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CLANG" -DCAMPUS_SANITIZE=ON -DCAMPUS_BUILD_BENCH=OFF \
  -DCAMPUS_THRIFTGEN="$BUILD_DIR/tools/thriftgen" >/dev/null
cmake --build "$SANITIZE_BUILD_DIR" -j "$SANITIZE_JOBS"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/scripts/sanitize-ubsan.supp"
cd "$SANITIZE_BUILD_DIR"
args=(--output-on-failure -j "$SANITIZE_JOBS" --timeout 900)
[ -n "$FILTER" ] && args+=(-R "$FILTER")
# Qt WebEngine's own engine frees some of its objects through a base of another size (a sized
# delete inside the library, reported as new-delete-type-mismatch from its frames only), so its
# tests run with that one check off; every other check stays on for them.
status=0
ctest "${args[@]}" -E '^WebEngineTest\.' || status=$?
if [ -z "$FILTER" ] || [[ "$FILTER" == *WebEngine* ]]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    ctest --output-on-failure -j "$SANITIZE_JOBS" --timeout 900 -R '^WebEngineTest\.' || status=$?
fi
exit $status
