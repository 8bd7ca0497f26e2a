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
ctest --output-on-failure -j "$JOBS" --timeout 300
