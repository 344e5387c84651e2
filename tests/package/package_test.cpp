// Checks the Debian package that dpkg-buildpackage builds from debian/ (the PackageBuilds
// test runs it first): unpacked into a temporary root, it holds a working jorvUpdate and
// its documentation, its debugging symbols come in a -dbgsym package, and lintian finds
// nothing to mend.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "elfsection.h"
#include "getvers_lin.h"
#include "gobjectptr.h"
#include "testutil.h"

namespace {

// The file in the package folder whose name begins with Prefix and ends with Suffix.
std::string FindFile(const std::string& Prefix, const std::string& Suffix) {
  for (const auto& Entry : std::filesystem::directory_iterator(JORV_PACKAGE_DIR)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.rfind(Prefix, 0) == 0 && Name.size() >= Suffix.size() &&
        Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0) {
      return Entry.path().string();
    }
  }
  return {};
}

std::string FindPackage() {
  return FindFile("jorvupdate_", ".deb");
}

TEST(Package, InstallsAWorkingProgramWithItsDocumentation) {
  const std::string Package = FindPackage();
  ASSERT_FALSE(Package.empty()) << "no package in " << JORV_PACKAGE_DIR;
  TTempDir Root;
  RunTool({"dpkg-deb", "-x", Package, Root.Path()});

  std::string Program = Root / "usr/bin/jorvUpdate";
  TVersionQuad Version{};
  ASSERT_TRUE(GetProgramVersion(Version, Program));
  EXPECT_EQ(VersionQuadToString(Version), PROJECT_VERSION);
  std::string PackageVersion = RunTool({"dpkg-deb", "-f", Package, "Version"});
  PackageVersion.pop_back();
  EXPECT_EQ(ProgramVersionOf(PackageVersion), PROJECT_VERSION) << PackageVersion;
  for (const char* File :
       {"usr/share/man/man1/jorvUpdate.1.gz", "usr/share/doc/jorvupdate/copyright",
        "usr/share/doc/jorvupdate/changelog.Debian.gz", "usr/share/doc/jorvupdate/deploying.md.gz",
        "usr/share/doc/jorvupdate/examples/jorvUpdateConfig.xml",
        "usr/share/doc/jorvupdate/examples/check-reply.xml",
        "usr/share/doc/jorvupdate/examples/inkwell-update-check.desktop",
        "usr/share/doc/jorvupdate/examples/inkwell-update-check.service",
        "usr/share/doc/jorvupdate/examples/inkwell-update-check.timer"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Root / File)) << File;
  }
}

TEST(Package, DeclaresItsLibrariesAndPassesLintian) {
  const std::string Package = FindPackage();
  ASSERT_FALSE(Package.empty()) << "no package in " << JORV_PACKAGE_DIR;
  const std::string Depends = RunTool({"dpkg-deb", "-f", Package, "Depends"});
  for (const char* Library : {"libgtk2.0-0", "libcurl4", "libelf1", "libglib2.0-0"}) {
    EXPECT_NE(Depends.find(Library), std::string::npos) << Depends;
  }
  const TGCharPtr Lintian(g_find_program_in_path("lintian"));
  ASSERT_TRUE(Lintian) << "lintian is not installed";
  // Every first upload without a bug to close gets that one warning; bookworm's lintian
  // knows no Standards-Version after 4.6.2, and the package follows trixie's.
  const std::string Changes = FindFile("jorvupdate_", ".changes");
  ASSERT_FALSE(Changes.empty()) << "no .changes in " << JORV_PACKAGE_DIR;
  const std::string Tags =
      RunTool({Lintian.get(), "--pedantic", "-I", "--fail-on", "error,warning", "--suppress-tags",
               "initial-upload-closes-no-bugs,newer-standards-version", Changes});
  EXPECT_EQ(Tags.find("hardening-"), std::string::npos) << Tags;
}

