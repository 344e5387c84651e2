/*
 * Builds resource streams and version records byte by byte and checks that the parser reads good
 * ones and rejects damaged ones. The later tests take the same path through whole ELF files:
 * GetVersion gets a path, and the bytes under test sit in the section named by
 * JORV_RESOURCE_SECTION, added with objcopy or reached by patching a copy of the built program.
 * The byte builders append to the caller's buffer, so the order of their calls is the layout of
 * the stream.
 */
#include <fcntl.h>
#include <gelf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "buildsettings.h"
#include "exepath.h"
#include "getvers.h"
#include "getvers_lin.h"
#include "resreader.h"
#include "testutil.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Low byte first: 0x0410 becomes 10 04. The casts drop whatever lies above 16 bits.
void Put16(TBytes& Out, std::uint32_t Value) {
  Out.push_back(static_cast<std::uint8_t>(Value));
  Out.push_back(static_cast<std::uint8_t>(Value >> 8));
}

void Put32(TBytes& Out, std::uint32_t Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}

// A number is written as 0xFFFF and its value, so 7 takes the four bytes FF FF 07 00. A name is
// written as its UTF-16 units and a closing zero unit, so "DESIGN" takes 14 bytes and what follows
// may need padding.
void PutId(TBytes& Out, const TResourceId& Id) {
  if (const auto* Number = std::get_if<std::uint16_t>(&Id)) {
    Put16(Out, 0xFFFF);
    Put16(Out, *Number);
    return;
  }
  for (char16_t C : std::get<std::u16string>(Id))
    Put16(Out, C);
  Put16(Out, 0);
}

// Counts from the start of the buffer, so the result is aligned in the stream only if the buffer
// itself lands on a multiple of 4.
void Pad4(TBytes& Out) {
  while (Out.size() % 4)
    Out.push_back(0);
}

// One entry of a 32-bit resource stream, as resource compilers write it.
void PutEntry(TBytes& Out, const TResourceId& Type, const TResourceId& Name, std::uint16_t Language,
              const TBytes& Data) {
  // Built apart because its size has to be written ahead of it. Its padding stays right after the
  // copy, as the two size fields before it take 8 bytes.
  TBytes Header;
  PutId(Header, Type);
  PutId(Header, Name);
  Pad4(Header);
  // Sixteen bytes of fixed fields follow the ids; only Language varies between entries.
  Put32(Header, 0);
  Put16(Header, 0x30);
  Put16(Header, Language);
  Put32(Header, 0);
  Put32(Header, 0);
  // The padding after the data is not counted: three bytes of data are recorded as 3 but take up
  // four.
  Put32(Out, static_cast<std::uint32_t>(Data.size()));
  // The header size includes the two size fields, hence the 8. With two numeric ids it is 8 + 16 +
  // 8 = 32.
  Put32(Out, static_cast<std::uint32_t>(Header.size() + 8));
  Out.insert(Out.end(), Header.begin(), Header.end());
  Out.insert(Out.end(), Data.begin(), Data.end());
  Pad4(Out);
}

// The leading marker is an entry without data, 32 bytes long. Tests append their entries to it;
// the parser insists on it but does not list it.
TBytes Stream() {
  TBytes Out;
  PutEntry(Out, std::uint16_t{0}, std::uint16_t{0}, 0, {});
  return Out;
}

// A version record with the given key and fixed-part signature.
TBytes VersionRecord(const std::u16string& Key, std::uint32_t Signature) {
  TBytes Out;
  Put16(Out, 0);
  // The size of the fixed part below: four words of 4 bytes and 36 zero bytes.
  Put16(Out, 52);
  Put16(Out, 0);
  PutId(Out, Key);
  Pad4(Out);
  for (std::uint32_t Word : {Signature, 0x10000u, 0x00020003u, 0x00040005u})
    Put32(Out, Word);
  Out.resize(Out.size() + 36);
  // The total length is known only now. Just its low byte is set, so a record must stay under 256
  // bytes; a key of 15 letters gives 40 + 16 + 36 = 92.
  Out[0] = static_cast<std::uint8_t>(Out.size());
  return Out;
}

TResourceList Parse(const TBytes& Bytes) {
  return ParseResourceStream(Bytes.data(), Bytes.size());
}

