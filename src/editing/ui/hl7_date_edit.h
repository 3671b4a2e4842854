// The free-text date field of the report and order forms, bound to a DT or
// TS field of an editing model. The user types a date day first (and a
// time where the field takes one), steps it with the arrow and page keys,
// completes it from today with the space bar (a current time so put in is
// selected, for a typed time to replace), or picks it from a calendar.
// A date alone shows in the user's date format ("31/01/2027"), a value
// with a time as day.month.year hour:minute ("31.01.2027 08:30").
//
// HL7MaximumMask and HL7MinimumMask bound the precision by their length:
// "YYYYMMDD" a day, "YYYYMMDDHHMM" a minute.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string>

#include "editing/ui/hl7_bound_control.h"

class QToolButton;

namespace qv {

class THL7DateEdit : public QLineEdit, public THL7BoundControl {
 public:
  explicit THL7DateEdit(QWidget* parent = nullptr);

  std::string HL7MaximumMask = "YYYYMMDD";
  std::string HL7MinimumMask = "YYYYMMDD";
  // Kept with the form; the parser takes four-digit years only.
  bool AllowTwoDigitYears = false;

  // What the edit holds as HL7 text, cut to the maximum mask; empty for a
  // blank text or one that is no date.
  std::string GetHL7Value();
  // Shows an HL7 date-time text: a date in the user's date format, a
  // longer value as "dd.mm.yyyy hh:mm".
  void ShowHL7Value(const std::string& hl7Text);
  // "Invalid date", "Date value is more precise than allowed" (a warning)
  // and "Date value is not precise enough!"; true when it added no error.
  bool ValidateDate(TRzErrorHandler& errorHandler);
  // A popup calendar; a click on a day shows that day.
  void ShowCalendar();

  void Load() override;
  void Save() override;
  void Validate() override;

  // Unbound. Empty text clears the edit; a text that is no HL7 TS raises
  // EHL7DateTimeConversion and leaves the edit as it was.
  void SetHL7Value(const std::string& value);
  // The typed value as HL7 TS: "yyyymmdd" for a date, "yyyymmddhhnn" with
  // a time, typed TS digits as they stand; empty when blank. A text that is
  // no date (a day its month lacks included) raises EHL7DateTimeConversion
  // naming it.
  std::string ReadHL7Value() const;

 protected:
  bool ShowsDesignTextFor(TBinding) const override { return true; }
  void ShowDesignText(const std::string& text) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Step(int months, int days);
  bool TakesTimes() const { return HL7MaximumMask.size() > 8; }
};

// Three boxes for the day, month and year of a date of any precision (the
// patient search's date of birth); not bound.
class TfraHL7Date : public QWidget {
 public:
  explicit TfraHL7Date(QWidget* parent = nullptr);
  // An empty box is skipped rather than refused.
  bool AllowBlankParts = true;
  QLineEdit* edDay;
  QLineEdit* edMonth;
  QLineEdit* edYear;
  QToolButton* sbLookup;
  // The year, then the month, then the day when there is a month; empty
  // for three empty boxes. Raises "Invalid Year", "Invalid Month" or
  // "Invalid Day".
  std::string GetHL7Date() const;
};

}  // namespace qv
