#!/usr/bin/env bash
# Installs what is missing, builds jorvUpdate and runs it on a built-in demo: a loopback
# server publishes a newer version of a made-up application that jorvUpdate watches.
# With a display the window appears on it; without one it is shown on a private X
# server and saved as a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib.sh
echo "1/4 Checking for the Debian packages the demo needs (a first run installs them)"
scripts/install-deps.sh demo
echo "2/4 Building jorvUpdate in build/ (a first build takes a few minutes)"
build_preset release

echo "3/4 Staging the demo in build/demo/ and starting its server on 127.0.0.1"
stage=$PWD/build/demo
rm -rf "$stage"
mkdir -p "$stage"
cp build/jorvUpdate demo/inkwell.png "$stage/"

# The links are made-up addresses: they go to a stand-in browser of the demo's own, which
# prints what it was asked to open, through the desktop's usual lookup of a browser.
mkdir -p "$stage/data/applications" "$stage/config"
cat >"$stage/browser" <<'EOF'
#!/bin/sh
printf 'The stand-in browser was asked to open %s\n' "$1"
EOF
chmod 755 "$stage/browser"
printf '[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n' \
  "$stage/browser" >"$stage/data/applications/demo-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/http=demo-browser.desktop\nx-scheme-handler/https=demo-browser.desktop\n' \
  >"$stage/config/mimeapps.list"
export XDG_DATA_HOME=$stage/data XDG_CONFIG_HOME=$stage/config

start_demo_server 2.1.0.0
trap 'kill "$demo_server" 2>/dev/null || true' EXIT
port=$demo_port

config_document AppName "Inkwell Editor" AppDesc "A small editor for long texts" \
  AppIcon inkwell.png AppVersLocal 2.0.3.0 CompanyName "Inkwell Software" \
  CompanyWebsite www.inkwell-editor.example AppUrlChk "http://127.0.0.1:$port/check" \
  >"$stage/jorvUpdateConfig.xml"

echo "Demo: Inkwell Editor 2.0.3.0 is installed, the server at 127.0.0.1:$port publishes 2.1.0.0."
echo
echo "What a maker sees of it with jorvUpdate --check:"
status=0
"$stage/jorvUpdate" --check | sed 's/^/  /' || status=$?
echo "  (exit status $status)"
echo
echo "4/4 Showing the window. Its links open the demo's stand-in browser, which prints the"
echo "    address here instead of opening it."
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Close the window or press Chiudi to end."
  "$stage/jorvUpdate"
else
  shot=$stage/jorvUpdate-window.png
  export stage shot
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    set -euo pipefail
    . scripts/lib.sh
    # openbox writes a cache under HOME: there a folder of the demo, not the real home.
    HOME=$stage/openbox-home openbox >/dev/null 2>&1 &
    sleep 0.5
    "$stage/jorvUpdate" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    sleep 0.5  # let it finish drawing
    import -frame -window "$window" "$shot"
    focus_window "$window" || exit 1
    xdotool key Escape  # as Chiudi does
    wait "$app"
  '
  echo "No display here: the window was shown on a private X server."
  echo "Screenshot: $shot"
fi
