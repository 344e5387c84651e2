#include "errordialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "announce.h"
#include "charclass.h"
#include "desktopchange.h"
#include "errorreport.h"
#include "freespot.h"
#include "layoutscale.h"
#include "screenroom.h"
#include "textlimit.h"
#include "windowicon.h"

namespace {

// The message's label, GtkMessageDialog's first.
GtkWidget* MessageLabel(GtkWidget* Dialog) {
  GtkWidget* Area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(Dialog));
  const TGListPtr Children(gtk_container_get_children(GTK_CONTAINER(Area)));
  return Children ? GTK_WIDGET(Children.get()->data) : nullptr;
}

// A report taller than the work area would have its buttons below the screen: the
// message then scrolls, in what height is left.
void FitTheWorkArea(GtkWidget* Dialog, GtkWidget* Text, const TScreenRoom& Room) {
  GtkRequisition Whole{};
  gtk_widget_size_request(Dialog, &Whole);
  const int Excess = Whole.height - Room.Height;
  if (Excess <= 0) return;
  GtkRequisition Own{};
  gtk_widget_size_request(Text, &Own);
  GtkWidget* Area = gtk_widget_get_parent(Text);
  GtkWidget* Scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Scrolled), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_box_pack_start(GTK_BOX(Area), Scrolled, TRUE, TRUE, 0);
  gtk_box_reorder_child(GTK_BOX(Area), Scrolled, 0);
  {
    // Held while it has no parent.
    const TGObjectPtr<GtkWidget> Moving(GTK_WIDGET(g_object_ref(Text)));
    gtk_container_remove(GTK_CONTAINER(Area), Text);
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(Scrolled), Text);
  }
  GtkWidget* Viewport = gtk_bin_get_child(GTK_BIN(Scrolled));
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(Viewport), GTK_SHADOW_NONE);
  // The keyboard's caret in the selectable text scrolls it into view.
  gtk_container_set_focus_vadjustment(
      GTK_CONTAINER(Viewport), gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(Scrolled)));
  gtk_widget_show_all(Scrolled);
  gtk_widget_set_size_request(Scrolled, -1, std::max(1, Own.height - Excess));
}

// The error picture at the scale the screen's resolution asks for, as the news window's
// texts and pictures: the toolkit draws it at 48 pixels on any screen.
void ScaleErrorPicture(GtkWidget* Dialog) {
  const double Scale = LayoutScale(gdk_screen_get_resolution(gtk_widget_get_screen(Dialog)));
  const int Pixels = ScaledEdge(48, Scale);
  const std::string Name = "jorvUpdate-report-" + std::to_string(Pixels);
  GtkIconSize Size = gtk_icon_size_from_name(Name.c_str());
  if (Size == GTK_ICON_SIZE_INVALID) Size = gtk_icon_size_register(Name.c_str(), Pixels, Pixels);
  gtk_image_set_from_stock(GTK_IMAGE(gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(Dialog))),
                           GTK_STOCK_DIALOG_ERROR, Size);
}

// Centred in the Room of its monitor (see FindScreenRoom), as the news window is, and
// clear of another window of this program, as a news window may already stand there.
void Centre(GtkWidget* Dialog, const TScreenRoom& Room) {
  GtkRequisition Size{};
  gtk_widget_size_request(Dialog, &Size);
  const GdkPoint Origin = FreeSpot(Dialog, Room, CentredOrigin(Room, Size.width, Size.height),
                                   Size.width, Size.height, 32);
  gtk_window_set_position(GTK_WINDOW(Dialog), GTK_WIN_POS_NONE);
  gtk_window_move(GTK_WINDOW(Dialog), Origin.x, Origin.y);
}

// Whether a window of this process has the keyboard focus: a report about what the person
// just did there may take it over, one that appears on its own may not.
bool OneOfOursIsActive() {
  const TGListPtr Windows(gtk_window_list_toplevels());
  for (GList* Each = Windows.get(); Each; Each = Each->next) {
    if (gtk_window_is_active(GTK_WINDOW(Each->data))) return true;
  }
  return false;
}

}  // namespace

