#!/usr/bin/env bash
# Measures, on a loopback server and a private X server, side by side:
#   jorvUpdate     on the silent path (the available version is not newer);
#   limit          the least the job needs: GTK+ 2 opens the display, libcurl makes the
#                  same HEAD and GET over one connection, and it exits;
#   curl+sort -V   the usual hand-made alternative, a shell script.
# It prints the median wall time and peak resident memory of each, the ratios of
# jorvUpdate to the limit, and the time from start to the window being mapped when the
# version is newer. RUNS sets the number of timed runs (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-30}

. scripts/lib.sh
scripts/install-deps.sh demo hyperfine time curl
build_preset release
out=$PWD/build/bench
rm -rf "$out"
mkdir -p "$out/silent" "$out/newer"
# shellcheck disable=SC2046
g++ -O2 -std=c++17 -Wno-deprecated-declarations bench/limit.cpp -o "$out/limit" $(pkg-config --cflags --libs gtk+-2.0 libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 bench/mapwait.cpp -o "$out/mapwait" $(pkg-config --cflags --libs x11)

start_demo_server 2.1.0.0
pids=("$demo_server")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.05; done
url=http://127.0.0.1:$demo_port/check
export DISPLAY=:$(head -n 1 "$out/display")

for path in silent newer; do
  cp build/jorvUpdate "$out/$path/"
  installed=$([ $path = silent ] && echo 2.1.0.0 || echo 2.0.3.0)
  config_document AppName Bench AppVersLocal "$installed" AppUrlChk "$url" \
    >"$out/$path/jorvUpdateConfig.xml"
done

names=(jorvUpdate limit "curl+sort -V")
commands=("$out/silent/jorvUpdate" "$out/limit $url"
  "bench/curl-sortv.sh $out/silent/jorvUpdateConfig.xml")
for command in "${commands[@]}"; do $command >/dev/null || { echo "failed: $command"; exit 1; }; done

hyperfine -N --warmup 3 --runs "$runs" --export-csv "$out/times.csv" --style none \
  -n "${names[0]}" "${commands[0]}" -n "${names[1]}" "${commands[1]}" \
  -n "${names[2]}" "${commands[2]}" >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_kib() {  # median peak resident memory over 11 runs
  for _ in $(seq 11); do /usr/bin/time -f %M $1 2>&1 >/dev/null | tail -n 1; done | median
}

printf '%-14s %12s %14s\n' "" "median ms" "peak RSS KiB"
declare -A ms kib
for i in 0 1 2; do
  ms[$i]=$(awk -F, -v n="${names[$i]}" '$1 == n { printf "%.1f", $4 * 1000 }' "$out/times.csv")
  kib[$i]=$(peak_kib "${commands[$i]}")
  printf '%-14s %12s %14s\n' "${names[$i]}" "${ms[$i]}" "${kib[$i]}"
done
awk -v a="${ms[0]}" -v b="${ms[1]}" -v c="${kib[0]}" -v d="${kib[1]}" \
  'BEGIN { printf "jorvUpdate / limit: wall time %.2f, peak memory %.2f\n", a / b, c / d }'

map=$(for _ in $(seq 11); do "$out/mapwait" "$out/newer/jorvUpdate"; done | median)
echo "newer version, start to window mapped: median $map ms"
