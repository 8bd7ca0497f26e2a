#!/usr/bin/env bash
# Compiles the test sources of a built folder with clang-14 for meaning only (-fsyntax-only: every
# template instantiated, no code made), with the flags of the folder's compile_commands.json. The
# ordinary build compiles the tests with GCC, and the sanitizer build compiles them with clang-14:
# this catches a test that GCC accepts and clang-14 refuses before the sanitizer run meets it.
#
#   scripts/check-clang-tests.sh [build folder]     default: build/ (it must have been built: the
#                                                   sources include generated moc and Thrift code)
#
# Checks what the test programs compile, as the build compiles it (the layer probes of
# tests/layers are meant to fail, and are left out). CHECK_CLANG_JOBS (default: JOBS) compiles run
# at once. Prints each refused source's errors and a line of figures at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

folder="$(realpath -m "${1:-$BUILD_DIR}")"
CLANG="${CLANG:-clang++-14}"
jobs="${CHECK_CLANG_JOBS:-$JOBS}"
command -v "$CLANG" >/dev/null || { echo "check-clang-tests.sh: $CLANG is missing (scripts/install-deps.sh)" >&2; exit 1; }
[ -f "$folder/compile_commands.json" ] || { echo "check-clang-tests.sh: no compile_commands.json in $folder" >&2; exit 1; }

work="$(mktemp -d -t campus-check-clang-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One script per compile, with the name of the source it checks beside it: the launcher and the
# compiler replaced by clang, the output dropped.
python3 - "$folder" "$ROOT" "$CLANG" "$work" <<'PYTHON'
import json, os, shlex, sys
folder, root, clang, work = sys.argv[1:5]
tests_build = os.path.join(folder, "tests") + os.sep
tests_source = os.path.join(root, "tests") + os.sep
n = 0
for entry in json.load(open(os.path.join(folder, "compile_commands.json"))):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    ours = source.startswith(tests_source) or (source.startswith(tests_build) and "/Unity/unity_" in source)
    if not ours or "/tests/layers/" in source:
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    while args and not args[0].startswith("-"):
        args = args[1:]
    kept, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            kept.append(arg)
    n += 1
    with open(os.path.join(work, f"{n}.sh"), "w") as script:
        script.write(shlex.join(["cd", entry["directory"]]) + " && exec " +
                     shlex.join([clang, "-fsyntax-only", "-Wno-unknown-warning-option", *kept]) + "\n")
    with open(os.path.join(work, f"{n}.source"), "w") as name:
        name.write(os.path.relpath(source, root) if source.startswith(root + os.sep) else source)
PYTHON

count=$(find "$work" -name '*.sh' | wc -l)
[ "$count" -gt 0 ] || { echo "check-clang-tests.sh: no test sources in $folder/compile_commands.json" >&2; exit 1; }
started=$(date +%s)
# Each compile writes its messages to a log of its own and leaves a mark when it fails.
find "$work" -name '*.sh' -print0 |
  xargs -0 -P "$jobs" -n 1 bash -c 'bash "$1" >"${1%.sh}.log" 2>&1 || touch "${1%.sh}.failed"' _
failed=0
for marker in "$work"/*.failed; do
  [ -e "$marker" ] || continue
  failed=$(( failed + 1 ))
  echo "---- clang-14 refuses $(cat "${marker%.failed}.source"):"
  grep -E 'error:|note:' "${marker%.failed}.log" | head -20
done
printf 'Test sources under clang-14: %d compiles, %d refused, %d s\n' "$count" "$failed" $(( $(date +%s) - started ))
[ "$failed" = 0 ]
