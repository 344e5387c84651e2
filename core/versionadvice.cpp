/*
 * Turns a version text that fails to parse into advice, testing causes from the most specific to
 * the most general and returning the first that fits. A text that parses gives an empty result,
 * and a placeholder is recognised before any splitting. Otherwise a leading "v" is set aside, the
 * rest is split and each part classified, and those readings and the part count choose the
 * wording.
 */
#include "versionadvice.h"

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "charclass.h"
#include "getvers_lin.h"

namespace {

const char* const NumberWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven"};

std::string CountOfNumbers(std::size_t Count) {
  // Counts past the table fall back to digits: 3 gives "three numbers", 8 gives "8 numbers".
  const std::string Word =
      Count < std::size(NumberWords) ? NumberWords[Count] : std::to_string(Count);
  return Word + (Count == 1 ? " number" : " numbers");
}

// "@PROJECT_VERSION@", "${VERSION}", "$(VERSION)" and "%VERSION%": what build tools leave
// when nothing replaced them.
bool IsPlaceholder(std::string_view Text) {
  if (Text.size() < 3) return false;
  const auto IsName = [](std::string_view Name) {
    if (Name.empty()) return false;
    for (const char C : Name) {
      if (!g_ascii_isalnum(C) && C != '_') return false;
    }
    return true;
  };
  // The size check above keeps both cuts in range; "${}" leaves an empty name here and is refused.
  const std::string_view Inner = Text.substr(1, Text.size() - 2);
  if ((Text.front() == '@' && Text.back() == '@') || (Text.front() == '%' && Text.back() == '%'))
    return IsName(Inner);
  if (Text.substr(0, 2) == "${" && Text.back() == '}') return IsName(Inner.substr(1));
  if (Text.substr(0, 2) == "$(" && Text.back() == ')') return IsName(Inner.substr(1));
  return false;
}

}  // namespace

std::string VersionTextProblem(const std::string& Text) {
  TVersionQuad Quad{};
  if (ExtractVersionQuad(Text, Quad)) return {};
  const std::string_view Value = TrimBlanks(Text);
  if (IsPlaceholder(Value)) return "is a placeholder that was never replaced";
  std::string Prefix;
  std::string_view Numbers = Value;
  if (!Numbers.empty() && (Numbers.front() == 'v' || Numbers.front() == 'V')) {
    Prefix = std::string("starts with a \"") + Numbers.front() + "\"";
    Numbers.remove_prefix(1);
  }
  const std::vector<std::string_view> Parts = VersionParts(Numbers);
  std::vector<TComponentReading> Readings;
  for (const std::string_view Part : Parts) {
    std::uint16_t Component = 0;
    // Only the reading is kept; the component's value is not used.
    Readings.push_back(ReadVersionComponent(Part, Component));
  }
  const auto Any = [&](TComponentReading Reading) {
    return std::find(Readings.begin(), Readings.end(), Reading) != Readings.end();
  };
  // Unreadable parts come before the count, so "1.x" is not told to write "1.x.0.0".
  if (Any(crEmpty) || Any(crNotDecimal)) return "is not four dotted numbers";
  if (Any(crOverLimit)) return "has a number over 65535; each number must be 0 to 65535";
  if (Parts.size() > 4) {
    return (Prefix.empty() ? "" : Prefix + " and ") + "has " + CountOfNumbers(Parts.size()) +
           "; a version has four";
  }
  // Four readable parts leave the "v" as the fault to name, if there is one.
  if (Parts.size() == 4) {
    return Prefix.empty() ? "is not four dotted numbers"
                          : Prefix + "; drop the \"" + Value.front() + "\"";
  }
  std::string Written;
  for (std::size_t I = 0; I < 4; ++I) {
    Written += (I ? "." : "") + std::string(I < Parts.size() ? TrimBlanks(Parts[I]) : "0");
  }
  return (Prefix.empty() ? "" : Prefix + " and ") + "has " + CountOfNumbers(Parts.size()) +
         "; write " + Written;
}
