// The parser of dates as users type them (grammar DATEEDIT,
// grammars/dateedit.grammar), day first, on the table-driven engine. Its
// result is HL7 date-time text whose length tells the precision: 4 a year,
// 6 a month, 8 a day, 12 a minute.
//
//   std::string hl7, error;
//   if (CreateDateEditParser()->ParseToHL7("Dec 25th 2008", hl7, error)) ...  // "20081225"
//
// The day is not checked against its month: 31/02/2008 gives 20080231.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "parser/parser_base.h"

namespace qv {

// A text the date grammar does not take, with the engine's message.
class EDateTimeConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Token numbers of the grammar.
enum : int32_t {
  kDateDay = 52, kDateMonth, kDateYear, kDateDash, kDateDot, kDateSlash, kDateTime24, kDateTime12_1,
  kDateTime12_2, kDateJAN, kDateDEC = kDateJAN + 11, kDateAM = 77, kDatePM,
};

class IDateEditParser : public virtual IParser {
 public:
  // GetYacc (of IParser) is the engine's parser object.
  static constexpr TGUID IID{"{490A103E-1C46-4F0F-94DA-F2B5BA458D99}"};
  // Both outputs emptied; false with the failure's message.
  virtual bool ParseToHL7(const std::string& text, std::string& result, std::string& errorText) = 0;
  // The parts read by position from the HL7 text; Second stays 0.
  virtual bool ParseToParts(const std::string& text, uint16_t& year, uint16_t& month, uint16_t& day,
                            uint16_t& hour, uint16_t& minute, uint16_t& second, std::string& errorText) = 0;
};

class DateeditLexClass : public SSLex {
 public:
  using SSLex::SSLex;
  std::string TokenName(int32_t token) override;
};

class TDateEditStackElement : public SSYaccStackElement {
 public:
  std::string Value;
};

// The engine's parser with the result text each reduction to a date writes.
class SSYaccDE : public SSYacc {
 public:
  SSYaccStackElementRef CreateStackElement() override;
  std::string Result;
};

class DateeditYaccClass : public SSYaccDE {
 public:
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;

 private:
  std::string ValueOf(int32_t k);
};

class TDateEditParser : public TParserBase, public virtual IDateEditParser {
 public:
  TDateEditParser();
  // The engine's failure raised again as EDateTimeConvertError.
  bool Parse(const std::string& text) override;
  bool ParseToHL7(const std::string& text, std::string& result, std::string& errorText) override;
  bool ParseToParts(const std::string& text, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& minute, uint16_t& second, std::string& errorText) override;
};

// A new parser over the compiled-in tables; nothing is shared between them.
Ref<IDateEditParser> CreateDateEditParser();

// The hour and minute of a 12-hour time ("9:30pm", "12:05 AM") as "hhnn":
// 12 AM is hour 00, 12 PM hour 12.
std::string Convert12HourTime(std::string_view time12);
// The hour and minute of a 24-hour time ("9:5", "14:30") as "hhnn".
std::string Convert24HourTime(std::string_view time24);

}  // namespace qv
