// The program's entry, in its fixed order: the framework's start
// procedures, the GUI, the upgrade on start (which ends the run when the
// command line asks for it), the configuration pages, the main form and the
// message loop, then the framework's stop procedures.
#pragma once

#include <string>
#include <vector>

#include "framework/services.h"

class QApplication;

namespace qv {

// The program's ten configuration pages, in their order.
const std::vector<const char*>& TemplateConfigFrameNames();
void RegisterTemplateConfigFrames(IEditConfig& editor);
// What the entry does once no upgrade ended the run, before the main form:
// the configuration pages, then the application's title.
void PrepareTemplateEditor(IEditConfig& editor);

// The application object as the editor sets it up: its style (whose
// extension-button icons need no image plugin) and windows kept on screen.
void PrepareTemplateApplication(QApplication& app);

// Runs the editor; the process's exit code.
int StartTemplateEditor(int argc, char** argv);

// Why the editor could not start, on stderr and, where there is a display
// to show it on, in a message box the user closes; the exit code (1).
int ReportStartFailure(int argc, char** argv, const std::string& reason);

}  // namespace qv
