// What the editor's actions need of subsystems that stand above or beside
// this program's libraries: the SNOMED CT search forms of the terminology
// services, the laboratory order entry of the clinical records, the
// messaging client's send, and the online template repository. Each comes
// through this one small interface, so that the editor's tests can answer
// for the services they do not exercise.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archetype/archetype_collection.h"
#include "archetype/terminology_link.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class IArchetypeCollection;
class TADLStrings;
class TArchetype;
class TArchetypeCodes;
class TConstraint;

// The template-publication message's ZDS fields as the editor fills them
// from the one Published archetype.
struct TTemplatePublication {
  std::string archetypeID;             // ZDS-1
  std::string kind = "TEMPLATE";       // ZDS-2
  std::string version;                 // ZDS-3, the description's Version as decimal text
  std::string revision;                // ZDS-4
  Ref<IHL7CE> universalServiceID;      // ZDS-5
  Ref<IHL7HD> hd;                      // ZDS-6, the submission's HD
  std::string status;                  // ZDS-8: "DRAFT", "PRODUCTION", "RETIRED" or "REPLACED"
  std::string xml;                     // ZDS-9: the whole collection, sent as Base64 "TX" "XML" data
  std::string displayText;             // ZDS-10
  std::string purpose;                 // ZDS-11, of the English description
  std::vector<std::string> keywords;   // ZDS-13, one repetition each
};

// Where a rule being edited stands: the archetype of the open collection
// whose node holds it, and the HL7 data loaded for GELLO (Load Gello Model
// Data), if any. Without a collection the rule runs without parameters.
struct TGelloRuleSite {
  Ref<IArchetypeCollection> collection;
  int archetypeIndex = -1;
  const TConstraint* rule = nullptr;
  Ref<IInterface> model;
};

class IEditorServices {
 public:
  virtual ~IEditorServices() = default;
  // The SNOMED CT search form "Search for a Snomed Code" (restricting: the
  // user picks the hierarchy to search from a list); null when cancelled.
  virtual Ref<ISMConcept> PickSnomedConcept(bool restricting) = 0;
  // The search form in a search mode (0 findings or procedures, 1
  // procedures, 2 findings), starting from a text; null when cancelled.
  virtual Ref<ISMConcept> SearchSnomedConcept(int searchMode, const std::string& initialText) = 0;
  // The laboratory order-entry form "Select Items to Order" without a
  // patient: the order message text on OK, nothing otherwise.
  virtual std::optional<std::string> EnterLabOrder() = 0;
  // Sends a message to a server configuration ("DEFAULT") as a request of
  // the kind given and answers the reply text.
  virtual std::string SendMessage(const std::string& server, int requestKind, const std::string& message) = 0;
  // The archetyped-message visualiser form "Visualize Archetype", modal.
  virtual void VisualizeHL7() = 0;
  // The patient-history editor "EHR Editor" modal: a new history as a
  // referral, a referral's or a result's history edited again (a text that
  // is no such message raises); the message written on OK. Without the
  // clinical forms nothing shows.
  virtual std::optional<std::string> EditPatientHistory();
  virtual std::optional<std::string> EditReferralHistory(const std::string& referralText);
  virtual std::optional<std::string> EditResultHistory(const std::string& resultText);
  // The archetype path chooser over the archetype: the chosen path on OK.
  virtual std::optional<std::string> SelectArchetypePath(TArchetype& archetype) = 0;
  // The archetype of that index as a live HTML form ("Preview as HTML"),
  // modal: true on OK. Without the forms nothing shows.
  virtual bool PreviewAsHTML(const Ref<IArchetypeCollection>& collection, int index);
  // The archetype of that index as the data-entry form "Preview Archetype",
  // its rules run against the model (a GELLO Model, or none); modal.
  // Without the forms nothing shows.
  virtual void PreviewArchetype(const Ref<IArchetypeCollection>& collection, int index, const Ref<IInterface>& model);
  // The collection takes the place, in the archetype library, of the one
  // that holds its first archetype, written to the library's cache; so a
  // message previewed next shows the archetypes as edited. Nothing without
  // the library.
  virtual void InstallInLibrary(const Ref<IArchetypeCollection>& collection);
  // The archetyped data of an HL7 message in "Preview Archetype"; modal.
  virtual void PreviewMessage(const std::string& messageText);
  // A GELLO model made from an HL7 message text (the form keeps it).
  virtual Ref<IInterface> CreateGelloModel(const std::string& messageText) = 0;
  // The SNOMED CT code list editor "Snomed-CT codes" over a list of
  // "conceptID=text" entries, its query restricted to the top-level concept
  // or holding the concept given; edits the list in place, true on OK.
  virtual bool EditSnomedCodeList(TADLStrings& list, const std::string& restrictTo, const std::string& holding) = 0;
  // The reference list editor "Selected codes or restraints".
  virtual bool EditReferenceCodes(TArchetype* archetype, TArchetypeCodes& codes) = 0;
  // The GELLO editor "Quorvane Gello" on a rule's text, run as the
  // data-entry form runs the rule where it stands: the edited text on OK.
  virtual std::optional<std::string> EditGelloRule(const std::string& text, const TGelloRuleSite& site) = 0;
  // The SNOMED CT top-level concepts, one "name=conceptID" line each, from
  // Attribute to Navigational (the term dialog's hierarchy choices).
  virtual std::vector<std::string> ListTopLevelConcepts();
  // Builds the repository's publication message with these fields and sends
  // it to the server configuration "DEFAULT"; an error reply raises.
  virtual void PublishTemplate(const TTemplatePublication& publication) = 0;
  // The archetype identifiers of the repository's template index.
  virtual std::vector<std::string> ListRepositoryTemplates() = 0;
  // The name of the server (or group) "DEFAULT" stands for.
  virtual std::string RepositoryServerName() = 0;
  // Deletes the template from the repository on "DEFAULT"; an error reply
  // raises.
  virtual void DeleteRepositoryTemplate(const std::string& templateID) = 0;
  // The practice registration form "Register Practice" for a new request:
  // the request's text on OK, nothing otherwise. A services object of a
  // test that does not answer it raises that it is not available.
  virtual std::optional<std::string> RegisterPractice();
  // "Edit Value Sets", the site's value sets; likewise.
  virtual void EditValueSets();
};

// The program's services: the terminology forms search and edit the code
// lists, the clinical records' "Select Items to Order" opens without a
// patient, the GELLO IDE edits a rule, a message's model is made from its
// text, a message goes through THL7Combo (the messaging client's connection
// manager), the repository is TDSRepository with the archetype library's
// server index, the registration is the clinical forms' TFRegisterPractice,
// the history editor their TfrmEHREdit and the value sets the terminology
// forms' editor.
std::unique_ptr<IEditorServices> CreateEditorServices();

}  // namespace qv
