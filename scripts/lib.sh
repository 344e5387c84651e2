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
# build-package/, where the upstream tarball, the source package, the .deb, its -dbgsym
# package and the .changes are left, and prints the .deb's path. The source format is
# 3.0 (quilt): the upstream tarball is the tree without debian/, made here the same way
# each time (names sorted, owner root, times of the changelog's date). A binary-only
# changelog entry (a rebuild, +bN) builds the binary packages alone. dpkg-buildpackage
# builds only from the declared Build-Depends, installing nothing;
# DEB_BUILD_OPTIONS=nocheck leaves out the tests.
build_package() {
  local version upstream tree scope=()
  version=$(dpkg-parsechangelog -S Version)
  upstream=${version#*:}
  upstream=${upstream%-*}
  tree=build-package/jorvupdate-$upstream
  rm -rf build-package
  mkdir -p "$tree"
  # What git tracks, and new files it does not ignore; without git (an unpacked source
  # package), the tree as it is. Never a build folder.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -path './build' -prune -o -path './build-*' -prune \
      -o \( -type f -o -type l \) -printf '%P\0'
  fi | tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$tree"
  tar --sort=name --owner=0 --group=0 --numeric-owner --exclude="jorvupdate-$upstream/debian" \
    --mtime="@$(dpkg-parsechangelog -S Timestamp)" -C build-package -cf - "jorvupdate-$upstream" |
    xz -T1 -c >"build-package/jorvupdate_$upstream.orig.tar.xz"
  dpkg-parsechangelog -S Binary-Only 2>/dev/null | grep -qx yes && scope=(-b)
  if ! (cd "$tree" && dpkg-buildpackage -us -uc "${scope[@]}") >build-package/build.log 2>&1; then
    tail -n 40 build-package/build.log
    echo "the package did not build: see build-package/build.log" >&2
    return 1
  fi
  ls "$PWD/build-package/jorvupdate_${version#*:}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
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
