// The route of administration (an HL7 table 0162 code) proposed for a
// drug-database dose-form name: "Tablet" gives "PO", "Eye drops" "OP".
//
//   GetMIMSFormsMapper()->RouteOfForm("tablet");   // "PO"
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

class TMIMSForm : public TObject {
 public:
  std::string Route;
  // Coding system "SNOMED-CT"; no row has a code yet.
  Ref<IHL7CE> FormCode;
};

class IMIMSFormsMapper : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CE623DA3-57A2-4344-B2A0-8CFA6F8AE3A1}"};
  // The route of the first row whose name equals Form without regard to
  // case; empty when none does.
  virtual std::string RouteOfForm(const std::string& Form) = 0;
};

class TMIMSFormsMapper : public TebInterfacedObject, public IMIMSFormsMapper {
 public:
  TMIMSFormsMapper();
  std::string RouteOfForm(const std::string& Form) override;
  int Count() const { return static_cast<int>(rows_.size()); }

 private:
  // In byte order of the names, so of two names differing only in case the
  // upper-case one decides.
  std::vector<std::pair<std::string, std::unique_ptr<TMIMSForm>>> rows_;
};

// The process's one mapper, made on first use.
Ref<IMIMSFormsMapper> GetMIMSFormsMapper();

}  // namespace qv
