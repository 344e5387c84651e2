#!/usr/bin/env bash
# Runs jorvUpdate, with its window layer beside it and an icon configured, under valgrind's
# memcheck on the silent path (the available version is not newer), on the error path (a
# 404 reply, the report closed with OK) and on the newer path (a link opened from the
# keyboard, then Escape), on a private X server, and fails on any definite leak that is not
# suppressed as another library's in tests/valgrind.supp. The child that launching the
# browser forks is not checked: it holds copies of what the parent's threads own, without
# the threads.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib.sh
scripts/install-deps.sh test
build_preset release

stage=$(mktemp -d)
start_demo_server 1.0.0.10
trap 'kill "$demo_server" 2>/dev/null || true; rm -rf "$stage"' EXIT
port=$demo_port
# The layer beside the executable, loaded from its file: valgrind names its frames.
cp build/jorvUpdate build/jorvUpdateWindow.so demo/inkwell.png "$stage/"
# A default browser that only notes that it was asked, for the link.
mkdir -p "$stage/data/applications" "$stage/config"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$stage" >"$stage/browser"
chmod +x "$stage/browser"
printf '[Desktop Entry]\nType=Application\nName=No browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;\n' \
  "$stage/browser" >"$stage/data/applications/nobrowser.desktop"
printf '[Default Applications]\nx-scheme-handler/http=nobrowser.desktop\n' >"$stage/config/mimeapps.list"
export XDG_DATA_HOME=$stage/data XDG_CONFIG_HOME=$stage/config DBUS_SESSION_BUS_ADDRESS=disabled:

export stage
check() {  # name, installed version, check address, keys for a window (none: the silent path)
  local name=$1 installed=$2 url=$3 keys=$4
  config_document AppName "Leak check" AppIcon inkwell.png AppVersLocal "$installed" \
    CompanyWebsite www.leak.example AppUrlChk "$url" >"$stage/jorvUpdateConfig.xml"
  export keys log=$stage/$name.log
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    . scripts/lib.sh
    openbox >/dev/null 2>&1 &
    valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
      --error-exitcode=99 --num-callers=40 --suppressions=tests/valgrind.supp \
      --child-silent-after-fork=yes \
      --log-file="$log" "$stage/jorvUpdate" 2>"$log.stderr" &
    app=$!
    if [ -n "$keys" ]; then
      window=$(timeout 120 xdotool search --sync --onlyvisible --name "jorvUpdate$" | head -n 1)
      sleep 1
      focus_window "$window" || exit 1
      xdotool key $keys
    fi
    wait "$app"
  ' || { cat "$log"; echo "leak check, $name: FAILED"; exit 1; }
  echo "leak check, $name: $(grep -o 'definitely lost: .*' "$log" || echo 'no leaks')"
}

check "not newer" 1.0.0.10 "http://127.0.0.1:$port/check" ""
check "error report" 1.0.0.10 "http://127.0.0.1:$port/missing" "Return"
check "newer, link" 1.0.0.9 "http://127.0.0.1:$port/check" "Tab Return Escape"
[ -s "$stage/opened" ] || { echo "leak check, newer, link: the link did not open"; exit 1; }
