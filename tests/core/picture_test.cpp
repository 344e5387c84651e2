// The check's reading of a configured icon: whole raster pictures of bounded size only,
// scaled down to what the window can show.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "picturefile.h"
#include "testutil.h"

namespace {

// A bitmap's header claiming Width x Height pixels, and a little data.
std::string BitmapHeader(std::uint32_t Width, std::uint32_t Height) {
  std::string Header = "BM";
  for (std::uint32_t Field : {0u, 0u, 54u, 40u, Width, Height})
    Header.append(reinterpret_cast<const char*>(&Field), 4);
  return Header + std::string("\x01\0\x18\0", 4) + std::string(24, '\0') +
         std::string(4096, '\x7f');
}

// A PNG chunk: its length, type, data and checksum.
std::string PngChunk(const std::string& Type, const std::string& Data) {
  std::string Chunk;
  const auto BigEndian = [&Chunk](std::uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
      Chunk += static_cast<char>(Value >> Shift & 0xFF);
  };
  BigEndian(static_cast<std::uint32_t>(Data.size()));
  const std::string Summed = Type + Data;
  Chunk += Summed;
  BigEndian(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(Summed.data()), static_cast<uInt>(Summed.size()))));
  return Chunk;
}

// A PNG of Width x Height pixels, each the bytes Pixel in the channels of ColourType (0
// grey, 2 RGB, 4 grey and alpha, 6 RGBA), 8 bits each; with Interlaced, in Adam7's seven
// passes of rows, each narrower than the picture. gdk-pixbuf writes RGB and RGBA alone,
// and no interlaced PNG, so these are put together here.
std::string PngOfRows(std::uint32_t Width, std::uint32_t Height, char ColourType, bool Interlaced,
                      const std::string& Rows);

std::string MadePng(std::uint32_t Width, std::uint32_t Height, char ColourType,
                    const std::string& Pixel, bool Interlaced = false) {
  struct TPass {
    std::uint32_t X, Y, StepX, StepY;
  };
  const std::vector<TPass> Passes =
      Interlaced ? std::vector<TPass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<TPass>{{0, 0, 1, 1}};
  std::string Rows;
  for (const auto& Pass : Passes) {
    const std::uint32_t Columns =
        Width > Pass.X ? (Width - Pass.X + Pass.StepX - 1) / Pass.StepX : 0;
    const std::uint32_t Lines =
        Height > Pass.Y ? (Height - Pass.Y + Pass.StepY - 1) / Pass.StepY : 0;
    if (Columns == 0) continue;
    for (std::uint32_t Line = 0; Line < Lines; ++Line) {
      Rows += '\0';  // no filter
      for (std::uint32_t Column = 0; Column < Columns; ++Column)
        Rows += Pixel;
    }
  }
  return PngOfRows(Width, Height, ColourType, Interlaced, Rows);
}

// A PNG whose image data, decompressed, is Rows, whatever its header says.
std::string PngOfRows(std::uint32_t Width, std::uint32_t Height, char ColourType, bool Interlaced,
                      const std::string& Rows) {
  std::string Header;
  for (const std::uint32_t Side : {Width, Height})
    for (int Shift = 24; Shift >= 0; Shift -= 8)
      Header += static_cast<char>(Side >> Shift & 0xFF);
  Header += std::string{'\x08', ColourType, '\0', '\0', Interlaced ? '\x01' : '\0'};
  std::vector<Bytef> Packed(compressBound(static_cast<uLong>(Rows.size())));
  uLongf PackedSize = Packed.size();
  compress(Packed.data(), &PackedSize, reinterpret_cast<const Bytef*>(Rows.data()),
           static_cast<uLong>(Rows.size()));
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Header) +
         PngChunk("IDAT", std::string(reinterpret_cast<const char*>(Packed.data()), PackedSize)) +
         PngChunk("IEND", "");
}

