/*
 * Turns the resource section of an ELF file into a list of resources, and finds icons and the file
 * version in such a list. ReadResources fetches the section and hands it to ParseResourceStream,
 * which walks it entry by entry through ReadEntry; the finders then work on the list alone. Reads
 * of entries and icon groups go through TByteReader, whose exceptions gain the file's name in
 * ReadResources, while ParseVersionRecord checks sizes itself and answers bad input with an empty
 * result.
 */
#include "resreader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "buildsettings.h"
#include "elfsection.h"
#include "exepath.h"

namespace {

constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t FixedInfoSize = 52;
constexpr std::u16string_view VersionInfoKey = u"VS_VERSION_INFO";

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays.
constexpr std::size_t Align4(std::size_t Offset) {
  return (Offset + 3) & ~std::size_t{3};
}

// Checks no bounds: the caller must know that Pos and the byte after it lie in the buffer. Get32
// needs four such bytes.
std::uint16_t Get16(const std::uint8_t* Data, std::size_t Pos) {
  return static_cast<std::uint16_t>(Data[Pos] | Data[Pos + 1] << 8);
}

std::uint32_t Get32(const std::uint8_t* Data, std::size_t Pos) {
  return Get16(Data, Pos) | std::uint32_t{Get16(Data, Pos + 2)} << 16;
}

// Little-endian reads within [Pos, End) of a buffer; running past End throws.
class TByteReader {
 public:
  TByteReader(const std::uint8_t* Data, std::size_t Pos, std::size_t End)
      : FData(Data), FPos(Pos), FEnd(End) {
    // Establishes FPos <= FEnd, on which the subtraction in Need relies.
    if (Pos > End) throw std::runtime_error("bounds reversed at offset " + Where());
  }

  std::size_t Pos() const { return FPos; }

  std::uint16_t U16() {
    Need(2);
    FPos += 2;
    return Get16(FData, FPos - 2);
  }

  std::uint32_t U32() {
    Need(4);
    FPos += 4;
    return Get32(FData, FPos - 4);
  }

  // A number (0xFFFF, then the number) or a zero-terminated UTF-16 string.
  TResourceId Id() {
    // The words FFFF 0003 give the number 3. A first word of 0 gives an empty string, which is not
    // equal to the number 0, and a string without its zero runs into the end and throws.
    std::uint16_t First = U16();
    if (First == 0xFFFF) return U16();
    std::u16string Name;
    for (; First != 0; First = U16())
      Name.push_back(static_cast<char16_t>(First));
    return Name;
  }

  void Skip(std::size_t Count) {
    Need(Count);
    FPos += Count;
  }

  // Pos is an offset in the buffer, not a distance from the current place.
  void SkipTo(std::size_t Pos) {
    if (Pos > FEnd) throw std::runtime_error("entry ends past its bounds at offset " + Where());
    FPos = Pos;
  }

 private:
  void Need(std::size_t Count) const {
    // Compares what is left rather than adding Count to FPos, as a huge Count could make the sum
    // wrap.
    if (FEnd - FPos < Count) throw std::runtime_error("truncated at offset " + Where());
  }
  std::string Where() const { return std::to_string(FPos); }

