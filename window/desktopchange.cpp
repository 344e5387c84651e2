#include "desktopchange.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* WatchKey = "jorv-desktop-watch";

struct TWatch {
  std::function<void()> Changed;
  guint Pending = 0;
  bool Running = false;
};
// The window holds one owner of its watch, and a run of Changed another: the window may
// end while Changed runs (a report's nested loop lets the person close it).
using TWatchPtr = std::shared_ptr<TWatch>;

void EndWatch(gpointer Data) noexcept {
  const std::unique_ptr<TWatchPtr> Owner(static_cast<TWatchPtr*>(Data));
  if ((*Owner)->Pending) g_source_remove((*Owner)->Pending);
}

gboolean RunChanged(gpointer Data) noexcept {
  const TWatchPtr Now = *static_cast<TWatchPtr*>(Data);
  Now->Pending = 0;
  Now->Running = true;
  Now->Changed();
  Now->Running = false;
  return G_SOURCE_REMOVE;
}

void Restyled(GtkWidget*, GtkStyle*, gpointer Data) noexcept {
  const TWatchPtr& Watch = *static_cast<TWatchPtr*>(Data);
  if (Watch->Running || Watch->Pending) return;
  // GTK resizes and redraws after its high-priority idle work.
  Watch->Pending =
      g_idle_add_full(G_PRIORITY_HIGH_IDLE, RunChanged, new TWatchPtr(Watch),
                      [](gpointer Run) noexcept { delete static_cast<TWatchPtr*>(Run); });
}

void Destroyed(GtkWidget* Window, gpointer) noexcept {
  g_object_set_data(G_OBJECT(Window), WatchKey, nullptr);
}

}  // namespace

void FollowDesktopChanges(GtkWidget* Window, std::function<void()> Changed) {
  if (gpointer Old = g_object_get_data(G_OBJECT(Window), WatchKey)) {
    g_signal_handlers_disconnect_by_data(Window, Old);
  } else {
    g_signal_connect(Window, "destroy", G_CALLBACK(Destroyed), nullptr);
  }
  auto Watch = std::make_unique<TWatchPtr>(std::make_shared<TWatch>());
  (*Watch)->Changed = std::move(Changed);
  g_signal_connect(Window, "style-set", G_CALLBACK(Restyled), Watch.get());
  g_object_set_data_full(G_OBJECT(Window), WatchKey, Watch.release(), EndWatch);
}
