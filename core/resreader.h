#pragma once

// Reads the resources an executable carries: a 32-bit resource stream (the .res format
// that resource compilers write) stored in an ELF section of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "iconimage.h"

// A resource type or name: a number or a UTF-16 string.
using TResourceId = std::variant<std::uint16_t, std::u16string>;

enum TResourceType : std::uint16_t {
  rtIcon = 3,
  rtRcData = 10,
  rtGroupIcon = 14,
  rtVersion = 16,
};

struct TResource {
  TResourceId Type;
  TResourceId Name;
  std::uint16_t Language = 0;
  std::vector<std::uint8_t> Data;
};

// In stored order.
using TResourceList = std::vector<TResource>;

// The file version of a version record's fixed part, as two double words.
struct TFileVersion {
  std::uint32_t MS = 0;
  std::uint32_t LS = 0;
};

// Throws std::runtime_error when the stream is malformed.
TResourceList ParseResourceStream(const std::uint8_t* Data, std::size_t Size);

// Empty unless the bytes hold a "VS_VERSION_INFO" block with a fixed part signed 0xFEEF04BD.
std::optional<TFileVersion> ParseVersionRecord(const std::uint8_t* Data, std::size_t Size);

// The first resource of that type and name, or null.
const TResource* FindResource(const TResourceList& Resources, const TResourceId& Type,
                              const TResourceId& Name);

// Each image of an icon group, in the group's order; empty when there is no such group.
// Throws std::runtime_error when the group is malformed or names a missing image.
std::vector<TIconImageFile> IconFiles(const TResourceList& Resources, const TResourceId& GroupName);

// From the first resource of the version type.
std::optional<TFileVersion> FindFileVersion(const TResourceList& Resources);

// The resources of the ELF file at FilePath; empty when it has no resource section.
// Throws std::runtime_error, naming the file, when it cannot be read, is not ELF, or
// its resources are malformed.
TResourceList LoadResources(const std::string& FilePath);
// The running program's own resources, as LoadResources reads them but from the image it
// was started from: an upgrade that replaces or deletes its file changes nothing. Read on
// the first call only.
const TResourceList& LoadOwnResources();
