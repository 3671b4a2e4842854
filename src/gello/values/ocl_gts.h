// The GELLO GTS type (HL7 general timing): time intervals with an optional
// period text, read from "low=high, low=high" with HL7 timestamps.
#pragma once

#include <string>

#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_interval.h"
#include "gello/values/ocl_string.h"

namespace qv {

class IOCLGTS : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{8945EAF0-2854-469F-BCE7-C438C26EF74B}"};
  virtual Ref<IOCLBoolean> ContainsTime(const Ref<IOCLAbsoluteTime>& t) = 0;
  virtual void AddInterval(const std::string& low, const std::string& high) = 0;
  virtual Ref<IOCLAbsoluteTime> Gethigh() = 0;
  virtual Ref<IOCLBag> GetIntervals() = 0;
  virtual Ref<IOCLAbsoluteTime> Getlow() = 0;
  virtual Ref<IOCLString> Getperiod() = 0;
  virtual Ref<IOCLBoolean> IntersectsTime(const Ref<IOCLAbsoluteTime>& t) = 0;
  virtual Ref<IOCLBoolean> OverlapsInterval(const Ref<IOCLAbsoluteTimeInterval>& x) = 0;
  virtual void Setperiod(const Ref<IOCLString>& period) = 0;
};

class TOCLGTS : public TOCLAny, public virtual IOCLGTS {
 public:
  TOCLGTS();
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  Ref<IGelloType> GetGelloType() override { return GelloGTSType; }
  // Replaces the intervals; an item without "=" is the interval from that
  // instant to itself.
  void SetFromString(const std::string& text) override;
  std::string GetTypeName() override { return "GTS"; }
  // high, low and period; two GTS without a period are equal in period.
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;

  Ref<IOCLBoolean> ContainsTime(const Ref<IOCLAbsoluteTime>& t) override;
  void AddInterval(const std::string& low, const std::string& high) override;
  Ref<IOCLAbsoluteTime> Gethigh() override;
  Ref<IOCLBag> GetIntervals() override { return intervals_; }
  Ref<IOCLAbsoluteTime> Getlow() override;
  Ref<IOCLString> Getperiod() override { return period_; }
  Ref<IOCLBoolean> IntersectsTime(const Ref<IOCLAbsoluteTime>& t) override { return ContainsTime(t); }
  Ref<IOCLBoolean> OverlapsInterval(const Ref<IOCLAbsoluteTimeInterval>& x) override;
  void Setperiod(const Ref<IOCLString>& period) override { period_ = period; }

 private:
  Ref<IOCLBag> intervals_;
  Ref<IOCLString> period_;
};

}  // namespace qv
