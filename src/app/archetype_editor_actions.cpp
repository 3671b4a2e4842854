// The main form's editing actions: nodes of the tree, local codes and terms,
// reference-section codes through the clipboard, archetypes of the open
// collection, publication and order entry.
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/archetype_editor_form.h"

#include <functional>
#include "app/archetype_tree_model.h"
#include "app/collection_files.h"
#include "app/mem_table_model.h"
#include "app/term_dialogs.h"
#include "app/v3_template_import.h"
#include "adl/cen_adl_losses.h"
#include "archetype/cen_adl_writer.h"
#include "archetype/omx_export.h"
#include "archetype/ui/omx_save_dialog.h"
#include "archetype/adl_strings.h"
#include "archetype/archetype.h"
#include "archetype/archetype_library.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "forms/archetype_html_producer.h"
#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/ce_select_form.h"
#include "util/exception_factory.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// First line of a code list on the clipboard. CopyCodes writes it and PasteCodes demands it, so
// ordinary copied text is not taken for codes.
const char* const kRefSection = "$REFSECTION";

[[noreturn]] void Assertion(const std::string& what) { throw std::logic_error("Assertion failed: " + what); }

// The lines of a text as a list keeps them (CR LF, LF or CR apart).
TArchetypeCodes CodesOfText(const std::string& text) {
  TArchetypeCodes codes;
  codes.SetText(text);
  return codes;
}

}  // namespace

void TfrmArchetypeEdit::SetServices(std::unique_ptr<IEditorServices> services) {
  services_ = services ? std::move(services) : CreateEditorServices();
}

// Takes ownership of the cut node. A node still held from an earlier cut is destroyed by the
// assignment, so only the latest one can be pasted.
void TfrmArchetypeEdit::HoldCutNode(std::unique_ptr<TADLBase> node) {
  cutNode_ = std::move(node);
  UpdateActions();
}

// Brings the inspector and the ontology table into line with the focused node; without one the
// inspector is emptied. It goes by the current object, so an action that moves the focus must do
// so first.
void TfrmArchetypeEdit::ShowFocused() {
  if (TADLBase* o = CurrentObject()) ShowInInspector(o);
  else JvInspector1_->SetObject(nullptr);
  SelectOntologyTable();
}

// Rebuilds the rows from the focused node and keeps the focus on the same object. The object is
// remembered, not the index, because an index need not survive the rebuild; the object is then
// looked up for its new one. When it has no row any more, the current index is left alone.
void TfrmArchetypeEdit::ReinitialiseFocused() {
  const QModelIndex current = VST_->currentIndex();
  TADLBase* focused = CurrentObject();
  treeModel_->Reinitialise(current);
  const QModelIndex again = treeModel_->IndexOf(focused);
  if (again.isValid()) VST_->setCurrentIndex(again);
}

// --- nodes

void TfrmArchetypeEdit::NewChild() {
  TADLBase* o = CurrentObject();
  if (!o) Assertion("no node");
  TADLBase* made = o->CreateChild();
  ReinitialiseFocused();
  ShowFocused();
  RevealNode(made);
  Changed();
}

// Shared core of DeleteNode and CutNode: the callback does the actual removal, this method keeps
// the order around it. The callback gets the row as child number, so the model must list the
// children in the order the parent keeps them. Without a focused node that has a parent it throws
// before touching anything.
void TfrmArchetypeEdit::RemoveFocusedNode(const std::function<void(TADLBase& parent, int row)>& remove,
                                          bool selectPrevious) {
  const QModelIndex current = VST_->currentIndex();
  TADLBase* parent = ParentObject();
  if (!current.isValid() || !parent) Assertion("no node");
  // The inspector lets go first, because the callback may destroy the object it shows.
  JvInspector1_->SetObject(nullptr);
  const QModelIndex parentIndex = current.parent();
  const int row = current.row();
  // The rows go before the objects they show.
  VST_->setCurrentIndex(parentIndex);
  treeModel_->ClearRows(parentIndex);
  remove(*parent, row);
  treeModel_->Reinitialise(parentIndex);
  const int left = treeModel_->rowCount(parentIndex);
  QModelIndex next = parentIndex;
  if (selectPrevious) {
    // The node before the cut one, or its parent when it was the first.
    if (row > 0) next = treeModel_->index(row - 1, 0, parentIndex);
  } else if (left > 0) {
    // The node that moved up into the gap, or the last one left. Of three rows, deleting row 0
    // selects the new row 0; deleting row 2 leaves two, and min(2, 1) selects row 1. With none
    // left the parent stays selected.
    next = treeModel_->index(std::min(row, left - 1), 0, parentIndex);
  }
  VST_->setCurrentIndex(next);
  ShowFocused();
  Changed();
}

