/*
 * Adds the line feeds from FAt up to Position to a running total, so a line feed at Position
 * itself is not yet counted.
 */
#include "linecounter.h"

#include <algorithm>
#include <stdexcept>

std::size_t TLineCounter::LineOf(std::size_t Position) {
  if (Position < FAt) throw std::logic_error("a line counter only goes forward");
  const std::size_t End = std::min(Position, FDocument.size());
  FLine += static_cast<std::size_t>(std::count(FDocument.begin() + static_cast<long>(FAt),
                                               FDocument.begin() + static_cast<long>(End), '\n'));
  FAt = End;
  return FLine;
}
