// The archetype XML of one archetype and of its smaller parts: conceptNode,
// uses, description with submission and coded values, presentation.
#include "archetype/adl_xml.h"
#include "archetype/archetype.h"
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

void TArchetype::LoadFromXML(TXMLNode& element) {
  SetUseage(element.GetAttribute("useage"));
  SetPublished(AttrBool(element, "published", false));
  if (TXMLNode* conceptNode = element.FindChild("concept")) {
    SetArchetypeID(ChildText(*conceptNode, "identifier"));
    SetText(ChildText(*conceptNode, "text"));
    SetNameOfCodingSystem(ChildText(*conceptNode, "nameOfCodingSystem"));
  }
  if (TXMLNode* node = element.FindChild("description")) description_->LoadFromXML(*node);
  if (TXMLNode* node = element.FindChild("definition")) definition_->LoadFromXML(*node);
  if (TXMLNode* node = element.FindChild("ontology")) ontology_->LoadFromXML(*node);
  if (TXMLNode* node = element.FindChild("uses")) usesArchetypes_->LoadFromXML(*node);
  if (TXMLNode* node = element.FindChild("presentation")) presentation_->LoadFromXML(*node);
}

void TArchetype::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("archetype");
  node.AddAttribute("useage", GetUseage());
  node.AddAttribute("published", BoolText(GetPublished()));
  TXMLNode& conceptNode = *node.AddChild("concept");
  AddTextChild(conceptNode, "identifier", Trim(GetArchetypeID()));
  AddTextChild(conceptNode, "text", Trim(GetText()));
  AddTextChild(conceptNode, "nameOfCodingSystem", Trim(GetNameOfCodingSystem()));
  RebuildUses();
  usesArchetypes_->SaveToXML(node);
  description_->SaveToXML(node);
  definition_->SaveToXML(node);
  ontology_->SaveToXML(node);
  presentation_->SaveToXML(node);
}

// --- uses

void TUses::LoadFromXML(TXMLNode& element) {
  for (TXMLNode* use : element.Children()->ElementList())
    if (SameText(use->Name(), "use")) Add(NodeText(use));
}

void TUses::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("uses");
  for (const auto& [id, holder] : entries_) AddTextChild(node, "use", id);
}

// --- description

namespace {

// "Draft", "Production", "Retired", "Replaced".
std::string StatusText(TArchetypeStatus status) {
  const size_t i = static_cast<size_t>(status);
  const std::string& name = ArchetypeStatusNames()[i < ArchetypeStatusNames().size() ? i : 0];
  return AsciiUpper(name.substr(2, 1)) + AsciiLower(name.substr(3));
}

TArchetypeStatus StatusFromText(const std::string& text) {
  const std::string name = "as" + text;
  for (size_t i = 0; i < ArchetypeStatusNames().size(); ++i)
    if (SameText(ArchetypeStatusNames()[i], name)) return static_cast<TArchetypeStatus>(i);
  return TArchetypeStatus::asDraft;
}

}  // namespace

void TSubmission::LoadFromXML(TXMLNode& element) {
  SetNameSpaceID(NodeText(element.FindDescendant("namespaceID")));
  SetUniversalID(NodeText(element.FindDescendant("universalID")));
  SetUniversalIDType(NodeText(element.FindDescendant("universalIDType")));
  if (TXMLNode* date = element.FindDescendant("date")) {
    try {
      SetDate(XMLStrToDateTime(NodeText(date)));
    } catch (const EConvertError&) {
      SetDate(Now());
    }
  }
}

void TSubmission::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("submission");
  TXMLNode& organisation = *node.AddChild("organisation");
  AddTextChild(organisation, "namespaceID", GetNameSpaceID());
  AddTextChild(organisation, "universalID", GetUniversalID());
  AddTextChild(organisation, "universalIDType", GetUniversalIDType());
  AddTextChild(node, "date", DateTimeToText(GetDate()));
}

void TCEValue::LoadFromXML(TXMLNode& element) {
  SetIdentifier(element.GetAttribute("identifier"));
  SetText(element.GetAttribute("text"));
  SetNameofCodingSystem(element.GetAttribute("nameOfCodingSystem"));
  SetAlternateIdentifier(element.GetAttribute("alternateIdentifier"));
  SetAlternateText(element.GetAttribute("alternateText"));
  SetNameofAlternateCodingSystem(element.GetAttribute("nameOfAlternateCodingSystem"));
}

