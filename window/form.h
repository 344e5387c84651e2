#pragma once

// A window built from a GtkBuilder design.

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addresspieces.h"
#include "designfont.h"
#include "designlayout.h"
#include "gtkptr.h"
#include "picturesizes.h"
#include "windowicon.h"

class TForm {
 public:
  // A handler named in the design and the function bound to it, which receives the
  // form as its user data.
  struct THandler {
    const char* Name;
    GCallback Callback;
  };
  // A text of the design that the font is fitted to: a label's text must fit the space
  // up to the control Before names (a space short of it), or Width pixels; a button's
  // caption must fit within the button.
  struct TDesignText {
    TDesignText(const char* Label, const char* Neighbour) : Control(Label), Before(Neighbour) {}
    TDesignText(const char* Label, int Pixels) : Control(Label), Width(Pixels) {}
    explicit TDesignText(const char* Button) : Control(Button) {}

    const char* Control;
    const char* Before = nullptr;
    int Width = 0;
  };

  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm();

  // Runs once the form is built; the application guards it like an event handler.
  virtual void FormCreate() {}

  // Shows the window, laid out for the screen the first time (see LayOut), and again
  // whenever the desktop's resolution, font or theme changes while it exists.
  void Show();
  // Runs when the user closes the window, or another program destroys it; without it,
  // closing hides the window.
  std::function<void()> OnClose;
  bool Visible() const { return gtk_widget_get_visible(FWindow.get()); }
  // The window's icon, in the sizes it was drawn at (see SetWindowIcon).
  void SetIcon(const TPictureSizes& Sizes) { SetWindowIcon(FWindow.get(), Sizes); }

  // A control of the design; throws when the design has none of that name.
  GtkWidget* Control(const char* Name) const;

  static std::string Text(GtkWidget* Label);

 protected:
  // Builds Design, whose toplevel window is named WindowName. The window's texts are drawn
  // at the largest size of the desktop's font at which the design texts still fit.
  TForm(std::string_view Design, const char* WindowName, std::initializer_list<THandler> Handlers,
        std::initializer_list<TDesignText> DesignTexts);

  void SetCaption(const std::string& Text) { gtk_window_set_title(Window(), Text.c_str()); }
  GtkWindow* Window() const { return GTK_WINDOW(FWindow.get()); }

  // Plain text, never markup, cut to what a label could ever show (see Shortened).
  static void SetText(GtkWidget* Label, const std::string& Text);
  // Prefix and then Address in the label Name, whose text has the design's width up to
  // RightEdge (pixels of the design, in the label's parent). Once the window is laid out,
  // an address that does not fit there is shortened so that its host's end stays in view
  // (see ShortenedAddress); the link's accessible name keeps all of it.
  void SetAddressText(const char* Name, const std::string& Prefix, const TAddressPieces& Address,
                      int RightEdge);

  // Turns the link Name into the plain text of its label: drawn in the theme's colour,
  // with no hand cursor, out of the keyboard's reach, and announced as text. For a link
  // that opens nothing, which must not look as if it did.
  void ShowAsText(const char* Name);

  // A picture in the sizes for a box of Edge pixels; they live as long as the form.
  using TPictureSource = std::function<const TPictureSizes&(int Edge)>;
  // Shows a picture scaled to fit the picture control's box, keeping its proportions; it
  // is scaled again from the same picture when the box grows with the layout. Of a
  // picture in several sizes, the size nearest to the box's is scaled.
  void SetPicture(GtkWidget* Image, GdkPixbuf* Picture);
  void SetPicture(GtkWidget* Image, TPictureSource Picture);

  // Lays the window out for the screen (formlayout.cpp): scales the design by the
  // screen's resolution and the desktop's font, within the monitor's room (see
  // layoutscale.h and FindScreenRoom), chooses the font its texts are drawn in, shortens
  // the addresses that do not fit, keeps the design's text colours readable on the theme,
  // and centres the window in the work area, clear of another window of this program; a
  // window a person moved keeps its place, within the work area.
  void LayOut();
  // The desktop's resolution, font or theme changed while the window exists (see
  // FollowDesktopChanges): a subclass lays it out again, under the guard its event
  // handlers run under.
  virtual void DesktopChanged() = 0;

  static constexpr std::size_t MaxLabelLines = 64;
  static constexpr std::size_t MaxLabelChars = 1000;

 private:
  // Shows the picture scaled to fit the picture control's box as it is now.
  static void DrawPicture(GtkWidget* Image, const TPictureSource& Picture);
  // Gives every position and size the design's at Scale, and redraws the pictures for it.
  void ScaleLayout(double Scale);
  // The frame's origin, when the window is shown somewhere else than it was put.
  std::optional<GdkPoint> MovedByPerson() const;
  // Gives text drawn in a colour of the design a readable colour on the theme's
  // background (see ReadableTextColour).
  void KeepColoursReadable();
  // The left edge of a control, or of the link around it, in the design.
  int DesignLeft(const char* Name) const;
  // Shortens the addresses SetAddressText gave that do not fit, in the Font and at the
  // Scale the window is laid out in.
  void FitAddresses(double Scale, const PangoFontDescription* Font) const;

  struct TAddressText {
    GtkWidget* Label;
    std::string Prefix;
    TAddressPieces Address;
    int Left;   // in the design
    int Right;  // in the design
  };
  std::vector<TAddressText> FAddresses;

  TGObjectPtr<GtkBuilder> FBuilder;
  TToplevelPtr FWindow;
  TDesignFont FDesignFont;
  std::vector<std::pair<GtkWidget*, TPictureSource>> FPictures;
  // Read as the window is first laid out.
  std::optional<TDesignLayout> FDesign;
  double FScale = 1;
  // Where the window's frame was last put: elsewhere, a person moved it.
  std::optional<GdkPoint> FPlaced;
};
