#pragma once

// Mistakes in a tagged document that GetValueFromTag reads exactly as written, while its
// writer, who may take the document for XML, expects something else. For --check.

#include <string>
#include <vector>

// "found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>" when Tag's open tag
// is missing from Document and one differing only in case is there; empty otherwise.
std::string TagCaseMistake(const std::string& Tag, const std::string& Document);

// One sentence for each mistake around Tag: its first open tag inside a comment, the tag
// more than once, an XML entity in its value, or its name in another case.
std::vector<std::string> TagMistakes(const std::string& Tag, const std::string& Document);
