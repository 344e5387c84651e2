/*
 * Gives tests temporary folders, whole-file reading and writing, generated images, GLib wrappers
 * for tools and markup, and small text helpers. Trouble is reported in different ways: the file
 * and folder helpers throw std::runtime_error, RunTool and ErrorOf record a test failure and still
 * return, and ParseMarkup and ProgramVersionOf tell it through the string they return.
 */
#include "testutil.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "gobjectptr.h"
#include "outptr.h"

TTempDir::TTempDir() {
  std::string Template = (std::filesystem::temp_directory_path() / "jorv-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real path.
  if (!mkdtemp(Template.data())) throw std::runtime_error("mkdtemp failed");
  FPath = Template;
}

TTempDir::~TTempDir() {
  std::error_code Ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(FPath, Ignored);
}

void WriteFile(const std::string& Path, const std::string& Contents) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Contents;
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + Path);
  std::ostringstream Contents;
  Contents << In.rdbuf();
  return Contents.str();
}

std::string PngFile(int Width, int Height, const char* Type) {
  const TGObjectPtr<GdkPixbuf> Pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, Width, Height));
  // A new pixbuf's pixels are uninitialised. The last byte of the colour is alpha, which a pixbuf
  // without an alpha channel ignores.
  gdk_pixbuf_fill(Pixbuf.get(), 0x5B3F8CFF);
  TGCharPtr Buffer;
  gsize Size = 0;
  gdk_pixbuf_save_to_buffer(Pixbuf.get(), OutPtr(Buffer), &Size, Type, nullptr, nullptr);
  return std::string(Buffer.get(), Size);
}

std::string PatchedPng(std::string Png, const char* Type, std::size_t At,
                       const std::string& Bytes) {
  // A chunk is a four-byte big-endian length, the type, the data and a CRC. With IHDR first, the
  // type is at 12, the length at 8 to 11 (13), the data at 16 and the CRC at 29. Type must occur
  // in Png.
  const std::size_t Chunk = Png.find(Type);
  std::uint32_t Length = 0;
  for (std::size_t I = Chunk - 4; I < Chunk; ++I)
    Length = Length << 8 | static_cast<unsigned char>(Png[I]);
  // Replaces as many bytes as it inserts, so the length field and later offsets still hold. Bytes
  // must fit within the chunk's data.
  Png.replace(Chunk + 4 + At, Bytes.size(), Bytes);
  // The CRC covers type and data but not the length field: 4 + 13 = 17 bytes for IHDR.
  auto Sum = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(Png.data() + Chunk), Length + 4));
  // Stores the sum big-endian, from its last byte backwards.
  for (int I = 3; I >= 0; --I, Sum >>= 8)
    Png[Chunk + 4 + Length + static_cast<std::size_t>(I)] = static_cast<char>(Sum & 0xFF);
  return Png;
}

std::string RunTool(const std::vector<std::string>& Argv) {
  std::vector<char*> Args;
  for (const std::string& Arg : Argv)
    Args.push_back(const_cast<char*>(Arg.c_str()));
  Args.push_back(nullptr);
  TGCharPtr Output;
  TGCharPtr Errors;
  gint Status = 0;
  TErrorPtr Error;
  const bool Ran = g_spawn_sync(nullptr, Args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                                nullptr, OutPtr(Output), OutPtr(Errors), &Status, OutPtr(Error));
  if (!Ran) {
    ADD_FAILURE() << Argv[0] << ": " << Error->message;
    return {};
  }
  // g_spawn_sync's success only means that the program was started; how it ended is judged here.
  if (!g_spawn_check_wait_status(Status, nullptr)) {
    ADD_FAILURE() << Argv[0] << " failed:\n" << Output.get() << Errors.get();
  }
  return Output.get();
}

std::string ConfigDocument(const std::vector<std::pair<std::string, std::string>>& Tags) {
  std::string Document;
  // Values go in unescaped and no root element is added, so markup in a value stays markup.
  for (const auto& [Tag, Value] : Tags)
    Document += "<" + Tag + ">" + Value + "</" + Tag + ">\n";
  return Document;
}

std::string ParseMarkup(const std::string& Document, const GMarkupParser& Parser, void* Data) {
  const TOwned<GMarkupParseContext, g_markup_parse_context_free> Context(
      g_markup_parse_context_new(&Parser, GMarkupParseFlags(0), Data, nullptr));
  TErrorPtr Error;
  // The end_parse call catches a document that stops early, such as one with an element left open.
  const bool Parsed =
      g_markup_parse_context_parse(Context.get(), Document.data(),
                                   static_cast<gssize>(Document.size()), OutPtr(Error)) &&
      g_markup_parse_context_end_parse(Context.get(), OutPtr(Error));
  return Parsed ? "" : Error ? Error->message : "malformed";
}

std::string ErrorOf(const std::function<void()>& Action) {
  try {
    // Exceptions of other types pass through to the caller.
    Action();
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  ADD_FAILURE() << "no exception";
  return {};
}

std::string ProgramVersionOf(const std::string& PackageVersion) {
  std::size_t End = 0;
  for (int Part = 0; Part < 4; ++Part) {
    // From the second part on, a dot must come first and is stepped over. "1.0.0" fails here at
    // the fourth part, while "1.0..2" fails below for want of digits.
    if (Part > 0 && (End == PackageVersion.size() || PackageVersion[End++] != '.')) return {};
    const std::size_t Digits = End;
    while (End < PackageVersion.size() && g_ascii_isdigit(PackageVersion[End]))
      ++End;
    if (End == Digits) return {};
  }
  return PackageVersion.substr(0, End);
}
