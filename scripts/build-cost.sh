#!/usr/bin/env bash
# Measures a cold build of the whole tree: user and system CPU seconds with the compiler cache off,
# the wall time, and the size of the build folder. Usage: scripts/build-cost.sh [build-folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dir="${1:-$(mktemp -d /tmp/campus-build-cost.XXXXXX)}"
rm -rf "$dir"
export CCACHE_DISABLE=1
cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null
start=$(date +%s.%N)
# /usr/bin/time reports the build's own and all its children's CPU time.
/usr/bin/time -f '%U %S' -o "$dir/.cost" cmake --build "$dir" -j "$JOBS" >/dev/null
end=$(date +%s.%N)
read -r user sys <"$dir/.cost"
size=$(du -sm "$dir" | cut -f1)
awk -v u="$user" -v s="$sys" -v w="$(echo "$end - $start" | bc)" -v m="$size" 'BEGIN {
  printf "cold build: user %.0f s, system %.0f s, CPU %.1f min, wall %.0f s on '"$JOBS"' jobs, build folder %d MB\n",
    u, s, (u + s) / 60, w, m }'
