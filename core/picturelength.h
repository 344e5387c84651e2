#pragma once

// How long a picture file must be, by what its header says: the BMP, PNM and TGA decoders
// fill what a file cut short lacks with grey, without a word.

#include <cstdint>
#include <optional>
#include <string_view>

// The fewest bytes a file of Format ("bmp", "pnm", "tga") that starts with Start (its
// first bytes, a few hundred at least) holds when whole; none when its header does not
// tell (a run-length coded picture, a PNM written as text, another format).
std::optional<std::uint64_t> DeclaredLength(std::string_view Format, std::string_view Start);
