#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, and any named as
# arguments; does nothing when all are present.
set -euo pipefail

packages=(
  g++ cmake make pkg-config ca-certificates openssl
  libgtk2.0-dev libcurl4-openssl-dev libelf-dev binutils binutils-mingw-w64-x86-64
  libgtest-dev libcpp-httplib-dev libx11-dev libxtst-dev
  clang libclang-rt-14-dev valgrind dpkg-dev lintian
  xvfb xauth openbox xdotool x11-utils imagemagick libgail-common fonts-dejavu-core locales
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
