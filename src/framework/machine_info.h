// What the program asks about the machine it runs on: the system version
// (Windows codes; this system is none of them, so "Unknown"), the computer's
// name, whether a path lies on a removable drive (/sys/block/*/removable),
// where temporary files go, the user's documents folder (the XDG documents
// folder) and a fresh GUID as plain text. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/encoders.h"

namespace qv {

// 0, "Unknown": none of the Windows versions the codes name.
uint8_t GetWindowsVersion();
// The name of the code; " x64" appended when asked and IsWow64.
std::string WindowsVersionName(bool appendX64);
bool IsXPOrLater();
// A 32-bit process on a 64-bit Windows: never here.
bool IsWow64();
// The host name, at most 15 characters; a failure raises std::system_error.
std::string ComputerName();
// True when the file (or the nearest folder above it that exists) lies on a
// block device the kernel marks removable.
bool IsRemovableDrive(std::string_view fileName);
// The framework's main directory + "Temp", made when missing; failing that
// std::runtime_error "Cannot create directory '<folder>'".
std::string ProgramTempFolder();
// TEMP, else TMP, else TMPDIR, else ProgramTempFolder.
std::string SystemTempFolder();
// ProgramTempFolder, or SystemTempFolder when that lies on a removable drive.
std::string GetTempFolder();
// $XDG_DOCUMENTS_DIR (or the user's "user-dirs.dirs"), else ~/Documents;
// empty without a home folder.
std::string UserDocumentsFolder();
// NewGuidText ("12345678-9ABC-DEF0-1234-56789ABCDEF0") is util's, so that
// the libraries below the framework name files with the same one.

}  // namespace qv