TEST(Resources, ParsesEntriesInStoredOrder) {
  TBytes Bytes = Stream();
  PutEntry(Bytes, std::uint16_t{rtRcData}, u"DESIGN", 0x0410, {1, 2, 3});
  PutEntry(Bytes, u"CUSTOM", std::uint16_t{7}, 0, {});
  PutEntry(Bytes, std::uint16_t{rtVersion}, std::uint16_t{1}, 0,
           VersionRecord(u"VS_VERSION_INFO", 0xFEEF04BD));

  const TResourceList Resources = Parse(Bytes);
  // Three, not four: the marker is left out. The assertion ends the test before the indexing below
  // could run past the list.
  ASSERT_EQ(Resources.size(), 3u);
  EXPECT_EQ(Resources[0].Type, TResourceId{std::uint16_t{rtRcData}});
  EXPECT_EQ(Resources[0].Name, TResourceId{u"DESIGN"});
  EXPECT_EQ(Resources[0].Language, 0x0410);
  EXPECT_EQ(Resources[0].Data, (TBytes{1, 2, 3}));
  EXPECT_EQ(Resources[1].Type, TResourceId{u"CUSTOM"});
  EXPECT_EQ(Resources[1].Name, TResourceId{std::uint16_t{7}});
  // The version record is the last of the three, so the search has to pass over the others. MS and
  // LS are the third and fourth words of its fixed part.
  const std::optional<TFileVersion> Version = FindFileVersion(Resources);
  ASSERT_TRUE(Version);
  EXPECT_EQ(Version->MS, 0x00020003u);
  EXPECT_EQ(Version->LS, 0x00040005u);
}

TEST(Resources, RejectsMalformedStreams) {
  // The marker fills bytes 0 to 31. The entry then has its data size at 32, its header size (40)
  // at 36 and its eight data bytes from 72, 80 bytes in all; the offsets and cuts below rely on
  // this.
  const TBytes Valid = [] {
    TBytes Bytes = Stream();
    PutEntry(Bytes, std::uint16_t{rtRcData}, u"NAME", 0, {1, 2, 3, 4, 5, 6, 7, 8});
    return Bytes;
  }();
  const auto Patched = [&](std::size_t Offset, std::uint32_t Value) {
    TBytes Bytes = Valid;
    std::memcpy(&Bytes[Offset], &Value, sizeof Value);
    return Bytes;
  };
  const auto Truncated = [&](std::size_t Size) {
    return TBytes(Valid.begin(), Valid.begin() + static_cast<long>(Size));
  };
  const TBytes NoMarker(Valid.begin() + 32, Valid.end());
  const TBytes UnterminatedName = [] {
    TBytes Bytes = Stream();
    // A header of 16 bytes leaves 8 after the size fields, and four letters fill them without a
    // closing zero unit.
    Put32(Bytes, 0);
    Put32(Bytes, 16);
    Put16(Bytes, 'A');
    Put16(Bytes, 'B');
    Put16(Bytes, 'C');
    Put16(Bytes, 'D');
    return Bytes;
  }();

  // Each case breaks one bound. A data size of 0xFFFFFFF0 plus the header's 40 would wrap to 24 in
  // 32 bits, so a plain 32-bit sum would seem to fit. A header size of 12 leaves 4 bytes after the
  // size fields, enough for the type but not the name; 0 does not even cover the size fields, and
  // would never move a reader forward.
  const struct {
    const char* What;
    TBytes Bytes;
  } Cases[] = {
      {"empty", {}},
      {"no leading marker", NoMarker},
      {"cut in the marker", Truncated(20)},
      {"cut in an entry header", Truncated(40)},
      {"cut in the data", Truncated(Valid.size() - 4)},
      {"data size past the end", Patched(32, 0xFFFFFFF0)},
      {"header size past the end", Patched(36, 0x7FFFFFFF)},
      {"header too small for its fields", Patched(36, 12)},
      {"header smaller than its size fields", Patched(36, 0)},
      {"only zeros", TBytes(8, 0)},
      {"name runs out of its header", UnterminatedName},
  };
  for (const auto& Case : Cases) {
    EXPECT_THROW(Parse(Case.Bytes), std::runtime_error) << Case.What;
  }
}

