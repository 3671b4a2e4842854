// The archetype XML of the ontology: the four tables, each written in the
// order of its group column and code, one element per group.
#include <functional>
#include <utility>

#include "archetype/adl_xml.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/archetype_xml_out.h"
#include "archetype/ontology.h"
#include "util/string_utils.h"
#include "xml/xml_node.h"

namespace qv {

using namespace adlxml;

namespace {

// The rows of a cursor in its order, read by column number without moving
// the cursor; texts without a copy.
class TRows {
 public:
  explicit TRows(TMemTable& cursor) : cursor_(cursor), count_(cursor.RecordCount()) {}
  int Count() const { return count_; }
  std::string_view Text(int row, int field) {
    const TMemValue& value = cursor_.RowValue(row, field);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    scratch_ = TMemTable::ValueToText(value);
    return scratch_;
  }

 private:
  TMemTable& cursor_;
  int count_;
  std::string scratch_;
};

// Walks the rows of a cursor in the file's order (a cursor of its own, so
// the grids' cursors stay where they are); a new group element opens
// whenever the group column changes.
template <class Row>
void WriteGrouped(TMemTable& cursor, std::string_view groupField, TArchetypeXMLOut& out, std::string_view groupName,
                  std::string_view groupAttribute, bool firstLine, Row writeRow) {
  TRows rows(cursor);
  const int group = cursor.FieldIndex(groupField);
  bool open = false;
  std::string current;
  for (int row = 0; row < rows.Count(); ++row) {
    const std::string_view raw = rows.Text(row, group);
    const std::string_view value = firstLine ? FirstLineTrimmedView(raw) : raw;
    if (!open || value != current) {
      if (open) out.Close();
      out.Open(groupName);
      out.Attribute(groupAttribute, value);
      open = true;
      current.assign(value);
    }
    writeRow(rows, row, out);
  }
  if (open) out.Close();
}

}  // namespace

void TTermDefinitionManager::SaveXML(TArchetypeXMLOut& out) {
  TMemTable& t = termDefinitions_;
  const int atCode = t.FieldIndex("atCode"), text = t.FieldIndex("Text"), description = t.FieldIndex("Description"),
            provenance = t.FieldIndex("Provenance"), quality = t.FieldIndex("Quality_Control");
  out.Open("termDefinitions");
  WriteGrouped(definitionsInFileOrder_, "Language_Code", out, "termDefinition", "language", true,
               [&](TRows& rows, int row, TArchetypeXMLOut& out) {
                 out.Open("item");
                 out.Attribute("localCode", FirstLineTrimmedView(rows.Text(row, atCode)));
                 // Whole texts as they stand: a description of several lines
                 // keeps them all, one ending in a blank keeps the blank.
                 out.TextElement("text", rows.Text(row, text));
                 out.TextElement("description", rows.Text(row, description));
                 out.TextElement("provenance", rows.Text(row, provenance));
                 out.TextElement("qualityControl", rows.Text(row, quality));
                 out.Close();
               });
  out.Close();
  const int bindingCode = termBindings_.FieldIndex("atCode"), target = termBindings_.FieldIndex("Code");
  out.Open("termBindings");
  WriteGrouped(bindingsInFileOrder_, "Terminology", out, "termBinding", "terminology", true,
               [&](TRows& rows, int row, TArchetypeXMLOut& out) {
                 out.Open("binding");
                 out.Attribute("localCode", FirstLineTrimmedView(rows.Text(row, bindingCode)));
                 out.Attribute("targetCode", FirstLineTrimmedView(rows.Text(row, target)));
                 out.Close();
               });
  out.Close();
}

void TTermDefinitionManager::LoadXML(const TArchetypeXMLIn& ontology) {
  if (const TArchetypeXMLIn* definitions = ontology.FindChild("termDefinitions")) {
    // Every row read brings its code: the next free code need not be
    // found (a sort of the table) for each of them.
    struct TPause {
      TMemTable& table;
      std::function<void(TMemTable&)> saved = std::exchange(table.OnNewRecord, nullptr);
      ~TPause() { table.OnNewRecord = std::move(saved); }
    } pause{termDefinitions_};
    for (const TArchetypeXMLIn& group : definitions->Children()) {
      if (group.Name() != "termDefinition") continue;
      const std::string language = group.GetAttribute("language");
      for (const TArchetypeXMLIn& item : group.Children())
        AddTermDefinition(item.GetAttribute("localCode"), language, ChildUserText(item, "text"),
                          ChildUserText(item, "description"), ChildUserText(item, "qualityControl"),
                          ChildUserText(item, "provenance"));
    }
  }
  if (const TArchetypeXMLIn* bindings = ontology.FindChild("termBindings")) {
    for (const TArchetypeXMLIn& group : bindings->Children()) {
      if (group.Name() != "termBinding") continue;
      std::string terminology = group.GetAttribute("terminology");
      if (terminology == "LOINC") terminology = "LN";
      for (const TArchetypeXMLIn& binding : group.Children()) {
        const std::string code = binding.GetAttribute("localCode");
        const std::string target = binding.GetAttribute("targetCode");
        if (!code.empty() && !target.empty()) AddTermBinding(code, terminology, target, GetTermText(code, "en"));
      }
    }
  }
  termDefinitions_.First();
  termBindings_.First();
}

void TConstraintDefinitionManager::SaveXML(TArchetypeXMLOut& out) {
  TMemTable& t = constraintDefinitions_;
  const int acCode = t.FieldIndex("acCode"), text = t.FieldIndex("Text"), description = t.FieldIndex("Description");
  out.Open("constraintDefinitions");
  WriteGrouped(definitionsInFileOrder_, "Language_Code", out, "constraintDefinition",
               "language", false, [&](TRows& rows, int row, TArchetypeXMLOut& out) {
                 out.Open("item");
                 out.Attribute("localCode", rows.Text(row, acCode));
                 out.TextElement("text", rows.Text(row, text));
                 out.TextElement("description", rows.Text(row, description));
                 out.Close();
               });
  out.Close();
  const int bindingCode = constraintBindings_.FieldIndex("acCode"),
            query = constraintBindings_.FieldIndex("Terminology_Query");
  out.Open("constraintBindings");
  WriteGrouped(bindingsInFileOrder_, "Terminology", out, "constraintBinding", "terminology",
               false, [&](TRows& rows, int row, TArchetypeXMLOut& out) {
                 out.Open("binding");
                 out.Attribute("localCode", rows.Text(row, bindingCode));
                 out.TextElement("constraint", rows.Text(row, query));
                 out.Close();
               });
  out.Close();
}

void TConstraintDefinitionManager::LoadXML(const TArchetypeXMLIn& ontology) {
  if (const TArchetypeXMLIn* definitions = ontology.FindChild("constraintDefinitions")) {
    for (const TArchetypeXMLIn& group : definitions->Children()) {
      if (group.Name() != "constraintDefinition") continue;
      const std::string language = group.GetAttribute("language");
      for (const TArchetypeXMLIn& item : group.Children()) {
        const std::string code = item.GetAttribute("localCode");
        if (!code.empty())
          AddConstraintDefinition(code, language, ChildUserText(item, "text"), ChildUserText(item, "description"));
      }
    }
  }
  if (const TArchetypeXMLIn* bindings = ontology.FindChild("constraintBindings")) {
    for (const TArchetypeXMLIn& group : bindings->Children()) {
      if (group.Name() != "constraintBinding") continue;
      const std::string terminology = group.GetAttribute("terminology");
      for (const TArchetypeXMLIn& binding : group.Children()) {
        const std::string code = binding.GetAttribute("localCode");
        if (binding.Name() == "binding" && !code.empty())
          AddConstraintBinding(code, terminology, ChildUserText(binding, "constraint"));
      }
    }
  }
}

void TOntology::LoadXML(const TArchetypeXMLIn& element) {
  const std::string defaultOntology = element.GetAttribute("defaultOntology");
  SetDefaultOntology(defaultOntology.empty() ? "SNOMED-CT" : defaultOntology);
  terminologyDefinition_->LoadXML(element);
  constraintDefinition_->LoadXML(element);
}

void TOntology::SaveXML(TArchetypeXMLOut& out) {
  out.Open("ontology");
  out.Attribute("defaultOntology", GetDefaultOntology());
  terminologyDefinition_->SaveXML(out);
  constraintDefinition_->SaveXML(out);
  out.Close();
}

}  // namespace qv
