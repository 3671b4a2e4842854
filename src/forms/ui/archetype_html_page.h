// The page behind an archetype's live HTML form: the document the producer
// writes, held as a DOM; the editing controls placed where it has `panel`
// elements, mapped by the item's archetype link; and the "ADDEVENT" links,
// which add the HTML of a further event to the document.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "archetype/archetype_collection.h"
#include "forms/archetype_html_producer.h"
#include "forms/ui/local_active_model.h"
#include "report/html_page.h"
#include "xml/xml_doc.h"

namespace qv {

class THtmlView;

// Archetype link to the control embedded for it; a second control under a
// link raises EDuplicateLink. The controls belong to the viewer's panels
// unless the map owns them.
class EDuplicateLink : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TArchetypeMap : public TObject {
 public:
  explicit TArchetypeMap(bool OwnsControls) : owns_(OwnsControls) {}
  ~TArchetypeMap() override;
  void Add(const std::string& Link, QWidget* Control);
  void Clear();
  QWidget* Find(const std::string& Link) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  void FreeControls();
  bool owns_;
  std::map<std::string, QPointer<QWidget>> items_;
};

class IArchetypedHTMLPage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F04898DE-688F-4FDE-8BD5-3D7CB819D9FE}"};
  virtual void LoadPageText(const std::string& Text) = 0;
  virtual void ShowArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index) = 0;
  // The viewer's panel hook.
  virtual void PanelCreate(const std::string& Name, const std::string& Type, const std::string& Source,
                           QWidget* Panel) = 0;
  virtual void LoadPageFile(const std::string& FileName) = 0;
  virtual void SetPagePlainInputs(bool Value) = 0;
  // "HTMLview is nil" without a viewer.
  virtual void AttachViewer(THtmlView* Viewer) = 0;
};

class TArchetypeHTMLPage : public THTMLPage, public IArchetypedHTMLPage {
 public:
  // The active model is not owned.
  explicit TArchetypeHTMLPage(TQvLocalActiveModel* ActiveModel);
  ~TArchetypeHTMLPage() override;

  void LoadPageText(const std::string& Text) override;
  void ShowArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index) override;
  void PanelCreate(const std::string& Name, const std::string& Type, const std::string& Source,
                   QWidget* Panel) override;
  void LoadPageFile(const std::string& FileName) override;
  void SetPagePlainInputs(bool Value) override { plainInputs_ = Value; }
  void AttachViewer(THtmlView* Viewer) override;

  // The DOM as XML; the controls are made again as the viewer shows it.
  std::string GetContent(int32_t Width, int32_t Height) override;
  void DoAction(IHTMLPageEvent& Event, bool& Handled) override;
  // The image named by the source's text after its first "/" (the form's
  // "images/ADD.png" is the program's image "ADD.png").
  TStreamRef GetImage(const std::string& name) override;

  TXMLDoc& Document() { return dom_; }
  TArchetypeMap& Controls() { return controls_; }
  // What the page tells the user ("Have to read select"); a message box
  // unless replaced.
  std::function<void(const std::string&)> ShowMessage;

 private:
  bool AddEvent(const std::string& Link);

  TQvLocalActiveModel* activeModel_;
  TArchetypeMap controls_{false};
  bool plainInputs_ = false;
  Ref<IArchetypeToHTMLForm> producer_;
  TXMLDoc dom_;
};

}  // namespace qv
