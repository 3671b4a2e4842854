// A line edit bound to an HL7 TS value. A date alone shows as a short date
// ("31/01/2027"), a value with a time as day.month.year hour:minute
// ("31.01.2027 08:30"). Either form, or HL7 TS digits, may be typed.
#pragma once

#include <QLineEdit>
#include <string>

namespace qv {

class THL7DateEdit : public QLineEdit {
 public:
  explicit THL7DateEdit(QWidget* parent = nullptr);

  // Empty text clears the edit; a text that is no HL7 TS raises
  // EHL7DateTimeConversion and leaves the edit as it was.
  void SetHL7Value(const std::string& value);
  // The typed value as HL7 TS: "yyyymmdd" for a date, "yyyymmddhhnn" with
  // a time, typed TS digits as they stand; empty when blank. A text that is
  // neither raises EHL7DateTimeConversion naming it.
  std::string GetHL7Value() const;
};

}  // namespace qv
