#pragma once

// What the program asks of its window layer: a shared object of its own, with GTK+ 2 and
// X11 under it, which the program loads only when it has a window or a report to show.
// Most starts find nothing newer, and end without mapping any of those libraries.

#include <glib.h>

#include <cstdint>
#include <memory>
#include <string>

class TInstanceLock;
class TUpdateCheck;

// What one start is to show: the news a check found, or the report of a failure.
struct TWindowRequest {
  // Named at the start of each line written to the log: this program, and the application
  // its configuration names.
  std::string Title;
  std::string Subject;
  // Off: a failure inside the window is only written to the log, and the status is 1.
  bool ErrorWindow = true;
  // The claim on the window, when this start holds it (see TInstanceLock): from the
  // start of the run, later starts' requests are acted on. It outlives the run.
  TInstanceLock* Claim = nullptr;
  // The check that found a newer version, which the window then owns; null to report
  // Failure, a message already written to the log.
  std::unique_ptr<TUpdateCheck> News;
  std::string Failure;
};

// The layer's table, exported under WindowLayerSymbol. Its first two fields keep their
// place in every build, so that a layer from another build is refused before anything in
// it is called.
struct TWindowLayer {
  std::uint32_t Magic;
  std::uint32_t Interface;
  // GTK's own options (--display and the others), for the program's parse to take in;
  // the parse's context owns the group.
  GOptionGroup* (*ToolkitOptions)() noexcept;
  // The display --display named in that parse; null when it named none.
  const char* (*DisplayName)() noexcept;
  // Shows what Request asks for until the person is done with it; the exit status.
  int (*RunWindow)(TWindowRequest& Request) noexcept;
};

constexpr std::uint32_t WindowLayerMagic = 0x6a775631;  // "jwV1"
// Changed with anything above, and with the check's own classes that cross over.
constexpr std::uint32_t WindowLayerInterface = 1;
constexpr const char* WindowLayerSymbol = "JorvWindowLayer";
