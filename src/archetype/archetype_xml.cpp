// The archetype XML of one archetype and of its smaller parts: conceptNode,
// uses, description with submission and coded values, presentation.
#include "archetype/adl_xml.h"
#include "archetype/archetype.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "hl7/hl7_datetime.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "xml/xml_node.h"

namespace qv {

using namespace adlxml;

// --- archetype

void TArchetype::LoadXML(const TArchetypeXMLIn& element) {
  // Useage and published are always set, published to false when the attribute is missing. The
  // concept fields and the five parts below are touched only when their element is present, so
  // loading into an archetype already filled keeps what the XML leaves out.
  SetUseage(element.GetAttribute("useage"));
  SetPublished(AttrBool(element, "published", false));
  if (const TArchetypeXMLIn* conceptNode = element.FindChild("concept")) {
    SetArchetypeID(ChildText(*conceptNode, "identifier"));
    SetText(ChildUserText(*conceptNode, "text"));
    SetNameOfCodingSystem(ChildText(*conceptNode, "nameOfCodingSystem"));
  }
  if (const TArchetypeXMLIn* node = element.FindChild("description")) description_->LoadXML(*node);
  if (const TArchetypeXMLIn* node = element.FindChild("definition")) definition_->LoadXML(*node);
  if (const TArchetypeXMLIn* node = element.FindChild("ontology")) ontology_->LoadXML(*node);
  if (const TArchetypeXMLIn* node = element.FindChild("uses")) usesArchetypes_->LoadXML(*node);
  if (const TArchetypeXMLIn* node = element.FindChild("presentation")) presentation_->LoadXML(*node);
}

void TArchetype::SaveXML(TArchetypeXMLOut& out) {
  out.Open("archetype");
  out.Attribute("useage", GetUseage());
  out.Attribute("published", BoolText(GetPublished()));
  out.Open("concept");
  // Identifier and coding system are trimmed on the way out; the text is written as it stands.
  out.TextElement("identifier", Trim(GetArchetypeID()));
  out.TextElement("text", GetText());
  out.TextElement("nameOfCodingSystem", Trim(GetNameOfCodingSystem()));
  out.Close();
  // The list of used archetypes is derived, so it is rebuilt just before it is written. Without
  // this step the file would carry the list as last loaded or built, not one matching the present
  // definition.
  RebuildUses();
  usesArchetypes_->SaveXML(out);
  description_->SaveXML(out);
  definition_->SaveXML(out);
  ontology_->SaveXML(out);
  presentation_->SaveXML(out);
  out.Close();
}

// --- uses

void TUses::LoadXML(const TArchetypeXMLIn& element) {
  // Adds to the entries already there; nothing is cleared first. Children with other names are
  // skipped.
  for (const TArchetypeXMLIn& use : element.Children())
    if (SameText(use.Name(), "use")) Add(NodeText(&use));
}

void TUses::SaveXML(TArchetypeXMLOut& out) {
  out.Open("uses");
  // Only the key of each entry is written; the holder stays in memory.
  for (const auto& [id, holder] : entries_) out.TextElement("use", id);
  out.Close();
}

// --- description

namespace {

// "Draft", "Production", "Retired", "Replaced".
std::string StatusText(TArchetypeStatus status) {
  // A status outside the name table falls back to the first name rather than reading past the end.
  // The names carry a two-letter prefix: for "asDraft", substr(2, 1) gives "D" and substr(3) gives
  // "raft", together "Draft".
  const size_t i = static_cast<size_t>(status);
  const std::string& name = ArchetypeStatusNames()[i < ArchetypeStatusNames().size() ? i : 0];
  return AsciiUpper(name.substr(2, 1)) + AsciiLower(name.substr(3));
}

TArchetypeStatus StatusFromText(const std::string& text) {
  // Puts back the prefix that StatusText cuts off, so "Retired" is looked up as "asRetired". The
  // index found is cast to the enum, so the name table must keep the order of the enum. Text that
  // matches no name, empty text included, gives asDraft.
  const std::string name = "as" + text;
  for (size_t i = 0; i < ArchetypeStatusNames().size(); ++i)
    if (SameText(ArchetypeStatusNames()[i], name)) return static_cast<TArchetypeStatus>(i);
  return TArchetypeStatus::asDraft;
}

}  // namespace

void TSubmission::LoadXML(const TArchetypeXMLIn& element) {
  // The three IDs sit one level down, inside organisation, hence the search through descendants
  // instead of direct children. Each is set whether or not its element is found.
  SetNameSpaceID(NodeText(element.FindDescendant("namespaceID")));
  SetUniversalID(NodeText(element.FindDescendant("universalID")));
  SetUniversalIDType(NodeText(element.FindDescendant("universalIDType")));
  if (const TArchetypeXMLIn* date = element.FindDescendant("date")) {
    // A date that cannot be converted becomes the current time, so one bad date does not stop the
    // load. With no date element at all the date stays as it was.
    try {
      SetDate(XMLStrToDateTime(NodeText(date)));
    } catch (const EConvertError&) {
      SetDate(Now());
    }
  }
}

void TSubmission::SaveXML(TArchetypeXMLOut& out) {
  out.Open("submission");
  out.Open("organisation");
  out.TextElement("namespaceID", GetNameSpaceID());
  out.TextElement("universalID", GetUniversalID());
  out.TextElement("universalIDType", GetUniversalIDType());
  // Closes organisation, so that date becomes its sibling inside submission.
  out.Close();
  out.TextElement("date", DateTimeToText(GetDate()));
  out.Close();
}

void TCEValue::LoadXML(const TArchetypeXMLIn& element) {
  SetIdentifier(element.GetAttribute("identifier"));
  SetText(element.GetAttribute("text"));
  SetNameofCodingSystem(element.GetAttribute("nameOfCodingSystem"));
  SetAlternateIdentifier(element.GetAttribute("alternateIdentifier"));
  SetAlternateText(element.GetAttribute("alternateText"));
  SetNameofAlternateCodingSystem(element.GetAttribute("nameOfAlternateCodingSystem"));
}

void TCEValue::SaveXML(TArchetypeXMLOut& out) {
  // Writes attributes only and opens no element: the caller must have just opened one, before any
  // text or child goes into it, and must close it afterwards.
  out.Attribute("identifier", GetIdentifier());
  out.Attribute("text", GetText());
  out.Attribute("nameOfCodingSystem", GetNameofCodingSystem());
  out.Attribute("alternateIdentifier", GetAlternateIdentifier());
  out.Attribute("alternateText", GetAlternateText());
  out.Attribute("nameOfAlternateCodingSystem", GetNameofAlternateCodingSystem());
}

void TDescription::LoadXML(const TArchetypeXMLIn& element) {
  if (const TArchetypeXMLIn* author = element.FindChild("author"))
    for (const TArchetypeXMLIn& item : author->Children())
      if (item.Name() == "item") authors_.Add(item.GetAttribute("name") + ":" + item.GetAttribute("email"));
  if (const TArchetypeXMLIn* node = element.FindChild("submission")) submission_->LoadXML(*node);
  // 1 is the version used when none can be read.
  SetVersion(NodeInteger(element.FindChild("version"), 1));
  SetStatus(StatusFromText(ChildText(element, "status")));
  SetRevision(ChildText(element, "revision"));
  SetDiagnosticServiceSection(ChildText(element, "diagnosticServiceSection"));
  SetLabNumberSuffix(ChildText(element, "labNumberSuffix"));
  SetConfidentialityCode(ChildText(element, "confidentialityCode"));
  // The texts for each language are in nested elements that are also called description, one per
  // language. Only direct children are looked at.
  for (const TArchetypeXMLIn& node : element.Children()) {
    if (node.Name() != "description") continue;
    // A missing lang attribute means English. One that is present but empty is kept as an empty
    // language, since the test is for presence, not content.
    const std::string lang = node.HasAttribute("lang") ? node.GetAttribute("lang") : "EN";
    TArchetypeDescription* entry = AddLanguage(lang);
    entry->SetPurpose(ChildUserText(node, "purpose"));
    entry->SetUse(ChildUserText(node, "use"));
    entry->SetMisuse(ChildUserText(node, "misuse"));
  }
  SetRights(ChildUserText(element, "rights"));
  SetxslVersion(ChildText(element, "xslVersion"));
  keywords_.SetCommaText(ChildText(element, "keyWords"));
  if (const TArchetypeXMLIn* node = element.FindChild("universalServiceID")) universalServiceID_->LoadXML(*node);
}

void TDescription::SaveXML(TArchetypeXMLOut& out) {
  out.Open("description");
  out.Open("author");
  for (const std::string& entry : authors_.Items()) {
    // An empty line in the author list would otherwise become an item with no name and no email.
    if (entry.empty()) continue;
    out.Open("item");
    out.Attribute("name", TextBefore(':', entry));
    // Blanks after the colon are dropped, so "name: mail" is written as "name" and "mail".
    out.Attribute("email", Trim(TextAfter(':', entry)));
    out.Close();
  }
  out.Close();
  submission_->SaveXML(out);
  out.IntegerElement("version", GetVersion());
  out.TextElement("status", StatusText(GetStatus()));
  out.TextElement("revision", GetRevision());
  out.TextElement("diagnosticServiceSection", GetDiagnosticServiceSection());
  out.TextElement("labNumberSuffix", GetLabNumberSuffix());
  out.TextElement("confidentialityCode", GetConfidentialityCode());
  // One nested description for each language, with the language as its attribute, in the form
  // LoadXML walks through.
  for (const auto& [lang, entry] : languages_) {
    out.Open("description");
    out.Attribute("lang", lang);
    out.TextElement("purpose", entry->GetPurpose());
    out.TextElement("use", entry->GetUse());
    out.TextElement("misuse", entry->GetMisuse());
    out.Close();
  }
  out.TextElement("rights", GetRights());
  // An empty version is written as "0.9", so an archetype saved without one holds "0.9" after it
  // is read back, no longer an empty string.
  out.TextElement("xslVersion", GetxslVersion().empty() ? "0.9" : GetxslVersion());
  // The whole keyword list goes into one element as comma text; LoadXML takes it apart with
  // SetCommaText, so both sides must keep the same form.
  out.TextElement("keyWords", keywords_.GetCommaText());
  // The element is opened and closed here because the coded value writes nothing but its
  // attributes.
  out.Open("universalServiceID");
  universalServiceID_->SaveXML(out);
  out.Close();
  out.Close();
}

// --- presentation

void TPresentation::LoadXML(const TArchetypeXMLIn& element) {
  // All three texts are replaced on every load, even where the element is absent, unlike the parts
  // of the archetype that are left alone when missing.
  css_.SetText(NodeText(element.FindDescendant("css")));
  header_.SetText(NodeText(element.FindDescendant("header")));
  footer_.SetText(NodeText(element.FindDescendant("footer")));
}

void TPresentation::SaveXML(TArchetypeXMLOut& out) {
  out.Open("presentation");
  out.TextElement("css", css_.GetText());
  out.TextElement("header", header_.GetText());
  out.TextElement("footer", footer_.GetText());
  out.Close();
}

}  // namespace qv
