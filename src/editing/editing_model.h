// The editing model every data-entry form creates. Over the edited message
// of THL7EditingModelBase it reads and writes a control's field by path
// through the field metadata of fourteen segments, counts the writes, holds
// the error handler the controls report to, keeps what travels with a
// report beside the message (allergies, medications, the patient-history
// record, the patient's open orders, images, merged segment texts) and
// builds the outgoing order, result and referral messages.
//
//   THL7EditingModel model;
//   Ref<IInterface> v;
//   model.GetFieldValue(sPID, HL7DataTypes({dtHL7ST}), v, "Patients_Legal_Name.FamilyName");
//   THL7ComboBase ref;
//   model.BuildReferral(ref);           // REF^I12
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editing/allergies.h"
#include "editing/editing_model_base.h"
#include "editing/ehr_record.h"
#include "editing/model_services.h"
#include "editing/segment_metadata.h"

namespace qv {

class THL7EditingModel : public THL7EditingModelBase {
 public:
  explicit THL7EditingModel(Ref<IHL7EditingConfig> editingConfig = {});
  ~THL7EditingModel() override;

  // While set (the form is being designed) fields are neither read nor
  // counted.
  bool Designing = false;
  // A result also carries itself as PIT report text.
  bool AddPITDisplay = false;
  // Writes outside design time; forms reset and read it.
  int32_t ChangeCount = 0;
  // Whether an extracted patient is looked up.
  bool PatientLookup = true;

  // Field access: a proxy asks its server model. A read that fails is
  // logged and answers nil; a write that fails raises.
  void GetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes, Ref<IInterface>& value,
                     const std::string& path) override;
  void SetFieldValue(THL7SegmentType segment, const THL7DataTypes& allowedTypes, THL7Dependants& dependants,
                     const Ref<IInterface>& value, const std::string& path) override;
  // Nil for sNone, sPIDEx and sZUA.
  TSegmentMetadata* GetSegmentMetadata(THL7SegmentType segment);
  // The RF1's, which no segment type leads to.
  TSegmentMetadata& GetRF1Metadata() { return *metadata_[kRF1]; }

  // A proxy answers its server model's handler, unless it is being designed.
  TRzErrorHandler* GetErrorHandler();
  // Nil unless bound; asserts "Cannot mix base and client classes" for a
  // server model of another class.
  THL7EditingModel* GetEditingServerModel() const;

  void Clear() override;
  bool HasContent() override;
  void SetServerModel(THL7EditingModelBase* server) override;

  Ref<IQvAllergies> GetAllergies();
  Ref<IQvMedications> GetMedications();
  bool HasMedications() const { return static_cast<bool>(medications_); }
  Ref<IEHRObject> GetEHRData();
  void SetEHRData(const Ref<IEHRObject>& value);
  Ref<IOrderNumberList> GetOrderNumbers();
  void SetOrderNumbers(const Ref<IOrderNumberList>& value) { orderNumbers_ = value; }
  Ref<IHL7ImageList> GetImages() { return images_; }
  void AssignImages(const Ref<IHL7ImageList>& source);
  std::vector<std::string>& GetMergeFields() { return mergeFields_; }
  void SetMergeValue(const std::string& name, const std::string& text) { mergeValues_[name] = text; }
  const std::map<std::string, std::string>& GetMergeValues() const { return mergeValues_; }
  THL7ComboBase& GetExtraSegments() { return extraSegments_; }
  std::vector<std::string>& GetExtractedProviders() { return extractedProviders_; }

  // An RTF document becomes the model's report: its text the main OBX, its
  // data tables OBX items (WithTables); with ExtractHeader its merged
  // segments, else its patient header, fill the PID and OBR, and what is
  // still empty is taken from the text. A document that cannot be read
  // raises and leaves the model's fields as they were before the text.
  void LoadFromRTF(const std::string& rtf, bool extractHeader, bool withTables);

  // The merged PID, OBR and PV1 texts ("M_PID", then "M_PID_1", "M_PID_2"
  // ... joined) replace the segments; the merged values are emptied; Load.
  void ApplyMergedSegments();

  // ORM^O01 segments of the model appended to Target.
  void BuildOrderMessage(THL7ComboBase& target);
  // The base's ORU^R01 with the selected order, extra segments, images and
  // the PIT text.
  bool BuildResultMessage(THL7ComboBase& target, bool withRTF) override;
  // A REF^I12 referral.
  void BuildReferral(THL7ComboBase& target);
  // A new referral that updates the patient's history.
  void NewEHRUpdate();
  // Registers the model's patient with the "DEFAULT" server (ADT^A28).
  void SendPatientA28();

  // From the main OBX's text: the patient's name, date of birth and
  // reference into PID (then looked up when PatientLookup is set), the
  // addresses into PID-11, the providers into OBR-16, OBR-32 and OBR-28
  // (looked up, asynchronously unless Synchronous). Failures are logged and
  // keep what was set before them.
  void ExtractPatient();
  void ExtractAddresses();
  void ExtractProviders(bool synchronous);
  void OnHaveFoundPatient(const Ref<IPID>& found);
  void OnHaveFoundProvider(const Ref<IHL7XCN>& found);

  // The message as an HTML report: the installed result report over the
  // model's order group with the templates and the inverse of Option; a
  // plain page of the patient and the observations without one.
  // The pictures the page names go into Images when one is given.
  std::string RenderHTML(const std::vector<std::string>& templates, bool option, TReportImageList* images = nullptr);

  // Dialogs (installed by the forms; none answers false). An accepted report
  // header dialog reloads the model.
  bool ShowReportSetup(bool send, bool& forApproval);
  // A new staff record: the STF is emptied first.
  bool EditSTF();
  bool EditCurrentSTF();
  bool ViewSTF();
  bool EditPID();
  // The patient's orders (loaded when they are not yet) for the user to
  // mark: the first marked one becomes OBR-2, none empties it; then Load.
  // Nothing happens when they cannot be loaded or the choice is cancelled.
  void MarkOrdersComplete();

  // The finders, made on first use and owned by the model.
  IHL7PatientFinder& PatientFinder();
  IHL7ProviderFinder& ProviderFinder();

 private:
  enum TMetadataIndex { kMSH, kZDL, kORC, kOBR, kPID, kPV1, kSTF, kRXO, kQRD, kOBX, kARQ, kSCH, kRF1, kZPP, kCount };
  std::string MergedText(const std::string& name) const;

  std::vector<std::unique_ptr<TSegmentMetadata>> metadata_;
  Ref<IQvAllergies> allergies_;
  std::map<std::string, std::string> mergeValues_;
  Ref<IHL7PatientFinder> patientFinder_;
  Ref<IEHRObject> ehrData_;
  std::vector<std::string> mergeFields_;
  Ref<IHL7ImageList> images_;
  Ref<IHL7ProviderFinder> providerFinder_;
  Ref<IQvMedications> medications_;
  Ref<IOrderNumberList> orderNumbers_;
  std::vector<std::string> extractedProviders_;
  THL7ComboBase extraSegments_;
};

// The editing settings of the process's configuration.
Ref<IHL7EditingConfig> GetEditingConfig();

}  // namespace qv
