// The LOINC codes the messaging server holds, through its virtual-table
// queries to "DEFAULT": "Search for a LOINC Code" searches them by words
// (LOINC_SEARCH) and answers the chosen row; "Choose Tests to View" loads the
// whole table of test codes once (LOINC_CODES), finds a code by the first
// letters of its description, filters by system, and answers the chosen
// code as a coded element of the coding system "LN".
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace qv {

class TfrmLOINCSearch : public QDialog {
 public:
  explicit TfrmLOINCSearch(QWidget* parent = nullptr);

  // The first, second and sixth columns of the chosen row; all three empty
  // unless OK on a row.
  static bool SearchLoincCode(std::string& Code, std::string& Name, std::string& Column6);
  static std::function<int(QDialog&)>& ExecHook();

  // At most 500 rows of the words in the search text; the first one selected.
  // The list is emptied first, so a failed search leaves nothing to choose.
  void Search();
  QLineEdit* edSearch() const { return edSearch_; }
  QTreeWidget* lvLOINC() const { return lvLOINC_; }
  QAction* actSearch() const { return actSearch_; }
  QPushButton* OKButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edSearch_;
  QWidget* searchByLabel_;
  QComboBox* cbxSearchBy_;
  QTreeWidget* lvLOINC_;
  QAction* actSearch_;
  QPushButton* ok_;
};

class TfrmLOINCID : public QDialog {
 public:
  // Loads the table; a failure is logged and the form opens with what came.
  explicit TfrmLOINCID(QWidget* parent = nullptr);

  // Chosen is true for OK; Value is always new: the code in upper case, its
  // description and "LN", or empty. The form is made on the first call and
  // kept, with its filter and position, for the rest of the run.
  static void ChooseLoincTest(bool& Chosen, Ref<IHL7CE>& Value);
  static std::function<int(QDialog&)>& ExecHook();

  // Moves to the first record (in code order) whose description begins with
  // the text, letter case ignored.
  void FindDescription(const QString& Text);
  // Shows only the records whose system holds the text (letter case
  // ignored, taken literally); a blank text shows them all.
  void FilterBySystem(const QString& Text);
  QLineEdit* Edit1() const { return edit1_; }
  QComboBox* SystemComboBox() const { return systems_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* OKButton() const { return ok_; }
  const std::string& ChosenCode() const { return code_; }
  const std::string& ChosenDescription() const { return description_; }

 protected:
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void Confirm();

  QLineEdit* edit1_;
  QComboBox* systems_;
  QTableWidget* grid_;
  QPushButton* ok_;
  std::string code_, description_;
  bool loaded_ = false;
};

}  // namespace qv
