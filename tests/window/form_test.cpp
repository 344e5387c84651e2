// Runs the window's creation and update check in-process and reads what they wrote into
// the controls. The configuration is read beside the running executable, so each test
// stages a copy of this test program beside a configuration and runs itself there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "application.h"
#include "buildsettings.h"
#include "desktopchange.h"
#include "errordialog.h"
#include "exepath.h"
#include "freespot.h"
#include "gtkptr.h"
#include "linkbox.h"
#include "mainhttcptest.h"
#include "newsof.h"
#include "outptr.h"
#include "picturesizes.h"
#include "process.h"
#include "programicon.h"
#include "screenroom.h"
#include "testserver.h"
#include "testutil.h"
#include "textcolour.h"
#include "xsession.h"

// Last: Xlib's macros (None, Status, Bool) would change the headers above.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include "xproperty.h"

namespace {

const char* const StagedCopyVariable = "JORV_STAGED_COPY";

GtkWidget* FindControl(GtkWidget* Root, const char* Name) {
  if (g_strcmp0(gtk_buildable_get_name(GTK_BUILDABLE(Root)), Name) == 0) return Root;
  if (!GTK_IS_CONTAINER(Root)) return nullptr;
  struct TSearch {
    const char* Name;
    GtkWidget* Found;
  } Search{Name, nullptr};
  gtk_container_forall(
      GTK_CONTAINER(Root),
      [](GtkWidget* Child, gpointer Data) {
        auto& Each = *static_cast<TSearch*>(Data);
        if (!Each.Found) Each.Found = FindControl(Child, Each.Name);
      },
      &Search);
  return Search.Found;
}

class MainFormTest : public ::testing::Test {
 protected:
  static bool IsStagedCopy() { return g_getenv(StagedCopyVariable) != nullptr; }

  // In the staged copy: runs the check and hands what it found to a new window, whose
  // creation step each test runs.
  void SetUp() override {
    if (!IsStagedCopy()) return;
    ASSERT_NO_THROW(Icon = ProgramIconFiles());
    Application = std::make_unique<TApplication>("jorvUpdate", "", true, Icon);
    ASSERT_TRUE(Application->OpenDisplay());
    ASSERT_NO_THROW(Check.ReadConfiguration());
    ASSERT_NO_THROW(Check.AskServer());
    ASSERT_NO_THROW(News = NewsOf(Check));
    Form = std::make_unique<TMainForm>(*Application, News);
    const TGListPtr Toplevels(gtk_window_list_toplevels());
    for (GList* Item = Toplevels.get(); Item; Item = Item->next) {
      GtkWidget* Toplevel = GTK_WIDGET(Item->data);
      if (g_strcmp0(gtk_buildable_get_name(GTK_BUILDABLE(Toplevel)), "MainForm") == 0)
        Window = Toplevel;
    }
    ASSERT_NE(Window, nullptr);
  }

  // In the original: puts a copy of this program beside the configuration (and any
  // other files), runs the current test there on a private X server (of Dpi dots per inch,
  // when given), with the desktop's settings in Gtkrc and the accessibility module that
  // assistive tools have loaded, and checks that it passed. Returns what it logged.
  std::string RunStaged(const std::string& Config,
                        const std::vector<std::pair<std::string, std::string>>& Files = {},
                        const std::string& Gtkrc = "",
                        const std::vector<std::string>& Environment = {}, int Dpi = 0) {
    TTempDir Dir;
    const TXSession X(Dir.Path(), Dpi);
    std::filesystem::copy_file("/proc/self/exe", Dir / "form_tests");
    WriteFile(Dir / "jorvUpdateConfig.xml", Config);
    WriteFile(Dir / "gtkrc", Gtkrc);
    for (const auto& [Name, Contents] : Files)
      WriteFile(Dir / Name, Contents);
    // A default browser, without which every link shows as text; the tests click none.
    std::filesystem::create_directories(Dir / "data/applications");
    std::filesystem::create_directories(Dir / "config");
    WriteFile(Dir / "data/applications/browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Browser\nExec=true %u\n"
              "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    WriteFile(Dir / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=browser.desktop\n"
              "x-scheme-handler/https=browser.desktop\n");
    const ::testing::TestInfo* Current = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> CopyEnvironment = {
        std::string(StagedCopyVariable) + "=1",
        "DISPLAY=" + X.DisplayName(),
        "GTK2_RC_FILES=" + (Dir / "gtkrc"),
        "GTK_MODULES=gail",
        "XDG_DATA_HOME=" + (Dir / "data"),
        "XDG_CONFIG_HOME=" + (Dir / "config"),
        "DBUS_SESSION_BUS_ADDRESS=disabled:",
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS};
    CopyEnvironment.insert(CopyEnvironment.end(), Environment.begin(), Environment.end());
    TProcess Copy({Dir / "form_tests", std::string("--gtest_filter=") + Current->test_suite_name() +
                                           "." + Current->name()},
                  CopyEnvironment, Dir / "copy");
    EXPECT_EQ(Copy.Wait(), 0) << Copy.Output() << Copy.Errors();
    return Copy.Errors();
  }

  // The check's reply, at Server.Url("/check").
  void Serve(int Code, const std::string& Body) {
    Server.Server.Get("/check", [Code, Body](const httplib::Request&, httplib::Response& Response) {
      Response.status = Code;
      Response.set_content(Body, "text/xml");
    });
  }

  std::string Text(const char* Label) const {
    GtkWidget* Control = FindControl(Window, Label);
    return Control ? gtk_label_get_text(GTK_LABEL(Control))
                   : "(no control " + std::string(Label) + ")";
  }

  // Width and height of the picture Image1 shows.
  std::pair<int, int> PictureSize() const {
    GdkPixbuf* Picture = gtk_image_get_pixbuf(GTK_IMAGE(FindControl(Window, "Image1")));
    return Picture ? std::pair{gdk_pixbuf_get_width(Picture), gdk_pixbuf_get_height(Picture)}
                   : std::pair{0, 0};
  }

  static std::string Config(const std::string& Url, const std::string& Icon = "") {
    return ConfigDocument({{"AppName", "Inkwell\nEditor"},
                           {"AppDesc", "Long texts"},
                           {"AppIcon", Icon},
                           {"AppVersLocal", "1.0.0.10"},
                           {"CompanyName", "Inkwell Software"},
                           {"CompanyWebsite", "www.inkwell.example"},
                           {"AppUrlChk", Url}});
  }

