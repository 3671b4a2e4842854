// The GELLO AbsoluteTime: a point in time held as the HL7 v2 timestamp text
// it came in; read into a date-time (zone dropped) where an instant is needed.
#pragma once

#include <string>

#include "gello/values/ocl_duration.h"
#include "util/date_time.h"

namespace qv {

class IOCLAbsoluteTimeInterval;

class IOCLAbsoluteTime : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{A84F67E8-DE96-43E0-8D7F-CB85750D6CFB}"};
  virtual TDateTime GetDateTime() = 0;
  virtual Ref<IOCLAbsoluteTime> Add(const Ref<IOCLDuration>& dur) = 0;
  virtual Ref<IOCLAbsoluteTime> After(const Ref<IOCLDuration>& dur) = 0;
  virtual Ref<IOCLAbsoluteTime> AfterNow(const Ref<IOCLDuration>& dur) = 0;
  virtual Ref<IOCLInteger> YearsUntil(const Ref<IOCLReal>& date) = 0;
  virtual Ref<IOCLAbsoluteTime> Before(const Ref<IOCLDuration>& dur) = 0;
  virtual Ref<IOCLAbsoluteTime> BeforeNow(const Ref<IOCLDuration>& dur) = 0;
  virtual Ref<IOCLAbsoluteTime> Cast(const Ref<IOCLString>& text) = 0;
  virtual Ref<IOCLReal> ExtractDay() = 0;
  virtual Ref<IOCLString> ExtractDayOfWeek() = 0;
  virtual Ref<IOCLReal> ExtractHour() = 0;
  virtual Ref<IOCLReal> ExtractMillisecond() = 0;
  virtual Ref<IOCLReal> ExtractMinute() = 0;
  virtual Ref<IOCLReal> ExtractMonth() = 0;
  virtual Ref<IOCLReal> ExtractSecond() = 0;
  virtual Ref<IOCLString> ExtractTimeZone() = 0;
  virtual Ref<IOCLReal> ExtractYear() = 0;
  virtual std::string GetText() = 0;
  virtual Ref<IOCLBoolean> IsAfter(const Ref<IOCLAbsoluteTime>& other) = 0;
  virtual Ref<IOCLBoolean> IsBefore(const Ref<IOCLAbsoluteTime>& other) = 0;
  // Placeholder: a new Unknown; the interval is not examined.
  virtual Ref<IOCLBoolean> IsContainedIn(const Ref<IOCLAny>& interval) = 0;
  virtual Ref<IOCLAbsoluteTime> Now() = 0;
  virtual Ref<IOCLBoolean> OccursAt(const Ref<IOCLAbsoluteTime>& other) = 0;
  virtual Ref<IOCLBoolean> OnSameDayAs(const Ref<IOCLAbsoluteTime>& other) = 0;
  // Placeholder: a new Unknown; the interval is not examined.
  virtual Ref<IOCLBoolean> Precedes(const Ref<IOCLAny>& interval) = 0;
  // Placeholder: a new empty interval; the text is not read.
  virtual Ref<IOCLAbsoluteTimeInterval> Scale(const Ref<IOCLString>& text) = 0;
  virtual void SetDateTime(TDateTime value) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual Ref<IOCLAbsoluteTime> SubtractDays(const Ref<IOCLReal>& days) = 0;
  virtual Ref<IOCLDuration> Difference(const Ref<IOCLAbsoluteTime>& other) = 0;
  virtual Ref<IOCLString> DisplayString() = 0;
  virtual Ref<IOCLAbsoluteTime> Subtract(const Ref<IOCLDuration>& dur) = 0;
};

