#include "app/collection_files.h"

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

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadHL7(const std::string& fileName) {
  NotAvailable("Reading HL7 archetype messages", fileName);
}

std::string TArchetypeXmlFiles::SaveToText(IArchetypeCollection& collection) { return collection.GetXML(); }

std::string TArchetypeXmlFiles::Digest(IArchetypeCollection& collection) { return collection.GetMD5(); }

std::unique_ptr<ICollectionFiles> CreateCollectionFiles() { return std::make_unique<TArchetypeXmlFiles>(); }

}  // namespace qv
