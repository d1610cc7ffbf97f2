#!/usr/bin/env bash
# Installs the Debian packages the casino needs to build, run and test.
# Idempotent and quiet: apt-get runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev fluidsynth timgm6mb-soundfont
  libcurl4-openssl-dev ca-certificates libfreetype-dev libfontconfig-dev fontconfig
  fonts-liberation fonts-liberation2 fonts-droid-fallback fonts-dejavu-core
  libsqlite3-dev sqlite3 libpng-dev libcpp-httplib-dev libssl-dev
  espeak-ng sox
  xvfb xauth xdotool x11-utils openbox
  clang-14 libclang-rt-14-dev
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
