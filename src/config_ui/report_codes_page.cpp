/*
 * Shows one check box for each report area the editing settings name, and stores the ticked ones
 * as a set of bits. Load rebuilds the boxes from scratch and ties each to its area by an "ordinal"
 * property; Store reads the boxes back through that property, so captions play no part in saving.
 * Both work on the process framework's settings, even when the page is opened over another
 * framework.
 */
#include "config_ui/report_codes_page.h"
#include "config_ui/page_action.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QVBoxLayout>

#include "config/editing_config.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

const bool kFrameClass = (RegisterConfigFrameClass("TFraReportCode", [] { return new TFraReportCode; }), true);

// This page always edits the process framework's settings.
Ref<IHL7EditingConfig> ProcessEditingConfig() { return GetFrameworkConfig()->GetHL7EditingConfig(); }

}  // namespace

TFraReportCode::TFraReportCode(QWidget* parent) : TConfigPage(parent) {
  setObjectName("FraReportCode");
  resize(330, 380);
  auto* layout = new QVBoxLayout(this);
  group_ = new QGroupBox("Report Areas", this);
  group_->setObjectName("cgReportAreas");
  // Holds the boxes that Load makes; the group is empty until then.
  items_ = new QVBoxLayout(group_);
  group_->installEventFilter(this);
  layout->addWidget(group_);
}

void TFraReportCode::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TFrareportCode", "Reports of Interest", 0, nullptr);
}

// Walks the layout, so the boxes come in the order Load added them. Layout entries without a check
// box are passed over.
std::vector<QCheckBox*> TFraReportCode::Items() const {
  std::vector<QCheckBox*> boxes;
  for (int i = 0; i < items_->count(); ++i)
    if (auto* box = qobject_cast<QCheckBox*>(items_->itemAt(i)->widget())) boxes.push_back(box);
  return boxes;
}

bool TFraReportCode::eventFilter(QObject* watched, QEvent* event) {
  if (watched == group_ && event->type() == QEvent::MouseButtonPress) SetModified(true);
  return TConfigPage::eventFilter(watched, event);
}

void TFraReportCode::Load() {
  // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
  // here. Otherwise the old boxes would stay in the group under the new ones.
  while (QLayoutItem* item = items_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  Ref<IHL7EditingConfig> c = ProcessEditingConfig();
  std::vector<TReportAreaName> areas;
  c->GetReportAreaNames(&areas);
  const TReportAreas interest = c->GetAreasOfInterest();
  for (const auto& [name, ordinal] : areas) {
    auto* box = new QCheckBox(ToQString(name), group_);
    box->setProperty("ordinal", ordinal);
    // The range test comes first because only bits 0 to 15 are looked up. An area with ordinal 16
    // still gets a box, but it starts unticked and Store leaves it out.
    box->setChecked(ordinal >= 0 && ordinal <= 15 && interest.test(static_cast<size_t>(ordinal)));
    items_->addWidget(box);
    // Connected after setChecked, so the initial tick does not count as an edit.
    QObject::connect(box, &QCheckBox::toggled, this, GuardedSlot(this, [this] { SetModified(true); }));
  }
}

void TFraReportCode::Store() {
  // Starts empty and is filled from the boxes alone: ticked boxes with ordinals 0 and 3 give a set
  // with just bits 0 and 3.
  TReportAreas areas;
  for (QCheckBox* box : Items()) {
    const int ordinal = box->property("ordinal").toInt();
    if (box->isChecked() && ordinal >= 0 && ordinal <= 15) areas.set(static_cast<size_t>(ordinal));
  }
  ProcessEditingConfig()->SetAreasOfInterest(areas);
}

}  // namespace qv
