/*
 * Lets the user put a chosen archetype's panels into a form at run time. BindElement fills the
 * choice box from the library, and the add button runs AddChosen, which looks the archetype up,
 * keeps its collection and binds a new child section to its single root node. From then on the
 * section is an ordinary child panel, and WriteResult passes the builder on to it.
 */
#include "forms/ui/allow_archetype_panel.h"

#include <algorithm>
#include <exception>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "forms/ui/group_panels.h"
#include "forms/ui/panel_factory.h"
#include "forms/ui/repeating_panels.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// Registers the class under its name, the way AddChildPanel finds panel classes.
const TClassRegistration<TAllowArchetypePanel> kSlot("TAllowArchetypePanel");

}  // namespace

std::function<Ref<IQvADLManager>()>& TAllowArchetypePanel::Library() {
  static std::function<Ref<IQvADLManager>()> library = [] { return GetArchetypeManager(); };
  return library;
}

TAllowArchetypePanel::~TAllowArchetypePanel() {
  // The sections hold nodes of the collections, which die with the members.
  while (Children().Count() > 0) delete Children().Items(0);
}

void TAllowArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                  TArchetypeUIController* controller) {
  TDataElementPanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 30);
  resize(width(), 30);
  box_ = new THL7CEComboBox(TopRow());
  // BindElement sorts the IDs itself, so the box keeps the order it is given.
  box_->Sorted = false;
  box_->setObjectName(QString::fromUtf8(NextControlName("edAA")));
  box_->setGeometry(300, 0, 265, 21);
  add_ = RowButton(TopRow(), 1, box_->x() + box_->width() + 10);
  delete_ = RowButton(TopRow(), 0, add_->x() + add_->width());
  delete_->setEnabled(false);
  connect(add_, &QToolButton::clicked, this, [this] {
    try {
      // Exceptions are stopped here, inside the slot, because they must not pass through Qt's
      // signal delivery. EAbort ends the action without a message.
      AddChosen();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      if (message) message(this, TMessageKind::Error, e.what());
    }
  });
}

void TAllowArchetypePanel::BindElement(TDataElement* element) {
  TDataElementPanel::BindElement(element);
  std::vector<std::string> ids;
  if (const Ref<IQvADLManager> library = Library()()) library->ListArchetypeIDs(ids);
  std::sort(ids.begin(), ids.end());
  // unique drops neighbouring duplicates only, so it relies on the sort above.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  for (const std::string& id : ids) list->Add(MakeRef<TDefaultCE>(id, id));
  box_->SetItems(list);
  // Starts with no choice, which AddChosen takes as nothing to do.
  box_->setCurrentIndex(-1);
}

void TAllowArchetypePanel::AddChosen() {
  const Ref<IHL7CE> chosen = box_->GetSelectedItem();
  if (!chosen) return;
  const std::string id = chosen->GetIdentifier();
  const Ref<IQvADLManager> library = Library()();
  const Ref<IArchetypeCollection> collection = library ? library->FindByID(id) : nullptr;
  if (!collection) return;
  collections_.push_back(collection);
  TArchetype* archetype = collection->FindArchetype(id);
  if (!archetype) return;
  TDataGroup* root = archetype->GetDefinition() ? archetype->GetDefinition()->GetRootGroup() : nullptr;
  // The section is bound to one item, so an archetype with none or several at the root is refused
  // before a panel is made.
  if (!root || root->ItemCount() != 1) throw EAssertionFailed("Archetype must have one root node");
  TDataItem* item = root->GetItem(0);
  TArchetypeUIController* controller = GetController();
  // Both ways out below call EndUpdate, so the controller's update count stays balanced when
  // binding throws.
  controller->BeginUpdate();
  try {
    TArchetypePanel* section = AddChildPanel("TSectionHeaderArchetypePanel");
    static_cast<TSectionHeaderArchetypePanel*>(section)->SetArchetypeRoot(true);
    if (auto* group = dynamic_cast<TDataGroup*>(item)) section->BindGroup(group);
    else if (auto* element = dynamic_cast<TDataElement*>(item)) section->BindElement(element);
    // The base binding shows or hides a panel by its item's visible-at-start setting; a section
    // the user asked for is shown either way.
    section->SetShown(true);
    section->NotifyParent();
    SetCurrentChild(section);
  } catch (...) {
    controller->EndUpdate();
    throw;
  }
  controller->EndUpdate();
}

void TAllowArchetypePanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  builder.GetLines().push_back(path + ": " + ClassName());
  // Children are numbered from 1: for a slot at "2" they write at "2.1", "2.2" and so on.
  for (int32_t i = 0; i < Children().Count(); ++i) Children().Items(i)->WriteResult(builder, ChildPath(path, i));
}

Ref<IOCLAny> TAllowArchetypePanel::GetValue() { return Ref<IOCLAny>(new TOCLString("TBA")); }

}  // namespace qv
