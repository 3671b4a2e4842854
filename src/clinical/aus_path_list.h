// Pathology request codes ("AUSPATH" and the tables of its form): a quoted
// comma-separated text whose first line holds the column codes, the second
// their titles, and every further line one request code. TAusPathList keeps
// the raw lines and reads one row at a time; TAusPathMRUList keeps the most
// used requests in section "AUSPATH" of the global settings, each row with
// its use count one field past the last column; TRequestList collects the
// tests chosen for one order.
//
//   TAusPathList list;
//   list.SetText(text);
//   list.SetFilter("t4");
//   Ref<IRequestItem> item;
//   list.MakeRequestItem(0, item);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "util/mem_table.h"

namespace qv {

class IRequestItem : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5A0B1B2E-7C37-4C51-9E0B-0D64F2C3A1B7}"};
  virtual std::string GetCode() = 0;
  virtual std::string GetSpecimenSource() = 0;
  virtual bool GetDeleted() = 0;
  virtual std::string GetCodingSystem() = 0;
  virtual std::string GetDescription() = 0;
  virtual void SetCode(const std::string& value) = 0;
  virtual void SetDescription(const std::string& value) = 0;
  // Code, a tab, description.
  virtual std::string GetDisplayText() = 0;
  virtual std::string GetSourceRow() = 0;
  virtual std::string GetRequestNumber() = 0;
  virtual std::string GetRequestDate() = 0;
  virtual std::string GetSide() = 0;
  virtual void SetSpecimenSource(const std::string& value) = 0;
  virtual void SetDeleted(bool value) = 0;
  virtual void SetCodingSystem(const std::string& value) = 0;
  virtual void SetSourceRow(const std::string& value) = 0;
  virtual void SetRequestNumber(const std::string& value) = 0;
  virtual void SetRequestDate(const std::string& value) = 0;
  virtual void SetSide(const std::string& value) = 0;
};

class TRequestItem : public TebInterfacedObject, public IRequestItem {
 public:
  std::string GetCode() override { return code_; }
  std::string GetSpecimenSource() override { return source_; }
  bool GetDeleted() override { return deleted_; }
  std::string GetCodingSystem() override { return codingSystem_; }
  std::string GetDescription() override { return description_; }
  void SetCode(const std::string& value) override { code_ = value; }
  void SetDescription(const std::string& value) override { description_ = value; }
  std::string GetDisplayText() override { return code_ + "\t" + description_; }
  std::string GetSourceRow() override { return sourceRow_; }
  std::string GetRequestNumber() override { return number_; }
  std::string GetRequestDate() override { return date_; }
  std::string GetSide() override { return side_; }
  void SetSpecimenSource(const std::string& value) override { source_ = value; }
  void SetDeleted(bool value) override { deleted_ = value; }
  void SetCodingSystem(const std::string& value) override { codingSystem_ = value; }
  void SetSourceRow(const std::string& value) override { sourceRow_ = value; }
  void SetRequestNumber(const std::string& value) override { number_ = value; }
  void SetRequestDate(const std::string& value) override { date_ = value; }
  void SetSide(const std::string& value) override { side_ = value; }

 private:
  std::string code_, description_, codingSystem_, sourceRow_, number_, date_, source_, side_;
  bool deleted_ = false;
};

// The fields of one line: quoted fields (a doubled quote standing for one)
// or bare text up to the next comma.
std::vector<std::string> SplitAusPathLine(std::string_view line);
// Every field quoted, separated by commas.
std::string JoinAusPathLine(const std::vector<std::string>& fields);

class TAusPathList : public TObject {
 public:
  struct TColumn {
    std::string Text;  // code "=" title
    int Width = 0;
  };
  static constexpr int kNoRow = -100;

  virtual ~TAusPathList() = default;
  // A file that cannot be read raises the platform's file error and leaves
  // the list as it was.
  void LoadFromFile(const std::string& fileName);
  void SetText(const std::string& text);
  std::string GetText() const;
  int Count() const;
  const std::vector<TColumn>& Columns() const { return columns_; }
  // The current row's field; empty past its last field.
  std::string Field(int column) const;
  int ColumnWidth(int column);
  int CurrentRow() const { return row_; }
  void SelectRow(int row);
  const std::string& Filter() const { return filter_; }
  bool Filtered() const { return filtered_; }
  void SetFilter(const std::string& text);
  std::string RowText(int row) const;
  void AddRow(const std::string& line);
  // The first row whose key field is the key (upper-cased); -1 when none.
  int IndexOfKey(const std::string& key) const;
  void AddCodeRow(const std::string& key, const std::string& description, const std::string& extra);
  // Free T4 and Free T3 for tables that list "UEC" but lack them.
  virtual void AddMissingRows();
  std::string CodingSystem() const;
  void SetCodingSystemOverride(const std::string& value) { codingSystem_ = value; }
  void MakeRequestItem(int row, Ref<IRequestItem>& item);
  // The line number of row r (filtered or not); -1 outside the rows.
  int LineOfRow(int row) const;
  // Writes the current row's fields back over its line.
  void SetField(int column, const std::string& value);
  const std::vector<std::string>& Lines() const { return lines_; }
  // The file's rows into the table: one text field per column, named by its
  // code, titled by its title, as wide as its widest field (at least 1),
  // positioned on the first row. A table that already has fields (an earlier
  // load) is emptied and keeps them.
  static void LoadIntoDataSet(const std::string& fileName, TMemTable& table);

 private:
  void Parse();
  void ReadFields(int line);
  std::vector<std::string> lines_;
  std::vector<TColumn> columns_;
  std::vector<std::string> fields_;
  int row_ = kNoRow;
  bool widthsComputed_ = false;
  std::string filter_;
  bool filtered_ = false;
  std::vector<int> filteredRows_;
  std::string codingSystem_;
};

extern const char* const kAusPathCodesLine;
extern const char* const kAusPathTitlesLine;

void CopyAusPathHeader(const TAusPathList& source, TAusPathList& destination);
void SetAusPathField(TAusPathList& list, int column, const std::string& value);

class TAusPathMRUList : public TAusPathList {
 public:
  explicit TAusPathMRUList(const TAusPathList* source = nullptr, int maximum = 20, Ref<IFramework> framework = {});
  void Load(const TAusPathList& source, int maximum);
  // Rows by use count, highest first, into section "AUSPATH" (replaced).
  void Save();

 private:
  Ref<IFramework> framework_;
};

// Counts one use of the code: the row with that code is raised by one,
// else the line is added with a count of 1.
void RecordAusPathUse(TAusPathList& list, const std::string& code, const std::string& line);

class TRequestList : public TObject {
 public:
  // Asks for the description of a "NOS" request; false when declined.
  using TAskText = std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
  using TShowError = std::function<void(const std::string& message)>;

  TRequestList();
  int Count() const { return static_cast<int>(items_.size()); }
  // The position of the new item, or -1 when a "NOS" request was left
  // unspecified (nothing is added).
  int Add(const Ref<IRequestItem>& item);
  Ref<IRequestItem> Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  void Delete(int index);
  const std::string& NumberPrefix() const { return prefix_; }
  void SetNumberPrefix(const std::string& text);
  bool KeepDeleted = false;
  // "yyyymmddhhnn" and the zone, at creation.
  std::string Stamp;
  TAskText AskText;
  TShowError ShowError;

 private:
  std::vector<Ref<IRequestItem>> items_;
  std::string prefix_;
};

}  // namespace qv
