/*
 * Connects the edited message with controls, documents, finders, dialogs and outgoing messages.
 * Field access goes by segment type to a metadata object, and a model bound to a server model
 * forwards it there. LoadFromRTF fills the segments from a report; the Build methods copy them
 * into a target message, first stamping dates or identifiers on some of the model's own segments.
 * Order numbers, images, allergies and medications are kept beside the message and join it when it
 * is built. Dialogs and the full report renderer are looked up at each call and may be absent.
 */
#include "editing/editing_model.h"

#include "config/framework_config.h"
#include "editing/adt_a28.h"
#include "editing/obr_metadata.h"
#include "editing/obx_metadata.h"
#include "editing/orc_metadata.h"
#include "editing/pid_metadata.h"
#include "editing/plain_table_metadata.h"
#include "editing/rtf_report_reader.h"
#include "editing/pv1_metadata.h"
#include "editing/sch_metadata.h"
#include "editing/stf_metadata.h"
#include "editing/table_metadata.h"
#include "framework/thread_report.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "processing/hl72pit.h"
#include "report/html_text.h"
#include "security/login.h"
#include "framework/framework.h"
#include "util/encoders.h"

namespace qv {

namespace {

// Precisions of NowAsHL7TS.
constexpr int kMinute = 4, kSecond = 5;
// The status notification of a patient registered with the server.
constexpr int32_t kPatientRegisteredEvent = 20;

// Copies the three parts that name the assigning facility and leaves the entity identifier to the
// caller. The lock spans the whole copy, so the parts belong to one and the same facility.
void FacilityInto(const Ref<IHL7EI>& ei) {
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  THL7RegistrarLock lock(registrar);
  Ref<IHL7HD> facility = registrar->AssigningFacility();
  ei->SetNameSpaceID(facility->GetNameSpaceID());
  ei->SetUniversalID(facility->GetUniversalID());
  ei->SetUniversalIDType(facility->GetUniversalIDType());
}

void SetCE(const Ref<IHL7CE>& ce, const char* id, const char* text, const char* system) {
  ce->SetIdentifier(id);
  ce->SetText(text);
  ce->SetNameOfCodingSystem(system);
}

// The logged-in user's provider identity; an empty XCN without a login.
Ref<IHL7XCN> UserProvider() {
  Ref<IHL7XCN> xcn;
  // A failing login service is logged and counts as no login, so an order can still be built, with
  // an empty provider.
  try {
    Ref<IebLoginService> login = LoginService(GetFramework());
    if (login && login->IsLoggedIn()) login->GetXCN(xcn);
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
  return xcn ? xcn : Ref<IHL7XCN>(MakeRef<TDefaultXCN>());
}

}  // namespace

Ref<IHL7EditingConfig> GetEditingConfig() { return GetFrameworkConfig()->GetHL7EditingConfig(); }

THL7EditingModel::THL7EditingModel(Ref<IHL7EditingConfig> editingConfig)
    : THL7EditingModelBase(std::move(editingConfig)),
      images_(MakeRef<THL7ImageList>()),
      orderNumbers_(MakeRef<TOrderNumberList>()) {
  // The slots must exist before they are filled by index. Each metadata object receives this model
  // and is owned by the vector, so the pointers GetSegmentMetadata hands out last no longer than
  // the model.
  metadata_.resize(kCount);
  metadata_[kMSH] = std::make_unique<TMSHMetaData>(this);
  metadata_[kZDL] = std::make_unique<TZDLMetaData>(this);
  metadata_[kORC] = std::make_unique<TORCMetaData>(this);
  metadata_[kOBR] = std::make_unique<TOBRMetaData>(this);
  metadata_[kPID] = std::make_unique<TPIDMetaData>(this);
  metadata_[kPV1] = std::make_unique<TPV1MetaData>(this);
  metadata_[kSTF] = std::make_unique<TSTFMetaData>(this);
  metadata_[kRXO] = std::make_unique<TRXOMetaData>(this);
  metadata_[kQRD] = std::make_unique<TQRDMetaData>(this);
  metadata_[kOBX] = std::make_unique<TOBXMetaData>(this);
  metadata_[kARQ] = std::make_unique<TARQMetaData>(this);
  metadata_[kSCH] = std::make_unique<TSCHMetaData>(this);
  metadata_[kRF1] = std::make_unique<TRF1MetaData>(this);
  metadata_[kZPP] = std::make_unique<TZPPMetaData>(this);
}

THL7EditingModel::~THL7EditingModel() {
  // A late answer of a finder must not reach a model that is gone.
  if (patientFinder_) patientFinder_->SetOnFound(nullptr);
  if (providerFinder_) providerFinder_->SetOnFound(nullptr);
}

// A type without a case gives null, which GetFieldValue and SetFieldValue treat as nothing to do.
TSegmentMetadata* THL7EditingModel::GetSegmentMetadata(THL7SegmentType segment) {
  switch (segment) {
    case sMSH: return metadata_[kMSH].get();
    case sPID: return metadata_[kPID].get();
    case sPV1: return metadata_[kPV1].get();
    case sOBR: return metadata_[kOBR].get();
    case sSTF: return metadata_[kSTF].get();
    case sORC: return metadata_[kORC].get();
    case sZDL: return metadata_[kZDL].get();
    case sZPP: return metadata_[kZPP].get();
    case sRXO: return metadata_[kRXO].get();
    case sQRD: return metadata_[kQRD].get();
    case sOBX: return metadata_[kOBX].get();
    case sARQ: return metadata_[kARQ].get();
    case sSCH: return metadata_[kSCH].get();
    default: return nullptr;
  }
}

// While Designing, or for a segment without metadata, value stays as the caller passed it; after a
// failure it is null and the error is only logged.
void THL7EditingModel::GetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes,
                                     Ref<IInterface>& value, const std::string& path) {
  if (IsProxy()) return GetEditingServerModel()->GetFieldValue(segment, allowedTypes, value, path);
  if (Designing) return;
  TSegmentMetadata* metadata = GetSegmentMetadata(segment);
  if (!metadata) return;
  try {
    metadata->GetFieldValue(allowedTypes, path, value);
  } catch (const std::exception& e) {
    value = nullptr;
    ThreadLogMessage(2, "Editing model", "Error getting field value: " + path);
    ThreadLogException(e);
  }
}

void THL7EditingModel::SetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes,
                                     THL7Dependants& dependants, const Ref<IInterface>& value,
                                     const std::string& path) {
  // Counted before anything is written, so the number tells attempts: a segment without metadata
  // or a raising write has counted too. Unlike a read, a failing write reaches the caller as an
  // exception.
  if (!Designing) ++ChangeCount;
  if (IsProxy()) return GetEditingServerModel()->SetFieldValue(segment, allowedTypes, dependants, value, path);
  if (TSegmentMetadata* metadata = GetSegmentMetadata(segment))
    metadata->SetFieldValue(allowedTypes, path, dependants, value);
}

