/*
 * Implements the shared behaviour of configuration pages and the archetype settings page built on
 * it. The host sets the controller and the edited framework first, then calls SetData, which fills
 * the controls through Load and leaves the page unmodified. User edits reach SetModified, which
 * keeps the page's flag and the controller's list of modified pages in step. Save runs Store only
 * while that flag is set, and both Load and Store work on the configuration that Config returns.
 */
#include "config_ui/config_page.h"
#include "config_ui/page_action.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/archetype_config.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// Registered during static initialisation, so the page can be created by name without a call from
// elsewhere. The name must match the one RegisterConfigPage passes to RegisterPage. The comma
// expression only gives the constant a value.
const bool kFrameClass = (RegisterConfigFrameClass("TfArchetypeFormat", [] { return new TfArchetypeFormat; }), true);

}  // namespace

void TConfigPage::ShowHelp() { message(this, TMessageKind::Information, "No help currenly available!"); }

// The controller must be set before a page is activated, while its Help button may be absent.
void TConfigPage::Activate() {
  Assert(controller_ != nullptr);
  if (controller_->HelpButton) controller_->HelpButton->setEnabled(false);
}

// Dropping the cached configuration makes the next Config call build one over the new framework;
// otherwise Load and Store would keep using the old one.
void TConfigPage::SetEditedFramework(const Ref<IFramework>& framework) {
  framework_ = framework;
  config_ = nullptr;
}

// Built on first use and kept until the framework is set again. With no edited framework the
// general configuration serves instead.
Ref<IFrameworkConfig> TConfigPage::Config() {
  if (!config_) config_ = framework_ ? CreateFrameworkConfig(framework_) : GetFrameworkConfig();
  return config_;
}

// Filling the controls can itself fire the change signals and mark the page modified, so the flag
// is cleared after Load, not before it.
void TConfigPage::SetData(TObject*) {
  Load();
  SetModified(false);
}

// The flag is cleared only after Store returns: if Store throws, the page stays modified and a
// later Save tries again.
void TConfigPage::Save() {
  if (!modified_) return;
  Store();
  SetModified(false);
}

// Without a controller the call changes nothing, not even the flag, so edits made before
// SetController would not be saved.
void TConfigPage::SetModified(bool value) {
  if (!controller_) return;
  modified_ = value;
  if (value)
    controller_->AddModifiedFrame(this);
  else
    controller_->RemoveModifiedFrame(this);
}

// Archetype Format.

TfArchetypeFormat::TfArchetypeFormat(QWidget* parent) : TConfigPage(parent) {
  setObjectName("fArchetypeFormat");
  resize(330, 330);
  auto* outer = new QVBoxLayout(this);
  auto* group = new QGroupBox("Archetype Options", this);
  outer->addWidget(group);
  auto* form = new QFormLayout(group);
  auto* language = new QLineEdit(group);
  language->setObjectName("edLanguage");
  form->addRow("Default Language", language);
  auto* ontology = new QLineEdit(group);
  ontology->setObjectName("edOntology");
  form->addRow("Default Terminology", ontology);
  auto* style = new QComboBox(group);
  style->setObjectName("edStyle");
  style->addItems({"Quorvane", "OpenEHR"});
  form->addRow("HL7 Style", style);
  auto* level = new QSpinBox(group);
  level->setObjectName("edLevelOfDetail");
  // The spin box clamps what Load gives it: a stored level of 5 shows as 3.
  level->setRange(0, 3);
  form->addRow("Level of Detail", level);
  const char* boxes[][2] = {{"cbRP", "Use RP Segments"},
                            {"cbPath", "Use Full Path"},
                            {"cbUseHash", "Use Archetype Hash"},
                            {"cbxAddPIT", "Add PIT Display"},
                            {"cbxSnomedLoinc", "Use SNOMED and LOINC if possible"},
                            {"cbRepository", "Use Repository"}};
  for (const auto& b : boxes) {
    auto* box = new QCheckBox(b[1], group);
    box->setObjectName(b[0]);
    form->addRow(box);
    QObject::connect(box, &QCheckBox::toggled, this, GuardedSlot(this, [this] { SetModified(true); }));
  }
  // textEdited and activated fire for the user's input only, whereas toggled and valueChanged also
  // fire when Load changes a value.
  QObject::connect(language, &QLineEdit::textEdited, this, GuardedSlot(this, [this] { SetModified(true); }));
  QObject::connect(ontology, &QLineEdit::textEdited, this, GuardedSlot(this, [this] { SetModified(true); }));
  QObject::connect(style, &QComboBox::activated, this, GuardedSlot(this, [this] { SetModified(true); }));
  QObject::connect(level, &QSpinBox::valueChanged, this, GuardedSlot(this, [this] { SetModified(true); }));
}

