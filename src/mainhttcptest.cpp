#include "mainhttcptest.h"

#include "application.h"
#include "browser.h"
#include "buildsettings.h"
#include "getvers.h"
#include "getvers_lin.h"
#include "tagtext.h"
#include "updatecheck.h"

TMainForm* MainForm = nullptr;

namespace {

template <void (TMainForm::*Method)()>
void OnClick(GtkWidget*, gpointer Form) noexcept {
  Application.Guard([&] { (static_cast<TMainForm*>(Form)->*Method)(); });
}

}  // namespace

TMainForm::TMainForm()
    : TForm(Application.Resources(), u"MAINFORM", "MainForm",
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
      Client(Control("Client")),
      Panel1(Control("Panel1")),
      Panel2(Control("Panel2")),
      Image1(Control("Image1")),
      Lappname(Control("Lappname")),
      Lappdesc(Control("Lappdesc")),
      Lappvers(Control("Lappvers")),
      Label7(Control("Label7")),
      Label8(Control("Label8")),
      Lappversavail(Control("Lappversavail")),
      Lappwebpage(Control("Lappwebpage")),
      ljorvupdate(Control("ljorvupdate")),
      MemoHTML(Control("MemoHTML")),
      MemoStatus(Control("MemoStatus")) {
  gtk_window_set_keep_above(Window(), TRUE);
  SetPicture(Image1, Application.Icon());
  // Panel1 takes the first focus, so a stray Return presses nothing.
  gtk_widget_grab_focus(Panel1);
  SetUpCheckClient(IdHTTP1);
  IdHTTP1.OnWorkEnd = [this] { IdHTTP1WorkEnd(); };
}

void TMainForm::FormCreate() {
  gint Panel1Height = 0;
  gtk_widget_get_size_request(Panel1, nullptr, &Panel1Height);
  SetHeight(Panel1Height + 20);
  // Before the check, which shows the window: the font is fitted to the footer's text.
  std::string OwnPath;
  SetText(ljorvupdate, "jorvUpdate (" + GetVersion(OwnPath) + ")");
  ButtonSendRequestClick();
}

void TMainForm::SetHeight(int Height) {
  gint Width = 0;
  gint Panel2Height = 0;
  gtk_widget_get_size_request(Client, &Width, nullptr);
  gtk_widget_get_size_request(Panel2, nullptr, &Panel2Height);
  gtk_widget_set_size_request(Client, Width, Height);
  gtk_fixed_move(GTK_FIXED(Client), Panel2, 0, Height - Panel2Height);
}

void TMainForm::Button1Click() {
  Application.Terminate();
}

void TMainForm::ButtonSendRequestClick() {
  LoadConfiguration();
  const std::string IconPath = ConfiguredIconPath();
  if (g_file_test(IconPath.c_str(), G_FILE_TEST_IS_REGULAR)) {
    SetPicture(Image1, LoadPicture(IconPath).get());
  }

  const std::string LocalAppVers = ConfigurationValue("AppVersLocal");
  SetText(Lappname, ConfigurationValue("AppName"));
  SetText(Lappdesc, ConfigurationValue("AppDesc"));
  SetText(Lappvers, "Versione in uso: " + LocalAppVers);
  SetText(Label7, ConfigurationValue("CompanyName"));
  SetText(Label8, ConfigurationValue("CompanyWebsite"));
  SetCaption(Text(Lappname) + " - jorvUpdate");

  SetMemoText(MemoHTML, FetchCheckReply(IdHTTP1));

  const std::string RemoteAppVers = GetValueFromTag("AppVersAvailable", MemoText(MemoHTML));
  SetText(Lappversavail, "Nuova versione: " + RemoteAppVers);
  SetText(Lappwebpage, "Visita " + GetValueFromTag("AppWebPage", MemoText(MemoHTML)));

  if (NewerVersion(RemoteAppVers, LocalAppVers)) {
    TellAssistiveTools();
    Show();
  } else {
    Application.Terminate();
  }
}

std::string TMainForm::GetValueFromTag(const std::string& TagName, const std::string& AText) {
  return ::GetValueFromTag(TagName, AText);
}

void TMainForm::AppendToMemo(GtkWidget* AMemo, const std::string& AText) {
  GtkTextBuffer* Buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(AMemo));
  GtkTextIter End;
  gtk_text_buffer_get_end_iter(Buffer, &End);
  if (gtk_text_buffer_get_char_count(Buffer) > 0) gtk_text_buffer_insert(Buffer, &End, "\n", 1);
  gtk_text_buffer_insert(Buffer, &End, AText.data(), static_cast<gint>(AText.size()));
  gtk_text_buffer_place_cursor(Buffer, &End);
}

void TMainForm::IdHTTP1WorkEnd() {
  AppendToMemo(MemoStatus, "ultima risposta: " + std::to_string(IdHTTP1.ResponseCode()));
}

void TMainForm::TellAssistiveTools() {
  // A window that appears by itself to tell something is an alert; its name is the
  // caption, and the first focus, which rests on Panel1, names what the news is about.
  AtkObject* Alert = gtk_widget_get_accessible(GTK_WIDGET(Window()));
  atk_object_set_role(Alert, ATK_ROLE_ALERT);
  const std::string News =
      Text(Control("GroupBox1Caption")) + ". " + Text(Lappversavail) + ". " + Text(Lappvers);
  atk_object_set_description(Alert, News.c_str());
  const std::string Subject = Text(Lappname) + ", " + Text(Lappversavail);
  atk_object_set_name(gtk_widget_get_accessible(Panel1), Subject.c_str());
}

void TMainForm::OpenLink(const std::string& Address) {
  // The browser the user asked for must not open underneath a window kept above it.
  if (OpenURL(Address)) gtk_window_set_keep_above(Window(), FALSE);
}

void TMainForm::LappwebpageClick() {
  OpenLink(GetValueFromTag("AppWebPage", MemoText(MemoHTML)));
}

void TMainForm::Label8Click() {
  // The configuration's value itself: the label may show it cut short.
  OpenLink(ConfigurationValue("CompanyWebsite"));
}

void TMainForm::Label5Click() {
  OpenLink(JORV_VENDOR_HOME_PAGE);
}

void TMainForm::ljorvupdateClick() {
  OpenLink(JORV_PRODUCT_PAGE);
}
