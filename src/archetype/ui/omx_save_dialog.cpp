#include "archetype/ui/omx_save_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editing/ui/hl7_date_edit.h"
#include "framework/ui/eb_buttons.h"
#include "platform/ui/qt_text.h"

namespace qv {

TfrmOMXSave::TfrmOMXSave(QWidget* parent)
    : QDialog(parent),
      edLiveDate_(new THL7DateEdit(this)),
      edMachineName_(new QLineEdit(this)),
      actOK_(new QAction(QStringLiteral("&OK"), this)),
      ebButtons1_(new TebButtons(this)) {
  setWindowTitle(QStringLiteral("Make Archetype orderable"));
  edLiveDate_->setObjectName(QStringLiteral("edLiveDate"));
  edMachineName_->setObjectName(QStringLiteral("edMachineName"));
  actOK_->setObjectName(QStringLiteral("actOK"));
  ebButtons1_->setObjectName(QStringLiteral("ebButtons1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Date Time is Live"), this));
  layout->addWidget(edLiveDate_);
  layout->addWidget(new QLabel(QStringLiteral("Machine Name"), this));
  layout->addWidget(edMachineName_);
  layout->addWidget(ebButtons1_);
  addAction(actOK_);
  // Add and Delete do nothing here, so the bar offers only OK and Cancel.
  ebButtons1_->SetOKButton(true);
  ebButtons1_->SetCancelButton(true);
  ebButtons1_->btnOKButton()->setText(actOK_->text());
  ebButtons1_->OnOKButtonClick = [this](TebButtons*) { actOK_->trigger(); };
  ebButtons1_->OnCancelButtonClick = [this](TebButtons*) { reject(); };
  connect(actOK_, &QAction::triggered, this, [this] { OK(); });
  connect(actOK_, &QAction::changed, this, [this] { ebButtons1_->btnOKButton()->setEnabled(actOK_->isEnabled()); });
  connect(edLiveDate_, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  UpdateOK();
}

void TfrmOMXSave::UpdateOK() { actOK_->setEnabled(!edLiveDate_->text().isEmpty()); }

void TfrmOMXSave::LoadFrom(const Ref<IOMXParams>& params) {
  std::string liveDate, machineName;
  params->GetLiveDate(liveDate);
  params->GetMachineName(machineName);
  edLiveDate_->SetHL7Value(liveDate);
  edMachineName_->setText(ToQString(machineName));
  UpdateOK();
}

void TfrmOMXSave::OK() {
  if (!actOK_->isEnabled()) return;
  try {
    liveDate_ = edLiveDate_->ReadHL7Value();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
    edLiveDate_->setFocus();
    edLiveDate_->selectAll();
    return;
  }
  machineName_ = FromQString(edMachineName_->text().trimmed().toUpper());
  accept();
}

void TfrmOMXSave::StoreTo(const Ref<IOMXParams>& params) const {
  params->SetLiveDate(liveDate_);
  params->SetMachineName(machineName_);
}

bool ShowOMXSaveDialog(const Ref<IOMXParams>& params, QWidget* parent) {
  TfrmOMXSave dialog(parent);
  dialog.LoadFrom(params);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.StoreTo(params);
  return true;
}

}  // namespace qv
