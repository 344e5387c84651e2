#pragma once

// The default error report: a modal message box with OK and Cancel.

#include <gtk/gtk.h>

#include <string>

#include "gtkptr.h"
#include "picturesizes.h"

// The report of Message (see ErrorReportText) about Subject (the application the
// configuration names; empty when unknown), captioned Title, with Icon's sizes, when it
// has any, for the taskbar. It is centred in the work area of the pointer's monitor, and fits
// it: a message too long for it scrolls. It follows the desktop's resolution, font and theme
// while it is open. Its accessible name says which application failed and why, and is what a screen
// reader says as it appears. Needs the display open.
TToplevelPtr BuildErrorReport(const std::string& Title, const std::string& Subject,
                              const std::string& Message, const TPictureSizes& Icon);

// Shows the report BuildErrorReport makes and waits for the user's answer: true for OK,
// false for Cancel or closing it.
bool RunErrorReport(const std::string& Title, const std::string& Subject,
                    const std::string& Message, const TPictureSizes& Icon);