void TfrmArchetypeEdit::DeleteNode() {
  TADLBase* o = CurrentObject();
  if (!o) Assertion("no node");
  if (!ConfirmDelete(*o)) return;
  RemoveFocusedNode([](TADLBase& parent, int row) { parent.DeleteChild(row); }, false);
}

void TfrmArchetypeEdit::CutNode() {
  RemoveFocusedNode(
      [this](TADLBase& parent, int row) {
        // ExtractChild hands the node over instead of destroying it; HoldCutNode keeps it until
        // PasteNode takes it or another cut replaces it.
        std::unique_ptr<TADLBase> cut = parent.ExtractChild(row);
        if (!cut) Assertion("nothing cut");
        HoldCutNode(std::move(cut));
      },
      true);
}

// Moves the held node into the focused group. The node itself goes in, not a copy, so one cut
// serves one paste.
void TfrmArchetypeEdit::PasteNode() {
  auto* group = dynamic_cast<TDataGroup*>(CurrentObject());
  if (!group) Assertion("Paste needs a data group");
  if (!cutNode_) Assertion("nothing to paste");
  auto* item = dynamic_cast<TDataItem*>(cutNode_.get());
  if (!item) Assertion("the cut node is no data item");
  // Released only after the checks have passed, so a refused paste keeps the cut node. The next
  // line wraps the same object again under its narrower type, which a unique_ptr to the base
  // cannot become by itself.
  cutNode_.release();
  TDataItem* pasted = group->AddItem(std::unique_ptr<TDataItem>(item));
  ReinitialiseFocused();
  VST_->expand(VST_->currentIndex());
  ShowFocused();
  RevealNode(pasted);
  Changed();
}

void TfrmArchetypeEdit::AddElement() { AddItemNode(false); }
void TfrmArchetypeEdit::AddGroup() { AddItemNode(true); }

// Adds an element or a group below the focused node. For a definition the item goes into its root
// group, for a data group into the group itself. A definition without a root group fails the same
// assertion as a node of the wrong kind.
void TfrmArchetypeEdit::AddItemNode(bool group) {
  TADLBase* o = CurrentObject();
  TDataGroup* target = nullptr;
  if (auto* definition = dynamic_cast<TDefinition*>(o)) target = definition->GetRootGroup();
  else target = dynamic_cast<TDataGroup*>(o);
  if (!target) Assertion("Add needs a definition or a data group");
  TDataItem* added = group ? target->AddItem(CreateDataGroup(*o)) : target->AddItem(CreateDataElement(*o));
  ReinitialiseFocused();
  ShowFocused();
  RevealNode(added);
  Changed();
}

// --- local codes and terms

void TfrmArchetypeEdit::AssignLocalCode() {
  auto* item = dynamic_cast<TDataItem*>(CurrentObject());
  TArchetype* a = CurrentArchetype();
  if (!item || !a) Assertion("no data item");
  Ref<IHL7CEList> codes = MakeRef<TCEDecoder>();
  a->GetOntology()->ExportCodes(codes, 0);
  Ref<IHL7CE> chosen;
  if (!SelectCodedValue(codes, chosen)) return;
  item->SetLocalCode(chosen->GetIdentifier());
  treeModel_->Reinitialise(VST_->currentIndex());
  ShowFocused();
  Changed();
}

