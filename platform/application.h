#pragma once

// The application object: initialisation, the main window, the end request, the event
// loop and the default error report for exceptions that leave an event handler.

#include <gtk/gtk.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "form.h"
#include "gtkptr.h"
#include "resreader.h"

class TApplication {
 public:
  std::string Title;
  // When set, the event loop shows the main window as it starts.
  bool ShowMainForm = true;

  // Starts the toolkit. Without a display, writes one line to stderr and returns false.
  bool Initialize();

  // Creates the main window, which the application then owns and which ends it when
  // closed, and runs its creation handler; an exception from either goes to the error
  // report.
  template <typename T>
  void CreateForm(T*& Reference);

  void Terminate() { FTerminated = true; }
  // Runs until the end is requested, checking after each turn; when it already was,
  // makes one turn that does not wait. Then releases the main window.
  void Run();

  // Runs an event handler; an exception leaving it goes to the error report.
  template <typename F>
  void Guard(F&& Handler) noexcept;

  // The executable's own resources, read on first use.
  const TResourceList& Resources();
  // The program's icon ("MAINICON").
  GdkPixbuf* Icon();

 private:
  // A modal report with OK and Cancel. Cancel or closing it ends the process at once
  // with status 0. After OK a main window that is not on the screen would leave the
  // process running with nothing to end it, so the application ends too.
  void ShowException(const std::exception& Error);

  std::unique_ptr<TForm> FMainForm;
  bool FTerminated = false;
  std::optional<TResourceList> FResources;
  TGObjectPtr<GdkPixbuf> FIcon;
};

extern TApplication Application;

template <typename T>
void TApplication::CreateForm(T*& Reference) {
  Guard([&] {
    gtk_window_set_default_icon(Icon());
    auto Form = std::make_unique<T>();
    Form->OnClose = [this] { Terminate(); };
    Reference = Form.get();
    FMainForm = std::move(Form);
    Reference->FormCreate();
  });
}

template <typename F>
void TApplication::Guard(F&& Handler) noexcept {
  try {
    Handler();
  } catch (const std::exception& Error) {
    ShowException(Error);
  }
}
