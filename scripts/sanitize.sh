#!/usr/bin/env bash
# Builds the test programs with clang-14, AddressSanitizer (LeakSanitizer on) and
# UndefinedBehaviorSanitizer in a build folder of their own and runs each whole program in one
# process, so memory that one test leaves behind and another test's objects that outlive it are
# seen at the program's exit. The programs that tests start (the application, the peers) are built
# the same way and inherit the options: every process writes its reports to files of its own, which
# the script adds to the test program's log, so a report of a started process counts as well.
#
#   scripts/sanitize.sh                                   every test program
#   scripts/sanitize.sh '<program regex>' [gtest filter]  only the programs whose names match (and
#                                                         only their tests the filter selects)
#   e.g. scripts/sanitize.sh '^app_tests$' 'SessionEnd*'
#
# Only the programs that run are built. SANITIZE_BUILD_DIR (default build-sanitize) holds the build
# and, under sanitize-logs/, one log per program; SANITIZE_JOBS (default: the number of cores)
# programs run at once and as many compile jobs build them; SANITIZE_TIMEOUT (default 3600) seconds
# is the most one program may take. Findings that are a library's or the platform's, not ours, are
# listed in scripts/sanitize.supp (LeakSanitizer) and scripts/sanitize-ubsan.supp, each line with
# its reason. A line of figures per program as it ends, and a summary line at the end: programs,
# tests run and failed, sanitizer reports and the time taken. Any failure or report fails the
# script. (The layer probes of tests/layers are builds, not programs: the ordinary suite runs them.)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

SANITIZE_BUILD_DIR="${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
SANITIZE_JOBS="${SANITIZE_JOBS:-$JOBS}"
SANITIZE_TIMEOUT="${SANITIZE_TIMEOUT:-3600}"
CLANG="${CLANG:-clang++-14}"
PROGRAMS="${1:-.}"
FILTER="${2:-*}"

command -v "$CLANG" >/dev/null || { echo "sanitize.sh: $CLANG is missing (scripts/install-deps.sh)" >&2; exit 1; }
case "$(realpath -m "$SANITIZE_BUILD_DIR")" in
  "$(realpath -m "$BUILD_DIR")") echo "sanitize.sh: SANITIZE_BUILD_DIR must not be the ordinary build folder" >&2; exit 1 ;;
esac
started=$(date +%s)

THRIFTGEN="$(host_thriftgen "$SANITIZE_BUILD_DIR/host")"
# Tools the build runs (the icon) are built with the sanitizers too: no leak reports while building.
export ASAN_OPTIONS="detect_leaks=0"
cmake -S "$ROOT" -B "$SANITIZE_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CLANG" -DCAMPUS_SANITIZE=ON -DCAMPUS_BUILD_BENCH=OFF \
  -DCAMPUS_THRIFTGEN="$THRIFTGEN" >/dev/null

# The test programs are the ones the test folders register with ctest (gtest_discover_tests leaves
# one "<program>[1]_include.cmake" per program).
mapfile -t all < <(grep -rhoE '[A-Za-z0-9_]+\[1\]_include\.cmake' "$SANITIZE_BUILD_DIR/tests" \
                     --include=CTestTestfile.cmake | sed 's/\[1\]_include\.cmake$//' | sort -u)
mapfile -t programs < <(printf '%s\n' "${all[@]}" | grep -E -- "$PROGRAMS" || true)
if [ "${#programs[@]}" = 0 ]; then
  echo "sanitize.sh: no test program matches '$PROGRAMS'; the programs are:" >&2
  printf '  %s\n' "${all[@]}" >&2
  exit 1
fi
echo "sanitize: building ${#programs[@]} programs in $SANITIZE_BUILD_DIR"
cmake --build "$SANITIZE_BUILD_DIR" -j "$SANITIZE_JOBS" --target "${programs[@]}"
echo "sanitize: built in $(( $(date +%s) - started )) s"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0"
# A report of undefined behaviour is counted and the program goes on, so one report does not hide
# the rest of its tests.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0:suppressions=$ROOT/scripts/sanitize-ubsan.supp"
export QT_QPA_PLATFORM=offscreen
LOGS="$SANITIZE_BUILD_DIR/sanitize-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"

binary_of() { find "$SANITIZE_BUILD_DIR/tests" -type f -name "$1" -perm -u+x | head -1; }
# The largest programs first: they take longest.
mapfile -t programs < <(for p in "${programs[@]}"; do
                          printf '%s %s\n' "$(stat -c %s "$(binary_of "$p")")" "$p"
                        done | sort -rn | cut -d' ' -f2)

