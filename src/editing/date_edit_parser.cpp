/*
 * Turns a typed date into HL7 digits while the grammar engine reduces it. Each reduction leaves a
 * text in its stack element, ValueOf reads those of the parts, and the date productions put year,
 * month, day and time in order and write Result. Parse runs the engine and turns its failures into
 * exceptions; ParseToHL7 turns these into a false return with a message, and ParseToParts cuts the
 * digits into numbers.
 */
#include "editing/date_edit_parser.h"

#include <charconv>

#include "platform/class_registry.h"
#include "util/string_utils.h"

namespace qv {

// The parser base is given these class names as text, so they must match the ones in
// TDateEditParser's constructor.
static const TClassRegistration<DateeditLexClass> dateLexReg("DateeditLexClass");
static const TClassRegistration<DateeditYaccClass> dateYaccReg("DateeditYaccClass");

namespace {

std::string Pad2(std::string_view text) { return text.size() >= 2 ? std::string(text) : PadLeftZeros(std::string(text), 2); }

int ToInt(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string Convert12HourTime(std::string_view time12) {
  // "h:nn" followed by the two letters of AM or PM.
  const size_t colon = time12.find(':');
  // The remainder makes 12 into 0 before the afternoon's 12 hours are added: 12:05 AM gives
  // "0005", 12:05 PM "1205" and 9:30pm "2130".
  const int hour = ToInt(time12.substr(0, colon)) % 12;
  const bool pm = time12.size() >= 2 && (time12[time12.size() - 2] == 'P' || time12[time12.size() - 2] == 'p');
  return Pad2(std::to_string(pm ? hour + 12 : hour)) + std::string(time12.substr(colon + 1, 2));
}

std::string Convert24HourTime(std::string_view time24) {
  const size_t colon = time24.find(':');
  return Pad2(time24.substr(0, colon)) + Pad2(time24.substr(colon + 1));
}

std::string DateeditLexClass::TokenName(int32_t token) {
  static const char* const names[] = {"Day",  "Month", "Year", "Dash", "Dot", "Slash", "Time24",
                                      "Time12_1", "Time12_2", "JAN", "FEB", "MAR", "APR", "MAY",
                                      "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // The names follow the token numbers without a gap: kDateDEC is 72, so it reads the last entry,
  // at index 20.
  if (token >= kDateDay && token <= kDateDEC) return names[token - kDateDay];
  if (token == kDateAM) return "AM";
  if (token == kDatePM) return "PM";
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

SSYaccStackElementRef SSYaccDE::CreateStackElement() { return SSYaccStackElementRef(new TDateEditStackElement()); }

std::string DateeditYaccClass::ValueOf(int32_t k) {
  return static_cast<TDateEditStackElement*>(ElementFromProduction(k))->Value;
}

SSYaccStackElementRef DateeditYaccClass::Reduce(int32_t production, int32_t) {
  auto* e = static_cast<TDateEditStackElement*>(CurrentElement());
  switch (production) {
    case 1:
    case 2:
    case 15:
    case 17: e->Value = std::string(TextFromProduction(0)); break;
    case 16: {
      // The blanks before "AM" or "PM" go.
      std::string text(TextFromProduction(0));
      const std::string suffix = text.substr(text.size() - 2);
      e->Value = TrimRightChars(text.substr(0, text.size() - 2), " ") + suffix;
      break;
    }
    // Positions count from 0 at the left and include the separators: in 12/2008 the month is 0 and
    // the year 2, giving "200812".
    case 21: e->Value = ValueOf(2) + Pad2(ValueOf(0)); break;
    case 22: e->Value = ValueOf(0); break;
    case 23:
    case 25:
    case 27:
    case 24:
    case 26:
    case 28: {
      // day-or-month, month, year; the first is the day.
      e->Value = ValueOf(4) + Pad2(ValueOf(2)) + Pad2(ValueOf(0));
      if (production == 25 || production == 26) e->Value += Convert12HourTime(ValueOf(5));
      if (production == 27 || production == 28) e->Value += Convert24HourTime(TextFromProduction(5));
      break;
    }
    case 29:
    // Month name, day, year, as in Dec 25 2008; the month was already padded when its name was
    // reduced.
    case 30: e->Value = ValueOf(2) + ValueOf(0) + Pad2(ValueOf(1)); break;
    case 31: e->Value = ValueOf(1) + ValueOf(0); break;
    default:
      // Month names: production 3 gives "01" and production 14 gives "12".
      if (production >= 3 && production <= 14) e->Value = Pad2(std::to_string(production - 2));
      break;
  }
  // Productions from 21 on form dates; ParseToHL7 reads the text from Result once the engine is
  // done.
  if (production >= 21) Result = e->Value;
  return SSYaccStackElementRef(e);
}

TDateEditParser::TDateEditParser()
    : TParserBase("DATEEDITLEX", "DateeditYaccClass", "DateeditLexClass", "DATEEDITYACC") {}

bool TDateEditParser::Parse(const std::string& text) {
  // Emptied first, so that a failed parse leaves no earlier date behind.
  static_cast<SSYaccDE*>(GetYacc())->Result.clear();
  try {
    TParserBase::Parse(text);
  } catch (const std::exception& e) {
    throw EDateTimeConvertError(e.what());
  }
  if (GetYacc()->ErrorFlag()) throw EDateTimeConvertError("\"" + text + "\" is not a date");
  return true;
}

bool TDateEditParser::ParseToHL7(const std::string& text, std::string& result, std::string& errorText) {
  result.clear();
  errorText.clear();
  try {
    Parse(text);
    result = static_cast<SSYaccDE*>(GetYacc())->Result;
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

bool TDateEditParser::ParseToParts(const std::string& text, uint16_t& year, uint16_t& month, uint16_t& day,
                                   uint16_t& hour, uint16_t& minute, uint16_t& second, std::string& errorText) {
  year = month = day = hour = minute = second = 0;
  std::string hl7;
  if (!ParseToHL7(text, hl7, errorText)) return false;
  struct {
    uint16_t& part;
    size_t at, length;
  } parts[] = {{year, 0, 4}, {month, 4, 2}, {day, 6, 2}, {hour, 8, 2}, {minute, 10, 2}};
  // Parts beyond the text's precision stay 0: "200812" sets the year and the month only.
  for (auto& p : parts)
    if (hl7.size() >= p.at + p.length) p.part = static_cast<uint16_t>(ToInt(std::string_view(hl7).substr(p.at, p.length)));
  return true;
}

Ref<IDateEditParser> CreateDateEditParser() {
  Ref<TDateEditParser> p = MakeRef<TDateEditParser>();
  p->Init();
  return Ref<IDateEditParser>(p.get());
}

}  // namespace qv
