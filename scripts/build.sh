#!/usr/bin/env bash
# build.sh DIR [--target NAME] [cmake options...]: configures (once) and builds the casino into
# DIR (all of it, or the target NAME). The compiler's messages are shown in full; the progress
# is one line that counts up on a terminal, and a line at every tenth otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
target=()
if [ "${1:-}" = "--target" ]; then target=(--target "${2:?--target needs a name}"); shift 2; fi
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
else
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j "$(nproc)" "${target[@]}" | awk -v tty="$tty" '
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), n, "/")
    done = n[1]; total = n[2]
    if (tty) { printf "\rBuilding: %d of %d steps", done, total; shown = 1; fflush() }
    else if (int(done * 10 / total) > tenth) { tenth = int(done * 10 / total); print "Building: " done " of " total " steps"; fflush() }
    next
  }
  /^ninja: no work to do/ { print "Build: up to date"; next }
  { if (shown) { printf "\n"; shown = 0 } print; fflush() }
  END { if (shown) printf "\n" }'
