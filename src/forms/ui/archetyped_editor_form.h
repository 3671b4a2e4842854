// "Data Entry": the modal form over an editor box that the clinical records
// open to enter an archetyped result, and its two entry points. On OK the
// built result (ORU^R01) goes into the params' message holder; Cancel
// leaves the holder as it was.
//
//   Ref<TArchetypedEditingParams> params = MakeRef<TArchetypedEditingParams>();
//   params->SetArchetypes(collection);
//   params->GetLines().push_back("CEN-PatientHistory.v1");
//   if (EditArchetypedResult(params)) text = params->GetMessage()->GetMessageText();
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <vector>

#include "config/status_client.h"
#include "editing/hl7_result_builder.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/error_handler.h"

class QAction;

namespace qv {

class TebButtons;

class TfrmArchetypedEditor : public QDialog {
 public:
  explicit TfrmArchetypedEditor(QWidget* parent = nullptr);
  ~TfrmArchetypedEditor() override;

  // Hands the model to the box's controller.
  void SetModel(const Ref<IOCLModel>& model);
  // Kept alive as long as the form.
  void AddCollection(const Ref<IArchetypeCollection>& collection);
  // The smaller of the screen height less 50 and the larger of the minimum
  // and the root panel's height plus 150.
  void FitHeight(int screenHeight, int minimum);
  // Wide enough for the widest row of controls, within the screen's width.
  void FitWidth(int screenWidth);
  // OK enabled exactly while the data is modified.
  void UpdateActions();

  // Set by the entry points: only then do OK and Cancel close the form.
  bool Modal = false;

  TQvArchetypeEditorBox* QvArchetypeEditorBox() const { return box_; }
  TebButtons* ebButtons1() const { return buttons_; }
  QAction* actOK() const { return actOK_; }
  QAction* actCancel() const { return actCancel_; }
  QLabel* RzStatusPane1() const { return statusPane_; }
  QPlainTextEdit* memHelp() const { return memHelp_; }
  TRzErrorHandler& RzErrorHandler1() { return errorHandler_; }
  TStatusClient& StatusClient1() { return statusClient_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKExecute();
  void CancelExecute();
  void NewStatusText(const std::string& text, int32_t panel);

  TQvArchetypeEditorBox* box_;
  TebButtons* buttons_;
  QAction* actOK_;
  QAction* actCancel_;
  QLabel* statusPane_;
  QPlainTextEdit* memHelp_;
  QTimer* update_;
  TRzErrorHandler errorHandler_;
  TStatusClient statusClient_;
  std::vector<Ref<IArchetypeCollection>> collections_;
};

// The form over the params' archetypes: true when the user confirmed with OK
// and the result was written into the params' message holder.
bool EditArchetypedResult(const Ref<IArchetypedEditingParams>& params);
// The same over existing observations, with the request details of the
// params written into the result; unless the result status is "C" every OBX
// is final ("F").
bool EditArchetypedObservations(const Ref<IArchetypedEditingParams>& params);

}  // namespace qv
