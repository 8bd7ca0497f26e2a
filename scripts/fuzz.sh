#!/usr/bin/env bash
# Builds the libFuzzer harness in its own build folder (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every fuzz target from its seeds with the shared dictionary.
#
#   scripts/fuzz.sh [seconds-per-target]     default 60; CI runs a smoke of a few seconds each
#   FUZZ_RUNS=1000000 scripts/fuzz.sh        a fixed number of executions per target instead
#
# FUZZ_BUILD_DIR (default build-fuzz) holds the build and, under corpus/<target>, the corpus that
# grows from run to run. A crash, leak or sanitizer report stops the script with the failing input
# saved in that folder. One line of figures per target is printed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

SECONDS_PER_TARGET="${1:-60}"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_JOBS="${FUZZ_JOBS:-$JOBS}"
CLANG="${CLANG:-clang++-14}"
TARGETS=(json_envelope keyed_archive thrift_structures thrift_replies link_router http_cookies models)

command -v "$CLANG" >/dev/null || { echo "fuzz.sh: $CLANG is missing (scripts/install-deps.sh)" >&2; exit 1; }

case "$(realpath -m "$FUZZ_BUILD_DIR")" in
  "$(realpath -m "$BUILD_DIR")") echo "fuzz.sh: FUZZ_BUILD_DIR must not be the ordinary build folder" >&2; exit 1 ;;
esac

# The Thrift generator is a host tool, built by the ordinary compiler in the fuzz folder.
THRIFTGEN="$(host_thriftgen "$FUZZ_BUILD_DIR/host")"
# Tools the build runs may be built with the sanitizers: no leak reports while building.
export ASAN_OPTIONS="detect_leaks=0"
cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CLANG" -DCAMPUS_BUILD_FUZZ=ON -DCAMPUS_BUILD_TESTS=OFF \
  -DCAMPUS_BUILD_BENCH=OFF -DCAMPUS_THRIFTGEN="$THRIFTGEN" >/dev/null
cmake --build "$FUZZ_BUILD_DIR" --target campus_fuzz -j "$FUZZ_JOBS"

SEEDS="$FUZZ_BUILD_DIR/seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS"
cp -r "$ROOT/fuzz/seeds/." "$SEEDS/"
"$FUZZ_BUILD_DIR/fuzz/fuzz_seed_writer" "$SEEDS" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Settings the parsers read come from the checked-in configuration.
export CAMPUS_RESOURCES="$ROOT/resources"
# A scratch home: nothing the targets touch lands in the real one.
FUZZ_HOME="$(mktemp -d -t campus-fuzz-home-XXXXXX)"
trap 'rm -rf "$FUZZ_HOME"' EXIT
export HOME="$FUZZ_HOME" XDG_DATA_HOME="$FUZZ_HOME/data" XDG_CONFIG_HOME="$FUZZ_HOME/config"

summary=()
for target in "${TARGETS[@]}"; do
  corpus="$FUZZ_BUILD_DIR/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$SEEDS/$target" ] && seeds=("$SEEDS/$target")
  if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); else limit=(-max_total_time="$SECONDS_PER_TARGET"); fi
  # A reply head and a link are short; longer inputs only slow their targets down.
  case "$target" in
    http_cookies|link_router) max_len=1024 ;;
    *) max_len=65536 ;;
  esac
  command=("$FUZZ_BUILD_DIR/fuzz/fuzz_$target" "${limit[@]}" -dict="$ROOT/fuzz/campus.dict" -max_len="$max_len"
           -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/../$target-"
           "$corpus" "${seeds[@]}")
  log="$FUZZ_BUILD_DIR/corpus/$target.log"
  echo "== $target: ${command[*]}"
  start=$(date +%s.%N)
  if ! "${command[@]}" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz.sh: $target failed; see $log" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  files=$(find "$corpus" -type f | wc -l)
  summary+=("$(printf '%-18s %12s executions %8.1f s  corpus %6s files' "$target" "${runs:-?}" \
                 "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$files")")
done
printf '%s\n' "${summary[@]}"
