// Editors of lists of hierarchic designators, each HD edited through the
// editing library's "Edit Identifier": the frame over an ordered or sorted
// HD list and the modal "Edit identifiers" dialog over an HD list given as
// HL7 field text.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "framework/app_identity.h"
#include "framework/error_handler.h"
#include "framework/ui/login_forms.h"
#include "editing/hl7_field_link.h"
#include "editing/ui/hd_editor.h"
#include "hl7/hl7_datatypes.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QAction;

namespace qv {

// An HD list with insert, edit, delete, move and look-up; sorted, the list
// keeps its order by the HDs' comparison and cannot be moved by hand.
class TFraHDList : public QWidget {
 public:
  explicit TFraHDList(QWidget* parent = nullptr);

  void LoadFromText(const std::string& text);
  // HL7 field text of the list; empty for an empty list.
  std::string GetText();
  Ref<IHL7HDList> List() const { return list_; }
  // The candidates of the specified-list look-up.
  Ref<IHL7HDList> SpecifiedList() const { return specified_; }

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  THL7HDLookupType LookupType() const { return lookupType_; }
  void SetLookupType(THL7HDLookupType type);
  std::function<void()> OnChange;

  // The editing-model field the list is bound to (optional): the model's
  // load fills the list, its save writes it back, its validation raises
  // HL7Validate; every change tells the field's dependants.
  void SetHL7Model(THL7EditingModelBase* model) { link_.SetServerComponent(model); }
  void SetHL7Segment(THL7SegmentType segment) { link_.SetSegment(segment); }
  void SetHL7Fieldname(const std::string& path) { link_.SetFieldName(path); }
  // (frame, model) after the list was loaded from the model.
  std::function<void(QObject* sender, THL7EditingModelBase* model)> HL7Load;
  // (frame, the model's error handler) when the model validates.
  std::function<void(QObject* sender, TRzErrorHandler* errorHandler)> HL7Validate;
  // Writes the list to the bound field.
  void SaveToModel();

  // The look-up over the server's identifiers, which the messaging client
  // installs; an empty answer is Cancel. Until then nothing is found.
  static std::function<Ref<IHL7HD>()>& ServerLookup();
  // The choice among the specified list's display texts: the index, -1 for
  // Cancel. Defaults to the framework's selection list.
  std::function<int(const std::vector<std::string>& texts)> selectFrom;
  TFormMessage message = ShowFormMessage;

  void Insert();
  void Edit();
  void Delete();
  void MoveUp();
  void MoveDown();
  void Lookup();
  // Rebuilds the rows from the list.
  void Refresh();

  QListWidget* Rows() const { return rows_; }
  QPushButton* Button(const char* name) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Changed();
  void SortList();
  void AddIfMissing(const Ref<IHL7HD>& hd);
  void Swap(int row, int other);
  void UpdateActions();
  int Selected() const;

  void Signal(const std::string& key);

  THL7FieldLink link_;
  Ref<IHL7HDList> list_;
  Ref<IHL7HDList> specified_;
  bool sorted_ = true;
  THL7HDLookupType lookupType_ = hdNone;
  QListWidget* rows_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* delete_;
  QPushButton* edit_;
  QPushButton* insert_;
  QPushButton* lookup_;
  QAction* menuUp_;
  QAction* menuDown_;
};

class TfrmHDListEdit : public QDialog {
 public:
  explicit TfrmHDListEdit(QWidget* parent = nullptr);
  TFraHDList* Frame() const { return frame_; }

 private:
  TFraHDList* frame_;
};

// True with the text replaced by the edited list when the dialog ends
// with OK; Cancel keeps the text.
bool EditHDList(std::string& text);

}  // namespace qv
