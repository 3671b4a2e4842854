// "Preview as HTML": an archetype's live HTML form in the HTML viewer, with
// its editing controls and added events. OK answers true; Cancel and "Exit
// without saving" false. Nothing is written to the caller's message.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "archetype/archetype_collection.h"
#include "forms/ui/archetype_html_page.h"
#include "forms/ui/local_active_model.h"

class QAction;
class QPushButton;

namespace qv {

class THL7ComboBase;
class THtmlView;

class TfrmArchetypedHTML : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmArchetypedHTML(QWidget* parent = nullptr);
  ~TfrmArchetypedHTML() override;

  // The active model takes the archetype, the page shows it in the viewer.
  void ShowArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index);
  // Shows the element of the id typed in edID when hidden, hides it when
  // shown.
  void ToggleIDVisibility();
  void ReloadHTML();

  THtmlView* HTMLViewer() const { return viewer_; }
  QLineEdit* edID() const { return edID_; }
  QPlainTextEdit* RzMemo1() const { return memo_; }
  QAction* actCancel() const { return actCancel_; }
  TArchetypeHTMLPage& Page() { return *page_; }
  TQvLocalActiveModel& ActiveModel() { return *activeModel_; }

 private:
  TQvLocalActiveModel* activeModel_;
  Ref<TArchetypeHTMLPage> page_;
  THtmlView* viewer_;
  QLineEdit* edID_;
  QPlainTextEdit* memo_;
  QAction* actCancel_;
};

bool ShowArchetypedHTML(const Ref<IArchetypeCollection>& Collection, int32_t Index, THL7ComboBase* Holder);

}  // namespace qv
