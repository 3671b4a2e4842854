// The name fields the provider and the person-name frames share: surname,
// first and middle name, prefix (a free text with the usual titles),
// suffix and degree, read and written through IHL7XXN. The frame belongs
// to its parent form: references never free it.
#pragma once

#include <QWidget>
#include <string>

#include "hl7/hl7_datatypes.h"

class QComboBox;
class QLineEdit;

namespace qv {

class TFrPersonName : public QWidget, public virtual IHL7XXN {
 public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  std::string GetFamilyName() override;
  void SetFamilyName(const std::string& Value) override;
  std::string GetGivenName() override;
  void SetGivenName(const std::string& Value) override;
  std::string GetMiddleName() override;
  void SetMiddleName(const std::string& Value) override;
  std::string GetSuffix() override;
  void SetSuffix(const std::string& Value) override;
  // The prefix box's text as typed.
  std::string GetPrefix() override;
  void SetPrefix(const std::string& Value) override;
  std::string GetDegree() override;
  void SetDegree(const std::string& Value) override;

  QLineEdit* SurnameEdit() const { return surname_; }
  QLineEdit* FirstnameEdit() const { return firstname_; }
  QLineEdit* MiddleNameEdit() const { return middle_; }
  QComboBox* PrefixCombo() const { return prefix_; }
  QLineEdit* SuffixEdit() const { return suffix_; }
  QLineEdit* DegreeEdit() const { return degree_; }

 protected:
  // The fields are made here; the frame places them. UpperCaseNames turns
  // what is typed into the three names to upper case.
  TFrPersonName(QWidget* parent, bool upperCaseNames);
  QLineEdit* surname_;
  QLineEdit* firstname_;
  QLineEdit* middle_;
  QComboBox* prefix_;
  QLineEdit* suffix_;
  QLineEdit* degree_;
};

}  // namespace qv
