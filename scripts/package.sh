#!/usr/bin/env bash
# Installs what building the Debian package needs (its Build-Depends among it) where it is
# missing, then builds the package of jorvUpdate with dpkg-buildpackage in build-package/
# and prints the .deb's path.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib.sh
scripts/install-deps.sh package
build_package
