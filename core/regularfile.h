#pragma once

#include <cstddef>
#include <string>

// The whole file at Path; a FIFO, a device or a file over MaxSize bytes is refused unread.
// Throws std::runtime_error naming the path and the reason when it cannot be read.
std::string ReadRegularFile(const std::string& Path, std::size_t MaxSize);
