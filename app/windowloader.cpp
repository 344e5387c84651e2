#include "windowloader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "buildsettings.h"
#include "elfsection.h"
#include "exepath.h"
#include "filedescriptor.h"
#include "logline.h"

// Set for each build of the program: the installed layer's file, or empty when the
// executable carries the layer.
#ifndef JORV_WINDOW_FILE
#error "JORV_WINDOW_FILE names the installed window layer, or is empty"
#endif

// Older kernel headers lack it; older kernels refuse it, and the file is made without.
#ifndef MFD_NOEXEC_SEAL
#define MFD_NOEXEC_SEAL 0x0008U
#endif

namespace {

constexpr const char* BuildIdSection = ".note.gnu.build-id";

// The build's identity in a GNU build-id note (name size, descriptor size, type, "GNU",
// then the descriptor), as hexadecimal digits.
std::string IdDigits(const std::string& Note) {
  constexpr std::size_t HeaderSize = 16;
  static const char Digits[] = "0123456789abcdef";
  std::string Text;
  for (std::size_t I = HeaderSize; I < Note.size(); ++I) {
    const auto Byte = static_cast<unsigned char>(Note[I]);
    Text += Digits[Byte >> 4];
    Text += Digits[Byte & 15];
  }
  return Text;
}

const TWindowLayer& Open(const std::string& Path) {
  // Global: GtkBuilder finds the classes a design names by looking up their functions in
  // the program, and so in what it has loaded globally.
  void* Object = dlopen(Path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!Object) throw std::runtime_error(dlerror());
  const auto* Layer = static_cast<const TWindowLayer*>(dlsym(Object, WindowLayerSymbol));
  if (!Layer || Layer->Magic != WindowLayerMagic) {
    throw std::runtime_error("\"" + Path + "\" is not jorvUpdate's window layer");
  }
  if (Layer->Interface != WindowLayerInterface) {
    throw std::runtime_error("\"" + Path + "\" is from another build of jorvUpdate");
  }
  return *Layer;
}

const TWindowLayer& OpenInstalled(const std::string& OwnId) {
  const std::string Path = JORV_WINDOW_FILE;
  std::map<std::string, std::string> Sections;
  try {
    Sections = ReadElfSections(Path.c_str(), {BuildIdSection});
  } catch (const std::runtime_error& Error) {
    throw std::runtime_error("\"" + Path + "\": " + Error.what());
  }
  // The interface may stay the same while the check's classes that cross it change.
  if (Sections[BuildIdSection] != OwnId) {
    throw std::runtime_error("\"" + Path + "\" is from another build of jorvUpdate");
  }
  return Open(Path);
}

void WriteAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Written = write(Fd, Bytes.data(), Bytes.size());
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) throw std::runtime_error(ErrnoText(Written < 0 ? errno : ENOSPC));
    Bytes.remove_prefix(static_cast<std::size_t>(Written));
  }
}

// The user's own cache folder for the program, made when missing. What is loaded from it
// runs as this user: a folder others may write in is refused.
std::string CacheFolder() {
  const std::string Folder = std::string(g_get_user_cache_dir()) + "/jorvUpdate";
  if (g_mkdir_with_parents(Folder.c_str(), 0700) != 0) {
    throw std::runtime_error("cannot make \"" + Folder + "\": " + ErrnoText(errno));
  }
  struct stat Status;
  if (lstat(Folder.c_str(), &Status) != 0) {
    throw std::runtime_error("\"" + Folder + "\": " + ErrnoText(errno));
  }
  if (!S_ISDIR(Status.st_mode) || Status.st_uid != geteuid() || (Status.st_mode & 022) != 0) {
    throw std::runtime_error("\"" + Folder + "\" is not a folder this user alone may write in");
  }
  return Folder;
}

