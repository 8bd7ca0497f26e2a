#!/usr/bin/env bash
# Checks that C++ files follow the root .clang-format. Usage: scripts/check-format.sh [base]
# With a base commit, the C++ files changed since it (committed or not); without one, every tracked
# C++ file, which is what CI checks. New files that git does not track yet (and does not ignore)
# are checked in both cases. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ $# -gt 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
mapfile -t -O "${#files[@]}" files < <(git ls-files --others --exclude-standard -- '*.cpp' '*.h')
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -eq 0 ] && { echo "Formatting: no C++ files to check."; exit 0; }
report=$(printf '%s\0' "${existing[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror 2>&1) || {
  echo "Not formatted with .clang-format (run clang-format -i on them):"
  grep -oE '^[^ :]+\.(cpp|h)' <<<"$report" | sort -u | sed 's/^/  /'
  exit 1
}
echo "Formatting: ${#existing[@]} C++ files checked."
