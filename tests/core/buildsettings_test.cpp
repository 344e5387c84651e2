// Configures a build whose vendor settings hold characters that mean something in C, in
// XML and in resource scripts, and reads them back from every file they are written into.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gobjectptr.h"
#include "resreader.h"
#include "testutil.h"

namespace {

// The text of every label's "label" property in a window design, by the label's id.
std::map<std::string, std::string> LabelTexts(const std::string& Design) {
  struct TState {
    std::vector<std::string> Objects;
    bool InLabel = false;
    std::map<std::string, std::string> Texts;
  } State;
  GMarkupParser Parser{};
  Parser.start_element = [](GMarkupParseContext*, const gchar* Element, const gchar** Names,
                            const gchar** Values, gpointer Data, GError**) {
    auto& Each = *static_cast<TState*>(Data);
    const gchar* Id = "";
    const gchar* Name = "";
    for (int I = 0; Names[I]; ++I) {
      if (std::strcmp(Names[I], "id") == 0) Id = Values[I];
      if (std::strcmp(Names[I], "name") == 0) Name = Values[I];
    }
    if (std::strcmp(Element, "object") == 0) Each.Objects.emplace_back(Id);
    Each.InLabel = std::strcmp(Element, "property") == 0 && std::strcmp(Name, "label") == 0;
  };
  Parser.end_element = [](GMarkupParseContext*, const gchar* Element, gpointer Data, GError**) {
    auto& Each = *static_cast<TState*>(Data);
    if (std::strcmp(Element, "object") == 0) Each.Objects.pop_back();
    Each.InLabel = false;
  };
  Parser.text = [](GMarkupParseContext*, const gchar* Text, gsize Length, gpointer Data, GError**) {
    auto& Each = *static_cast<TState*>(Data);
    if (Each.InLabel) Each.Texts[Each.Objects.back()].append(Text, Length);
  };
  EXPECT_EQ(ParseMarkup(Design, Parser, &State), "");
  return State.Texts;
}

std::string Utf16(const std::string& Text) {
  glong Length = 0;
  const TGCharPtr Units(
      reinterpret_cast<gchar*>(g_utf8_to_utf16(Text.c_str(), -1, nullptr, &Length, nullptr)));
  return std::string(Units.get(), static_cast<std::size_t>(Length) * 2);
}

TEST(BuildSettings, AnyTextReachesTheProgramUnchanged) {
  const std::string Name = "Smith & Sons <\"Ünïcødé\"> 'x' \\";
  const std::string Host = "smith&sons.example";
  const std::string HomePage = "https://smith.example/?a=<1>&b=\"2\"";
  const TTempDir Build;
  RunTool({CMAKE_PATH, "-S", SOURCE_DIR, "-B", Build.Path(), "-DJORV_BUILD_TESTS=OFF",
           "-DCMAKE_CXX_COMPILER=" CXX_PATH, "-DJORV_VENDOR_NAME=" + Name,
           "-DJORV_VENDOR_HOST=" + Host, "-DJORV_VENDOR_HOME_PAGE=" + HomePage});
  RunTool({CMAKE_PATH, "--build", Build.Path(), "--target", "jorvUpdateResources"});
  const std::string Stream = ReadFile(Build / "app/jorvUpdate.res");
  const TResourceList Resources =
      ParseResourceStream(reinterpret_cast<const std::uint8_t*>(Stream.data()), Stream.size());

  const TResource* Design = FindResource(Resources, std::uint16_t{rtRcData}, u"MAINFORM");
  ASSERT_NE(Design, nullptr);
  const std::map<std::string, std::string> Texts =
      LabelTexts(std::string(Design->Data.begin(), Design->Data.end()));
  for (const char* Label : {"Label7", "Label6"})
    EXPECT_EQ(Texts.at(Label), Name) << Label;
  for (const char* Label : {"Label8", "Label5"})
    EXPECT_EQ(Texts.at(Label), Host) << Label;

  const TResource* Version = FindResource(Resources, std::uint16_t{rtVersion}, std::uint16_t{1});
  ASSERT_NE(Version, nullptr);
  const std::string Record(Version->Data.begin(), Version->Data.end());
  EXPECT_NE(Record.find(Utf16(Name) + std::string(2, '\0')), std::string::npos)
      << "CompanyName in the version record";

  WriteFile(Build / "print.cpp",
            "#include <cstdio>\n#include \"buildsettings.h\"\nint main() {\n"
            "  std::printf(\"%s\\n%s\\n%s\\n%s\\n\", JORV_VENDOR_NAME, JORV_VENDOR_HOST,\n"
            "              JORV_VENDOR_HOME_PAGE, JORV_PRODUCT_PAGE);\n}\n");
  RunTool({CXX_PATH, "-I", Build / "core/generated", Build / "print.cpp", "-o", Build / "print"});
  EXPECT_EQ(RunTool({Build / "print"}),
            Name + "\n" + Host + "\n" + HomePage + "\n" + HomePage + "/jorv-update\n");
}

// The package's version and the program's own (its version record) are one number; what
// a distribution adds after it is the distribution's.
TEST(BuildSettings, ThePackageHasTheProgramsVersion) {
  const struct {
    const char* PackageVersion;
    const char* Program;
  } Cases[] = {
      {"1.0.0.10", "1.0.0.10"},           {"1.0.0.10-1", "1.0.0.10"},   {"1.0.0.10+b1", "1.0.0.10"},
      {"1.0.0.10-1+deb12u1", "1.0.0.10"}, {"1.0.0.100-1", "1.0.0.100"}, {"1.0.0", ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ProgramVersionOf(Case.PackageVersion), Case.Program) << Case.PackageVersion;
  const std::string Changelog = ReadFile(SOURCE_DIR "/debian/changelog");
  const std::size_t Open = Changelog.find(" (");
  ASSERT_NE(Open, std::string::npos) << Changelog;
  EXPECT_EQ(ProgramVersionOf(Changelog.substr(Open + 2, Changelog.find(')') - Open - 2)),
            PROJECT_VERSION);
}

}  // namespace
