#!/usr/bin/env bash
# Keeps the application running on the local peers for a while and records what it holds:
#
#   scripts/soak.sh [minutes]      (default 30)
#
# The tours' build of the application, logged in as a demo student on the demo peers and a real
# chat server, gets a private message every second and a room message every 2 s while the
# student switches tabs and pulls the lists every 10 s and opens a chat with pictures every
# minute (tests/tours/SoakTour.cpp). Every minute a line goes to soak.csv: resident memory, open
# descriptors, threads, the chat store's and the caches' sizes, messages sent and stored. At the end
# it checks: no message lost or stored twice; from the fifth minute on memory grows by 5% at most,
# descriptors and threads not at all; the picture caches stay within their limit. soak.png plots
# memory and descriptors over time.
#
# SOAK_DIR (default $TMPDIR/campus-soak-<date>) receives soak.csv, soak.png and soak.log; it must
# lie outside the repository.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

MINUTES="${1:-30}"
SOAK_DIR="${SOAK_DIR:-${TMPDIR:-/tmp}/campus-soak-$(date +%Y%m%d-%H%M%S)}"
case "$(realpath -m "$SOAK_DIR")/" in
  "$ROOT"/*) echo "soak.sh: SOAK_DIR must lie outside the repository" >&2; exit 1 ;;
esac
mkdir -p "$SOAK_DIR"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target tours_tests -j "${SOAK_JOBS:-3}"

echo "soak: $MINUTES minutes, figures in $SOAK_DIR"
set +e
# The reminders and page records of every message would fill the log.
QT_LOGGING_RULES="${QT_LOGGING_RULES:-campus.platform.sound=false;campus.platform.analytics=false}" \
QT_QPA_PLATFORM=offscreen CAMPUS_SOAK_MINUTES="$MINUTES" CAMPUS_SOAK_DIR="$SOAK_DIR" \
  "$BUILD_DIR/tests/tours/tours_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='SoakTour.DISABLED_ChatRefreshesAndPicturesForMinutes' 2>&1 | tee "$SOAK_DIR/soak.log"
status=${PIPESTATUS[0]}
set -e

# Debian's Python, which has python3-matplotlib (scripts/install-deps.sh).
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" "$ROOT/scripts/soak-plot.py" "$SOAK_DIR/soak.csv" "$SOAK_DIR/soak.png" || status=1
exit "$status"
