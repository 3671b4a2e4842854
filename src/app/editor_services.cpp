/*
 * Implements the editor's services by forwarding each request to the form, manager or repository
 * that does the work. Methods that open a form hand it a local variable to fill and turn its
 * yes-or-no result into an optional, so a cancelled form yields nothing rather than an empty text.
 * The concrete class keeps no state between calls and is reachable only through
 * CreateEditorServices. The base class bodies near the end serve services objects that leave those
 * methods out: some quietly do nothing, others raise.
 */
#include "app/editor_services.h"

#include <stdexcept>

#include "archetype/archetype_library.h"
#include "app/archetype_preview_form.h"
#include "app/ds_repository.h"
#include "app/template_publication.h"
#include "archetype/adl_strings.h"
#include "archetype/archetype.h"
#include "clinical/ui/enter_lab_order.h"
#include "clinical/ui/register_practice.h"
#include "clinical/ui/ehr_edit_form.h"
#include "forms/archetype_data_model.h"
#include "forms/ui/archetyped_html_form.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "gello/bindings/ocl_model.h"
#include "hl7/hl7_combo.h"
#include "messaging/connection_manager.h"
#include "gello/ide/gello_ide_form.h"
#include "platform/sys_exceptions.h"
#include "processing/ref_handler.h"
#include "terminology/sm_types.h"
#include "terminology/ui/code_list_forms.h"
#include "terminology/ui/snomed_search_form.h"
#include "terminology/ui/value_set_editor.h"

