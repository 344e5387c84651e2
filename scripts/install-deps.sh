#!/usr/bin/env bash
# Installs the Debian packages a task needs and any named after it; does nothing when all
# are present. "demo": build jorvUpdate and show its window. "package": what reading and
# building the Debian package needs first. "test": everything the tests, the leak check,
# the fuzzers and the package's build and checks need, its Build-Depends included.
set -euo pipefail

demo=(
  g++ cmake make pkg-config ca-certificates
  libgtk2.0-dev libx11-dev libcurl4-openssl-dev libpsl-dev libelf-dev zlib1g-dev libbrotli-dev
  libzstd-dev
  binutils binutils-mingw-w64-x86-64 librsvg2-bin icoutils
  libcpp-httplib-dev xvfb xauth openbox xdotool x11-utils imagemagick fonts-dejavu-core
)
# What dpkg-buildpackage needs before it can read debian/control's Build-Depends.
package=(build-essential dpkg-dev debhelper)
test=(
  "${demo[@]}" "${package[@]}" pkgconf openssl libgtest-dev libxtst-dev libgail-common locales
  clang libclang-rt-14-dev valgrind lintian xsettingsd
)
task=${1:-}
case "$task" in
  demo) packages=("${demo[@]}") ;;
  package) packages=("${package[@]}") ;;
  test) packages=("${test[@]}") ;;
  *) echo "usage: $0 demo|package|test [PACKAGE...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")

as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
fi

# The package's build needs what debian/control declares, and nothing it does not.
if [ "$task" != demo ] && ! dpkg-checkbuilddeps debian/control 2>/dev/null; then
  echo "Installing the Build-Depends of debian/control"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get build-dep -y -qq ./ </dev/null
fi
