// One provider (TEditXCN) or one person name (TEditXPN) bound to a field of
// the editing model, shown as one read-only line and changed only through
// the field's menu (look-ups, the editing dialogs, clearing), and the
// button panels that sit beside them. Every change is written to the model
// at once.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <set>
#include <string>

#include "editing/hl7_field_link.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_bound_control.h"
#include "hl7/hl7_datatypes.h"
#include "security/hl7_security.h"
#include "security/login.h"

class QAction;
class QMenu;

namespace qv {

class THL7SpeedButton;
class THL7MenuButton;

enum TXCNEditType { xLookupSTF, xLookupXCN, xAddSTF, xAddXCN, xEdit, xPractice, xClear };
using TXCNEditTypes = std::set<TXCNEditType>;

// What the two fields share: the one-line memo, the field link, the menu
// and the modified flag.
class TEditPersonBase : public QPlainTextEdit {
 public:
  void SetHL7Model(THL7EditingModelBase* model) { link_.SetServerComponent(model); }
  void SetHL7Segment(THL7SegmentType segment) { link_.SetSegment(segment); }
  void SetHL7Fieldname(const std::string& path) { link_.SetFieldName(path); }
  THL7ValidationEvent HL7Validate;
  std::string Text() const;
  QMenu* PopupMenu() const { return menu_; }
  QAction* Action(const char* name) const;
  // The captions of the entries the menu shows now.
  QStringList VisibleEntries();
  bool Modified() const { return modified_; }
  // Shows the visible entries as they are now.
  virtual void UpdateActions() = 0;
  TFormMessage message = ShowFormMessage;

 protected:
  TEditPersonBase(THL7DataType type, QWidget* parent);
  QAction* AddAction(const char* name, const char* caption, std::function<void()> run);
  void SetText(const std::string& text);
  // Sets the modified flag, stores and raises the change event.
  void Changed();
  void Store();
  virtual Ref<IInterface> Value() = 0;
  virtual void LoadValue(const Ref<IInterface>& value) = 0;
  virtual void MainLookup() = 0;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  virtual void RaiseChanged() = 0;

 private:
  void Signal(const std::string& key);
  THL7FieldLink link_;
  QMenu* menu_;
  bool modified_ = false;
  bool loading_ = false;
};

class TEditXCN : public TEditPersonBase {
 public:
  explicit TEditXCN(QWidget* parent = nullptr);
  // The held value itself, not a copy.
  Ref<IHL7XCN> GetXCN() const { return value_; }
  // Copies the value in, shows it and runs the change.
  void SetXCN(const Ref<IHL7XCN>& xcn);
  bool HasValidXCN();
  // The staff look-up on the central staff server for a text; Cancel
  // keeps the provider shown.
  void LookupProviderByText(const std::string& text);

  std::function<void()> OnXCNChanged;
  bool ShowOtherDesignation = false;
  bool ShowProviderID = true;
  TXCNEditTypes XCNEditOptions{xLookupSTF, xLookupXCN, xAddSTF, xAddXCN, xEdit, xClear};
  // Where the right to edit staff records is asked.
  std::function<Ref<IebUserRights>()> UserRights = CurrentUserRights;

  // The menu's actions.
  void LookupProviders();
  void ExistingDoctors();
  void AddProvider();
  void AddDoctor();
  void Clear();
  void Edit();
  void PracticeDoctors();
  void UpdateActions() override;

 protected:
  Ref<IInterface> Value() override { return value_; }
  void LoadValue(const Ref<IInterface>& value) override;
  void MainLookup() override { LookupProviders(); }
  void RaiseChanged() override {
    if (OnXCNChanged) OnXCNChanged();
  }

 private:
  bool TakeStaff(bool central, const std::string& text);
  std::string DisplayText(const Ref<IHL7XCN>& xcn) const;
  Ref<IHL7XCN> value_;
};

class TEditXPN : public TEditPersonBase {
 public:
  explicit TEditXPN(QWidget* parent = nullptr);
  Ref<IHL7XPN> GetXPN() const { return value_; }
  void SetXPN(const Ref<IHL7XPN>& xpn);
  std::function<void()> OnXPNChanged;

  void ExistingPatients();
  void AddName();
  void Clear();
  void Edit();
  void UpdateActions() override;

 protected:
  Ref<IInterface> Value() override { return value_; }
  void LoadValue(const Ref<IInterface>& value) override;
  void MainLookup() override { ExistingPatients(); }
  void RaiseChanged() override {
    if (OnXPNChanged) OnXPNChanged();
  }

 private:
  Ref<IHL7XPN> value_;
};

// The panel beside a field: the speed button runs the main look-up, the
// menu button drops the field's menu down. The panel forgets a field that
// is destroyed.
class TPersonEditButton : public QWidget {
 public:
  explicit TPersonEditButton(QWidget* parent = nullptr);
  THL7SpeedButton* SpeedButton() const { return speed_; }
  THL7MenuButton* MenuButton() const { return menuButton_; }

 protected:
  void SetEdit(TEditPersonBase* edit);
  TEditPersonBase* Edit() const { return edit_; }
  virtual void Click() = 0;

 private:
  TEditPersonBase* edit_ = nullptr;
  THL7SpeedButton* speed_;
  THL7MenuButton* menuButton_;
  QMetaObject::Connection editGone_;
};

class TXCNEditButton : public TPersonEditButton {
 public:
  using TPersonEditButton::TPersonEditButton;
  TEditXCN* HL7XCNEdit() const { return static_cast<TEditXCN*>(Edit()); }
  void SetHL7XCNEdit(TEditXCN* edit) { SetEdit(edit); }
  std::function<void()> OnXCNSet;

 protected:
  void Click() override;
};

class TXPNEditButton : public TPersonEditButton {
 public:
  using TPersonEditButton::TPersonEditButton;
  TEditXPN* HL7XPNEdit() const { return static_cast<TEditXPN*>(Edit()); }
  void SetHL7XPNEdit(TEditXPN* edit) { SetEdit(edit); }

 protected:
  void Click() override;
};

}  // namespace qv
