// The empty HL7 value, for callers that need a person, identifier, name,
// assigning authority or code but have none.
#pragma once

#include "hl7/hl7_datatypes.h"

namespace qv {

// Every text reads empty and every setter ignores its value, so the value
// stays empty whatever is written to it; the assigning authority and
// facility are the object itself as an HD.
class TNullHl7Type : public TebInterfacedObject,
                     public virtual IHL7XPN,
                     public virtual IHL7XCN,
                     public virtual IHL7HD,
                     public virtual IHL7CX,
                     public virtual IHL7CE {
 public:
  // Where several of the base interfaces declare the same getter, this single override answers for
  // all of them, so the value reads empty through whichever interface the caller holds.
  std::string GetFamilyName() override { return {}; }
  // Nothing reports that the value was dropped; a caller notices only by reading it back.
  void SetFamilyName(const std::string&) override {}
  std::string GetGivenName() override { return {}; }
  void SetGivenName(const std::string&) override {}
  std::string GetMiddleName() override { return {}; }
  void SetMiddleName(const std::string&) override {}
  std::string GetSuffix() override { return {}; }
  void SetSuffix(const std::string&) override {}
  std::string GetPrefix() override { return {}; }
  void SetPrefix(const std::string&) override {}
  std::string GetDegree() override { return {}; }
  void SetDegree(const std::string&) override {}
  std::string GetNameTypeCode() override { return {}; }
  void SetNameTypeCode(const std::string&) override {}
  // The object exists although it identifies nobody, so callers must test the text for emptiness;
  // testing the reference for null tells them nothing.
  std::string GetIDNumber() override { return {}; }
  void SetIDNumber(const std::string&) override {}
  std::string GetSourceTable() override { return {}; }
  void SetSourceTable(const std::string&) override {}
  // Answering an object instead of null lets a chain such as
  // GetAssigningAuthority()->GetUniversalID() run through and end in an empty text. The cast
  // selects the HD base among the several interfaces, and the reference is not stored, so the
  // object does not keep itself alive.
  Ref<IHL7HD> GetAssigningAuthority() override { return Ref<IHL7HD>(static_cast<IHL7HD*>(this)); }
  // The instance from GetNullHl7Type is shared by the whole process; storing anything here would
  // show up for every other holder.
  void SetAssigningAuthority(const Ref<IHL7HD>&) override {}
  std::string GetIdentifierCheckDigit() override { return {}; }
  void SetIdentifierCheckDigit(const std::string&) override {}
  std::string GetCheckDigit() override { return {}; }
  void SetCheckDigit(const std::string&) override {}
  std::string GetCheckDigitSchemeCode() override { return {}; }
  void SetCheckDigitSchemeCode(const std::string&) override {}
  std::string GetIdentifierTypeCode() override { return {}; }
  void SetIdentifierTypeCode(const std::string&) override {}
  // Gives the same object as GetAssigningAuthority, so the two cannot be told apart by identity.
  Ref<IHL7HD> GetAssigningFacility() override { return Ref<IHL7HD>(static_cast<IHL7HD*>(this)); }
  void SetAssigningFacility(const Ref<IHL7HD>&) override {}
  std::string GetNameSpaceID() override { return {}; }
  void SetNameSpaceID(const std::string&) override {}
  std::string GetUniversalID() override { return {}; }
  void SetUniversalID(const std::string&) override {}
  std::string GetUniversalIDType() override { return {}; }
  void SetUniversalIDType(const std::string&) override {}
  std::string GetIdentifier() override { return {}; }
  void SetIdentifier(const std::string&) override {}
  std::string GetText() override { return {}; }
  void SetText(const std::string&) override {}
  std::string GetNameOfCodingSystem() override { return {}; }
  void SetNameOfCodingSystem(const std::string&) override {}
  std::string GetAlternateIdentifier() override { return {}; }
  void SetAlternateIdentifier(const std::string&) override {}
  std::string GetAlternateText() override { return {}; }
  void SetAlternateText(const std::string&) override {}
  std::string GetNameOfAlternateCodingSystem() override { return {}; }
  void SetNameOfAlternateCodingSystem(const std::string&) override {}
};

// The process's one empty value.
Ref<TNullHl7Type> GetNullHl7Type();

}  // namespace qv
