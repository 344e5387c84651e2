#!/usr/bin/env bash
# Builds the Debian package as Debian's builders do: in a fresh chroot of SUITE (bookworm,
# trixie, unstable) made by mmdebstrap, from the source package alone, with only its
# Build-Depends installed, by a user who is not root, tests included; then runs that
# suite's lintian on the result. MODE is "release" (the default: debian/changelog's
# version from its release's orig) or "snapshot" (the working tree, as the tests build
# it). Needs root (or sudo) and Debian's archive; it takes minutes, so it is not part of
# the test command. Leaves the packages and build.log in build-chroot/SUITE/.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=${1:-}
mode=${2:-release}
case "$suite" in
  bookworm | trixie | forky | sid | unstable | testing) ;;
  *) echo "usage: $0 bookworm|trixie|unstable [release|snapshot]" >&2; exit 2 ;;
esac

. scripts/lib.sh
scripts/install-deps.sh package mmdebstrap
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

echo "Making the source package ($mode)"
dsc=$(build_package "$mode" -S -d)
out=build-chroot/$suite
rm -rf "$out"
mkdir -p "$out"
source_files=("$dsc")
while read -r _ _ name; do
  source_files+=("$(dirname "$dsc")/$name")
done < <(sed -n '/^Files:/,/^[^ ]/{/^ /p}' "$dsc")

# The build runs as "builder" in /build, as sbuild's does; the chroot is thrown away.
cat >"$out/build.sh" <<'EOF'
set -e
cd /build
dsc=$(ls ./*.dsc)
apt-get build-dep -y -q "$dsc"
useradd --create-home builder
chown -R builder /build
runuser -u builder -- dpkg-source -x "$dsc" tree
(cd tree && runuser -u builder -- dpkg-buildpackage -us -uc)
runuser -u builder -- lintian --pedantic -I --suppress-tags initial-upload-closes-no-bugs ./*.changes
EOF
echo "Building in a fresh $suite chroot (the log is $out/build.log)"
status=0
"${as_root[@]}" mmdebstrap --variant=buildd --include=lintian,ca-certificates \
  --customize-hook='mkdir "$1/build"' \
  --customize-hook="copy-in ${source_files[*]} $out/build.sh /build" \
  --customize-hook="chroot \"\$1\" bash /build/build.sh >'$PWD/$out/build.log' 2>&1" \
  --customize-hook="cp \"\$1\"/build/*.deb \"\$1\"/build/*.changes '$PWD/$out/'" \
  "$suite" /dev/null >"$out/mmdebstrap.log" 2>&1 || status=$?
tail -n 25 "$out/build.log"
if [ "$status" -ne 0 ]; then
  echo "the build in $suite failed: see $out/build.log and $out/mmdebstrap.log" >&2
  exit 1
fi
echo "built in $suite: $out/"
