/*
 * Turns a loaded V3 template into an archetype inside a given collection. A template has to be
 * loaded first; ImportTemplate then runs Build, which fills the description from the metadata,
 * adds one ENTRY group and walks the features of the model. Associations recurse and mostly add
 * items, while attribute features set codes and match types on the current item. The target
 * collection, the archetype in work, the code flag and the nesting depth are members shared by
 * these steps. A failure removes the archetype and passes the exception on.
 */
#include "app/v3_template_import.h"

#include <charconv>
#include <stdexcept>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "framework/framework.h"
#include "framework/local_now.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Swallows logging errors, which ImportTemplate relies on: it calls this in its catch block before
// the clean-up, and a second exception there would skip the clean-up and hide the first.
void Diagnostic(std::string_view Caption, std::string_view Text) {
  try {
    GetFramework()->GetLog()->LogMessage(4, Caption, Text);
  } catch (const std::exception&) {
    // Without a log the diagnostic lines are simply not written.
  }
}

std::string Attr(const TXMLNode& Node, std::string_view Name) { return Node.GetAttribute(Name); }

// Compares the attribute name as written, prefix included, and the value exactly. Every other
// feature is handled as an attribute feature.
bool IsAssociation(const TXMLNode& Feature) { return Attr(Feature, "xsi:type") == "Association"; }

// Looks at direct children only and answers them in document order; a node without children gives
// an empty list.
std::vector<TXMLNode*> ChildElements(const TXMLNode& Node, std::string_view Local) {
  std::vector<TXMLNode*> Result;
  if (Node.Children() == nullptr) return Result;
  for (TXMLNode* E : Node.Children()->ElementList())
    if (XMLLocalName(E->Name()) == Local) Result.push_back(E);
  return Result;
}

TXMLNode* FirstChildElement(const TXMLNode& Node, std::string_view Local) {
  const auto List = ChildElements(Node, Local);
  return List.empty() ? nullptr : List.front();
}

// A decimal integer, or the default when the text is none.
int32_t IntOr(const std::string& Text, int32_t Default) {
  int32_t Value = 0;
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
  // The whole text has to be a number in range: "3" gives 3, while "", "3x" and "+3" give the
  // default. Nothing is raised, unlike with GetIntAttr.
  return (Text.empty() || Ec != std::errc() || Ptr != End) ? Default : Value;
}

TArchetypeStatus StatusOf(const std::string& Publication) {
  if (Publication == "PRODUCTION") return TArchetypeStatus::asProduction;
  if (Publication == "SUPERSEDED") return TArchetypeStatus::asReplaced;
  if (Publication == "WITHDRAWN" || Publication == "NOT_FOR_USE") return TArchetypeStatus::asRetired;
  // Unknown, empty or differently cased text counts as a draft.
  return TArchetypeStatus::asDraft;
}

TcADLMatchType MatchTypeOfV3DataType(const std::string& DataType) {
  if (DataType == "CO") return TcADLMatchType::mtOrdinalChoice;
  if (DataType == "PQ") return TcADLMatchType::mtQuantity;
  return TcADLMatchType::mtAny;
}

// True when an association feature of the target leads on to a further
// outbound relationship: the target then becomes a group.
bool TargetHasGroupContent(const TXMLNode& Target) {
  for (TXMLNode* Feature : ChildElements(Target, "feature")) {
    if (!IsAssociation(*Feature)) continue;
    for (TXMLNode* Inner : ChildElements(*Feature, "feature"))
      if (IsAssociation(*Inner) && Attr(*Inner, "rimName") == "outboundRelationship") return true;
  }
  return false;
}

void LogAttributes(const TXMLNode& Feature) {
  Diagnostic("Attributes for: ", "Attribute Feature");
  const TXMLAttributeList* List = Feature.Attributes();
  // The null test is part of the loop condition, so a feature without an attribute list logs just
  // the caption.
  for (int32_t I = 0; List != nullptr && I < List->Count(); ++I)
    Diagnostic(List->Item(I)->Name, List->Item(I)->GetValue());
}

}  // namespace

void TebV3TemplateImporter::UseTemplate(TXMLTemplate Found) {
  // An unset result, from a document with another root element, leaves the template held before in
  // place.
  if (Found) Template = std::move(Found);
}

void TebV3TemplateImporter::LoadTemplate(const std::filesystem::path& FileName) {
  UseTemplate(LoadTemplateDocument(FileName));
}

