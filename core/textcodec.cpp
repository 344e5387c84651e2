#include "textcodec.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <type_traits>

#include "gobjectptr.h"
#include "textlimit.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Code points of Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined keep their C1 control code points, as web browsers read them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& Out, char32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | Code >> 6);
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | Code >> 12);
    Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | Code >> 18);
    Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
    Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

// Unit I of Width bytes, in either byte order.
char32_t UnitAt(std::string_view Bytes, std::size_t I, std::size_t Width, bool BigEndian) {
  char32_t Unit = 0;
  for (std::size_t B = 0; B < Width; ++B) {
    const auto Byte =
        static_cast<unsigned char>(Bytes[I * Width + (BigEndian ? B : Width - 1 - B)]);
    Unit = Unit << 8 | Byte;
  }
  return Unit;
}

// UTF-16 or UTF-32 (Width 2 or 4); what does not encode a character becomes U+FFFD.
std::string FromUtf16Or32(std::string_view Bytes, std::size_t Width, bool BigEndian) {
  std::string Out;
  const std::size_t Count = Bytes.size() / Width;
  for (std::size_t I = 0; I < Count; ++I) {
    char32_t Code = UnitAt(Bytes, I, Width, BigEndian);
    if (Width == 2 && Code >= 0xD800 && Code < 0xDC00 && I + 1 < Count) {
      const char32_t Low = UnitAt(Bytes, I + 1, Width, BigEndian);
      if (Low >= 0xDC00 && Low < 0xE000) {
        Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
        ++I;
      }
    }
    AppendUtf8(Out, (Code >= 0xD800 && Code < 0xE000) || Code > 0x10FFFF ? Replacement : Code);
  }
  if (Bytes.size() % Width != 0) AppendUtf8(Out, Replacement);
  return Out;
}

// How a document in UTF-16 or UTF-32 can begin, and in which of them that tells.
struct TUnicodeStart {
  std::string_view Bytes;
  std::size_t Width;
  bool BigEndian;
};

// A byte-order mark, dropped. UTF-32LE's begins with UTF-16LE's, so it is tried first.
constexpr TUnicodeStart Marks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), 4, false},
    {std::string_view("\0\0\xFE\xFF", 4), 4, true},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
};
// Without a mark or a declared charset, a first character "<", kept: XML detects an
// undeclared encoding so.
constexpr TUnicodeStart FirstLessThans[] = {
    {std::string_view("<\0\0\0", 4), 4, false},
    {std::string_view("\0\0\0<", 4), 4, true},
    {std::string_view("<\0", 2), 2, false},
    {std::string_view("\0<", 2), 2, true},
};

template <std::size_t N>
std::optional<std::string> FromUnicodeStart(std::string_view Bytes,
                                            const TUnicodeStart (&Starts)[N], bool DropStart) {
  for (const TUnicodeStart& Start : Starts) {
    if (Bytes.substr(0, Start.Bytes.size()) == Start.Bytes) {
      return FromUtf16Or32(Bytes.substr(DropStart ? Start.Bytes.size() : 0), Start.Width,
                           Start.BigEndian);
    }
  }
  return std::nullopt;
}

std::string FromWindows1252(std::string_view Bytes) {
  std::string Out;
  Out.reserve(Bytes.size() * 2);
  for (char Byte : Bytes) {
    const auto Code = static_cast<unsigned char>(Byte);
    AppendUtf8(Out, Code >= 0x80 && Code < 0xA0 ? Cp1252High[Code - 0x80] : Code);
  }
  return Out;
}

// GLib stops at a NUL byte; it is valid UTF-8 all the same, so carry on past it.
bool IsUtf8(std::string_view Bytes) {
  const gchar* End = nullptr;
  while (!g_utf8_validate_len(Bytes.data(), Bytes.size(), &End)) {
    if (End == Bytes.data() + Bytes.size() || *End != '\0') return false;
    Bytes.remove_prefix(static_cast<std::size_t>(End - Bytes.data()) + 1);
  }
  return true;
}