TToplevelPtr BuildErrorReport(const std::string& Title, const std::string& Subject,
                              const std::string& Message, const TPictureSizes& Icon) {
  const std::string Text = ErrorReportText(Message);
  TToplevelPtr Dialog = OwnToplevel(gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s", Text.c_str()));
  GtkWidget* Label = MessageLabel(Dialog.get());
  // A long word, such as an address, wraps too: the report must never be wider than the
  // screen, with its buttons out of reach.
  gtk_label_set_line_wrap_mode(GTK_LABEL(Label), PANGO_WRAP_WORD_CHAR);
  gtk_dialog_add_buttons(GTK_DIALOG(Dialog.get()), "_OK", GTK_RESPONSE_OK, "_Cancel",
                         GTK_RESPONSE_CANCEL, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), GTK_RESPONSE_OK);
  // The box lays its buttons out in the order they came, OK first; packed from its end, as
  // the dialog packs them, they would reach assistive tools in the reverse order.
  GtkBox* Buttons = GTK_BOX(gtk_dialog_get_action_area(GTK_DIALOG(Dialog.get())));
  const TGListPtr Added(gtk_container_get_children(GTK_CONTAINER(Buttons)));
  for (GList* Each = Added.get(); Each; Each = Each->next) {
    gboolean Expand = FALSE;
    gboolean Fill = FALSE;
    guint Padding = 0;
    GtkWidget* Button = GTK_WIDGET(Each->data);
    gtk_box_query_child_packing(Buttons, Button, &Expand, &Fill, &Padding, nullptr);
    gtk_box_set_child_packing(Buttons, Button, Expand, Fill, Padding, GTK_PACK_START);
  }
  gtk_window_set_title(GTK_WINDOW(Dialog.get()), Title.c_str());
  gtk_window_set_focus_on_map(GTK_WINDOW(Dialog.get()), OneOfOursIsActive());
  // A report hidden behind another window must still be found in the taskbar, by its
  // icon; it is not kept above, as only the news window is.
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(Dialog.get()), FALSE);
  SetWindowIcon(Dialog.get(), Icon);
  // The caption is the program's alone; a screen reader is told which application's
  // check failed, and why, as the report appears, not only after two presses of Tab. It
  // speaks a notification as it is shown, focused or not.
  const std::string Who =
      Subject.empty() ? Title : IsolatedText(SpokenText(Subject, 100)) + " - " + Title;
  AtkObject* Notice = gtk_widget_get_accessible(Dialog.get());
  atk_object_set_role(Notice, ATK_ROLE_NOTIFICATION);
  atk_object_set_name(Notice, (Who + ": " + SpokenText(Message, 1000)).c_str());
  atk_object_set_description(Notice, SpokenText(Text, 2000).c_str());
  AnnounceOnceHeard(Dialog.get());
  ScaleErrorPicture(Dialog.get());
  const TScreenRoom Room = FindScreenRoom(Dialog.get());
  FitTheWorkArea(Dialog.get(), Label, Room);
  Centre(Dialog.get(), Room);
  // The desktop's resolution, font or theme changed while the report is open: its picture
  // is scaled again, and the report, which the toolkit has resized, centred again.
  FollowDesktopChanges(Dialog.get(), [Report = Dialog.get()] {
    // Not once it is answered.
    if (!gtk_widget_get_visible(Report)) return;
    ScaleErrorPicture(Report);
    Centre(Report, FindScreenRoom(Report));
  });
  return Dialog;
}

bool RunErrorReport(const std::string& Title, const std::string& Subject,
                    const std::string& Message, const TPictureSizes& Icon) {
  const TToplevelPtr Dialog = BuildErrorReport(Title, Subject, Message, Icon);
  return gtk_dialog_run(GTK_DIALOG(Dialog.get())) == GTK_RESPONSE_OK;
}
