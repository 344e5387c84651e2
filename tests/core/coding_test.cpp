// Compressed reply bodies: each coding a server may apply is undone, and a stream that is
// damaged, cut short or followed by other bytes is an error, as is one that would grow
// past the bound.
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include "contentcoding.h"

namespace {

// Text compressed with zlib in the given format (16 + 15 bits: gzip; 15: zlib; -15: raw).
std::string Zlib(const std::string& Text, int WindowBits) {
  z_stream Stream{};
  deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY);
  std::string Out(deflateBound(&Stream, Text.size()), '\0');
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
  Stream.avail_in = static_cast<uInt>(Text.size());
  Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
  Stream.avail_out = static_cast<uInt>(Out.size());
  deflate(&Stream, Z_FINISH);
  Out.resize(Stream.total_out);
  deflateEnd(&Stream);
  return Out;
}

std::string Brotli(const std::string& Text) {
  std::string Out(BrotliEncoderMaxCompressedSize(Text.size()), '\0');
  std::size_t Size = Out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                        Text.size(), reinterpret_cast<const std::uint8_t*>(Text.data()), &Size,
                        reinterpret_cast<std::uint8_t*>(Out.data()));
  Out.resize(Size);
  return Out;
}

std::string Zstd(const std::string& Text) {
  std::string Out(ZSTD_compressBound(Text.size()), '\0');
  Out.resize(ZSTD_compress(Out.data(), Out.size(), Text.data(), Text.size(), 3));
  return Out;
}

std::string Half(const std::string& Bytes) {
  return Bytes.substr(0, Bytes.size() / 2);
}

TEST(ContentCoding, UndoesEachCodingAndRefusesDamage) {
  const std::string Text =
      "<AppVersAvailable>1.0.0.11</AppVersAvailable>\n" + std::string(300, 'x');
  const std::string Gzip = Zlib(Text, 16 + MAX_WBITS);
  const std::string Bomb = Zlib(std::string(3 << 20, '\0'), 16 + MAX_WBITS);
  const char* const Damaged = "incomplete or damaged";
  const struct {
    const char* What;
    const char* Encoding;
    std::string Body;
    std::string Text;   // when decoded
    std::string Error;  // otherwise, a part of the message
  } Cases[] = {
      {"gzip", "gzip", Gzip, Text, ""},
      {"gzip, by its old name", "X-Gzip", Gzip, Text, ""},
      {"gzip cut in half", "gzip", Half(Gzip), "", Damaged},
      {"gzip without its trailer", "gzip", Gzip.substr(0, Gzip.size() - 8), "", Damaged},
      {"gzip with bytes after it", "gzip", Gzip + "trailing", "", Damaged},
      {"gzip of two members", "gzip", Gzip + Gzip, Text + Text, ""},
      {"deflate, as zlib", "deflate", Zlib(Text, MAX_WBITS), Text, ""},
      {"deflate, bare", "deflate", Zlib(Text, -MAX_WBITS), Text, ""},
      {"deflate cut in half", "deflate", Half(Zlib(Text, MAX_WBITS)), "", Damaged},
      {"br", "br", Brotli(Text), Text, ""},
      {"br cut in half", "br", Half(Brotli(Text)), "", Damaged},
      {"zstd", "zstd", Zstd(Text), Text, ""},
      {"zstd of two frames", "zstd", Zstd(Text) + Zstd(Text), Text + Text, ""},
      {"zstd cut in half", "zstd", Half(Zstd(Text)), "", Damaged},
      {"two codings, in the order applied", "deflate, gzip", Zlib(Zlib(Text, MAX_WBITS), 31), Text,
       ""},
      {"none", " identity ", Text, Text, ""},
      {"an unknown coding", "compress", Text, "", "compressed as \"compress\""},
      {"a bomb: 3 MiB from 3 KiB", "gzip", Bomb, "", "reply too large"},
  };
  for (const auto& Case : Cases) {
    try {
      EXPECT_EQ(DecodeContent(Case.Body, Case.Encoding, 1 << 20), Case.Text) << Case.What;
      EXPECT_EQ(Case.Error, "") << Case.What;
    } catch (const TContentError& Error) {
      EXPECT_NE(Case.Error, "") << Case.What << ": " << Error.what();
      EXPECT_NE(std::string(Error.what()).find(Case.Error), std::string::npos)
          << Case.What << ": " << Error.what();
    }
  }
}

}  // namespace
