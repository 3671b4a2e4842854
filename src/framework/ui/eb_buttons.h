// The system's push button (caption and hint by resource number, enabled by
// the user's rights) and the bar of standard buttons at the bottom of
// dialogs, which sizes and places its buttons by its width.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

class QFrame;

namespace qv {

class TebButton : public QPushButton {
 public:
  explicit TebButton(QWidget* parent = nullptr);
  ~TebButton() override;

  int ebResourceID() const { return resourceId_; }
  void SetebResourceID(int id);
  int ebHintID() const { return hintId_; }
  void SetebHintID(int id);
  int ebSecurityLevel() const { return securityLevel_; }
  void SetebSecurityLevel(int level);

  // Message 2025: caption and hint again from the resource service; raises
  // "Could not find Resource component" without it.
  void ReloadTexts();
  // Message 2026: enabled when the rights hold every bit of the level. A
  // button that needs rights stays disabled while nobody is logged in.
  void RightsChanged(int rights);

 private:
  int resourceId_ = 0;
  int hintId_ = 0;
  int securityLevel_ = 0;
  int listener_ = 0;
};

class TebButtons : public QWidget {
 public:
  enum TButtonIndex { biCancel = 1, biOK = 2, biAdd = 3, biDelete = 4 };
  using TClick = std::function<void(TebButtons* sender)>;

  explicit TebButtons(QWidget* parent = nullptr);

  bool OKButton() const { return shown_[biOK]; }
  void SetOKButton(bool on) { ShowButton(biOK, on); }
  bool CancelButton() const { return shown_[biCancel]; }
  void SetCancelButton(bool on) { ShowButton(biCancel, on); }
  bool AddButton() const { return shown_[biAdd]; }
  void SetAddButton(bool on) { ShowButton(biAdd, on); }
  bool DeleteButton() const { return shown_[biDelete]; }
  void SetDeleteButton(bool on) { ShowButton(biDelete, on); }

  TClick OnOKButtonClick, OnCancelButtonClick, OnAddButtonClick, OnDeleteButtonClick;

  bool Divider() const { return divider_ != nullptr; }
  void SetDivider(bool on);
  int DividerLeft() const { return dividerLeft_; }
  void SetDividerLeft(int value);
  int DividerTop() const { return dividerTop_; }
  void SetDividerTop(int value);
  bool InsufficientWidth() const { return insufficientWidth_; }
  bool DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(bool on);
  void SetAddCaption(const QString& text) { buttons_[biAdd]->setText(text); }

  TebButton* btnOKButton() const { return buttons_[biOK]; }
  TebButton* btnCancel() const { return buttons_[biCancel]; }
  TebButton* btnAdd() const { return buttons_[biAdd]; }
  TebButton* btnDelete() const { return buttons_[biDelete]; }

  int ButtonWidth() const { return buttonWidth_; }
  int ButtonGap() const { return gap_; }
  int Margin() const { return margin_; }
  // Sizes and places the shown buttons for the current width.
  void Relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowButton(int index, bool on);
  void Clicked(int index);

  TebButton* buttons_[5] = {};
  bool shown_[5] = {};
  QFrame* divider_ = nullptr;
  int dividerLeft_ = 20;
  int dividerTop_ = 5;
  bool insufficientWidth_ = false;
  bool defaultButton_ = false;
  int buttonWidth_ = 75;
  int buttonHeight_ = 25;
  int gap_ = 8;
  int margin_ = 20;
};

}  // namespace qv
