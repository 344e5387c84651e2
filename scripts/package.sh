#!/usr/bin/env bash
# Builds the Debian package of jorvUpdate in build-package/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DJORV_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j"$(nproc)" -- --no-print-directory >/dev/null
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/jorvupdate_*.deb
