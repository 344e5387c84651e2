#!/usr/bin/env bash
# Measures, on a loopback server and a private X server that does not reset between
# clients (Xvfb -noreset, with openbox connected, as on a desktop), with all commands
# interleaved in a fresh random order each round:
#   jorvUpdate       on the silent path (the available version is not newer);
#   limit            the least a program that may show a window needs: GTK+ 2 opens the
#                    display, libcurl makes the same HEAD and GET over one connection;
#   no display       the same HEAD and GET with libcurl alone: the floor;
#   icon, floor      the floor, decoding the same 48-pixel PNG with gdk-pixbuf too;
#   jorvUpdate, icon the silent path with that icon configured;
#   curl+sort -V     the usual hand-made alternative, a shell script;
#   newer, report    jorvUpdate until its window, or its error report, is mapped;
#   plain window,    the least a GTK+ 2 program needs to show the same: the display opened,
#   plain dialog     the same HEAD and GET, then a window of the same kinds of widgets, or an
#                    error message dialog (bench/plainwindow.cpp), until mapped;
#   ... before       the same, built from BASELINE (default 5f67ea4, the last commit that
#                    wrote the window layer to the user's cache), in the same run.
# Each copy of jorvUpdate is alone in its folder, as a maker ships it: it loads its window
# layer from memory. A second, cold series drops from the page cache, before each
# command, the libraries only the window needs (those of GTK+ 2 that no running program
# maps), and the window layer: the executables that carry it, and the baseline's cache.
# It prints the median wall time and peak resident memory of each and the ratios.
# ROUNDS sets the number of rounds (default 41).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-41}
baseline=${BASELINE:-5f67ea4}

. scripts/lib.sh
scripts/install-deps.sh demo curl
build_preset release
out=$PWD/build/bench
rm -rf "$out"
mkdir -p "$out/silent" "$out/silent-icon" "$out/newer" "$out/report" "$out/silent-before" \
  "$out/newer-before"
# The baseline, built once per commit from the files git keeps of it.
before=$PWD/build/bench-baseline-$baseline
if [ ! -x "$before/build/jorvUpdate" ]; then
  rm -rf "$before"
  mkdir -p "$before"
  git archive "$baseline" | tar -x -C "$before"
  cmake -S "$before" -B "$before/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJORV_BUILD_TESTS=OFF \
    -DJORV_BUILD_DEMO=OFF >/dev/null
  cmake --build "$before/build" -j"$(nproc)" --target jorvUpdate -- --no-print-directory >/dev/null
fi
# shellcheck disable=SC2046
g++ -O2 -std=c++17 -Wno-deprecated-declarations -DLIMIT_DISPLAY bench/limit.cpp -o "$out/limit" $(pkg-config --cflags --libs gtk+-2.0 libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 bench/limit.cpp -o "$out/nodisplay" $(pkg-config --cflags --libs libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 -DLIMIT_ICON bench/limit.cpp -o "$out/nodisplay-icon" $(pkg-config --cflags --libs gdk-pixbuf-2.0 libcurl)
# shellcheck disable=SC2046
g++ -O2 -std=c++17 -Wno-deprecated-declarations bench/plainwindow.cpp -o "$out/plainwindow" $(pkg-config --cflags --libs gtk+-2.0 libcurl)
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

for path in silent silent-icon newer report silent-before newer-before; do
  case $path in
    *-before) cp "$before/build/jorvUpdate" "$out/$path/" ;;
    *) cp build/jorvUpdate "$out/$path/" ;;
  esac
  installed=$([ "${path%-before}" = newer ] && echo 2.0.3.0 || echo 2.1.0.0)
  address=$([ $path = report ] && echo "$url-missing" || echo "$url")
  icon=$([ $path = silent-icon ] && echo inkwell.png || true)
  config_document AppName Bench AppIcon "$icon" AppVersLocal "$installed" AppUrlChk "$address" \
    >"$out/$path/jorvUpdateConfig.xml"