  TTestServer Server;
  TUpdateCheck Check;
  TNews News;
  std::vector<TIconImageFile> Icon;
  std::unique_ptr<TApplication> Application;
  std::unique_ptr<TMainForm> Form;
  GtkWidget* Window = nullptr;
};

const char* const Reply =
    "<AppVersAvailable>1.0.0.11</AppVersAvailable>\n"
    "<AppWebPage>https://www.inkwell.example/download</AppWebPage>\n";

TEST_F(MainFormTest, ANewerVersionFillsAndShowsTheWindow) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check"), "wide.png"), {{"wide.png", PngFile(90, 40)}});
    return;
  }
  Form->FormCreate();
  EXPECT_TRUE(Form->Visible());
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Window)), "Inkwell\nEditor - jorvUpdate");
  EXPECT_EQ(Text("Lappname"), "Inkwell\nEditor");
  EXPECT_EQ(Text("Lappdesc"), "Long texts");
  EXPECT_EQ(Text("Lappvers"), "Versione in uso: 1.0.0.10");
  EXPECT_EQ(Text("Label7"), "Inkwell Software");
  EXPECT_EQ(Text("Label8"), "www.inkwell.example");
  EXPECT_EQ(Text("Lappversavail"), "Nuova versione: 1.0.0.11");
  EXPECT_EQ(Text("Lappwebpage"), "Visita https://www.inkwell.example/download");
  EXPECT_EQ(Text("ljorvupdate"), "jorvUpdate (1.0.0.10)");
  EXPECT_EQ(PictureSize(), (std::pair{45, 20}));
  gint Width = 0;
  gint Height = 0;
  gtk_window_get_size(GTK_WINDOW(Window), &Width, &Height);
  EXPECT_EQ(Width, 374);
  EXPECT_EQ(Height, 299);
}

// A right-to-left name would turn the caption around it: it is isolated there.
TEST_F(MainFormTest, ARightToLeftNameIsIsolatedInTheCaption) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    // The first pair wins.
    RunStaged("<AppName>\u05E2\u05D5\u05E8\u05DA 2</AppName>" + Config(Server.Url("/check")));
    return;
  }
  Form->FormCreate();
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Window)),
               "\u2068\u05E2\u05D5\u05E8\u05DA 2\u2069 - jorvUpdate");
}