  const std::uint8_t* FData;
  std::size_t FPos;
  std::size_t FEnd;
};

// An entry as stored: HeaderSize counts from the entry's first byte, the two size fields included,
// and DataSize counts the bytes after the header, without padding.
struct TEntryHeader {
  std::uint32_t DataSize = 0;
  std::uint32_t HeaderSize = 0;
  TResource Resource;
};

TEntryHeader ReadEntry(const std::uint8_t* Data, std::size_t Pos, std::size_t Size) {
  TByteReader Reader(Data, Pos, Size);
  TEntryHeader Entry;
  Entry.DataSize = Reader.U32();
  Entry.HeaderSize = Reader.U32();
  // The two size fields alone take 8 bytes; a smaller header would end before the place where its
  // remaining fields start.
  if (Entry.HeaderSize < Reader.Pos() - Pos) {
    throw std::runtime_error("entry at offset " + std::to_string(Pos) + " has too small a header");
  }
  // The order matters: once the header is known to fit, the second subtraction cannot wrap. In a
  // stream of 100 bytes, an entry at 40 with a header of 32 may hold up to 28 bytes of data.
  if (Entry.HeaderSize > Size - Pos || Entry.DataSize > Size - Pos - Entry.HeaderSize) {
    throw std::runtime_error("entry at offset " + std::to_string(Pos) + " runs past the end");
  }
  // Bounded by the header, so that a name without its end cannot run on into the data.
  TByteReader Header(Data, Reader.Pos(), Pos + Entry.HeaderSize);
  Entry.Resource.Type = Header.Id();
  Entry.Resource.Name = Header.Id();
  // Padding counts from the entry's start. After the sizes (8 bytes), a numeric type (4) and the
  // name "AB" with its zero (6), the next field is at 20, not 18.
  Header.SkipTo(Pos + Align4(Header.Pos() - Pos));
  Header.Skip(6);  // data version, memory flags
  Entry.Resource.Language = Header.U16();
  Header.Skip(8);  // version, characteristics
  const std::uint8_t* Body = Data + Pos + Entry.HeaderSize;
  Entry.Resource.Data.assign(Body, Body + Entry.DataSize);
  return Entry;
}

// Both identifiers must be the number 0; an entry that has names but no data is a real, empty
// resource.
bool IsStreamMarker(const TEntryHeader& Entry) {
  return Entry.DataSize == 0 && Entry.Resource.Type == TResourceId{std::uint16_t{0}} &&
         Entry.Resource.Name == TResourceId{std::uint16_t{0}};
}

[[noreturn]] void ThrowFileError(const std::string& FilePath, const std::string& Reason) {
  throw std::runtime_error("Cannot read the resources of \"" + FilePath + "\": " + Reason);
}

}  // namespace

TResourceList ParseResourceStream(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) throw std::runtime_error("empty resource stream");
  TResourceList Resources;
  for (std::size_t Pos = 0; Pos < Size;) {
    TEntryHeader Entry = ReadEntry(Data, Pos, Size);
    // An empty entry opens every 32-bit stream and marks it as one.
    const bool Marker = IsStreamMarker(Entry);
    if (Pos == 0 && !Marker) throw std::runtime_error("not a 32-bit resource stream");
    // Entries start on multiples of 4: one at 32 with a header of 32 and 5 bytes of data is
    // followed by one at 72. Padding missing after the last entry does no harm, as the loop ends
    // anyway. ReadEntry's least header size guarantees progress.
    Pos = Align4(Pos + Entry.HeaderSize + Entry.DataSize);
    // Markers further on are dropped too, so streams joined end to end read as one.
    if (!Marker) Resources.push_back(std::move(Entry.Resource));
  }
  return Resources;
}

std::optional<TFileVersion> ParseVersionRecord(const std::uint8_t* Data, std::size_t Size) {
  // Length, value length and type, then the zero-terminated key, then the fixed part.
  constexpr std::size_t KeyPos = 6;
  // The key's 15 characters and its zero take 32 bytes, so KeyEnd is 38 and the fixed part starts
  // at 40.
  constexpr std::size_t KeyEnd = KeyPos + 2 * (VersionInfoKey.size() + 1);
  constexpr std::size_t FixedPos = Align4(KeyEnd);
  if (Size < KeyEnd) return std::nullopt;
  // The record's own length may be less than the buffer holds, or claim more; the smaller of the
  // two bounds the fixed part.
  const std::size_t End = std::min<std::size_t>(Get16(Data, 0), Size);
  const std::uint16_t ValueLength = Get16(Data, 2);
  for (std::size_t I = 0; I <= VersionInfoKey.size(); ++I) {
    // The terminating zero is compared as well, so a longer key that merely begins the same is
    // rejected.
    const char16_t Expected = I < VersionInfoKey.size() ? VersionInfoKey[I] : u'\0';
    if (Get16(Data, KeyPos + 2 * I) != Expected) return std::nullopt;
  }
  // Has to precede the reads below: it proves that the 52 bytes from 40 on are there.
  if (ValueLength < FixedInfoSize || End < FixedPos + FixedInfoSize) return std::nullopt;
  if (Get32(Data, FixedPos) != FixedInfoSignature) return std::nullopt;
  return TFileVersion{Get32(Data, FixedPos + 8), Get32(Data, FixedPos + 12)};
}

// The language is not compared, so of several translations the first stored is found. The pointer
// leads into Resources and lasts only while that list is unchanged.
const TResource* FindResource(const TResourceList& Resources, const TResourceId& Type,
                              const TResourceId& Name) {
  for (const TResource& Resource : Resources) {
    if (Resource.Type == Type && Resource.Name == Name) return &Resource;
  }
  return nullptr;
}