namespace qv {
namespace {

// For a service a services object does not answer.
[[noreturn, maybe_unused]] void NotAvailable(const std::string& what) {
  // The caller's text starts the sentence, so "Practice registration" gives "Practice registration
  // is not available in this build".
  throw std::runtime_error(what + " is not available in this build");
}

class TEditorServices : public IEditorServices {
 public:
  Ref<ISMConcept> PickSnomedConcept(bool restricting) override {
    Ref<ISMConcept> found;
    TfrmSnomedSearch::SearchSnomedConceptWithScopeList(found, restricting);
    return found;
  }
  Ref<ISMConcept> SearchSnomedConcept(int searchMode, const std::string& initialText) override {
    Ref<ISMConcept> found;
    TfrmSnomedSearch::SearchSnomedFindingOrProcedure(searchMode, found, initialText);
    return found;
  }
  std::optional<std::string> EnterLabOrder() override {
    std::string order;
    // The qv:: is needed here and in the similar calls below: inside the class the bare name finds
    // the member, which hides the free function.
    if (!qv::EnterLabOrder(order)) return std::nullopt;
    return order;
  }
  // The request kind is the role of the server a group picks (1: the ORU
  // server for writing); an error acknowledgement raises.
  std::string SendMessage(const std::string& server, int requestKind, const std::string& message) override {
    THL7Combo combo;
    combo.SetMessageText(message);
    // The count comes from the combo's own decoder, so the text must be set first; the check
    // stands ahead of SendTo because a text without segments has nothing to send.
    Assert(combo.GetHL7Decoder().GetSegmentCount() > 0, "No Message!");
    std::string reply;
    // The cast does no range check, so requestKind must already be a valid THL7MessageType value.
    combo.SendTo(static_cast<THL7MessageType>(requestKind), server, reply);
    return reply;
  }
  void VisualizeHL7() override { VisualizeArchetypeHL7(); }
  std::optional<std::string> EditPatientHistory() override {
    std::string text;
    if (!EditEHR(text, nullptr, "REF")) return std::nullopt;
    return text;
  }
  std::optional<std::string> EditReferralHistory(const std::string& referralText) override {
    std::string text;
    // The temporary handler lives until the whole condition is evaluated, so it outlasts the modal
    // edit that works on its REF.
    if (!EditEHRFromREF(CreateREFHandler(referralText)->GetREF(), text)) return std::nullopt;
    return text;
  }
  std::optional<std::string> EditResultHistory(const std::string& resultText) override {
    std::string text;
    if (!EditEHRFromText(resultText, text, "ORU")) return std::nullopt;
    return text;
  }
  bool PreviewAsHTML(const Ref<IArchetypeCollection>& collection, int index) override {
    return ShowArchetypedHTML(collection, index, nullptr);
  }
  void PreviewArchetype(const Ref<IArchetypeCollection>& collection, int index, const Ref<IInterface>& model) override {
    qv::PreviewArchetype(collection, index, Supports<IOCLModel>(model));
  }
  void InstallInLibrary(const Ref<IArchetypeCollection>& collection) override {
    Ref<IQvADLManager> library = GetArchetypeManager();
    // Only the first archetype's identifier is looked up, so the collection must not be empty. If
    // the library holds it at 3, collection 3 is deleted before the new one is added; a negative
    // index means there is nothing to replace.
    const int held = library->IndexOfID(collection->GetArchetype(0)->GetArchetypeID());
    if (held >= 0) library->DeleteCollection(held);
    library->AddCollection(collection, true);
  }
  void PreviewMessage(const std::string& messageText) override { qv::PreviewMessage(messageText); }
  std::optional<std::string> SelectArchetypePath(TArchetype& archetype) override {
    std::string path;
    if (!qv::SelectArchetypePath(archetype, path)) return std::nullopt;
    return path;
  }
  Ref<IInterface> CreateGelloModel(const std::string& messageText) override {
    return Ref<IInterface>(TOCLModel::CreateFromMessage(messageText).get());
  }
  bool EditSnomedCodeList(TADLStrings& list, const std::string& restrictTo, const std::string& holding) override {
    Ref<ISMQuery> query = GetSMCache()->NewQuery();
    // The two restrictions are independent: with both texts given both are applied, and with both
    // empty the query stays as the cache made it.
    if (!restrictTo.empty()) query->SetRootConcept(restrictTo);
    if (!holding.empty()) query->AddChildOf(holding, false);
    return qv::EditSnomedCodeList(query, list);
  }
  bool EditReferenceCodes(TArchetype* archetype, TArchetypeCodes& codes) override {
    return EditReferenceList(archetype, codes);
  }
  std::optional<std::string> EditGelloRule(const std::string& text, const TGelloRuleSite& site) override {
    Ref<IOCLModel> model = Supports<IOCLModel>(site.model);
    // The parameters the data-entry form gives the rule; with HL7 data
    // loaded, the archetype's observation in that data stands for each.
    std::unique_ptr<TFormRuleParameters> form;
    Ref<IOCLSequence> parameters;
    // Parameters stay null unless the whole site is usable. In a collection of 3 archetypes the
    // indexes 0 to 2 pass, while the default -1 does not.
    if (site.collection && site.rule && site.archetypeIndex >= 0 && site.archetypeIndex < site.collection->GetCount()) {
      // The form is declared outside this block so that it lives until the GELLO editor has
      // closed, not just until its parameters are read.
      form = std::make_unique<TFormRuleParameters>(site.collection, site.archetypeIndex, *site.rule);
      parameters = form->Parameters();
      const std::string id = site.collection->GetArchetype(site.archetypeIndex)->GetArchetypeID();
      // Without a model, or when the model has no observation for this identifier, the form's own
      // parameters remain in use.
      if (Ref<IOCLObservation> data = model ? model->FindArchetype(id) : Ref<IOCLObservation>()) {
        Ref<IOCLSequence> fromData = NewOCLSequence();
        // The sequence keeps its length, as the rule may address parameters by position: three
        // parameters become three references to the same observation.
        for (int i = 0; i < parameters->Count(); ++i) fromData->AddElement(Ref<IOCLAny>(data.get()));
        parameters = fromData;
      }
    }
    // The editor works on a copy, so a cancelled edit leaves the caller's text as it was.
    std::string edited = text;
    if (!TfrmGelloIDE::EditEmbeddedGello(edited, model, nullptr, {}, parameters)) return std::nullopt;
    return edited;
  }
  void PublishTemplate(const TTemplatePublication& publication) override {
    Ref<IDSRepository> repository = CreateDSRepository();
    // SendMessage is given only the server name, so the fields must be filled into this
    // repository's own message before it is called.
    FillTemplatePublication(repository->NewPublishMessage(), publication);
    repository->SendMessage("DEFAULT");
  }
  std::vector<std::string> ListRepositoryTemplates() override {
    std::vector<std::string> ids;
    GetArchetypeManager()->GetServerIndex()->ListIDs(ids);
    return ids;
  }
  std::string RepositoryServerName() override { return GetConnectionManager()->GetDefaultServerName(); }
  void DeleteRepositoryTemplate(const std::string& templateID) override {
    CreateDSRepository()->DeleteTemplate(templateID, "DEFAULT");
  }
  std::optional<std::string> RegisterPractice() override {
    std::string text;
    if (!TFRegisterPractice::RegisterPractice(text)) return std::nullopt;
    return text;
  }
  void EditValueSets() override { TfrmValueSetEditor::EditValueSets(); }
};

}  // namespace

bool IEditorServices::PreviewAsHTML(const Ref<IArchetypeCollection>&, int) { return false; }

void IEditorServices::PreviewArchetype(const Ref<IArchetypeCollection>&, int, const Ref<IInterface>&) {}

void IEditorServices::InstallInLibrary(const Ref<IArchetypeCollection>&) {}

void IEditorServices::PreviewMessage(const std::string&) {}
// NotAvailable never returns, which is why this body needs no return value.
std::optional<std::string> IEditorServices::RegisterPractice() { NotAvailable("Practice registration"); }
void IEditorServices::EditValueSets() { NotAvailable("The value set editor"); }
std::optional<std::string> IEditorServices::EditPatientHistory() { return std::nullopt; }
std::optional<std::string> IEditorServices::EditReferralHistory(const std::string&) { return std::nullopt; }
std::optional<std::string> IEditorServices::EditResultHistory(const std::string&) { return std::nullopt; }

// TEditorServices does not override this, so the program's own services use this body too.
std::vector<std::string> IEditorServices::ListTopLevelConcepts() {
  std::vector<std::string> lines;
  qv::ListTopLevelConcepts(lines);
  return lines;
}

std::unique_ptr<IEditorServices> CreateEditorServices() { return std::make_unique<TEditorServices>(); }

}  // namespace qv
