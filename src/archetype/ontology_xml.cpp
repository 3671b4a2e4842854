// The archetype XML of the ontology: the four tables, each written in the
// order of its group column and code, one element per group.
#include <functional>
#include <utility>

#include "archetype/adl_xml.h"
#include "archetype/ontology.h"
#include "util/string_utils.h"
#include "xml/xml_node.h"

namespace qv {

using namespace adlxml;

namespace {

// Walks the rows in the order given, on a cursor of their own so the grids'
// cursors stay where they are; a new group element opens whenever the
// group column changes.
template <class Row>
void WriteGrouped(TMemTable& table, std::string_view order, std::string_view groupField, TXMLNode& holder,
                  std::string_view groupName, std::string_view groupAttribute, bool firstLine, Row writeRow) {
  TMemTable cursor;
  cursor.CloneCursor(table);
  cursor.SetFiltered(false);
  cursor.SetIndexFieldNames(order);
  TXMLNode* group = nullptr;
  std::string current;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) {
    const std::string raw = cursor.AsString(groupField);
    const std::string value = firstLine ? FirstLineTrimmed(raw) : raw;
    if (!group || value != current) {
      group = holder.AddChild(groupName);
      group->AddAttribute(groupAttribute, value);
      current = value;
    }
    writeRow(cursor, *group);
  }
}

const std::vector<TXMLNode*>& Kids(TXMLNode& node) { return node.Children()->ElementList(); }

}  // namespace

void TTermDefinitionManager::SaveToXML(TXMLNode& ontology) {
  TXMLNode& definitions = *ontology.AddChild("termDefinitions");
  WriteGrouped(termDefinitions_, "Language_Code;atCode", "Language_Code", definitions, "termDefinition", "language",
               true, [](TMemTable& row, TXMLNode& group) {
                 TXMLNode& item = *group.AddChild("item");
                 item.AddAttribute("localCode", FirstLineTrimmed(row.AsString("atCode")));
                 // Whole texts: a description of several lines keeps them all.
                 AddTextChild(item, "text", Trim(row.AsString("Text")));
                 AddTextChild(item, "description", Trim(row.AsString("Description")));
                 AddTextChild(item, "provenance", Trim(row.AsString("Provenance")));
                 AddTextChild(item, "qualityControl", Trim(row.AsString("Quality_Control")));
               });
  TXMLNode& bindings = *ontology.AddChild("termBindings");
  WriteGrouped(termBindings_, "Terminology;atCode", "Terminology", bindings, "termBinding", "terminology", true,
               [](TMemTable& row, TXMLNode& group) {
                 TXMLNode& binding = *group.AddChild("binding");
                 binding.AddAttribute("localCode", FirstLineTrimmed(row.AsString("atCode")));
                 binding.AddAttribute("targetCode", FirstLineTrimmed(row.AsString("Code")));
               });
}

void TTermDefinitionManager::LoadFromXML(TXMLNode& ontology) {
  if (TXMLNode* definitions = ontology.FindChild("termDefinitions")) {
    // Every row read brings its code: the next free code need not be
    // found (a sort of the table) for each of them.
    struct TPause {
      TMemTable& table;
      std::function<void(TMemTable&)> saved = std::exchange(table.OnNewRecord, nullptr);
      ~TPause() { table.OnNewRecord = std::move(saved); }
    } pause{termDefinitions_};
    for (TXMLNode* group : Kids(*definitions)) {
      if (group->Name() != "termDefinition") continue;
      const std::string language = group->GetAttribute("language");
      for (TXMLNode* item : Kids(*group))
        AddTermDefinition(item->GetAttribute("localCode"), language, ChildText(*item, "text"),
                          ChildText(*item, "description"), ChildText(*item, "qualityControl"),
                          ChildText(*item, "provenance"));
    }
  }
  if (TXMLNode* bindings = ontology.FindChild("termBindings")) {
    for (TXMLNode* group : Kids(*bindings)) {
      if (group->Name() != "termBinding") continue;
      std::string terminology = group->GetAttribute("terminology");
      if (terminology == "LOINC") terminology = "LN";
      for (TXMLNode* binding : Kids(*group)) {
        const std::string code = binding->GetAttribute("localCode");
        const std::string target = binding->GetAttribute("targetCode");
        if (!code.empty() && !target.empty()) AddTermBinding(code, terminology, target, GetTermText(code, "en"));
      }
    }
  }
  termDefinitions_.First();
  termBindings_.First();
}

void TConstraintDefinitionManager::SaveToXML(TXMLNode& ontology) {
  TXMLNode& definitions = *ontology.AddChild("constraintDefinitions");
  WriteGrouped(constraintDefinitions_, "Language_Code;acCode", "Language_Code", definitions, "constraintDefinition",
               "language", false, [](TMemTable& row, TXMLNode& group) {
                 TXMLNode& item = *group.AddChild("item");
                 item.AddAttribute("localCode", row.AsString("acCode"));
                 AddTextChild(item, "text", row.AsString("Text"));
                 AddTextChild(item, "description", row.AsString("Description"));
               });
  TXMLNode& bindings = *ontology.AddChild("constraintBindings");
  WriteGrouped(constraintBindings_, "Terminology;acCode", "Terminology", bindings, "constraintBinding", "terminology",
               false, [](TMemTable& row, TXMLNode& group) {
                 TXMLNode& binding = *group.AddChild("binding");
                 binding.AddAttribute("localCode", row.AsString("acCode"));
                 AddTextChild(binding, "constraint", row.AsString("Terminology_Query"));
               });
}

void TConstraintDefinitionManager::LoadFromXML(TXMLNode& ontology) {
  if (TXMLNode* definitions = ontology.FindChild("constraintDefinitions")) {
    for (TXMLNode* group : Kids(*definitions)) {
      if (group->Name() != "constraintDefinition") continue;
      const std::string language = group->GetAttribute("language");
      for (TXMLNode* item : Kids(*group)) {
        const std::string code = item->GetAttribute("localCode");
        if (!code.empty())
          AddConstraintDefinition(code, language, ChildText(*item, "text"), ChildText(*item, "description"));
      }
    }
  }
  if (TXMLNode* bindings = ontology.FindChild("constraintBindings")) {
    for (TXMLNode* group : Kids(*bindings)) {
      if (group->Name() != "constraintBinding") continue;
      const std::string terminology = group->GetAttribute("terminology");
      for (TXMLNode* binding : Kids(*group)) {
        const std::string code = binding->GetAttribute("localCode");
        if (binding->Name() == "binding" && !code.empty())
          AddConstraintBinding(code, terminology, ChildText(*binding, "constraint"));
      }
    }
  }
}

void TOntology::LoadFromXML(TXMLNode& element) {
  const std::string defaultOntology = element.GetAttribute("defaultOntology");
  SetDefaultOntology(defaultOntology.empty() ? "SNOMED-CT" : defaultOntology);
  terminologyDefinition_->LoadFromXML(element);
  constraintDefinition_->LoadFromXML(element);
}

void TOntology::SaveToXML(TXMLNode& parent) {
  TXMLNode& node = *parent.AddChild("ontology");
  node.AddAttribute("defaultOntology", GetDefaultOntology());
  terminologyDefinition_->SaveToXML(node);
  constraintDefinition_->SaveToXML(node);
}

}  // namespace qv
