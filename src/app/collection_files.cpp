#include "app/collection_files.h"

#include <algorithm>
#include <filesystem>

#include "archetype/archetype.h"
#include "archetype/hl7_archetype_to_model.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_translator.h"
#include "util/string_utils.h"
#include "platform/text_case.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

[[noreturn]] void NotAvailable(const std::string& what, const std::string& fileName) {
  throw EFormatNotAvailable(what + " is not available in this build: " + fileName);
}

}  // namespace

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadXml(const std::string& fileName) {
  TXMLDoc document;
  document.LoadFromFile(fileName);
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  // The form keeps the file's name itself; the collection is loaded without one.
  collection->LoadFromDoc(document, {});
  return collection;
}

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadAdl(const std::string& fileName) {
  NotAvailable("Reading openEHR ADL", fileName);
}

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadHL7(const std::string& fileName) {
  // A file saved here holds one message per archetype; each becomes one
  // archetype of the collection.
  const std::string text = FileToString(fileName);
  THL7ComboBase combo;
  combo.SetMessageText(text);
  THL7MsgTranslator& translator = combo.GetHL7Decoder();
  const int32_t count = translator.GetMessageCount();
  Ref<IHL7ArchetypeToModel> converter = CreateHL7ArchetypeToModel();
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  for (int32_t i = 0; i < std::max<int32_t>(count, 1); ++i) {
    Ref<IQvArchetype> archetype = MakeRef<TQvArchetype>();
    archetype->LoadFromText(count > 1 ? translator.GetMessageText(i) : text);
    Ref<IArchetypeCollection> one;
    converter->Convert(archetype, one);
    CopyArchetypeToCollection(*one->GetArchetype(0), *collection);
  }
  return collection;
}

std::string TArchetypeXmlFiles::SaveToText(IArchetypeCollection& collection) { return collection.GetXML(); }

std::string TArchetypeXmlFiles::SaveToTextFor(IArchetypeCollection& collection, const std::string& fileName) {
  if (AsciiLower(std::filesystem::path(fileName).extension().string()) != ".hl7") return SaveToText(collection);
  // One ADL^A01 message per archetype, one after the other.
  std::string text;
  for (int i = 0; i < collection.GetCount(); ++i) text += ModelToHL7Archetype(*collection.GetArchetype(i))->GetMessageText();
  return text;
}

std::string TArchetypeXmlFiles::Digest(IArchetypeCollection& collection) { return collection.GetMD5(); }

std::unique_ptr<ICollectionFiles> CreateCollectionFiles() { return std::make_unique<TArchetypeXmlFiles>(); }

}  // namespace qv
