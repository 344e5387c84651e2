#!/usr/bin/env bash
# Installs what is missing, then builds the Debian package of jorvUpdate in
# build-package/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib.sh
scripts/install-deps.sh test
build_package
