#pragma once

// The application object: the toolkit's start, the main window, the end request, the
// event loop and the default error report for exceptions that leave an event handler.

#include <gtk/gtk.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "claimrequest.h"
#include "form.h"
#include "gtkptr.h"
#include "iconimage.h"
#include "picturesizes.h"
#include "programicon.h"

class TApplication {
 public:
  // ATitle names the program, and ASubject what it is about (the application the
  // configuration names), in each line it writes to the log. Without AErrorWindow an error
  // is only written to the log, and the application ends with status 1. Icon, the images
  // of the program's icon, outlives the application.
  TApplication(std::string ATitle, std::string ASubject, bool AErrorWindow,
               const std::vector<TIconImageFile>& Icon);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  const std::string Title;
  const std::string Subject;
  const bool ErrorWindow;
  // What the process ends with: 0, or 1 when an error was not shown in a report.
  int ExitCode = 0;

  // Opens the display and starts the toolkit, the first time; nothing before it needs
  // either. False without a display.
  bool OpenDisplay();

  // From now on, acts on the requests of later starts about the same window (see
  // TInstanceLock), which this process has claimed: presents its windows, or gives way to
  // a start with newer news.
  void ActOnClaim(const TClaimRequests& Requests);

  // Creates the main window, a T made from this application and Args, which the
  // application then owns and which ends it when closed, and runs its creation handler;
  // an exception from either goes to the error report. Needs OpenDisplay first.
  template <typename T, typename... TArgs>
  void CreateForm(T*& Reference, TArgs&&... Args);

  void Terminate() { FTerminated = true; }
  // Runs until the end is requested, checking after each turn; when it already was,
  // makes one turn that does not wait. Then releases the main window.
  void Run();

  // Runs an event handler; an exception leaving it goes to the error report. False when
  // one did.
  template <typename F>
  bool RunHandler(F&& Handler) noexcept;

  // Reports a failure that came before any window, its message already in the log: the
  // error report, or nothing more (see ShowReport). Returns the exit status.
  int ReportFailure(const std::string& Message);

  // The program's icon, in the sizes for a picture of Edge pixels (see TProgramIcon).
  const TPictureSizes& Icons(int Edge = 0) { return FIcon.Sizes(Edge); }

 private:
  // The icon, or none when it cannot be read.
  const TPictureSizes& IconsIfReadable() noexcept;
  // Writes the message to stderr, then reports it (see ShowReport).
  void ShowException(const std::exception& Error);
  // Shows a modal report of Message with OK and Cancel, opening the display for it. Cancel
  // or closing it ends the process at once with status 0. After OK a main window that is
  // not on the screen would leave the process running with nothing to end it, so the
  // application ends too. Without a display, or without ErrorWindow, the application ends
  // with status 1.
  void ShowReport(const std::string& Message);

  TProgramIcon FIcon;
  std::unique_ptr<TForm> FMainForm;
  bool FDisplayOpen = false;
  bool FTerminated = false;
  guint FClaimWatch = 0;
};

template <typename T, typename... TArgs>
void TApplication::CreateForm(T*& Reference, TArgs&&... Args) {
  RunHandler([&] {
    auto Form = std::make_unique<T>(*this, std::forward<TArgs>(Args)...);
    Form->SetIcon(Icons());
    Form->OnClose = [this] { Terminate(); };
    Reference = Form.get();
    FMainForm = std::move(Form);
    Reference->FormCreate();
  });
}

template <typename F>
bool TApplication::RunHandler(F&& Handler) noexcept {
  try {
    Handler();
    return true;
  } catch (const std::exception& Error) {
    ShowException(Error);
    return false;
  }
}
