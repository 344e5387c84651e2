#include "versionadvice.h"

#include <glib.h>

#include <string_view>
#include <vector>

#include "charclass.h"
#include "getvers_lin.h"

namespace {

const char* const NumberWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven"};

std::string CountOfNumbers(std::size_t Count) {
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
  const std::string_view Inner = Text.substr(1, Text.size() - 2);
  if ((Text.front() == '@' && Text.back() == '@') || (Text.front() == '%' && Text.back() == '%'))
    return IsName(Inner);
  if (Text.substr(0, 2) == "${" && Text.back() == '}') return IsName(Inner.substr(1));
  if (Text.substr(0, 2) == "$(" && Text.back() == ')') return IsName(Inner.substr(1));
  return false;
}

// The parts between dots, when every one is decimal digits (blanks around them allowed,
// as in a version); none otherwise.
std::vector<std::string> DecimalParts(std::string_view Text) {
  std::vector<std::string> Parts;
  for (std::size_t Start = 0;;) {
    const std::size_t Dot = Text.find('.', Start);
    const std::string_view Part = TrimBlanks(Text.substr(Start, Dot - Start));
    if (Part.empty() || Part.find_first_not_of("0123456789") != std::string_view::npos) return {};
    Parts.emplace_back(Part);
    if (Dot == std::string_view::npos) return Parts;
    Start = Dot + 1;
  }
}

bool OverLimit(const std::string& Part) {
  const std::size_t Digits = Part.size() - std::min(Part.find_first_not_of('0'), Part.size());
  return Digits > 5 || (Digits == 5 && Part.substr(Part.size() - 5) > "65535");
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
  const std::vector<std::string> Parts = DecimalParts(Numbers);
  if (Parts.empty()) return "is not four dotted numbers";
  for (const std::string& Part : Parts) {
    if (OverLimit(Part)) return "has a number over 65535; each number must be 0 to 65535";
  }
  if (Parts.size() > 4) {
    return (Prefix.empty() ? "" : Prefix + " and ") + "has " + CountOfNumbers(Parts.size()) +
           "; a version has four";
  }
  if (Parts.size() == 4) {
    return Prefix.empty() ? "is not four dotted numbers"
                          : Prefix + "; drop the \"" + Value.front() + "\"";
  }
  std::string Written;
  for (std::size_t I = 0; I < 4; ++I) {
    Written += (I ? "." : "") + (I < Parts.size() ? Parts[I] : std::string("0"));
  }
  return (Prefix.empty() ? "" : Prefix + " and ") + "has " + CountOfNumbers(Parts.size()) +
         "; write " + Written;
}
