#include "errordialog.h"

#include "errorreport.h"
#include "gtkptr.h"

bool RunErrorReport(const std::string& Title, const std::string& Message, GdkPixbuf* Icon) {
  const TToplevelPtr Dialog =
      OwnToplevel(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                         GTK_BUTTONS_NONE, "%s", ErrorReportText(Message).c_str()));
  // A long word, such as an address, wraps too: the report must never be wider than the
  // screen, with its buttons out of reach.
  gtk_container_foreach(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(Dialog.get()))),
      +[](GtkWidget* Text, gpointer) noexcept {
        if (GTK_IS_LABEL(Text)) gtk_label_set_line_wrap_mode(GTK_LABEL(Text), PANGO_WRAP_WORD_CHAR);
      },
      nullptr);
  gtk_dialog_add_buttons(GTK_DIALOG(Dialog.get()), "_OK", GTK_RESPONSE_OK, "_Cancel",
                         GTK_RESPONSE_CANCEL, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(Dialog.get()), Title.c_str());
  // A report hidden behind another window must still be found in the taskbar, by its
  // icon; it is not kept above, as only the news window is.
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(Dialog.get()), FALSE);
  if (Icon) gtk_window_set_icon(GTK_WINDOW(Dialog.get()), Icon);
  return gtk_dialog_run(GTK_DIALOG(Dialog.get())) == GTK_RESPONSE_OK;
}