void TebV3TemplateImporter::LoadTemplateFromString(std::string_view Text) {
  UseTemplate(LoadTemplateDocumentFromString(Text));
}

TXMLTemplate TebV3TemplateImporter::GetTemplate() {
  if (!Template) throw std::runtime_error("no template assigned");
  return Template;
}

std::string TebV3TemplateImporter::NextCode() {
  // The first code is fixed and does not come from the terminology; later calls ask the ontology
  // for the next local code.
  if (!FirstCodeGiven) {
    FirstCodeGiven = true;
    return "at0000";
  }
  return Archetype->GetOntology()->GetTerminologyDefinition()->NextLocalCode();
}

TArchetype* TebV3TemplateImporter::ImportTemplate(const Ref<IArchetypeCollection>& Target) {
  Collection = Target;
  // Kept so that a failed run can put the flag back, and a retry starts with the same code as this
  // one did.
  const bool CodeGivenBefore = FirstCodeGiven;
  // Cleared first: in the catch block a non-null pointer then means that this run created an
  // archetype that has to be removed.
  Archetype = nullptr;
  try {
    if (!Template) throw std::runtime_error("No Template assigned");
    return Build();
  } catch (const std::exception& E) {
    Diagnostic("V3 template import failed", E.what());
    // Nothing half-built stays behind: the collection is as it was.
    if (Archetype != nullptr && Collection) Collection->Remove(Archetype);
    Archetype = nullptr;
    FirstCodeGiven = CodeGivenBefore;
    throw;
  }
}

TArchetype* TebV3TemplateImporter::Build() {
  const TXMLIdentifier Id = Template.GetId();
  // Root "1.2.3" with extension "7" gives "1.2.3:7".
  const std::string ArchetypeID = Id.GetRoot() + ":" + Id.GetExtension();
  Archetype = Collection->NewArchetype(ArchetypeID);
  Archetype->SetArchetypeID(ArchetypeID);

  TDescription* Description = Archetype->GetDescription();
  Description->SetStatus(StatusOf(Template.GetPublicationStatus()));

  const std::string Version = Template.GetVersion();
  const size_t Dot = Version.find('.');
  const std::string Major = Dot == std::string::npos ? Version : Version.substr(0, Dot);
  std::string Minor = Dot == std::string::npos ? std::string() : Version.substr(Dot + 1);
  // Drops leading zeros from all that follows the first dot. "2.05.1" gives version 2 and revision
  // "5.1"; "1.00" and "1" both give an empty revision.
  Minor.erase(0, Minor.find_first_not_of('0') == std::string::npos ? Minor.size() : Minor.find_first_not_of('0'));
  Description->SetVersion(IntOr(Major, 0));
  Description->SetRevision(Minor);

  TArchetypeDescription* English = Description->GetEnglishDescription();
  English->SetUse(Template.GetDescription());
  English->SetPurpose(Template.GetIntention());
  English->SetMisuse(Template.GetCautionPoints());
  Description->GetUniversalServiceID()->SetText(Template.GetName());
  Description->GetSubmission()->SetDate(
      XMLDateTimeToDateTimeDef(Template.GetPublicationStatusChangeDate(), LocalNow()));

  auto Entry = std::make_unique<TDataGroup>(Collection.get(), Archetype);
  // AddItem takes over the group, so Entry is empty from here on and the returned pointer has to
  // be used.
  TDataItem* EntryGroup = Archetype->GetDefinition()->GetRootGroup()->AddItem(std::move(Entry));
  EntryGroup->SetOpenEHRName("ENTRY");

  // The view is a temporary, but the reference stays valid because Template keeps the document
  // alive.
  TXMLNode& Model = *Template.GetModel().Node();
  const std::string ModelName = Attr(Model, "name");
  Description->GetSubmission()->SetNameSpaceID(Template.GetPublisher().GetName());

  const TXMLRevisionList Revisions = Template.GetRevision();
  for (int32_t R = 0; R < Revisions.Count(); ++R) {
    const TXMLRevision Revision = Revisions.GetItem(R);
    // Without this, the index Count() - 1 below would be -1 and raise, and a revision without
    // authors would end the import.
    if (Revision.Count() == 0) continue;
    // Takes the last author listed in a revision, so authors A and B yield B alone.
    const TXMLNameAndContact Author = Revision.GetItem(Revision.Count() - 1);
    Description->GetAuthors().Add(Author.GetName() + ":" + Author.GetEmail());
  }

  for (TXMLNode* Feature : ChildElements(Model, "feature")) {
    if (IsAssociation(*Feature)) ImportAssociation(EntryGroup, *Feature);
    else ImportAttributeFeature(EntryGroup, *Feature, ModelName);
  }
  return Archetype;
}

