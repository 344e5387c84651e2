#!/usr/bin/env bash
# Measures, on a loopback server and a private X server that does not reset between
# clients (Xvfb -noreset, with openbox connected, as on a desktop), with all commands
# interleaved in a fresh random order each round:
#   jorvUpdate       on the silent path (the available version is not newer);
#   limit            the least a program that may show a window needs: GTK+ 2 opens the
#                    display, libcurl makes the same HEAD and GET over one connection;
#   no display       the same HEAD and GET with libcurl alone;
#   curl+sort -V     the usual hand-made alternative, a shell script;
#   newer, report    jorvUpdate until its window, or its error report, is mapped.
# It prints the median wall time and peak resident memory of each and the silent path's
# ratios to the first three. ROUNDS sets the number of rounds (default 41).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-41}

. scripts/lib.sh
scripts/install-deps.sh demo curl
build_preset release
out=$PWD/build/bench
rm -rf "$out"
mkdir -p "$out/silent" "$out/newer" "$out/report"
# shellcheck disable=SC2046
g++ -O2 -std=c++17 -Wno-deprecated-declarations -DLIMIT_DISPLAY bench/limit.cpp -o "$out/limit" $(pkg-config --cflags --libs gtk+-2.0 libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 bench/limit.cpp -o "$out/nodisplay" $(pkg-config --cflags --libs libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 bench/interleave.cpp -o "$out/interleave" $(pkg-config --cflags --libs x11)

start_demo_server 2.1.0.0
pids=("$demo_server")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$out/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
url=http://127.0.0.1:$demo_port/check

for path in silent newer report; do
  cp build/jorvUpdate "$out/$path/"
  installed=$([ $path = newer ] && echo 2.0.3.0 || echo 2.1.0.0)
  address=$([ $path = report ] && echo "$url-missing" || echo "$url")
  config_document AppName Bench AppVersLocal "$installed" AppUrlChk "$address" \
    >"$out/$path/jorvUpdateConfig.xml"
done
for command in "$out/silent/jorvUpdate" "$out/limit $url" "$out/nodisplay $url" \
  "bench/curl-sortv.sh $out/silent/jorvUpdateConfig.xml"; do
  $command >/dev/null || { echo "failed: $command"; exit 1; }
done

"$out/interleave" "$rounds" \
  -- jorvUpdate exit "$out/silent/jorvUpdate" \
  -- limit exit "$out/limit" "$url" \
  -- "no display" exit "$out/nodisplay" "$url" \
  -- "curl+sort -V" exit bench/curl-sortv.sh "$out/silent/jorvUpdateConfig.xml" \
  -- "newer, to mapped" map "$out/newer/jorvUpdate" \
  -- "report, to mapped" map "$out/report/jorvUpdate" >"$out/results.tsv"

echo "$rounds rounds, interleaved"
awk -F'\t' '
  { name[NR] = $1; ms[$1] = $2; kib[$1] = $3 }
  END {
    printf "%-18s %10s %14s\n", "", "median ms", "peak RSS KiB"
    for (i = 1; i <= NR; i++) printf "%-18s %10.1f %14d\n", name[i], ms[name[i]], kib[name[i]]
    print "silent path, jorvUpdate against:"
    split("limit|no display|curl+sort -V", ref, "|")
    for (i = 1; i <= 3; i++)
      printf "  %-14s wall time %.2f, peak memory %.2f\n", ref[i], ms["jorvUpdate"] / ms[ref[i]],
             kib["jorvUpdate"] / kib[ref[i]]
  }' "$out/results.tsv"
