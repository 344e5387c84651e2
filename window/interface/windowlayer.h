#pragma once

// What the program asks of its window layer: a shared object of its own, with GTK+ 2 and
// X11 under it, which the program loads only when it has a window or a report to show.
// Most starts find nothing newer, and end without mapping any of those libraries. The
// layer is handed plain values, and the program's own function for the claim's requests;
// it links no part of the check. A layer is the one its executable was built with, as
// their shared GNU build-id tells, so the table's shape never differs between the two.

#include <glib.h>

#include <optional>
#include <string>
#include <vector>

#include "claimrequest.h"
#include "iconimage.h"
#include "news.h"

// What one start is to show: the news a check found, or the report of a failure.
struct TWindowRequest {
  // Named at the start of each line written to the log: this program, and the application
  // its configuration names.
  std::string Title;
  std::string Subject;
  // Off: a failure inside the window is only written to the log, and the status is 1.
  bool ErrorWindow = true;
  // The images of the program's icon; for a report, none when they cannot be read.
  std::vector<TIconImageFile> ProgramIcon;
  // When this start holds the claim on the window (see TInstanceLock), the requests of
  // later starts, acted on from the start of the run.
  TClaimRequests LaterStarts;
  // The news to show; none to report Failure, a message already written to the log.
  std::optional<TNews> News;
  std::string Failure;
};

// The layer's table, exported under WindowLayerSymbol.
struct TWindowLayer {
  // GTK's own options (--display and the others), for the program's parse to take in;
  // the parse's context owns the group.
  GOptionGroup* (*ToolkitOptions)() noexcept;
  // The display --display named in that parse; null when it named none.
  const char* (*DisplayName)() noexcept;
  // Shows what Request asks for until the person is done with it; the exit status.
  int (*RunWindow)(const TWindowRequest& Request) noexcept;
};

constexpr const char* WindowLayerSymbol = "JorvWindowLayer";
