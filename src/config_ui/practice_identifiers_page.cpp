/*
 * Lets the user edit two HL7 HDs, facility and authority, in six edits named by two tables,
 * together with a list of old identifiers held in memory. Loading reads the HDs from the registrar
 * under its lock and the old list from the identity settings. Storing validates first, then writes
 * the HDs to the registrar and copies of them, with the old list, to the identity settings. The
 * button slots and edit handlers run through the guarded wrappers, so an exception in them ends as
 * a message or a quiet abort.
 */
#include "config_ui/practice_identifiers_page.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/config_codecs.h"
#include "config/identity_config.h"
#include "config/remote_registrar.h"
#include "config_ui/hd_list_editor.h"
#include "config_ui/page_action.h"
#include "framework/machine_info.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The comma expression yields true after the registration call, so initialising this constant is
// what registers the factory. The constant itself is not read.
const bool kFrameClass = (RegisterConfigFrameClass("TMainHDSetup", [] { return new TMainHDSetup; }), true);

// The edits of one HD: namespace ID, universal ID, universal ID type.
const char* const kFacilityEdits[] = {"edNamespaceID", "edUniversalID", "edUniversalIDType"};
// Same order as the facility names above. The constructor, Load, Store and Validate index both
// tables by position (0 namespace ID, 1 universal ID, 2 type), so the order must match in both.
const char* const kAuthorityEdits[] = {"edAA_NamespaceID", "edAA_UniversalID", "edAA_UniversalID_Type"};

}  // namespace

TMainHDSetup::TMainHDSetup(QWidget* parent) : TConfigPage(parent) {
  setObjectName("MainHDSetup");
  resize(330, 330);
  errors_.Caption = "Validation Error";
  newGUID_ = new QAction("Create New GUID", this);
  newGUID_->setObjectName("acCreateNewGUID");
  QObject::connect(newGUID_, &QAction::triggered, this, PageActionSlot(this, &TMainHDSetup::CreateNewGUID));

  auto* outer = new QVBoxLayout(this);
  // Builds one box of three labelled edits. The array reference fixes the table at three names,
  // matching the three labels and the loop bound.
  auto group = [&](const char* caption, const char* const (&names)[3]) {
    auto* box = new QGroupBox(caption, this);
    auto* form = new QFormLayout(box);
    const char* labels[] = {"NameSpace ID", "Universal ID", "Universal ID Type"};
    for (int i = 0; i < 3; ++i) {
      auto* edit = new QLineEdit(box);
      edit->setObjectName(names[i]);
      form->addRow(labels[i], edit);
      // Load fills the edits with setText, which emits textChanged as typing does; the loading_
      // test keeps that from marking the page as modified.
      QObject::connect(edit, &QLineEdit::textChanged, this, GuardedSlot(this, [this] {
        if (!loading_) SetModified(true);
      }));
      // Index 1 is the universal ID. Both groups add the same action to this edit, so the action
      // cannot tell which one it was opened on; the event filter installed here records that.
      if (i == 1) {
        edit->setContextMenuPolicy(Qt::ActionsContextMenu);
        edit->addAction(newGUID_);
        edit->installEventFilter(this);
      }
    }
    outer->addWidget(box);
  };
  group(" &Practice Identifier ", kFacilityEdits);
  group(" &Assigning Authority ", kAuthorityEdits);
  auto* buttons = new QHBoxLayout;
  auto* oldIDs = new QPushButton("Old Server IDs", this);
  oldIDs->setObjectName("btnOldServerIDs");
  auto* addFacility = new QPushButton("Add facility to Old IDs", this);
  addFacility->setObjectName("btnAddFacilityToOldIDs");
  buttons->addWidget(oldIDs);
  buttons->addWidget(addFacility);
  buttons->addStretch();
  outer->addLayout(buttons);
  outer->addStretch();
  QObject::connect(oldIDs, &QPushButton::clicked, this, PageActionSlot(this, &TMainHDSetup::EditOldIDs));
  QObject::connect(addFacility, &QPushButton::clicked, this, PageActionSlot(this, &TMainHDSetup::AddFacilityToOldIDs));
}

void TMainHDSetup::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  // The page is registered under the same name as the factory at the top of the file, so the two
  // strings must be changed together.
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TMainHDSetup", "Practice Identifiers", 0, nullptr);
}

// A page with no edited framework counts as one over the process's framework and shares the
// process's registrar. Load, Store and AddFacilityToOldIDs all go through here, so they work on
// the same HDs.
Ref<IHL7Registrar> TMainHDSetup::Registrar() {
  if (!registrar_) {
    Ref<IFramework> edited = GetEditedFramework();
    if (!edited || edited.get() == GetFramework().get())
      registrar_ = GetHL7Registrar();
    else
      registrar_ = MakeRef<THL7RemoteRegistrar>(edited);
  }
  return registrar_;
}

bool TMainHDSetup::eventFilter(QObject* watched, QEvent* event) {
  // The menu opened by the Menu key serves the edit it opens on, as one
  // opened by the mouse does.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) guidTarget_ = edit;
  // The event is only noted, not consumed, so the edit still places its cursor and opens its menu.
  return TConfigPage::eventFilter(watched, event);
}

// Does nothing until one of the two universal ID edits has been pressed or had its menu opened.
// The setText emits textChanged, which marks the page as modified.
void TMainHDSetup::CreateNewGUID() {
  if (guidTarget_) guidTarget_->setText(ToQString(NewGuidText()));
}