TEST_F(MainFormTest, HostileValuesReachTheLabelsBounded) {
  if (!IsStagedCopy()) {
    // Laid out whole, such a reply kept the window from appearing for half a minute.
    std::string WebPage = "http://x.example/";
    for (int I = 0; I < 100'000; ++I)
      WebPage += "a\n";
    Serve(200,
          "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppWebPage>" + WebPage + "</AppWebPage>");
    std::string Accents = "<AppName>a";
    for (int I = 0; I < 100'000; ++I)
      Accents += "\xCC\x81";
    RunStaged(Accents + "</AppName>" + Config(Server.Url("/check")));
    return;
  }
  Form->FormCreate();
  EXPECT_TRUE(Form->Visible());
  const std::string WebPage = Text("Lappwebpage");
  EXPECT_EQ(std::count(WebPage.begin(), WebPage.end(), '\n'), 63);
  EXPECT_EQ(WebPage.substr(WebPage.size() - 4), "a\xE2\x80\xA6");
  EXPECT_EQ(g_utf8_strlen(Text("Lappname").c_str(), -1), 1001);
  EXPECT_GT(Check.MemoHTML.Text().size(), 200'000u) << "the reply itself is kept whole";
}

// Left and right edges of the text a label draws, in its window's coordinates.
std::pair<int, int> DrawnExtent(GtkWidget* Label) {
  gint X = 0;
  gtk_label_get_layout_offsets(GTK_LABEL(Label), &X, nullptr);
  PangoRectangle Ink;
  PangoRectangle Logical;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(Label)), &Ink, &Logical);
  return {X + std::min(Ink.x, Logical.x),
          X + std::max(Ink.x + Ink.width, Logical.x + Logical.width)};
}

TEST_F(MainFormTest, ALongAddressKeepsItsHostsEndInView) {
  const std::string WebPage = "https://www.inkwell-editor.example.download.evil.example/setup";
  const std::string Website = "https://www.inkwell-editor-international-software-company.example/";
  if (!IsStagedCopy()) {
    Serve(200,
          "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppWebPage>" + WebPage + "</AppWebPage>");
    RunStaged(ConfigDocument({{"AppName", "Inkwell Editor"},
                              {"AppVersLocal", "1.0.0.10"},
                              {"CompanyWebsite", Website},
                              {"AppUrlChk", Server.Url("/check")}}));
    return;
  }
  Form->FormCreate();
  // The site's name is too long for its row even alone: it is drawn smaller, not cut.
  const struct {
    const char* Label;
    std::string Whole;
    std::string End;
    bool Smaller;
    const char* Within;
  } Cases[] = {
      {"Lappwebpage", "Visita " + WebPage, ".evil.example/\u2026", false, "GroupBox1Client"},
      {"Label8", Website, "\u2026inkwell-editor-international-software-company.example/", true,
       "Client"},
  };
  const gint WindowFont = pango_font_description_get_size(
      gtk_widget_get_style(FindControl(Window, "Label7"))->font_desc);
  for (const auto& Case : Cases) {
    GtkWidget* Label = FindControl(Window, Case.Label);
    const std::string Shown = Text(Case.Label);
    EXPECT_EQ(Shown.substr(Shown.size() - Case.End.size()), Case.End) << Shown;
    EXPECT_NE(Shown.find("https://\u2026"), std::string::npos) << Shown;
    GtkWidget* Link = gtk_widget_get_parent(Label);
    EXPECT_EQ(atk_object_get_name(gtk_widget_get_accessible(Link)), Case.Whole);
    EXPECT_EQ(pango_font_description_get_size(gtk_widget_get_style(Label)->font_desc) < WindowFont,
              Case.Smaller)
        << Case.Label;
    GtkAllocation Area;
    gtk_widget_get_allocation(FindControl(Window, Case.Within), &Area);
    EXPECT_LE(DrawnExtent(Label).second, Area.x + Area.width) << Case.Label << " is clipped";
  }
}

// The room on a monitor, whatever a window manager answers about its work area and frame.
TEST(RoomOnMonitor, StaysWithinTheMonitor) {
  const long Huge = 0xFFFFFFFF;
  const struct {
    const char* Case;
    GdkRectangle Monitor;
    std::vector<long> WorkArea;
    std::array<long, 4> Frame;
    GdkRectangle Area;
    int Width;
    int Height;
  } Cases[] = {
      {"a bottom panel",
       {0, 0, 1366, 768},
       {0, 0, 1366, 728},
       {1, 1, 24, 4},
       {0, 0, 1366, 728},
       1364,
       700},
      {"no work area", {0, 0, 1024, 768}, {}, {8, 8, 32, 8}, {0, 0, 1024, 768}, 1008, 728},
      {"the work area of another monitor",
       {1366, 0, 1024, 768},
       {0, 0, 1366, 768},
       {0, 0, 0, 0},
       {1366, 0, 1024, 768},
       1024,
       768},
      {"a bottom panel across two monitors, on the second",
       {1366, 0, 1024, 768},
       {0, 0, 2390, 728},
       {0, 0, 0, 0},
       {1366, 0, 1024, 728},
       1024,
       728},
      {"a frame wider on its left",
       {0, 0, 1024, 768},
       {},
       {6, 0, 20, 0},
       {0, 0, 1024, 768},
       1018,
       748},
      {"a work area larger than the screen",
       {0, 0, 800, 600},
       {0, 30, Huge, Huge},
       {0, 0, 0, 0},
       {0, 30, 800, 570},
       800,
       570},
      {"extents of 2^31 and 2^30",
       {0, 0, 1280, 1024},
       {},
       {0x80000000, 0, 0x40000000, 0},
       {0, 0, 1280, 1024},
       0,
       0},
      {"extents of 2^32 - 1",
       {0, 0, 1280, 1024},
       {},
       {Huge, Huge, Huge, Huge},
       {0, 0, 1280, 1024},
       0,
       0},
  };
  for (const auto& Case : Cases) {
    const TScreenRoom Room = RoomOnMonitor(Case.Monitor, Case.WorkArea, Case.Frame);
    EXPECT_EQ(std::vector<int>({Room.Area.x, Room.Area.y, Room.Area.width, Room.Area.height}),
              std::vector<int>({Case.Area.x, Case.Area.y, Case.Area.width, Case.Area.height}))
        << Case.Case;
    EXPECT_EQ(Room.Width, Case.Width) << Case.Case;
    EXPECT_EQ(Room.Height, Case.Height) << Case.Case;
  }
}

// Each size is drawn from the image nearest above it, not stretched from a small one.
TEST(PictureSizes, TheNearestLargerImageIsScaled) {
  TPictureSizes Sizes;
  for (const int Size : {16, 32, 48, 256})
    Sizes.emplace_back(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, Size, Size));
  const std::pair<int, int> Cases[] = {{1, 16},  {16, 16},  {17, 32},
                                       {40, 48}, {80, 256}, {300, 256}};
  for (const auto& [Wanted, Drawn] : Cases)
    EXPECT_EQ(gdk_pixbuf_get_width(PictureForSize(Sizes, Wanted)), Drawn) << Wanted;
  EXPECT_EQ(PictureForSize({}, 40), nullptr);

  // The program's own icon: each of its sizes is drawn from its own image, the largest
  // decoded only for a picture larger than a window manager is given.
  const std::vector<TIconImageFile> Files = ProgramIconFiles();
  TProgramIcon Icon(Files);
  EXPECT_EQ(gdk_pixbuf_get_width(Icon.Sizes().back().get()), 128);
  for (const int Size : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_EQ(gdk_pixbuf_get_width(PictureForSize(Icon.Sizes(Size), Size)), Size) << Size;
}

// A second window stands beside the first where the area has room for both, else steps
// clear of it, down and right, a step at a time, as long as it stands whole in the area.
TEST(FreeSpot, StandsClearOfOtherWindowsWithinTheArea) {
  const struct {
    const char* Case;
    GdkRectangle Area;
    std::vector<GdkRectangle> Others;
    GdkPoint Origin;
    GdkPoint Spot;
  } Cases[] = {
      {"none there", {0, 0, 1024, 768}, {}, {325, 234}, {325, 234}},
      {"one there, room beside it",
       {0, 0, 1366, 768},
       {{496, 234, 374, 299}},
       {496, 234},
       {870, 234}},
      {"a report on a news window, room below",
       {0, 0, 1024, 768},
       {{325, 234, 374, 299}},
       {328, 311},
       {328, 533}},
      {"one there, no room beside it",
       {0, 0, 1024, 768},
       {{325, 234, 374, 299}},
       {325, 234},
       {357, 266}},
      {"one a pixel off", {0, 0, 1024, 768}, {{326, 233, 374, 299}}, {325, 234}, {357, 266}},
      {"one a step off", {0, 0, 1024, 768}, {{357, 234, 374, 299}}, {325, 234}, {325, 234}},
      {"two there",
       {0, 0, 1024, 768},
       {{357, 266, 374, 299}, {325, 234, 374, 299}},
       {325, 234},
       {389, 298}},
      // 500 - 374 and 400 - 299 are the farthest origins.
      {"no room to step right", {0, 0, 500, 400}, {{100, 50, 374, 299}}, {100, 50}, {100, 50}},
      {"no room to step down", {0, 0, 700, 500}, {{100, 180, 374, 299}}, {100, 180}, {100, 180}},
  };
  for (const auto& Case : Cases) {
    const TScreenRoom Room{Case.Area, Case.Area.width, Case.Area.height};
    const int Height = std::string(Case.Case).find("report") != std::string::npos ? 145 : 299;
    const GdkPoint Spot = FreeSpotAmong(Case.Others, Room, Case.Origin, 374, Height, 32);
    EXPECT_EQ(std::pair(Spot.x, Spot.y), std::pair(Case.Spot.x, Case.Spot.y)) << Case.Case;
  }
}

// Centred in the room a panel leaves, frame included, on the monitor it is shown on.
TEST(RoomOnMonitor, CentresTheWindowAndItsFrame) {
  const struct {
    const char* Case;
    GdkRectangle Monitor;
    std::vector<long> WorkArea;
    std::array<long, 4> Frame;
    int Width;
    int Height;
    GdkPoint Origin;
  } Cases[] = {
      // 1366 by 768 at 192 dpi: once 73 pixels above the window and none below.
      {"a bottom panel", {0, 0, 1366, 768}, {0, 0, 1366, 728}, {1, 1, 24, 4}, 748, 598, {308, 51}},
      {"a top panel", {0, 0, 1024, 768}, {0, 300, 1024, 468}, {0, 0, 0, 0}, 468, 374, {278, 347}},
      {"the second monitor", {1366, 0, 1024, 768}, {}, {8, 8, 32, 8}, 374, 299, {1683, 214}},
      {"filling the room", {0, 0, 800, 600}, {0, 0, 800, 560}, {8, 8, 32, 8}, 784, 520, {0, 0}},
      {"larger than the room",
       {0, 0, 800, 600},
       {0, 40, 800, 560},
       {0, 0, 0, 0},
       900,
       700,
       {0, 40}},
  };
  for (const auto& Case : Cases) {
    const GdkPoint Origin = CentredOrigin(RoomOnMonitor(Case.Monitor, Case.WorkArea, Case.Frame),
                                          Case.Width, Case.Height);
    EXPECT_EQ(std::pair(Origin.x, Origin.y), std::pair(Case.Origin.x, Case.Origin.y)) << Case.Case;
  }
}

// The height of the root window's work area, as the window manager publishes it; 0
// before it does.
long WorkAreaHeight() {
  GdkAtom Type = GDK_NONE;
  gint Format = 0;
  gint Length = 0;
  guchar* Data = nullptr;
  const bool Read = gdk_property_get(
      gdk_get_default_root_window(), gdk_atom_intern_static_string("_NET_WORKAREA"),
      gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &Type, &Format, &Length, &Data);
  const TGCharPtr Owned(reinterpret_cast<gchar*>(Data));
  const auto* Values = reinterpret_cast<const long*>(Data);
  return Read && Format == 32 && Length >= int(4 * sizeof(long)) ? Values[3] : 0;
}

// A panel takes its room from the screen: the window is scaled to fit what is left.
TEST_F(MainFormTest, TheWindowFitsTheRoomAPanelLeaves) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")), {}, "", {}, 192);
    return;
  }
  // A dock across the top of the 1024 by 768 screen, reserving 300 pixels.
  const TToplevelPtr Panel = OwnToplevel(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_type_hint(GTK_WINDOW(Panel.get()), GDK_WINDOW_TYPE_HINT_DOCK);
  gtk_window_set_default_size(GTK_WINDOW(Panel.get()), 1024, 300);
  gtk_widget_realize(Panel.get());
  const long Strut[12] = {0, 0, 300, 0, 0, 0, 0, 0, 0, 1023, 0, 0};
  gdk_property_change(gtk_widget_get_window(Panel.get()),
                      gdk_atom_intern_static_string("_NET_WM_STRUT_PARTIAL"),
                      gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                      reinterpret_cast<const guchar*>(Strut), 12);
  // On every desktop, as panels are: openbox counts a strut only on its client's desktop,
  // and the work area read here and by the window is the first desktop's.
  const long EveryDesktop = 0xFFFFFFFF;
  gdk_property_change(gtk_widget_get_window(Panel.get()),
                      gdk_atom_intern_static_string("_NET_WM_DESKTOP"),
                      gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                      reinterpret_cast<const guchar*>(&EveryDesktop), 1);
  gtk_widget_show(Panel.get());
  // Until the window manager has taken the panel's room; the bound only ends a hung run.
  const gint64 Deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
  while (WorkAreaHeight() != 468 && g_get_monotonic_time() < Deadline) {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending())
      gtk_main_iteration();
    g_usleep(10'000);
  }
  ASSERT_EQ(WorkAreaHeight(), 468);
  Form->FormCreate();
  gint Width = 0;
  gint Height = 0;
  gtk_window_get_size(GTK_WINDOW(Window), &Width, &Height);
  EXPECT_EQ(Width, 468) << "scale 1.25, not the resolution's 2";
  EXPECT_EQ(Height, 374);
}

