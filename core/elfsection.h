#pragma once

// Sections of an ELF file, by name: the resources an executable carries, and the window
// layer it carries with the identity of the layer it was built with.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The contents of those sections named in Names that the ELF file at Path, or open as Fd,
// has. Throws std::runtime_error, with the reason alone, when the file cannot be read, is
// not ELF, or one of them is empty.
std::map<std::string, std::string> ReadElfSections(const char* Path,
                                                   const std::vector<std::string>& Names);
std::map<std::string, std::string> ReadElfSections(int Fd, const std::vector<std::string>& Names);

// Where a section's contents lie in its file.
struct TElfSectionPlace {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};
// The place of the section Name in the ELF file open as Fd, within the file. Throws
// std::runtime_error, as ReadElfSections does, and when it has no such section.
TElfSectionPlace FindElfSection(int Fd, const std::string& Name);