// Both the program and its window layer, installed as a file of its own: gdb finds their
// symbols by their build-ids.
TEST(Package, KeepsItsDebuggingSymbolsApart) {
  const std::string Package = FindPackage();
  const std::string Symbols = FindFile("jorvupdate-dbgsym_", ".deb");
  ASSERT_FALSE(Symbols.empty()) << "no -dbgsym package in " << JORV_PACKAGE_DIR;
  TTempDir Root;
  RunTool({"dpkg-deb", "-x", Package, Root.Path()});
  const std::string Files = RunTool({"dpkg-deb", "-c", Symbols});
  for (const char* Object :
       {"usr/bin/jorvUpdate", "usr/lib/" DEB_HOST_MULTIARCH "/jorvupdate/jorvUpdateWindow.so"}) {
    const std::string Path = Root / Object;
    std::string Note = ReadElfSections(Path.c_str(), {".note.gnu.build-id"})[".note.gnu.build-id"];
    ASSERT_GT(Note.size(), 17u) << Object;
    std::string Id;
    for (std::size_t I = 16; I < Note.size(); ++I) {
      char Digits[3];
      std::snprintf(Digits, sizeof Digits, "%02x", static_cast<unsigned char>(Note[I]));
      Id += Digits;
    }
    const std::string Debug =
        "./usr/lib/debug/.build-id/" + Id.substr(0, 2) + "/" + Id.substr(2) + ".debug\n";
    EXPECT_NE(Files.find(Debug), std::string::npos) << Object << ": " << Files;
  }
}

// A Debian revision changes the packaging, and an upstream file through a quilt patch,
// never the upstream tarball: the -2 of a release is built from the same bytes as its -1,
// and names them, from a clone or from its unpacked source package. In a clone of the
// repository, whose own changelog stays as it is.
TEST(Package, ARevisionKeepsTheReleasesUpstreamTarball) {
  TTempDir Work;
  const std::string Clone = Work / "clone";
  RunTool({"git", "clone", "-q", SOURCE_DIR, Clone});
  const std::string Script = R"SCRIPT(
set -e
cd "$1"
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
echo "$upstream $(git rev-parse HEAD)" >debian/upstream-release
. scripts/lib.sh
build_package release -S >/dev/null
sha256sum <"build-package/jorvupdate_$upstream.orig.tar.xz" >../first.sha256
# A release tarball anyone may unpack.
[ "$(stat -c %a "build-orig/jorvupdate_$upstream.orig.tar.xz")" = 644 ]
rm -f build-orig/*
# -2: an example changed through a quilt patch, the upstream file itself left as released.
mkdir -p debian/patches
cp examples/check-reply.xml patched.xml
echo "<!-- revised -->" >>patched.xml
diff -u --label a/examples/check-reply.xml --label b/examples/check-reply.xml \
  examples/check-reply.xml patched.xml >debian/patches/revised-example.patch || true
echo revised-example.patch >debian/patches/series
rm patched.xml
# The package would leave out what git does not track.
if build_package release -S >/dev/null 2>../untracked.log; then exit 1; fi
grep -q "^debian/patches/revised-example.patch$" ../untracked.log
git add debian/patches
{
  printf 'jorvupdate (%s-2) %s; urgency=medium\n\n  * An example revised.\n\n' "$upstream" \
    "$(dpkg-parsechangelog -S Distribution)"
  printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -S Maintainer)" \
    "$(date -R -u -d "@$(($(dpkg-parsechangelog -S Timestamp) + 1))")"
  cat debian/changelog
} >changelog.new
mv changelog.new debian/changelog
build_package release -S >/dev/null
sha256sum <"build-package/jorvupdate_$upstream.orig.tar.xz" >../second.sha256
cmp ../first.sha256 ../second.sha256
grep -q "$(cut -d' ' -f1 ../first.sha256) [0-9]* jorvupdate_$upstream.orig.tar.xz" \
  "build-package/jorvupdate_$upstream-2.dsc"
tar -tJf "build-package/jorvupdate_$upstream-2.debian.tar.xz" | grep -q revised-example.patch
# Unpacked with its patch applied, outside any clone, the -2 builds from the orig that
# came with it, and its source package unpacks again.
mkdir ../unpacked
cp build-package/jorvupdate_$upstream* ../unpacked/
cd ../unpacked
dpkg-source -x "jorvupdate_$upstream-2.dsc" tree >/dev/null
cd tree
build_package release -S >/dev/null
sha256sum <"build-package/jorvupdate_$upstream.orig.tar.xz" | cmp - ../../first.sha256
dpkg-source -x "build-package/jorvupdate_$upstream-2.dsc" ../again >/dev/null
echo same
)SCRIPT";
  EXPECT_EQ(RunTool({"bash", "-c", Script, "bash", Clone}), "same\n");
}

}  // namespace
