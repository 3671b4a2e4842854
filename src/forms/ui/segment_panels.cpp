/*
 * Shows the patient, visit and provider segments as rows 28 pixels high and puts the held PID or
 * PV1 into the result's model. A segment arrives through LoadSegment and stays in pid_ or pv1_
 * until WriteResult hands it over. The patient row can also replace its PID through a look-up or
 * change it in an editor, both process-wide functions that the two Set calls install. Create must
 * run before a load, which uses the captions it makes.
 */
#include "forms/ui/segment_panels.h"

#include "editing/ui/person_lookup_hooks.h"
#include "forms/ui/panel_factory.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_routines.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// Unless a host sets its own, the patient look-up the name editors open
// (the directories fill it; its stand-in finds nobody).
TPatientLookup& Lookups() {
  // The default asks for the hook at the time of the look-up, so one installed later still counts.
  // No hook, or a hook that answers false, yields an empty reference.
  static TPatientLookup lookup = [] {
    Ref<IPID> chosen;
    TPatientLookupHook hook = GetPatientLookupHook();
    return hook && hook("", "Partial", chosen) ? chosen : Ref<IPID>();
  };
  return lookup;
}

TPatientDetailsEditor& DetailsEditor() {
  static TPatientDetailsEditor editor;
  return editor;
}

QLabel* BoldCaption(QWidget* parent, const char* text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(NextControlName("lb")));
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  label->move(50, 0);
  label->adjustSize();
  label->show();
  return label;
}

void Height28(TArchetypePanel* panel) {
  panel->TopRow()->resize(panel->TopRow()->width(), 28);
  panel->resize(panel->width(), 28);
}

}  // namespace

// An empty function is accepted: Lookup then returns at once and the PID stays.
void SetPatientLookup(TPatientLookup lookup) { Lookups() = std::move(lookup); }
void SetPatientDetailsEditor(TPatientDetailsEditor editor) { DetailsEditor() = std::move(editor); }

// ---- PID ----

void TPIDPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  THL7SegmentPanel::Create(parentPanel, parentControl, controller);
  Height28(this);
  caption_ = BoldCaption(TopRow(), "Patient details");
  // The row starts with a PID of its own, so RefreshCaption and WriteResult can use pid_ before a
  // segment is loaded.
  pid_ = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
  lookup_ = new QPushButton("Lookup", TopRow());
  lookup_->setGeometry(300, 0, lookup_->sizeHint().width(), 28);
  lookup_->show();
  edit_ = new QPushButton("Edit", TopRow());
  edit_->setGeometry(lookup_->width() + 320, 0, edit_->sizeHint().width(), 28);
  edit_->show();
  connect(lookup_, &QPushButton::clicked, this, [this] { Lookup(); });
  connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
  // Without a patient yet the caption asks for one.
  RefreshCaption();
}

void TPIDPanel::RefreshCaption() {
  std::string name;
  // The count is tested first, so a PID without a name gives an empty text and with it the prompt.
  if (pid_->GetPatient_NameCount() > 0) name = XPNToDisplayText(pid_->GetPatient_Name(0));
  caption_->setText(QString::fromUtf8(name.empty() ? "Select patient" : name));
  caption_->adjustSize();
}

void TPIDPanel::LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) {
  Assert(segmentName == "PID", "Expecting PID");
  pid_ = As<IPID>(THL7ComboBase::NewSegment("PID", segment));
  RefreshCaption();
}

void TPIDPanel::Lookup() {
  if (!Lookups()) return;
  // An empty reference means that nobody was chosen; the current PID and caption then stay.
  if (Ref<IPID> chosen = Lookups()()) {
    pid_ = As<IPID>(THL7ComboBase::NewSegment("PID", chosen));
    RefreshCaption();
  }
}

void TPIDPanel::Edit() {
  // The editor gets pid_ itself and returns nothing, so its changes are made in that object and
  // the caption is read again afterwards.
  if (DetailsEditor()) DetailsEditor()(pid_);
  RefreshCaption();
}

void TPIDPanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  builder.GetModel().SetPID(pid_);
  builder.GetLines().push_back(path + ": " + ClassName());
}

void TPIDPanel::Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                        TRzErrorHandler* handler) {
  THL7SegmentPanel::Command(kind, text, level, path, handler);
  // Height 0 takes the row out of sight when the host sends this command; pid_ stays and is still
  // written.
  if (kind == pcHostCommand && text == "PID") resize(width(), 0);
}

// ---- PV1 ----

void TPV1Panel::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  THL7SegmentPanel::Create(parentPanel, parentControl, controller);
  Height28(this);
  caption_ = BoldCaption(TopRow(), "PV1 details here");
}

void TPV1Panel::LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) {
  Assert(segmentName == "PV1", "Expecting PV1");
  pv1_ = As<IPV1>(segment);
  caption_->setText("PV1 edits here");
  caption_->adjustSize();
}

void TPV1Panel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  THL7EditingModelBase& model = builder.GetModel();
  if (pv1_) model.SetPV1(pv1_);
  else model.GetPV1();
  builder.GetLines().push_back(path + ": " + ClassName());
}

// ---- providers ----

void TPRDHost::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  THL7SegmentPanel::Create(parentPanel, parentControl, controller);
  Height28(this);
}

}  // namespace qv
