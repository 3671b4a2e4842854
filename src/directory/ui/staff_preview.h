// The staff preview: one provider looked up in the central directory by
// provider number or by name and shown in "Staff Preview" with the caption,
// text and buttons its owner sets; the caller acts on the button chosen.
// The form lays its buttons out with TFraDynamicButtons, a frame of five
// buttons placed from standard dialog-button kinds, captions or values.
//
//   THL7StaffPreview preview;
//   preview.SetVisibleButtons(MsgDlgButtons({mbYes, mbNo}));
//   int result = 0;
//   if (preview.PreviewByProviderNumber("0423451X", result) && result == mrYes) ...
#pragma once

#include <QDialog>
#include <QWidget>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "directory/mfq_create.h"
#include "hl7/hl7_segments.h"

class QLabel;
class QPushButton;

namespace qv {

class THtmlView;

// The standard dialog buttons, in their ordinal order.
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = std::bitset<11>;
TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> kinds);

// The modal results of the buttons (mrOk and mrCancel are the error
// handler's 1 and 2).
enum : int32_t { mrNone = 0, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8,
                 mrNoToAll = 9, mrYesToAll = 10 };

// A value of the value layout: an integer is a modal result, a character
// or a text a caption; the others are refused by their kind's number
// (0 integer, 1 Boolean, 2 character, 3 floating point, 4 text).
using TButtonValue = std::variant<int32_t, bool, char, double, std::string>;

class TFraDynamicButtons : public QWidget {
 public:
  static constexpr int kButtons = 5;
  explicit TFraDynamicButtons(QWidget* parent = nullptr);

  TMsgDlgButtons VisibleButtons() const { return visible_; }
  // Relayout with cancel kind Cancel and default kind OK.
  void SetVisibleButtons(TMsgDlgButtons kinds);
  // Raises "Too many buttons specified" for more kinds than buttons.
  void Layout(TMsgDlgButtons kinds, TMsgDlgBtn cancelKind, TMsgDlgBtn defaultKind);
  // One button per caption, its modal result its index; extra captions
  // beyond the five buttons are left out.
  void SetCustomCaptions(const std::vector<std::string>& captions, int defaultIndex);
  void SetValues(const std::vector<TButtonValue>& values, int count, int defaultIndex);
  // Raises "FindButtonCaption failed to find id=" and the number.
  static std::string FindButtonCaption(int32_t modalResult);

  QPushButton* Button(int index) const { return buttons_[index]; }
  QWidget* Panel(int index) const { return panels_[index]; }
  // The modal result of each button.
  int32_t ModalResult(int index) const { return results_[index]; }
  // The last button clicked, or none.
  QPushButton* LastClicked() const { return lastClicked_; }
  // Clicks the button: it becomes the last one clicked, and a result other
  // than none closes the dialog it sits on.
  void ButtonClick(int index);

 private:
  void Place(int index, const std::string& caption, int32_t result, bool isDefault, bool isCancel);
  void HideFrom(int index);

  QWidget* ButtonPanel;
  QWidget* panels_[kButtons];
  QPushButton* buttons_[kButtons];
  int32_t results_[kButtons] = {};
  TMsgDlgButtons visible_;
  QPushButton* lastClicked_ = nullptr;
};

class TFrmStaffPreview : public QDialog {
 public:
  explicit TFrmStaffPreview(QWidget* parent = nullptr);
  // Shows the record (display flag on).
  void SetSTF(const Ref<ISTF>& stf);
  Ref<ISTF> STF() const { return stf_; }

  QLabel* FormText;
  TFraDynamicButtons* FraDynamicButtons;
  THtmlView* Viewer;

  // Escape gives the cancel button's result.
  void reject() override;

 private:
  Ref<ISTF> stf_;
};

class THL7StaffPreview {
 public:
  THL7StaffPreview();
  ~THL7StaffPreview();

  const std::vector<std::string>& CustomButtons() const { return customButtons_; }
  void SetCustomButtons(std::vector<std::string> lines);
  TMsgDlgBtn CancelButton() const { return cancelButton_; }
  void SetCancelButton(TMsgDlgBtn kind);
  TMsgDlgBtn DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(TMsgDlgBtn kind);
  TMsgDlgButtons VisibleButtons() const { return visibleButtons_; }
  void SetVisibleButtons(TMsgDlgButtons kinds);
  const std::string& FormCaption() const { return formCaption_; }
  void SetFormCaption(std::string caption);
  const std::vector<std::string>& GetFormText() const { return formText_; }
  void SetFormText(std::vector<std::string> lines);

  // False (no form) when the central directory has no record; otherwise
  // the form's modal result.
  bool PreviewByProviderNumber(const std::string& providerNumber, int32_t& modalResult);
  bool PreviewByName(const std::string& surname, const std::string& givenName, int32_t& modalResult,
                     const std::string& filterText);
  // The form of the last preview (kept until the next one), or none.
  TFrmStaffPreview* Form() const { return form_.get(); }
  // The record the last preview found, or none.
  Ref<ISTF> FoundSTF();

  // The label's text: the lines joined by line breaks, without a last one.
  static std::string JoinedText(const std::vector<std::string>& lines);

 private:
  bool Show(int32_t found, int32_t& modalResult);
  void Apply();

  std::vector<std::string> customButtons_;
  TMsgDlgBtn cancelButton_ = mbCancel;
  TMsgDlgBtn defaultButton_ = mbOK;
  TMsgDlgButtons visibleButtons_;
  std::string formCaption_;
  std::vector<std::string> formText_;
  std::unique_ptr<TFrmStaffPreview> form_;
  std::unique_ptr<TMFQCreate> mfq_;
  int32_t found_ = -1;
};

}  // namespace qv
