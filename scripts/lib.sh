# Shared by the scripts and the benchmark; source it from the repository's root.

# Configures and builds a preset of CMakePresets.json quietly; any further arguments go
# to the configuration (for example -D settings).
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" -- --no-print-directory >/dev/null
}

# The reproducible xz of a tar stream: one thread, as more would write other bytes.
xz_stream() { xz -T1 -6 -c; }

# Makes the upstream tarball ORIG of VERSION from the files git tracks as they are now,
# without debian/: names sorted, owner root, times of the changelog's date.
tree_orig() {
  local version=$1 orig=$2 tree
  tree=$(mktemp -d)
  mkdir -p "$tree/jorvupdate-$version"
  git ls-files -z --cached | tar --null --files-from=- --ignore-failed-read -cf - |
    tar -xf - -C "$tree/jorvupdate-$version"
  tar --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w \
    --exclude="jorvupdate-$version/debian" --mtime="@$(dpkg-parsechangelog -S Timestamp)" \
    -C "$tree" -cf - "jorvupdate-$version" | xz_stream >"$orig"
  rm -rf "$tree"
}

# The upstream tarball that came with an unpacked source package: dpkg-source -x leaves
# the tree beside it. Its own tree holds .pc/ and perhaps applied patches, so it is never
# packed again.
unpacked_orig() {
  local version=$1 orig
  for orig in "../jorvupdate_$version.orig.tar."{xz,gz,bz2}; do
    [ -f "$orig" ] && { echo "$(cd .. && pwd)/${orig#../}"; return 0; }
  done
  echo "no jorvupdate_$version.orig.tar.* beside this unpacked source, and no git clone to" \
    "make one from: unpack the source package with dpkg-source -x next to its orig" >&2
  return 1
}

# The upstream tarball of the release VERSION: git archive of the release commit that
# debian/upstream-release names for it, the same bytes each time, kept in build-orig/
# (which package builds never remove). Refuses when the upstream files in the tree (all
# but debian/) differ from that commit's: a Debian revision changes them through
# debian/patches.
release_orig() {
  local version=$1 named commit orig=build-orig/jorvupdate_$1.orig.tar.xz fresh
  read -r named commit <debian/upstream-release || true
  if [ "$named" != "$version" ] || ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo "debian/upstream-release names no release commit of $version in this clone" \
      "(it reads: $named $commit)" >&2
    return 1
  fi
  if ! git diff --quiet "$commit" -- . ':(exclude)debian' ||
    [ -n "$(git ls-files --others --exclude-standard -- . ':(exclude)debian')" ]; then
    echo "the upstream files differ from the release $version ($commit):" >&2
    git diff --stat "$commit" -- . ':(exclude)debian' >&2
    git ls-files --others --exclude-standard -- . ':(exclude)debian' >&2
    echo "make a Debian revision's changes to them quilt patches (dpkg-source --commit in" \
      "the unpacked tree, then move debian/patches here), or release a new upstream" \
      "version and name its commit in debian/upstream-release" >&2
    return 1
  fi
  mkdir -p build-orig
  fresh=$(mktemp)
  chmod 0644 "$fresh"  # a release tarball anyone may unpack
  git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar \
    --prefix="jorvupdate-$version/" "$commit" -- . ':(exclude)debian' | xz_stream >"$fresh"
  if [ ! -e "$orig" ]; then
    mv "$fresh" "$orig"
  elif ! cmp -s "$fresh" "$orig"; then
    rm -f "$fresh"
    echo "$orig is not what the release commit $commit makes; it was released from another" >&2
    return 1
  else
    rm -f "$fresh"
  fi
  echo "$orig"
}