TEST(Resources, OnlyASignedVersionInfoBlockIsAVersionRecord) {
  const TBytes Good = VersionRecord(u"VS_VERSION_INFO", 0xFEEF04BD);
  EXPECT_TRUE(ParseVersionRecord(Good.data(), Good.size()));
  const TBytes WrongKey = VersionRecord(u"VS_VERSION_INFX", 0xFEEF04BD);
  EXPECT_FALSE(ParseVersionRecord(WrongKey.data(), WrongKey.size()));
  const TBytes WrongSignature = VersionRecord(u"VS_VERSION_INFO", 0xFEEF04BC);
  EXPECT_FALSE(ParseVersionRecord(WrongSignature.data(), WrongSignature.size()));
  // Tries every shorter prefix, from 0 to 91 bytes, so each field is cut at least once.
  for (std::size_t Size = 0; Size < Good.size(); ++Size) {
    TBytes Cut(Good.begin(), Good.begin() + static_cast<long>(Size));
    Cut.resize(Size);
    EXPECT_FALSE(ParseVersionRecord(Cut.data(), Cut.size())) << Size;
  }
}

TEST(ProgramVersion, ReadsTheBuiltExecutablesRecord) {
  std::string Path = JORVUPDATE_PATH;
  TVersionQuad Quad{};
  ASSERT_TRUE(GetProgramVersion(Quad, Path));
  EXPECT_EQ(Quad, (TVersionQuad{1, 0, 0, 10}));
  EXPECT_EQ(GetVersion(Path), "1.0.0.10");
  // A path that was given comes back unchanged, although the calls take it by reference.
  EXPECT_EQ(Path, JORVUPDATE_PATH);

  const TResourceList Resources = LoadResources(Path);
  bool HasMainIcon = false;
  for (const TResource& Resource : Resources) {
    HasMainIcon |= Resource.Type == TResourceId{std::uint16_t{rtGroupIcon}} &&
                   Resource.Name == TResourceId{u"MAINICON"};
  }
  EXPECT_TRUE(HasMainIcon);
}

TEST(ProgramVersion, AnElfWithoutResourcesHasNoVersion) {
  std::string Path;  // the running test binary, which carries no resources
  std::string Version = "untouched";
  // Without a version the call returns false and leaves the caller's string alone.
  EXPECT_FALSE(GetProgramVersion(Version, Path));
  EXPECT_EQ(Version, "untouched");
  // An empty path is filled in with that of the running program.
  EXPECT_EQ(Path, ExecutablePath());
  EXPECT_EQ(GetVersion(Path), "");
}

TEST(ProgramVersion, AResourceSectionWithoutVersionRecordHasNoVersion) {
  TTempDir Dir;
  TBytes Bytes = Stream();
  PutEntry(Bytes, std::uint16_t{rtRcData}, u"DATA", 0, {1});
  WriteFile(Dir / "res", std::string(Bytes.begin(), Bytes.end()));
  // The section is added to a copy of the running test binary, which has none of its own.
  RunTool({OBJCOPY_PATH, "--add-section", std::string(JORV_RESOURCE_SECTION) + "=" + (Dir / "res"),
           ExecutablePath(), Dir / "elf"});
  std::string Path = Dir / "elf";
  EXPECT_EQ(GetVersion(Path), "");
}

void ExpectErrorNaming(const std::string& Path, const char* Reason) {
  // GetVersion may write to its argument, so it gets a copy and Path stays fit for the comparison.
  std::string Copy = Path;
  try {
    GetVersion(Copy);
    ADD_FAILURE() << "no exception for " << Reason;
  } catch (const std::runtime_error& Error) {
    EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
    // An empty Reason is found in any message, which leaves only the path to be checked.
    EXPECT_NE(std::string(Error.what()).find(Reason), std::string::npos) << Error.what();
  }
}

TEST(ProgramVersion, UnreadableFilesAreErrorsNamingTheFile) {
  TTempDir Dir;
  WriteFile(Dir / "text", "#!/bin/sh\necho not an executable\n");
  WriteFile(Dir / "empty", "");
  ExpectErrorNaming(Dir / "missing", "No such file");
  ExpectErrorNaming(Dir / "text", "not an ELF file");
  ExpectErrorNaming(Dir / "empty", "");
  ExpectErrorNaming(Dir.Path(), "");
}