void TCEValue::SaveToXML(TXMLNode& element) {
  element.AddAttribute("identifier", GetIdentifier());
  element.AddAttribute("text", GetText());
  element.AddAttribute("nameOfCodingSystem", GetNameofCodingSystem());
  element.AddAttribute("alternateIdentifier", GetAlternateIdentifier());
  element.AddAttribute("alternateText", GetAlternateText());
  element.AddAttribute("nameOfAlternateCodingSystem", GetNameofAlternateCodingSystem());
}

void TDescription::LoadFromXML(TXMLNode& element) {
  if (TXMLNode* author = element.FindChild("author"))
    for (TXMLNode* item : author->Children()->ElementList())
      if (item->Name() == "item") authors_.Add(item->GetAttribute("name") + ":" + item->GetAttribute("email"));
  if (TXMLNode* node = element.FindChild("submission")) submission_->LoadFromXML(*node);
  SetVersion(NodeInteger(element.FindChild("version"), 1));
  SetStatus(StatusFromText(ChildText(element, "status")));
  SetRevision(ChildText(element, "revision"));
  SetDiagnosticServiceSection(ChildText(element, "diagnosticServiceSection"));
  SetLabNumberSuffix(ChildText(element, "labNumberSuffix"));
  SetConfidentialityCode(ChildText(element, "confidentialityCode"));
  for (TXMLNode* node : element.Children()->ElementList()) {
    if (node->Name() != "description") continue;
    const std::string lang = node->HasAttribute("lang") ? node->GetAttribute("lang") : "EN";
    TArchetypeDescription* entry = AddLanguage(lang);
    entry->SetPurpose(ChildText(*node, "purpose"));
    entry->SetUse(ChildText(*node, "use"));
    entry->SetMisuse(ChildText(*node, "misuse"));
  }
  SetRights(ChildText(element, "rights"));
  SetxslVersion(ChildText(element, "xslVersion"));
  keywords_.SetCommaText(ChildText(element, "keyWords"));
  if (TXMLNode* node = element.FindChild("universalServiceID")) universalServiceID_->LoadFromXML(*node);
}

void TDescription::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("description");
  TXMLNode& author = *node.AddChild("author");
  for (const std::string& entry : authors_.Items()) {
    if (entry.empty()) continue;
    TXMLNode* item = author.AddChild("item");
    item->AddAttribute("name", TextBefore(':', entry));
    item->AddAttribute("email", Trim(TextAfter(':', entry)));
  }
  submission_->SaveToXML(node);
  node.AddChild("version")->SetInteger(GetVersion());
  AddTextChild(node, "status", StatusText(GetStatus()));
  AddTextChild(node, "revision", GetRevision());
  AddTextChild(node, "diagnosticServiceSection", GetDiagnosticServiceSection());
  AddTextChild(node, "labNumberSuffix", GetLabNumberSuffix());
  AddTextChild(node, "confidentialityCode", GetConfidentialityCode());
  for (const auto& [lang, entry] : languages_) {
    TXMLNode& language = *node.AddChild("description");
    language.AddAttribute("lang", lang);
    AddTextChild(language, "purpose", entry->GetPurpose());
    AddTextChild(language, "use", entry->GetUse());
    AddTextChild(language, "misuse", entry->GetMisuse());
  }
  AddTextChild(node, "rights", GetRights());
  AddTextChild(node, "xslVersion", GetxslVersion().empty() ? "0.9" : GetxslVersion());
  AddTextChild(node, "keyWords", keywords_.GetCommaText());
  universalServiceID_->SaveToXML(*node.AddChild("universalServiceID"));
}

// --- presentation

void TPresentation::LoadFromXML(TXMLNode& element) {
  css_.SetText(NodeText(element.FindDescendant("css")));
  header_.SetText(NodeText(element.FindDescendant("header")));
  footer_.SetText(NodeText(element.FindDescendant("footer")));
}

void TPresentation::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("presentation");
  AddTextChild(node, "css", css_.GetText());
  AddTextChild(node, "header", header_.GetText());
  AddTextChild(node, "footer", footer_.GetText());
}

}  // namespace qv
