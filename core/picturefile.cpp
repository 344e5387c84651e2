#include "picturefile.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "filedescriptor.h"
#include "gobjectptr.h"
#include "jpegcheck.h"
#include "outptr.h"
#include "picturekind.h"
#include "picturelength.h"
#include "pixbuflibrary.h"
#include "pngcheck.h"
#include "regularfile.h"
#include "textcodec.h"

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;
// What a picture of the largest size takes at four bytes a pixel, and a mebibyte more for
// what else a file holds: nothing larger is read.
constexpr std::uint64_t MaxFileSize =
    std::uint64_t{MaxPictureSide} * MaxPictureSide * 4 + (std::uint64_t{1} << 20);
// Enough for every format's marks (see RasterFormatOf).
constexpr std::size_t HeadSize = 16;

// Up to Size bytes, fewer only at the end of the file.
std::size_t ReadUpTo(int File, char* Into, std::size_t Size) {
  std::size_t Filled = 0;
  while (Filled < Size) {
    const ssize_t Read = read(File, Into + Filled, Size - Filled);
    if (Read < 0 && errno == EINTR) continue;
    if (Read < 0) throw std::runtime_error(ErrnoText(errno));
    if (Read == 0) break;
    Filled += static_cast<std::size_t>(Read);
  }
  return Filled;
}

// The decoders' warnings about a file (gdk-pixbuf's "Bug! loader … didn't set an error on
// failure" among them) would reach the desktop session's log: while it lives, they are
// dropped, as the refusal says what is wrong with the file.
class TDecoderWarningsDropped {
 public:
  TDecoderWarningsDropped()
      : FHandler(g_log_set_handler(
            Domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) noexcept {}, nullptr)) {}
  TDecoderWarningsDropped(const TDecoderWarningsDropped&) = delete;
  TDecoderWarningsDropped& operator=(const TDecoderWarningsDropped&) = delete;
  ~TDecoderWarningsDropped() { g_log_remove_handler(Domain, FHandler); }

 private:
  static constexpr const char* Domain = "GdkPixbuf";
  const guint FHandler;
};

// What the decoder said of the picture's size.
struct TSizing {
  const TPixbufLibrary& Pixbuf;
  int Width = 0;
  int Height = 0;
  bool TooLarge = false;
};

void SizePrepared(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer Data) noexcept {
  auto& Sizing = *static_cast<TSizing*>(Data);
  Sizing.Width = Width;
  Sizing.Height = Height;
  if (Width > MaxPictureSide || Height > MaxPictureSide) {
    Sizing.TooLarge = true;
    // A size of nothing tells the decoder to stop before it takes the memory.
    Sizing.Pixbuf.LoaderSetSize(Loader, 0, 0);
    return;
  }
  const int Larger = std::max(Width, Height);
  if (Larger <= ReadPictureSide) return;
  const auto Scaled = [&](int Side) {
    return std::max(1,
                    static_cast<int>((std::int64_t{Side} * ReadPictureSide + Larger / 2) / Larger));
  };
  Sizing.Pixbuf.LoaderSetSize(Loader, Scaled(Width), Scaled(Height));
}

// A decoder of one format, closed and released on every path: the library complains of
// one released before it was closed.
class TLoader {
 public:
  TLoader(const TPixbufLibrary& Pixbuf, const char* Format) : FPixbuf(Pixbuf) {
    TErrorPtr Error;
    FLoader = FPixbuf.LoaderNewWithType(Format, OutPtr(Error));
    if (!FLoader) throw std::runtime_error(Error ? Error->message : "no decoder for it");
  }
  TLoader(const TLoader&) = delete;
  TLoader& operator=(const TLoader&) = delete;
  ~TLoader() {
    if (!FClosed) FPixbuf.LoaderClose(FLoader, nullptr);
    FPixbuf.ObjectUnref(FLoader);
  }

  GdkPixbufLoader* Get() const { return FLoader; }
  // False, with the decoder's reason in Error, when the bytes are no picture of its format.
  bool Write(std::string_view Bytes, TErrorPtr& Error) {
    return FPixbuf.LoaderWrite(FLoader, reinterpret_cast<const guchar*>(Bytes.data()), Bytes.size(),
                               OutPtr(Error));
  }
  bool Close(TErrorPtr& Error) {
    FClosed = true;
    return FPixbuf.LoaderClose(FLoader, OutPtr(Error));
  }

 private:
  const TPixbufLibrary& FPixbuf;
  GdkPixbufLoader* FLoader = nullptr;
  bool FClosed = false;
};

TPicture Rgba(const TPixbufLibrary& Pixbuf, GdkPixbuf* Decoded) {
  TPicture Picture;
  Picture.Width = Pixbuf.GetWidth(Decoded);
  Picture.Height = Pixbuf.GetHeight(Decoded);
  const int Channels = Pixbuf.GetNChannels(Decoded);
  const auto Stride = static_cast<std::size_t>(Pixbuf.GetRowstride(Decoded));
  const guint8* Pixels = Pixbuf.ReadPixels(Decoded);
  const auto Width = static_cast<std::size_t>(Picture.Width);
  const auto Height = static_cast<std::size_t>(Picture.Height);
  Picture.Rgba.resize(Width * Height * 4);
  std::uint8_t* Into = Picture.Rgba.data();
  for (std::size_t Row = 0; Row < Height; ++Row) {
    const guint8* From = Pixels + Row * Stride;
    for (std::size_t Column = 0; Column < Width; ++Column, From += Channels, Into += 4) {
      Into[0] = From[0];
      Into[1] = From[1];
      Into[2] = From[2];
      Into[3] = Channels == 4 ? From[3] : 255;
    }
  }
  return Picture;
}

}  // namespace

