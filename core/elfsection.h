#pragma once

// Sections of an ELF file, by name: the resources an executable carries, and the window
// layer it carries or the identity of the one it was built with.

#include <map>
#include <string>
#include <vector>

// The contents of those sections named in Names that the ELF file at Path has. Throws
// std::runtime_error, with the reason alone, when the file cannot be read, is not ELF, or
// one of them is empty.
std::map<std::string, std::string> ReadElfSections(const char* Path,
                                                   const std::vector<std::string>& Names);
