// Small text routines of the ADL readers and writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/string_buffer.h"

namespace qv {

// Trims blanks; a text in double or single quotes loses them, and then its
// backslash escapes.
std::string StripQuotes(std::string_view text);
// Removes every backslash, keeping the character after it; "\n" and "\r"
// give the line feed and the carriage return.
std::string UnescapeBackslashes(std::string_view text);
// The text between the first "[" and the first "]" after it; '' otherwise.
std::string BracketContent(std::string_view text);
// n times two blanks.
void WriteIndent(TStringBuffer& buffer, int n);
// 0 first, 1 middle, 2 last, 3 only in version "1.1"; 1 in any other.
int SiblingPosition(int index, int count, std::string_view version);

// The ADL version text of the builder of the current parse, which the dADL
// writer uses for sibling positions ('' when there is no builder).
std::string CurrentBuilderADLVersion();
void SetBuilderADLVersionSource(std::string (*source)());

// A date-time value as "yyyy-mm-dd" and, when it has a time, " hh:nn:ss";
// and back (false when the text is not such a date).
std::string ISODateTimeText(double value);
bool ISOTextToDate(std::string_view text, double& value);
// Reals as the system writes them: fifteen significant digits, shortest form.
std::string ADLFloatText(double value);

}  // namespace qv
