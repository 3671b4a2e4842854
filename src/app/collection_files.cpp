#include "app/collection_files.h"

#include <stdexcept>

#include "archetype/archetype.h"
#include "archetype/ontology.h"
#include "util/encoders.h"
#include "util/mem_table.h"

namespace qv {
namespace {

[[noreturn]] void NotAvailable(const std::string& what, const std::string& fileName) {
  throw std::runtime_error(what + " is not available in this build: " + fileName);
}

void AppendObject(std::string& out, const TObject* obj, int depth) {
  const TPropertyTable* table = obj ? PropertiesOf(*obj) : nullptr;
  if (!table || depth > 32) return;
  for (const TPropertyInfo* p : table->All()) {
    if (p->type == TPropType::ptObject) {
      out += p->name + "{";
      AppendObject(out, p->child ? p->child(const_cast<TObject&>(*obj)) : nullptr, depth + 1);
      out += "}";
    } else if (p->get) {
      out += p->name + "=" + PropValueToText(*p, p->get(*obj)) + "\n";
    }
  }
}

void AppendTable(std::string& out, const TMemTable& table) {
  for (int r = 0; r < table.RecordCount(); ++r) {
    for (int f = 0; f < table.FieldCount(); ++f) out += TMemTable::ValueToText(table.RowValue(r, f)) + "\t";
    out += "\n";
  }
}

void AppendNode(std::string& out, TADLBase* node, int depth) {
  if (!node || depth > 256) return;
  out += "<" + node->ClassName() + ">\n";
  AppendObject(out, node, 0);
  const int n = node->GetChildCount();
  for (int i = 0; i < n; ++i) AppendNode(out, node->GetChild(i), depth + 1);
  out += "</>\n";
}

}  // namespace

Ref<IArchetypeCollection> TCollectionFilesStandIn::LoadXml(const std::string& fileName) {
  NotAvailable("Reading archetype XML", fileName);
}

Ref<IArchetypeCollection> TCollectionFilesStandIn::LoadAdl(const std::string& fileName) {
  NotAvailable("Reading openEHR ADL", fileName);
}

Ref<IArchetypeCollection> TCollectionFilesStandIn::LoadHL7(const std::string& fileName) {
  NotAvailable("Reading HL7 archetype messages", fileName);
}

std::string TCollectionFilesStandIn::SaveToText(IArchetypeCollection& collection) {
  NotAvailable("Writing archetype XML", collection.GetFileName());
}

std::string TCollectionFilesStandIn::Digest(IArchetypeCollection& collection) {
  return MD5Hex(CollectionStateText(collection));
}

std::string CollectionStateText(IArchetypeCollection& collection) {
  std::string out;
  for (int i = 0; i < collection.GetCount(); ++i) {
    TArchetype* a = collection.GetArchetype(i);
    AppendNode(out, a, 0);
    if (TOntology* o = a ? a->GetOntology() : nullptr) {
      if (TTermDefinitionManager* t = o->GetTerminologyDefinition()) {
        AppendTable(out, t->GetTermDefinitions());
        AppendTable(out, t->GetTermBindings());
      }
      if (TConstraintDefinitionManager* c = o->GetConstraintDefinition()) {
        AppendTable(out, c->GetConstraintDefinitions());
        AppendTable(out, c->GetConstraintBindings());
      }
    }
  }
  return out;
}

std::unique_ptr<ICollectionFiles> CreateCollectionFiles() { return std::make_unique<TCollectionFilesStandIn>(); }

}  // namespace qv
