// Combos over HL7 values. Bound to a field of an editing model (as the
// edits of hl7_edits.h are), they offer a list of choices for it:
//   THL7XCNComboBox  providers (the practice's doctors, the user's
//                    identities, the scheduling master file)
//   THL7CEComboBox   coded elements (document types, an HL7 table, the
//                    scheduling master files, or the form's own)
//   THL7XPNComboBox  person names
//   THL7STComboBox   plain text the form lists
//   THL7LookupComboBox  the rows of one HL7 table: shows descriptions,
//                    writes codes
// The XCN, CE and XPN kinds write their value at every "SAVE"; the others
// only when changed. A loaded value the list lacks is added to it.
//
// Unbound, the same combos serve as plain lists: LoadTable(name) with
// AllowBlank and ShowCodes, SetItems with ShowAlternate, and
// LoadPracticeDoctors with SelectXCN.
#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/editing_config.h"
#include "editing/ui/hl7_bound_control.h"
#include "framework/app_identity.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_dt_decoder.h"

class QMenu;

namespace qv {

// The document titles (LOINC coded) of each report area among the areas:
// the list is emptied, then filled by the installed source. The messaging
// client installs the real one; until then there are none.
using TAreaReportTitles = std::function<void(TReportAreas areas, const Ref<IHL7CEList>& titles)>;
void LoadAreaReportTitles(TReportAreas areas, const Ref<IHL7CEList>& titles);
TAreaReportTitles SetAreaReportTitles(TAreaReportTitles source);

// The base of the XCN, CE, XPN and ST kinds.
class THL7ComboBox : public QComboBox, public THL7BoundControl, public ISigClient {
 public:
  explicit THL7ComboBox(QWidget* parent = nullptr, THL7DataTypes allowedTypes = {});
  ~THL7ComboBox() override;
  bool Sorted = true;
  // After each rebuild the first item is selected.
  bool FirstisDefault = false;
  void BeginUpdate() { ++updates_; }
  // The last EndUpdate rebuilds the items.
  void EndUpdate();

  virtual void RebuildItems() {}
  virtual void LoadFromField() {}
  virtual void SaveToField() {}
  virtual void ValidateField();
  virtual bool HasValidValue() { return false; }

  void Load() override { LoadFromField(); }
  void Save() override { SaveToField(); }
  void Validate() override { ValidateField(); }
  // The threaded look-up's reply has arrived.
  void SignalFired(const std::string&, const Ref<ISignalServer>&) override {}

 protected:
  // The items shown, one per text; FirstisDefault applied. Signals blocked.
  void ShowItems(const std::vector<std::string>& texts);
  // The chosen item; -1 for none, and for an editable box whose text was
  // edited after the choice (the choice no longer stands for the text).
  int ChosenIndex() const;
  bool ShowsDesignTextFor(TBinding) const override { return true; }
  void ShowDesignText(const std::string& text) override;
  // Sends an MFQ^M05 query for a master file through the threaded look-up.
  void QueryMasterFile(const std::string& segment);
  // Each segment of the name in the threaded look-up's reply, if one came.
  void ForEachReplySegment(const std::string& segment, const std::function<void(const Ref<IInterface>&)>& take);
  int updates_ = 0;
  bool loading_ = false;
};

class THL7XCNComboBox : public THL7ComboBox {
 public:
  explicit THL7XCNComboBox(QWidget* parent = nullptr);
  bool ShowProviderID = true;
  bool ShowOtherDesignation = false;
  TXCNComboBoxOption GetHL7XCNSource() const { return source_; }
  // Fills the list from the source (outside design time); errors are logged.
  void SetHL7XCNSource(TXCNComboBoxOption source);
  Ref<IHL7XCNList> List() const { return Ref<IHL7XCNList>(list_.get()); }

  // A copy of the selected provider; empty when none.
  Ref<IHL7XCN> GetXCN();
  // Selects the provider by ID number, added when the list lacks it, and
  // saves; nil, an empty ID or the family name "USER" selects nobody.
  void SetXCN(const Ref<IHL7XCN>& value);
  bool SelectByID(const std::string& id);
  QMenu* PopupMenu() const { return menu_; }

  void RebuildItems() override;
  void LoadFromField() override;
  void SaveToField() override;
  bool HasValidValue() override;
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

