#!/usr/bin/env bash
# Builds the account, user-centre, shell and platform tests with the fuzz build's compiler and
# sanitizers (clang-14, AddressSanitizer and UndefinedBehaviorSanitizer) in a build folder of their
# own and runs them: the logout, the session's end and the screens that go while a field edits are
# exercised there under the sanitizers.
#
#   scripts/asan-session.sh [gtest filter]     default: every test of those binaries
#
# ASAN_BUILD_DIR (default build-asan) holds the build. A sanitizer report fails the test that made
# it. One line of figures per binary (tests run, failures, sanitizer reports) is printed at the end;
# the logs stay in $ASAN_BUILD_DIR/asan-session.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
ASAN_JOBS="${ASAN_JOBS:-4}"
CLANG="${CLANG:-clang++-14}"
TARGETS=(account_tests account_settings_tests usercenter_tests app_tests platform_tests)
FILTER="${1:-*}"

command -v "$CLANG" >/dev/null || { echo "asan-session.sh: $CLANG is missing (scripts/install-deps.sh)" >&2; exit 1; }

# The Thrift generator is a host tool: the ordinary build folder's, built by the ordinary compiler.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target thriftgen -j "$ASAN_JOBS"
# Tools the build runs are built with the sanitizers too: no leak reports while building.
export ASAN_OPTIONS="detect_leaks=0"
SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$ASAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CLANG" -DCMAKE_CXX_FLAGS="$SANITIZERS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCAMPUS_BUILD_TESTS=ON -DCAMPUS_BUILD_BENCH=OFF -DCAMPUS_THRIFTGEN="$BUILD_DIR/tools/thriftgen" >/dev/null
cmake --build "$ASAN_BUILD_DIR" --target "${TARGETS[@]}" -j "$ASAN_JOBS"

# Qt and the system libraries are not built with the sanitizers: their own allocations at exit are
# not this program's leaks, so leak checking stays off; every other report stops the test.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
LOGS="$ASAN_BUILD_DIR/asan-session"
rm -rf "$LOGS"
mkdir -p "$LOGS"
# One binary per job, each with its gtest filter (all tests unless given).
pids=()
for target in "${TARGETS[@]}"; do
  binary="$(find "$ASAN_BUILD_DIR/tests" -type f -name "$target" -perm -u+x | head -1)"
  ( set +e; "$binary" --gtest_filter="${FILTER}" >"$LOGS/$target.log" 2>&1; echo $? >"$LOGS/$target.rc" ) &
  pids+=($!)
done
wait "${pids[@]}"

status=0
total_run=0
total_failed=0
total_reports=0
for target in "${TARGETS[@]}"; do
  log="$LOGS/$target.log"
  rc="$(cat "$LOGS/$target.rc")"
  run="$(grep -oE '^\[==========\] ([0-9]+) tests? from .* ran' "$log" | grep -oE '[0-9]+' | head -1 || true)"
  failed="$(grep -cE '^\[  FAILED  \] [A-Za-z]' "$log" || true)"
  reports="$(grep -cE 'ERROR: AddressSanitizer|runtime error:' "$log" || true)"
  failed=$(( failed > 0 ? failed / 2 : 0 ))  # gtest names each failure twice (as it fails, and in the summary)
  echo "asan-session: $target: ${run:-0} tests run, $failed failed, $reports sanitizer reports (exit $rc)"
  total_run=$(( total_run + ${run:-0} ))
  total_failed=$(( total_failed + failed ))
  total_reports=$(( total_reports + reports ))
  [ "$rc" = 0 ] || status=1
  [ "$reports" = 0 ] || { status=1; grep -E -A30 'ERROR: AddressSanitizer|runtime error:' "$log" | head -60; }
done
echo "asan-session: $total_run tests run, $total_failed failed, $total_reports sanitizer reports"
exit "$status"