// Every object with a role assistive tools act on, in the order they meet them.
void CollectActionable(AtkObject* Object, std::vector<std::pair<AtkRole, std::string>>& Found) {
  const AtkRole Role = atk_object_get_role(Object);
  if (Role == ATK_ROLE_LINK || Role == ATK_ROLE_PUSH_BUTTON || Role == ATK_ROLE_TEXT) {
    const gchar* Name = atk_object_get_name(Object);
    Found.emplace_back(Role, Name ? Name : "");
  }
  for (gint I = 0; I < atk_object_get_n_accessible_children(Object); ++I) {
    const TGObjectPtr<AtkObject> Child(atk_object_ref_accessible_child(Object, I));
    if (Child) CollectActionable(Child.get(), Found);
  }
}

// A report says which application failed, and why, as it appears, centred; a long reason
// on a small, dense screen scrolls, with the buttons on the screen; and its picture follows
// the screen's resolution.
TEST_F(MainFormTest, TheReportSpeaksAndFitsTheScreen) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")), {}, "", {}, 192);
    return;
  }
  const auto SpokenName = [](const TToplevelPtr& Report) {
    return std::string(atk_object_get_name(gtk_widget_get_accessible(Report.get())));
  };
  const TToplevelPtr Short =
      BuildErrorReport("jorvUpdate", "Inkwell Editor", "Couldn't connect to server", {});
  EXPECT_EQ(SpokenName(Short), "Inkwell Editor - jorvUpdate: Couldn't connect to server");
  // A notification, which screen readers speak as it is shown, without the focus.
  AtkObject* Notice = gtk_widget_get_accessible(Short.get());
  EXPECT_EQ(atk_object_get_role(Notice), ATK_ROLE_NOTIFICATION);
  // Once as it is shown, and again once it is mapped, when an accessibility bridge that
  // started with the program has begun to listen.
  int Shown = 0;
  g_signal_connect(
      Notice, "state-change::showing",
      G_CALLBACK(+[](AtkObject*, const gchar*, gboolean On, int* Seen) { *Seen += On ? 1 : 0; }),
      &Shown);
  gtk_widget_show(Short.get());
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    return Shown == 2;
  })) << Shown;
  // Centred in its frame in the work area, as the news window is.
  const TScreenRoom Room = FindScreenRoom(Short.get());
  GdkRectangle Frame{};
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    gdk_window_get_frame_extents(gtk_widget_get_window(Short.get()), &Frame);
    return std::abs(2 * Frame.x + Frame.width - (2 * Room.Area.x + Room.Area.width)) <= 2 &&
           std::abs(2 * Frame.y + Frame.height - (2 * Room.Area.y + Room.Area.height)) <= 2;
  })) << Frame.x
      << "," << Frame.y << " " << Frame.width << "x" << Frame.height;
  // Its buttons reach assistive tools in the order they stand on the screen.
  std::vector<std::pair<AtkRole, std::string>> Found;
  CollectActionable(Notice, Found);
  EXPECT_EQ(Found, (std::vector<std::pair<AtkRole, std::string>>{
                       {ATK_ROLE_PUSH_BUTTON, "OK"}, {ATK_ROLE_PUSH_BUTTON, "Cancel"}}));
  std::vector<int> Lefts;
  const TGListPtr Buttons(gtk_container_get_children(
      GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(Short.get())))));
  for (GList* Each = Buttons.get(); Each; Each = Each->next) {
    GtkAllocation Area;
    gtk_widget_get_allocation(GTK_WIDGET(Each->data), &Area);
    Lefts.push_back(Area.x);
  }
  ASSERT_EQ(Lefts.size(), 2u);
  EXPECT_LT(Lefts[0], Lefts[1]) << "OK stands left of Cancel";
  std::string Reason;
  for (int Line = 0; Line < 20; ++Line)
    Reason += "Line " + std::to_string(Line) + " of what a server said of the failure\n";
  const TToplevelPtr Long = BuildErrorReport("jorvUpdate", "", Reason, {});
  EXPECT_EQ(SpokenName(Long).rfind("jorvUpdate: Line 0 of what", 0), 0u) << SpokenName(Long);
  GtkRequisition Size{};
  gtk_widget_size_request(Long.get(), &Size);
  const int Height = FindScreenRoom(Long.get()).Height;
  EXPECT_LE(Size.height, Height);
  EXPECT_GT(Size.height, Height / 2) << "the message keeps what room there is";

  // Its picture grows with the screen's resolution as the text does, and follows it.
  GtkWidget* Picture = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(Short.get()));
  const auto PictureWidth = [&] {
    GtkRequisition Own{};
    gtk_widget_size_request(Picture, &Own);
    return Own.width;
  };
  EXPECT_GE(PictureWidth(), 96);
  gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-xft-dpi", 96 * 1024, "XSETTINGS");
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    return PictureWidth() < 96;
  })) << PictureWidth();
  // A report shown at this resolution, then larger, is centred again: the toolkit grows a
  // window from its corner. Alone: another report would stand in its way.
  Display* X = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(Short.get()));
  const ::Window ShortXid = GDK_WINDOW_XID(gtk_widget_get_window(Short.get()));
  gtk_widget_hide(Short.get());
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    const std::vector<::Window> Listed =
        Windows(X, GDK_WINDOW_XID(gdk_get_default_root_window()), "_NET_CLIENT_LIST", 4096);
    return std::find(Listed.begin(), Listed.end(), ShortXid) == Listed.end();
  }));
  const TToplevelPtr Growing = BuildErrorReport("jorvUpdate", "", "Connection refused", {});
  gtk_widget_show(Growing.get());
  const auto Centred = [&](GtkWidget* Report) {
    return WaitUntil([&] {
      g_main_context_iteration(nullptr, FALSE);
      gdk_window_get_frame_extents(gtk_widget_get_window(Report), &Frame);
      return std::abs(2 * Frame.x + Frame.width - (2 * Room.Area.x + Room.Area.width)) <= 2 &&
             std::abs(2 * Frame.y + Frame.height - (2 * Room.Area.y + Room.Area.height)) <= 2;
    });
  };
  EXPECT_TRUE(Centred(Growing.get())) << Frame.x << "," << Frame.y;
  const int SmallWidth = Frame.width;
  gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-xft-dpi", 192 * 1024,
                                 "XSETTINGS");
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    gdk_window_get_frame_extents(gtk_widget_get_window(Growing.get()), &Frame);
    return Frame.width > SmallWidth;
  })) << Frame.width;
  EXPECT_TRUE(Centred(Growing.get()))
      << Frame.x << "," << Frame.y << " " << Frame.width << "x" << Frame.height;
}

