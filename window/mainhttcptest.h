#pragma once

// The notification window. It is built only when the update check found a newer version,
// and is handed what the check found: it shows it and opens its links.

#include <gtk/gtk.h>

#include <array>
#include <string>

#include "application.h"
#include "form.h"
#include "news.h"

class TMainForm : public TForm {
 public:
  // News outlives the window, which Owner owns.
  TMainForm(TApplication& Owner, const TNews& News);

  // Owns the window; the window's handlers run under its guard.
  TApplication& Application;

  // Fills the window from the check and shows it.
  void FormCreate() override;
  void Button1Click();

  void LappwebpageClick();
  void Label8Click();
  void Label5Click();
  void ljorvupdateClick();

 protected:
  void DesktopChanged() override;

 private:
  // A link of the window: its label (in the link Label + "Link"), what it opens, and how
  // the log names it.
  struct TLink {
    const char* Label;
    const TNewsLink& News;
    const char* What;
  };
  std::array<TLink, 4> Links() const;
  // Resizes the window, keeping Panel2 aligned to its bottom.
  void SetHeight(int Height);
  // A link that opens nothing, as its address was refused or no browser is registered
  // for it, shows as plain text, and the log says why.
  void ShowLinksThatOpenNothingAsText();
  // Names the window's news for screen readers, once its texts are filled.
  void TellAssistiveTools();
  // Opens a link's address, if it has one; once one has opened, the window is no longer
  // kept above.
  void OpenLink(const TNewsLink& Link);

  const TNews& FNews;
  GtkWidget* Client;
  GtkWidget* Panel1;
  GtkWidget* Panel2;
  GtkWidget* Image1;
  GtkWidget* Lappname;
  GtkWidget* Lappdesc;
  GtkWidget* Lappvers;
  GtkWidget* Label7;
  GtkWidget* Label8;
  GtkWidget* GroupBox1Caption;
  GtkWidget* Lappversavail;
  GtkWidget* Lappwebpage;
  GtkWidget* ljorvupdate;
};