TPicture ReadPictureFile(const std::string& Path) {
  const std::string Shown = "\"" + DisplayFileName(Path) + "\"";
  const auto Failure = [&](const std::string& Why) {
    return std::runtime_error("Cannot load the picture " + Shown + ": " + Why);
  };
  // Not blocked by a pipe in the picture's place.
  const TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (File.Get() < 0) throw Failure(ErrnoText(errno));
  // The configuration names it, but another user must not have put it in its place.
  struct stat Status {};
  if (fstat(File.Get(), &Status) != 0) throw Failure(ErrnoText(errno));
  if (const std::string Foreign = ForeignFileReason(Status); !Foreign.empty())
    throw Failure(Foreign);
  const std::string TooLarge = "it is larger than " + std::to_string(MaxFileSize >> 20) +
                               " MiB, more than a picture of " + std::to_string(MaxPictureSide) +
                               "x" + std::to_string(MaxPictureSide) + " pixels takes";
  if (static_cast<std::uint64_t>(Status.st_size) > MaxFileSize) throw Failure(TooLarge);
  std::vector<char> Buffer(ChunkSize);
  std::size_t Filled = 0;
  try {
    Filled = ReadUpTo(File.Get(), Buffer.data(), HeadSize);
  } catch (const std::runtime_error& Error) {
    throw Failure(Error.what());
  }
  const char* Format = RasterFormatOf(std::string_view(Buffer.data(), Filled));
  if (!Format) {
    throw std::runtime_error("Cannot load the picture: " + Shown +
                             " is not a raster picture; only PNG, JPEG, GIF, BMP, ICO and the "
                             "like are read");
  }
  const TPixbufLibrary& Pixbuf = PixbufLibrary();
  std::optional<TLoader> Loader;
  try {
    Loader.emplace(Pixbuf, Format);
  } catch (const std::runtime_error& Error) {
    throw Failure(Error.what());
  }
  TSizing Sizing{Pixbuf};
  Pixbuf.SignalConnectData(Loader->Get(), "size-prepared", G_CALLBACK(SizePrepared), &Sizing,
                           nullptr, GConnectFlags(0));
  const bool Png = std::string_view(Format) == "png";
  const bool Jpeg = std::string_view(Format) == "jpeg";
  // Each sees the bytes before the decoder does, and may stop it.
  TPngCheck PngCheck;
  TJpegCheck JpegCheck;
  const TDecoderWarningsDropped Dropped;
  // Enough for any header DeclaredLength reads.
  constexpr std::size_t StartSize = 4096;
  std::string Start;
  TErrorPtr Error;
  bool Decoded = true;
  std::uint64_t Total = Filled;
  while (Filled > 0 && Decoded && !Sizing.TooLarge) {
    const std::string_view Bytes(Buffer.data(), Filled);
    if (Start.size() < StartSize) Start.append(Bytes.substr(0, StartSize - Start.size()));
    if (Png) PngCheck.Feed(Bytes);
    if (Jpeg) JpegCheck.Feed(Bytes);
    if (PngCheck.Damaged()) throw Failure(PngCheck.Fault());
    if (const std::string Fault = JpegCheck.Fault(); !Fault.empty()) throw Failure(Fault);
    Decoded = Loader->Write(Bytes, Error);
    try {
      Filled = ReadUpTo(File.Get(), Buffer.data(), Buffer.size());
    } catch (const std::runtime_error& Failed) {
      throw Failure(Failed.what());
    }
    // It may have grown since it was measured.
    Total += Filled;
    if (Total > MaxFileSize) throw Failure(TooLarge);
  }
  const std::optional<std::uint64_t> Length = DeclaredLength(Format, Start);
  // Read to its end (no decoder stopped first), it is shorter than its header says.
  if (Filled == 0 && !Sizing.TooLarge && Length && Total < *Length)
    throw Failure("the file ends before the picture does");
  if (Decoded && !Sizing.TooLarge) Decoded = Loader->Close(Error);
  if (Sizing.TooLarge) {
    const std::string Side = std::to_string(MaxPictureSide);
    throw std::runtime_error("Cannot load the picture: " + Shown + " is " +
                             std::to_string(Sizing.Width) + "x" + std::to_string(Sizing.Height) +
                             " pixels, larger than " + Side + "x" + Side);
  }
  if (!Decoded) throw Failure(Error ? Error->message : "it is damaged");
  if (const std::string Fault = Png ? PngCheck.Fault() : ""; !Fault.empty()) throw Failure(Fault);
  GdkPixbuf* Picture = Pixbuf.LoaderGetPixbuf(Loader->Get());
  if (!Picture) throw Failure("it holds no picture");
  return Rgba(Pixbuf, Picture);
}
