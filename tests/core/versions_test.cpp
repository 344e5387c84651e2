/*
 * Pins down how a dotted version text is read, compared, printed and explained to its writer. Rows
 * of text and expected result drive the reading, newer-than and advice tests, while comparing and
 * printing are checked on ready-made quads. The tests share no state and can run in any order.
 * Together they hold the parts to one rule: a text that does not read is never newer or older than
 * another, and gets a problem text instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "getvers_lin.h"
#include "versionadvice.h"

namespace {

// Quad is checked even when Ok is false: the numbers read before the failure stay, and the rest
// are zero.
struct TReadCase {
  const char* Text;
  bool Ok;
  TVersionQuad Quad;
};

TEST(Versions, ReadsDottedQuads) {
  const TReadCase Cases[] = {
      {"1.0.0.10", true, {1, 0, 0, 10}},
      {"65535.0.0.1", true, {65535, 0, 0, 1}},
      {"1.2.3.", true, {1, 2, 3, 0}},
      {"1.0.0.11\n", true, {1, 0, 0, 11}},
      {" 1 .\t2.3\r\n.4", true, {1, 2, 3, 4}},
      {"007.0.0.0", true, {7, 0, 0, 0}},
      {"1.2.3", false, {1, 2, 3, 0}},
      {"1.2.3.4.5", false, {1, 2, 3, 4}},
      {"1.2.3.4.", false, {1, 2, 3, 4}},
      {"1..3.4", false, {1, 0, 0, 0}},
      {".1.2.3", false, {0, 0, 0, 0}},
      {"1.2.x.4", false, {1, 2, 0, 0}},
      {"1.2.3.x", false, {1, 2, 3, 0}},
      {"1.2.3.-1", false, {1, 2, 3, 0}},
      {"1.2.3.+4", false, {1, 2, 3, 0}},
      {"1.0x10.0.0", false, {1, 0, 0, 0}},
      {"1.65536.0.0", false, {1, 0, 0, 0}},
      {"1.70000.0.0", false, {1, 0, 0, 0}},
      {"1.99999999999999999999.0.0", false, {1, 0, 0, 0}},
      {"1.2 3.4.5", false, {1, 0, 0, 0}},
      {"1.2.3. ", false, {1, 2, 3, 0}},
      {"", false, {0, 0, 0, 0}},
  };
  for (const TReadCase& Case : Cases) {
    // The nines show up in the comparison if a failed read leaves any component untouched.
    TVersionQuad Quad{9, 9, 9, 9};
    EXPECT_EQ(ExtractVersionQuad(Case.Text, Quad), Case.Ok) << '"' << Case.Text << '"';
    EXPECT_EQ(Quad, Case.Quad) << '"' << Case.Text << '"';
  }
}

TEST(Versions, ComparesFromTheMostSignificantComponent) {
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 2, 3, 4}), vcEqual);
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 2, 3, 5}), vcBuildDiffers);
  // The third and fourth numbers both differ here, and the third decides the result.
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 2, 0, 9}), vcMinorDiffers);
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 0, 3, 4}), vcMajorDiffers);
  EXPECT_EQ(CompareVersionQuads({2, 0, 0, 0}, {1, 9, 9, 9}), vcReleaseDiffers);
}

struct TNewerCase {
  const char* V1;
  const char* V2;
  bool Newer;
};

TEST(Versions, NewerIsAStrictNumericTest) {
  const TNewerCase Cases[] = {
      {"1.0.0.10", "1.0.0.9", true},     {"1.0.0.9", "1.0.0.10", false},
      {"1.0.0.11", "1.0.0.10", true},    {"2.0.0.0", "1.9.9.9", true},
      {"1.9.9.9", "2.0.0.0", false},     {"1.3.0.0", "1.2.9.9", true},
      {"1.2.4.0", "1.2.3.65535", true},  {"1.2.3.4", "1.2.3.4", false},
      {"1.2.3.", "1.2.2.9", true},       {"65535.0.0.0", "1.0.0.0", true},
      {"1.2.3", "0.0.0.0", false},       {"9.9.9.9", "1.2.3", false},
      {"1.2.3.4.5", "0.0.0.0", false},   {"1.65536.0.0", "1.0.0.0", false},
      {"1.0.0.0", "1.65536.0.0", false}, {"", "1.0.0.0", false},
  };
  for (const TNewerCase& Case : Cases) {
    EXPECT_EQ(NewerVersion(std::string(Case.V1), std::string(Case.V2)), Case.Newer)
        << Case.V1 << " vs " << Case.V2;
  }
}

// What a maker is told of a version that does not read, and how to write it.
TEST(VersionTextProblem, SaysHowToWriteTheVersion) {
  // An empty Problem means that the text reads as a version. Missing numbers are filled with zeros
  // in the suggestion, so "V1.3" leads to 1.3.0.0. The limit applies to the value, not the digit
  // count: "0000065535" passes and "100000" does not.
  const struct {
    const char* Text;
    const char* Problem;
  } Cases[] = {
      {"1.3.0.0", ""},
      {" 1 .3.0.0\n", ""},
      {"1.3.0", "has three numbers; write 1.3.0.0"},
      {"2", "has one number; write 2.0.0.0"},
      {"65535.1", "has two numbers; write 65535.1.0.0"},
      {"1.2.3.4.5", "has five numbers; a version has four"},
      {"V1.3", "starts with a \"V\" and has two numbers; write 1.3.0.0"},
      {"v1.0.0.10", "starts with a \"v\"; drop the \"v\""},
      {"v1.2.3.4.5", "starts with a \"v\" and has five numbers; a version has four"},
      {"1.2.0.70000", "has a number over 65535; each number must be 0 to 65535"},
      {"1.2.0.100000", "has a number over 65535; each number must be 0 to 65535"},
      {"1.2.0.0000065535", ""},
      {"1.3.0.0 beta", "is not four dotted numbers"},
      {"1..3", "is not four dotted numbers"},
      {"1.2.3.-4", "is not four dotted numbers"},
      {"", "is not four dotted numbers"},
      {"@PROJECT_VERSION@", "is a placeholder that was never replaced"},
      {"${VERSION}", "is a placeholder that was never replaced"},
      {"$(VERSION)", "is a placeholder that was never replaced"},
      {"%VERSION%", "is a placeholder that was never replaced"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(VersionTextProblem(Case.Text), Case.Problem) << '"' << Case.Text << '"';
}

TEST(Versions, PrintsFourUnsignedDecimals) {
  EXPECT_EQ(VersionQuadToString({1, 0, 0, 10}), "1.0.0.10");
  // Held as a signed 16-bit number, 65535 would print as -1.
  EXPECT_EQ(VersionQuadToString({65535, 0, 0, 1}), "65535.0.0.1");
  EXPECT_EQ(VersionQuadToString({65535, 65535, 65535, 65535}), "65535.65535.65535.65535");
}

}  // namespace
