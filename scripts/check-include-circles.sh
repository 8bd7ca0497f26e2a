#!/usr/bin/env bash
# Fails on an include circle between the folders under src/: folder A's sources include a header of
# folder B, and B's (directly or through other folders) include one of A's. Folders in a circle
# cannot be stacked as libraries one above the other. Usage: scripts/check-include-circles.sh [src]
# Prints each circle's folders with one include that makes each step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
src="$(cd "${1:-src}" && pwd)"

# Includes left out of the check, as "folderA folderB" (the first includes the second): circles
# still to be broken. EXCEPTIONS: this list only ever shrinks. The current user's model still lives
# in the user centre's folder, which includes the folders that read it.
allowed=(
)

# One line per include between two folders: "from to file:line".
edges=$(cd "$src" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' . |
  sed -E 's|^\./([^/]+)/([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]+)/.*|\1 \4 \1/\2:\3|' |
  awk -v folders="$(cd "$src" && ls -d -- */ | tr -d /)" '
    BEGIN { n = split(folders, f, "\n"); for (i = 1; i <= n; i++) folder[f[i]] = 1 }
    $1 != $2 && ($2 in folder)' | sort -u -k1,2)

printf '%s\n' "${allowed[@]+"${allowed[@]}"}" >/tmp/check-include-circles.$$
trap 'rm -f /tmp/check-include-circles.$$' EXIT
awk -v allowedfile=/tmp/check-include-circles.$$ '
  BEGIN { while ((getline line < allowedfile) > 0) if (line != "") allowed[line] = 1 }
  NF >= 3 {
    if (($1 " " $2) in allowed) next
    if (!(($1, $2) in edge)) { edge[$1, $2] = $3; reach[$1, $2] = 1 }
    node[$1] = 1; node[$2] = 1
  }
  END {
    # Transitive closure (a few dozen folders).
    for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
    bad = 0
    for (i in node) if ((i, i) in reach && !(i in done)) {
      # The circle through i: every folder that i reaches and that reaches i.
      members = ""
      for (j in node) if ((i, j) in reach && (j, i) in reach) { done[j] = 1; members = members " " j }
      print "Include circle:" members
      n = split(members, m, " ")
      for (a = 1; a <= n; a++) for (b = 1; b <= n; b++) if ((m[a], m[b]) in edge)
        print "  " m[a] " -> " m[b] "  (" edge[m[a], m[b]] ")"
      bad = 1
    }
    if (bad) {
      print "Folders in a circle cannot stand one above the other: move what both need into a floor"
      print "below them, or open the other folder'"'"'s screen through the screen registry."
      exit 1
    }
    print "Include circles: none between " length(node) " folders."
  }' <<<"$edges"
