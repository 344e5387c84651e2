#!/usr/bin/env bash
# Installs what is missing, then runs every check: the leak check under valgrind, a short
# run of each fuzz target, and all tests (built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the end-to-end ones on their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
scripts/leakcheck.sh
scripts/fuzz.sh 3
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)" -- --no-print-directory
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