TRzErrorHandler* THL7EditingModel::GetErrorHandler() {
  if (!IsProxy() || Designing) return ErrorHandler;
  return GetEditingServerModel()->GetErrorHandler();
}

// Null when the model is unbound. The forwarding methods test IsProxy first and then use the
// result without a null test.
THL7EditingModel* THL7EditingModel::GetEditingServerModel() const {
  THL7EditingModelBase* server = GetServerModel();
  if (!server) return nullptr;
  auto* model = dynamic_cast<THL7EditingModel*>(server);
  Assert(model != nullptr, "Cannot mix base and client classes");
  return model;
}

void THL7EditingModel::SetServerModel(THL7EditingModelBase* server) {
  // Checked before the base class binds, so a model of the wrong kind does not become the server.
  if (server) Assert(dynamic_cast<THL7EditingModel*>(server) != nullptr, "Cannot mix base and client classes");
  // Unbinding keeps the model's own error handler: the server model may be
  // gone by now, so it is not asked.
  THL7EditingModelBase::SetServerModel(server);
}

void THL7EditingModel::Clear() {
  THL7EditingModelBase::Clear();
  if (IsProxy()) return;
  if (patientFinder_) patientFinder_->Reset();
  if (providerFinder_) providerFinder_->Reset();
  mergeFields_.clear();
  // These two lists are made in the constructor and emptied in place, so they are used without
  // null tests; the three objects below are dropped and made again when next asked for.
  orderNumbers_->Clear();
  images_->Clear();
  allergies_ = nullptr;
  ehrData_ = nullptr;
  medications_ = nullptr;
}

bool THL7EditingModel::HasContent() { return THL7EditingModelBase::HasContent() || images_->Count() > 0; }

Ref<IQvAllergies> THL7EditingModel::GetAllergies() {
  if (!allergies_) allergies_ = MakeRef<TebAllergies>();
  return allergies_;
}

