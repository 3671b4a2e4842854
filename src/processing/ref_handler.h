// The referral handler: a REF^I12 text checked against the referral
// structure (MSH, RF1, providers, PID, allergies, history groups, visit,
// medications, problems, goals and pathways) and read through
// IMESSAGE_REF, the current drug through IMESSAGE_RXO, and the current
// history group as a one-order result through IMESSAGE_ORX, so that result
// reports can show it.
//
//   Ref<IREFHandler> h = CreateREFHandler(text);  // raises when it does not fit
//   Ref<IMESSAGE_REF> ref = h->GetREF();
//   ref->SetHistoryIndex(1);
//   ref->GetOBR();
//
// A required segment missing at the cursors raises EHL7ParameterError with
// its fixed text ("Invalid OBX Index" and the like); a missing optional one
// gives nil.
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_intf.h"
#include "hl7/structure_node.h"

namespace qv {

class IREFHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8DBD7054-A18C-4D88-8EF5-D191A5E0F33F}"};
  virtual THL7MsgTranslator& GetTranslator() = 0;
  virtual int32_t GetMessageIndex() = 0;
  virtual Ref<IMESSAGE_REF> GetREF() = 0;
  virtual int32_t GetMessageCount() = 0;
  // "No results" without a message, an ERR segment's error text, or
  // EHL7RoutingBadHL7Exception "REF Message structure invalid:" and the
  // paths matched (one a line) when message 0 does not fit the structure.
  virtual void LoadText(const std::string& Text) = 0;
  // Makes message Index current and matches it, raising as LoadText does
  // when it does not fit.
  virtual void SelectMessage(int32_t Index) = 0;
};

class TdmREFHandler;

// One of the care-plan groups of a referral (PROBLEMS, GOALS, PATHWAYS):
// its group and role cursors over the handler's structure. Counted by the
// handler, which owns it.
class TCarePlanGroup : public TebInterfacedObject, public virtual ICarePlanGroups {
 public:
  TCarePlanGroup(TdmREFHandler& Handler, std::string Group, std::string Segment);

  int32_t GetGroupCount() override;
  Ref<IOBX> GetGroupOBX(int32_t Index) override;
  int32_t GetGroupIndex() override { return FGroupIndex; }
  Ref<IROL> GetROL() override;
  int32_t GetROLIndex() override { return FROLIndex; }
  Ref<IVAR> GetROLVariance() override;
  int32_t GetGroupOBXCount() override;
  int32_t GetROLCount() override;
  void SetGroupIndex(int32_t Index) override { FGroupIndex = Index; }
  void SetROLIndex(int32_t Index) override { FROLIndex = Index; }

 protected:
  // The group's lead segment (PRB, GOL or PTH); "Invalid <S> Index" when absent.
  Ref<IInterface> GetLead();
  Ref<IVAR> GetLeadVariance();

 private:
  std::string GroupPath() const;

  TdmREFHandler& FHandler;
  const std::string FGroup;
  const std::string FSegment;
  int32_t FGroupIndex = 0;
  int32_t FROLIndex = 0;
};

class TProblemIntf : public TCarePlanGroup, public IREFProblems {
 public:
  explicit TProblemIntf(TdmREFHandler& Handler) : TCarePlanGroup(Handler, "PROBLEMS", "PRB") {}
  Ref<IPRB> GetPRB() override { return As<IPRB>(GetLead()); }
  Ref<IVAR> GetPRBVariance() override { return GetLeadVariance(); }
};

class TGoalIntf : public TCarePlanGroup, public IREFGoals {
 public:
  explicit TGoalIntf(TdmREFHandler& Handler) : TCarePlanGroup(Handler, "GOALS", "GOL") {}
  Ref<IGOL> GetGOL() override { return As<IGOL>(GetLead()); }
  Ref<IVAR> GetGOLVariance() override { return GetLeadVariance(); }
};

class TPathwayIntf : public TCarePlanGroup, public IREFPathways {
 public:
  explicit TPathwayIntf(TdmREFHandler& Handler) : TCarePlanGroup(Handler, "PATHWAYS", "PTH") {}
  Ref<IPTH> GetPTH() override { return As<IPTH>(GetLead()); }
  Ref<IVAR> GetPTHVariance() override { return GetLeadVariance(); }
};