// The download link shows the address it opens, as browsers read it, whatever the reply
// wrote: here the host after the backslashes.
TEST_F(MainFormTest, TheDownloadLinkShowsTheAddressItOpens) {
  if (!IsStagedCopy()) {
    Serve(200,
          "<AppVersAvailable>1.0.0.11</AppVersAvailable>"
          "<AppWebPage>https:\\\\evil.example\\downloads.acme.example/setup</AppWebPage>");
    RunStaged(Config(Server.Url("/check")));
    return;
  }
  Form->FormCreate();
  const std::string Opens = "https://evil.example/downloads.acme.example/setup";
  EXPECT_EQ(Text("Lappwebpage").rfind("Visita https://evil.example/", 0), 0u)
      << Text("Lappwebpage");
  GtkWidget* Link = gtk_widget_get_parent(FindControl(Window, "Lappwebpage"));
  EXPECT_EQ(atk_object_get_name(gtk_widget_get_accessible(Link)), "Visita " + Opens);
}

// The foreground colours a label's attributes set.
void CollectColours(GtkWidget* Widget, gpointer Colours) {
  if (GTK_IS_CONTAINER(Widget))
    gtk_container_forall(GTK_CONTAINER(Widget), CollectColours, Colours);
  PangoAttrList* Attributes =
      GTK_IS_LABEL(Widget) ? gtk_label_get_attributes(GTK_LABEL(Widget)) : nullptr;
  if (!Attributes) return;
  const TOwned<PangoAttrIterator, pango_attr_iterator_destroy> Each(
      pango_attr_list_get_iterator(Attributes));
  do {
    if (PangoAttribute* Found = pango_attr_iterator_get(Each.get(), PANGO_ATTR_FOREGROUND)) {
      const PangoColor& Colour = reinterpret_cast<PangoAttrColor*>(Found)->color;
      static_cast<std::vector<TRgb>*>(Colours)->push_back({Colour.red, Colour.green, Colour.blue});
    }
  } while (pango_attr_iterator_next(Each.get()));
}

// On a dark theme every text the design colours stays readable, also on one chosen while
// the window is open.
TEST_F(MainFormTest, ColouredTextsAreReadableOnADarkTheme) {
  // A dark theme, and a high-contrast one, whose own text is at 21:1: 7:1 there.
  const struct {
    const char* Background;
    const char* Text;
    const char* Contrast;
    bool WhileOpen;
  } Themes[] = {{"#2E3436", "#EEEEEC", "4.5", false},
                {"#000000", "#FFFFFF", "7", false},
                {"#2E3436", "#EEEEEC", "4.5", true}};
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    for (const auto& Theme : Themes) {
      const std::string Gtkrc = std::string("style \"dark\" { bg[NORMAL] = \"") + Theme.Background +
                                "\" fg[NORMAL] = \"" + Theme.Text +
                                "\" }\nclass \"GtkWidget\" style \"dark\"\n";
      if (Theme.WhileOpen) {
        RunStaged(Config(Server.Url("/check")), {}, "",
                  {std::string("JORV_CONTRAST=") + Theme.Contrast, "JORV_THEME_LATER=" + Gtkrc});
      } else {
        RunStaged(Config(Server.Url("/check")), {}, Gtkrc,
                  {std::string("JORV_CONTRAST=") + Theme.Contrast});
      }
    }
    return;
  }
  Form->FormCreate();
  if (const char* Later = g_getenv("JORV_THEME_LATER")) {
    // As a theme chooser's _GTK_READ_RCFILES has it read again, here within the second the
    // file was first read in.
    WriteFile(g_getenv("GTK2_RC_FILES"), Later);
    gtk_rc_reparse_all_for_settings(gtk_settings_get_default(), TRUE);
    while (gtk_events_pending())
      gtk_main_iteration();
  }
  const GdkColor& Dark = gtk_widget_get_style(Window)->bg[GTK_STATE_NORMAL];
  ASSERT_LT(Dark.red >> 8, 0x30);
  const double Contrast = g_ascii_strtod(g_getenv("JORV_CONTRAST"), nullptr);
  std::vector<TRgb> Colours;
  CollectColours(Window, &Colours);
  EXPECT_GE(Colours.size(), 5u) << "the red version and the four links";
  for (const TRgb& Colour : Colours)
    EXPECT_GE(ContrastRatio(Colour, {Dark.red, Dark.green, Dark.blue}), Contrast) << Colour.Red;
}

// The fixed texts the font is fitted to, and their space in the design: up to a
// neighbour, a space short of it, or within a frame.
const struct {
  const char* Control;
  int Width;
} FittedTexts[] = {
    {"Label1", 88 - 11 - 3},
    {"Label2", 88 - 27 - 3},
    {"GroupBox1Caption", 339},
    {"ljorvupdate", 164 - 8 - 3},
};

// Width of a label's text in the given font, with the label's attributes.
int TextWidth(GtkWidget* Label, const PangoFontDescription* Font) {
  const TGObjectPtr<PangoLayout> Layout(
      gtk_widget_create_pango_layout(Label, gtk_label_get_text(GTK_LABEL(Label))));
  pango_layout_set_font_description(Layout.get(), Font);
  pango_layout_set_attributes(Layout.get(), gtk_label_get_attributes(GTK_LABEL(Label)));
  int Width = 0;
  pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
  return Width;
}

struct TScreen {
  int FontSize;  // of the desktop's font, in points
  int Dpi;
  double Scale;  // the layout's, on the test's 1024 by 768 screen
  // Where the window is shown first, when the desktop changes to the above while it is open.
  int FontSizeBefore = 0;
  int DpiBefore = 0;
};

class DesktopFont : public MainFormTest, public ::testing::WithParamInterface<TScreen> {};

// A control placed in a fixed layout: its position and requested size there.
struct TPlaced {
  GtkWidget* Control;
  int X;
  int Y;
  int Width;  // -1: its natural size
  int Height;
};

