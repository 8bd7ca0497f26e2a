#!/usr/bin/env bash
# Keeps the application's own process running on the local peers for a while and records what it
# holds:
#
#   scripts/soak.sh [minutes]      (default 30)
#
# The application (campus) and the peers (campus-peers) run as separate processes on ports of
# their own, from a build folder of their own, in a scratch home, logged in as a demo student.
# The peers' chat relay sends the student a private message every second and a room message every
# 2 s; the application exercises itself (CAMPUS_EXERCISE: the next tab and a pull of its list every
# 10 s, the chat with the other student, whose history holds pictures, every minute). The picture
# caches are bounded by SOAK_CACHE_BYTES (the configuration's picturecachemaxbytes; default
# 16 KiB, below what the rounds show, so that pictures are evicted and fetched again for the whole
# run, not only while the first screens fill the caches). Every minute a line goes to soak.csv:
# the application process's resident memory, open descriptors and threads, the chat store's and
# the caches' sizes, messages sent and stored, the caches' trims so far (from the application's
# log). At the end it checks: no message lost or stored twice; from the fifth minute on memory
# grows by 5% at most, descriptors and threads not at all; the picture caches stay within their
# bound, and still evict in the last five minutes. soak.png plots memory, descriptors and threads,
# and the store, the caches and the files evicted, over time.
#
# SOAK_DIR (default $TMPDIR/campus-soak-<date>) receives soak.csv, soak.png and the logs; it must
# lie outside the repository. SOAK_BUILD_DIR (default build-soak, never someone else's build
# folder) holds the build; SOAK_JOBS (default 3) compile jobs build it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

