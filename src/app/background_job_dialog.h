// Work that may wait on a slow server runs as a background task (a
// TebThread of its own) while a small modal window shows a busy bar and a
// Cancel button, with the busy cursor up. Every HTTP fetch the work makes on its thread ends soon after
// Cancel is pressed (see THttpCancelScope).
//
//   auto lines = std::make_shared<std::vector<std::string>>();
//   if (!RunBackgroundJob(this, "Refreshing", [library, lines] { library->Refresh(lines.get()); }))
//     return;  // cancelled
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace qv {

// The window's object name, for tests that press its Cancel.
inline constexpr const char* kBackgroundJobWindow = "BackgroundJobDialog";

// True when the work finished; an exception of the work is raised again
// here, on the GUI thread. False when Cancel was pressed: the window then
// says "Cancelling..." until the work has ended, and its error is dropped.
// The work runs on another thread: it must own (or share) what it uses.
bool RunBackgroundJob(QWidget* parent, const std::string& caption, std::function<void()> work);

}  // namespace qv
