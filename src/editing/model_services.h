// What the editing model keeps beside the message and what it asks of the
// subsystems above it: the images of a result, the patient's open orders,
// the medications, and the patient and provider finders. Each has a small
// stand-in here; the directories and clinical records install the real ones
// through the makers below (an empty maker brings the stand-in back).
//
//   SetPatientFinderMaker([] { return MakeRef<TMyFinder>(); });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"
#include "hl7/hl7_msg_intf.h"
#include "report/obx_html_line.h"
#include "report/hl7_image_list.h"

namespace qv {

class THL7EditingModel;

// An order of the patient that a result may complete.
struct TOrderNumber {
  Ref<IHL7EI> ID;
  std::string FillerText;
  std::string DisplayText;
  bool Marked = false;
  // What was ordered, and the server's description of the order.
  Ref<IHL7CE> Service;
  std::string Description;
};

class IOrderNumberList : public virtual IInterface {
 public:
  virtual bool IsLoaded() = 0;
  // The patient's orders from the server, added after those held; false
  // (the list as it was) when there are none.
  virtual bool Load(const Ref<IPID>& pid) = 0;
  virtual int32_t Count() = 0;
  virtual TOrderNumber& Item(int32_t index) = 0;
  virtual void Add(const TOrderNumber& order) = 0;
  // -1 when no order is marked.
  virtual int32_t FirstSelected() = 0;
  // True for an empty list.
  virtual bool AllSelected() = 0;
  virtual std::string GetCode() = 0;
  virtual void SetCode(const std::string& code) = 0;
  virtual void Clear() = 0;
};

// The list the model starts with. Its orders are those added; loading them
// from a server is the directories' (until they install a loader, Load
// answers false).
class TOrderNumberList : public TebInterfacedObject, public IOrderNumberList {
 public:
  using TLoader = std::function<bool(const Ref<IPID>& pid, IOrderNumberList& list)>;
  static void SetLoader(TLoader loader);

  bool IsLoaded() override { return loaded_; }
  bool Load(const Ref<IPID>& pid) override;
  int32_t Count() override { return static_cast<int32_t>(orders_.size()); }
  TOrderNumber& Item(int32_t index) override { return orders_.at(static_cast<size_t>(index)); }
  void Add(const TOrderNumber& order) override { orders_.push_back(order); }
  int32_t FirstSelected() override;
  bool AllSelected() override;
  std::string GetCode() override { return code_; }
  void SetCode(const std::string& code) override { code_ = code; }
  void Clear() override;

 private:
  std::vector<TOrderNumber> orders_;
  std::string code_;
  bool loaded_ = false;
};

// The medication orders of the model's message (IQvMedications of the
// message models); the clinical records install the real list.
using TMedicationsMaker = std::function<Ref<IQvMedications>()>;
void SetMedicationsMaker(TMedicationsMaker maker);
// The installed maker's list; the stand-in holds no medication.
Ref<IQvMedications> NewMedications();

// A patient search whose answer comes later, on the GUI thread.
class IHL7PatientFinder : public virtual IInterface {
 public:
  using TFoundEvent = std::function<void(const Ref<IPID>& found)>;
  virtual void SetOnFound(TFoundEvent event) = 0;
  virtual void Find(const std::string& familyName, const std::string& givenName, const std::string& birthDate) = 0;
  virtual void Reset() = 0;
};
using TPatientFinderMaker = std::function<Ref<IHL7PatientFinder>()>;
void SetPatientFinderMaker(TPatientFinderMaker maker);
// The stand-in finds nobody.
Ref<IHL7PatientFinder> NewPatientFinder();

// A provider search by provider number.
class IHL7ProviderFinder : public virtual IInterface {
 public:
  using TFoundEvent = std::function<void(const Ref<IHL7XCN>& found)>;
  virtual void SetOnFound(TFoundEvent event) = 0;
  virtual void FindProvider(const std::string& providerNumber, bool asynchronous) = 0;
  virtual void Reset() = 0;
};
using TProviderFinderMaker = std::function<Ref<IHL7ProviderFinder>()>;
void SetProviderFinderMaker(TProviderFinderMaker maker);
Ref<IHL7ProviderFinder> NewProviderFinder();

// The dialogs a model opens: the report header dialog, the staff and
// patient editors and the choice of orders to complete. The forms install
// them; without one a dialog answers false (nothing chosen).
struct TModelDialogs {
  // Send: the report is to be sent (else only saved). ForApproval: held.
  std::function<bool(THL7EditingModel& model, bool send, bool& forApproval)> ReportSetup;
  // The staff editor with its two options.
  std::function<bool(THL7EditingModel& model, bool first, bool second)> EditSTF;
  std::function<bool(THL7EditingModel& model)> ViewSTF;
  std::function<bool(THL7EditingModel& model)> EditPID;
  // Marks the orders chosen; false when cancelled.
  std::function<bool(IOrderNumberList& orders)> SelectOrders;
};
void SetModelDialogs(TModelDialogs dialogs);
TModelDialogs GetModelDialogs();

// The shared HTML result report: the HTML of an order group (the model's
// ORX view) with a template list, and the pictures the page names when
// asked for them. The reports install it; until then the model renders a
// plain page of its patient and observations.
using THTMLResultReport = std::function<std::string(const Ref<IInterface>& orx, const std::vector<std::string>& templates,
                                                    bool option, TReportImageList* images)>;
void SetHTMLResultReport(THTMLResultReport report);
THTMLResultReport GetHTMLResultReport();

// The cleaners "Rationalise" runs over an edited list of telephones or
// addresses: true when the list was changed. The patient records install
// them; the stand-ins change nothing.
using TPhoneListCleaner = std::function<bool(const Ref<IHL7XTNList>& list)>;
using TAddressListCleaner = std::function<bool(const Ref<IHL7XADList>& list)>;
void SetPhoneListCleaner(TPhoneListCleaner cleaner);
void SetAddressListCleaner(TAddressListCleaner cleaner);
bool CleanPhoneList(const Ref<IHL7XTNList>& list);
bool CleanAddressList(const Ref<IHL7XADList>& list);

}  // namespace qv