MINUTES="${1:-30}"
[[ "$MINUTES" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: minutes must be a positive number" >&2; exit 2; }
SOAK_DIR="${SOAK_DIR:-${TMPDIR:-/tmp}/campus-soak-$(date +%Y%m%d-%H%M%S)}"
SOAK_BUILD_DIR="${SOAK_BUILD_DIR:-$ROOT/build-soak}"
SOAK_CACHE_BYTES="${SOAK_CACHE_BYTES:-16384}"
case "$(realpath -m "$SOAK_DIR")/" in
  "$ROOT"/*) echo "soak.sh: SOAK_DIR must lie outside the repository" >&2; exit 1 ;;
esac
mkdir -p "$SOAK_DIR"
SOAK_DIR="$(realpath "$SOAK_DIR")"

# A folder of its own, without tests; a build folder already configured (SOAK_BUILD_DIR=build)
# keeps its options.
if [ -f "$SOAK_BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$SOAK_BUILD_DIR" >/dev/null
else
  cmake -S "$ROOT" -B "$SOAK_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCAMPUS_BUILD_TESTS=OFF -DCAMPUS_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$SOAK_BUILD_DIR" --target campus campus-peers campus_pictures -j "${SOAK_JOBS:-3}"
APP="$SOAK_BUILD_DIR/src/app/campus"
PEERS="$SOAK_BUILD_DIR/peers/campus-peers"

# A scratch home and temporary folder for both processes: the peers publish the chat CA in the
# temporary folder, where the application's configuration finds it.
HOME_DIR="$SOAK_DIR/home"
rm -rf "$HOME_DIR" "$SOAK_DIR/tmp" "$SOAK_DIR/resources"
mkdir -p "$HOME_DIR" "$SOAK_DIR/tmp"
export HOME="$HOME_DIR" XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CONFIG_HOME="$HOME_DIR/.config"
export XDG_CACHE_HOME="$HOME_DIR/.cache" TMPDIR="$SOAK_DIR/tmp" QT_QPA_PLATFORM=offscreen
unset XDG_RUNTIME_DIR

pids=()
traffic_pid=""
cleanup() {
  [ -n "$traffic_pid" ] && kill "$traffic_pid" 2>/dev/null
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The peers on free ports.
"$PEERS" --http-port 0 --thrift-port 0 --chat-port 0 --no-notices --no-state >"$SOAK_DIR/peers.log" 2>&1 &
PEERS_PID=$!
pids+=("$PEERS_PID")
for _ in $(seq 1 300); do
  grep -q '^demo modules:' "$SOAK_DIR/peers.log" && break
  kill -0 "$PEERS_PID" 2>/dev/null || { cat "$SOAK_DIR/peers.log" >&2; exit 1; }
  sleep 0.1
done
HTTP_PORT="$(sed -nE 's|^community service.*http://127\.0\.0\.1:([0-9]+).*|\1|p' "$SOAK_DIR/peers.log")"
THRIFT_PORT="$(sed -nE 's|^campus platform.*http://127\.0\.0\.1:([0-9]+).*|\1|p' "$SOAK_DIR/peers.log")"
CHAT_PORT="$(sed -nE 's|^chat server: *127\.0\.0\.1:([0-9]+) .*|\1|p' "$SOAK_DIR/peers.log")"
if [ -z "$HTTP_PORT" ] || [ -z "$THRIFT_PORT" ] || [ -z "$CHAT_PORT" ]; then
  echo "soak.sh: the peers did not start; log:" >&2
  cat "$SOAK_DIR/peers.log" >&2
  exit 1
fi

# The resources with the peers' ports and the soak's cache bound; every other file is the
# checked-in one.
mkdir -p "$SOAK_DIR/resources"
for entry in "$ROOT"/resources/*; do
  name="$(basename "$entry")"
  if [ -f "$entry" ] && grep -qE '127\.0\.0\.1:(18080|18090|15222)|"15222"|: *15222' "$entry"; then
    sed -E -e "s/127\.0\.0\.1:18080/127.0.0.1:$HTTP_PORT/g" -e "s/127\.0\.0\.1:18090/127.0.0.1:$THRIFT_PORT/g" \
        -e "s/127\.0\.0\.1:15222/127.0.0.1:$CHAT_PORT/g" -e "s/\"15222\"/\"$CHAT_PORT\"/g" \
        -e "s/(: *)15222\b/\1$CHAT_PORT/g" "$entry" >"$SOAK_DIR/resources/$name"
  else
    ln -s "$entry" "$SOAK_DIR/resources/$name"
  fi
done
PYTHON=/usr/bin/python3  # Debian's, which has python3-matplotlib (scripts/install-deps.sh)
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" - "$SOAK_DIR/resources/configurations.json" "$SOAK_CACHE_BYTES" <<'EOF'
import json, os, sys
path, limit = sys.argv[1], sys.argv[2]
with open(path) as f:
    config = json.load(f)
config["picturecachemaxbytes"] = limit
if os.path.islink(path):
    os.unlink(path)
with open(path, "w") as f:
    json.dump(config, f, ensure_ascii=False, indent=2)
EOF
export CAMPUS_RESOURCES="$SOAK_DIR/resources"

"$PEERS" --store-login student1 >/dev/null
# The reminders and page records of every message would fill the log.
QT_LOGGING_RULES="${QT_LOGGING_RULES:-campus.platform.sound=false;campus.platform.analytics=false}" \
CAMPUS_NO_SOUND=1 CAMPUS_EXERCISE=1 CAMPUS_EXERCISE_CHAT=10002 "$APP" >"$SOAK_DIR/app.log" 2>&1 &
APP_PID=$!
pids=("$APP_PID" "${pids[@]}")
echo "soak: $MINUTES minutes of campus (pid $APP_PID) on campus-peers (pid $PEERS_PID, ports $HTTP_PORT," \
     "$THRIFT_PORT, $CHAT_PORT), picture caches bounded at $SOAK_CACHE_BYTES bytes; figures in $SOAK_DIR"

probe() { "$PYTHON" "$ROOT/scripts/soak-probe.py" "$APP_PID" "$HOME_DIR" "$1" "$(cat "$SOAK_DIR/sent-private")" \
            "$(cat "$SOAK_DIR/sent-room")" "$SOAK_DIR/app.log"; }
# The student is logged in once the chat store holds the ChatMsg table (the probe finds it).
echo 0 >"$SOAK_DIR/sent-private"
echo 0 >"$SOAK_DIR/sent-room"
for _ in $(seq 1 120); do
  kill -0 "$APP_PID" 2>/dev/null || { tail -50 "$SOAK_DIR/app.log" >&2; echo "soak.sh: campus stopped" >&2; exit 1; }
  [ "$(probe 0 | cut -d, -f5)" -gt 0 ] && break
  sleep 1
done
sleep 10  # the first screens and the room history

# The relay's traffic: from the chat partner (20001) to the student every second, and the circle
# room's traffic (103) every 2 s. A message counts as sent once the relay took it.
send() {  # from, body
  curl -s --max-time 5 -X POST "http://127.0.0.1:$HTTP_PORT/demo/chat/send" --data-urlencode "from=$1" \
    --data-urlencode "to=10001" --data-urlencode "body=$2" | grep -qv 'relay offline'
}
# A counter is replaced whole (written aside, then renamed): the probe never reads one half written.
count() { echo "$1" >"$SOAK_DIR/$2.new" && mv "$SOAK_DIR/$2.new" "$SOAK_DIR/$2"; }
rm -f "$SOAK_DIR/stop-traffic"
(
  private=0 room=0 tick=0
  while [ ! -e "$SOAK_DIR/stop-traffic" ]; do
    if send 20001 "{\"type\":\"1\",\"message\":\"soak-p-$((private + 1))\"}"; then
      private=$((private + 1)); count "$private" sent-private
    fi
    if [ $((tick % 2)) = 0 ] && send 103 "{\"type\":\"1\",\"message\":\"soak-r-$((room + 1))\",\"codeProduct\":\"102\",\"idCircle\":\"31\",\"codeUser\":\"20101\",\"nameUser\":\"同学1\",\"timestamp\":\"$(date +%s%3N)\",\"isCircleOwner\":\"0\",\"isCircleManager\":\"0\"}"; then
      room=$((room + 1)); count "$room" sent-room
    fi
    tick=$((tick + 1))
    sleep 1
  done
) &
traffic_pid=$!

CSV="$SOAK_DIR/soak.csv"
"$PYTHON" "$ROOT/scripts/soak-probe.py" --header >"$CSV"
line() { probe "$1" | tee -a "$CSV" | sed 's/^/soak: /'; }
line 0
start=$(date +%s)
status=0
for minute in $(seq 1 "$MINUTES"); do
  while [ $(( $(date +%s) - start )) -lt $(( minute * 60 )) ]; do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      echo "soak.sh: campus stopped in minute $minute" >&2
      tail -50 "$SOAK_DIR/app.log" >&2
      status=1
      break 2
    fi
    sleep 1
  done
  # The last minute's figures are taken once the messages on their way have arrived.
  if [ "$minute" = "$MINUTES" ]; then
    touch "$SOAK_DIR/stop-traffic"
    wait "$traffic_pid" 2>/dev/null || true
    traffic_pid=""
    for _ in $(seq 1 30); do
      row="$(probe "$minute")"
      IFS=, read -r _ _ _ _ _ _ _ _ sp stp sr str _ <<<"$row"
      [ "$stp" -ge "$sp" ] && [ "$str" -ge "$sr" ] && break
      sleep 1
    done
  fi
  line "$minute"
done
cleanup
pids=()

"$PYTHON" "$ROOT/scripts/soak-plot.py" "$CSV" "$SOAK_DIR/soak.png" "$SOAK_CACHE_BYTES" || status=1
exit "$status"
