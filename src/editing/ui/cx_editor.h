// The identifier (CX) editors: "Identifier", which enters or changes one
// identifier of a kind and checks the formats that have a check character,
// and the list frame over a repeating CX field with one "&Add" entry per
// allowed kind.
#pragma once

#include "editing/ui/data_type_dialog.h"

#include <QDialog>
#include <functional>
#include <string>

#include "editing/ui/data_type_list_frame.h"
#include "framework/ui/login_forms.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_enums.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace qv {

class TFrHDEdit;
class THL7Edit;
class THL7LookupComboBox;
class TSpecificCX;
class TebButtons;

// The directory look-up of a key name: true with the chosen entry's first
// "CN" value. The PKI user interface installs it; until then nothing is found.
using TKeyNameLookup = std::function<bool(QWidget* parent, std::string& keyName)>;
void SetKeyNameLookup(TKeyNameLookup lookup);

class TfrmAddCX : public TDataTypeDialog {
 public:
  explicit TfrmAddCX(QWidget* parent = nullptr);
  ~TfrmAddCX() override;

  // True with a new identifier of the kind on OK.
  static bool AddCX(TCXType kind, Ref<IHL7CX>& cx, bool hdOnly);
  // True with the CX changed on OK.
  static bool EditCX(TCXType kind, const Ref<IHL7CX>& cx);

  void SetHDOnly(bool hdOnly);
  void PrepareNew(TCXType kind);
  void PrepareEdit(TCXType kind, const Ref<IHL7CX>& cx);
  // The format check of the kind: an error box and EAbort when it fails.
  void CheckIdentifier();
  // Checks and takes the dialog's values; a failed check keeps it open.
  void ClickOK();
  void ToggleDetails();
  void LookupKeyName();
  Ref<IHL7CX> Identifier() const;

  THL7Edit* IdentifierEdit() const { return identifier_; }
  TFrHDEdit* AuthorityFrame() const { return authority_; }
  TFrHDEdit* FacilityFrame() const { return facility_; }
  THL7LookupComboBox* TypeCodeCombo() const { return typeCode_; }
  QWidget* DetailsPanel() const { return details_; }
  QPushButton* DetailsButton() const { return detailsButton_; }
  QToolButton* LookupButton() const { return lookup_; }
  TFormMessage message = ShowFormMessage;

 private:
  void Prepare(TCXType kind, const Ref<IHL7CX>& cx);
  QWidget* top_;
  THL7Edit* identifier_;
  QLabel* kindCaption_;
  QLabel* kindLabel_;
  QToolButton* lookup_;
  QWidget* details_;
  QLabel* detailsLabel_;
  TFrHDEdit* authority_;
  TFrHDEdit* facility_;
  THL7LookupComboBox* typeCode_;
  QPushButton* detailsButton_;
  Ref<TSpecificCX> cx_;
  TCXType kind_ = cxNone;
  bool hdOnly_ = false;
};

class TFraCXList : public TDataTypeListFrame<TCXDecoder, IHL7CXList, CopyCXList> {
 public:
  explicit TFraCXList(QWidget* parent = nullptr);

  const TCXTypes& AvailableCXTypes() const { return available_; }
  void SetAvailableCXTypes(const TCXTypes& kinds);
  void BuildAddMenu();
  void AddCXOfType(TCXType kind);
  void Edit() override;
  TCXType SelectedCXType();
  // The row's icon in KindImages for a kind (0 to 8).
  static int KindIcon(TCXType kind);
  // The frame's images, one per icon number.
  static const QList<QIcon>& KindImages();

 protected:
  QString RowText(int index) override;
  const QList<QIcon>* RowImages() override { return &KindImages(); }
  int RowIcon(int index) override;
  void RowsRefreshed() override;

 private:
  TCXTypes available_;
};

}  // namespace qv
