#!/usr/bin/env bash
# sdl-floor.sh BUILD: the floor as a player meets it, on the SDL screen under Xvfb with a window
# manager (openbox), driven by real X input (xdotool) beside its automation script:
#  - the floor and the chat program it starts show exactly one OS window in the lobby, titled
#    after it (the chat program's own appears only with the chat window, titled "Chat");
#  - Escape in the lobby minimises that window, and restoring it brings the lobby back;
#  - Ctrl+R at the blackjack table opens the help viewer at blackjack's rules; its OK closes it.
# Its own registry, ledger and home; bounded in time. Screenshots stay in BUILD/screenshots/sdl-*.
set -euo pipefail
build=${1:?usage: sdl-floor.sh BUILD_FOLDER}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
casino="$build/casino"
[ -x "$casino/Halvane" ] || { echo "sdl-floor: $casino/Halvane is not built" >&2; exit 1; }
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "sdl-floor: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
tmp=$(mktemp -d)
shots="$build/screenshots"
mkdir -p "$shots"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "sdl-floor: $*" >&2
  for f in floor server; do [ -s "$tmp/$f.log" ] && { echo "--- $f.log" >&2; tail -n 40 "$tmp/$f.log" >&2; }; done
  exit 1
}
# xdotool, never for long (a window manager that does not answer must not hang the check).
xdo() { timeout 10 xdotool "$@"; }
# Waits up to $1 tenths of a second for the command after it to succeed.
waitfor() {
  local n=$1; shift
  for _ in $(seq 1 "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A display of its own, and a window manager (minimising needs one).
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
waitfor 100 test -s "$tmp/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$tmp/display")"
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
waitfor 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" CASINO_REGISTRY="$tmp/registry.db"
mkdir -p "$HOME"
(cd "$casino" && ./casino-install) >"$tmp/install.log" 2>&1 || fail "casino-install failed"
"$casino/casino-server" --port 0 --db "$tmp/ledger.db" >"$tmp/server.log" 2>&1 &
pids+=($!)
waitfor 100 grep -q "listening on 127.0.0.1:" "$tmp/server.log" || fail "casino-server did not start"
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$tmp/server.log" | head -n 1)

# The floor's own steps; it waits on what the player's X input does between them.
cat >"$tmp/script.txt" <<SCRIPT
timeout 60000
wait enabled id 201
click id 201
wait enabled id 1500
wait idle
screenshot "$tmp/lobby.png"
wait gone id 1500
screenshot "$tmp/away.png"
wait enabled id 1500
wait idle
screenshot "$tmp/back.png"
click id 500
wait enabled id 205
key ESCAPE
wait enabled id 1040
wait idle
screenshot "$tmp/table.png"
wait window "Blackjack rules"
wait idle
screenshot "$tmp/rules.png"
wait gone "Blackjack rules"
quit 0
SCRIPT
(cd "$casino" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/audio.raw" CASINO_SCREEN=sdl \
  CASINO_SERVER_URL="http://127.0.0.1:$port" CASINO_AUTOMATION="$tmp/script.txt" ./Halvane) >"$tmp/floor.log" 2>&1 &
floor=$!
pids+=("$floor")

# The visible OS windows of the floor and of the chat program it started.
windows() {
  local p
  for p in "$floor" $(pgrep -P "$floor" 2>/dev/null || true); do
    xdo search --onlyvisible --pid "$p" 2>/dev/null || true
  done | sort -u
}
shown() { waitfor 300 test -s "$1" || fail "the floor did not reach the step before $(basename "$1" .png)"; }

shown "$tmp/lobby.png"
pgrep -P "$floor" -f chat.exe >/dev/null || fail "the chat program did not start"
count=$(windows | wc -l)
[ "$count" -eq 1 ] || fail "$count OS windows for the floor and the chat program, not one"
window=$(windows)
title=$(xdo getwindowname "$window")
[ "$title" = "Silver Lantern Casino" ] || fail "the window is titled \"$title\""

# Escape, as the player presses it: the OS window is minimised with the lobby.
xdo windowactivate --sync "$window" >/dev/null 2>&1 || true
xdo key --clearmodifiers Escape
shown "$tmp/away.png"
iconic() { xprop -id "$window" WM_STATE _NET_WM_STATE 2>/dev/null | grep -q -E "Iconic|_NET_WM_STATE_HIDDEN"; }
waitfor 100 iconic || fail "Escape in the lobby did not minimise the OS window"

# Restored from outside: the lobby comes back.
xdo windowactivate "$window" >/dev/null 2>&1 || xdo windowmap "$window"
shown "$tmp/back.png"
iconic && fail "the OS window stayed minimised"

# Rules at the table, by the player's Ctrl+R: the help viewer at blackjack's topic.
shown "$tmp/table.png"
xdo windowactivate --sync "$window" >/dev/null 2>&1 || true
xdo key --clearmodifiers ctrl+r
shown "$tmp/rules.png"
# The floor's one window shows the viewer; the table may have asked for the chat window,
# which is the chat program's own small window.
count=$(xdo search --onlyvisible --pid "$floor" 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "the floor shows $count OS windows with the help viewer open, not one"
for w in $(windows); do
  [ "$w" = "$window" ] && continue
  [ "$(xdo getwindowname "$w")" = "Chat" ] || fail "an OS window \"$(xdo getwindowname "$w")\" beside the floor's"
done
# The player clicks the viewer's OK (its place in the desktop); the floor ends its script.
xdo windowactivate --sync "$window" >/dev/null 2>&1 || true
xdo mousemove --window "$window" 400 478 click 1

status=0
waitfor 300 sh -c "! kill -0 $floor 2>/dev/null" || fail "the floor did not end"
wait "$floor" || status=$?
[ "$status" -eq 0 ] || fail "the floor ended with $status"
grep -q "using headless" "$tmp/floor.log" && fail "the SDL screen did not start"
for s in lobby back table rules; do cp "$tmp/$s.png" "$shots/sdl-$s.png"; done
echo "sdl-floor: one OS window; Escape and restore bring the lobby back; Ctrl+R opens the rules (screenshots in $shots/sdl-*.png)"
