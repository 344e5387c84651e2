#!/usr/bin/env bash
# Builds the Debian package of jorvUpdate in build-package/, with Debian's hardening
# flags (fortified functions, stack protector, read-only relocations bound at start),
# and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build type None leaves the flags to dpkg-buildflags alone, as Debian's helpers do.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None -DJORV_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)" -- --no-print-directory >/dev/null
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/jorvupdate_*.deb