// True when the file at Path holds Object and nothing else.
bool Holds(const std::string& Path, std::string_view Object) {
  const TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat Status;
  if (File.Get() < 0 || fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) ||
      static_cast<std::uint64_t>(Status.st_size) != Object.size()) {
    return false;
  }
  char Buffer[1 << 16];
  while (!Object.empty()) {
    const ssize_t Read = read(File.Get(), Buffer, sizeof Buffer);
    if (Read < 0 && errno == EINTR) continue;
    if (Read <= 0) return false;
    const auto Size = static_cast<std::size_t>(Read);
    if (Object.substr(0, Size) != std::string_view(Buffer, Size)) return false;
    Object.remove_prefix(Size);
  }
  return true;
}

// The file in the cache that holds Object, written there when it does not yet. Each build
// has its own name, so that applications that ship different builds share the folder.
std::string CachedCopy(std::string_view Object, const std::string& Id) {
  const std::string Folder = CacheFolder();
  const std::string Path = Folder + "/window-" + Id + ".so";
  if (Holds(Path, Object)) return Path;
  // Written whole, and to the disk, under a passing name first: a start never finds the
  // file partly written, even after a crash.
  std::string Passing = Folder + "/.window-XXXXXX";
  const TFileDescriptor File(mkostemp(Passing.data(), O_CLOEXEC));
  if (File.Get() < 0) {
    throw std::runtime_error("cannot write in \"" + Folder + "\": " + ErrnoText(errno));
  }
  try {
    WriteAll(File.Get(), Object);
    if (fsync(File.Get()) != 0 || rename(Passing.c_str(), Path.c_str()) != 0) {
      throw std::runtime_error(ErrnoText(errno));
    }
  } catch (const std::runtime_error& Error) {
    unlink(Passing.c_str());
    throw std::runtime_error("cannot write \"" + Path + "\": " + Error.what());
  }
  return Path;
}

const TWindowLayer& OpenFromMemory(std::string_view Object) {
  // The loader only maps it: sealed against execution where the kernel can.
  int Fd = memfd_create("jorvUpdateWindow", MFD_CLOEXEC | MFD_NOEXEC_SEAL);
  if (Fd < 0 && errno == EINVAL) Fd = memfd_create("jorvUpdateWindow", MFD_CLOEXEC);
  const TFileDescriptor File(Fd);
  if (File.Get() < 0) throw std::runtime_error("cannot make a memory file: " + ErrnoText(errno));
  try {
    WriteAll(File.Get(), Object);
  } catch (const std::runtime_error& Error) {
    throw std::runtime_error(std::string("cannot fill a memory file: ") + Error.what());
  }
  return Open("/proc/self/fd/" + std::to_string(File.Get()));
}

const TWindowLayer& Load() {
  std::map<std::string, std::string> Own;
  try {
    Own = ReadElfSections("/proc/self/exe", {JORV_WINDOW_ID_SECTION, JORV_WINDOW_SECTION});
  } catch (const std::runtime_error& Error) {
    throw TWindowLoadError("cannot read \"" + ExecutablePath() + "\": " + Error.what());
  }
  const std::string& Id = Own[JORV_WINDOW_ID_SECTION];
  const std::string& Object = Own[JORV_WINDOW_SECTION];
  if (*JORV_WINDOW_FILE) {
    try {
      return OpenInstalled(Id);
    } catch (const std::runtime_error& Error) {
      throw TWindowLoadError(std::string("cannot load the window layer ") + Error.what());
    }
  }
  if (Id.empty() || Object.empty()) {
    throw TWindowLoadError("cannot load the window layer: \"" + ExecutablePath() +
                           "\" does not carry it");
  }
  // From a file, debuggers and leak checkers name the functions in it; from memory they
  // cannot.
  std::string Unwritable;
  try {
    return Open(CachedCopy(Object, IdDigits(Id)));
  } catch (const std::runtime_error& Error) {
    Unwritable = Error.what();
  }
  try {
    const TWindowLayer& Layer = OpenFromMemory(Object);
    WriteLogLine("jorvUpdate", "", "the window layer is loaded from memory: " + Unwritable);
    return Layer;
  } catch (const std::runtime_error& Error) {
    throw TWindowLoadError("cannot load the window layer: " + Unwritable +
                           "; nor from memory: " + Error.what());
  }
}

}  // namespace

const TWindowLayer& WindowLayer() {
  static const TWindowLayer& Layer = Load();
  return Layer;
}