Ref<IQvMedications> THL7EditingModel::GetMedications() {
  if (!medications_) medications_ = NewMedications();
  return medications_;
}

Ref<IEHRObject> THL7EditingModel::GetEHRData() {
  if (IsProxy()) return GetEditingServerModel()->GetEHRData();
  // A record is made for a patient with details; the null object stands in
  // until there is one.
  if (HasPatientDetails() && (!ehrData_ || ehrData_->IsNullObject())) ehrData_ = GetEHRObject(*this);
  // Covers a patient without details as well as a GetEHRObject that gave nothing, so the next line
  // has an object to work on.
  if (!ehrData_) ehrData_ = MakeRef<TEHRDataNullObject>();
  // Repeated at every access, so the record follows later changes to the PID.
  ehrData_->UpdatePID(GetPID());
  return ehrData_;
}

void THL7EditingModel::SetEHRData(const Ref<IEHRObject>& value) {
  if (IsProxy()) return GetEditingServerModel()->SetEHRData(value);
  ehrData_ = value;
  if (ehrData_) ehrData_->UpdatePID(GetPID());
}

Ref<IOrderNumberList> THL7EditingModel::GetOrderNumbers() {
  if (IsProxy()) return GetEditingServerModel()->GetOrderNumbers();
  return orderNumbers_;
}

void THL7EditingModel::AssignImages(const Ref<IHL7ImageList>& source) {
  // Assigning the model's own list must stop here, as the Clear below would empty the source
  // before it is copied.
  if (!source || source.get() == images_.get()) return;
  images_->Clear();
  for (int32_t i = 0; i < source->Count(); ++i) images_->Add(source->GetImage(i));
}

// A long value may be spread over name, name_1, name_2 and so on; the pieces are joined without a
// separator and the first missing number ends the search. With M_PID, M_PID_1 and M_PID_3 present,
// M_PID_3 is not used.
std::string THL7EditingModel::MergedText(const std::string& name) const {
  std::string text;
  auto first = mergeValues_.find(name);
  if (first == mergeValues_.end()) return text;
  text = first->second;
  for (int i = 1;; ++i) {
    auto next = mergeValues_.find(name + "_" + std::to_string(i));
    if (next == mergeValues_.end()) break;
    text += next->second;
  }
  return text;
}

void THL7EditingModel::ApplyMergedSegments() {
  // Presence decides, not content: a value that is there but empty still replaces the segment's
  // text.
  if (mergeValues_.count("M_PID")) SetPIDText(MergedText("M_PID"));
  if (mergeValues_.count("M_OBR")) SetOBRText(MergedText("M_OBR"));
  if (mergeValues_.count("M_PV1")) SetPV1Text(MergedText("M_PV1"));
  // Used up here, so a later call does not lay old segments over newer edits.
  mergeValues_.clear();
  Load();
}

void THL7EditingModel::LoadFromRTF(const std::string& rtf, bool extractHeader, bool withTables) {
  Ref<IRTFReportReader> reader = NewRTFReportReader();
  reader->Read(rtf);
  SetReportText(rtf);
  // The old observations go first; the report's text then becomes observation 1 and the tables are
  // numbered from 2.
  ClearOBXList();
  SetOBXText(reader->GetHL7Text());
  GetOBX()->SetSet_ID("1");
  if (withTables) {
    int32_t next = 2;
    reader->WriteTables(*this, next);
  }
  if (extractHeader) {
    bool merged = false;
    // Each segment may be stored whole or in numbered pieces; reading stops at the first missing
    // number, the rule MergedText follows too.
    for (const char* name : {"M_PID", "M_PV1", "M_OBR"}) {
      std::string value;
      if (!reader->GetDocumentProperty(name, value)) continue;
      merged = true;
      SetMergeValue(name, value);
      for (int i = 1; reader->GetDocumentProperty(std::string(name) + "_" + std::to_string(i), value); ++i)
        SetMergeValue(std::string(name) + "_" + std::to_string(i), value);
    }
    // Segments stored in the document outrank its patient header, which is read only when none of
    // them was found.
    if (merged) {
      ApplyMergedSegments();
    } else if (reader->HasPatientHeader()) {
      reader->FillPID(GetPID());
      const std::string date = reader->GetDateValue();
      if (!date.empty()) {
        Ref<IOBR> obr = GetOBR();
        obr->SetRequested_Date(date);
        obr->GetQuantity_Timing(0)->SetStartDate(date);
        obr->SetObservation_Date(date);
      }
    }
    Ref<IPID> pid = GetPID();
    Ref<IHL7XPN> name = pid->GetPatient_Name(0);
    // Extraction is the last resort: a family name or a given name alone is enough to keep it from
    // running, and the same holds for street and city below.
    if (name->GetFamilyName().empty() && name->GetGivenName().empty()) ExtractPatient();
    Ref<IHL7XAD> home = pid->GetPatient_Address(0);
    if (home->GetStreetAddress().empty() && home->GetCity().empty()) ExtractAddresses();
    ExtractProviders(false);
  }
  mergeFields_ = reader->GetFields();
}

