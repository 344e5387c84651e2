#pragma once

// The default error report: a modal message box with OK and Cancel.

#include <gtk/gtk.h>

#include <string>

// Shows the report of Message (see ErrorReportText), captioned Title, with Icon, when
// given, for the taskbar, and waits for the user's answer: true for OK, false for Cancel
// or closing it. Needs the display open.
bool RunErrorReport(const std::string& Title, const std::string& Message, GdkPixbuf* Icon);