void CollectPlaced(GtkWidget* Widget, gpointer Placed) {
  GtkWidget* Parent = gtk_widget_get_parent(Widget);
  if (Parent && GTK_IS_FIXED(Parent)) {
    TPlaced Each{Widget, 0, 0, 0, 0};
    gtk_container_child_get(GTK_CONTAINER(Parent), Widget, "x", &Each.X, "y", &Each.Y, nullptr);
    gtk_widget_get_size_request(Widget, &Each.Width, &Each.Height);
    static_cast<std::vector<TPlaced>*>(Placed)->push_back(Each);
  }
  if (GTK_IS_CONTAINER(Widget)) gtk_container_forall(GTK_CONTAINER(Widget), CollectPlaced, Placed);
}

std::vector<TPlaced> PlacedControls(GtkWidget* Window) {
  std::vector<TPlaced> Placed;
  gtk_container_forall(GTK_CONTAINER(Window), CollectPlaced, &Placed);
  return Placed;
}

TEST_P(DesktopFont, TheLayoutScalesAndItsTextsFitApart) {
  const TScreen Screen = GetParam();
  const double Scale = Screen.Scale;
  const auto Scaled = [&](int Pixels) { return static_cast<int>(std::lround(Pixels * Scale)); };
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    const int FontSize = Screen.FontSizeBefore ? Screen.FontSizeBefore : Screen.FontSize;
    RunStaged(Config(Server.Url("/check"), "wide.png"), {{"wide.png", PngFile(90, 40)}},
              "gtk-font-name = \"Sans " + std::to_string(FontSize) + "\"\n", {},
              Screen.DpiBefore ? Screen.DpiBefore : Screen.Dpi);
    return;
  }
  // A maker's long vendor name is cut within its space in the footer.
  gtk_label_set_text(GTK_LABEL(FindControl(Window, "Label6")),
                     "Inkwell Software Corporation International");
  const std::vector<TPlaced> Design = PlacedControls(Window);
  Form->FormCreate();
  ASSERT_TRUE(Form->Visible());
  if (Screen.DpiBefore) {
    // As the settings daemon tells it.
    gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-xft-dpi", Screen.Dpi * 1024,
                                   "XSETTINGS");
  }
  if (Screen.FontSizeBefore) {
    gtk_settings_set_string_property(gtk_settings_get_default(), "gtk-font-name",
                                     ("Sans " + std::to_string(Screen.FontSize)).c_str(),
                                     "XSETTINGS");
  }
  // Until the window manager has given the window its new size, and the window its
  // controls their places in it.
  EXPECT_TRUE(WaitUntil([&] {
    while (gtk_events_pending())
      gtk_main_iteration();
    GtkAllocation Inside;
    gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(Window)), &Inside);
    return Inside.width == Scaled(374) && Inside.height == Scaled(299);
  }));
  gchar* FontName = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &FontName, nullptr);
  const TFontPtr Desktop(pango_font_description_from_string(FontName));
  g_free(FontName);
  ASSERT_EQ(pango_font_description_get_size(Desktop.get()), Screen.FontSize * PANGO_SCALE);

  // Every edge is a scaled design edge, so that neighbours that met still meet. The
  // window's own height and its footer's place are set as it is created.
  for (const TPlaced& Each : Design) {
    const char* Name = gtk_buildable_get_name(GTK_BUILDABLE(Each.Control));
    if (g_strcmp0(Name, "Client") == 0 || g_strcmp0(Name, "Panel2") == 0) continue;
    TPlaced Now{Each.Control, 0, 0, 0, 0};
    gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(Each.Control)), Each.Control, "x",
                            &Now.X, "y", &Now.Y, nullptr);
    gtk_widget_get_size_request(Each.Control, &Now.Width, &Now.Height);
    EXPECT_EQ(Now.X, Scaled(Each.X)) << Name;
    EXPECT_EQ(Now.Y, Scaled(Each.Y)) << Name;
    if (Each.Width > 0) {
      EXPECT_EQ(Now.X + Now.Width, Scaled(Each.X + Each.Width)) << Name;
    }
    if (Each.Height > 0) {
      EXPECT_EQ(Now.Y + Now.Height, Scaled(Each.Y + Each.Height)) << Name;
    }
  }
  // The picture is drawn anew for its scaled box: as wide as the box, in proportion.
  gint BoxWidth = 0;
  gtk_widget_get_size_request(FindControl(Window, "Image1"), &BoxWidth, nullptr);
  EXPECT_EQ(PictureSize(),
            (std::pair{BoxWidth, static_cast<int>(std::lround(BoxWidth * 40.0 / 90))}));

  gint Width = 0;
  gint Height = 0;
  gtk_window_get_size(GTK_WINDOW(Window), &Width, &Height);
  EXPECT_EQ(Width, Scaled(374));
  EXPECT_EQ(Height, Scaled(299));
  GtkAllocation Box;
  GtkAllocation Client;
  gtk_widget_get_allocation(FindControl(Window, "GroupBox1"), &Box);
  gtk_widget_get_allocation(FindControl(Window, "GroupBox1Client"), &Client);
  EXPECT_EQ(Client.x - Box.x, Scaled(2));
  EXPECT_EQ(Client.y - Box.y, Scaled(16)) << "whatever the caption's height";
  EXPECT_EQ(Client.width, Box.width - 2 * Scaled(2));
  EXPECT_EQ(Client.height, Box.height - Scaled(16) - Scaled(2)) << "within the frame's edge";

  const PangoFontDescription* Chosen =
      gtk_widget_get_style(FindControl(Window, "Label1"))->font_desc;
  EXPECT_STREQ(pango_font_description_get_family(Chosen),
               pango_font_description_get_family(Desktop.get()));
  const gint ChosenSize = pango_font_description_get_size(Chosen);
  EXPECT_LE(ChosenSize, Screen.FontSize * PANGO_SCALE);
  const TFontPtr Larger(pango_font_description_copy(Chosen));
  pango_font_description_set_size(Larger.get(), ChosenSize + PANGO_SCALE / 10);
  bool AllFitLarger = true;
  for (const auto& Fitted : FittedTexts) {
    GtkWidget* Label = FindControl(Window, Fitted.Control);
    EXPECT_LE(TextWidth(Label, gtk_widget_get_style(Label)->font_desc), Scaled(Fitted.Width))
        << Fitted.Control;
    AllFitLarger &= TextWidth(Label, Larger.get()) <= Scaled(Fitted.Width);
  }
  EXPECT_TRUE(ChosenSize == Screen.FontSize * PANGO_SCALE || !AllFitLarger)
      << "not the largest size";
  GtkWidget* Caption = gtk_bin_get_child(GTK_BIN(FindControl(Window, "Button1")));
  GtkAllocation CaptionSpace;
  gtk_widget_get_allocation(Caption, &CaptionSpace);
  EXPECT_LE(TextWidth(Caption, gtk_widget_get_style(Caption)->font_desc), CaptionSpace.width);

  const std::pair<const char*, const char*> Neighbours[] = {
      {"Label1", "Label7"}, {"Label2", "Label8"}, {"ljorvupdate", "Label6"}, {"Label6", "Label5"}};
  for (const auto& [Left, Right] : Neighbours) {
    EXPECT_LT(DrawnExtent(FindControl(Window, Left)).second,
              DrawnExtent(FindControl(Window, Right)).first)
        << Left << " reaches " << Right;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DesktopFont,
    // A desktop font smaller than the design's is used as it is; a larger one asks for its
    // scale too; the screen bounds any.
    ::testing::Values(TScreen{8, 96, 1}, TScreen{10, 96, 1}, TScreen{12, 96, 1.25},
                      TScreen{15, 96, 1.5}, TScreen{10, 120, 1.25}, TScreen{10, 144, 1.5},
                      TScreen{10, 192, 2}, TScreen{10, 288, 2.25}, TScreen{250000, 96, 2.25},
                      // Changed while the window is open.
                      TScreen{10, 192, 2, 0, 96}, TScreen{15, 96, 1.5, 10, 0},
                      TScreen{10, 96, 1, 20, 192}),
    [](const auto& Info) {
      const TScreen& Screen = Info.param;
      const auto Name = [](int FontSize, int Dpi) {
        return "Sans" + std::to_string(FontSize) + "At" + std::to_string(Dpi) + "Dpi";
      };
      if (!Screen.FontSizeBefore && !Screen.DpiBefore) return Name(Screen.FontSize, Screen.Dpi);
      return Name(Screen.FontSizeBefore ? Screen.FontSizeBefore : Screen.FontSize,
                  Screen.DpiBefore ? Screen.DpiBefore : Screen.Dpi) +
             "Then" + Name(Screen.FontSize, Screen.Dpi);
    });

