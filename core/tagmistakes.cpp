/*
 * Finds likely mistakes in how a tag is written in a document and words them for the person who
 * wrote it. The search is textual, not an XML parse, to match a reader that takes the first pair
 * wherever it stands. TagMistakes collects positions with Miscased and Occurrences, asks TComments
 * which lie in comments, and turns them into line numbers; TagCaseMistake and FirstTagInComment
 * answer single questions without counting lines.
 */
#include "tagmistakes.h"

#include <glib.h>

#include <algorithm>
#include <string_view>

#include "gobjectptr.h"
#include "tagtext.h"
#include "textlimit.h"

namespace {

// Where "<!--" … "-->" comments stand, in order: an unclosed one runs to the end.
class TComments {
 public:
  explicit TComments(const std::string& Document) {
    for (std::size_t Open = Document.find("<!--"); Open != std::string::npos;
         Open = Document.find("<!--", FEnds.back())) {
      const std::size_t Close = Document.find("-->", Open + 4);
      FStarts.push_back(Open);
      // One past the comment's last character, so that a start and its end form a half-open range.
      FEnds.push_back(Close == std::string::npos ? Document.size() : Close + 3);
    }
  }

  bool Contain(std::size_t Position) const {
    // The only comment that can hold Position is the last one starting at or before it, just left
    // of what upper_bound finds. For a comment over [10, 25), 10 and 24 are inside and 25 is not.
    const auto After = std::upper_bound(FStarts.begin(), FStarts.end(), Position);
    return After != FStarts.begin() && Position < FEnds[std::size_t(After - FStarts.begin()) - 1];
  }

 private:
  std::vector<std::size_t> FStarts;
  std::vector<std::size_t> FEnds;
};

// Where Text stands in Document, from the start.
std::vector<std::size_t> Occurrences(const std::string& Document, const std::string& Text) {
  std::vector<std::size_t> Found;
  for (std::size_t At = Document.find(Text); At != std::string::npos;
       At = Document.find(Text, At + Text.size())) {
    Found.push_back(At);
  }
  return Found;
}

// The first XML entity or character reference in Value ("&amp;", "&#233;"), or empty.
std::string_view FirstEntity(std::string_view Value) {
  for (std::size_t At = Value.find('&'); At != std::string_view::npos;
       At = Value.find('&', At + 1)) {
    std::size_t End = At + 1;
    if (End < Value.size() && Value[End] == '#') {
      ++End;
      const bool Hex = End < Value.size() && (Value[End] == 'x' || Value[End] == 'X');
      if (Hex) ++End;
      const std::size_t Digits = End;
      while (End < Value.size() &&
             (Hex ? g_ascii_isxdigit(Value[End]) : g_ascii_isdigit(Value[End])))
        ++End;
      // No digits, as in "&#;": the search goes on from the next ampersand.
      if (End == Digits) continue;
    } else {
      // A name must start with a letter, which passes over the bare ampersand in "a & b".
      if (End >= Value.size() || !g_ascii_isalpha(Value[End])) continue;
      while (End < Value.size() && g_ascii_isalnum(Value[End]))
        ++End;
    }
    // The semicolon settles it: "AT&T" is plain text, while "AT&amp;T" yields "&amp;".
    if (End < Value.size() && Value[End] == ';') return Value.substr(At, End + 1 - At);
  }
  return {};
}

// The character comes back in quotes ready for the message, with single quotes around a double
// one. Numeric references and other names are not decoded and get general wording.
std::string CharacterOf(std::string_view Entity) {
  const struct {
    std::string_view Entity;
    const char* Character;
  } Named[] = {{"&amp;", "\"&\""},
               {"&lt;", "\"<\""},
               {"&gt;", "\">\""},
               {"&quot;", "'\"'"},
               {"&apos;", "\"'\""}};
  for (const auto& Each : Named) {
    if (Each.Entity == Entity) return Each.Character;
  }
  return "the character itself";
}

std::string Quoted(const std::string& Value) {
  return "\"" + OneLine(Value, 60) + "\"";
}

// Where open tags of Tag in another case stand, in order; only the first when FirstOnly.
std::vector<std::size_t> Miscased(const std::string& Tag, const std::string& Document,
                                  bool FirstOnly) {
  std::vector<std::size_t> Found;
  const std::string Open = "<" + Tag + ">";
  // ASCII folding changes no lengths, so an offset found in the folded copy is valid in Document
  // too.
  const TGCharPtr Folded(g_ascii_strdown(Document.data(), static_cast<gssize>(Document.size())));
  const TGCharPtr FoldedOpen(g_ascii_strdown(Open.data(), static_cast<gssize>(Open.size())));
  const std::string_view FoldedDocument(Folded.get(), Document.size());
  for (std::size_t At = FoldedDocument.find(FoldedOpen.get()); At != std::string::npos;
       At = FoldedDocument.find(FoldedOpen.get(), At + Open.size())) {
    // The folded search also finds the correctly written tags, which are no mistake.
    if (Document.compare(At, Open.size(), Open) == 0) continue;
    Found.push_back(At);
    if (FirstOnly) break;
  }
  return Found;
}

// At must be an offset from Miscased: the text there is as long as the right tag, and is quoted
// with the case the document has.
std::string CaseMistake(const std::string& Tag, const std::string& Document, std::size_t At) {
  const std::string Open = "<" + Tag + ">";
  return "found " + OneLine(Document.substr(At, Open.size()), 60) +
         "; tag names are case-sensitive: write " + Open;
}

}  // namespace

