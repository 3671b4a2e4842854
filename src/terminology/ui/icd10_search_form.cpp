#include "terminology/ui/icd10_search_form.h"

#include "framework/ui/auto_cursor.h"
#include "gello/values/gello_terminology.h"

namespace qv {

std::function<int(QDialog&)>& TfrmICD10Search::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

TfrmICD10Search::TfrmICD10Search(QWidget* parent)
    : TSearchForm("frmICD10Search", "Search for a ICD 10 Code", false, 257, parent) {
  AddButton("SpeedButton1", actSearch_);
  AddButton("SpeedButton4", actHome_);
  AddButton("SpeedButton2", actPrev_);
  AddButton("SpeedButton3", actNext_);
  cbProcedure_ = AddCheckBox("cbProcedure", "Procedure");
  row_->addStretch();
  // Highlighted codes stand out, codes that may not be chosen are blue.
  model_->SetColour([](const Ref<IICDTreeData>& Data, bool Selected) -> QVariant {
    Ref<IICDConcept> c = Supports<IICDConcept>(Data);
    if (!c) return {};
    if (c->Highlighted()) return QBrush(Selected ? Qt::yellow : Qt::red);
    if (c->Selectable()) return QBrush(Selected ? Qt::white : Qt::black);
    return QBrush(Qt::blue);
  });
  UpdateActions();
}

bool TfrmICD10Search::CanConfirm() {
  Ref<IICDConcept> c = SelectedConcept();
  return c && c->Selectable();
}

void TfrmICD10Search::Search() {
  Ref<IInterface> busy = HourglassCursor();
  Ref<IICDCache> cache;
  GetICDCache(cache);
  Ref<ISMQuery> query = cache->NewQuery();
  query->SetSearchText(FromQString(edSearch_->text()));
  if (cbProcedure_->isChecked()) query->SetRootConcept("PROCEDURE");
  Ref<IICDConceptList> found;
  cache->Search(query, found);
  ShowRootList(Supports<IICDTreeData>(found));
}

void TfrmICD10Search::TopLevel() {
  Ref<IICDCache> cache;
  GetICDCache(cache);
  Ref<IICDConceptList> top;
  if (cbProcedure_->isChecked())
    cache->ProcedureTopLevel(top);
  else
    cache->TopLevel(top);
  ShowRootList(Supports<IICDTreeData>(top));
}

bool TfrmICD10Search::SearchICD10Code(std::string& Code, std::string& Description) {
  Code.clear();
  Description.clear();
  TfrmICD10Search form(QApplication::activeWindow());
  if (RunTerminologyDialog(form, ExecHook()) != QDialog::Accepted) return false;
  Ref<IICDConcept> chosen = form.SelectedConcept();
  if (!chosen || !chosen->Selectable()) return false;
  Code = chosen->ConceptID();
  Description = chosen->Text();
  return true;
}

}  // namespace qv
