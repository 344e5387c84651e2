/*
 * Walks the section headers of an ELF file with libelf and passes each section whose name was
 * asked for to a callback. ReadElfSections copies the contents out, while FindElfSection keeps
 * just the offset and size. Both go through WalkSections, which checks a section's range against
 * the file size before the callback sees it. A descriptor passed in stays open and remains the
 * caller's.
 */
#include "elfsection.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "filedescriptor.h"
#include "freewith.h"

namespace {

using TElfHandle = TOwned<Elf, elf_end>;

[[noreturn]] void Fail(const std::string& Reason) {
  throw std::runtime_error(Reason);
}

// Calls Found with the name, header and handle of each section named in Names that the ELF
// file open as Fd has, once it is known to lie within the file.
template <typename F>
void WalkSections(int Fd, const std::vector<std::string>& Names, F&& Found) {
  // libelf needs this version handshake before elf_begin will work.
  if (elf_version(EV_CURRENT) == EV_NONE) Fail(elf_errmsg(-1));
  const TElfHandle Image(elf_begin(Fd, ELF_C_READ_MMAP, nullptr));
  if (!Image) Fail(elf_errmsg(-1));
  if (elf_kind(Image.get()) != ELF_K_ELF) Fail("not an ELF file");
  // libelf quietly sees no sections when their table lies past the end of the file.
  GElf_Ehdr FileHeader;
  struct stat Status;
  if (!gelf_getehdr(Image.get(), &FileHeader) || fstat(Fd, &Status) != 0) {
    Fail(elf_errmsg(-1));
  }
  const auto FileSize = static_cast<std::uint64_t>(Status.st_size);
  // A count of 0 may mean that the real number is kept in the first section header, so room for at
  // least one entry is required: with 64-byte entries, 0 still asks for 64 bytes.
  const std::uint64_t TableSize =
      std::uint64_t{FileHeader.e_shentsize} * std::max<std::uint64_t>(FileHeader.e_shnum, 1);
  // Comparing the offset first keeps the unsigned subtraction from wrapping: in a 1000-byte file,
  // an offset of 900 leaves 100 bytes for the table.
  if (FileHeader.e_shoff != 0 &&
      (FileHeader.e_shoff > FileSize || FileSize - FileHeader.e_shoff < TableSize)) {
    Fail("the section header table lies past the end of the file");
  }
  std::size_t NamesIndex = 0;
  if (elf_getshdrstrndx(Image.get(), &NamesIndex) != 0) Fail(elf_errmsg(-1));

  for (Elf_Scn* Section = elf_nextscn(Image.get(), nullptr); Section;
       Section = elf_nextscn(Image.get(), Section)) {
    GElf_Shdr Header;
    if (!gelf_getshdr(Section, &Header)) Fail(elf_errmsg(-1));
    const char* Name = elf_strptr(Image.get(), NamesIndex, Header.sh_name);
    if (!Name || std::find(Names.begin(), Names.end(), Name) == Names.end()) continue;
    // Such a section takes up no bytes in the file, so its offset and size describe nothing that
    // could be read.
    if (Header.sh_type == SHT_NOBITS) Fail(std::string("the section ") + Name + " is empty");
    if (Header.sh_offset > FileSize || FileSize - Header.sh_offset < Header.sh_size) {
      Fail(std::string("the section ") + Name + " lies past the end of the file");
    }
    Found(Name, Header, Section);
  }
}

}  // namespace

std::map<std::string, std::string> ReadElfSections(int Fd, const std::vector<std::string>& Names) {
  std::map<std::string, std::string> Found;
  WalkSections(Fd, Names, [&](const char* Name, const GElf_Shdr&, Elf_Scn* Section) {
    const Elf_Data* Contents = elf_getdata(Section, nullptr);
    if (!Contents) Fail(elf_errmsg(-1));
    // The bytes belong to the ELF handle, which WalkSections closes on return, so they are copied
    // here. A later section of the same name replaces an earlier one.
    Found[Name].assign(static_cast<const char*>(Contents->d_buf), Contents->d_size);
  });
  return Found;
}

std::map<std::string, std::string> ReadElfSections(const char* Path,
                                                   const std::vector<std::string>& Names) {
  const TFileDescriptor File(open(Path, O_RDONLY | O_CLOEXEC));
  if (File.Get() < 0) Fail(ErrnoText(errno));
  return ReadElfSections(File.Get(), Names);
}

TElfSectionPlace FindElfSection(int Fd, const std::string& Name) {
  std::optional<TElfSectionPlace> Place;
  WalkSections(Fd, {Name}, [&](const char*, const GElf_Shdr& Header, Elf_Scn*) {
    Place = TElfSectionPlace{Header.sh_offset, Header.sh_size};
  });
  if (!Place) Fail("it has no section " + Name);
  return *Place;
}
