// Compressed reply bodies: each coding a server may apply is undone, and a stream that is
// damaged, cut short or followed by other bytes is an error, as is one that would grow
// past the bound.
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

// Text compressed with brotli; with a window of more than 2^24 bytes, as a stream only a
// decoder that asks for large windows reads.
std::string Brotli(const std::string& Text, int WindowBits = BROTLI_DEFAULT_WINDOW) {
  BrotliEncoderState* State = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
  BrotliEncoderSetParameter(State, BROTLI_PARAM_LARGE_WINDOW, WindowBits > BROTLI_MAX_WINDOW_BITS);
  BrotliEncoderSetParameter(State, BROTLI_PARAM_LGWIN, static_cast<std::uint32_t>(WindowBits));
  std::string Out(BrotliEncoderMaxCompressedSize(Text.size()) + 16, '\0');
  std::size_t InLeft = Text.size();
  const auto* In = reinterpret_cast<const std::uint8_t*>(Text.data());
  std::size_t OutLeft = Out.size();
  auto* Next = reinterpret_cast<std::uint8_t*>(Out.data());
  BrotliEncoderCompressStream(State, BROTLI_OPERATION_FINISH, &InLeft, &In, &OutLeft, &Next,
                              nullptr);
  Out.resize(Out.size() - OutLeft);
  BrotliEncoderDestroyInstance(State);
  return Out;
}

// Text compressed with zstd, its frame declaring a window of 2^WindowLog bytes: the size
// is not known when the frame begins, so the window is not shrunk to fit it.
std::string Zstd(const std::string& Text, int WindowLog = 0) {
  ZSTD_CCtx* Context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(Context, ZSTD_c_windowLog, WindowLog);
  std::string Out(ZSTD_compressBound(Text.size()) + 64, '\0');
  ZSTD_outBuffer Output{Out.data(), Out.size(), 0};
  const std::size_t Half = Text.size() / 2;
  ZSTD_inBuffer First{Text.data(), Half, 0};
  ZSTD_compressStream2(Context, &Output, &First, ZSTD_e_continue);
  ZSTD_inBuffer Rest{Text.data() + Half, Text.size() - Half, 0};
  while (ZSTD_compressStream2(Context, &Output, &Rest, ZSTD_e_end) != 0) {
  }
  Out.resize(Output.pos);
  ZSTD_freeCCtx(Context);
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
      {"exactly the bound, decoded", "gzip", Zlib(std::string(1 << 20, 'a'), 31),
       std::string(1 << 20, 'a'), ""},
      {"one byte over the bound, decoded", "gzip", Zlib(std::string((1 << 20) + 1, 'a'), 31), "",
       "reply too large"},
      {"br with bytes after it", "br", Brotli(Text) + "x", "", Damaged},
      {"zstd with bytes after it", "zstd", Zstd(Text) + "x", "", Damaged},
      {"br with a 16 MiB window", "br", Brotli(Text, 24), Text, ""},
      {"br with a 32 MiB window", "br", Brotli(Text, 25), "",
       "uses a compression window larger than 16 MiB"},
      {"zstd with an 8 MiB window", "zstd", Zstd(Text, 23), Text, ""},
      {"zstd with a 16 MiB window", "zstd", Zstd(Text, 24), "",
       "uses a compression window larger than 8 MiB"},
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
