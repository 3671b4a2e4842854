/*
 * Builds the top of a form's panel tree: a root that passes result writing on to its children, and
 * a container that turns an archetype definition into child panels under a header row with its own
 * editing model. Segments loaded into that model feed the patient and order boxes, and go to the
 * result builder when the container writes its own value. Observations and subtrees are handed to
 * a child marked as archetype root, so BuildFromArchetype has to run before they find a target.
 * The request editor is one function shared by all containers of the program.
 */
#include "forms/ui/container_panels.h"

#include "archetype/archetype.h"
#include "forms/ui/panel_factory.h"
#include "hl7/hl7_copy.h"
#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "security/login.h"

namespace qv {

namespace {
// A static inside the function is built on first use, so an editor can be installed even while
// other static objects are still being set up. It starts empty, which EditRequestDetails tests
// before calling.
TRequestDetailsEditor& RequestEditor() {
  static TRequestDetailsEditor editor;
  return editor;
}
}  // namespace

void SetRequestDetailsEditor(TRequestDetailsEditor editor) { RequestEditor() = std::move(editor); }

// ---- root ----

void TRootArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                 TArchetypeUIController* controller) {
  TArchetypePanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 1);
  resize(width(), 1);
}

void TRootArchetypePanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  builder.GetLines().push_back(path + ": " + ClassName());
  for (int32_t i = 0; i < Children().Count(); ++i) Children().Items(i)->WriteResult(builder, {});
}

// ---- container ----

void TArchetypeContainerPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                      TArchetypeUIController* controller) {
  TDataGroupPanel::Create(parentPanel, parentControl, controller);
  // The row paints a background only with auto-fill on, and it paints with the Window role; giving
  // that role the Base colour makes the row look like an input field.
  TopRow()->setAutoFillBackground(true);
  QPalette p = TopRow()->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  TopRow()->setPalette(p);
  TopRow()->resize(TopRow()->width(), 40);
  // The boxes below are given the raw pointer of this model, so it has to exist before them and
  // outlive them.
  model_ = std::make_unique<THL7EditingModel>();
  model_->NewResult();
  GetCaption()->hide();
  edit_ = new QPushButton("Edit", TopRow());
  edit_->move(50, 0);
  edit_->show();
  connect(edit_, &QPushButton::clicked, this, [this] { EditRequestDetails(); });
  patient_ = new THL7XPNComboBox(TopRow());
  patient_->setGeometry(300, 0, 200, 21);
  patient_->SetHL7Model(model_.get());
  patient_->SetHL7Segment(sPID);
  patient_->SetHL7Fieldname("Patients_Legal_Name");
  patient_->setEnabled(false);
  patient_->show();
  order_ = new THL7CEComboBox(TopRow());
  // With the geometry set above this lands at 300 + 200 + 20 = 520.
  order_->setGeometry(patient_->x() + patient_->width() + 20, 0, 200, 21);
  order_->SetCESource(cecbxQvCode);
  order_->SetHL7Model(model_.get());
  order_->SetHL7Segment(sOBR);
  order_->SetHL7Fieldname("Universal_Service_ID");
  order_->show();
  resize(width(), TopRow()->height());
}

// Members are destroyed before the widget base class deletes its child widgets, so boxes left to
// Qt would still be there after model_ is gone. Deleting a child by hand also takes it off its
// parent's list, so it is not deleted twice.
TArchetypeContainerPanel::~TArchetypeContainerPanel() {
  // The bound boxes go before the model they are bound to.
  delete patient_;
  delete order_;
}

void TArchetypeContainerPanel::BuildFromArchetype(TArchetype& archetype) {
  GetCaption()->setText("OBR Editor here");
  TDataGroup* definition = archetype.GetDefinition()->GetRootGroup();
  for (int i = 0; i < definition->ItemCount(); ++i) {
    TDataItem* item = definition->GetItem(i);
    TArchetypePanel* panel = nullptr;
    if (auto* element = dynamic_cast<TDataElement*>(item)) {
      panel = AddChildPanel(ChooseElementPanelClass(*element, ClassName()));
      panel->BindElement(element);
    } else if (auto* group = dynamic_cast<TDataGroup*>(item)) {
      panel = AddChildPanel(ChooseGroupPanelClass(*group, false));
      panel->BindGroup(group);
    }
    // Just the first item can become the archetype root, and only if its panel is a group panel.
    // For an item that got no panel the cast of null gives null. When the first item is a plain
    // element this loop marks no root, and LoadSubtree throws unless one is marked elsewhere.
    if (i == 0)
      if (auto* root = dynamic_cast<TDataGroupPanel*>(panel)) root->SetArchetypeRoot(true);
  }
  Relayout();
}