void THL7EditingModel::BuildOrderMessage(THL7ComboBase& target) {
  Ref<IORC> orc = GetORC();
  Ref<IOBR> obr = GetOBR();
  orc->SetDate_Of_Transaction(obr->GetRequested_Date());
  // Only the day is kept: "20081225143000" becomes "20081225" before the time zone is added.
  orc->SetOrder_Effective_Date(AddLocalTimeZone(NowAsHL7TS(kSecond, false).substr(0, 8)));
  CopyMSH(GetMSH(), As<IMSH>(target.AddSegment("MSH")));
  CopyPID(GetPID(), As<IPID>(target.AddSegment("PID")));
  CopyPV1(GetPV1(), As<IPV1>(target.AddSegment("PV1")));
  CopyORC(orc, As<IORC>(target.AddSegment("ORC")));
  Ref<IOBR> outOBR = As<IOBR>(target.AddSegment("OBR"));
  CopyXCN(UserProvider(), orc->GetOrdering_Provider());
  CopyXCN(orc->GetOrdering_Provider(), obr->GetOrdering_Provider(0));
  // Copied only now, so that the outgoing OBR carries the provider set just above.
  CopyOBR(obr, outOBR);
  for (int32_t i = 0; i < GetOBXCount(); ++i) {
    Ref<IOBX> obx = target.AddOBX();
    CopyOBX(GetOBXItem(i), obx);
    // Number and status are set on the copy, so the model's observations keep their own.
    obx->SetSet_ID(std::to_string(i + 1));
    obx->SetObserv_Results_Status("F");
  }
}

// Answers whether anything was added after the header, which lets a caller tell a result from a
// bare header. Order selection, observations, extra segments and images come first, then either
// the RTF report or the PIT display.
bool THL7EditingModel::BuildResultMessage(THL7ComboBase& target, bool withRTF) {
  CopyResultHeader(target);
  THL7MsgTranslator& out = target.GetHL7Decoder();
  Ref<IORC> orc;
  Ref<IOBR> obr;
  Ref<IPID> pid;
  // The first segment of each kind counts. CopyResultHeader has to supply an ORC, an OBR and a
  // PID, since the steps for a selected order use them directly.
  for (int i = 0; i < out.GetSegmentCount(); ++i) {
    if (!orc) orc = Supports<IORC>(out.GetSegment(i));
    if (!obr) obr = Supports<IOBR>(out.GetSegment(i));
    if (!pid) pid = Supports<IPID>(out.GetSegment(i));
  }
  Ref<IOrderNumberList> orders = GetOrderNumbers();
  // The OBR's name=value details (OBR-20).
  Ref<IHL7OBR20QLD> extension = Supports<IHL7OBR20QLD>(obr);
  const int32_t selected = orders->FirstSelected();
  if (selected >= 0) {
    TOrderNumber& order = orders->Item(selected);
    if (order.ID) {
      CopyEI(order.ID, orc->GetPlacer_Order_Number());
      CopyEI(order.ID, obr->GetPlacer_Order_No());
    }
    if (!order.FillerText.empty()) {
      obr->GetFiller_Order_No()->SetEntityIdentifier(order.FillerText);
      const std::string code = orders->GetCode().empty() ? order.FillerText : orders->GetCode();
      if (extension) extension->SetNamedValue("LN", code, 0);
    }
    // The index equals the count, so this is the place after the last identifier: with two
    // present, index 2.
    pid->GetInternal_ID(pid->GetInternal_IDCount())
        ->SetIDNumber(order.ID ? order.ID->GetEntityIdentifier() : std::string());
    if (orders->Count() > 0 && orders->AllSelected() && extension) extension->SetNamedValue("RC", "Y", 0);
  } else if (!orders->GetCode().empty() && extension) {
    extension->SetNamedValue("LN", orders->GetCode(), 0);
  }
  // One running number is handed through all the steps below, so that each can continue the Set
  // IDs where the last one stopped.
  int32_t next = 1;
  bool added = AppendObservations(target, next);
  THL7MsgTranslator& extra = extraSegments_.GetHL7Decoder();
  for (int i = 0; i < extra.GetSegmentCount(); ++i) {
    Ref<IInterface> segment;
    out.AddSegmentFrom(extra.GetSegmentName(i), extra.GetSegment(i), segment);
    if (Ref<IOBX> obx = Supports<IOBX>(segment)) {
      obx->SetSet_ID(std::to_string(next++));
      obx->SetObserv_Results_Status("F");
    }
    added = true;
  }
  if (images_->Count() > 0) {
    int32_t subID = 1;
    images_->WriteToMessage(next, subID, target.GetHL7Decoder());
    added = true;
  }
  // With the RTF report added, the PIT display is left out; if it could not be added, the display
  // is still tried.
  if (withRTF && AppendRTFObservation(target, next)) return true;
  if (AddPITDisplay) {
    std::string pitText, file;
    // The report's laboratory: the designator of the filler's order number.
    Ref<IHL7EI> filler = obr->GetFiller_Order_No();
    Ref<IHL7HD> service = MakeRef<TDefaultHD>();
    service->SetNameSpaceID(filler->GetNameSpaceID());
    service->SetUniversalID(filler->GetUniversalID());
    service->SetUniversalIDType(filler->GetUniversalIDType());
    // Converts the message as built so far, so it must follow the other observations and precede
    // its own OBX.
    CreatePITConverter(HDDisplayName(service), 1)->ConvertToPIT(target.GetMessageText(), "", pitText, false, file);
    Ref<IOBX> obx = target.AddOBX();
    SetCE(obx->GetObservation_Identifier(), "", "", "PIT");
    obx->SetValue_Type("FT");
    obx->SetObserv_Results_Status("F");
    obx->SetObservation_Value(0, pitText);
    obx->SetSet_ID(std::to_string(next++));
    added = true;
  }
  return added;
}

