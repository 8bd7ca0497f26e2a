#!/usr/bin/env bash
# Builds the application and runs it against the local campus peers (HTTP 127.0.0.1:18080,
# Thrift 127.0.0.1:18090, chat 127.0.0.1:15222). Without a display the application runs on the
# offscreen platform; CAMPUS_SCREENSHOT=<file.png> asks it for a picture of its window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
source scripts/env.sh
configure_and_build

PEERS="$BUILD_DIR/peers/campus-peers"
APP="$BUILD_DIR/src/app/campus"
LOG="$(mktemp -t campus-peers-XXXXXX.log)"

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# CAMPUS_DEMO_STUDENT=student1 (or student2) stores that demo student's login in this HOME first,
# so the application logs in by itself: two students chat from two homes side by side.
if [ -n "${CAMPUS_DEMO_STUDENT:-}" ]; then
  "$PEERS" --store-login "$CAMPUS_DEMO_STUDENT"
fi

# A second application (another student, with its own HOME) uses the peers already running.
if port_open 18080 && port_open 18090 && port_open 15222; then
  echo "using the campus peers already running"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
  fi
  exec "$APP" "$@"
fi

# CAMPUS_PEERS_ARGS: options for the peers, e.g. --no-notices (no launch notices, for screenshots).
# shellcheck disable=SC2086
"$PEERS" ${CAMPUS_PEERS_ARGS:-} >"$LOG" 2>&1 &
PEERS_PID=$!
stop_peers() {
  if kill -0 "$PEERS_PID" 2>/dev/null; then
    kill -TERM "$PEERS_PID" 2>/dev/null || true
    wait "$PEERS_PID" 2>/dev/null || true
  fi
}
trap stop_peers EXIT INT TERM

for _ in $(seq 1 150); do
  if port_open 18080 && port_open 18090 && port_open 15222; then break; fi
  if ! kill -0 "$PEERS_PID" 2>/dev/null; then
    echo "campus-peers did not start:" >&2
    cat "$LOG" >&2
    exit 1
  fi
  sleep 0.1
done
if ! (port_open 18080 && port_open 18090 && port_open 15222); then
  echo "campus-peers did not open its ports in time; log: $LOG" >&2
  exit 1
fi
cat "$LOG"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
set +e
"$APP" "$@"
status=$?
set -e
exit "$status"
