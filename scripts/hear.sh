#!/usr/bin/env bash
# Prints what the Orca screen reader speaks as the demo's news window, then an error
# report, appear on their own (without the focus), on a private X server and session
# bus. Speech goes to libao's null driver: no sound card is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib.sh
scripts/install-deps.sh demo orca at-spi2-core libatk-adaptor speech-dispatcher-audio-plugins \
  dbus-daemon
build_preset release

stage=$PWD/build/hear
rm -rf "$stage"
mkdir -p "$stage/news" "$stage/report" "$stage/home/.config/speech-dispatcher" "$stage/run"
chmod 700 "$stage/run"
cp build/jorvUpdate demo/inkwell.png "$stage/news/"
cp build/jorvUpdate "$stage/report/"
printf 'AudioOutputMethod "libao"\n' >"$stage/home/.config/speech-dispatcher/speechd.conf"
printf 'default_driver=null\n' >"$stage/home/.libao"

start_demo_server 2.1.0.0
trap 'kill "$demo_server" 2>/dev/null || true' EXIT
config_document AppName "Inkwell Editor" AppDesc "A small editor for long texts" \
  AppIcon inkwell.png AppVersLocal 2.0.3.0 CompanyName "Inkwell Software" \
  CompanyWebsite www.inkwell-editor.example AppUrlChk "http://127.0.0.1:$demo_port/check" \
  >"$stage/news/jorvUpdateConfig.xml"
config_document AppName "Quill Notes" AppVersLocal 2.0.3.0 \
  AppUrlChk "http://127.0.0.1:$demo_port/missing" >"$stage/report/jorvUpdateConfig.xml"

export stage
HOME=$stage/home XDG_RUNTIME_DIR=$stage/run GTK_MODULES=gail:atk-bridge \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" dbus-run-session -- bash -c '
    set -euo pipefail
    . scripts/lib.sh
    openbox >/dev/null 2>&1 &
    log=$stage/orca.log
    orca --disable braille --user-prefs "$stage/prefs" --debug-file "$log" >/dev/null 2>&1 &
    orca=$!
    # Orca writes its log when it ends; it is ready once it is on the accessibility bus.
    listening="import gi, sys
gi.require_version(\"Atspi\", \"2.0\")
from gi.repository import Atspi
desktop = Atspi.get_desktop(0)
names = [desktop.get_child_at_index(i).get_name() for i in range(desktop.get_child_count())]
sys.exit(0 if \"orca\" in names else 1)"
    for _ in $(seq 300); do /usr/bin/python3 -c "$listening" 2>/dev/null && break; sleep 0.1; done
    for app in news report; do
      "$stage/$app/jorvUpdate" 2>/dev/null &
      pid=$!
      timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
      sleep 3  # while Orca speaks: it is told half a second after the window maps
      kill "$pid"
    done
    kill "$orca"
    wait "$orca" || true
    grep -a "SPEECH OUTPUT" "$log" | sed -e "s/^[0-9:.]* - SPEECH OUTPUT: //" -e "s/{.established.: [A-Za-z]*}\$//"
  '
