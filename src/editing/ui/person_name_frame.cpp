/*
 * Builds the shared name fields and maps each getter and setter of the name interface straight
 * onto the text of one widget. The widgets are the only store: a set value shows at once, and a
 * getter returns whatever has been typed so far.
 */
#include "editing/ui/person_name_frame.h"

#include <QComboBox>
#include <QLineEdit>

#include "editing/ui/data_type_dialog.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

QLineEdit* AddEdit(QWidget* owner, const char* name, bool upper) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  if (upper) MakeUpperCase(edit);
  return edit;
}

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(ToQString(text)); }

}  // namespace

// Each field has the frame as its Qt parent, which deletes it, so the raw pointers need no
// clean-up.
TFrPersonName::TFrPersonName(QWidget* parent, bool upperCaseNames) : QWidget(parent) {
  surname_ = AddEdit(this, "edSurname", upperCaseNames);
  firstname_ = AddEdit(this, "edFirstname", upperCaseNames);
  middle_ = AddEdit(this, "edMiddleName", upperCaseNames);
  prefix_ = new QComboBox(this);
  prefix_->setObjectName("cbxPrefix");
  prefix_->setEditable(true);
  prefix_->addItems({"Mr", "Miss", "Ms", "Mrs", "Dr", "Doctor", "Prof", "Professor"});
  // Qt selects the first entry when items go into an empty box; without this an untouched name
  // would carry the prefix "Mr".
  prefix_->setCurrentIndex(-1);
  suffix_ = AddEdit(this, "edSuffix", false);
  degree_ = AddEdit(this, "edDegree", false);
}

std::string TFrPersonName::GetFamilyName() { return Text(surname_); }
void TFrPersonName::SetFamilyName(const std::string& Value) { SetText(surname_, Value); }
std::string TFrPersonName::GetGivenName() { return Text(firstname_); }
void TFrPersonName::SetGivenName(const std::string& Value) { SetText(firstname_, Value); }
std::string TFrPersonName::GetMiddleName() { return Text(middle_); }
void TFrPersonName::SetMiddleName(const std::string& Value) { SetText(middle_, Value); }
std::string TFrPersonName::GetSuffix() { return Text(suffix_); }
void TFrPersonName::SetSuffix(const std::string& Value) { SetText(suffix_, Value); }
std::string TFrPersonName::GetPrefix() { return FromQString(prefix_->currentText()); }
// Writes the edit text instead of picking a list entry, so a title that is not in the list, such
// as "Sir", is kept.
void TFrPersonName::SetPrefix(const std::string& Value) { prefix_->setEditText(ToQString(Value)); }
std::string TFrPersonName::GetDegree() { return Text(degree_); }
void TFrPersonName::SetDegree(const std::string& Value) { SetText(degree_, Value); }

}  // namespace qv