void TfArchetypeFormat::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfArchetypeFormat", "Archetype Format", 0, nullptr);
}

// The controls are found by the object names given in the constructor, so a name changed there
// must change here and in Store too.
void TfArchetypeFormat::Load() {
  Ref<IArchetypeConfig> c = Config()->GetArchetypeConfig();
  findChild<QLineEdit*>("edLanguage")->setText(ToQString(c->GetDefaultLanguage()));
  findChild<QLineEdit*>("edOntology")->setText(ToQString(c->GetDefaultOntology()));
  // The index follows the order of the items added in the constructor; a style other than
  // hsOpenEHR shows as the first.
  findChild<QComboBox*>("edStyle")->setCurrentIndex(c->GetHL7Style() == hsOpenEHR ? 1 : 0);
  findChild<QSpinBox*>("edLevelOfDetail")->setValue(c->GetLevelOfDetail());
  findChild<QCheckBox*>("cbRP")->setChecked(c->GetUseRPSegment());
  findChild<QCheckBox*>("cbPath")->setChecked(c->GetUseFullPath());
  findChild<QCheckBox*>("cbUseHash")->setChecked(c->GetUseArchetypeHash());
  findChild<QCheckBox*>("cbxAddPIT")->setChecked(c->GetAddPITDisplay());
  // The box states the opposite of the setting: it is checked when AT codes are not used. Store
  // inverts it back.
  findChild<QCheckBox*>("cbxSnomedLoinc")->setChecked(!c->GetUseATCodes());
  findChild<QCheckBox*>("cbRepository")->setChecked(c->GetUseRepository());
}

void TfArchetypeFormat::Store() {
  Ref<IArchetypeConfig> c = Config()->GetArchetypeConfig();
  const std::string language = FromQString(findChild<QLineEdit*>("edLanguage")->text());
  // A language that is not exactly two bytes long is stored as "en": "de" is kept, while "eng" or
  // an empty field becomes "en". The control itself is not updated.
  c->SetDefaultLanguage(language.size() == 2 ? language : "en");
  c->SetDefaultOntology(FromQString(findChild<QLineEdit*>("edOntology")->text()));
  c->SetHL7Style(findChild<QComboBox*>("edStyle")->currentIndex() == 1 ? hsOpenEHR : hsQv);
  c->SetUseFullPath(findChild<QCheckBox*>("cbPath")->isChecked());
  c->SetUseRPSegment(findChild<QCheckBox*>("cbRP")->isChecked());
  c->SetUseArchetypeHash(findChild<QCheckBox*>("cbUseHash")->isChecked());
  c->SetLevelOfDetail(findChild<QSpinBox*>("edLevelOfDetail")->value());
  c->SetAddPITDisplay(findChild<QCheckBox*>("cbxAddPIT")->isChecked());
  c->SetUseATCodes(!findChild<QCheckBox*>("cbxSnomedLoinc")->isChecked());
  c->SetUseRepository(findChild<QCheckBox*>("cbRepository")->isChecked());
}

}  // namespace qv
