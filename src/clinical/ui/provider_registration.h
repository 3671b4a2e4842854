// The providers of a practice registration: one frame a provider, with its
// identity, the common name of its PKI token and its specialty ("General
// Practitioner" unless unticked), held one a row in a grid with add and
// delete.
//
//   TfrRegisterProviderList list;
//   list.AddRegisteredProvider(xcn, "Dr A Token", specialty);
//   list.GetProviderFrame(0)->GetSpecialty(ce);
#pragma once

#include <QFrame>
#include <functional>
#include <string>

#include "clinical/ui/item_frame_panel.h"
#include "editing/ui/edit_xcn.h"
#include "hl7/hl7_datatypes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

class ldapEntry;

// Runs the public-directory look-up; true with the first "CN" of the chosen
// entry (empty when it has none).
bool LookUpCommonName(QWidget* Parent, std::string& CommonName);

class TfrProviderRegistration : public QFrame {
 public:
  // Runs the public-directory look-up; true with the chosen entry.
  using TLookupEntry = std::function<bool(QWidget* Parent, Ref<ldapEntry>& Entry)>;

  explicit TfrProviderRegistration(QWidget* Parent = nullptr);
  TEditXCN* edXCN;
  TXCNEditButton* XCNEditButton1;
  QLineEdit* edPKIToken;
  QToolButton* btnPKIToken;
  QCheckBox* cbGP;
  QLabel* lblSpecialty;
  QLineEdit* edSpecialty;
  QToolButton* btnSpecialty;
  // A new CE: "62247001" General Practitioner (SNOMED-CT) when ticked,
  // else a copy of the frame's specialty.
  void GetSpecialty(Ref<IHL7CE>& CE);
  Ref<IHL7CE> Specialty() const { return FSpecialty; }
  void SetSpecialty(const Ref<IHL7CE>& CE);
  // Unticks "General Practitioner" and shows the specialty.
  void ShowSpecialist();
  // The token edit takes the first "CN" of the chosen entry.
  void LookUpToken();
  // The "Providers" code set's picker "Choose specialty", when the set is
  // there: OK keeps the chosen concept, cancel empties the specialty.
  void ChooseSpecialty();
  // Replaced by tests; the look-up dialog by default.
  static TLookupEntry LookupEntry;

 private:
  void GPClicked();
  Ref<IHL7CE> FSpecialty;
};

// A provider in a grid row; the row is as high as its frame.
class TebProviderRegistrationPanel : public TebItemFramePanel {
  Q_OBJECT

 public:
  explicit TebProviderRegistrationPanel(QWidget* parent = nullptr) : TebItemFramePanel(parent) {}
  std::string ClassName() const override { return "TebProviderRegistrationPanel"; }
  void CreateContent() override;
  void FocusFirst() override;
  TfrProviderRegistration* Frame() const { return frame_; }

 private:
  TfrProviderRegistration* frame_ = nullptr;
};

class TfrRegisterProviderList : public TebItemListFrame {
 public:
  explicit TfrRegisterProviderList(QWidget* Parent = nullptr);

  void AddRegisteredProvider(const Ref<IHL7XCN>& XCN, const std::string& Token, const Ref<IHL7CE>& Specialty);
  // An empty provider, as "Add" makes it.
  TfrProviderRegistration* AddProvider();
  int GetProviderCount() const { return GetCount(); }
  TfrProviderRegistration* GetProviderFrame(int Index) const;
};

}  // namespace qv