# Builds the Debian package with dpkg-buildpackage in build-package/, where the upstream
# tarball, the source package, the .deb, its -dbgsym package and the .changes are left,
# and prints the .deb's path. MODE "release" (the default) builds the version of
# debian/changelog from its release's upstream tarball (see release_orig; without git, the
# one beside an unpacked source package) with the packaging of the tree; "snapshot" builds
# uncommitted work, as the tests do: the tree's tracked files as they are, as version
# <upstream>+snapshot. Further arguments go to dpkg-buildpackage (-S: the source package
# alone). A binary-only changelog entry (a rebuild, +bN) builds the binary packages alone.
# dpkg-buildpackage builds only from the declared Build-Depends, installing nothing;
# DEB_BUILD_OPTIONS=nocheck leaves out the tests. A fixed umask, so that the modes in the
# source package are the same for everyone.
build_package() (
  local mode=${1:-release} version upstream tree orig scope=() git=false untracked
  shift || true
  umask 0022
  version=$(dpkg-parsechangelog -S Version)
  upstream=${version#*:}
  upstream=${upstream%-*}
  git rev-parse --is-inside-work-tree >/dev/null 2>&1 && git=true
  if $git; then
    untracked=$(git ls-files --others --exclude-standard -- debian)
    if [ -n "$untracked" ]; then
      echo "debian/ holds files that git does not track, which the package would leave out:" >&2
      echo "$untracked" >&2
      echo "add them with git add, or remove them" >&2
      return 1
    fi
  elif [ "$mode" = snapshot ]; then
    echo "a snapshot is built from a git clone: it packs the files git tracks" >&2
    return 1
  fi
  rm -rf build-package
  mkdir -p build-package
  if [ "$mode" = snapshot ]; then
    upstream=$upstream+snapshot
    orig=build-package/jorvupdate_$upstream.orig.tar.xz
    tree_orig "$upstream" "$orig"
  else
    if $git; then
      orig=$(release_orig "$upstream") || return 1
    else
      orig=$(unpacked_orig "$upstream") || return 1
    fi
    cp "$orig" build-package/
    orig=build-package/${orig##*/}
  fi
  tree=build-package/jorvupdate-$upstream
  mkdir -p "$tree"
  tar -xf "$orig" -C build-package
  if $git; then
    git ls-files -z --cached -- debian
  else
    find debian \( -type f -o -type l \) -print0
  fi | tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$tree"
  if [ "$mode" = snapshot ]; then
    # The tree's own changelog is never touched: the snapshot's entry goes in the copy.
    {
      printf 'jorvupdate (%s-1) %s; urgency=medium\n\n' "$upstream" \
        "$(dpkg-parsechangelog -S Distribution)"
      printf '  * A build of the working tree, for the tests.\n\n'
      # A second after the release's entry: each entry has a date of its own.
      printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -S Maintainer)" \
        "$(date -R -u -d @$(($(dpkg-parsechangelog -S Timestamp) + 1)))"
      cat debian/changelog
    } >"$tree/debian/changelog"
    version=$upstream-1
  fi
  dpkg-parsechangelog -S Binary-Only 2>/dev/null | grep -qx yes && scope=(-b)
  if ! (cd "$tree" && dpkg-buildpackage -us -uc "${scope[@]}" "$@") >build-package/build.log 2>&1; then
    tail -n 40 build-package/build.log
    echo "the package did not build: see build-package/build.log" >&2
    return 1
  fi
  ls "$PWD/build-package/jorvupdate_${version#*:}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" \
    2>/dev/null || ls "$PWD/build-package/jorvupdate_${version#*:}.dsc"
)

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

# Gives WINDOW the keyboard focus, as a person clicking it does, and waits until it has it.
# The window appears without the focus; xdotool's own --sync gives up while no window has
# been active yet, and openbox drops requests while it starts up, so it is asked again
# until the focus is there.
focus_window() {
  for _ in $(seq 120); do
    xdotool windowactivate "$1" 2>/dev/null
    for _ in $(seq 10); do
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
      sleep 0.05
    done
  done
  echo "the window did not get the focus" >&2
  return 1
}
