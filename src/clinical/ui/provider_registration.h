// The providers of a practice registration: one frame a provider, with its
// identity, the common name of its PKI token and its specialty ("General
// Practitioner" unless unticked).
#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "editing/ui/edit_xcn.h"
#include "hl7/hl7_datatypes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace qv {

class ldapEntry;

class TfrProviderRegistration : public QFrame {
 public:
  // Runs the public-directory look-up; true with the chosen entry.
  using TLookupEntry = std::function<bool(QWidget* Parent, Ref<ldapEntry>& Entry)>;

  explicit TfrProviderRegistration(QWidget* Parent = nullptr);
  TEditXCN* edXCN;
  QLineEdit* edPKIToken;
  QToolButton* btnPKIToken;
  QCheckBox* cbGP;
  QLabel* lblSpecialty;
  QLineEdit* edSpecialty;
  // A new CE: "62247001" General Practitioner (SNOMED-CT) when ticked,
  // else a copy of the frame's specialty.
  void GetSpecialty(Ref<IHL7CE>& CE);
  Ref<IHL7CE> Specialty() const { return FSpecialty; }
  void SetSpecialty(const Ref<IHL7CE>& CE);
  // The token edit takes the first "CN" of the chosen entry.
  void LookUpToken();
  // Replaced by tests; the look-up dialog by default.
  static TLookupEntry LookupEntry;

 private:
  void GPClicked();
  Ref<IHL7CE> FSpecialty;
};

class TfrRegisterProviderList : public QFrame {
 public:
  explicit TfrRegisterProviderList(QWidget* Parent = nullptr);
  void AddRegisteredProvider(const Ref<IHL7XCN>& XCN, const std::string& Token, const Ref<IHL7CE>& Specialty);
  // An empty provider.
  TfrProviderRegistration* AddProvider();
  int GetProviderCount() const { return static_cast<int>(FFrames.size()); }
  TfrProviderRegistration* GetProviderFrame(int Index) const { return FFrames.at(static_cast<size_t>(Index)); }

 private:
  QVBoxLayout* FLayout;
  std::vector<TfrProviderRegistration*> FFrames;
};

}  // namespace qv
