#!/usr/bin/env bash
# Installs the Debian packages a task needs and any named after it; does nothing when all
# are present. "demo": build jorvUpdate and show its window. "test": also everything the
# tests, the leak check, the fuzzers and the package need.
set -euo pipefail

demo=(
  g++ cmake make pkg-config ca-certificates
  libgtk2.0-dev libx11-dev libcurl4-openssl-dev libelf-dev zlib1g-dev libbrotli-dev libzstd-dev
  binutils binutils-mingw-w64-x86-64
  libcpp-httplib-dev xvfb xauth openbox xdotool x11-utils imagemagick fonts-dejavu-core
)
test=(
  "${demo[@]}" openssl libgtest-dev libxtst-dev libgail-common locales
  clang libclang-rt-14-dev valgrind dpkg-dev lintian
)
case "${1:-}" in
  demo) packages=("${demo[@]}") ;;
  test) packages=("${test[@]}") ;;
  *) echo "usage: $0 demo|test [PACKAGE...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")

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
