# Shared by the scripts and the benchmark; source it from the repository's root.

# Configures and builds a preset of CMakePresets.json quietly; any further arguments go
# to the configuration (for example -D settings).
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" -- --no-print-directory >/dev/null
}

# Builds the Debian package in build-package/ with Debian's hardening flags (fortified
# functions, stack protector, read-only relocations bound at start) and prints its path.
build_package() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  build_preset package \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
  (cd build-package && cpack -G DEB >/dev/null)
  ls "$PWD"/build-package/jorvupdate_*.deb
}

# Starts the demo server of build/ publishing VERSION in the background, and waits for
# the port it chose: sets demo_server (its process) and demo_port.
start_demo_server() {
  local portfile
  portfile=$(mktemp)
  build/jorvDemoServer "$1" >"$portfile" &
  demo_server=$!
  for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.05; done
  demo_port=$(head -n 1 "$portfile")
  rm -f "$portfile"
  [ -n "$demo_port" ] || { echo "the demo server did not start" >&2; return 1; }
}

# Prints a configuration document: each TAG VALUE pair as <TAG>VALUE</TAG> on a line.
config_document() {
  while [ $# -ge 2 ]; do
    printf '<%s>%s</%s>\n' "$1" "$2" "$1"
    shift 2
  done
}