// A JPEG whose one scan is repeated Times, as a progressive JPEG repeats its scans.
std::string RepeatedScans(const std::string& Jpeg, int Times) {
  const std::size_t Scan = Jpeg.find("\xFF\xDA");
  const std::size_t End = Jpeg.rfind("\xFF\xD9");
  std::string Repeated = Jpeg.substr(0, Scan);
  for (int Each = 0; Each < Times; ++Each)
    Repeated += Jpeg.substr(Scan, End - Scan);
  return Repeated + "\xFF\xD9";
}

// Each row is an icon file that once gave a wrong picture, took hours or gigabytes.
TEST(PictureFile, ReadsOnlyWholeRasterPicturesOfBoundedSize) {
  TTempDir Dir;
  const std::string Png = PngFile(48, 48);
  // The smallest GIF: gdk-pixbuf writes none.
  const std::string Gif(
      "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02"
      "D\x01\0;",
      35);
  const struct {
    const char* Fault;
    const char* Name;
    std::string Contents;
    std::string Error;  // a part of it; empty when the picture is read
    int Width = 48;     // when read
    int Height = 48;
  } Cases[] = {
      {"a PNG", "icon.png", Png, ""},
      {"a JPEG", "icon.jpg", PngFile(48, 48, "jpeg"), ""},
      {"a BMP", "icon.bmp", PngFile(48, 48, "bmp"), ""},
      {"an ICO", "icon.ico", PngFile(48, 48, "ico"), ""},
      {"a GIF", "icon.gif", Gif, "", 1, 1},
      {"an interlaced PNG", "interlaced.png", MadePng(37, 23, 2, "\x5B\x3F\x8C", true), "", 37, 23},
      {"a grey PNG with transparency", "grey.png", MadePng(5, 3, 4, "\x80\x40"), "", 5, 3},
      // It starts as a cursor file with no image would.
      {"a true-colour TGA without an ID", "icon.tga",
       std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x18\0", 18) +
           std::string(2 * 3 * 3, '\x7f'),
       "", 2, 3},
      {"a common export size, read as large as the window shows it", "large.png",
       PngFile(1024, 512), "", 256, 128},
      {"a large JPEG, decoded at a fraction of its size", "large.jpg", PngFile(2000, 1000, "jpeg"),
       "", 256, 128},
      {"at the bound", "wide.png", PngFile(4096, 1), "", 256, 1},
      {"one pixel over the bound", "over.png", PngFile(4097, 1),
       "is 4097x1 pixels, larger than 4096x4096"},
      {"20000x20000 pixels: 1.2 GB decoded", "huge.bmp", BitmapHeader(20'000, 20'000),
       "is 20000x20000 pixels, larger than 4096x4096"},
      {"the other side over the bound", "tall.bmp", BitmapHeader(1, 20'000),
       "is 1x20000 pixels, larger than 4096x4096"},
      {"cut in half: shown as a grey box", "cut.png", Png.substr(0, Png.size() / 2),
       "the file ends before the picture does"},
      {"damaged image data", "damaged.png", PatchedPng(Png, "IDAT", 1, std::string(1, '\0')),
       "its image data is damaged (incorrect header check)"},
      {"image data for half its rows", "tall.png",
       PatchedPng(Png, "IHDR", 4, std::string("\0\0\0\x60", 4)),
       "the file ends before the picture does"},
      {"a pixel's image data that inflates to 16 MiB: seconds of work", "bomb.png",
       PngOfRows(1, 1, 2, false, std::string(16 << 20, '\0')),
       "its image data is damaged (it inflates past the 4 bytes of its rows)"},
      {"one scan of a JPEG repeated past any progressive JPEG's", "scans.jpg",
       RepeatedScans(PngFile(48, 48, "jpeg"), 101),
       "it has more than 100 scans, each decoded over the whole picture"},
      // Cut short, each is as damaged as a PNG cut short, not a grey box.
      {"a BMP cut short", "cut.bmp", BitmapHeader(48, 48).substr(0, 54 + 48 * 3 * 10),
       "the file ends before the picture does"},
      {"a binary PNM cut short", "cut.ppm",
       "P6\n# a comment\n48 48\n255\n" + std::string(48 * 3 * 10, '\x7f'),
       "the file ends before the picture does"},
      {"a TGA cut short", "cut.tga",
       std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x30\0\x30\0\x18\0", 18) +
           std::string(48 * 3 * 10, '\x7f'),
       "the file ends before the picture does"},
      {"a whole binary PNM", "whole.ppm", "P6\n48 48\n255\n" + std::string(48 * 48 * 3, '\x7f'),
       ""},
      {"a PNM over the bound", "huge.ppm", "P6\n5000 5000\n255\n" + std::string(4096, '\x7f'),
       "is 5000x5000 pixels, larger than 4096x4096"},
      {"a TGA over the bound", "huge.tga",
       std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x88\x13\x88\x13\x18\0", 18) +
           std::string(4096, '\x7f'),
       "is 5000x5000 pixels, larger than 4096x4096"},
      {"a vector picture: work without bound", "icon.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
       "is not a raster picture"},
      {"not a picture", "broken.png", "not a picture", "is not a raster picture"},
  };
  for (const auto& Case : Cases) {
    const std::string Path = Dir / Case.Name;
    WriteFile(Path, Case.Contents);
    try {
      const TPicture Read = ReadPictureFile(Path);
      EXPECT_EQ(Case.Error, "") << Case.Fault;
      EXPECT_EQ(Read.Width, Case.Width) << Case.Fault;
      EXPECT_EQ(Read.Height, Case.Height) << Case.Fault;
      EXPECT_EQ(Read.Rgba.size(), std::size_t(Read.Width) * std::size_t(Read.Height) * 4u)
          << Case.Fault;
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Error), std::string::npos)
          << Case.Fault << ": " << Error.what();
      EXPECT_FALSE(Case.Error.empty()) << Case.Fault << ": " << Error.what();
    }
  }
  // A few bytes made a gigabyte with truncate: refused unread.
  WriteFile(Dir / "sparse.bmp", BitmapHeader(48, 48));
  std::filesystem::resize_file(Dir / "sparse.bmp", std::uintmax_t{1} << 30);
  EXPECT_NE(ErrorOf([&] {
              ReadPictureFile(Dir / "sparse.bmp");
            }).find("it is larger than 65 MiB, more than a picture of 4096x4096 pixels takes"),
            std::string::npos);
}

