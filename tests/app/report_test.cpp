// The error report: its icon, its buttons and its size.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "endtoend.h"
#include "gobjectptr.h"

namespace {

TEST_F(EndToEnd, ErrorsReachTheReportWhichEndsTheProgram) {
  // jorvUpdate's own icon in every size a window's icon is shown at, its 32 pixels as they
  // were drawn: not the toolkit's error icon.
  const TGObjectPtr<GdkPixbuf> Drawn(gdk_pixbuf_new_from_file(ICON_32_PATH, nullptr));
  ASSERT_TRUE(Drawn && gdk_pixbuf_get_has_alpha(Drawn.get()));
  std::vector<long> Pixels;
  for (int Line = 0; Line < 32; ++Line) {
    const guchar* Row =
        gdk_pixbuf_get_pixels(Drawn.get()) + Line * gdk_pixbuf_get_rowstride(Drawn.get());
    for (int Column = 0; Column < 32; ++Column) {
      const guchar* Pixel = Row + 4 * Column;
      // A transparent pixel has no colour.
      if (Pixel[3] == 0) {
        Pixels.push_back(0);
        continue;
      }
      Pixels.push_back(long(Pixel[3]) << 24 | long(Pixel[0]) << 16 | long(Pixel[1]) << 8 |
                       Pixel[2]);
    }
  }

  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteFile(Dir / "app/broken.png", "not a picture");
  const struct {
    const char* What;
    bool Config;
    const char* Icon;
    int Code;  // the server's status code
    std::vector<const char*> Keys;
  } Cases[] = {
      {"missing configuration, Escape", false, "", 200, {"Escape"}},
      {"icon that is not a picture, Escape", true, "broken.png", 200, {"Escape"}},
      {"404, Cancel", true, "", 404, {"Alt_L", "c"}},
      {"404, OK", true, "", 404, {"Return"}},
  };
  for (const auto& Case : Cases) {
    ReplyStatus = Case.Code;
    std::filesystem::remove(Dir / "app/jorvUpdateConfig.xml");
    if (Case.Config) WriteConfig("1.0.0.10", Server.Url("/check"), Case.Icon);
    const auto Program = Start();
    const Window Report = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Report, 0u) << Case.What << ": " << Program->Errors();
    EXPECT_EQ(X->Title(Report), "jorvUpdate") << Case.What;
    // Found again in the taskbar, by jorvUpdate's icon, once another window covers it.
    EXPECT_FALSE(HasState(Report, "_NET_WM_STATE_SKIP_TASKBAR")) << Case.What;
    EXPECT_FALSE(HasState(Report, "_NET_WM_STATE_ABOVE")) << Case.What;
    auto Icon = IconImages(Report);
    std::vector<long> Widths;
    for (const auto& Each : Icon)
      Widths.push_back(Each.first);
    EXPECT_EQ(Widths, (std::vector<long>{16, 24, 32, 48, 64, 128})) << Case.What;
    EXPECT_TRUE(Icon[32] == Pixels) << Case.What;
    X->Focus(Report);
    X->PressKeys(Case.Keys);
    EXPECT_EQ(Program->Wait(), 0) << Case.What << ": " << Program->Errors();
  }
  // The frame's close control on the report ends the program too; a long word in the
  // message wraps, so that the report and its buttons stay on the screen.
  WriteConfig("1.0.0.10", "http://127.0.0.1:1/" + std::string(400, 'a'));
  const auto Program = Start();
  const Window Report = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Report, 0u);
  EXPECT_LE(X->Geometry(Report).Width, X->ScreenSize().Width);
  X->Close(Report);
  EXPECT_EQ(Program->Wait(), 0);
}

}  // namespace