std::string TagCaseMistake(const std::string& Tag, const std::string& Document) {
  // One correctly written tag anywhere is enough for silence here, even if miscased ones stand
  // before it.
  if (Document.find("<" + Tag + ">") != std::string::npos) return {};
  const std::vector<std::size_t> Found = Miscased(Tag, Document, true);
  return Found.empty() ? std::string() : CaseMistake(Tag, Document, Found.front());
}

std::vector<TTagMistake> TagMistakes(const std::string& Tag, const std::string& Document,
                                     TLineCounter& Lines) {
  const std::string Open = "<" + Tag + ">";
  const std::string Close = "</" + Tag + ">";
  const std::vector<std::size_t> Opens = Occurrences(Document, Open);
  const std::size_t First = Opens.empty() ? std::string::npos : Opens.front();
  // Lines are counted forward once: the first open tag's in its turn among the others.
  std::size_t FirstLine = 0;
  std::vector<TTagMistake> Mistakes;
  for (const std::size_t At : Miscased(Tag, Document, false)) {
    // Keeps the requests to Lines in ascending order. With the first open tag at 50 and miscased
    // ones at 20 and 80, lines are asked for at 20, 50 and 80. Without an open tag First is npos,
    // which is below no position.
    if (First < At && FirstLine == 0) FirstLine = Lines.LineOf(First);
    Mistakes.push_back({Lines.LineOf(At), CaseMistake(Tag, Document, At)});
  }
  // What follows describes the first open tag and the value read from it, so it needs one.
  if (Opens.empty()) return Mistakes;
  if (FirstLine == 0) FirstLine = Lines.LineOf(First);
  const std::string Value = GetValueFromTag(Tag, Document);
  const TComments Comments(Document);
  if (Comments.Contain(First)) {
    Mistakes.push_back({FirstLine, "the first " + Open +
                                       " stands inside a comment <!-- … -->; the first pair "
                                       "wins, comments included, so " +
                                       Quoted(Value) + " is used"});
  }
  if (Opens.size() > 1) {
    // Counts the first tag too if it is in a comment, so such a document gets this message as well
    // as the one above.
    const auto InComments = static_cast<std::size_t>(std::count_if(
        Opens.begin(), Opens.end(), [&](std::size_t At) { return Comments.Contain(At); }));
    Mistakes.push_back(
        {FirstLine,
         Open + " appears " + std::to_string(Opens.size()) + " times" +
             (InComments ? ", " + std::to_string(InComments) + " inside a comment" : "") +
             "; the first pair wins, so " + Quoted(Value) + " is used"});
  }
  // Searched from the first open tag on: a closing tag that stands before it does not count.
  if (Document.find(Close, First) == std::string::npos) {
    Mistakes.push_back({FirstLine, Open + " has no " + Close + " after it, so its value is empty"});
  }
  if (const std::string_view Entity = FirstEntity(Value); !Entity.empty()) {
    Mistakes.push_back({FirstLine, Tag + " holds \"" + std::string(Entity) +
                                       "\": values are plain text, not XML, so it is sent or "
                                       "shown as typed; write " +
                                       CharacterOf(Entity) + " instead"});
  }
  // Mistakes in case come first, then those of the first open tag, so the list as a whole need not
  // be in line order.
  return Mistakes;
}

bool FirstTagInComment(const std::string& Tag, const std::string& Document) {
  const std::size_t First = Document.find("<" + Tag + ">");
  // The position is tested first, so comments are not searched for when the tag is absent.
  return First != std::string::npos && TComments(Document).Contain(First);
}
