// Shows a tabular reply in a list view: the column names from the RDF
// segment, one row per RDT segment (its first column as the caption, the
// rest as sub-items; TS columns as dates in the HTML settings' formats, an
// NM status column through TranslateStatus as an image and a caption). Each
// QAK starts a table of its own, in the viewer OnNeedViewer gives for its
// tag (else ListView); a message whose tag has no viewer is skipped. A reply
// replaces what a viewer showed, but the messages of a batch without a QAK
// of their own add their rows after those of the message before. An ERR
// segment raises "Error: " and its text, rows already shown staying, and so
// does a query acknowledgement (QAK) other than "OK" or "NF".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"

class QTreeWidget;

namespace qv {

class TTBRViewer {
 public:
  using TNeedViewerEvent = std::function<void(TTBRViewer* Sender, const std::string& QAK_Name, QTreeWidget*& ListView)>;
  using TStatusTranslateEvent =
      std::function<void(TTBRViewer* Sender, const std::string& QAK_Name, int& Index, std::string& ACaption)>;

  explicit TTBRViewer(QTreeWidget* View = nullptr) : ListView(View) {}
  virtual ~TTBRViewer() = default;

  // Fills the viewers; answers the number of rows added.
  int ShowResponse(const std::string& ReplyText);
  // One row per HD under "Namespace ID", "Universal ID", "Universal ID Type".
  void ShowHDList(const Ref<IHL7HDList>& List);

  QTreeWidget* ListView;
  TNeedViewerEvent OnNeedViewer;
  TStatusTranslateEvent OnTranslateStatus;

 protected:
  virtual QTreeWidget* GetViewer(const std::string& Tag);
  virtual void TranslateStatus(int& Index, std::string& Caption);

 private:
  void SetupColumns();
  void AddRow(const Ref<IRDT>& Row);
  // Empties the viewer's rows and columns, once per reply unless a QAK asks.
  void Clear(QTreeWidget* View);

  QTreeWidget* viewer_ = nullptr;
  Ref<IRDF> rdf_;
  std::string tag_;
  std::vector<QTreeWidget*> cleared_;
};

}  // namespace qv