  // Unbound: the practice's doctors (from the staff cache), and the
  // provider the same as a value (number and names), added when missing;
  // neither saves.
  void LoadPracticeDoctors();
  void SelectXCN(const Ref<IHL7XCN>& xcn);
  // The XCN field text of the selected provider; empty when none.
  std::string GetSelectedXCNText();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Select(int index);
  void Changing();
  Ref<TXCNDecoder> list_;
  TXCNComboBoxOption source_ = xcncbxNone;
  QMenu* menu_;
};

class THL7CEComboBox : public THL7ComboBox {
 public:
  explicit THL7CEComboBox(QWidget* parent = nullptr);
  // The value written takes the alternate text as its text.
  bool UseAlternateName = true;
  THL7CEComboBoxSource GetCESource() const { return source_; }
  void SetCESource(THL7CEComboBoxSource source);
  int GetHL7Table() const { return table_; }
  // The first table written fills the list; a later one is ignored.
  void SetHL7Table(int table);
  bool GetAllowEdit() const { return isEditable(); }
  void SetAllowEdit(bool on) { setEditable(on); }

  Ref<IHL7CE> GetCE();
  // Selects the entry the value matches loosely, added when missing (and
  // then selected when it has an identifier); does not save.
  void SetCE(const Ref<IHL7CE>& value);
  void AddCE(const Ref<IHL7CE>& value);
  void SetCEList(const Ref<IHL7CEList>& list);
  // The combo's own list, for filling between BeginUpdate and EndUpdate.
  const Ref<IHL7CEList>& GetCEList() const { return list_; }

  void RebuildItems() override;
  void LoadFromField() override;
  void SaveToField() override;
  bool HasValidValue() override;
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

  // Unbound: shows a copy of the list (alternate texts when ShowAlternate,
  // sorted when Sorted), nothing selected.
  bool ShowAlternate = false;
  void SetItems(const Ref<IHL7CEList>& items);
  const Ref<IHL7CEList>& Items() const { return list_; }
  // Nothing when no item is selected.
  Ref<IHL7CE> GetSelectedItem() const;

 private:
  void EmptyList();
  Ref<IHL7CEList> list_;
  THL7CEComboBoxSource source_ = cecbxNone;
  int table_ = 0;
  bool tableLoaded_ = false;
};

class THL7XPNComboBox : public THL7ComboBox {
 public:
  explicit THL7XPNComboBox(QWidget* parent = nullptr);
  Ref<IHL7XPN> GetXPN();
  // Selects the entry of the same name, added when missing; does not save.
  void SetXPN(const Ref<IHL7XPN>& value);
  Ref<IHL7XPNList> List() const { return Ref<IHL7XPNList>(list_.get()); }

  void RebuildItems() override;
  void LoadFromField() override;
  void SaveToField() override;
  bool HasValidValue() override;

 private:
  Ref<TXPNDecoder> list_;
};

// The items are the form's; the text is written.
class THL7STComboBox : public THL7ComboBox {
 public:
  explicit THL7STComboBox(QWidget* parent = nullptr);
  void LoadFromField() override;
  void SaveToField() override;
  bool HasValidValue() override { return !currentText().isEmpty(); }

 private:
  // What the field held when the box last loaded or saved it.
  QString stored_;
};

class THL7LookupComboBox : public QComboBox, public THL7BoundControl, public ISigClient {
 public:
  explicit THL7LookupComboBox(QWidget* parent = nullptr);
  ~THL7LookupComboBox() override;
  bool AllowBlankItem = true;
  bool DisplayHL7Code = false;
  // When set, only the table's rows whose code it accepts are offered.
  std::function<bool(const std::string& code)> CodeFilter;
  int GetHL7Table() const { return table_; }
  // Fills the list from the table (outside design time).
  void SetHL7Table(int table);
  bool GetLoadSynchronously() const { return loadSynchronously_; }
  // True loads the table at once when the list is empty.
  void SetLoadSynchronously(bool on);
  void LoadTable(int table);

  // The code of the selected row; the text itself for a list without rows
  // or a text no row has.
  std::string GetHL7Code();
  // Selects the code's row; a code no row has (none while the table cannot
  // be had) gets a row of its own, so it reads back as it was set.
  void SetHL7Code(const std::string& code);

  void Load() override;
  void Save() override;
  void Validate() override;
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

  // Unbound: the table's codes ("0074") shown as "code - description"
  // when ShowCodes, a blank item first when AllowBlank; a stored code the
  // list lacks is added when selected.
  bool AllowBlank = false;
  bool ShowCodes = true;
  void LoadTable(const std::string& table);
  // Empty for the blank item or no selection.
  std::string GetSelectedCode() const;
  void SetSelectedCode(const std::string& code);

 protected:
  bool ShowsDesignTextFor(TBinding) const override { return true; }
  void ShowDesignText(const std::string& text) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill(const std::string& table, bool blank, const std::function<std::string(const std::string&, const std::string&)>& text);
  int RowOf(const std::string& code) const;
  // Rows of code and description; each item carries the position of its row.
  std::vector<std::pair<std::string, std::string>> codeList_;
  std::string lastCode_;
  int table_ = 0;
  bool loadSynchronously_ = true;
  bool loading_ = false;
};

}  // namespace qv
