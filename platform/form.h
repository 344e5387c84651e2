#pragma once

// A window built from a GtkBuilder design stored in the executable's resources.

#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "designfont.h"
#include "gtkptr.h"
#include "resreader.h"

class TForm {
 public:
  // A handler named in the design and the function bound to it, which receives the
  // form as its user data.
  struct THandler {
    const char* Name;
    GCallback Callback;
  };
  // A label of the design and the width its design text had in the font the design was
  // drawn with.
  struct TDesignText {
    const char* Control;
    int Width;
  };

  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm() = default;

  // Runs once the form is built; the application guards it like an event handler.
  virtual void FormCreate() {}

  // The first time, also chooses the font the window's texts are drawn in.
  void Show();
  // Runs when the user closes the window; without it, closing hides the window.
  std::function<void()> OnClose;
  bool Visible() const { return gtk_widget_get_visible(FWindow.get()); }

  // A control of the design; throws when the design has none of that name.
  GtkWidget* Control(const char* Name) const;

  static std::string Text(GtkWidget* Label);
  static std::string MemoText(GtkWidget* Memo);

 protected:
  // Builds the design stored as the data resource DesignName of Resources, whose
  // toplevel window is named WindowName. The window's texts are drawn at the largest size
  // of the desktop's font at which the design texts still fit.
  TForm(const TResourceList& Resources, const TResourceId& DesignName, const char* WindowName,
        std::initializer_list<THandler> Handlers, std::initializer_list<TDesignText> DesignTexts);

  void SetCaption(const std::string& Text) { gtk_window_set_title(Window(), Text.c_str()); }
  GtkWindow* Window() const { return GTK_WINDOW(FWindow.get()); }

  // Plain text, never markup, cut to what a label could ever show (see Shortened).
  static void SetText(GtkWidget* Label, const std::string& Text);
  static void SetMemoText(GtkWidget* Memo, const std::string& Text);

  // Shows a picture scaled to fit the picture control's box, keeping its proportions.
  static void SetPicture(GtkWidget* Image, GdkPixbuf* Picture);
  // Reads a picture file of any format the system knows, at the size of the picture
  // control's box; throws when it cannot, or when the picture is larger than
  // MaxPictureSide pixels either way.
  static TGObjectPtr<GdkPixbuf> LoadPicture(const std::string& Path, GtkWidget* Image);

  static constexpr std::size_t MaxLabelLines = 64;
  static constexpr std::size_t MaxLabelChars = 1000;
  static constexpr int MaxPictureSide = 1024;

 private:
  TGObjectPtr<GtkBuilder> FBuilder;
  TToplevelPtr FWindow;
  TDesignFont FDesignFont;
  bool FFontApplied = false;
};