// The colour as drawn, opaque where the file has no transparency.
TEST(PictureFile, GivesEachPixelItsColour) {
  TTempDir Dir;
  WriteFile(Dir / "icon.png", PngFile(2, 2));
  const TPicture Read = ReadPictureFile(Dir / "icon.png");
  EXPECT_EQ(Read.Rgba, (std::vector<std::uint8_t>{0x5B, 0x3F, 0x8C, 0xFF, 0x5B, 0x3F, 0x8C, 0xFF,
                                                  0x5B, 0x3F, 0x8C, 0xFF, 0x5B, 0x3F, 0x8C, 0xFF}));
  const struct {
    const char* What;
    std::string Png;
    std::vector<std::uint8_t> Rgba;
  } Translucent[] = {
      {"RGBA", MadePng(1, 1, 6, "\x5B\x3F\x8C\x80"), {0x5B, 0x3F, 0x8C, 0x80}},
      {"grey and alpha", MadePng(1, 1, 4, "\x80\x40"), {0x80, 0x80, 0x80, 0x40}},
  };
  for (const auto& Case : Translucent) {
    WriteFile(Dir / "translucent.png", Case.Png);
    EXPECT_EQ(ReadPictureFile(Dir / "translucent.png").Rgba, Case.Rgba) << Case.What;
  }
}

}  // namespace