class TOCLAbsoluteTime : public TOCLAny, public virtual IOCLAbsoluteTime {
 public:
  TOCLAbsoluteTime() = default;
  static Ref<IOCLAbsoluteTime> CreateFromDateTime(TDateTime value);
  // An empty text is the current minute with the local zone; any other text
  // is kept as it is.
  static Ref<IOCLAbsoluteTime> CreateFromText(const std::string& text);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  Ref<IGelloType> GetGelloType() override { return GelloAbsoluteTimeType; }
  void SetFromString(const std::string& text) override { SetText(text); }
  std::string GetTypeName() override { return "AbsoluteTime"; }
  void WriteJSON(TJSONEncoder& encoder, const std::string& name) override;
  // The timestamp travels in gelloValue beside the display text.
  void WriteToXML(TXMLNode* element) override;
  std::string XMLText() override { return timestamp_; }
  void SetFromXMLText(const std::string& text) override { timestamp_ = text; }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  Ref<IOCLAny> InvokeMethod(const std::string& name, const Ref<IGelloList>& args) override;
  void AssignFrom(const Ref<IOCLAny>& other) override;

  TDateTime GetDateTime() override;
  Ref<IOCLAbsoluteTime> Add(const Ref<IOCLDuration>& dur) override { return Shift(dur, 1); }
  Ref<IOCLAbsoluteTime> After(const Ref<IOCLDuration>& dur) override { return Add(dur); }
  Ref<IOCLAbsoluteTime> AfterNow(const Ref<IOCLDuration>& dur) override;
  Ref<IOCLInteger> YearsUntil(const Ref<IOCLReal>& date) override;
  Ref<IOCLAbsoluteTime> Before(const Ref<IOCLDuration>& dur) override { return Subtract(dur); }
  Ref<IOCLAbsoluteTime> BeforeNow(const Ref<IOCLDuration>& dur) override;
  Ref<IOCLAbsoluteTime> Cast(const Ref<IOCLString>& text) override;
  Ref<IOCLReal> ExtractDay() override;
  Ref<IOCLString> ExtractDayOfWeek() override;
  Ref<IOCLReal> ExtractHour() override;
  Ref<IOCLReal> ExtractMillisecond() override;
  Ref<IOCLReal> ExtractMinute() override;
  Ref<IOCLReal> ExtractMonth() override;
  Ref<IOCLReal> ExtractSecond() override;
  Ref<IOCLString> ExtractTimeZone() override;
  Ref<IOCLReal> ExtractYear() override;
  std::string GetText() override { return timestamp_; }
  Ref<IOCLBoolean> IsAfter(const Ref<IOCLAbsoluteTime>& other) override;
  Ref<IOCLBoolean> IsBefore(const Ref<IOCLAbsoluteTime>& other) override;
  Ref<IOCLBoolean> IsContainedIn(const Ref<IOCLAny>& interval) override;
  Ref<IOCLAbsoluteTime> Now() override;
  Ref<IOCLBoolean> OccursAt(const Ref<IOCLAbsoluteTime>& other) override;
  Ref<IOCLBoolean> OnSameDayAs(const Ref<IOCLAbsoluteTime>& other) override;
  Ref<IOCLBoolean> Precedes(const Ref<IOCLAny>& interval) override;
  Ref<IOCLAbsoluteTimeInterval> Scale(const Ref<IOCLString>& text) override;
  // Ordering with a time that is not there (undefined, or no timestamp) is
  // unknown, as GELLO's three-valued logic has it: an absent birth date is
  // neither before nor after any date.
  Ref<IOCLBoolean> GreaterThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> GreaterOrEqual(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessThan(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> LessOrEqual(const Ref<IOCLAny>& other) override;
  void SetDateTime(TDateTime value) override;
  void SetText(const std::string& text) override;
  Ref<IOCLAbsoluteTime> SubtractDays(const Ref<IOCLReal>& days) override;
  Ref<IOCLDuration> Difference(const Ref<IOCLAbsoluteTime>& other) override;
  Ref<IOCLString> DisplayString() override;
  Ref<IOCLAbsoluteTime> Subtract(const Ref<IOCLDuration>& dur) override { return Shift(dur, -1); }

 private:
  Ref<IOCLAbsoluteTime> Shift(const Ref<IOCLDuration>& dur, int sign);
  void Decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec);
  std::string timestamp_;
};

Ref<IOCLAbsoluteTime> NewOCLAbsoluteTime(const std::string& text);

}  // namespace qv
