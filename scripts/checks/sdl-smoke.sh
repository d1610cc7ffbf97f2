#!/usr/bin/env bash
# sdl-smoke.sh BUILD: runs the platform's demonstration program once on the SDL screen
# under Xvfb (SDL's disk audio driver, no sound device needed), clicks its button through
# the automation script and checks the screenshot. Bounded in time.
set -euo pipefail
build=${1:?usage: sdl-smoke.sh BUILD_FOLDER}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
demo="$build/tests/screen_demo"
[ -x "$demo" ] || { echo "sdl-smoke: $demo is not built" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/script.txt" <<SCRIPT
timeout 30000
wait window "Deal"
click "Deal"
wait window "Clicks: 1"
screenshot "$tmp/sdl.png"
quit 0
SCRIPT
status=0
env -u CASINO_SCREEN SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/audio.raw" CASINO_SCREEN=sdl \
  CASINO_AUTOMATION="$tmp/script.txt" \
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$demo" 2> "$tmp/stderr.txt" || status=$?
cat "$tmp/stderr.txt" >&2
if [ "$status" -ne 0 ]; then
  echo "sdl-smoke: the demonstration ended with $status" >&2
  exit 1
fi
if grep -q "using headless" "$tmp/stderr.txt"; then
  echo "sdl-smoke: the SDL screen did not start" >&2
  exit 1
fi
size=$(stat -c %s "$tmp/sdl.png" 2>/dev/null || echo 0)
if [ "$size" -lt 1000 ]; then
  echo "sdl-smoke: no screenshot" >&2
  exit 1
fi
echo "sdl-smoke: the demonstration ran on the SDL screen (screenshot $size bytes)"
