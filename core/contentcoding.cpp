#include "contentcoding.h"

#include <brotli/decode.h>
#include <glib.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "freewith.h"

namespace {

const char* const Damaged = "the reply's compressed body is incomplete or damaged";

// A valid stream that would need more memory than a reply of 1 MiB deserves.
std::string WindowTooLarge(std::size_t MiB) {
  return "the reply's compressed body uses a compression window larger than " +
         std::to_string(MiB) + " MiB";
}

// Appends what a decoder wrote to Out, refusing more than MaxSize in all.
class TOutput {
 public:
  TOutput(std::string& Out, std::size_t MaxSize) : FOut(Out), FMaxSize(MaxSize) {}
  std::uint8_t* Chunk() { return FChunk; }
  static constexpr std::size_t ChunkSize = 64 * 1024;
  void Keep(std::size_t Written) {
    if (Written > FMaxSize - FOut.size()) {
      throw TContentError("reply too large (over " + std::to_string(FMaxSize >> 20) +
                          " MiB decoded)");
    }
    FOut.append(reinterpret_cast<const char*>(FChunk), Written);
  }

 private:
  std::string& FOut;
  std::size_t FMaxSize;
  std::uint8_t FChunk[ChunkSize];
};

// A zlib stream of the WindowBits zlib takes: 16 + 15 for gzip (any number of members,
// as RFC 1952 allows), 15 for zlib, -15 for a bare deflate stream.
std::string Inflate(std::string_view In, int WindowBits, std::size_t MaxSize) {
  std::string Out;
  auto Output = std::make_unique<TOutput>(Out, MaxSize);
  z_stream Stream{};
  if (inflateInit2(&Stream, WindowBits) != Z_OK) throw TContentError("not enough memory");
  const TOwned<z_stream, inflateEnd> Owner(&Stream);
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.data()));
  Stream.avail_in = static_cast<uInt>(In.size());
  for (;;) {
    Stream.next_out = Output->Chunk();
    Stream.avail_out = TOutput::ChunkSize;
    const int Result = inflate(&Stream, Z_NO_FLUSH);
    Output->Keep(TOutput::ChunkSize - Stream.avail_out);
    if (Result == Z_STREAM_END) {
      const bool Gzip = WindowBits > 15;
      if (Stream.avail_in == 0) return Out;
      // Another gzip member may follow; anything else after the end is damage.
      if (!Gzip || Stream.avail_in < 2 || Stream.next_in[0] != 0x1F || Stream.next_in[1] != 0x8B ||
          inflateReset(&Stream) != Z_OK) {
        throw TContentError(Damaged);
      }
    } else if (Result != Z_OK && !(Result == Z_BUF_ERROR && Stream.avail_out == 0)) {
      throw TContentError(Damaged);
    } else if (Stream.avail_in == 0 && Stream.avail_out != 0) {
      throw TContentError(Damaged);  // the input ended before the stream did
    }
  }
}

std::string FromDeflate(std::string_view In, std::size_t MaxSize) {
  // "deflate" means a zlib stream, yet some servers send it bare; a zlib header is
  // recognisable by its check bits.
  const bool Zlib =
      In.size() >= 2 && (static_cast<unsigned char>(In[0]) & 0x0F) == 8 &&
      ((static_cast<unsigned char>(In[0]) << 8) | static_cast<unsigned char>(In[1])) % 31 == 0;
  return Inflate(In, Zlib ? MAX_WBITS : -MAX_WBITS, MaxSize);
}