done
cp demo/inkwell.png "$out/silent-icon/"
# The baseline writes its window layer to the user's cache on its first window.
export XDG_CACHE_HOME=$out/cache
for command in "$out/silent/jorvUpdate" "$out/silent-icon/jorvUpdate" \
  "$out/silent-before/jorvUpdate" "$out/limit $url" "$out/nodisplay $url" \
  "$out/nodisplay-icon $url demo/inkwell.png" "bench/curl-sortv.sh $out/silent/jorvUpdateConfig.xml"; do
  $command >/dev/null || { echo "failed: $command"; exit 1; }
done
"$out/newer-before/jorvUpdate" &
timeout 60 xdotool search --sync --onlyvisible --pid $! >/dev/null
kill $!
wait $! 2>/dev/null || true

"$out/interleave" "$rounds" \
  -- jorvUpdate exit "$out/silent/jorvUpdate" \
  -- "jorvUpdate before" exit "$out/silent-before/jorvUpdate" \
  -- limit exit "$out/limit" "$url" \
  -- "no display" exit "$out/nodisplay" "$url" \
  -- "jorvUpdate, icon" exit "$out/silent-icon/jorvUpdate" \
  -- "icon, floor" exit "$out/nodisplay-icon" "$url" demo/inkwell.png \
  -- "curl+sort -V" exit bench/curl-sortv.sh "$out/silent/jorvUpdateConfig.xml" \
  -- "newer, to mapped" map "$out/newer/jorvUpdate" \
  -- "newer before" map "$out/newer-before/jorvUpdate" \
  -- "plain window" map "$out/plainwindow" "$url" \
  -- "report, to mapped" map "$out/report/jorvUpdate" \
  -- "plain dialog" map "$out/plainwindow" "$url" --dialog >"$out/results.tsv"

# Libraries of the window alone that no running program (the X server, the window
# manager, the demo server) keeps mapped, and the window layer: in the executables that
# carry it, and in the baseline's cache.
libraries() { ldd "$1" | awk '$3 ~ /^\// { print $3 }' | xargs -r readlink -f | sort -u; }
mapped=$(for pid in "${pids[@]}"; do awk '$6 ~ /^\// { print $6 }' "/proc/$pid/maps"; done |
  sort -u)
cold=$(comm -23 <(libraries build/jorvUpdateWindow.so) <(libraries build/jorvUpdate) |
  comm -23 - <(echo "$mapped"))
COLD_FILES=$(echo "$cold" "$out/newer/jorvUpdate" "$out/newer-before/jorvUpdate" \
  "$out"/cache/jorvUpdate/window-*.so | tr ' \n' '::')
export COLD_FILES
"$out/interleave" "$rounds" \
  -- "jorvUpdate, cold" exit-cold "$out/silent/jorvUpdate" \
  -- "before, cold" exit-cold "$out/silent-before/jorvUpdate" \
  -- "no display, cold" exit-cold "$out/nodisplay" "$url" \
  -- "newer, cold" map-cold "$out/newer/jorvUpdate" \
  -- "newer before, cold" map-cold "$out/newer-before/jorvUpdate" >>"$out/results.tsv"

echo "$rounds rounds, interleaved; cold: the layer and" $(echo "$cold" | xargs -n 1 basename) "dropped"
awk -F'\t' '
  function ratio(a, b) {
    printf "  %-34s wall time %.2f, peak memory %.2f\n", a " / " b, ms[a] / ms[b], kib[a] / kib[b]
  }
  { name[NR] = $1; ms[$1] = $2; kib[$1] = $3 }
  END {
    printf "%-20s %10s %14s\n", "", "median ms", "peak RSS KiB"
    for (i = 1; i <= NR; i++) printf "%-20s %10.1f %14d\n", name[i], ms[name[i]], kib[name[i]]
    print "ratios:"
    ratio("jorvUpdate", "no display")
    ratio("jorvUpdate, icon", "icon, floor")
    ratio("jorvUpdate", "limit")
    ratio("jorvUpdate", "curl+sort -V")
    ratio("jorvUpdate", "jorvUpdate before")
    ratio("newer, to mapped", "newer before")
    ratio("newer, to mapped", "plain window")
    ratio("report, to mapped", "plain dialog")
    ratio("jorvUpdate, cold", "no display, cold")
    ratio("jorvUpdate, cold", "before, cold")
    ratio("newer, cold", "newer before, cold")
  }' "$out/results.tsv"