// BuildFromArchetype does not remove earlier children, so several roots can stand side by side;
// walking backwards picks the one with the highest index.
TDataGroupPanel* TArchetypeContainerPanel::FindRootGroup() const {
  for (int32_t i = Children().Count() - 1; i >= 0; --i)
    if (auto* g = dynamic_cast<TDataGroupPanel*>(Children().Items(i)); g && g->GetArchetypeRoot()) return g;
  return nullptr;
}

TDataGroupPanel* TArchetypeContainerPanel::FindRootGroupFor(const std::string& archetypeID) const {
  for (int32_t i = Children().Count() - 1; i >= 0; --i)
    if (auto* g = dynamic_cast<TDataGroupPanel*>(Children().Items(i));
        g && g->GetArchetypeRoot() && g->GetItem() && g->GetItem()->GetArchetypeID() == archetypeID)
      return g;
  return nullptr;
}

void TArchetypeContainerPanel::LoadFromObservation(const Ref<IOCLObservation>& observation, bool resetEdit) {
  if (!observation) return;
  Ref<IOCLString> id = observation->GetArchetypeId();
  // An observation without an archetype ID is looked up by an empty string, which matches only a
  // root whose own ID is empty. No match ends the load quietly, where LoadSubtree would throw.
  TDataGroupPanel* root = FindRootGroupFor(id ? id->GetValue() : std::string());
  if (!root) return;
  Ref<TObservationReader> reader = MakeRef<TObservationReader>(observation);
  root->LoadSubtree(reader->GetNode(0));
  if (resetEdit) root->Command(pcText, "RESET_EDIT", 0, "");
}

void TArchetypeContainerPanel::LoadSubtree(TArchetypeNode* node) {
  TDataGroupPanel* root = FindRootGroup();
  if (!root) throw std::runtime_error("Failed to find a root node");
  root->LoadSubtree(node);
}

void TArchetypeContainerPanel::LoadFromNode(TArchetypeNode* node) {
  TDataGroupPanel::LoadFromNode(node);
  // A placeholder or a node of another segment leaves the caption as it is; an OBR without a
  // service empties it.
  if (node && !node->IsPlaceholder() && node->GetSegmentName() == "OBR") {
    Ref<IHL7CE> service = node->GetOBR()->GetUniversal_Service_ID();
    GetCaption()->setText(QString::fromUtf8(service ? service->GetText() : std::string()));
  }
}

void TArchetypeContainerPanel::LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) {
  if (segmentName == "OBR") model_->SetOBR(As<IOBR>(segment));
  else if (segmentName == "PV1") model_->SetPV1(As<IPV1>(segment));
  else if (segmentName == "ORC") model_->SetORC(As<IORC>(segment));
  else if (segmentName == "PID") model_->SetPID(As<IPID>(segment));
  else return;
  model_->Load();
  // The order's name shows whole, however long the laboratory wrote it.
  if (segmentName == "OBR") order_->resize(ComboWidthForItems(order_, 200), order_->height());
}

// The four header segments are handed over whatever they hold: there is no test for a value here,
// unlike in the panels that write an OBX.
void TArchetypeContainerPanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  THL7EditingModelBase& target = builder.GetModel();
  target.SetOBR(model_->GetOBR());
  target.SetPV1(model_->GetPV1());
  target.SetORC(model_->GetORC());
  target.SetPID(model_->GetPID());
  builder.GetLines().push_back(path + ": " + ClassName());
}

void TArchetypeContainerPanel::Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                                       TRzErrorHandler* handler) {
  TDataGroupPanel::Command(kind, text, level, path, handler);
  if (kind == pcHostCommand && text == "GLIF") {
    TopRow()->resize(TopRow()->width(), 0);
    Relayout();
  }
}

// Only a logged-in user edits the request: a refused login ends here, as
// does a program without a login service.
void TArchetypeContainerPanel::EditRequestDetails() {
  bool allowed = false;
  try {
    Ref<IebLoginService> login = LoginService(GetFramework());
    // The login is asked for only when nobody is logged in yet; a null service leaves the answer
    // at false.
    allowed = login && (login->IsLoggedIn() || login->Login());
  } catch (const EAbort&) {
    // The login has told the user why.
  } catch (const std::exception& e) {
    // Logging can throw too. This runs from a button's click handler, and Qt does not support
    // exceptions leaving one.
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
    }
  }
  if (!allowed) return;
  // Calling an empty std::function throws, hence the test first. The model is loaded again only
  // after the editor returned true.
  if (RequestEditor() && RequestEditor()(*model_)) model_->Load();
}

}  // namespace qv
