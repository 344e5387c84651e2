#include "mainhttcptest.h"

#include <exception>
#include <optional>
#include <string>

#include "announce.h"
#include "browser.h"
#include "charclass.h"
#include "linkbox.h"
#include "logline.h"
#include "textlimit.h"

namespace {

// How far the address labels' texts reach in the design: the window's width less a
// margin, and the group box's client area (its 349 pixels less the 2-pixel edges).
constexpr int WindowRight = 374 - 6;
constexpr int GroupBoxClientRight = 349 - 2 * 2;

// The form registers itself, as a TForm, as the handlers' data.
template <void (TMainForm::*Method)()>
void OnClick(GtkWidget*, gpointer Data) noexcept {
  auto& Form = static_cast<TMainForm&>(*static_cast<TForm*>(Data));
  Form.Application.RunHandler([&] { (Form.*Method)(); });
}

}  // namespace

TMainForm::TMainForm(TApplication& Owner, const TNews& News)
    : TForm(News.Design, "MainForm",
            {
                {"Button1Click", G_CALLBACK(&OnClick<&TMainForm::Button1Click>)},
                {"LappwebpageClick", G_CALLBACK(&OnClick<&TMainForm::LappwebpageClick>)},
                {"Label8Click", G_CALLBACK(&OnClick<&TMainForm::Label8Click>)},
                {"Label5Click", G_CALLBACK(&OnClick<&TMainForm::Label5Click>)},
                {"ljorvupdateClick", G_CALLBACK(&OnClick<&TMainForm::ljorvupdateClick>)},
            },
            // The fixed texts that stand before a neighbour or in a frame; those the check
            // fills keep their places and are clipped at the window's edge.
            {
                {"Label1", "Label7"},
                {"Label2", "Label8"},
                // The frame's 349 pixels less its edges and the caption's padding.
                {"GroupBox1Caption", 339},
                {"ljorvupdate", "Label6"},
                TDesignText("Button1"),
            }),
      Application(Owner),
      FNews(News),
      Client(Control("Client")),
      Panel1(Control("Panel1")),
      Panel2(Control("Panel2")),
      Image1(Control("Image1")),
      Lappname(Control("Lappname")),
      Lappdesc(Control("Lappdesc")),
      Lappvers(Control("Lappvers")),
      Label7(Control("Label7")),
      Label8(Control("Label8")),
      GroupBox1Caption(Control("GroupBox1Caption")),
      Lappversavail(Control("Lappversavail")),
      Lappwebpage(Control("Lappwebpage")),
      ljorvupdate(Control("ljorvupdate")) {
  gtk_window_set_keep_above(Window(), TRUE);
  // The window appears on its own, from a log-in or a timer: it must not take the keys of
  // a person typing elsewhere. A later start, a person's request, presents it with focus.
  gtk_window_set_focus_on_map(Window(), FALSE);
  // Panel1 takes the first focus, so a stray Return presses nothing.
  gtk_widget_grab_focus(Panel1);
}

void TMainForm::FormCreate() {
  gint Panel1Height = 0;
  gtk_widget_get_size_request(Panel1, nullptr, &Panel1Height);
  SetHeight(Panel1Height + 20);
  if (FNews.Icon) {
    SetPicture(Image1, PixbufOf(*FNews.Icon).get());
  } else {
    SetPicture(Image1,
               [this](int Edge) -> const TPictureSizes& { return Application.Icons(Edge); });
  }
  SetText(Lappname, FNews.AppName);
  SetText(Lappdesc, FNews.AppDesc);
  SetText(Lappvers, "Versione in uso: " + FNews.LocalAppVers);
  SetText(Label7, FNews.CompanyName);
  SetAddressText("Label8", "", FNews.CompanyWebsite.Shown, WindowRight);
  // As designed; a name that could turn the rest around is isolated from it.
  SetCaption(IsolatedText(Text(Lappname)) + " - jorvUpdate");
  SetText(Lappversavail, "Nuova versione: " + FNews.RemoteAppVers);
  SetAddressText("Lappwebpage", "Visita ", FNews.WebPage.Shown, GroupBoxClientRight);
  SetText(ljorvupdate, "jorvUpdate (" + FNews.OwnVersion + ")");
  ShowLinksThatOpenNothingAsText();
  TellAssistiveTools();
  // Last: the font is fitted to the texts as they are shown.
  Show();
}

void TMainForm::SetHeight(int Height) {
  gint Width = 0;
  gint Panel2Height = 0;
  gtk_widget_get_size_request(Client, &Width, nullptr);
  gtk_widget_get_size_request(Panel2, nullptr, &Panel2Height);
  gtk_widget_set_size_request(Client, Width, Height);
  gtk_fixed_move(GTK_FIXED(Client), Panel2, 0, Height - Panel2Height);
}

