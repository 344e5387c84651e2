#include "presentrequest.h"

#include <gtk/gtk.h>

#include "gobjectptr.h"

void PresentOnRequest(TInstanceLock& Claim) {
  const TIOChannelPtr Channel(g_io_channel_unix_new(Claim.Fd()));
  g_io_add_watch(
      Channel.get(), G_IO_IN,
      +[](GIOChannel*, GIOCondition, gpointer Instance) noexcept -> gboolean {
        static_cast<const TInstanceLock*>(Instance)->AcceptRequest();
        const TGListPtr Windows(gtk_window_list_toplevels());
        for (GList* Each = Windows.get(); Each; Each = Each->next) {
          if (gtk_widget_get_visible(GTK_WIDGET(Each->data)))
            gtk_window_present(GTK_WINDOW(Each->data));
        }
        return TRUE;
      },
      &Claim);
}
