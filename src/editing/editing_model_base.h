// The HL7 v2 message a data-entry form edits. The model owns three messages:
// the main message with one segment of each kind the forms edit (MSH, ZDL,
// ORC, OBR, PID, PV1, STF, RXO, QRD, OBX, ARQ, SCH, RF1, ZPP, in that
// order), the list of OBX items and the list of PRD providers. It broadcasts
// "LOAD", "SAVE" and "VALIDATE" to the field links bound to it through its
// signal server, on which a link that raises is logged and the next one
// still runs. A model bound to a server model (a proxy) keeps no data of its
// own and forwards every access, so that several forms edit one message.
//
//   THL7EditingModelBase model;
//   model.SetPIDText("PID|1||123");
//   model.Load();                       // every bound control shows its field
//   THL7ComboBase out;
//   model.BuildResultMessage(out, true);
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/editing_config.h"
#include "editing/hl7_type_names.h"
#include "framework/error_handler.h"
#include "framework/signal_server.h"
#include "hl7/hl7_combo.h"
#include "platform/text_case.h"

namespace qv {

// The field paths that reload after a write: sorted, duplicates ignored.
using THL7Dependants = std::set<std::string, TTextLess>;

// Segment name to its index in a message; a name that occurs twice maps to
// its first occurrence. Names compare without regard to case.
class TSegmentFinder {
 public:
  void Index(THL7ComboBase& message);
  // -1 when the name is absent.
  int32_t IndexOf(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, int32_t>> names_;
};

class THL7EditingModelBase;
using THL7ModelEvent = std::function<void(THL7EditingModelBase& sender)>;

class THL7EditingModelBase : public TSigServer {
 public:
  // The editing settings are taken now: the given ones, else the process's.
  explicit THL7EditingModelBase(Ref<IHL7EditingConfig> editingConfig = {});
  // Unbinds its proxies (each reloads over its own message), then itself.
  ~THL7EditingModelBase() override;

  THL7ModelEvent AfterLoad, AfterSave, BeforeLoad, BeforeSave;
  // Collects the findings of "VALIDATE"; not owned.
  TRzErrorHandler* ErrorHandler = nullptr;

  // Segments of the main message (a proxy's are its server model's).
  Ref<IMSH> GetMSH();
  Ref<IZDL> GetZDL();
  Ref<IORC> GetORC();
  Ref<IOBR> GetOBR();
  Ref<IPID> GetPID();
  Ref<IPV1> GetPV1();
  Ref<ISTF> GetSTF();
  Ref<IRXO> GetRXO();
  Ref<IQRD> GetQRD();
  Ref<IOBX> GetOBX();
  Ref<IARQ> GetARQ();
  Ref<ISCH> GetSCH();
  Ref<IRF1> GetRF1();
  Ref<IZPP> GetZPP();
  // The OBR's order details (IOBROrders).
  Ref<IInterface> GetOBRExtension();
  std::string GetPIDText();
  std::string GetSTFText();
  // The segment is emptied, then the source (when given) copied in.
  void SetMSH(const Ref<IMSH>& source);
  void SetOBR(const Ref<IOBR>& source);
  void SetOBX(const Ref<IOBX>& source);
  void SetORC(const Ref<IORC>& source);
  void SetPID(const Ref<IPID>& source);
  void SetPV1(const Ref<IPV1>& source);
  void SetSTF(const Ref<ISTF>& source);
  // The segment's text from its fifth character on (name and separator
  // dropped) replaces the segment.
  void SetOBRText(const std::string& text);
  void SetPIDText(const std::string& text);
  void SetPV1Text(const std::string& text);
  // "MSH" becomes a new default header; any other segment is emptied in
  // place. Not forwarded: a proxy must not call it.
  void ClearSegment(const std::string& name);
  // Raises EHL7ParameterError "Segment not present: " and the name for a
  // segment the main message lacks; an assertion failure on a proxy.
  int32_t SegmentIndexOf(const std::string& name);
  // A header with the translator's defaults.
  static Ref<IMSH> NewDefaultMSH();
  const std::string& GetReportText() const { return reportText_; }
  void SetReportText(const std::string& text) { reportText_ = text; }

  // OBX items and providers.
  int32_t GetOBXCount();
  // Grows the list to hold the index; a proxy's list (the server model's)
  // is not grown, and an index beyond it raises.
  Ref<IOBX> GetOBXItem(int32_t index);
  void EnsureOBXCount(int32_t index);
  // Nil empties the item.
  void SetOBXItem(int32_t index, const Ref<IOBX>& source);
  Ref<IOBX> AddOBX();
  // Deletes items from the last while more than Count remain.
  virtual void TrimOBXCount(int32_t count);
  void ClearOBXList();
  int32_t GetPRDCount();
  Ref<IPRD> GetPRDItem(int32_t index);
  Ref<IPRD> AddPRD();