std::string FromBrotli(std::string_view In, std::size_t MaxSize) {
  std::string Out;
  auto Output = std::make_unique<TOutput>(Out, MaxSize);
  const TOwned<BrotliDecoderState, BrotliDecoderDestroyInstance> State(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!State) throw TContentError("not enough memory");
  const auto* Next = reinterpret_cast<const std::uint8_t*>(In.data());
  std::size_t Left = In.size();
  for (;;) {
    std::uint8_t* Chunk = Output->Chunk();
    std::size_t Room = TOutput::ChunkSize;
    const BrotliDecoderResult Result =
        BrotliDecoderDecompressStream(State.get(), &Left, &Next, &Room, &Chunk, nullptr);
    Output->Keep(TOutput::ChunkSize - Room);
    if (Result == BROTLI_DECODER_RESULT_SUCCESS && Left == 0) return Out;
    // Only a decoder asked for them reads streams beyond the format's 16 MiB window.
    if (Result == BROTLI_DECODER_RESULT_ERROR &&
        BrotliDecoderGetErrorCode(State.get()) == BROTLI_DECODER_ERROR_FORMAT_WINDOW_BITS) {
      throw TContentError(WindowTooLarge(16));
    }
    if (Result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) throw TContentError(Damaged);
  }
}

std::string FromZstd(std::string_view In, std::size_t MaxSize) {
  std::string Out;
  auto Output = std::make_unique<TOutput>(Out, MaxSize);
  const TOwned<ZSTD_DCtx, ZSTD_freeDCtx> Context(ZSTD_createDCtx());
  if (!Context) throw TContentError("not enough memory");
  // RFC 9659: a "zstd" content coding keeps its window within 8 MiB, and the decoder
  // allocates what a frame declares.
  constexpr int WindowLogMax = 23;
  ZSTD_DCtx_setParameter(Context.get(), ZSTD_d_windowLogMax, WindowLogMax);
  ZSTD_inBuffer Input{In.data(), In.size(), 0};
  for (;;) {
    ZSTD_outBuffer Chunk{Output->Chunk(), TOutput::ChunkSize, 0};
    // 0 once a frame is whole; frames may follow one another.
    const std::size_t Unfinished = ZSTD_decompressStream(Context.get(), &Chunk, &Input);
    if (ZSTD_isError(Unfinished)) {
      if (ZSTD_getErrorCode(Unfinished) == ZSTD_error_frameParameter_windowTooLarge)
        throw TContentError(WindowTooLarge(std::size_t{1} << (WindowLogMax - 20)));
      throw TContentError(Damaged);
    }
    Output->Keep(Chunk.pos);
    if (Input.pos == Input.size) {
      if (Unfinished == 0) return Out;
      if (Chunk.pos < Chunk.size) throw TContentError(Damaged);  // cut short
    }
  }
}

// The codings of a Content-Encoding value, in lower case, in the order applied.
std::vector<std::string> Codings(std::string_view Encodings) {
  std::vector<std::string> List;
  while (!Encodings.empty()) {
    const std::size_t Comma = std::min(Encodings.find(','), Encodings.size());
    std::string Coding;
    for (char C : Encodings.substr(0, Comma)) {
      if (C != ' ' && C != '\t') Coding += g_ascii_tolower(C);
    }
    if (!Coding.empty()) List.push_back(Coding);
    Encodings.remove_prefix(std::min(Comma + 1, Encodings.size()));
  }
  return List;
}

}  // namespace

std::string DecodeContent(std::string_view Body, std::string_view Encodings, std::size_t MaxSize) {
  const std::vector<std::string> Applied = Codings(Encodings);
  std::string Text(Body);
  for (auto Coding = Applied.rbegin(); Coding != Applied.rend(); ++Coding) {
    if (*Coding == "identity") continue;
    if (*Coding == "gzip" || *Coding == "x-gzip") {
      Text = Inflate(Text, 16 + MAX_WBITS, MaxSize);
    } else if (*Coding == "deflate") {
      Text = FromDeflate(Text, MaxSize);
    } else if (*Coding == "br") {
      Text = FromBrotli(Text, MaxSize);
    } else if (*Coding == "zstd") {
      Text = FromZstd(Text, MaxSize);
    } else {
      throw TContentError("the reply is compressed as \"" + *Coding +
                          "\", which is not understood");
    }
  }
  return Text;
}
