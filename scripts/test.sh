#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/check-format.sh"
configure_and_build
# The sanitizer build compiles the tests with clang-14: a test only GCC accepts is caught here.
bash "$ROOT/scripts/check-clang-tests.sh" "$BUILD_DIR"
# A short run of every fuzz target, so a harness that stops building or a parser that crashes on
# its seeds is caught (the fuzz build folder builds only what the targets link).
bash "$ROOT/scripts/fuzz.sh" "${FUZZ_SMOKE_SECONDS:-3}"
cd "$BUILD_DIR"
# The tests leave nothing in the temporary folder: they run with a fresh one, which must stay empty.
tests_tmp="$(mktemp -d -t campus-tests-XXXXXX)"
trap 'rm -rf "$tests_tmp"' EXIT
TMPDIR="$tests_tmp" ctest --output-on-failure -j "$JOBS" --timeout 300
if [ -n "$(ls -A "$tests_tmp")" ]; then
  echo "The tests left in the temporary folder:"
  ls -A "$tests_tmp" | head -20 | sed 's/^/  /'
  exit 1
fi
