/*
 * Builds small host panels for an HTML form, each of which creates one Qt control and lays it out
 * edge to edge. The date and text hosts start at their control's size hint, while the check box
 * host is fixed.
 */
#include "forms/ui/html_panels.h"

#include <QVBoxLayout>

#include "editing/ui/hl7_date_edit.h"
#include "forms/forms_log.h"

namespace qv {

TQvHTMLPanel::TQvHTMLPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setLineWidth(0);
}

TQvHTMLPanel::~TQvHTMLPanel() { FormsLog("destructor", metaObject()->className()); }

namespace {

// The inner control fills its panel.
template <class T>
T* Inner(QWidget& panel, T* control) {
  // Giving the layout its panel installs it there, and the panel becomes the control's parent, so
  // Qt deletes both along with it. A panel can hold one layout, so call this once per panel.
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
  return control;
}

}  // namespace

TQvDateTimeEdit::TQvDateTimeEdit(QWidget* parent) : TQvHTMLPanel(parent), edit_(Inner(*this, new THL7DateEdit(this))) {
  resize(edit_->sizeHint());
}

TQvStringEdit::TQvStringEdit(QWidget* parent) : TQvHTMLPanel(parent), edit_(Inner(*this, new QLineEdit(this))) {
  edit_->setFrame(true);
  resize(edit_->sizeHint().width(), edit_->sizeHint().height());
}

TQvCheckBoxEdit::TQvCheckBoxEdit(QWidget* parent) : TQvHTMLPanel(parent), check_(Inner(*this, new QCheckBox(this))) {
  setFixedSize(16, 16);
  // The frame, highlight and hot-track colours of the form's check boxes.
  check_->setStyleSheet("QCheckBox::indicator { border: 1px solid #1C5180; }"
                        "QCheckBox::indicator:checked { background: #21A121; }"
                        "QCheckBox::indicator:hover { border-color: #FFC73C; }");
}

}  // namespace qv
