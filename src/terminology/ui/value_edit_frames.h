// The frames that edit a value-set member's value: one triple of a coded
// element with its coding scheme (local, a scheme searched through the
// terminology forms, or another one typed in), a person location, and a
// hierarchic designator. Each fires OnChange when the user changes a value,
// never when a value is shown.
//
//   TfraCVEdit frame;
//   frame.ShowCodedValue(ce, false);   // no OnChange
//   frame.WriteCodedValue(ce, false);
#pragma once

#include <QWidget>
#include <bitset>
#include <functional>
#include <memory>
#include <string>

#include "hl7/hl7_datatypes.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

class TFrHDEdit;
class THL7HDLookup;

enum TebCVScheme : uint8_t { cvsLocal, cvsOther, cvsSnoMed, cvsLOINC, cvsICD10, cvsHL7 };
using TebCVSchemes = std::bitset<6>;

class TfraCVEdit : public QWidget {
 public:
  explicit TfraCVEdit(QWidget* parent = nullptr);
  ~TfraCVEdit() override;

  static std::string SchemeName(TebCVScheme Scheme);
  // Empty for Other, whose code the user types.
  static std::string SchemeCode(TebCVScheme Scheme);

  std::string Identifier() const;
  void SetIdentifier(const std::string& Value);
  std::string Text() const;
  void SetText(const std::string& Value);
  std::string NameOfCodingSystem() const;
  // A known code (any case) makes its scheme current; another one is kept
  // as the other scheme's text; empty keeps the current scheme.
  void SetNameOfCodingSystem(const std::string& Value);
  TebCVScheme SchemeDefault() const { return schemeDefault_; }
  void SetSchemeDefault(TebCVScheme Value);
  TebCVSchemes Schemes() const { return schemes_; }
  void SetSchemes(TebCVSchemes Value);
  TebCVScheme CurrentScheme() const { return current_; }
  void SelectScheme(TebCVScheme Scheme);

  void ShowCodedValue(const Ref<IHL7CE>& CE, bool Alternate);
  void WriteCodedValue(const Ref<IHL7CE>& CE, bool Alternate) const;
  void ResetEditor(bool Enable);
  // The search of the current scheme (SNOMED CT procedures, LOINC tests,
  // ICD-10); HL7 and the others do nothing.
  void Lookup();

  std::function<void()> OnChange;

  QLineEdit* edtIdentifier() const { return identifier_; }
  QLineEdit* edtText() const { return text_; }
  QLineEdit* edtScheme() const { return scheme_; }
  QRadioButton* rbLocal() const { return local_; }
  QRadioButton* rbLookup() const { return lookup_; }
  QRadioButton* rbOther() const { return other_; }
  QToolButton* btnScheme() const { return schemeButton_; }
  QPushButton* btnSchemeLookup() const { return schemeLookup_; }
  QMenu* SchemeMenu() const { return menu_; }

 private:
  void Change();
  // A scheme the user picked (radio or menu): the coding system it shows is
  // a change of the value, unlike a scheme chosen for a value shown.
  void ChooseScheme(TebCVScheme Scheme);
  void LayOutRadios();
  void ShowLookupButtons(bool Show);
  QLineEdit* identifier_;
  QLineEdit* text_;
  QLineEdit* scheme_;
  QRadioButton* local_;
  QRadioButton* lookup_;
  QRadioButton* other_;
  QToolButton* schemeButton_;
  QPushButton* schemeLookup_;
  QMenu* menu_;
  TebCVScheme schemeDefault_ = cvsLocal;
  TebCVSchemes schemes_;
  TebCVScheme current_ = cvsLocal;
  TebCVScheme lastLookup_ = cvsSnoMed;
  std::string otherText_;
  bool updating_ = false;
};

class TfraPLEdit : public QWidget {
 public:
  explicit TfraPLEdit(QWidget* parent = nullptr);
  ~TfraPLEdit() override;

  // A location without facility shows the registrar's own facility.
  void ShowLocation(const Ref<IHL7PL>& PL);
  // Status and type pass through from the location last shown.
  void WriteLocation(const Ref<IHL7PL>& PL);
  void LookupFacility();
  bool EnableControls() const { return enableControls_; }
  void SetEnableControls(bool Value);

  std::function<void()> OnChange;

  QLineEdit* edtPointOfCare() const { return edits_[0]; }
  QLineEdit* edtFacility() const { return edits_[1]; }
  QLineEdit* edtRoom() const { return edits_[2]; }
  QLineEdit* edtBed() const { return edits_[3]; }
  QLineEdit* edtBuilding() const { return edits_[4]; }
  QLineEdit* edtFloor() const { return edits_[5]; }
  QLineEdit* edtDesc() const { return edits_[6]; }
  THL7HDLookup& HDLookup() { return *hdLookup_; }

 private:
  void ShowFacility();
  QLineEdit* edits_[7];
  Ref<IHL7PL> location_;
  std::unique_ptr<THL7HDLookup> hdLookup_;
  bool enableControls_ = true;
  bool updating_ = false;
};

class TfraValSetHDEdit : public QWidget {
 public:
  explicit TfraValSetHDEdit(QWidget* parent = nullptr);
  ~TfraValSetHDEdit() override;

  void ShowDesignator(const Ref<IHL7HD>& HD);
  void WriteDesignator(const Ref<IHL7HD>& HD);
  void LookupDesignator();
  bool EnableControls() const { return enableControls_; }
  void SetEnableControls(bool Value);

  std::function<void()> OnChange;

  TFrHDEdit* Frame() const { return frame_; }
  QToolButton* LookupButton() const { return lookupButton_; }
  THL7HDLookup& HDLookup() { return *hdLookup_; }

 private:
  TFrHDEdit* frame_;
  QToolButton* lookupButton_;
  std::unique_ptr<THL7HDLookup> hdLookup_;
  bool enableControls_ = false;
  bool updating_ = false;
};

}  // namespace qv