// The name must be one of the six in the tables above, since the edit found is used without a null
// test.
std::string TMainHDSetup::Text(const char* edit) const {
  return FromQString(findChild<QLineEdit*>(edit)->text());
}

// Fetches the registrar before raising loading_, then fills the edits in the order of the name
// tables.
void TMainHDSetup::Load() {
  Ref<IHL7Registrar> registrar = Registrar();
  loading_ = true;
  {
    // The lock covers just the reading of the HDs and ends with this block, before the identity
    // settings are asked for the old list.
    THL7RegistrarLock lock(registrar);
    const std::pair<Ref<IHL7HD>, const char* const*> groups[] = {{registrar->AssigningFacility(), kFacilityEdits},
                                                                 {registrar->AssigningAuthority(), kAuthorityEdits}};
    for (const auto& [hd, names] : groups) {
      findChild<QLineEdit*>(names[0])->setText(ToQString(hd->GetNameSpaceID()));
      findChild<QLineEdit*>(names[1])->setText(ToQString(hd->GetUniversalID()));
      findChild<QLineEdit*>(names[2])->setText(ToQString(hd->GetUniversalIDType()));
    }
  }
  loading_ = false;
  oldIDs_ = Config()->GetHL7Identity()->GetOtherAssigningFacilities();
}

// Checks every rule before giving up, so the user sees all the errors at once. The edits are only
// read here.
void TMainHDSetup::Validate() {
  errors_.Clear();
  const auto error = [this](const char* text) { errors_.AddError(text, TRzErrorKind::Validation); };
  const auto pairRule = [&](const char* const (&names)[3], const char* text) {
    // Either half without the other is an error: ID "1.2.3" with an empty type fails, while two
    // empty edits pass. Presence is tested untrimmed and absence trimmed, so an edit holding only
    // blanks fails as well.
    const std::string id = Text(names[1]), type = Text(names[2]);
    if ((!id.empty() && Trim(type).empty()) || (!type.empty() && Trim(id).empty())) error(text);
  };
  if (Trim(Text(kFacilityEdits[0])).empty()) error("You must define a Facility Namespace ID");
  pairRule(kFacilityEdits, "You must define both universal ID Type and Universal ID or neither for Facility");
  if (Trim(Text(kAuthorityEdits[0])).empty()) error("You must define a Authority Namespace ID");
  pairRule(kAuthorityEdits,
           "You must define both universal ID Type and Universal ID or neither for Assigning Authority");
  // The namespace IDs must always differ. The universal IDs must differ only when they are filled
  // in, because leaving both empty is allowed.
  if (SameText(Text(kFacilityEdits[0]), Text(kAuthorityEdits[0])) ||
      (SameText(Text(kFacilityEdits[1]), Text(kAuthorityEdits[1])) && !Trim(Text(kFacilityEdits[1])).empty()))
    error("You must define different values for Facility and Assigning Authority");
  if (errors_.ErrorCount() > 0) {
    errors_.ShowErrors();
    throw EAbort();
  }
}

// Validate throws before anything is written, so a rejected page leaves both the registrar and the
// identity settings as they were.
void TMainHDSetup::Store() {
  Validate();
  Ref<IHL7Registrar> registrar = Registrar();
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>(), authority = MakeRef<TDefaultHD>();
  {
    // The registrar's own HDs are changed in place under its lock, and copied into two fresh HDs
    // before it is released. The identity setters below then work from the copies without holding
    // the lock.
    THL7RegistrarLock lock(registrar);
    const std::pair<Ref<IHL7HD>, const char* const*> groups[] = {{registrar->AssigningFacility(), kFacilityEdits},
                                                                 {registrar->AssigningAuthority(), kAuthorityEdits}};
    for (const auto& [hd, names] : groups) {
      hd->SetNameSpaceID(Text(names[0]));
      hd->SetUniversalID(Text(names[1]));
      hd->SetUniversalIDType(Text(names[2]));
    }
    CopyHD(registrar->AssigningFacility(), facility);
    CopyHD(registrar->AssigningAuthority(), authority);
  }
  Ref<IHL7Identity> identity = Config()->GetHL7Identity();
  identity->SetAssigningFacility(facility);
  identity->SetAssigningAuthority(authority);
  identity->SetOtherAssigningFacilities(oldIDs_);
}

// The list goes through the editor as text. Cancelling returns before oldIDs_ is replaced, and an
// accepted text is not written to the settings until Store.
void TMainHDSetup::EditOldIDs() {
  std::string text = cfg::HDListToText(oldIDs_);
  if (!EditHDList(text)) return;
  oldIDs_ = cfg::HDListFromText(text);
  SetModified(true);
}

// Takes the facility from the registrar, not from the edits, so text typed but not yet saved is
// not what gets added.
void TMainHDSetup::AddFacilityToOldIDs() {
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
  {
    Ref<IHL7Registrar> registrar = Registrar();
    THL7RegistrarLock lock(registrar);
    CopyHD(registrar->AssigningFacility(), facility);
  }
  // There may be no list yet; the empty text gives one to search and append to.
  if (!oldIDs_) oldIDs_ = cfg::HDListFromText("");
  if (HDListContains(facility, oldIDs_)) {
    message(this, TMessageKind::Information, "Already exists in old HDs");
    return;
  }
  // The target index is the current count, one past the last entry: with 2 entries the facility
  // goes to Item(2).
  CopyHD(facility, oldIDs_->Item(oldIDs_->Count()));
  SetModified(true);
}

}  // namespace qv
