#include <gtest/gtest.h>

#include "getvers_lin.h"

namespace {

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
    TVersionQuad Quad{9, 9, 9, 9};
    EXPECT_EQ(ExtractVersionQuad(Case.Text, Quad), Case.Ok) << '"' << Case.Text << '"';
    EXPECT_EQ(Quad, Case.Quad) << '"' << Case.Text << '"';
  }
}

TEST(Versions, ComparesFromTheMostSignificantComponent) {
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 2, 3, 4}), vcEqual);
  EXPECT_EQ(CompareVersionQuads({1, 2, 3, 4}, {1, 2, 3, 5}), vcBuildDiffers);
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

TEST(Versions, PrintsFourUnsignedDecimals) {
  EXPECT_EQ(VersionQuadToString({1, 0, 0, 10}), "1.0.0.10");
  EXPECT_EQ(VersionQuadToString({65535, 0, 0, 1}), "65535.0.0.1");
  EXPECT_EQ(VersionQuadToString({65535, 65535, 65535, 65535}), "65535.65535.65535.65535");
}

}  // namespace
