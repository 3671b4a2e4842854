// Plain routines over the HL7 data-type interfaces: equality and ordering,
// classification of identifiers and telecom entries, display texts, coded
// element searches, a hashed local code and unique file names. They keep no
// state; the registrar's services come through replaceable hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The registrar's and the look-up tables' services the routines use; an
// empty function falls back to the stand-in named beside it.
struct THL7RoutineHooks {
  // The registrar's persistent counter; stand-in: a counter of this process.
  std::function<int()> NextCounterValue;
  // The description of a coding system (HL7 look-up table "-1"); stand-in:
  // the name itself, as the tables answer for a code they lack.
  std::function<std::string(std::string_view)> CodingSystemDescription;
};
void SetHL7RoutineHooks(THL7RoutineHooks hooks);

// Text pieces of the display routines.
std::string WithBlank(std::string_view text);
std::string Parenthesize(std::string_view text);
std::string LabelValue(std::string_view label, std::string_view value);
std::string FirstLetterUpper(std::string_view text);
std::string ProperCaseName(std::string_view name);

// "99A-" and sixteen hexadecimal digits: a local name for a coding system
// whose full name is too long; empty for an empty text.
std::string HashedCode(std::string_view text);

// The folder with a trailing separator and a name of eight digits from the
// registrar's counter followed by the extension, skipping names in use.
std::string MakeUniqueFileName(std::string_view folder, std::string_view extension);
std::string MakeTempFileName(std::string_view extension);

}  // namespace qv
