#pragma once

// The notification window: built invisible, it runs the update check while it is
// created and shows itself only when a newer version is available.

#include <gtk/gtk.h>

#include <string>

#include "form.h"
#include "httpclient.h"

class TMainForm : public TForm {
 public:
  TMainForm();

  void FormCreate() override;
  void Button1Click();

  // The update check: fills the labels from the configuration and the reply, then shows
  // the window when the available version is newer and ends the application otherwise.
  void ButtonSendRequestClick();
  // The value of a tag in a document (see ::GetValueFromTag); uses no window state.
  static std::string GetValueFromTag(const std::string& TagName, const std::string& AText);
  // Adds a last line to a memo and puts its caret at the end.
  static void AppendToMemo(GtkWidget* AMemo, const std::string& AText);
  void IdHTTP1WorkEnd();

  void LappwebpageClick();
  void Label8Click();
  void Label5Click();
  void ljorvupdateClick();

 private:
  // Resizes the window, keeping Panel2 aligned to its bottom.
  void SetHeight(int Height);
  // Names the window's news for screen readers, once its texts are filled.
  void TellAssistiveTools();
  // Opens a link's address; once one has opened, the window is no longer kept above.
  void OpenLink(const std::string& Address);

  GtkWidget* Client;
  GtkWidget* Panel1;
  GtkWidget* Panel2;
  GtkWidget* Image1;
  GtkWidget* Lappname;
  GtkWidget* Lappdesc;
  GtkWidget* Lappvers;
  GtkWidget* Label7;
  GtkWidget* Label8;
  GtkWidget* Lappversavail;
  GtkWidget* Lappwebpage;
  GtkWidget* ljorvupdate;
  GtkWidget* MemoHTML;
  GtkWidget* MemoStatus;
  THttpClient IdHTTP1;
};

// The one window, owned by the application until its event loop ends.
extern TMainForm* MainForm;