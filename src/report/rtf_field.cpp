/*
 * Turns the raw text and control words of one RTF field into a name, an optional date picture and
 * a value. Text gathers in Pending until EndGroup hands it to Interpret, which tells from flags
 * and leading words whether it is a form-field entry, a status text, an instruction or part of the
 * result. HandleControlWord sets those flags, so a word has to arrive before the text it
 * announces. GetResult works the value out afresh on each call and changes nothing.
 */
#include "report/rtf_field.h"

#include <charconv>

#include "framework/framework.h"
#include "hl7/hl7_datetime.h"
#include "platform/text_case.h"
#include "report/rtf_reader.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr const char* kUnvalued = "UNVALUED FIELD";
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The whole parameter must be a number: "3" gives 3, while "", "3x" or an overflowing value gives
// -1, which ValidIndex turns down.
int32_t IndexParameter(const std::string& parameter) {
  int32_t value = -1;
  const char* end = parameter.data() + parameter.size();
  const auto [ptr, ec] = std::from_chars(parameter.data(), end, value);
  return ec == std::errc() && ptr == end && !parameter.empty() ? value : -1;
}

// Blanks around the number are dropped, so "5 " gives 5; an empty or partly numeric text throws,
// and GetResult catches it.
int ToInt(const std::string& text) {
  const std::string t = Trim(text);
  int value = 0;
  const char* end = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(t.data(), end, value);
  if (t.empty() || ec != std::errc() || ptr != end) throw EConvertError("'" + t + "' is not a valid integer value");
  return value;
}

int MonthOf(const std::string& text) {
  const std::string upper = AsciiUpper(Trim(text));
  for (int m = 0; m < 12; ++m)
    if (upper == kMonths[m]) return m + 1;
  throw EConvertError("'" + text + "' is not a month");
}

// substr throws when the start lies past the end; here a short text yields an empty piece instead.
std::string Piece(const std::string& s, size_t from, size_t count) {
  return from < s.size() ? s.substr(from, count) : std::string();
}

const std::vector<std::string>::size_type kNone = static_cast<std::vector<std::string>::size_type>(-1);

std::vector<std::string>::size_type ValidIndex(int32_t index, const std::vector<std::string>& entries) {
  return index >= 0 && static_cast<size_t>(index) < entries.size() ? static_cast<size_t>(index) : kNone;
}

}  // namespace

bool TRTFField::HandleControlWord(const std::string& word, const std::string& parameter) {
  if (word == "formfield") {
    FormField.Entries.clear();
    // With -1 in both indexes, a form field that brings neither "ffres" nor "ffdefres" has no
    // chosen entry, where 0 would pick its first.
    FormField.ResultIndex = -1;
    FormField.DefaultIndex = -1;
    FormField.Valued = true;
  } else if (word == "ffres") {
    FormField.ResultIndex = IndexParameter(parameter);
  } else if (word == "ffdefres") {
    FormField.DefaultIndex = IndexParameter(parameter);
  } else if (word == "ffl") {
    FormField.EntryExpected = true;
  } else if (word == "fftypetxt") {
  } else if (word == "ffstattext") {
    StatusExpected = true;
  } else {
    return false;
  }
  return true;
}

void TRTFField::EndGroup() {
  std::string text;
  text.swap(Pending);
  if (!text.empty()) Interpret(std::move(text));
  // The flag ends with its group even when no status text came, so it cannot swallow the text of a
  // later group.
  StatusExpected = false;
}

void TRTFField::TakePicture(std::string& name) {
  const size_t at = name.find('@');
  if (at == std::string::npos) return;
  // The quotes stay in the picture, because DateFromPicture compares with them: from `@ "d MMM
  // yyyy" * MERGEFORMAT` it keeps `"d MMM yyyy"`.
  Picture = Trim(name.substr(at + 1));
  const size_t sw = Picture.find("* MERGEFORMAT");
  if (sw != std::string::npos) Picture = Trim(Picture.substr(0, sw));
  name.erase(at);
}

