// Settings routines every part of the system uses, on the global storage of
// the framework's store (or of the store given), each bracketed by the
// store's read or write lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/services.h"

namespace qv {

class TMemTable;

// The date (time) format of section "HTML", key "DateFormat" ("TimeFormat"),
// in the library's notation ("m" months, "n" minutes). When the key holds
// "*" or is missing, the system's short format is converted, stored and
// returned.
std::string GetDateFormat();
std::string GetTimeFormat();
// GetDateFormat + " " + GetTimeFormat.
std::string GetDateTimeFormat();
// The first character of "HTML"/"DateSeparator"; when empty, the system's
// date separator is stored and returned. A character, which in UTF-8 may
// take more than one byte.
std::string GetDateSeparator();
// Writes the value (and calls UpdateFile) only when the key does not exist.
void EnsureIntegerSetting(const std::string& section, const std::string& key, int32_t value);
void EnsureStringSetting(const std::string& section, const std::string& key,
                         const std::string& value);

// The same on a store of the caller's.
std::string GetDateFormat(IebStore& store);
std::string GetTimeFormat(IebStore& store);
std::string GetDateTimeFormat(IebStore& store);
std::string GetDateSeparator(IebStore& store);
void EnsureIntegerSetting(IebStore& store, const std::string& section, const std::string& key,
                          int32_t value);
void EnsureStringSetting(IebStore& store, const std::string& section, const std::string& key,
                         const std::string& value);

// One row per "key=value" line of the global storage's section, inserted
// from the last line to the first: the value's comma-separated parts fill
// the fields in order (parts beyond the last field are dropped). A row that
// cannot be filled or posted is logged and left out; the others still come.
void LoadDataSetFromStorage(TMemTable& dataset, const std::string& section);
void LoadDataSetFromStorage(IebStore& store, TMemTable& dataset, const std::string& section);

// The system's short date and time formats and date separator, from the
// user's locale (LC_TIME), in the system notation: "d", "dd", "M", "MM",
// "MMM", "MMMM", "yy", "yyyy", "h", "hh", "H", "HH", "m", "mm", "s", "ss",
// "tt" for AM/PM.
std::string SystemShortDateFormat();
std::string SystemShortTimeFormat();
std::string SystemDateSeparator();
// A strftime format ("%d/%m/%Y") in that notation ("dd/MM/yyyy"); other
// conversions are dropped, literal text is kept.
std::string SystemFormatFromStrftime(std::string_view format);

}  // namespace qv