TEST(ProgramVersion, CorruptResourceSectionsAreErrors) {
  TTempDir Dir;
  const std::string Section = JORV_RESOURCE_SECTION;
  // An output file is named because objcopy otherwise rewrites its input, here the built program.
  RunTool({OBJCOPY_PATH, "--dump-section", Section + "=" + (Dir / "good.res"), JORVUPDATE_PATH,
           Dir / "unused"});
  const std::string Good = ReadFile(Dir / "good.res");
  std::string Corrupt = Good;
  Corrupt[36] = '\x7F';  // the first resource's header size now runs far past the end
  const std::pair<const char*, std::string> Fixtures[] = {
      {"truncated", Good.substr(0, Good.size() / 2)},
      {"corrupt", Corrupt},
  };
  for (const auto& [Name, Contents] : Fixtures) {
    const std::string Res = Dir / (std::string(Name) + ".res");
    const std::string Elf = Dir / Name;
    WriteFile(Res, Contents);
    RunTool({OBJCOPY_PATH, "--add-section", Section + "=" + Res, ExecutablePath(), Elf});
    ExpectErrorNaming(Elf, "malformed resource stream");
  }
}

// Where the header of the resource section lies in an ELF file.
std::size_t ResourceSectionHeaderOffset(const std::string& Path) {
  // libelf requires this call before elf_begin.
  elf_version(EV_CURRENT);
  const int Fd = open(Path.c_str(), O_RDONLY);
  Elf* Image = elf_begin(Fd, ELF_C_READ, nullptr);
  GElf_Ehdr Header;
  gelf_getehdr(Image, &Header);
  std::size_t Names = 0;
  elf_getshdrstrndx(Image, &Names);
  std::size_t Offset = 0;
  for (Elf_Scn* Section = elf_nextscn(Image, nullptr); Section;
       Section = elf_nextscn(Image, Section)) {
    GElf_Shdr Shdr;
    gelf_getshdr(Section, &Shdr);
    if (std::strcmp(elf_strptr(Image, Names, Shdr.sh_name), JORV_RESOURCE_SECTION) == 0) {
      // Headers lie in a table: with the table at 1000 and entries of 64 bytes, section 3 has its
      // header at 1192. Zero is left to mean that no section matched, since the ELF header stands
      // there.
      Offset = Header.e_shoff + elf_ndxscn(Section) * Header.e_shentsize;
    }
  }
  elf_end(Image);
  close(Fd);
  return Offset;
}

TEST(ProgramVersion, MalformedElfFilesAreErrors) {
  TTempDir Dir;
  const std::string Good = ReadFile(JORVUPDATE_PATH);
  const std::size_t Header = ResourceSectionHeaderOffset(JORVUPDATE_PATH);
  ASSERT_NE(Header, 0u);
  // Overwrites eight bytes, the width of both fields patched below.
  const auto Patched = [&](std::size_t Field, std::uint64_t Value) {
    std::string Bytes = Good;
    std::memcpy(&Bytes[Header + Field], &Value, sizeof Value);
    return Bytes;
  };
  constexpr std::size_t OffsetField = 24;  // sh_offset in a 64-bit section header
  constexpr std::size_t SizeField = 32;    // sh_size
  // Forty bytes fall short of the 64 of a 64-bit ELF header. The patched cases keep the file
  // whole, so only the check of the section's bounds can catch them.
  const std::pair<const char*, std::string> Cases[] = {
      {"truncated ELF header", Good.substr(0, 40)},
      {"truncated before the section headers", Good.substr(0, Good.size() / 2)},
      {"section past the end", Patched(OffsetField, Good.size() + 4096)},
      {"huge section", Patched(SizeField, 0x7FFFFFFFFFFFull)},
  };
  for (const auto& [What, Bytes] : Cases) {
    const std::string Path = Dir / "malformed";
    WriteFile(Path, Bytes);
    std::string Copy = Path;
    EXPECT_THROW(GetVersion(Copy), std::runtime_error) << What;
  }
}

}  // namespace
