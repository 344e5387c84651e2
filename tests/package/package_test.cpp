// Checks the Debian package that scripts/package.sh builds (the PackageBuilds test runs
// it first): unpacked into a temporary root, it holds a working jorvUpdate and its
// documentation, and lintian finds no error in it and no missing hardening.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "getvers_lin.h"
#include "gobjectptr.h"
#include "testutil.h"

namespace {

std::string FindPackage() {
  for (const auto& Entry : std::filesystem::directory_iterator(JORV_PACKAGE_DIR)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.rfind("jorvupdate_", 0) == 0 && Entry.path().extension() == ".deb") {
      return Entry.path().string();
    }
  }
  return {};
}

TEST(Package, InstallsAWorkingProgramWithItsDocumentation) {
  const std::string Package = FindPackage();
  ASSERT_FALSE(Package.empty()) << "no package in " << JORV_PACKAGE_DIR;
  TTempDir Root;
  RunTool({"dpkg-deb", "-x", Package, Root.Path()});

  std::string Program = Root / "usr/bin/jorvUpdate";
  TVersionQuad Version{};
  ASSERT_TRUE(GetProgramVersion(Version, Program));
  EXPECT_EQ(VersionQuadToString(Version), "1.0.0.10");
  for (const char* File :
       {"usr/share/man/man1/jorvUpdate.1.gz", "usr/share/doc/jorvupdate/copyright",
        "usr/share/doc/jorvupdate/changelog.gz", "usr/share/doc/jorvupdate/deploying.md",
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
  // With informational tags, where the missing hardening flags show.
  const std::string Tags = RunTool({Lintian.get(), "-I", "--fail-on", "error", Package});
  EXPECT_EQ(Tags.find("hardening-"), std::string::npos) << Tags;
}

}  // namespace