void TfrmArchetypeEdit::AddSnomedTerm() {
  auto* item = dynamic_cast<TDataItem*>(CurrentObject());
  if (!item || !item->GetArchetype()) Assertion("no data item");
  Ref<ISMConcept> chosen = services_->PickSnomedConcept(true);
  if (!chosen) return;
  // The concept goes into the archetype's terminology definition first, and the item stores only
  // the code that returns. AddLocalTerm works the same way with a typed description.
  const std::string code = item->GetArchetype()->GetOntology()->GetTerminologyDefinition()->AddSnomedTerm(chosen);
  item->SetLocalCode(code);
  treeModel_->Reinitialise(VST_->currentIndex());
  ShowFocused();
  Changed();
}

void TfrmArchetypeEdit::AddLocalTerm() {
  auto* item = dynamic_cast<TDataItem*>(CurrentObject());
  if (!item || !item->GetArchetype()) Assertion("no data item");
  const std::optional<std::string> text = prompt_->InputQuery("Add local term", "Description", "");
  if (!text) return;
  const std::string code = item->GetArchetype()->GetOntology()->GetTerminologyDefinition()->AddLocalTerm(*text);
  item->SetLocalCode(code);
  treeModel_->Reinitialise(VST_->currentIndex());
  ShowFocused();
  Changed();
}

void TfrmArchetypeEdit::AddRegion() {
  auto* group = dynamic_cast<TDataGroup*>(CurrentObject());
  if (!group) Assertion("no data group");
  Ref<ISMConcept> chosen = services_->SearchSnomedConcept(2, "");
  if (!chosen) return;
  // A region is kept as one line, the concept ID and its text joined by an equals sign: ID 123
  // with the text Arm gives 123=Arm.
  group->GetRegions().Add(chosen->GetConceptID() + "=" + chosen->GetText());
  ShowFocused();
  Changed();
}

// --- reference-section codes through the clipboard

void TfrmArchetypeEdit::CopyCodes() {
  auto* section = dynamic_cast<TReferenceSectionData*>(CurrentObject());
  if (!section) Assertion("no reference section");
  const TArchetypeCodes& choices = section->GetChoices();
  if (choices.Empty()) {
    prompt_->Message(TPromptKind::pkInformation, "No codes to copy");
    return;
  }
  // A list's text: every line ends with CR LF, the last one too.
  std::string text = std::string(kRefSection) + "\r\n";
  for (int i = 0; i < choices.Count(); ++i) text += choices.Get(i) + "\r\n";
  QGuiApplication::clipboard()->setText(ToQString(text));
}

// Replaces the section's choices with the codes on the clipboard. The whole body is inside the try
// block, so a std::exception, the assertion for a missing section included, ends in the message
// below and does not reach the caller.
void TfrmArchetypeEdit::PasteCodes() {
  try {
    auto* section = dynamic_cast<TReferenceSectionData*>(CurrentObject());
    if (!section) Assertion("no reference section");
    TArchetypeCodes codes = CodesOfText(FromQString(QGuiApplication::clipboard()->text()));
    if (codes.Count() <= 2 || codes.Get(0) != kRefSection) return;
    codes.Delete(0);
    section->SetChoicesText(codes.GetText());
    ShowFocused();
    treeModel_->Reinitialise(VST_->currentIndex());
    Changed();
  } catch (const std::exception& e) {
    // A failure to write the log is swallowed, so the user still gets the message.
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
    }
    prompt_->Message(TPromptKind::pkInformation, "No valid code list found");
  }
}

// --- archetypes of the open collection

Ref<IArchetypeCollection> TfrmArchetypeEdit::LoadForAdding(const std::string& fileName) {
  // Lower case makes .ADL and .Xml acceptable too. Another extension is reported to the user and
  // gives a null reference, which both callers take as nothing to add.
  const std::string ext = AsciiLower(fs::path(fileName).extension().string());
  if (ext == ".adl") return files_->LoadAdl(fileName);
  if (ext == ".xml") return files_->LoadXml(fileName);
  prompt_->Message(TPromptKind::pkWarning, "File needs to be of type \"adl\" or \"xml\"");
  return {};
}

