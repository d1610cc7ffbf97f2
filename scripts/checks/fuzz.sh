#!/usr/bin/env bash
# fuzz.sh BUILD: builds the fuzz targets of fuzz/ with clang and libFuzzer beside BUILD
# (BUILD/../build-fuzz) and runs each for a bounded time; a crash, leak or time-out fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out="$(cd "$(dirname "$build")" && pwd)/build-fuzz"
seconds=${CASINO_FUZZ_SECONDS:-5}
cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j "$(nproc)" >/dev/null
# The targets run side by side, each for its bounded time.
pids=()
names=()
for target in "$out"/targets/*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  # Seed inputs of a target: fuzz/<folder>/corpus/<target>/.
  for d in "$root"/fuzz/*/corpus/"$name"; do [ -d "$d" ] && seeds+=("$d"); done
  echo "fuzz: $name for ${seconds}s"
  # Findings go to the build folder, never the work tree.
  (cd "$out" && exec timeout $((seconds + 60)) "$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "${seeds[@]}" >"$out/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    name=${names[$i]}
    echo "fuzz: $name FAILED (log: $out/$name.log)"
    tail -n 40 "$out/$name.log"
    failed=1
  fi
done
exit $failed
