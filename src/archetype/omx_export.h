// Publishes an archetype of a laboratory battery to order-entry systems as
// an HL7 v2 orderable-item master file (MFN^Z03): one MFE with an OM1 per
// data element, then an MFE, OM1 and OM5 for the battery as a whole.
//
//   Ref<TOMXParams> params = MakeRef<TOMXParams>();
//   params->SetLiveDate("20270101");
//   TOMXCombo combo;
//   ExportArchetypeAsOMX(combo, archetype, params);
//   combo.SaveToFile(chosenFile);
#pragma once

#include <string>

#include "hl7/hl7_combo_base.h"
#include "platform/interfaced.h"

namespace qv {

class TArchetype;

// What the user gives the export: when the definitions take effect (an HL7
// TS date-time) and the instrument that performs the tests.
class IOMXParams : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{25754992-FCBF-49AD-94B9-3A76116089AF}"};
  virtual void GetMachineName(std::string& Value) = 0;
  virtual void GetLiveDate(std::string& Value) = 0;
  virtual void SetLiveDate(const std::string& Value) = 0;
  virtual void SetMachineName(const std::string& Value) = 0;
};

class TOMXParams : public TebInterfacedObject, public IOMXParams {
 public:
  TOMXParams() = default;
  void GetMachineName(std::string& Value) override { Value = machineName_; }
  void GetLiveDate(std::string& Value) override { Value = liveDate_; }
  void SetLiveDate(const std::string& Value) override { liveDate_ = Value; }
  void SetMachineName(const std::string& Value) override { machineName_ = Value; }

 private:
  std::string liveDate_;
  std::string machineName_;
};

// The message of one export: a message with its translator.
class TOMXCombo : public THL7ComboBase {
 public:
  using THL7ComboBase::THL7ComboBase;
};

// Builds the master file of the archetype in the combo, which is cleared
// first. Raises EHL7ValidationError "Diagnostic Service Section ID must be
// specified" or "You must specify the Universal Service ID" before anything
// is added; a definition without exactly one top-level group fails with the
// assertion "Expecting one root node in archetype" after the header.
void ExportArchetypeAsOMX(TOMXCombo& combo, TArchetype& archetype, const Ref<IOMXParams>& params);

}  // namespace qv