// Counts the link's clicks in Count instead of handling them: the form's own handlers
// are held back so that no browser starts.
void CountClicks(GtkWidget* Link, int& Count) {
  g_signal_handlers_block_matched(Link, G_SIGNAL_MATCH_ID,
                                  g_signal_lookup("clicked", G_OBJECT_TYPE(Link)), 0, nullptr,
                                  nullptr, nullptr);
  g_signal_connect_swapped(Link, "clicked", G_CALLBACK(+[](int* Clicks) { ++*Clicks; }), &Count);
}

TEST_F(MainFormTest, AssistiveToolsSeeFourLinksAndAButton) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")));
    return;
  }
  // Shown as it appears, and again once an accessibility bridge that started with the
  // program has begun to listen.
  int Shown = 0;
  g_signal_connect(
      gtk_widget_get_accessible(Window), "state-change::showing",
      G_CALLBACK(+[](AtkObject*, const gchar*, gboolean On, int* Seen) { *Seen += On ? 1 : 0; }),
      &Shown);
  Form->FormCreate();
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    return Shown == 2;
  })) << Shown;
  // The window tells what it is about as it appears, and so does its first focus.
  AtkObject* Notice = gtk_widget_get_accessible(Window);
  EXPECT_EQ(atk_object_get_role(Notice), ATK_ROLE_NOTIFICATION);
  EXPECT_STREQ(atk_object_get_name(Notice), "Inkwell Editor - jorvUpdate");
  EXPECT_STREQ(atk_object_get_description(Notice),
               "Disponibile una nuova versione. Nuova versione: 1.0.0.11. "
               "Versione in uso: 1.0.0.10");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(FindControl(Window, "Panel1"))),
               "Inkwell Editor, Nuova versione: 1.0.0.11");

  std::vector<std::pair<AtkRole, std::string>> Found;
  CollectActionable(gtk_widget_get_accessible(Window), Found);
  EXPECT_EQ(Found, (std::vector<std::pair<AtkRole, std::string>>{
                       {ATK_ROLE_LINK, "www.inkwell.example"},
                       {ATK_ROLE_LINK, "Visita https://www.inkwell.example/download"},
                       {ATK_ROLE_PUSH_BUTTON, "Chiudi"},
                       {ATK_ROLE_LINK, "jorvUpdate (1.0.0.10)"},
                       {ATK_ROLE_LINK, JORV_VENDOR_HOST},
                   }));

  // The picture is named; "Sito web:" names the site's link.
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(FindControl(Window, "Image1"))),
               "Inkwell Editor");
  const TGObjectPtr<AtkRelationSet> Relations(
      atk_object_ref_relation_set(gtk_widget_get_accessible(FindControl(Window, "Label2"))));
  AtkRelation* LabelFor =
      atk_relation_set_get_relation_by_type(Relations.get(), ATK_RELATION_LABEL_FOR);
  ASSERT_NE(LabelFor, nullptr);
  GPtrArray* Targets = atk_relation_get_target(LabelFor);
  ASSERT_EQ(Targets->len, 1u);
  EXPECT_EQ(g_ptr_array_index(Targets, 0),
            gtk_widget_get_accessible(FindControl(Window, "Label8Link")));
  // Each link says where it leads, is read once, without its label as a child, and its one
  // action clicks it.
  EXPECT_STREQ(
      atk_object_get_description(gtk_widget_get_accessible(FindControl(Window, "ljorvupdateLink"))),
      JORV_PRODUCT_PAGE);
  for (const char* Name : {"Label8Link", "LappwebpageLink", "ljorvupdateLink", "Label5Link"}) {
    GtkWidget* Link = FindControl(Window, Name);
    AtkObject* Accessible = gtk_widget_get_accessible(Link);
    EXPECT_EQ(atk_object_get_n_accessible_children(Accessible), 0) << Name;
    ASSERT_TRUE(ATK_IS_ACTION(Accessible)) << Name;
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(Accessible)), 1) << Name;
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(Accessible), 0), "click") << Name;
    int Clicks = 0;
    CountClicks(Link, Clicks);
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(Accessible), 0)) << Name;
    EXPECT_EQ(Clicks, 1) << Name;
  }
}