void TRTFField::Interpret(std::string text) {
  // The instruction arrives as skipped text led by the word "fldinst".
  if (StartsWith(text, "fldinst")) text = TrimLayoutSpace(std::string_view(text).substr(7));
  // Tested first, so that a list entry is stored as it stands even if its text looks like an
  // instruction.
  if (FormField.EntryExpected) {
    FormField.Entries.push_back(text);
    FormField.EntryExpected = false;
  } else if (text.find("dropdown") != std::string::npos) {
  } else if (StatusExpected) {
    StatusText = text;  // shown by the word processor, no part of the value
    StatusExpected = false;
  } else if (text.find("FORMDROPDOWN") != std::string::npos) {
    FieldKind = 2;
    Name = "FORMDROPDOWN";
  } else if (StartsWith(text, "MERGEFIELD")) {
    std::string name = Piece(text, 10, std::string::npos);
    TakePicture(name);
    // The name ends before its first switch ("\* MERGEFORMAT" arrives as
    // "* MERGEFORMAT"), so that the plain name finds it.
    const size_t sw = name.find_first_of("*\\");
    if (sw != std::string::npos) name.erase(sw);
    Name = AsciiUpper(Trim(name));
  } else if (StartsWith(text, "DATE")) {
    Name = "DATE";
    TakePicture(text);
  } else {
    // Appended, since a result may be spread over several groups.
    Result += text;
  }
}

std::string TRTFField::DateFromPicture() const {
  int day = 0, month = 0, year = 0;
  if (Picture == "\"d MMM yyyy\"") {
    // "5 Mar 2024": the first two characters "5 " give 5, the four after the blank "Mar " give 3,
    // and the five from the second blank " 2024" give 2024.
    day = ToInt(Piece(Result, 0, 2));
    const size_t blank = Result.find(' ');
    if (blank == std::string::npos) throw EConvertError("no month in '" + Result + "'");
    month = MonthOf(Piece(Result, blank + 1, 4));
    const size_t next = Result.find(' ', blank + 1);
    year = ToInt(next == std::string::npos ? std::string() : Piece(Result, next, 5));
  } else if (Picture == "\"d MMMM yyyy\"") {
    day = ToInt(Piece(Result, 0, 2));
    const size_t blank = Result.find(' ');
    if (blank == std::string::npos) throw EConvertError("no month in '" + Result + "'");
    const std::string rest = Trim(Piece(Result, blank + 1, std::string::npos));
    // The first three letters identify a month written in full, so "March" is looked up as "MAR".
    month = MonthOf(rest.substr(0, 3));
    const size_t next = rest.find(' ');
    year = ToInt(next == std::string::npos ? std::string() : rest.substr(next + 1));
  } else {
    return {};
  }
  return MakeHL7DT(year, month, day);
}

std::string TRTFField::GetResult() {
  if (FormField.Valued) {
    // Every read gives the same entry (a second read used to give
    // "UNVALUED FIELD").
    auto i = ValidIndex(FormField.ResultIndex, FormField.Entries);
    // A chosen index outside the list falls back to the default: with two entries, "ffres" 5 and
    // "ffdefres" 1, the second entry is returned.
    if (i == kNone) i = ValidIndex(FormField.DefaultIndex, FormField.Entries);
    return i == kNone ? std::string() : FormField.Entries[i];
  }
  if (FieldKind == 2) return kUnvalued;
  if (!Picture.empty()) {
    // A result that does not match its picture, an empty one included, is logged and read as no
    // date; neither that error nor a failing log reaches the caller.
    try {
      return DateFromPicture();
    } catch (const std::exception& e) {
      try {
        GetFramework()->GetLog()->LogException(e);
      } catch (const std::exception&) {
        // no log to write to
      }
      return {};
    }
  }
  return Result;
}

}  // namespace qv