void TMainForm::DesktopChanged() {
  Application.RunHandler([this] { LayOut(); });
}

void TMainForm::Button1Click() {
  Application.Terminate();
}

std::array<TMainForm::TLink, 4> TMainForm::Links() const {
  return {{{"Label8", FNews.CompanyWebsite, "the website link"},
           {"Lappwebpage", FNews.WebPage, "the download link"},
           {"ljorvupdate", FNews.ProductPage, "jorvUpdate's link"},
           {"Label5", FNews.HomePage, "the vendor's link"}}};
}

void TMainForm::ShowLinksThatOpenNothingAsText() {
  for (const TLink& Each : Links()) {
    const std::string Why = Each.News.Opens.empty() ? Each.News.Refusal
                            : HasBrowserFor(Each.News.Scheme)
                                ? std::string()
                                : "no browser is registered for " + Each.News.Scheme + " addresses";
    if (Why.empty()) continue;
    ShowAsText((std::string(Each.Label) + "Link").c_str());
    WriteLogLine(Application.Title, Application.Subject,
                 std::string(Each.What) + " opens nothing, as " + Why);
  }
}

void TMainForm::TellAssistiveTools() {
  // A window that appears by itself, without the focus, to tell something is a
  // notification: screen readers speak one as it is shown, where an alert is spoken only
  // once it is focused. Its name is the caption, and the first focus, which rests on
  // Panel1, names what the news is about. Each is one line, the texts from the
  // configuration and the reply isolated.
  const auto Spoken = [this](GtkWidget* Label) {
    return IsolatedText(SpokenText(Text(Label), MaxLabelChars));
  };
  AtkObject* Notice = gtk_widget_get_accessible(GTK_WIDGET(Window()));
  atk_object_set_role(Notice, ATK_ROLE_NOTIFICATION);
  atk_object_set_name(Notice, (Spoken(Lappname) + " - jorvUpdate").c_str());
  const std::string News =
      Text(Control("GroupBox1Caption")) + ". " + Spoken(Lappversavail) + ". " + Spoken(Lappvers);
  atk_object_set_description(Notice, News.c_str());
  AnnounceOnceHeard(GTK_WIDGET(Window()));
  const std::string Subject = Spoken(Lappname) + ", " + Spoken(Lappversavail);
  atk_object_set_name(gtk_widget_get_accessible(Panel1), Subject.c_str());
  atk_object_set_name(gtk_widget_get_accessible(Image1), Spoken(Lappname).c_str());
  // "Sito web:" names what stands after it, the site's link or its text.
  GtkWidget* Website = gtk_widget_get_parent(Label8);
  if (!G_TYPE_CHECK_INSTANCE_TYPE(Website, LinkBoxType())) Website = Label8;
  atk_object_add_relationship(gtk_widget_get_accessible(Control("Label2")), ATK_RELATION_LABEL_FOR,
                              gtk_widget_get_accessible(Website));
  atk_object_add_relationship(gtk_widget_get_accessible(Website), ATK_RELATION_LABELLED_BY,
                              gtk_widget_get_accessible(Control("Label2")));
  // Where each link leads, which its text does not always say ("jorvUpdate (1.0.0.10)").
  for (const TLink& Each : Links()) {
    GtkWidget* Parent = gtk_widget_get_parent(Control(Each.Label));
    if (!G_TYPE_CHECK_INSTANCE_TYPE(Parent, LinkBoxType())) continue;
    atk_object_set_description(gtk_widget_get_accessible(Parent),
                               SpokenText(Each.News.Opens, MaxLabelChars).c_str());
  }
}

void TMainForm::OpenLink(const TNewsLink& Link) {
  if (Link.Opens.empty()) return;
  try {
    OpenURL(Link.Opens);
    // The browser the user asked for must not open underneath a window kept above it.
    gtk_window_set_keep_above(Window(), FALSE);
  } catch (const TBrowserError& Error) {
    // The window stays as it was, for the next try; the session's log says why.
    WriteLogLine(Application.Title, Application.Subject, Error.what());
  }
}

void TMainForm::LappwebpageClick() {
  OpenLink(FNews.WebPage);
}

void TMainForm::Label8Click() {
  OpenLink(FNews.CompanyWebsite);
}

void TMainForm::Label5Click() {
  OpenLink(FNews.HomePage);
}

void TMainForm::ljorvupdateClick() {
  OpenLink(FNews.ProductPage);
}