// A link that opens nothing, as its address is refused or no browser would open it, looks
// and reads as plain text, out of the keyboard's way; the log says why.
TEST_F(MainFormTest, ALinkThatOpensNothingIsPlainText) {
  const char* const PlainVariable = "JORV_PLAIN_LABELS";
  if (!IsStagedCopy()) {
    const struct {
      const char* Website;
      const char* WebPage;
      bool Browser;
      const char* Plain;
      std::vector<std::string> Lines;
    } Cases[] = {
        {"http://0x:631/",
         "ftp://dl.example/setup",
         true,
         "Label8 Lappwebpage",
         {"the website link opens nothing, as it is not written as the host it opens, "
          "0.0.0.0:631, so it could show one place and open another",
          "the download link opens nothing, as only http and https addresses are opened"}},
        {"www.inkwell.example",
         "",
         true,
         "Lappwebpage",
         {"the download link opens nothing, as it is empty"}},
        {"www.inkwell.example",
         "https://dl.example/setup",
         false,
         "Label8 Lappwebpage ljorvupdate Label5",
         {"the website link opens nothing, as no browser is registered for http addresses",
          "the download link opens nothing, as no browser is registered for https addresses",
          "jorvUpdate's link opens nothing, as no browser is registered for https addresses",
          "the vendor's link opens nothing, as no browser is registered for https addresses"}},
    };
    std::string WebPage;
    Server.Server.Get("/check", [&](const httplib::Request&, httplib::Response& Response) {
      Response.set_content(
          "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppWebPage>" + WebPage + "</AppWebPage>",
          "text/xml");
    });
    for (const auto& Case : Cases) {
      WebPage = Case.WebPage;
      std::vector<std::string> Environment = {std::string(PlainVariable) + "=" + Case.Plain};
      if (!Case.Browser) {
        Environment.insert(Environment.end(),
                           {"XDG_DATA_HOME=/nonexistent", "XDG_DATA_DIRS=/nonexistent",
                            "XDG_CONFIG_DIRS=/nonexistent"});
      }
      const std::string Logged = RunStaged(ConfigDocument({{"AppName", "Inkwell Editor"},
                                                           {"AppVersLocal", "1.0.0.10"},
                                                           {"CompanyWebsite", Case.Website},
                                                           {"AppUrlChk", Server.Url("/check")}}),
                                           {}, "", Environment);
      for (const std::string& Line : Case.Lines)
        EXPECT_NE(Logged.find("jorvUpdate: " + Line + "\n"), std::string::npos) << Line << "\n"
                                                                                << Logged;
    }
    return;
  }
  Form->FormCreate();
  const std::string Plain = g_getenv(PlainVariable);
  int Links = 0;
  for (const char* Name : {"Label8", "Lappwebpage", "ljorvupdate", "Label5"}) {
    GtkWidget* Label = FindControl(Window, Name);
    ASSERT_NE(Label, nullptr) << Name;
    const bool Link = G_TYPE_CHECK_INSTANCE_TYPE(gtk_widget_get_parent(Label), LinkBoxType());
    Links += Link;
    EXPECT_EQ(Link, (" " + Plain + " ").find(" " + std::string(Name) + " ") == std::string::npos)
        << Name;
    if (Link) continue;
    EXPECT_FALSE(gtk_widget_get_can_focus(Label)) << Name;
    EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(Label)), ATK_ROLE_LABEL) << Name;
    PangoAttrList* Attributes = gtk_label_get_attributes(GTK_LABEL(Label));
    const TAttrListPtr Colours(Attributes ? pango_attr_list_filter(
                                                Attributes,
                                                +[](PangoAttribute* Each, gpointer) -> gboolean {
                                                  return Each->klass->type == PANGO_ATTR_FOREGROUND;
                                                },
                                                nullptr)
                                          : nullptr);
    EXPECT_EQ(Colours, nullptr) << Name << " keeps the link colour";
  }
  std::vector<std::pair<AtkRole, std::string>> Found;
  CollectActionable(gtk_widget_get_accessible(Window), Found);
  EXPECT_EQ(std::count_if(Found.begin(), Found.end(),
                          [](const auto& Each) { return Each.first == ATK_ROLE_LINK; }),
            Links);
}

TEST_F(MainFormTest, ALinkIsClickedOnlyWhenReleasedOnIt) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")));
    return;
  }
  Form->FormCreate();
  // A click is a left button pressed and released on the same link: pressed on it and
  // released off it, as when the user changes their mind, it is none.
  GtkWidget* Link = FindControl(Window, "Label5Link");
  int Clicked = 0;
  CountClicks(Link, Clicked);
  GtkAllocation Area;
  gtk_widget_get_allocation(Link, &Area);
  const auto Button = [&](GdkEventType Type, double X) {
    GdkEventButton Event{};
    Event.type = Type;
    Event.window = gtk_widget_get_window(Link);
    Event.button = 1;
    Event.x = X;
    Event.y = Area.height / 2.0;
    gtk_widget_event(Link, reinterpret_cast<GdkEvent*>(&Event));
  };
  Button(GDK_BUTTON_PRESS, 2);
  Button(GDK_BUTTON_RELEASE, Area.width + 20);
  EXPECT_EQ(Clicked, 0) << "released off the link";
  Button(GDK_BUTTON_PRESS, 2);
  Button(GDK_BUTTON_RELEASE, 3);
  EXPECT_EQ(Clicked, 1) << "pressed and released on the link";
}

// Laid out again where it stands, after a change of the desktop's, the window is not in
// its own way: among the windows the manager lists, it passes over itself.
TEST_F(MainFormTest, AWindowLaidOutAgainIsNotInItsOwnWay) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")));
    return;
  }
  Form->FormCreate();
  Display* X = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(Window));
  const ::Window Root = GDK_WINDOW_XID(gdk_get_default_root_window());
  const ::Window Own = GDK_WINDOW_XID(gtk_widget_get_window(Window));
  GdkRectangle Frame{};
  ASSERT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    const std::vector<::Window> Listed = Windows(X, Root, "_NET_CLIENT_LIST", 4096);
    gdk_window_get_frame_extents(gtk_widget_get_window(Window), &Frame);
    return std::find(Listed.begin(), Listed.end(), Own) != Listed.end() &&
           Cardinals(X, Own, "_NET_FRAME_EXTENTS", 4).size() == 4;
  }));
  GtkAllocation Inside{};
  gtk_widget_get_allocation(Window, &Inside);
  const GdkPoint Spot =
      FreeSpot(Window, FindScreenRoom(Window), {Frame.x, Frame.y}, Inside.width, Inside.height, 32);
  EXPECT_EQ(std::pair(Spot.x, Spot.y), std::pair(Frame.x, Frame.y));

  // A manager may support many hints: each is found, the last of a long list too.
  const ::Window Probe = XCreateSimpleWindow(X, Root, 0, 0, 1, 1, 0, 0, 0);
  std::vector<Atom> Hints;
  for (int Each = 0; Each < 300; ++Each)
    Hints.push_back(XInternAtom(X, ("_JORV_TEST_HINT_" + std::to_string(Each)).c_str(), False));
  XChangeProperty(X, Probe, XInternAtom(X, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Hints.data()),
                  static_cast<int>(Hints.size()));
  EXPECT_TRUE(WindowManagerSupports(X, Probe, "_JORV_TEST_HINT_299"));
  EXPECT_FALSE(WindowManagerSupports(X, Probe, "_JORV_TEST_HINT_300"));
  XDestroyWindow(X, Probe);
}

// What a desktop change runs may end the window (a report's nested loop lets the person
// close it): its watch ends with it, and nothing of the watch is touched afterwards.
TEST_F(MainFormTest, AWindowMayEndWhileItFollowsADesktopChange) {
  if (!IsStagedCopy()) {
    Serve(200, Reply);
    RunStaged(Config(Server.Url("/check")));
    return;
  }
  GtkWidget* Plain = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  int Runs = 0;
  FollowDesktopChanges(Plain, [&] {
    ++Runs;
    gtk_widget_destroy(Plain);
  });
  gtk_widget_show(Plain);
  gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-xft-dpi", 120 * 1024,
                                 "XSETTINGS");
  EXPECT_TRUE(WaitUntil([&] {
    g_main_context_iteration(nullptr, FALSE);
    return Runs == 1;
  }));
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(Runs, 1);
}

}  // namespace
