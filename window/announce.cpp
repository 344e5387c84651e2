#include "announce.h"

namespace {

// Long enough for the bridge's two round trips to the accessibility registry, even on a
// desktop that is still starting; short enough to be heard as the window appearing.
constexpr guint AnnounceDelayMs = 500;

gboolean Mapped(GtkWidget* Window, GdkEvent*, gpointer) noexcept {
  g_signal_handlers_disconnect_by_func(Window, reinterpret_cast<gpointer>(Mapped), nullptr);
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, AnnounceDelayMs,
      [](gpointer Data) noexcept -> gboolean {
        GtkWidget* Shown = GTK_WIDGET(Data);
        if (gtk_widget_get_mapped(Shown)) {
          atk_object_notify_state_change(gtk_widget_get_accessible(Shown), ATK_STATE_SHOWING, TRUE);
        }
        return G_SOURCE_REMOVE;
      },
      g_object_ref(Window), g_object_unref);
  return FALSE;
}

}  // namespace

void AnnounceOnceHeard(GtkWidget* Window) {
  g_signal_connect(Window, "map-event", G_CALLBACK(Mapped), nullptr);
}
