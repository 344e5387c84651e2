// Checks the Debian package that dpkg-buildpackage builds from debian/ (the PackageBuilds
// test runs it first): unpacked into a temporary root, it holds a working jorvUpdate and
// its documentation, its debugging symbols come in a -dbgsym package, and lintian finds
// nothing to mend.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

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
  // Every first upload without a bug to close gets that one warning.
  const std::string Changes = FindFile("jorvupdate_", ".changes");
  ASSERT_FALSE(Changes.empty()) << "no .changes in " << JORV_PACKAGE_DIR;
  const std::string Tags = RunTool({Lintian.get(), "--pedantic", "-I", "--fail-on", "error,warning",
                                    "--suppress-tags", "initial-upload-closes-no-bugs", Changes});
  EXPECT_EQ(Tags.find("hardening-"), std::string::npos) << Tags;
}

TEST(Package, KeepsItsDebuggingSymbolsApart) {
  const std::string Symbols = FindFile("jorvupdate-dbgsym_", ".deb");
  ASSERT_FALSE(Symbols.empty()) << "no -dbgsym package in " << JORV_PACKAGE_DIR;
  const std::string Files = RunTool({"dpkg-deb", "-c", Symbols});
  EXPECT_NE(Files.find("./usr/lib/debug/.build-id/"), std::string::npos) << Files;
  EXPECT_NE(Files.find(".debug\n"), std::string::npos) << Files;
}

}  // namespace