void TfrmArchetypeEdit::AddArchetype() {
  if (!prompt_->AskYesNo(TPromptKind::pkWarning, "This will replace current Archetypes - Continue")) return;
  const std::optional<std::string> chosen = prompt_->OpenFileName({"Open Archetype", OpenFilter(), "xml", ""});
  if (!chosen) return;
  Ref<IInterface> busy = HourglassCursor();
  // Read before anything is emptied: a file that cannot be read leaves the
  // open archetypes as they were.
  Ref<IArchetypeCollection> loaded = LoadForAdding(*chosen);
  JvInspector1_->SetObject(nullptr);
  if (loaded) {
    // The tree lets go of the collection before Clear removes the archetypes its rows stand for.
    treeModel_->SetCollection({});
    if (collection_) collection_->Clear();
    else collection_ = MakeRef<TArchetypeCollection>();
    for (int i = 0; i < loaded->GetCount(); ++i) CopyArchetypeToCollection(*loaded->GetArchetype(i), *collection_);
  }
  RefreshTree();
  Changed();
}

void TfrmArchetypeEdit::AddArchetypesFromFile() {
  const std::optional<std::string> chosen = prompt_->OpenFileName({"Open Archetype", OpenFilter(), "xml", ""});
  if (!chosen) return;
  JvInspector1_->SetObject(nullptr);
  if (!collection_) collection_ = MakeRef<TArchetypeCollection>();
  Ref<IInterface> busy = HourglassCursor();
  Ref<IArchetypeCollection> loaded = LoadForAdding(*chosen);
  if (loaded) {
    for (int i = 0; i < loaded->GetCount(); ++i) CopyArchetypeToCollection(*loaded->GetArchetype(i), *collection_);
  }
  RefreshTree();
  Changed();
}

void TfrmArchetypeEdit::DeleteArchetype() {
  auto* a = dynamic_cast<TArchetype*>(CurrentObject());
  if (!a || !collection_) Assertion("no archetype");
  if (!ConfirmDelete(*a)) return;
  // Inspector, ontology table and tree let go of the archetype before Remove, since each may still
  // point into it. RefreshTree then shows what is left.
  JvInspector1_->SetObject(nullptr);
  ontologyModel_->SetTable(nullptr);
  treeModel_->SetCollection({});
  collection_->Remove(a);
  RefreshTree();
  Changed();
}

void TfrmArchetypeEdit::SaveToOnlineRepository() {
  JvInspector1_->SetObject(nullptr);
  if (!collection_) return;
  // The publication needs exactly one published archetype. The loop stops at a second one, and a
  // null pointer after it means there was none; in both cases nothing is sent.
  TArchetype* published = nullptr;
  for (int i = 0; i < collection_->GetCount(); ++i) {
    TArchetype* a = collection_->GetArchetype(i);
    if (!a->GetPublished()) continue;
    if (published) {
      prompt_->Message(TPromptKind::pkError, "Only one Archetype can be Published");
      return;
    }
    published = a;
  }
  if (!published) {
    prompt_->Message(TPromptKind::pkError, "One Archetype must have Published Status");
    return;
  }
  TDescription* d = published->GetDescription();
  TTemplatePublication p;
  p.archetypeID = published->GetArchetypeID();
  p.version = std::to_string(d->GetVersion());
  p.revision = d->GetRevision();
  if (TCEValue* service = d->GetUniversalServiceID()) p.universalServiceID = service->AsCE();
  p.hd = d->GetSubmission()->GetHD();
  const size_t status = static_cast<size_t>(d->GetStatus());
  const std::vector<std::string>& names = ArchetypeStatusNames();
  // Status names lose their first two characters and go out in upper case, so a name abFinal would
  // give FINAL. A status outside the name table gives DRAFT; a negative one does too, since the
  // cast to size_t makes it a huge number.
  p.status = AsciiUpper(status < names.size() ? names[status].substr(2) : std::string("Draft"));
  // The XML covers the whole collection, so the unpublished archetypes travel along with the
  // published one.
  p.xml = collection_->GetXML();
  p.displayText = published->GetDisplayText();
  if (TArchetypeDescription* english = d->FindLanguage("en")) p.purpose = english->GetPurpose();
  for (int i = 0; i < d->GetKeywords().Count(); ++i) p.keywords.push_back(d->GetKeywords().Get(i));
  {
    Ref<IInterface> busy = HourglassCursor();
    services_->PublishTemplate(p);
  }
  JvInspector1_->SetObject(nullptr);
}

