#include "picturefile.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "outptr.h"
#include "picturekind.h"
#include "textcodec.h"

namespace {

// Formats whose decoding is bounded by the picture's size. A vector format such as SVG
// can ask for work without end in a few bytes (a filter of a hundred million octaves).
constexpr const char* RasterFormats[] = {"png", "jpeg", "gif", "bmp", "ico", "tiff",
                                         "pnm", "tga",  "xbm", "xpm", "webp"};

bool IsRaster(const gchar* Format) {
  return std::any_of(std::begin(RasterFormats), std::end(RasterFormats),
                     [&](const char* Raster) { return g_strcmp0(Format, Raster) == 0; });
}

}  // namespace

TGObjectPtr<GdkPixbuf> ReadPictureFile(const std::string& Path) {
  // The picture libraries load a decoder for whatever they are handed, the one for SVG
  // with a whole drawing stack: the first bytes are looked at first.
  RasterFormatOf(Path);
  const std::string Shown = "\"" + DisplayFileName(Path) + "\"";
  // The header tells the format and the size before anything is decoded: a huge picture
  // would take memory in proportion to its pixels, and the window shows only a few.
  gint Width = 0;
  gint Height = 0;
  if (GdkPixbufFormat* Format = gdk_pixbuf_get_file_info(Path.c_str(), &Width, &Height)) {
    const TGCharPtr Name(gdk_pixbuf_format_get_name(Format));
    if (!IsRaster(Name.get())) {
      throw std::runtime_error(
          "Cannot load the picture: " + Shown + " is in the " + Name.get() +
          " format; only raster pictures (PNG, JPEG, GIF, BMP, ICO…) are read");
    }
    if (Width > MaxPictureSide || Height > MaxPictureSide) {
      const std::string Side = std::to_string(MaxPictureSide);
      throw std::runtime_error("Cannot load the picture: " + Shown + " is " +
                               std::to_string(Width) + "x" + std::to_string(Height) +
                               " pixels, larger than " + Side + "x" + Side);
    }
  }
  // The whole-file readers report a picture cut short, which the incremental ones, and
  // so gdk_pixbuf_new_from_file_at_scale, fill with grey instead; some give the part
  // they read together with the error.
  TErrorPtr Error;
  TGObjectPtr<GdkPixbuf> Picture(gdk_pixbuf_new_from_file(Path.c_str(), OutPtr(Error)));
  if (Error) throw std::runtime_error(Error->message);
  if (!Picture) throw std::runtime_error("Cannot load the picture " + Shown);
  return Picture;
}
