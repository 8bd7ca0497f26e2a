#!/usr/bin/env bash
# Prints how deep the stack of libraries is: the longest chain of libraries on a link path from the
# executable down (each links the next), and the levels, each library on the level above the
# highest one it links (level 1 links no library of ours). Reads the link graph of a configured
# build folder (cmake --graphviz, which runs the folder's configure step again: not while a build
# runs in it). Usage: scripts/layer-depth.sh [build folder] [executable]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
build="${1:-$BUILD_DIR}"
top="${2:-campus}"
[ -f "$build/CMakeCache.txt" ] || { echo "No configured build in $build (configure it first)." >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Only the whole graph: no file per target.
cat >"$tmp/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
OPTIONS
(cd "$tmp" && cmake --graphviz="$tmp/graph.dot" "$build" >/dev/null)
# Our libraries: named campus_…, less the compile options every library links.
awk -v top="$top" '
  /\[ *label *= *"/ {
    id = $1; gsub(/"/, "", id)
    match($0, /label *= *"[^"]*"/); label = substr($0, RSTART, RLENGTH)
    sub(/label *= *"/, "", label); sub(/"$/, "", label)
    name[id] = label
    next
  }
  / -> / {
    from = $1; to = $3; gsub(/"/, "", from); gsub(/"/, "", to)
    edges[++n] = from " " to
  }
  function ours(x) { return x == top || (x ~ /^campus_/ && x != "campus_options") }
  function level(x,    i, d, best, l) {
    if (x in memo) return memo[x]
    best = 0; below[x] = ""
    for (i = 1; i <= count[x]; i++) {
      d = dep[x, i]; l = level(d)
      if (l > best) { best = l; below[x] = d }
    }
    memo[x] = best + 1
    return memo[x]
  }
  END {
    for (i = 1; i <= n; i++) {
      split(edges[i], e, " "); a = name[e[1]]; b = name[e[2]]
      if (!ours(a) || !ours(b) || a == b || ((a, b) in seen)) continue
      seen[a, b] = 1; dep[a, ++count[a]] = b; lib[b] = 1
    }
    if (!(top in count)) { print "No target " top " in the link graph." > "/dev/stderr"; exit 2 }
    lib[top] = 1
    level(top); chain = ""; links = 0
    for (x = below[top]; x != ""; x = below[x]) { chain = chain (links ? " -> " : "") x; links++ }
    print "Longest chain from " top ": " links " libraries"
    print "  " chain
    # The levels of the libraries the executable reaches.
    reach[top] = 1; queue[1] = top; head = 1; tail = 1
    while (head <= tail) { x = queue[head++]; for (i = 1; i <= count[x]; i++) { d = dep[x, i]; if (!(d in reach)) { reach[d] = 1; queue[++tail] = d } } }
    top_level = 0
    for (x in reach) if (x != top) { l = level(x); if (l > top_level) top_level = l; at[l] = at[l] " " x }
    print "Levels (floors) below " top ": " top_level
    for (l = top_level; l >= 1; l--) {
      k = split(at[l], names, " "); s = ""
      # Sorted for a stable listing.
      for (a = 1; a <= k; a++) for (b = a + 1; b <= k; b++) if (names[b] < names[a]) { t = names[a]; names[a] = names[b]; names[b] = t }
      for (a = 1; a <= k; a++) s = s " " names[a]
      printf "  %2d:%s\n", l, s
    }
  }' "$tmp/graph.dot"