void TfrmArchetypeEdit::DeleteTemplateFromRepository() {
  // Without a default server there is nothing to ask about.
  const std::string server = services_->RepositoryServerName();
  if (server.empty()) {
    prompt_->Message(TPromptKind::pkError, "No default server defined!");
    return;
  }
  std::vector<std::string> ids = services_->ListRepositoryTemplates();
  // Sorted before the question, because the picked number is a position in this order.
  std::sort(ids.begin(), ids.end());
  const std::optional<int> picked = prompt_->Pick("Select Archetype to Delete", ids);
  if (!picked) return;
  const std::string& id = ids.at(static_cast<size_t>(*picked));
  // The server keeps no copy: No is the default.
  if (!prompt_->AskYesNoDefaultNo(TPromptKind::pkWarning,
                                  "Delete Archetype named \"" + id + "\" from server \"" + server + "\""))
    return;
  Ref<IInterface> busy = HourglassCursor();
  services_->DeleteRepositoryTemplate(id);
}

void TfrmArchetypeEdit::EnterLabOrder() {
  const std::optional<std::string> order = services_->EnterLabOrder();
  if (!order) return;
  prompt_->Message(TPromptKind::pkInformation, *order);
  const std::string reply = services_->SendMessage("DEFAULT", 1, *order);
  // The reply is checked like every other send: a refusal is never taken
  // for success.
  if (!THL7ComboBase::IsAckOK(reply)) {
    // Only the first line of the reply is shown. HL7 segments end with CR, so for an HL7 reply
    // this is its first segment; without a line end find_first_of gives npos and substr returns
    // the whole text. An empty first line is reported as no reply.
    std::string first = reply.substr(0, reply.find_first_of("\r\n"));
    prompt_->Message(TPromptKind::pkError,
                     "The order was not accepted by the server: " + (first.empty() ? std::string("no reply") : first));
  }
}

// --- forms of other subsystems

void TfrmArchetypeEdit::VisualizeHL7() { services_->VisualizeHL7(); }

void TfrmArchetypeEdit::EditEHR() {
  if (const std::optional<std::string> text = services_->EditPatientHistory())
    prompt_->Message(TPromptKind::pkInformation, *text);
}

namespace {

// A message file chosen in the dialog, its history edited; the message
// written is shown.
template <class Edit>
void EditHistoryFile(IEditorPrompt& prompt, const TFileDialogSpec& dialog, Edit edit) {
  const std::optional<std::string> chosen = prompt.OpenFileName(dialog);
  if (!chosen) return;
  if (const std::optional<std::string> text = edit(ReadCollectionFile(*chosen)))
    prompt.Message(TPromptKind::pkInformation, *text);
}

}  // namespace

void TfrmArchetypeEdit::ReloadEHR() {
  EditHistoryFile(*prompt_, {"Open Referral", "REF Message (*.ref);;HL7 Files (*.hl7)", "ref", ""},
                  [this](const std::string& text) { return services_->EditReferralHistory(text); });
}

void TfrmArchetypeEdit::ReloadORU() {
  EditHistoryFile(*prompt_, {"Open Result", "ORU Messages (*.oru);;HL7 Files (*.hl7)", "oru", ""},
                  [this](const std::string& text) { return services_->EditResultHistory(text); });
}

void TfrmArchetypeEdit::SelectArchetypePath() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  const std::optional<std::string> path = services_->SelectArchetypePath(*a);
  if (!path) return;
  prompt_->Message(TPromptKind::pkInformation, "Selected Archetype Path is: " + *path);
  QGuiApplication::clipboard()->setText(ToQString(*path));
}

