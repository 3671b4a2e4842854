/*
 * Builds a form's panel tree and feeds it from archetypes, messages and observations.
 * LoadFromReader stores the message type and then walks the reader's nodes; AddNodePanels picks a
 * panel by segment name and calls itself for child nodes. In an ORU the PID node makes
 * resultContainer_, and the request segments that come after it are loaded there, so node order
 * matters. Changes to the tree run inside Frozen. The collections, readers and placeholder items
 * are kept in lists because panels go on referring to them after a load.
 */
#include "forms/ui/qv_archetype_editor_box.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QWheelEvent>

#include "archetype/archetype.h"
#include "archetype/archetype_library.h"
#include "archetype/domain_data_type.h"
#include "forms/archetype_data.h"
#include "forms/forms_log.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/data_element_panel.h"
#include "framework/busy_cursor.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"

namespace qv {

TQvArchetypeEditorBox::TQvArchetypeEditorBox(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  QFont f("Tahoma");
  f.setPointSize(8);
  setFont(f);
  setBackgroundRole(QPalette::Button);
  ShowMessage = [this](const std::string& text) { QMessageBox::information(this, windowTitle(), ToQString(text)); };
}

TQvArchetypeEditorBox::~TQvArchetypeEditorBox() {
  // The panels go before the controller, the readers' nodes and the
  // placeholder elements they refer to.
  delete takeWidget();
  // takeWidget gave up ownership of the root panel, so root_ would dangle after the delete;
  // resizeEvent tests it before use.
  root_ = nullptr;
}

// controller_ is a QPointer and turns null when the controller is deleted elsewhere; the next call
// then makes a new one.
TArchetypeUIController* TQvArchetypeEditorBox::GetController() {
  if (!controller_) controller_ = new TArchetypeUIController(this);
  controller_->SetArchetypeContainer(this);
  return controller_;
}

// GetRootPanel passes the controller on once, when it makes the root panel, so a controller meant
// for the panels has to be set before that.
void TQvArchetypeEditorBox::SetController(TArchetypeUIController* controller) { controller_ = controller; }

TRootArchetypePanel* TQvArchetypeEditorBox::GetRootPanel() {
  if (!root_) {
    root_ = new TRootArchetypePanel();
    root_->Create(nullptr, nullptr, GetController());
    root_->resize(viewport()->width(), root_->height());
    setWidget(root_);
    // Qt does not show a widget added to a scroll area that is already visible, hence the explicit
    // show.
    root_->show();
  }
  return root_;
}

void TQvArchetypeEditorBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The scroll area does not resize its widget (setWidgetResizable is false), so the width follows
  // the viewport here. The height stays the panel's own, which is what gives the box something to
  // scroll.
  if (root_) root_->resize(viewport()->width(), root_->height());
}

template <class F>
void TQvArchetypeEditorBox::Frozen(F&& work) {
  // The controller is fetched once, so EndUpdate reaches the one that got BeginUpdate even if
  // work() changes controller_. Both ways out must call it, or updates stay off after an
  // exception.
  TArchetypeUIController* c = GetController();
  c->BeginUpdate();
  try {
    work();
  } catch (...) {
    c->EndUpdate();
    throw;
  }
  c->EndUpdate();
}

void TQvArchetypeEditorBox::AddArchetype(const Ref<IArchetypeCollection>& collection, int32_t index) {
  Ref<IInterface> busy = BusyCursor();
  if (!container_) {
    AddFirstArchetype(collection, index);
    return;
  }
  collections_.push_back(collection);
  Frozen([&] { container_->BuildFromArchetype(*collection->GetArchetype(index)); });
}

