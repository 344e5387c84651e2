// The window's decoding of a configured icon: whole raster pictures of bounded size only.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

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
  } Cases[] = {
      {"a PNG", "icon.png", Png, ""},
      {"a JPEG", "icon.jpg", PngFile(48, 48, "jpeg"), ""},
      {"a BMP", "icon.bmp", PngFile(48, 48, "bmp"), ""},
      {"an ICO", "icon.ico", PngFile(48, 48, "ico"), ""},
      {"a GIF", "icon.gif", Gif, "", 1},
      {"a common export size refused", "large.png", PngFile(1024, 1024), "", 1024},
      {"one pixel over the bound", "over.png", PngFile(1025, 1), "is 1025x1 pixels"},
      {"20000x20000 pixels: 1.2 GB decoded", "huge.bmp", BitmapHeader(20'000, 20'000),
       "is 20000x20000 pixels, larger than 1024x1024"},
      {"one side over the bound", "wide.bmp", BitmapHeader(20'000, 1),
       "is 20000x1 pixels, larger than 1024x1024"},
      {"the other side over the bound", "tall.bmp", BitmapHeader(1, 20'000),
       "is 1x20000 pixels, larger than 1024x1024"},
      {"cut short: shown as a grey box", "cut.png", Png.substr(0, 100), "Read Error"},
      {"a vector picture: work without bound", "icon.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
       "is not a raster picture"},
      {"not a picture", "broken.png", "not a picture", "is not a raster picture"},
  };
  for (const auto& Case : Cases) {
    const std::string Path = Dir / Case.Name;
    WriteFile(Path, Case.Contents);
    try {
      const TGObjectPtr<GdkPixbuf> Read = ReadPictureFile(Path);
      EXPECT_EQ(Case.Error, "") << Case.Fault;
      EXPECT_EQ(gdk_pixbuf_get_width(Read.get()), Case.Width) << Case.Fault;
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Error), std::string::npos)
          << Case.Fault << ": " << Error.what();
      EXPECT_FALSE(Case.Error.empty()) << Case.Fault << ": " << Error.what();
    }
  }
}

}  // namespace
