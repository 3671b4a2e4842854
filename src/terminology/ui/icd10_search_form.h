// "Search for a ICD 10 Code": finds an ICD-10 code (a diagnosis, or a
// procedure with "Procedure" ticked) by words or from the top level of the
// classification, and confirms one that may be chosen. The questions go to
// the ICD-10 cache (GetICDCache); nothing is searched until the user asks.
//
//   std::string code, description;
//   if (TfrmICD10Search::SearchICD10Code(code, description)) ...
#pragma once

#include <functional>
#include <string>

#include "terminology/icd_cache.h"
#include "terminology/ui/search_form.h"

namespace qv {

class TfrmICD10Search : public TSearchForm<IICDTreeData> {
 public:
  explicit TfrmICD10Search(QWidget* parent = nullptr);

  // Both outs cleared on entry; true for OK on a code that may be chosen.
  static bool SearchICD10Code(std::string& Code, std::string& Description);
  static std::function<int(QDialog&)>& ExecHook();

  void Search() override;
  // The top level of the procedures with "Procedure" ticked, else of the diagnoses.
  void TopLevel() override;
  Ref<IICDConcept> SelectedConcept() const { return Supports<IICDConcept>(SelectedData()); }
  QCheckBox* cbProcedure() const { return cbProcedure_; }

 protected:
  // Only a row whose code may be chosen.
  bool CanConfirm() override;

 private:
  QCheckBox* cbProcedure_;
};

}  // namespace qv