  // The free text of the main OBX's first value.
  std::string GetOBXText();
  // Lines split at LF (CRs dropped, tabs to 8-column stops), joined by
  // CR LF into the main OBX's first value, which becomes FT.
  void SetOBXText(const std::string& text);

  void Load();
  // A proxy's links write through to the server model; its Save is not
  // forwarded.
  void Save();
  // With an error handler: cleared, "VALIDATE" broadcast; with AbortOnErrors
  // a finding the user does not proceed past aborts silently.
  void Validate(bool abortOnErrors);

  // Binds to a server model (nil unbinds); both end with Load.
  virtual void SetServerModel(THL7EditingModelBase* server);
  bool IsProxy() const { return serverModel_ != nullptr; }
  THL7EditingModelBase* GetServerModel() const { return serverModel_; }
  // A signal of the model's own server (from one of its links) goes on to
  // the server model's; one of the server model's comes to its own links.
  // Only a proxy reacts.
  virtual void Signal(const std::string& key, const Ref<ISignalServer>& source);

  // Every segment emptied, the header a new default one; both lists emptied.
  virtual void Clear();
  // The main OBX's first value has text, or there are OBX items.
  virtual bool HasContent();
  bool HasPatientDetails();
  // Tidies the patient's and the staff member's names.
  void FixNames();
  // The model (its server model for a proxy) as a result message's order
  // group.
  Ref<IInterface> GetORXAdapter();

  // The model as an ORM^O01 order.
  void PrepareOrder();
  // The model cleared to a new final result.
  void NewResult();
  // Normalises the model as an ORU^R01; answers the next free OBX Set ID.
  int32_t PrepareResult();
  // Appends the result's segments to Target; true when an OBX was added.
  virtual bool BuildResultMessage(THL7ComboBase& target, bool withRTF);

  // Field access by path, which the segment metadata gives the full model;
  // here a value stays nil and a write does nothing.
  virtual void GetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes, Ref<IInterface>& value,
                             const std::string& path);
  virtual void SetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes,
                             THL7Dependants& dependants, const Ref<IInterface>& value, const std::string& path);

  THL7Combo& MainMessage() { return mainMessage_; }
  THL7Combo& OBXList() { return obxList_; }
  THL7Combo& ProviderList() { return providerList_; }
  const Ref<IHL7EditingConfig>& EditingConfig() const { return editingConfig_; }

  // Report texts this long or longer are not sent as an RTF observation.
  static constexpr size_t kMaxRTFReportSize = 400000;

 protected:
  virtual void DoBeforeSave();
  virtual void DoBeforeLoad();
  virtual void DoAfterSave();
  virtual void DoAfterLoad();
  // The model's identity as a subscriber and sender.
  IInterface* SignalIdentity() const;
  // The steps of a result message: Rewritable off, PrepareResult, then MSH,
  // PID, PV1, ORC and OBR copied into Target.
  void CopyResultHeader(THL7ComboBase& target);
  // The main OBX when it has text, then the OBX items, numbered from 1;
  // Next is left at the next free Set ID. True when any was added.
  bool AppendObservations(THL7ComboBase& target, int32_t& next);
  // The report text as an RTF observation, when there is one small enough.
  bool AppendRTFObservation(THL7ComboBase& target, int32_t& next);

 private:
  class TModelSignalClient;
  template <class T>
  Ref<T> MainSegment(const char* name);
  void ReplaceSegmentText(const char* name, const std::string& text);
  void ServerModelDestroyed() { SetServerModel(nullptr); }

  std::unique_ptr<TModelSignalClient> client_;
  THL7Combo mainMessage_;
  THL7EditingModelBase* serverModel_ = nullptr;
  Ref<ISignalServer> serverSignals_;
  std::vector<THL7EditingModelBase*> proxies_;
  std::string reportText_;
  Ref<IHL7EditingConfig> editingConfig_;
  THL7Combo obxList_;
  THL7Combo providerList_;
  TSegmentFinder segmentFinder_;
};

// The user's provider identity when someone is logged in, else none;
// nobody is asked to log in.
Ref<IHL7XCN> LoggedInProvider();

// The LOINC document type of a code (a new CE, empty when unknown) from
// the finder the messaging client installs; until then always empty.
Ref<IHL7CE> FindLOINCDocumentType(const std::string& code);
void SetLOINCDocumentTypeFinder(std::function<Ref<IHL7CE>(const std::string& code)> finder);

}  // namespace qv