void THL7EditingModel::BuildReferral(THL7ComboBase& target) {
  PrepareResult();
  Ref<IMSH> msh = GetMSH();
  msh->GetMessage_Type()->SetMessageType("REF");
  msh->GetMessage_Type()->SetTriggerEvent("I12");
  msh->SetDate_Of_Message(NowAsHL7TS(kSecond, true));
  // New at each build, whereas the referral's own identifier below is made only when empty:
  // building the same referral twice gives two messages about one referral.
  msh->SetMessage_Control_ID(GetHL7Registrar()->NewControlID());
  CopyMSH(msh, As<IMSH>(target.AddSegment("MSH")));
  Ref<IRF1> rf1 = GetRF1();
  Ref<IHL7EI> origin = rf1->GetOriginating_Referral_Identifier();
  if (origin->GetEntityIdentifier().empty()) origin->SetEntityIdentifier(NewGuidText());
  if (origin->GetNameSpaceID().empty()) FacilityInto(origin);
  rf1->SetProcess_Date(NowAsHL7TS(kSecond, true));
  CopyRF1(rf1, As<IRF1>(target.AddSegment("RF1")));
  for (int32_t i = 0; i < GetPRDCount(); ++i) CopyPRD(GetPRDItem(i), As<IPRD>(target.AddSegment("PRD")));
  CopyPID(GetPID(), As<IPID>(target.AddSegment("PID")));
  GetAllergies()->AddToMessage(target);
  CopyORC(GetORC(), As<IORC>(target.AddSegment("ORC")));
  CopyOBR(GetOBR(), As<IOBR>(target.AddSegment("OBR")));
  for (int32_t i = 0; i < GetOBXCount(); ++i) CopyOBX(GetOBXItem(i), target.AddOBX());
  CopyPV1(GetPV1(), As<IPV1>(target.AddSegment("PV1")));
  // The member is tested rather than GetMedications called, so sending does not create an empty
  // list.
  if (medications_) medications_->WriteTo(target.GetHL7Decoder());
}

void THL7EditingModel::NewEHRUpdate() {
  NewResult();
  Ref<IRF1> rf1 = GetRF1();
  Ref<IHL7EI> origin = rf1->GetOriginating_Referral_Identifier();
  // Replaced without a test, so each update is a referral of its own; BuildReferral then finds the
  // identifier filled and keeps it.
  origin->SetEntityIdentifier(NewGuidText());
  FacilityInto(origin);
  rf1->SetEffective_Date(NowAsHL7TS(kMinute, true));
  SetCE(rf1->GetReferral_Priority(), "R", "Routine", "HL70280");
  SetCE(rf1->GetReferral_Type(), "NOT", "EHR Update", "HL70281");
  SetCE(rf1->GetReferral_Disposition(0), "UHR", "Patient History Update", "HL70282");
}

