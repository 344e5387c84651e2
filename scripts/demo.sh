#!/usr/bin/env bash
# Installs what is missing, builds jorvUpdate and runs it on a built-in demo: a loopback
# server publishes a newer version of a made-up application that jorvUpdate watches.
# With a display the window appears on it; without one it is shown on a private X
# server and saved as a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJORV_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" -- --no-print-directory >/dev/null

stage=$PWD/build/demo
rm -rf "$stage"
mkdir -p "$stage"
cp build/jorvUpdate demo/inkwell.png "$stage/"

build/jorvDemoServer 2.1.0.0 >"$stage/server.port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$stage/server.port" ] && break; sleep 0.05; done
port=$(head -n 1 "$stage/server.port")

cat >"$stage/jorvUpdateConfig.xml" <<CONF
<AppName>Inkwell Editor</AppName>
<AppDesc>A small editor for long texts</AppDesc>
<AppIcon>inkwell.png</AppIcon>
<AppVersLocal>2.0.3.0</AppVersLocal>
<CompanyName>Inkwell Software</CompanyName>
<CompanyWebsite>www.inkwell-editor.example</CompanyWebsite>
<AppUrlChk>http://127.0.0.1:$port/check</AppUrlChk>
CONF

echo "Demo: Inkwell Editor 2.0.3.0 is installed, the server at 127.0.0.1:$port publishes 2.1.0.0."
echo
echo "What a maker sees of it with jorvUpdate --check:"
status=0
"$stage/jorvUpdate" --check | sed 's/^/  /' || status=$?
echo "  (exit status $status)"
echo
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Close the window or press Chiudi to end."
  "$stage/jorvUpdate"
else
  shot=$stage/jorvUpdate-window.png
  export stage shot
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    set -euo pipefail
    openbox >/dev/null 2>&1 &
    sleep 0.5
    "$stage/jorvUpdate" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    sleep 0.5  # let it finish drawing
    import -frame -window "$window" "$shot"
    xdotool windowactivate --sync "$window" key Escape  # as Chiudi does
    wait "$app"
  '
  echo "No display here: the window was shown on a private X server."
  echo "Screenshot: $shot"
fi