void TfrmArchetypeEdit::LoadHL7File() {
  if (collection_ && collection_->GetCount() > 0) services_->InstallInLibrary(collection_);
  const std::optional<std::string> chosen = prompt_->OpenFileName(
      {"Open HL7 Message", "ORU Messages (*.oru);;HL7 Files (*.hl7);;REF Message (*.ref)", "oru", ""});
  if (!chosen) return;
  services_->PreviewMessage(ReadCollectionFile(*chosen));
}

void TfrmArchetypeEdit::LoadGelloModelData() {
  const std::optional<std::string> chosen = prompt_->OpenFileName(
      {"Open HL7 Message", "ORU Messages (*.oru);;HL7 Files (*.hl7);;REF Message (*.ref)", "oru", ""});
  if (!chosen) return;
  SetModel(services_->CreateGelloModel(ReadCollectionFile(*chosen)));
}

// --- exchange

void TfrmArchetypeEdit::ExportAsADL() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  const std::optional<std::string> chosen =
      prompt_->SaveFileName({"Save as CEN ADL", "CEN ADL (*.adl)", "adl", ""});
  if (!chosen) return;
  // With an error code, exists does not throw: a path it cannot examine counts as absent, the
  // question is skipped and the export goes on. The other save actions with an overwrite question
  // do the same.
  std::error_code ec;
  if (fs::exists(*chosen, ec) && !prompt_->AskYesNo(TPromptKind::pkWarning, "File exists - overwrite?")) return;
  // Asked before the writer runs, so declining leaves an existing file as it was.
  if (!AcceptLosses("A CEN ADL export", CENADLLosses(*a))) return;
  Ref<IInterface> busy = HourglassCursor();
  CreateCENADLWriter()->WriteToFile(a, *chosen);
}

void TfrmArchetypeEdit::CreateHTMLVersion() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  const std::optional<std::string> chosen =
      prompt_->SaveFileName({"Create HTML Version", "HTML (*.html)", "html", ""});
  if (!chosen) return;
  std::error_code ec;
  if (fs::exists(*chosen, ec) && !prompt_->AskYesNo(TPromptKind::pkWarning, "File exists - overwrite?")) return;
  Ref<IInterface> busy = HourglassCursor();
  std::string html;
  MakeRef<TebArchetypeHtmlProducer>()->ProduceHTML(*a, html);
  StringToFile(*chosen, html);
}

void TfrmArchetypeEdit::Preview() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  services_->PreviewArchetype(collection_, collection_->IndexOfArchetype(a), model_);
}

void TfrmArchetypeEdit::PreviewAsHTML() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  services_->PreviewAsHTML(collection_, collection_->IndexOfArchetype(a));
}

void TfrmArchetypeEdit::SaveAsOrderableItem() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  Ref<TOMXParams> params = MakeRef<TOMXParams>();
  if (!ShowOMXSaveDialog(params, this)) return;
  // Built before the file is chosen, so a refused archetype asks nothing more.
  TOMXCombo combo;
  ExportArchetypeAsOMX(combo, *a, params);
  const std::optional<std::string> chosen =
      prompt_->SaveFileName({"Save as Orderable Item", "HL7 master file (*.mfn)", "mfn", ""});
  if (!chosen) return;
  std::error_code ec;
  if (fs::exists(*chosen, ec) && !prompt_->AskYesNo(TPromptKind::pkWarning, "File exists - overwrite?")) return;
  combo.SaveToFile(*chosen);
}

void TfrmArchetypeEdit::ImportV3Template() {
  const std::optional<std::string> chosen = prompt_->OpenFileName({"Open V3 Template", "V3 Template (*.xml)", "xml", ""});
  if (!chosen) return;
  Ref<IInterface> busy = HourglassCursor();
  Ref<TebV3TemplateImporter> importer(new TebV3TemplateImporter);
  // Loaded before the inspector, collection or tree is touched, so an unreadable template changes
  // nothing in the form.
  importer->LoadTemplate(*chosen);
  JvInspector1_->SetObject(nullptr);
  // A new collection gets no digest: closing asks.
  if (!collection_) collection_ = MakeRef<TArchetypeCollection>();
  // The tree is detached while the importer adds to the collection, so that its rows do not refer
  // to content in change.
  treeModel_->SetCollection({});
  try {
    importer->ImportTemplate(collection_);
  } catch (...) {
    // A failed import must not leave the tree detached: it is built again from the collection as
    // it stands, then the exception goes on to the caller.
    RefreshTree();
    throw;
  }
  RefreshTree();
  Changed();
}