std::vector<TIconImageFile> IconFiles(const TResourceList& Resources,
                                      const TResourceId& GroupName) {
  const TResource* Group = FindResource(Resources, std::uint16_t{rtGroupIcon}, GroupName);
  if (!Group) return {};
  // The group is an .ico header whose 14-byte entries end in an image's resource number
  // where the file's 16-byte entries end in the image's offset.
  constexpr std::size_t HeaderSize = 6;
  constexpr std::size_t GroupEntrySize = 14;
  constexpr std::size_t FileEntrySize = 16;
  TByteReader Reader(Group->Data.data(), 0, Group->Data.size());
  // Passes over the reserved word and the type, neither of which is checked.
  Reader.Skip(4);
  const std::uint16_t Count = Reader.U16();
  std::vector<TIconImageFile> Files;
  for (std::uint16_t I = 0; I < Count; ++I) {
    const std::size_t EntryPos = Reader.Pos();
    // Leaves the reader on the entry's last two bytes, the image's resource number.
    Reader.Skip(GroupEntrySize - 2);
    const TResource* Image = FindResource(Resources, std::uint16_t{rtIcon}, Reader.U16());
    if (!Image) throw std::runtime_error("icon group names a missing image");
    const std::uint8_t* Entry = Group->Data.data() + EntryPos;
    // A width of 0 stands for 256.
    const int Width = Entry[0] ? Entry[0] : 256;
    static constexpr std::uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An image stored as PNG is a complete file already and is handed out unchanged. The size is
    // tested first because the comparison reads eight bytes.
    if (Image->Data.size() >= sizeof PngSignature &&
        std::equal(std::begin(PngSignature), std::end(PngSignature), Image->Data.begin())) {
      Files.push_back({true, Width, Image->Data});
      continue;
    }
    // Reserved, type 1 (an icon), one image.
    std::vector<std::uint8_t> File = {0, 0, 1, 0, 1, 0};
    // These eight bytes are laid out alike in a group and in a file, so they are copied as they
    // are.
    File.insert(File.end(), Entry, Entry + 8);  // size, colours, planes, bit count
    // The image's size, then its offset, 6 + 16 = 22, both written lowest byte first: 22 becomes
    // 16 00 00 00 in hexadecimal.
    for (std::uint32_t Word : {static_cast<std::uint32_t>(Image->Data.size()),
                               static_cast<std::uint32_t>(HeaderSize + FileEntrySize)}) {
      for (int Shift = 0; Shift < 32; Shift += 8) {
        File.push_back(static_cast<std::uint8_t>(Word >> Shift));
      }
    }
    File.insert(File.end(), Image->Data.begin(), Image->Data.end());
    Files.push_back({false, Width, std::move(File)});
  }
  return Files;
}

std::optional<TFileVersion> FindFileVersion(const TResourceList& Resources) {
  for (const TResource& Resource : Resources) {
    if (Resource.Type == TResourceId{std::uint16_t{rtVersion}}) {
      // The first version resource decides: if it is malformed the result is empty, and later ones
      // are not tried.
      return ParseVersionRecord(Resource.Data.data(), Resource.Data.size());
    }
  }
  return std::nullopt;
}

namespace {

// Opens OpenPath; FilePath names the file in messages.
TResourceList ReadResources(const char* OpenPath, const std::string& FilePath) {
  std::map<std::string, std::string> Sections;
  try {
    Sections = ReadElfSections(OpenPath, {JORV_RESOURCE_SECTION});
  } catch (const std::runtime_error& Error) {
    ThrowFileError(FilePath, Error.what());
  }
  const auto Stream = Sections.find(JORV_RESOURCE_SECTION);
  // A file without the section simply has no resources; a section that is found but holds no bytes
  // is an error in the parser.
  if (Stream == Sections.end()) return {};
  try {
    return ParseResourceStream(reinterpret_cast<const std::uint8_t*>(Stream->second.data()),
                               Stream->second.size());
  } catch (const std::runtime_error& Error) {
    ThrowFileError(FilePath, std::string("malformed resource stream: ") + Error.what());
  }
}

}  // namespace

TResourceList LoadResources(const std::string& FilePath) {
  return ReadResources(FilePath.c_str(), FilePath);
}

// If the read throws, the static stays uninitialised and the next call tries again. Callers share
// the one list, which lives until the process exits.
const TResourceList& LoadOwnResources() {
  // The running image stays readable there after its path has been replaced or deleted,
  // and it does not change: one read serves the process.
  static const TResourceList Own = ReadResources("/proc/self/exe", ExecutablePath());
  return Own;
}