class TdmREFHandler : public TebInterfacedObject,
                      public IMESSAGE_ORX,
                      public IMESSAGE_REF,
                      public IMESSAGE_RXO,
                      public IDisplayData,
                      public IREFHandler {
 public:
  TdmREFHandler();
  ~TdmREFHandler() override;

  // IREFHandler
  THL7MsgTranslator& GetTranslator() override { return HL7Combo.GetHL7Decoder(); }
  int32_t GetMessageIndex() override;
  Ref<IMESSAGE_REF> GetREF() override { return Ref<IMESSAGE_REF>(this); }
  int32_t GetMessageCount() override;
  void LoadText(const std::string& Text) override;
  void SelectMessage(int32_t Index) override;

  // IMESSAGE_REF, and what IMESSAGE_ORX and IMESSAGE_RXO share with it.
  Ref<IMSH> GetMSH() override;
  int32_t GetAL1Count() override { return Count("AL1"); }
  Ref<IAL1> GetAL1(int32_t Index) override;
  Ref<IREFGoals> GetGoals() override { return Ref<IREFGoals>(&FGoals); }
  int32_t GetHistoryIndex() override { return FHistoryIndex; }
  int32_t GetDrugCount() override { return Count("MEDICATIONS=0,DRUGS"); }
  int32_t GetDrugIndex() override { return FDrugIndex; }
  Ref<IOBR> GetOBR() override;
  Ref<IOBX> GetOBX() override;
  int32_t GetOBXIndex() override { return FOBXIndex; }
  Ref<IORC> GetORC() override;
  int32_t GetORCCount() override { return Count(HistoryPath() + ",ORC"); }
  Ref<IREFPathways> GetPathways() override { return Ref<IREFPathways>(&FPathways); }
  Ref<IPID> GetPID() override;
  Ref<IPRD> GetPRD(int32_t Index) override;
  Ref<IREFProblems> GetProblems() override { return Ref<IREFProblems>(&FProblems); }
  Ref<IPV1> GetPV1() override { return Supports<IPV1>(Optional("PV1")); }
  int32_t GetPV1Count() override { return Count("PV1"); }
  Ref<IPV2> GetPV2() override { return Supports<IPV2>(Optional("PV2")); }
  Ref<IRF1> GetRF1() override;
  Ref<IRXC> GetRXC() override;
  int32_t GetRXCCount() override { return Count(DrugPath() + ",RXC"); }
  int32_t GetRXCIndex() override { return FRXCIndex; }
  Ref<IRXO> GetRXO() override;
  Ref<IORC> GetRXO_ORC() override;
  Ref<IRXR> GetRXR() override;
  int32_t GetRXRCount() override { return Count(DrugPath() + ",RXR"); }
  int32_t GetRXRIndex() override { return FRXRIndex; }
  int32_t GetHistoryCount() override { return Count("HISTORY"); }
  int32_t GetOBXCount() override { return Count(HistoryPath() + ",OBR=0,OBX"); }
  int32_t GetPRDCount() override { return Count("PRD"); }
  int32_t GetPV2Count() override { return Count("PV2"); }
  void SetHistoryIndex(int32_t Index) override { FHistoryIndex = Index; }
  void SetDrugIndex(int32_t Index) override { FDrugIndex = Index; }
  void SetOBXIndex(int32_t Index) override { FOBXIndex = Index; }
  void NoOperation(int32_t) override {}
  void SetRXCIndex(int32_t Index) override { FRXCIndex = Index; }
  void SetRXRIndex(int32_t Index) override { FRXRIndex = Index; }

  // IMESSAGE_RXO: a referral's drug has no notes.
  Ref<IOBX> GetRXO_OBX() override { return {}; }
  int32_t GetRXO_OBXCount() override { return 0; }
  int32_t GetRXO_OBXIndex() override { return -1; }
  void SetRXO_OBXIndex(int32_t) override {}

  // IMESSAGE_ORX: one patient and one order group, the current history group.
  std::string GetMessageType() override { return FMessageType; }
  int32_t GetPIDCount() override { return 1; }
  int32_t GetPIDIndex() override { return 0; }
  void SetPIDIndex(int32_t) override {}
  int32_t GetOBRCount() override { return 1; }
  int32_t GetOBRIndex() override { return 0; }
  void SetOBRIndex(int32_t) override {}

  // IDisplayData: a referral (kind 4) whose data object is its IMESSAGE_ORX.
  uint8_t DataKind() override { return 4; }
  Ref<IInterface> DataObject() override { return Ref<IMESSAGE_ORX>(this); }
  bool HasData() override { return true; }
  bool IsResult() override { return false; }

 private:
  friend class TCarePlanGroup;

  std::string HistoryPath() const { return "HISTORY=" + std::to_string(FHistoryIndex); }
  std::string DrugPath() const { return "MEDICATIONS=0,DRUGS=" + std::to_string(FDrugIndex); }
  int32_t Count(const std::string& Path) const { return FStructure->HL7SegmentCount(Path); }
  // The segment at the path, or nil.
  Ref<IInterface> Optional(const std::string& Path);
  // The segment at the path; EHL7ParameterError Error when absent.
  Ref<IInterface> Required(const std::string& Path, const char* Error);
  // Matches the current message; raises when it does not fit.
  void Validate();

  THL7ComboBase HL7Combo;
  int32_t FHistoryIndex = 0;
  int32_t FDrugIndex = 0;
  std::unique_ptr<TRootNode> FStructure;
  std::string FMessageType;
  int32_t FOBXIndex = 0;
  int32_t FRXCIndex = 0;
  int32_t FRXRIndex = 0;
  TProblemIntf FProblems;
  TGoalIntf FGoals;
  TPathwayIntf FPathways;
};

// A handler loaded with Text.
Ref<IREFHandler> CreateREFHandler(const std::string& Text);

}  // namespace qv
