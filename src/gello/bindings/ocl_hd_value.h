// The HL7 v2 hierarchic designator (namespace identifier, universal
// identifier and its type) as the GELLO value "HD". HL7 code reaches the
// same object through the HD data-type interface.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "hl7/hl7_datatypes.h"
#include "platform/published.h"

namespace qv {

class IOCLHD : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{4DBBD77C-BA69-4B42-ACAD-53BB4A82C765}"};
};

class THDValue : public TOCLAny, public virtual IOCLHD, public virtual IHL7HD, public IPublished {
 public:
  THDValue() = default;
  THDValue(std::string nameSpaceID, std::string universalID, std::string universalIDType)
      : nameSpaceID_(std::move(nameSpaceID)),
        universalID_(std::move(universalID)),
        universalIDType_(std::move(universalIDType)) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  // NameSpaceID, UniversalID and UniversalIDType, read and written on the fields.
  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

  std::string GetTypeName() override { return "HD"; }

  std::string GetNameSpaceID() override { return nameSpaceID_; }
  void SetNameSpaceID(const std::string& value) override { nameSpaceID_ = value; }
  std::string GetUniversalID() override { return universalID_; }
  void SetUniversalID(const std::string& value) override { universalID_ = value; }
  std::string GetUniversalIDType() override { return universalIDType_; }
  void SetUniversalIDType(const std::string& value) override { universalIDType_ = value; }

  const std::string& NameSpaceIDText() const { return nameSpaceID_; }
  const std::string& UniversalIDText() const { return universalID_; }
  const std::string& UniversalIDTypeText() const { return universalIDType_; }

 private:
  std::string nameSpaceID_;
  std::string universalID_;
  std::string universalIDType_;
};

}  // namespace qv
