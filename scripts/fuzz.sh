#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 5), starting from the seeds in tests/fuzz/corpus. New inputs stay in
# build-fuzz/corpus; a failing input is saved in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}

. scripts/lib.sh
scripts/install-deps.sh test
build_preset fuzz
mkdir -p build-fuzz/artifacts

for target in tag version resources versionrecord utf8 address; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  log=build-fuzz/fuzz_$target.log
  if ! build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/artifacts/$target- "$corpus" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target: FAILED (input saved in build-fuzz/artifacts)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$target: $runs runs in $seconds s, nothing found"
done