// --- ontology dialogs

void TfrmArchetypeEdit::EditTerms() {
  TArchetype* a = CurrentArchetype();
  if (!a) return;
  a->GetOntology()->GetTerminologyDefinition()->GetTermDefinitions().SetIndexFieldNames("atCode");
  {
    // The inner scope destroys the dialog before the form's own table is selected and refreshed,
    // so the two do not work on the rows at the same time. EditConstraints follows the same
    // pattern.
    TfrmTermDefinitions dialog(services_->ListTopLevelConcepts(), Store(), this);
    dialog.SetArchetype(a);
    dialog.exec();
  }
  // The dialog may have ordered the rows anew.
  SelectOntologyTable();
  ontologyModel_->Refresh();
  Changed();
}

void TfrmArchetypeEdit::EditConstraints() {
  TArchetype* a = CurrentArchetype();
  if (!a) Assertion("no archetype");
  {
    TfrmTermConstraints dialog(Store(), this);
    dialog.SetArchetype(a);
    dialog.exec();
  }
  // The dialog may have ordered the rows anew.
  SelectOntologyTable();
  ontologyModel_->Refresh();
  Changed();
}

// --- printing

int TfrmArchetypeEdit::PrintTree(QPrinter& printer) {
  // Prints the tree as it is expanded on screen and returns the number of rows drawn. Sizes follow
  // the tree's font as measured on the printer, which is why the metrics come from the painter and
  // not from the view.
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("The tree could not be printed: the printer cannot be used");
  painter.setFont(VST_->font());
  const QRect page = painter.viewport();
  const QFontMetrics metrics = painter.fontMetrics();
  // With a font height of 20 a line takes 25, an icon 20 and a level of depth 30. A row at depth 2
  // has its icon at x = 60 and its text at 60 + 20 + 10 = 90.
  const int line = metrics.height() * 5 / 4;
  const int icon = metrics.height();
  const int indent = icon * 3 / 2;
  int y = 0, rows = 0;
  // indexBelow walks the rows in view order and passes over the children of collapsed nodes, so a
  // branch prints only when it is expanded. The walk starts at the first top-level row, wherever
  // the view is scrolled.
  for (QModelIndex i = treeModel_->index(0, 0); i.isValid(); i = VST_->indexBelow(i)) {
    // A row that ends exactly at the page's edge still fits. With height 100 and lines of 25, rows
    // start at 0, 25, 50 and 75, and the fifth goes to a new page.
    if (y + line > page.height()) {
      printer.newPage();
      y = 0;
    }
    int depth = 0;
    for (QModelIndex up = i.parent(); up.isValid(); up = up.parent()) ++depth;
    const int x = depth * indent;
    const QIcon picture = qvariant_cast<QIcon>(i.data(Qt::DecorationRole));
    if (!picture.isNull()) picture.paint(&painter, QRect(x, y, icon, icon));
    painter.drawText(QRect(x + icon + icon / 2, y, page.width() - x - icon, line), Qt::AlignLeft | Qt::AlignTop,
                     i.data().toString());
    y += line;
    ++rows;
  }
  painter.end();
  return rows;
}

void TfrmArchetypeEdit::PrintTreeOnDefaultPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw std::runtime_error("The tree could not be printed: there is no default printer");
  QPrinter printer(info);
  PrintTree(printer);
}

