#!/usr/bin/env bash
# Installs what is missing, builds jorvUpdate and runs it on the built-in demo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
echo "Built build/jorvUpdate. The demo of the notification window is not built yet."
