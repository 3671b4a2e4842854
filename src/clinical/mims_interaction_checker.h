// Asks the drug-information server which of a list's drugs interact
// ("MIMS_Interactions" to "DEFAULT") and renders the answer as summary
// lines, one per interacting pair, and as an XHTML page.
//
//   TebMIMSInteractionChecker checker(drugs);
//   int pairs = 0;
//   checker.Check(pairs);                  // sends only for two drugs or more
//   std::vector<std::string> lines;
//   checker.GetSummaryLines(lines);        // "Aspirin - Warfarin :Major"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clinical/eb_drug.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TebDrugInteractionDetail : public TObject {
 public:
  explicit TebDrugInteractionDetail(const Ref<IRDT>& Row);
  // An XHTML fragment.
  std::string Description;
  // Shown between the two drug names.
  std::string Relation;
  Ref<IHL7CE> Likelihood;  // "MIMS_LIKELYHOOD"
  Ref<IHL7CE> Severity;    // "MIMS_SEVERITY"
  std::string Remark;
};

class TebDrugInteractionAction : public TObject {
 public:
  explicit TebDrugInteractionAction(const Ref<IRDT>& Row);
  std::string ActionCode;
  std::string ActionText;
};

class TebDrugInteractionPair : public TObject {
 public:
  TebDrugInteractionPair(std::string KeyA, std::string KeyB, const Ref<IebDrugList>& List)
      : DrugKeyA(std::move(KeyA)), DrugKeyB(std::move(KeyB)), DrugList(List) {}
  std::string NameA() const { return NameOf(DrugKeyA); }
  std::string NameB() const { return NameOf(DrugKeyB); }

  std::string DrugKeyA, DrugKeyB;
  Ref<IebDrugList> DrugList;
  std::vector<std::unique_ptr<TebDrugInteractionDetail>> Details;
  std::vector<std::unique_ptr<TebDrugInteractionAction>> Actions;

 private:
  // The drug's display text; the key itself when no drug of the list has it.
  std::string NameOf(const std::string& Key) const;
};

class IMIMSInteractionChecker : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{634F62F5-BC6B-4242-B54A-0616E53B4AC5}"};
  // The pairs found (0 with fewer than two drugs, and nothing is sent).
  virtual void Check(int32_t& Pairs) = 0;
  virtual void GetSummaryLines(std::vector<std::string>& Lines) = 0;
  virtual void GetSummaryText(std::string& Text) = 0;
  virtual void RenderHTML(std::string& Html) = 0;
};

class TebMIMSInteractionChecker : public TebInterfacedObject, public IMIMSInteractionChecker {
 public:
  explicit TebMIMSInteractionChecker(const Ref<IebDrugList>& List) : DrugList(List) {}

  void Check(int32_t& Pairs) override;
  void GetSummaryLines(std::vector<std::string>& Lines) override;
  void GetSummaryText(std::string& Text) override;
  void RenderHTML(std::string& Html) override;

  Ref<IebDrugList> DrugList;
  std::vector<std::string> DrugKeys;
  std::vector<std::unique_ptr<TebDrugInteractionPair>> Pairs;
};

}  // namespace qv
