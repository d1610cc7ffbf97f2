#!/usr/bin/env bash
# Runs the casino: the stand-in game server on loopback, then the floor from the installation
# folder in an SDL window (without a display it says how to get one; CASINO_SCREEN=headless runs
# it without a window). The server stops when the floor ends.  Usage: scripts/play.sh INSTALLATION_FOLDER
set -euo pipefail
casino=$(cd "${1:?installation folder}" && pwd)
cd "$casino"

if [ -z "${CASINO_SCREEN:-}" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    export CASINO_SCREEN=sdl
  elif [ -n "${CASINO_AUTOMATION:-}" ]; then
    export CASINO_SCREEN=headless
  else
    cat >&2 <<'TEXT'
There is no display (DISPLAY and WAYLAND_DISPLAY are unset), so the casino has nowhere to show
its window. To play, run it from a terminal of a desktop session, or over "ssh -X" from one.
To run it without any window (for an automation script), set CASINO_SCREEN=headless.
TEXT
    exit 1
  fi
fi

./casino-install
mkdir -p server
log=$(mktemp)
./casino-server --port 0 --db "$casino/server/ledger.db" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT

port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; echo "casino-server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { cat "$log" >&2; echo "casino-server did not report its port" >&2; exit 1; }
export CASINO_SERVER_URL="http://127.0.0.1:$port"

status=0
./Halvane || status=$?
exit "$status"
