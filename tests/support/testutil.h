#pragma once

#include <glib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A fresh directory under the system's temporary folder, removed with its contents.
class TTempDir {
 public:
  TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  ~TTempDir();

  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

 private:
  std::string FPath;
};

void WriteFile(const std::string& Path, const std::string& Contents);

// A configuration document: each tag and its value as <Tag>value</Tag> on a line, in
// the order given.
std::string ConfigDocument(const std::vector<std::pair<std::string, std::string>>& Tags);
std::string ReadFile(const std::string& Path);
// The bytes of a PNG file of the given size, in one colour, or of another format
// gdk-pixbuf writes ("jpeg", "bmp", "ico").
std::string PngFile(int Width, int Height, const char* Type = "png");
// Png with the data of its first chunk of Type ("IHDR") changed at At to Bytes, and the
// chunk's checksum made right again, so that only what the chunk says is wrong.
std::string PatchedPng(std::string Png, const char* Type, std::size_t At, const std::string& Bytes);

// Parses an XML Document with Parser, handing Data to its callbacks; the reason it
// could not, or an empty text.
std::string ParseMarkup(const std::string& Document, const GMarkupParser& Parser, void* Data);

// The program's own version in a Debian package's version: its leading four dotted
// numbers. A Debian revision ("-1") and a rebuild's or a stable update's suffix ("+b1",
// "+deb12u1") are the distribution's ("1.0.0.10-1+deb12u1" gives "1.0.0.10").
std::string ProgramVersionOf(const std::string& PackageVersion);

// Runs a program with the given arguments (no shell) and returns what it printed; fails
// the test when it does not exit with status 0.
std::string RunTool(const std::vector<std::string>& Argv);

// The message of the std::runtime_error that Action throws; fails the test when it
// throws none.
std::string ErrorOf(const std::function<void()>& Action);
