// "Preview Archetype": an archetype, or the archetyped data of a message,
// shown as the live data-entry form that users will fill in. Nothing is
// written anywhere; OK only closes the dialog.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "archetype/archetype_collection.h"
#include "archetype/gello_link.h"
#include "config/status_client.h"

namespace qv {

class TebButtons;
class TQvArchetypeEditorBox;

class TfrmArchetypePreview : public QDialog {
 public:
  explicit TfrmArchetypePreview(QWidget* parent = nullptr);
  ~TfrmArchetypePreview() override;

  TQvArchetypeEditorBox* QvArchetypeEditorBox1() const { return box_; }
  QPlainTextEdit* memHelp() const { return memHelp_; }
  TebButtons* Buttons() const { return buttons_; }
  QPushButton* btnAddArchetype() const { return addArchetype_; }
  QPushButton* btnValidate() const { return validate_; }
  QCheckBox* cbUseFullPath() const { return useFullPath_; }
  QCheckBox* cbUseRPSegments() const { return useRPSegments_; }
  TStatusClient& StatusClient1() { return statusClient_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TQvArchetypeEditorBox* box_;
  QPlainTextEdit* memHelp_;
  TebButtons* buttons_;
  QPushButton* addArchetype_;
  QPushButton* validate_;
  QCheckBox* useFullPath_;
  QCheckBox* useRPSegments_;
  TStatusClient statusClient_;
};

// Archetype number index of the collection as a form, its rules run
// against the model; modal.
void PreviewArchetype(const Ref<IArchetypeCollection>& collection, int index, const Ref<IOCLModel>& model);
// The archetyped data of an HL7 message text as a form over an empty model;
// modal. A text that is no message raises before anything shows.
void PreviewMessage(const std::string& messageText);

}  // namespace qv
