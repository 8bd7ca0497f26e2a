#!/usr/bin/env bash
# Runs the whole test suite round after round beside the load a busy machine's other work makes
# (CPU and disk), to catch the tests that only pass on an idle machine (a race between a test and
# its peers or threads):
#
#   scripts/stress-tests.sh [rounds]     default 3
#
# Each round runs `ctest -j<cores>` in the ordinary build folder (BUILD_DIR, default build/, built
# first with BUILD_JOBS compile jobs, default the number of cores) while its neighbours work: as many
# busy workers as there are cores spin, and STRESS_DISK_WORKERS (default 2) write files as a build
# or another test run does, each file synced, then read back past the page cache and removed, over
# and over. Prints per round its time, the load average, what the disk workers wrote and the tests
# that failed; the last line counts the test runs of every round: "N passed, N failed". The logs
# stay in $BUILD_DIR/stress-logs. Stops by itself after the rounds (each test at most
# STRESS_TIMEOUT seconds, default 300, or its own limit where it has one: a tour's 900); the
# workers go with the script, and their files too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

ROUNDS="${1:-3}"
STRESS_TIMEOUT="${STRESS_TIMEOUT:-300}"
STRESS_DISK_WORKERS="${STRESS_DISK_WORKERS:-2}"
[[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]] || { echo "stress-tests.sh: rounds must be a positive number" >&2; exit 2; }
[[ "$STRESS_DISK_WORKERS" =~ ^[0-9]+$ ]] || { echo "stress-tests.sh: STRESS_DISK_WORKERS must be a number" >&2; exit 2; }

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-$JOBS}"

LOGS="$BUILD_DIR/stress-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"

DISK="$BUILD_DIR/stress-disk"
rm -rf "$DISK"
mkdir -p "$DISK"

workers=()
stop_workers() {
  local pid
  for pid in "${workers[@]}"; do kill "$pid" 2>/dev/null || true; pkill -P "$pid" 2>/dev/null || true; done
  for pid in "${workers[@]}"; do wait "$pid" 2>/dev/null || true; done
  workers=()
  rm -rf "$DISK"
}
trap stop_workers EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$JOBS"); do
  bash -c 'while :; do :; done' &
  workers+=($!)
done
# A disk worker: what a build writes (many small objects, each synced as a linker's output is) and
# what a test run writes (a large file synced), each read back from the disk, not the page cache.
# Every file it finishes adds a line to its tally, so each round can say what the disk took.
disk_worker() {
  local dir="$1" tally="$1.tally" i
  mkdir -p "$dir"
  while :; do
    for i in $(seq 1 64); do
      dd if=/dev/zero of="$dir/object-$i.o" bs=64k count=4 conv=fsync status=none
    done
    dd if=/dev/zero of="$dir/large" bs=1M count=128 conv=fsync status=none
    dd if="$dir/large" of=/dev/null bs=1M iflag=direct status=none 2>/dev/null \
      || cat "$dir/large" >/dev/null
    rm -f "$dir"/object-*.o "$dir/large"
    echo 144 >>"$tally"
  done
}
for n in $(seq 1 "$STRESS_DISK_WORKERS"); do
  disk_worker "$DISK/worker-$n" &
  workers+=($!)
done
# Before a worker's first file there is no tally yet: nothing written (a failed cat would end the
# script under pipefail).
disk_written() { { cat "$DISK"/*.tally 2>/dev/null || true; } | awk '{ s += $1 } END { print s + 0 }'; }
echo "stress: $ROUNDS rounds of the suite (ctest -j$JOBS) beside $JOBS busy workers and" \
  "$STRESS_DISK_WORKERS disk workers; logs in $LOGS"

started=$(date +%s)
passed=0
failed=0
failing=()
cd "$BUILD_DIR"
for round in $(seq 1 "$ROUNDS"); do
  log="$LOGS/round-$round.log"
  begin=$(date +%s)
  written_before=$(disk_written)
  set +e
  ctest -j "$JOBS" --timeout "$STRESS_TIMEOUT" --output-on-failure >"$log" 2>&1
  set -e
  seconds=$(( $(date +%s) - begin ))
  # "97% tests passed, 3 tests failed out of 1234"
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)"
  if [ -z "$line" ]; then
    echo "stress: round $round: ctest gave no summary; see $log" >&2
    exit 1
  fi
  round_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  round_total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  passed=$(( passed + round_total - round_failed ))
  failed=$(( failed + round_failed ))
  mapfile -t names < <(sed -n '/^The following tests FAILED:/,$p' "$log" \
                         | grep -E '^[[:space:]]+[0-9]+ - ' | sed -E 's/^[[:space:]]+[0-9]+ - //')
  failing+=("${names[@]}")
  printf 'stress: round %d: %d tests, %d failed, %d s, load average %s, disk workers wrote %d MB\n' \
    "$round" "$round_total" "$round_failed" "$seconds" "$(cut -d' ' -f1-3 /proc/loadavg)" \
    "$(( $(disk_written) - written_before ))"
  for name in "${names[@]}"; do echo "stress:   FAILED $name"; done
done
stop_workers

elapsed=$(( $(date +%s) - started ))
if [ "${#failing[@]}" -gt 0 ]; then
  echo "stress: tests that failed (times):"
  printf '%s\n' "${failing[@]}" | sed -E 's/ \([^)]*\)$//' | sort | uniq -c | sort -rn | sed 's/^/stress:   /'
fi
echo "stress: $ROUNDS rounds in ${elapsed} s"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
