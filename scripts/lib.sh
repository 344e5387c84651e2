# Shared by the scripts and the benchmark; source it from the repository's root.

# Configures and builds a preset of CMakePresets.json quietly; any further arguments go
# to the configuration (for example -D settings).
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" -- --no-print-directory >/dev/null
}

# Builds the Debian package with dpkg-buildpackage from a copy of the source tree in
# build-package/, where the .deb, its -dbgsym package and the .changes are left, and prints
# the .deb's path. dpkg-buildpackage writes beside the tree it builds, and builds only from
# the declared Build-Depends, installing nothing; DEB_BUILD_OPTIONS=nocheck leaves out the
# tests.
build_package() {
  local version tree
  version=$(dpkg-parsechangelog -S Version)
  tree=build-package/jorvupdate-$version
  rm -rf build-package
  mkdir -p "$tree"
  # What git tracks, and new files it does not ignore: never a build folder.
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$tree"
  if ! (cd "$tree" && dpkg-buildpackage -us -uc -b) >build-package/build.log 2>&1; then
    tail -n 40 build-package/build.log
    echo "the package did not build: see build-package/build.log" >&2
    return 1
  fi
  ls "$PWD/build-package/jorvupdate_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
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
