/*
 * Holds an archetype's form as a DOM and puts live edit controls into the panels the viewer makes
 * for it. ShowArchetype or a load call replaces the document; the viewer then calls PanelCreate
 * through the hook set by AttachViewer, and each control made is filed under its archetype link.
 * An ADDEVENT link reaches DoAction, which extends the DOM and asks for a reload. The control map
 * is emptied whenever the document is replaced or its content handed out, as the controls are then
 * made anew.
 */
#include "forms/ui/archetype_html_page.h"

#include <QMessageBox>
#include <atomic>

#include "archetype/archetype.h"
#include "forms/forms_log.h"
#include "forms/ui/html_panels.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"

namespace qv {

// --- control map

TArchetypeMap::~TArchetypeMap() {
  if (owns_) FreeControls();
}

void TArchetypeMap::Add(const std::string& Link, QWidget* Control) {
  if (items_.count(Link)) throw EDuplicateLink("Duplicate link " + Link);
  items_.emplace(Link, Control);
}

void TArchetypeMap::FreeControls() {
  // The entries are QPointers: a control already destroyed along with its panel reads as null
  // here, and deleting null does nothing.
  for (auto& [link, control] : items_) delete control.data();
}

void TArchetypeMap::Clear() {
  if (owns_) FreeControls();
  items_.clear();
}

QWidget* TArchetypeMap::Find(const std::string& Link) const {
  auto it = items_.find(Link);
  // Null stands both for an unknown link and for a control that has since been destroyed.
  return it == items_.end() ? nullptr : it->second.data();
}

// --- page

TArchetypeHTMLPage::TArchetypeHTMLPage(TQvLocalActiveModel* ActiveModel)
    : activeModel_(ActiveModel), producer_(MakeRef<TebArchetypeHtmlProducer>()) {
  ShowMessage = [](const std::string& text) { QMessageBox::information(nullptr, "", ToQString(text)); };
}

TArchetypeHTMLPage::~TArchetypeHTMLPage() = default;

void TArchetypeHTMLPage::LoadPageText(const std::string& Text) {
  controls_.Clear();
  dom_.LoadFromString(Text);
}

void TArchetypeHTMLPage::LoadPageFile(const std::string& FileName) {
  controls_.Clear();
  dom_.LoadFromFile(FileName);
}

void TArchetypeHTMLPage::ShowArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index) {
  controls_.Clear();
  // Passed on here, so a change of the plain inputs setting shows from the next ShowArchetype on.
  producer_->SetPlainInputs(plainInputs_);
  TArchetype* archetype = Collection ? Collection->GetArchetype(Index) : nullptr;
  Assert(archetype != nullptr);
  std::string text;
  producer_->ProduceHTML(*archetype, text);
  dom_.LoadFromString(text);
}

void TArchetypeHTMLPage::AttachViewer(THtmlView* Viewer) {
  Assert(Viewer != nullptr, "HTMLview is nil");
  // The hook captures this page by plain pointer, so the page has to live as long as the viewer
  // may call it.
  Viewer->SetPanelHook([this](const QString& name, const QString& type, const QString& source, QWidget* panel) {
    PanelCreate(FromQString(name), FromQString(type), FromQString(source), panel);
  });
}

void TArchetypeHTMLPage::PanelCreate(const std::string& Name, const std::string& Type, const std::string& Source,
                                     QWidget* Panel) {
  if (!Panel) return;
  if (auto* frame = qobject_cast<QFrame*>(Panel)) {
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
  }
  FormsLog("Panel-AName", Name);
  FormsLog("Panel-AType", Type);
  FormsLog("Panel-SRC", Source);
  // Shared by all pages, so that date controls get distinct object names across them.
  static std::atomic<int> dateCounter{0};
  QWidget* control = nullptr;
  if (Type == "input-date") {
    control = new TQvDateTimeEdit(Panel);
    control->setObjectName(QString("Dynamic_%1").arg(dateCounter++));
  } else if (Type == "input-string") {
    control = new TQvStringEdit(Panel);
  } else if (Type == "input-checkbox") {
    control = new TQvCheckBoxEdit(Panel);
  } else {
    // Panels of other types stay empty and are not filed in the map.
    return;
  }
  try {
    controls_.Add(Source, control);
  } catch (const EDuplicateLink& e) {
    // The viewer lays out the rest of the page all the same.
    FormsLogException(e);
    // The control is already a child of the panel and would stay there unmapped if it were not
    // deleted.
    delete control;
    return;
  }
  control->move(0, 0);
  control->show();
  if (Type == "input-checkbox")
    Panel->setFixedSize(16, 16);
  else
    Panel->setFixedSize(control->size());
}

std::string TArchetypeHTMLPage::GetContent(int32_t, int32_t) {
  // Emptied first, or the controls made for the next showing would meet their own old links as
  // duplicates.
  controls_.Clear();
  return dom_.GetXML();
}

bool TArchetypeHTMLPage::AddEvent(const std::string& Link) {
  // "ADDEVENT[" + link + "]"
  if (Link.size() < 10) return false;
  // The prefix is 9 characters and the closing bracket 1: "ADDEVENT[abc]" has 13, so 3 are taken
  // from position 9, giving "abc".
  std::string archetypeID, id;
  ParseArchetypeLink(Link.substr(9, Link.size() - 10), archetypeID, id);
  TXMLNode* root = dom_.GetRoot();
  TXMLNode* block = nullptr;
  if (!root || !root->FindByID(id, block) || !block) return false;
  TXMLNode* chooser = nullptr;
  if (root->FindByID(id + "-Select", chooser) && chooser) {
    if (ShowMessage) ShowMessage("Have to read select");
    return false;
  }
  TDataItem* item = nullptr;
  // The model is asked for instance 1 of the first event, which serves as the pattern for the one
  // added.
  if (!activeModel_ || !activeModel_->FindDataItem(archetypeID, IDToSubIDPath(id + "-1-1"), item)) return false;
  // Each added event gets the id of its own instance (I-1-n, the path of
  // instance n of the first event), so that the ids and the controls'
  // links of two added events differ.
  const std::string prefix = id + "-1-";
  // Counts the block's direct children: with id "e" and children "e-1-1" and "e-1-2", the new one
  // becomes "e-1-3".
  int32_t instances = 0;
  for (TXMLNode* child : block->Children()->ElementList())
    if (child->GetAttribute("id").rfind(prefix, 0) == 0) ++instances;
  producer_->ProduceExtension(*block, item, prefix + std::to_string(instances + 1));
  return true;
}

TStreamRef TArchetypeHTMLPage::GetImage(const std::string& name) {
  const size_t slash = name.find('/');
  return THTMLPage::GetImage(slash == std::string::npos ? name : name.substr(slash + 1));
}

void TArchetypeHTMLPage::DoAction(IHTMLPageEvent& Event, bool& Handled) {
  // The base page goes first; the link is looked at here only if it was not handled there.
  THTMLPage::DoAction(Event, Handled);
  if (Handled) return;
  const std::string link = Event.LinkText();
  if (link.rfind("ADDEVENT[", 0) != 0) return;
  // The link counts as handled even when nothing could be added; the reload is asked for only when
  // the DOM has grown.
  Handled = true;
  if (AddEvent(link)) Event.SetReload(true);
}

}  // namespace qv