// Drops a leading byte-order mark and replaces NUL bytes, which GTK's text widgets
// cannot hold, with U+FFFD.
std::string Tidied(std::string_view Text) {
  if (Text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    Text.remove_prefix(ByteOrderMark.size());
  std::string Out;
  Out.reserve(Text.size());
  for (char C : Text) {
    if (C == '\0') {
      Out += "\xEF\xBF\xBD";
    } else {
      Out += C;
    }
  }
  return Out;
}

// Without spaces and tabs around it.
std::string_view Trimmed(std::string_view Text) {
  const std::size_t First = Text.find_first_not_of(" \t");
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// A parameter's value: a token as it is, or a quoted string without its quotes and with
// its backslash escapes resolved.
std::string Unquoted(std::string_view Value) {
  if (Value.size() < 2 || Value.front() != '"' || Value.back() != '"') return std::string(Value);
  std::string Out;
  for (std::size_t I = 1; I + 1 < Value.size(); ++I) {
    if (Value[I] == '\\' && I + 2 < Value.size()) ++I;
    Out += Value[I];
  }
  return Out;
}

}  // namespace

std::string DecodeText(std::string_view Bytes, const std::string& Charset) {
  if (const std::optional<std::string> Unicode = FromUnicodeStart(Bytes, Marks, true)) {
    return Tidied(*Unicode);
  }
  const bool Utf8Marked = Bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark;
  if (Utf8Marked) Bytes.remove_prefix(ByteOrderMark.size());
  if (!Charset.empty() && !Utf8Marked) {
    gsize Written = 0;
    const TGCharPtr Converted(g_convert(Bytes.data(), static_cast<gssize>(Bytes.size()), "UTF-8",
                                        Charset.c_str(), nullptr, &Written, nullptr));
    if (Converted && IsUtf8({Converted.get(), Written})) {
      return Tidied({Converted.get(), Written});
    }
  }
  if (Charset.empty() && !Utf8Marked) {
    if (const std::optional<std::string> Unicode = FromUnicodeStart(Bytes, FirstLessThans, false)) {
      return Tidied(*Unicode);
    }
  }
  return IsUtf8(Bytes) ? Tidied(Bytes) : Tidied(FromWindows1252(Bytes));
}

std::string CharsetOfContentType(std::string_view ContentType) {
  // Parameters follow the media type, each after a ";" that is not inside quotes.
  std::size_t Start = 0;
  bool Quoted = false;
  bool Escaped = false;
  for (std::size_t I = 0; I <= ContentType.size(); ++I) {
    const char C = I < ContentType.size() ? ContentType[I] : ';';
    if (Quoted) {
      Quoted = Escaped || C != '"';
      Escaped = !Escaped && C == '\\';
      continue;
    }
    if (C == '"') Quoted = true;
    if (C != ';') continue;
    if (Start > 0) {
      std::string_view Parameter = ContentType.substr(Start, I - Start);
      const std::size_t Equals = Parameter.find('=');
      if (Equals != std::string_view::npos &&
          g_ascii_strcasecmp(std::string(Trimmed(Parameter.substr(0, Equals))).c_str(),
                             "charset") == 0) {
        return Unquoted(Trimmed(Parameter.substr(Equals + 1)));
      }
    }
    Start = I + 1;
  }
  return {};
}

std::string TextInCharset(const std::string& Text, const char* Charset) {
  // An unknown charset gives -1, which is no converter to close.
  const GIConv Opened = g_iconv_open(Charset, "UTF-8");
  const bool Known = Opened != reinterpret_cast<GIConv>(-1);
  const TOwned<std::remove_pointer_t<GIConv>, g_iconv_close> Converter(Known ? Opened : nullptr);
  std::string Out;
  // One character at a time: what the charset cannot hold, and what it holds as a byte
  // that 8-bit terminals take for a C1 control (0x9B starts a control sequence), becomes
  // an escape.
  for (const char* P = Text.c_str(); *P; P = g_utf8_next_char(P)) {
    const gunichar Char = g_utf8_get_char(P);
    if (Char < 0x80) {
      Out += static_cast<char>(Char);
      continue;
    }
    gsize Written = 0;
    const TGCharPtr Converted(Known ? g_convert_with_iconv(P, g_utf8_skip[static_cast<guchar>(*P)],
                                                           Converter.get(), nullptr, &Written,
                                                           nullptr)
                                    : nullptr);
    const auto IsC1 = [](char Byte) {
      return static_cast<guchar>(Byte) >= 0x80 && static_cast<guchar>(Byte) <= 0x9F;
    };
    if (Converted && std::none_of(Converted.get(), Converted.get() + Written, IsC1)) {
      Out.append(Converted.get(), Written);
    } else {
      char Escape[16];
      std::snprintf(Escape, sizeof Escape, Char < 0x10000 ? "\\u%04X" : "\\U%08X", Char);
      Out += Escape;
    }
  }
  return Out;
}

std::string LocaleText(const std::string& Text) {
  const char* Charset = nullptr;
  if (g_get_charset(&Charset)) return Text;
  return TextInCharset(Text, Charset);
}

std::string DisplayFileName(const std::string& Path) {
  // A message names a file before it says what is wrong with it: a long path must leave
  // the reason room within a line's limit.
  return MiddleShortenedPath(TGCharPtr(g_filename_display_name(Path.c_str())).get(), 200);
}
