#pragma once

// Mistakes in a tagged document that GetValueFromTag reads exactly as written, while its
// writer, who may take the document for XML, expects something else. For --check.

#include <cstddef>
#include <string>
#include <vector>

#include "linecounter.h"

// "found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>" when Tag's open tag
// is missing from Document and one differing only in case is there; empty otherwise.
std::string TagCaseMistake(const std::string& Tag, const std::string& Document);

struct TTagMistake {
  std::size_t Line;  // 1 for the document's first
  std::string Text;  // one sentence
  bool operator==(const TTagMistake& Other) const {
    return Line == Other.Line && Text == Other.Text;
  }
};

// Each mistake around Tag, at the line of the tag it is about, which Lines, counting over
// Document from its start, gives: its first open tag inside a comment, the tag more than
// once (inside comments or not), an open tag without its close tag after it, an XML
// entity in its value, or its name in another case, beside the right one or in its place.
std::vector<TTagMistake> TagMistakes(const std::string& Tag, const std::string& Document,
                                     TLineCounter& Lines);

// True when Tag's first open tag in Document stands inside a comment, where the reader
// still takes its value.
bool FirstTagInComment(const std::string& Tag, const std::string& Document);