bool THL7EditingModel::ShowReportSetup(bool send, bool& forApproval) {
  forApproval = false;
  TModelDialogs dialogs = GetModelDialogs();
  // Without an installed dialog, or when it answers false, the model is not loaded again and the
  // caller gets false.
  if (!dialogs.ReportSetup || !dialogs.ReportSetup(*this, send, forApproval)) return false;
  Load();
  return true;
}

bool THL7EditingModel::EditSTF() {
  SetSTF(nullptr);
  TModelDialogs dialogs = GetModelDialogs();
  return dialogs.EditSTF && dialogs.EditSTF(*this, true, true);
}

bool THL7EditingModel::EditCurrentSTF() {
  TModelDialogs dialogs = GetModelDialogs();
  return dialogs.EditSTF && dialogs.EditSTF(*this, true, false);
}

bool THL7EditingModel::ViewSTF() {
  TModelDialogs dialogs = GetModelDialogs();
  return dialogs.ViewSTF && dialogs.ViewSTF(*this);
}

bool THL7EditingModel::EditPID() {
  TModelDialogs dialogs = GetModelDialogs();
  return dialogs.EditPID && dialogs.EditPID(*this);
}

void THL7EditingModel::MarkOrdersComplete() {
  Ref<IOrderNumberList> orders = GetOrderNumbers();
  if (!orders->IsLoaded() && !orders->Load(GetPID())) return;
  TModelDialogs dialogs = GetModelDialogs();
  if (!dialogs.SelectOrders || !dialogs.SelectOrders(*orders)) return;
  const int32_t selected = orders->FirstSelected();
  Ref<IHL7EI> placer = GetOBR()->GetPlacer_Order_No();
  const TOrderNumber* order = selected >= 0 ? &orders->Item(selected) : nullptr;
  // An accepted dialog without a selection clears the placer number.
  placer->SetEntityIdentifier(order && order->ID ? order->ID->GetEntityIdentifier() : std::string());
  Load();
}

std::string THL7EditingModel::RenderHTML(const std::vector<std::string>& templates, bool option,
                                         TReportImageList* images) {
  // An installed report takes over, with option inverted; the page below is a plain substitute
  // that ignores templates, option and images.
  if (THTMLResultReport report = GetHTMLResultReport()) return report(GetORXAdapter(), templates, !option, images);
  std::string html = "<html><body><p><b>" + TextToHTML(XPNToDisplayText(GetPID()->GetPatient_Name(0))) +
                     "</b></p><p>" + TextToHTML(GetOBXText()) + "</p>";
  for (int32_t i = 0; i < GetOBXCount(); ++i) {
    Ref<IOBX> obx = GetOBXItem(i);
    html += "<p>" + TextToHTML(obx->GetObservation_Identifier()->GetText()) + " " +
            TextToHTML(obx->GetObservation_ValueCount() ? obx->GetObservation_Value(0) : std::string()) + "</p>";
  }
  return html + "</body></html>";
}

void THL7EditingModel::SendPatientA28() {
  TdmADTA28 batch;
  CopyPID(GetPID(), batch.AddPatient(true));
  batch.Send();
  // Send raises on a rejecting reply, so the event goes out only after the reply has passed the
  // check.
  GetFramework()->GetStatusManager()->SignalEvent(kPatientRegisteredEvent, std::string(), 0, 0);
}

IHL7PatientFinder& THL7EditingModel::PatientFinder() {
  if (!patientFinder_) {
    patientFinder_ = NewPatientFinder();
    // The callback holds a bare pointer to this model, which is why the destructor has to unhook
    // it.
    patientFinder_->SetOnFound([this](const Ref<IPID>& found) { OnHaveFoundPatient(found); });
  }
  return *patientFinder_;
}

IHL7ProviderFinder& THL7EditingModel::ProviderFinder() {
  if (!providerFinder_) {
    providerFinder_ = NewProviderFinder();
    providerFinder_->SetOnFound([this](const Ref<IHL7XCN>& found) { OnHaveFoundProvider(found); });
  }
  return *providerFinder_;
}

}  // namespace qv
