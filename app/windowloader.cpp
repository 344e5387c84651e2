#include "windowloader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "buildsettings.h"
#include "elfsection.h"
#include "exepath.h"
#include "filedescriptor.h"
#include "freewith.h"
#include "logline.h"
#include "textcodec.h"

// The package's layer, where a build installs it.
#ifndef JORV_WINDOW_FILE
#error "JORV_WINDOW_FILE names the window layer in the library folder"
#endif

// Older kernel headers lack it; older kernels refuse it, and the file is made without.
#ifndef MFD_NOEXEC_SEAL
#define MFD_NOEXEC_SEAL 0x0008U
#endif

namespace {

constexpr const char* LayerName = "jorvUpdateWindow.so";
constexpr const char* BuildIdSection = ".note.gnu.build-id";

// What a file of the layer's name was passed over for.
class TPassedOver : public std::runtime_error {
 public:
  TPassedOver(const std::string& Reason, bool AnotherBuild)
      : std::runtime_error(Reason), OfAnotherBuild(AnotherBuild) {}
  const bool OfAnotherBuild;
};

// Where no other user can swap the file: the file, and each folder on its path, owned by
// root or this user, and writable by no one else, but for a sticky folder (as /tmp), in
// which only the owners of its entries may rename them. What names the file or folder.
void CheckOwnership(const struct stat& Status, const std::string& What) {
  if (Status.st_uid != 0 && Status.st_uid != geteuid()) {
    throw TPassedOver(What + " belongs to another user", false);
  }
  const bool Sticky = S_ISDIR(Status.st_mode) && (Status.st_mode & S_ISVTX) != 0;
  if ((Status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !Sticky) {
    throw TPassedOver(What + " may be written by others than its owner", false);
  }
}

// The file at Path, which has no symbolic link in it, opened for reading, each folder on
// the way opened from the one above it and checked (see CheckOwnership), so that what is
// checked is what is read; -1 when there is no such file. Throws TPassedOver, only once
// the file is known to be there.
TFileDescriptor OpenUnswappable(const std::string& Path) {
  TFileDescriptor Folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::optional<TPassedOver> Exposed;
  const auto Check = [&](const std::string& What) {
    struct stat Status {};
    if (fstat(Folder.Get(), &Status) != 0) {
      const int Error = errno;
      throw TPassedOver(What + ": " + ErrnoText(Error), false);
    }
    try {
      CheckOwnership(Status, What);
    } catch (const TPassedOver& Reason) {
      if (!Exposed) Exposed.emplace(Reason);
    }
  };
  if (Folder.Get() < 0) throw TPassedOver(ErrnoText(errno), false);
  Check("the folder \"/\"");
  std::size_t Start = 1;
  for (std::size_t Slash; (Slash = Path.find('/', Start)) != std::string::npos; Start = Slash + 1) {
    TFileDescriptor Next(openat(Folder.Get(), Path.substr(Start, Slash - Start).c_str(),
                                O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int Error = errno;  // before the name is made, which may change it
    if (Next.Get() < 0 && Error == ENOENT) return TFileDescriptor();
    const std::string Shown = "the folder \"" + DisplayFileName(Path.substr(0, Slash)) + "\"";
    if (Next.Get() < 0) throw TPassedOver(Shown + ": " + ErrnoText(Error), false);
    Folder = std::move(Next);
    Check(Shown);
  }
  // Not blocked by a pipe in the file's place.
  TFileDescriptor File(
      openat(Folder.Get(), Path.c_str() + Start, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (File.Get() < 0 && errno == ENOENT) return TFileDescriptor();
  if (File.Get() < 0 && errno == ELOOP) throw TPassedOver("it is a symbolic link", false);
  struct stat Status {};
  if (File.Get() < 0 || fstat(File.Get(), &Status) != 0) {
    throw TPassedOver(ErrnoText(errno), false);
  }
  if (!S_ISREG(Status.st_mode)) throw TPassedOver("it is not a regular file", false);
  if (Exposed) throw *Exposed;
  CheckOwnership(Status, "it");
  return File;
}

// Throws std::runtime_error with the dynamic loader's reason.
const TWindowLayer& Open(const std::string& Path) {
  // Global: GtkBuilder finds the classes a design names by looking up their functions in
  // the program, and so in what it has loaded globally.
  void* Object = dlopen(Path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!Object) throw std::runtime_error(dlerror());
  const auto* Layer = static_cast<const TWindowLayer*>(dlsym(Object, WindowLayerSymbol));
  if (!Layer) throw std::runtime_error(dlerror());
  return *Layer;
}

// The layer at Path, when it is there and is the one built with this executable, whose
// build-id is OwnId; null when there is none. Throws TPassedOver.
const TWindowLayer* OpenFile(const std::string& Path, const std::string& OwnId) {
  // Its folder's real name, under which it is checked and loaded: debuggers find a layer by
  // the name it was loaded under. The file itself must be no link.
  const std::size_t Slash = Path.rfind('/');
  const TOwned<char, std::free> Folder(realpath(Path.substr(0, Slash + 1).c_str(), nullptr));
  if (!Folder) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    throw TPassedOver(ErrnoText(errno), false);
  }
  const std::string Real =
      std::string(Folder.get()) + (Folder.get()[1] ? "/" : "") + Path.substr(Slash + 1);
  const TFileDescriptor File = OpenUnswappable(Real);
  if (File.Get() < 0) return nullptr;
  std::map<std::string, std::string> Sections;
  try {
    Sections = ReadElfSections(File.Get(), {BuildIdSection});
  } catch (const std::runtime_error& Error) {
    throw TPassedOver(Error.what(), false);
  }
  if (Sections[BuildIdSection] != OwnId) {
    throw TPassedOver("it is from another build of jorvUpdate", true);
  }
  // No one but this user and root can change the file or a folder on its path, so the
  // loader opens the file that was checked. One that cannot be loaded (a noexec mount, a
  // library it needs missing) leaves the next place to try.
  try {
    return &Open(Real);
  } catch (const std::runtime_error& Error) {
    throw TPassedOver(std::string("it cannot be loaded: ") + Error.what(), false);
  }
}

// Size bytes of From at Offset, appended to To by the kernel: the layer is never held in
// this process's memory besides the file.
void CopyRange(int From, off_t Offset, std::uint64_t Size, int To) {
  while (Size > 0) {
    constexpr std::uint64_t Step = 1 << 30;
    const ssize_t Copied =
        sendfile(To, From, &Offset, static_cast<std::size_t>(std::min(Size, Step)));
    if (Copied < 0 && errno == EINTR) continue;
    if (Copied < 0) throw std::runtime_error(ErrnoText(errno));
    if (Copied == 0) throw std::runtime_error("the executable ends inside the layer it carries");
    Size -= static_cast<std::uint64_t>(Copied);
  }
}

// The copy the executable (open as Own) carries, in a memory file sealed against any
// change once filled.
const TWindowLayer& OpenFromMemory(int Own) {
  TElfSectionPlace Place;
  try {
    Place = FindElfSection(Own, JORV_WINDOW_SECTION);
  } catch (const std::runtime_error& Error) {
    throw TWindowLoadError(std::string("cannot load the window layer: the executable does not ") +
                           "carry it: " + Error.what());
  }
  const auto Fail = [](const std::string& Why) {
    return TWindowLoadError("cannot load the window layer from memory: " + Why);
  };
  // The loader only maps it: sealed against execution where the kernel can.
  int Fd = memfd_create("jorvUpdateWindow", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_NOEXEC_SEAL);
  if (Fd < 0 && errno == EINVAL)
    Fd = memfd_create("jorvUpdateWindow", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  TFileDescriptor File(Fd);
  if (File.Get() < 0) throw Fail("cannot make a memory file: " + ErrnoText(errno));
  try {
    CopyRange(Own, static_cast<off_t>(Place.Offset), Place.Size, File.Get());
  } catch (const std::runtime_error& Error) {
    throw Fail(std::string("cannot fill a memory file: ") + Error.what());
  }
  if (fcntl(File.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) !=
      0) {
    throw Fail("cannot seal a memory file: " + ErrnoText(errno));
  }
  // Named by this process's number, and open as long as the layer is loaded, for the life
  // of the process: a debugger reads the layer's file by the name it was loaded under, in
  // its own process, where "self" would be itself and could make it hang.
  static TFileDescriptor Loaded;
  Loaded = std::move(File);
  try {
    return Open("/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(Loaded.Get()));
  } catch (const std::runtime_error& Error) {
    throw TWindowLoadError(std::string("cannot load the window layer: ") + Error.what());
  }
}

const TWindowLayer& Load(const std::string& Subject) {
  // The image this process was started from, even when an upgrade has replaced its file.
  const TFileDescriptor Own(open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
  std::string OwnId;
  try {
    if (Own.Get() < 0) throw std::runtime_error(ErrnoText(errno));
    OwnId = ReadElfSections(Own.Get(), {JORV_WINDOW_ID_SECTION})[JORV_WINDOW_ID_SECTION];
  } catch (const std::runtime_error& Error) {
    throw TWindowLoadError(std::string("cannot read the running executable: ") + Error.what());
  }
  // Beside the executable, where a maker puts the file to debug it; then the package's.
  struct TPlace {
    std::string Path;
    bool Quiet;  // about a file of another build
  };
  std::vector<TPlace> Places;
  try {
    Places = {{ExecutableDir() + LayerName, false}, {JORV_WINDOW_FILE, true}};
  } catch (const std::system_error& Error) {
    throw TWindowLoadError(Error.what());
  }
  for (const TPlace& Place : Places) {
    try {
      if (const TWindowLayer* Layer = OpenFile(Place.Path, OwnId)) return *Layer;
    } catch (const TPassedOver& Reason) {
      if (!(Reason.OfAnotherBuild && Place.Quiet)) {
        WriteLogLine("jorvUpdate", Subject,
                     "\"" + DisplayFileName(Place.Path) + "\" is passed over, as " + Reason.what());
      }
    }
  }
  return OpenFromMemory(Own.Get());
}

}  // namespace

const TWindowLayer& WindowLayer(const std::string& Subject) {
  static const TWindowLayer& Layer = Load(Subject);
  return Layer;
}