void TQvArchetypeEditorBox::AddFirstArchetype(const Ref<IArchetypeCollection>& collection, int32_t index) {
  Ref<IInterface> busy = BusyCursor();
  collections_.push_back(collection);
  Frozen([&] {
    auto* c = dynamic_cast<TArchetypeContainerPanel*>(GetRootPanel()->AddChildPanel("TArchetypeContainerPanel"));
    c->BuildFromArchetype(*collection->GetArchetype(index));
    GetRootPanel()->Command(pcLevelOfDetail, "", ConfiguredLevelOfDetail(), "");
    // Set last: if building throws, container_ stays null and the next AddArchetype starts with a
    // new container.
    container_ = c;
  });
  GetController()->SetModified(false);
}

void TQvArchetypeEditorBox::LoadFromReader(const Ref<IArchetypedMessageReader>& reader) {
  Ref<IInterface> busy = BusyCursor();
  // Without this the request segments of a second message would go into the container of the
  // first. The panels of earlier loads stay in the tree.
  resultContainer_ = nullptr;
  readers_.push_back(reader);
  Frozen([&] {
    // The type must be known before the nodes are walked, since AddNodePanels chooses by it.
    // Without an MSH it stays empty and no node is treated as part of an ORU.
    messageType_.clear();
    triggerEvent_.clear();
    if (Ref<IMSH> msh = reader->GetMSH())
      if (Ref<IHL7CM_MSH9> type = msh->GetMessage_Type()) {
        messageType_ = type->GetMessageType();
        triggerEvent_ = type->GetTriggerEvent();
      }
    for (int32_t i = 0; i < reader->GetNodeCount(); ++i) AddNodePanels(reader->GetNode(i), GetRootPanel());
    GetRootPanel()->Command(pcLevelOfDetail, "", 0, "");
  });
  GetController()->SetModified(false);
}

void TQvArchetypeEditorBox::AddNodePanels(TArchetypeNode* node, TArchetypePanel* panel) {
  if (!node || node->IsPlaceholder()) {
    // A position the message leaves out: what it holds is placed as usual.
    if (node)
      for (int32_t i = 0; i < node->GetChildCount(); ++i) AddNodePanels(node->GetChild(i), panel);
    return;
  }
  const std::string& name = node->GetSegmentName();
  // True once a PID has made the container. For PID, OBR, OBX in an ORU, the OBR loads into the
  // PID's container and passes it on as the panel for the OBX; an OBR before the PID gets a
  // container of its own.
  const bool oru = messageType_ == "ORU" && resultContainer_ != nullptr;
  // A node other than an unmatched OBX needs a panel to go into; an
  // unmatched OBX without a value kind leaves its children none.
  if (!panel && name != "OBX") return;
  if (name == "OBR") {
    TArchetypePanel* target = oru ? resultContainer_ : panel->AddChildPanel("TArchetypeContainerPanel");
    target->LoadSegment("OBR", node->GetSegment());
    for (int32_t i = 0; i < node->GetChildCount(); ++i) AddNodePanels(node->GetChild(i), target);
    return;
  }
  if (name == "OBX") {
    if (node->IsArchetyped()) {
      const std::string id = node->GetArchetypeID();
      Ref<IQvADLManager> manager = GetArchetypeManager();
      const int32_t at = manager->IndexOfID(id);
      auto* container = dynamic_cast<TArchetypeContainerPanel*>(panel);
      // The ID must be known to the manager and the panel must be a container; otherwise the OBX
      // takes the unmatched path, even when its archetype is installed.
      Ref<IArchetypeCollection> collection = at >= 0 && container ? manager->GetCollection(at) : nullptr;
      if (TArchetype* archetype = collection ? collection->FindArchetype(id) : nullptr) {
        collections_.push_back(collection);
        container->BuildFromArchetype(*archetype);
        container->LoadSubtree(node);
        return;
      }
    }
    AddUnmatchedPanel(node);
    return;
  }
  if (name == "PV1") {
    if (oru) resultContainer_->LoadSegment("PV1", node->GetSegment());
    else panel->AddChildPanel("TPV1Panel")->LoadSegment("PV1", node->GetSegment());
    return;
  }
  if (name == "PID") {
    if (messageType_ != "ORU") {
      panel->AddChildPanel("TPIDPanel")->LoadSegment("PID", node->GetSegment());
      return;
    }
    resultContainer_ = dynamic_cast<TArchetypeContainerPanel*>(panel->AddChildPanel("TArchetypeContainerPanel"));
    resultContainer_->SetMessageType("ORU");
    resultContainer_->LoadSegment("PID", node->GetSegment());
    return;
  }
  if (name == "PRD") {
    // One host serves all PRD nodes, also those of later loads; it sits under the panel of the
    // first.
    if (!providerHost_) providerHost_ = panel->AddChildPanel("TPRDHost");
    providerHost_->AddChildPanel("TPRDPanel")->LoadSegment("PRD", node->GetSegment());
    return;
  }
  if (oru) resultContainer_->LoadSegment("ORC", As<IORC>(node->GetSegment()));
  else if (ShowMessage) ShowMessage(name + " Panel required");
}

