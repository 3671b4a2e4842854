// Two small editors of an ordered list of codes, one "code=text" line each,
// shown as the text and the code in brackets: "Snomed-CT codes" finds new
// SNOMED CT concepts with the search form over the caller's query;
// "Selected codes or restraints" picks an archetype's own term or
// constraint codes from its ontology. Both fill in missing texts when they
// open, and reorder and delete lines; the caller's list changes on OK only.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "archetype/adl_strings.h"
#include "hl7/hl7_datatypes.h"

class QAction;
class QListWidget;
class QVBoxLayout;

namespace qv {

class TArchetype;
class TebButtons;

// What both editors share: the lines, the list, the tool buttons and the
// OK/Cancel bar.
class TCodeListForm : public QDialog {
 public:
  TCodeListForm(const char* Name, const char* Caption, QWidget* parent);

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> Lines);
  QListWidget* lbItems() const { return lbItems_; }
  TebButtons* Buttons() const { return buttons_; }
  QAction* Action(const QString& Name) const;
  void UpdateActions();
  // The selected row, or -1.
  int SelectedRow() const;
  virtual void Add() = 0;

 protected:
  QAction* AddAction(const char* Name, const char* Caption, std::function<void()> Run);
  void Append(const std::string& Line);
  void Refresh();
  std::vector<std::string> lines_;

 private:
  QListWidget* lbItems_;
  QVBoxLayout* layout_;
  QVBoxLayout* tools_;
  TebButtons* buttons_;
};

class TfrmSnomedList : public TCodeListForm {
 public:
  explicit TfrmSnomedList(QWidget* parent = nullptr);
  void SetQuery(const Ref<ISMQuery>& Query) { query_ = Query; }
  // Lines with a code alone get the concept's text, or "=Invalid ConceptID".
  void FillTexts();
  void Add() override;
  static std::function<int(QDialog&)>& ExecHook();

 private:
  Ref<ISMQuery> query_;
};

class TfrmReferenceListEdit : public TCodeListForm {
 public:
  explicit TfrmReferenceListEdit(QWidget* parent = nullptr);
  void SetTarget(TArchetype* Archetype);
  // Lines with a code alone get the term's or constraint's text in "en", or
  // "=Invalid code" / "=Invalid constraint".
  void FillTexts();
  void Add() override;
  void Constraint();
  // The lines as a page in a private temporary file, opened for the user.
  void Print();
  static std::function<int(QDialog&)>& ExecHook();
  // Seen by tests: called with the written page instead of opening it.
  static std::function<void(const std::string&)>& OpenHook();

 private:
  TArchetype* archetype_ = nullptr;
};

// Edits a copy of the lines; on OK writes them back and answers true.
bool EditSnomedCodeList(const Ref<ISMQuery>& Query, TADLStrings& Codes);
// On OK the caller's list gets the code of every line, in order.
bool EditReferenceList(TArchetype* Archetype, TADLStrings& Codes);

}  // namespace qv
