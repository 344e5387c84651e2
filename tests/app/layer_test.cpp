// The window layer: loaded only to show a window, and only as the executable's build.

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "endtoend.h"

namespace {

// The window layer, and the toolkit under it, are loaded only to show a window, and the
// picture library only to read an icon: the loader's own report lists what each start
// mapped. An icon is decoded by the decoder of the format its first bytes name, or not at
// all.
TEST_F(EndToEnd, OnlyAWindowLoadsTheToolkit) {
  WriteFile(Dir / "app/icon.png", PngFile(48, 48));
  WriteFile(Dir / "app/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  // A TGA's first bytes, then a drawing the SVG decoder would read.
  WriteFile(Dir / "app/disguised.tga",
            std::string("\0\0\x02", 3) + "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  // Loaded from memory, the layer is named as one of the process's descriptors.
  const std::string Layer = "file=/proc/";
  const std::string Toolkit[] = {"libgtk-x11-2.0",   "libgdk-x11-2.0", "libpango",
                                 "libcairo",         "libatk",         "librsvg",
                                 "pixbufloader-svg", "libX11",         Layer};
  const struct {
    const char* What;
    const char* Icon;
    std::vector<std::string> Arguments;
    int Exit;
    bool Pictures;  // the picture library may be loaded
  } Cases[] = {
      {"the silent path", "", {}, 0, false},
      {"--check", "", {"--check"}, 0, false},
      {"--version", "", {"--version"}, 0, false},
      {"--help", "", {"--help"}, 0, false},
      {"the silent path with a PNG icon", "icon.png", {}, 0, true},
      {"--check, which refuses an SVG icon from its first bytes",
       "icon.svg",
       {"--check"},
       1,
       false},
      {"--check, which has a TGA decoder refuse a drawing", "disguised.tga", {"--check"}, 1, true},
  };
  for (const auto& Case : Cases) {
    WriteConfig("1.0.0.11", Server.Url("/check"), Case.Icon);
    const auto Program = Start(Case.Arguments, {"LD_DEBUG=files"});
    EXPECT_EQ(Program->Wait(), Case.Exit) << Case.What;
    const std::string Loaded = Program->Errors();
    ASSERT_NE(Loaded.find("file=libcurl"), std::string::npos) << Case.What << ": " << Loaded;
    for (const std::string& Library : Toolkit)
      EXPECT_EQ(Loaded.find(Library), std::string::npos) << Case.What << " loaded " << Library;
    if (!Case.Pictures) {
      EXPECT_EQ(Loaded.find("libgdk_pixbuf"), std::string::npos) << Case.What;
    } else {
      // By its soname: the development link is missing on users' machines.
      EXPECT_NE(Loaded.find("file=libgdk_pixbuf-2.0.so.0 ["), std::string::npos) << Case.What;
    }
  }

  // A start that finds nothing newer still reports an icon it cannot show; news shows.
  for (const char* Installed : {"1.0.0.11", "1.0.0.10"}) {
    WriteConfig(Installed, Server.Url("/check"),
                Installed == std::string("1.0.0.11") ? "icon.svg" : "");
    const auto Program = Start({}, {"LD_DEBUG=files"});
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Installed;
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
    for (const std::string& Library : {std::string("libgtk-x11-2.0"), Layer})
      EXPECT_NE(Program->Errors().find(Library), std::string::npos) << "not loaded: " << Library;
  }
}

// Where the window layer comes from: the file beside the executable when it is of the
// executable's build and no one else can change it, else the copy the executable carries,
// from memory. The maps of the running program name what it loaded.
TEST_F(EndToEnd, TheLayerIsTheBuildsOwnAndNothingIsWritten) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const std::string Beside = Dir / "app/jorvUpdateWindow.so";
  const auto Copy = [&](const std::string& To) {
    std::filesystem::copy_file(LAYER_PATH, To, std::filesystem::copy_options::overwrite_existing);
  };
  // The same object under another build's identity.
  RunTool({OBJCOPY_PATH, "-O", "binary", "--only-section=.note.gnu.build-id", LAYER_PATH,
           Dir / "id.note"});
  std::string Note = ReadFile(Dir / "id.note");
  Note.back() = static_cast<char>(Note.back() ^ 1);
  WriteFile(Dir / "other.note", Note);
  const std::string Passed = "jorvUpdate: Inkwell Editor: \"" + Beside + "\" is passed over, as ";
  const std::string Memory = "/memfd:jorvUpdateWindow";
  const struct {
    const char* What;
    std::function<void()> Stage;
    std::string Loaded;  // in the program's maps
    std::string Log;
  } Cases[] = {
      {"the build's own", [&] { Copy(Beside); }, Beside, ""},
      {"another build's",
       [&] {
         RunTool({OBJCOPY_PATH, "--update-section", ".note.gnu.build-id=" + (Dir / "other.note"),
                  LAYER_PATH, Beside});
       },
       Memory, Passed + "it is from another build of jorvUpdate\n"},
      {"group-writable",
       [&] {
         Copy(Beside);
         chmod(Beside.c_str(), 0664);
       },
       Memory, Passed + "it may be written by others than its owner\n"},
      {"a symbolic link",
       [&] {
         Copy(Dir / "elsewhere.so");
         std::filesystem::create_symlink(Dir / "elsewhere.so", Beside);
       },
       Memory, Passed + "it is a symbolic link\n"},
      // As one on a noexec mount, or of a toolkit the system lacks: the loader refuses
      // what the build-id check read.
      {"one the loader refuses",
       [&] {
         Copy(Beside);
         std::fstream Header(Beside, std::ios::in | std::ios::out | std::ios::binary);
         Header.seekp(54);  // e_phentsize
         Header.put('\x39');
       },
       Memory,
       Passed + "it cannot be loaded: " + Beside +
           ": ELF file's phentsize not the expected size\n"},
      {"in a folder that others may write",
       [&] {
         Copy(Beside);
         chmod((Dir / "app").c_str(), 0775);
       },
       Memory,
       Passed + "the folder \"" + (Dir / "app") + "\" may be written by others than its owner\n"},
      {"none", [] {}, Memory, ""},
  };
  for (const auto& Case : Cases) {
    std::filesystem::remove(Beside);
    chmod((Dir / "app").c_str(), 0755);
    Case.Stage();
    const auto Program = Start();
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Case.What << ": " << Program->Errors();
    const std::string Maps = ReadFile("/proc/" + std::to_string(Program->Pid()) + "/maps");
    EXPECT_NE(Maps.find(Case.Loaded), std::string::npos) << Case.What;
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0) << Case.What;
    EXPECT_EQ(Program->Errors(), Case.Log) << Case.What;
  }

  // Filling the memory file past a file size limit is refused, not a kill: the news is
  // one line in the log, and the start ends with 1. The log is a pipe here, which the
  // limit does not touch.
  std::filesystem::remove(Beside);
  X->WatchMaps();
  const auto Refused = Start(
      {}, {}, {"bash", "-c", "set -o pipefail; (ulimit -f 0; exec \"$@\") 2>&1 | cat >&2", "bash"});
  EXPECT_EQ(Refused->Wait(), 1);
  EXPECT_EQ(Refused->Errors(),
            "jorvUpdate: Inkwell Editor: 1.0.0.11 is available (1.0.0.10 installed), but the "
            "window cannot be shown: cannot load the window layer from memory: cannot fill a "
            "memory file: File too large\n");
  EXPECT_FALSE(X->AnyWindowMapped());
  // A log that is a file over the limit, as ~/.xsession-errors may be: the line that
  // cannot be written ends nothing (SIGXFSZ would end the start with 128 + 25).
  const auto Unlogged =
      Start({}, {}, {"bash", "-c", "(ulimit -f 0; exec \"$@\") 2>\"$0\"", Dir / "xsession-errors"});
  EXPECT_EQ(Unlogged->Wait(), 1);
  EXPECT_EQ(std::filesystem::file_size(Dir / "xsession-errors"), 0u);

  // A window and a report leave a fresh home as they found it, but for fontconfig's own
  // cache: fontconfig keeps one there, for any program that draws text, where the
  // system's is out of date (as in a fresh chroot). Each such file is fontconfig's by its
  // name and first bytes, so a file of the program's own still shows.
  const auto FontconfigCache = [](const std::filesystem::path& Path) {
    const std::string Name = Path.filename();
    if (Path.parent_path().filename() != "fontconfig") return false;
    if (std::filesystem::is_directory(Path)) return false;
    const std::string Contents = ReadFile(Path);
    if (Name == "CACHEDIR.TAG")
      return Contents.rfind("Signature: 8a477f597d28d172789f06886806bc55", 0) == 0;
    // FC_CACHE_MAGIC_MMAP, in the machine's order.
    const std::uint32_t Magic = 0xFC02FC04;
    return Name.find(".cache-") != std::string::npos && Contents.size() >= sizeof Magic &&
           std::memcmp(Contents.data(), &Magic, sizeof Magic) == 0;
  };
  std::filesystem::create_directories(Dir / "home");
  const std::vector<std::string> FreshHome = {"HOME=" + (Dir / "home"), "XDG_CACHE_HOME",
                                              "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  for (const int Code : {200, 404}) {
    ReplyStatus = Code;
    const auto Program = Start({}, FreshHome);
    const Window Shown = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Shown, 0u) << Program->Errors();
    X->Focus(Shown);
    X->PressKeys({Code == 200 ? "Escape" : "Return"});
    EXPECT_EQ(Program->Wait(), 0);
    std::vector<std::string> Written;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir / "home")) {
      const std::string Relative = std::filesystem::relative(Entry.path(), Dir / "home");
      if (Relative != ".cache" && Relative != ".cache/fontconfig" && !FontconfigCache(Entry.path()))
        Written.push_back(Relative);
    }
    EXPECT_EQ(Written, std::vector<std::string>{}) << Code;
  }
}

}  // namespace
