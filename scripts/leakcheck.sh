#!/usr/bin/env bash
# Runs jorvUpdate under valgrind's memcheck on the silent path (the available version is
# not newer) and on the error path (a 404 reply, the report closed with OK), on a
# private X server, and fails on any definite leak that is not suppressed as another
# library's in tests/valgrind.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJORV_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" -- --no-print-directory >/dev/null

stage=$(mktemp -d)
build/jorvDemoServer 1.0.0.10 >"$stage/port" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$stage"' EXIT
for _ in $(seq 100); do [ -s "$stage/port" ] && break; sleep 0.05; done
port=$(head -n 1 "$stage/port")
cp build/jorvUpdate "$stage/"

export stage
check() {  # name, check address, keys for the error report (none for the silent path)
  local name=$1 url=$2 keys=$3
  printf '<AppName>Leak check</AppName><AppVersLocal>1.0.0.10</AppVersLocal><AppUrlChk>%s</AppUrlChk>\n' \
    "$url" >"$stage/jorvUpdateConfig.xml"
  export keys log=$stage/$name.log
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    openbox >/dev/null 2>&1 &
    valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
      --error-exitcode=99 --num-callers=40 --suppressions=tests/valgrind.supp \
      --log-file="$log" "$stage/jorvUpdate" &
    app=$!
    if [ -n "$keys" ]; then
      window=$(timeout 120 xdotool search --sync --onlyvisible --name "^jorvUpdate$" | head -n 1)
      sleep 1
      xdotool windowactivate --sync "$window" key $keys
    fi
    wait "$app"
  ' || { cat "$log"; echo "leak check, $name: FAILED"; exit 1; }
  echo "leak check, $name: $(grep -o 'definitely lost: .*' "$log" || echo 'no leaks')"
}

check "not newer" "http://127.0.0.1:$port/check" ""
check "error report" "http://127.0.0.1:$port/missing" "Return"