// Acts on two feature names, "code" and "value"; others are just logged. TermText is the name of
// the enclosing model or target and becomes the text of the term.
void TebV3TemplateImporter::ImportAttributeFeature(TDataItem* Item, TXMLNode& Feature, const std::string& TermText) {
  LogAttributes(Feature);
  const std::string Name = Attr(Feature, "name");
  Diagnostic("safe name", Name);
  if (Name == "code") {
    const std::string Code = NextCode();
    TTermDefinitionManager* Terms = Archetype->GetOntology()->GetTerminologyDefinition();
    // The term is defined and the code set on the item even when the vocabulary gives no code;
    // just the binding is left out then.
    Terms->AddTermDefinition(Code, "en", TermText, TermText, "", "");
    const TXMLNode* Vocabulary = FirstChildElement(Feature, "vocabulary");
    const std::string CodeValue = Vocabulary ? Attr(*Vocabulary, "code") : std::string();
    // A binding needs a code to bind to: one without would be written and
    // dropped again when the file is read.
    if (!CodeValue.empty()) Terms->AddTermBinding(Code, Archetype->GetArchetypeID(), CodeValue, TermText);
    Item->SetLocalCode(Code);
  } else if (Name == "value") {
    // Only a data element takes a match type. For a group the value is logged and the import goes
    // on.
    if (auto* Element = dynamic_cast<TDataElement*>(Item)) {
      Element->SetADLMatchType(MatchTypeOfV3DataType(Attr(Feature, "datatype")));
    } else {
      Diagnostic("V3 template import", "We have to handle these values on Clusters");
    }
  }
}

void TebV3TemplateImporter::ImportAssociation(TDataItem* Parent, TXMLNode& Feature) {
  // Each level is a nested call: a hostile document must not exhaust the stack.
  if (AssociationDepth >= kMaxAssociationDepth)
    throw std::runtime_error("The template nests associations deeper than " + std::to_string(kMaxAssociationDepth) +
                             " levels");
  // Counts the level down on every way out, exceptions included. The counter is a member, so a
  // level left behind would shrink the limit for the next import.
  struct TDepth {
    int& D;
    explicit TDepth(int& Depth) : D(Depth) { ++D; }
    ~TDepth() { --D; }
  } Depth(AssociationDepth);
  TXMLNode* Target = FirstChildElement(Feature, "target");
  const std::string Relationship = Attr(Feature, "rimName");
  if (Target == nullptr)
    throw std::runtime_error("The association \"" + Relationship + "\" of the template has no target");
  const std::string TermText = Attr(*Target, "name");

  // A relationship named "target" adds no item: the features below it are applied to the parent
  // itself. Other relationships need a group as parent and add one item to it.
  TDataItem* Current = Parent;
  if (Relationship != "target") {
    auto* Group = dynamic_cast<TDataGroup*>(Parent);
    if (Group == nullptr)
      throw std::runtime_error("The association \"" + TermText + "\" cannot be placed below the data element \"" +
                               Parent->GetV3OutboundRelationShip() + "\": only a group holds further items");
    std::unique_ptr<TDataItem> Item;
    // Decided before the children are read, because an element cannot take further items later: a
    // nested association that needs a place below one raises the error above.
    if (TargetHasGroupContent(*Target)) Item = std::make_unique<TDataGroup>(Collection.get(), Archetype);
    else Item = std::make_unique<TDataElement>(Collection.get(), Archetype);
    Item->SetV3OutboundRelationShip(TermText);
    // Both bounds fall back to 1 when the attribute is absent or not a number, so a feature with
    // just min "0" gets 0 to 1.
    Item->SetOccurrencesHigh(IntOr(Attr(Feature, "max"), 1));
    Item->SetOccurrencesLow(IntOr(Attr(Feature, "min"), 1));
    Current = Group->AddItem(std::move(Item));
  }

  for (TXMLNode* Child : ChildElements(*Target, "feature")) {
    // Children go below the new item, or below the parent when none was added, and take their term
    // text from this target.
    if (IsAssociation(*Child)) ImportAssociation(Current, *Child);
    else ImportAttributeFeature(Current, *Child, TermText);
  }
}

Ref<IebV3TemplateImporter> CreateV3TemplateImporter() { return Ref<IebV3TemplateImporter>(new TebV3TemplateImporter); }

}  // namespace qv