run_program() {
  local name="$1" binary options="$ASAN_OPTIONS" begin
  binary="$(binary_of "$name")"
  # Qt WebEngine's own engine frees some of its objects through a base of another size (a sized
  # delete inside the library, reported as new-delete-type-mismatch from its frames only), so its
  # tests run with that one check off; every other check stays on for them.
  [ "$name" = webengine_tests ] && options="$options:new_delete_type_mismatch=0"
  # Reports go to "<name>.reports.<executable>.<pid>", one file per process that has any: a test's
  # own standard error is not where the reports of a process it started would end up.
  local reports="$LOGS/$name.reports" file
  begin=$(date +%s)
  set +e
  (cd "$(dirname "$binary")" &&
     ASAN_OPTIONS="$options:log_path=$reports:log_exe_name=1" \
     UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports:log_exe_name=1" \
     timeout --kill-after=30 "$SANITIZE_TIMEOUT" "$binary" --gtest_filter="$FILTER") >"$LOGS/$name.log" 2>&1
  echo $? >"$LOGS/$name.rc"
  for file in "$reports".*; do
    [ -e "$file" ] || continue
    printf -- '---- sanitizer output of %s\n' "$(basename "$file")"
    cat "$file"
  done >>"$LOGS/$name.log"
  echo $(( $(date +%s) - begin )) >"$LOGS/$name.seconds"
}

# Figures of one program's log: tests run, failed, sanitizer reports.
figures() {
  local log="$LOGS/$1.log" passed failed reports
  passed=$(grep -cE '^\[       OK \] ' "$log" || true)
  failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$log" || true)
  reports=$(grep -cE '^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: ' "$log" || true)
  echo "$(( passed + failed )) $failed $reports"
}

report_program() {
  local name="$1" rc seconds run failed reports note=""
  rc="$(cat "$LOGS/$name.rc")"
  seconds="$(cat "$LOGS/$name.seconds")"
  read -r run failed reports < <(figures "$name")
  case "$rc" in
    124|137) note=" TIMED OUT after ${SANITIZE_TIMEOUT} s" ;;
  esac
  if ! grep -qE '^\[==========\] [0-9]+ tests? from .* ran' "$LOGS/$name.log"; then
    note="$note STOPPED in $(grep -E '^\[ RUN      \] ' "$LOGS/$name.log" | tail -1 | cut -c14-)"
  fi
  printf 'sanitize: %-28s %5d tests, %3d failed, %3d reports, exit %3s, %5d s%s\n' \
    "$name" "$run" "$failed" "$reports" "$rc" "$seconds" "$note"
}

echo "sanitize: running ${#programs[@]} programs, $SANITIZE_JOBS at once (gtest filter '$FILTER'); logs in $LOGS"
running=0
for name in "${programs[@]}"; do
  if [ "$running" -ge "$SANITIZE_JOBS" ]; then
    wait -n || true
    running=$(( running - 1 ))
  fi
  ( run_program "$name"; report_program "$name" ) &
  running=$(( running + 1 ))
done
wait || true

status=0
total_run=0
total_failed=0
total_reports=0
for name in "${programs[@]}"; do
  read -r run failed reports < <(figures "$name")
  rc="$(cat "$LOGS/$name.rc")"
  total_run=$(( total_run + run ))
  total_failed=$(( total_failed + failed ))
  total_reports=$(( total_reports + reports ))
  if [ "$rc" != 0 ] || [ "$failed" != 0 ] || [ "$reports" != 0 ]; then
    status=1
    echo "---- $name (exit $rc): $LOGS/$name.log"
    grep -E '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$LOGS/$name.log" | head -20 || true
    grep -E '^---- sanitizer output of ' "$LOGS/$name.log" | head -20 || true
    # Each report's heading, its first frames and the leak totals.
    grep -E -A14 '^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: ' "$LOGS/$name.log" \
      | head -60 || true
    grep -E '^SUMMARY: ' "$LOGS/$name.log" | head -5 || true
  fi
done
elapsed=$(( $(date +%s) - started ))
printf 'sanitize: %d programs, %d tests run, %d failed, %d sanitizer reports, %dm%02ds\n' \
  "${#programs[@]}" "$total_run" "$total_failed" "$total_reports" $(( elapsed / 60 )) $(( elapsed % 60 ))
exit "$status"