void TfrmArchetypeEdit::ImportOpenEHRADL() {
  const std::optional<std::string> folder = prompt_->SelectFolder("Import OpenEHR ADL");
  if (!folder) return;
  Ref<IInterface> busy = HourglassCursor();
  // Into the library only: the open collection stays as it is.
  const TFolderImport result = GetArchetypeManager()->ImportADLFolder(*folder, nullptr);
  // Released by hand, so that the wait cursor is gone before the result message opens.
  busy = nullptr;
  std::string text = std::to_string(result.imported) + (result.imported == 1 ? " archetype" : " archetypes") +
                     " imported from " + *folder;
  if (result.refused == 0) {
    prompt_->Message(TPromptKind::pkInformation, text);
    return;
  }
  // With 3 imported and 1 refused the text reads 3 archetypes imported, then 1 file refused with
  // the name and reason of the first refusal. It is a warning when something was imported and an
  // error when nothing was.
  text += "\n" + std::to_string(result.refused) + (result.refused == 1 ? " file" : " files") +
          " refused; the first, \"" + fs::path(result.firstRefused).filename().string() + "\": " + result.firstReason +
          ADLVersionNote(result.firstRefused);
  prompt_->Message(result.imported == 0 ? TPromptKind::pkError : TPromptKind::pkWarning, text);
}

void TfrmArchetypeEdit::OpenFromCache() {
  Ref<IQvADLManager> library = GetArchetypeManager();
  std::vector<std::string> ids;
  // The position picked in this list is passed straight to CollectionOfArchetype, so the IDs must
  // stay in the library's order and must not be sorted the way the repository list is.
  library->ListArchetypeIDs(ids);
  if (ids.empty()) return;
  const std::optional<int> picked = prompt_->Pick("Select Archetype", ids);
  if (!picked) return;
  // A copy: editing it leaves the library as it is. The file name stays.
  Ref<IArchetypeCollection> chosen = library->CollectionOfArchetype(*picked);
  // The discard question comes last, so a cancelled pick or a missing collection does not bother
  // the user with it.
  if (!chosen || !ConfirmDiscard()) return;
  const std::string fileName = currentFileName_;
  SetCollection(chosen);
  currentFileName_ = fileName;
  UpdateTitle();
}

void TfrmArchetypeEdit::AddExistingArchetype() {
  Ref<IQvADLManager> library = GetArchetypeManager();
  std::vector<std::string> ids;
  library->ListArchetypeIDs(ids);
  if (ids.empty()) return;
  const std::optional<int> picked = prompt_->Pick("Select Archetype to add", ids);
  if (!picked) return;
  Ref<IArchetypeCollection> holder = library->CollectionOfArchetype(*picked);
  TArchetype* found = nullptr;
  // The library's collection may hold several archetypes, so the picked one is found by its ID. A
  // null holder skips the loop and fails the assertion below.
  for (int i = 0; holder && i < holder->GetCount() && !found; ++i)
    if (holder->GetArchetype(i)->GetArchetypeID() == ids[static_cast<size_t>(*picked)]) found = holder->GetArchetype(i);
  if (!found) Assertion("the library's collection does not hold " + ids[static_cast<size_t>(*picked)]);
  // The addition alone is no change; edits made before it still are.
  const bool editedBefore = IsModified();
  const std::string digest = savedDigest_;
  Ref<IArchetypeCollection> target = collection_ ? collection_ : Ref<IArchetypeCollection>(MakeRef<TArchetypeCollection>());
  CopyArchetypeToCollection(*found, *target);
  SetCollection(target);
  // Restores the digest taken before SetCollection and sets the flag, so that earlier edits still
  // count as unsaved.
  if (editedBefore) {
    savedDigest_ = digest;
    editedSinceDigest_ = true;
    UpdateTitle();
  }
}

void TfrmArchetypeEdit::SaveArchetypeIndex() {
  const std::optional<std::string> chosen =
      prompt_->SaveFileName({"Save Archetype Index", "XML File (*.xml)", "xml", ""});
  if (!chosen) return;
  // Building the index is inside the try block as well, so a failure there is reported in the same
  // way as a failed write.
  try {
    WriteFileSafely(*chosen, GetArchetypeManager()->GetIndexXML());
  } catch (const std::exception& e) {
    prompt_->Message(TPromptKind::pkError, std::string("File save failed: ") + e.what());
  }
}

}  // namespace qv