void TQvArchetypeEditorBox::AddUnmatchedPanel(TArchetypeNode* node) {
  FormsLog("UNMATCHED", node->GetDisplayText());
  // The panel keeps referring to the item, so the box owns it; through unique_ptr its address
  // stays the same when the vector grows.
  placeholders_.push_back(std::make_unique<TNullArchetypedItem>(node->GetOBX()));
  TNullArchetypedItem* item = placeholders_.back().get();
  TDomainDataType* kind = item->GetDomainDataType();
  const std::string className = kind ? kind->GetPanelClassName() : std::string();
  TArchetypePanel* panel = nullptr;
  if (!className.empty()) {
    panel = GetRootPanel()->AddChildPanel(className);
    Assert(dynamic_cast<TDataElementPanel*>(panel) != nullptr, className + " is no element panel");
    panel->BindElement(item);
    panel->LoadSubtree(node);
  }
  for (int32_t i = 0; i < node->GetChildCount(); ++i) AddNodePanels(node->GetChild(i), panel);
}

bool TQvArchetypeEditorBox::LoadObservation(const Ref<IOCLObservation>& observation, bool reset) {
  Ref<IOCLString> id = observation ? observation->GetArchetypeId() : nullptr;
  const std::string archetypeID = id ? id->GetValue() : std::string();
  TArchetypeContainerPanel* target = nullptr;
  const TArchetypePanelList& children = GetRootPanel()->Children();
  // target moves on to each container until one matches. With containers A, B and C, a match in B
  // stops there; with no match it ends as C. Just the root's direct children are searched.
  for (int32_t i = 0; i < children.Count(); ++i)
    if (auto* c = dynamic_cast<TArchetypeContainerPanel*>(children.Items(i))) {
      target = c;
      if (c->FindRootGroupFor(archetypeID)) break;
    }
  if (target) target->LoadFromObservation(observation, reset);
  GetController()->SetModified(false);
  return target != nullptr;
}

void TQvArchetypeEditorBox::WriteHL7(IHL7ResultBuilder& builder, const std::string& prefix) {
  builder.GetLines().push_back(prefix + ": TQvArchetypeEditorBox");
  GetRootPanel()->WriteResult(builder, prefix);
  std::string notes;
  for (const std::string& line : builder.GetLines()) notes += line + "\r\n";
  FormsLog("Building Notes", notes);
}

Ref<IArchetypeCollection> TQvArchetypeEditorBox::GetLastCollection() const {
  return collections_.empty() ? nullptr : collections_.back();
}

void TQvArchetypeEditorBox::wheelEvent(QWheelEvent* event) {
  // A wheel notch is 120 units: a delta of -240 gives -2 and scrolls two single steps down.
  // Smaller deltas, such as 60 from a touchpad, divide to 0 and go to the base class.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) {
    QScrollArea::wheelEvent(event);
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  for (int i = 0; i < std::abs(steps); ++i)
    bar->triggerAction(steps < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
  event->accept();
}

}  // namespace qv
