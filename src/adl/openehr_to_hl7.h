// A parsed openEHR archetype written as the HL7 archetype message ADL^A01:
// MSH, ZAD, the definition as ZDG/ZDE in depth-first order, then the
// ontology as ZTD, ZTB, ZCD and ZCB.
#pragma once

#include <string>

#include "adl/adl_archetype.h"
#include "hl7/hl7_combo_base.h"

namespace qv {

class IOpenEHRtoHL7 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F033F655-9D4D-456F-9B5D-1B7A026B903D}"};
  virtual void ConvertText(const std::string& adlText, THL7ComboBase& combo, const std::string& subID) = 0;
  virtual void Convert(const Ref<IArchetype>& archetype, THL7ComboBase& combo, const std::string& subID) = 0;
  virtual void ConvertFileToText(const std::string& fileName, std::string& messageText) = 0;
  virtual void ConvertFile(const std::string& fileName, THL7ComboBase& combo, const std::string& subID) = 0;
};

Ref<IOpenEHRtoHL7> CreateOpenEHRtoHL7();

// The HL7 v2 type of a date or date-time mask: "TM" unless it begins with
// "YYYY", then "DT" below nine characters, else "TS".
std::string HL7TypeOfDateMask(const std::string& mask);

}  // namespace qv
