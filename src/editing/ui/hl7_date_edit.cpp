#include "editing/ui/hl7_date_edit.h"

#include <regex>

#include "hl7/hl7_datetime.h"
#include "platform/ui/qt_text.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {

[[noreturn]] void NotADate(const std::string& text) {
  ExceptionFactory().RaiseError<EHL7DateTimeConversion>(nullptr, "\"" + text + "\" is not a valid date");
}

std::string Digits(int value, int width) { return PadLeftZeros(std::to_string(value), width); }

// The value of a TS text; raises naming the text when it is none.
TDateTime ReadTS(const std::string& text) {
  TTSRec rec;
  if (!ParseHL7TS(text, rec)) NotADate(text);
  TDateTime value = HL7NullDateTime;
  try {
    value = HL7TSToDateTime(text);
  } catch (const std::exception&) {
  }
  if (value == HL7NullDateTime) NotADate(text);
  return value;
}

}  // namespace

THL7DateEdit::THL7DateEdit(QWidget* parent) : QLineEdit(parent) {}

void THL7DateEdit::SetHL7Value(const std::string& value) {
  if (value.empty()) {
    clear();
    return;
  }
  const TDateTime when = ReadTS(value);
  const TDateFormatSettings& settings = UserDateFormatSettings();
  const std::string shown = value.size() < 9 ? FormatDateTimeWith(settings.ShortDateFormat, when, settings)
                                             : FormatDateTimeWith("dd\".\"mm\".\"yyyy hh\":\"nn", when, settings);
  setText(ToQString(shown));
}

std::string THL7DateEdit::GetHL7Value() const {
  const std::string text = FromQString(this->text().trimmed());
  if (text.empty()) return {};
  static const std::regex digits(R"(^\d{4,14}(\.\d+)?([+-]\d{4})?$)");
  if (std::regex_match(text, digits)) {
    ReadTS(text);
    return text;
  }
  static const std::regex shown(R"(^(\d{1,2})[./-](\d{1,2})[./-](\d{4})(?:\s+(\d{1,2}):(\d{2}))?$)");
  std::smatch m;
  if (!std::regex_match(text, m, shown)) NotADate(text);
  const int day = std::stoi(m[1]), month = std::stoi(m[2]), year = std::stoi(m[3]);
  if (!IsValidDate(year, month, day)) NotADate(text);
  std::string ts = Digits(year, 4) + Digits(month, 2) + Digits(day, 2);
  if (m[4].matched) {
    const int hour = std::stoi(m[4]), minute = std::stoi(m[5]);
    if (hour > 23 || minute > 59) NotADate(text);
    ts += Digits(hour, 2) + Digits(minute, 2);
  }
  return ts;
}

}  // namespace qv
