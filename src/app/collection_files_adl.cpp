// openEHR ADL files as collections: parsed under the parser guard, converted
// to archetype XML and loaded into a new collection, so a file that fails
// leaves whatever is open untouched. The archetype library's ADL fall-back
// and folder import use the same conversion.
#include "adl/openehr_converter.h"
#include "archetype/archetype_library.h"
#include "app/collection_files.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

Ref<IArchetypeCollection> ConvertADLFileToCollection(const std::string& fileName, const std::string& name) {
  TXMLDoc document;
  CreateOpenEHRtoXMLNative()->ConvertFile(fileName, &document);
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  collection->LoadFromDoc(document, name);
  return collection;
}

// Installed into the sources every new library starts with.
struct TInstallADLConversion {
  TInstallADLConversion() {
    TArchetypeLibrarySources& s = ArchetypeLibrarySources();
    s.ConvertADL = [](const std::string& adlText, const std::string& name) {
      Ref<IArchetypeCollection> collection;
      CreateOpenEHRtoXMLNative()->ConvertToCollection(adlText, name, collection);
      return collection;
    };
    s.ConvertADLFile = [](const std::filesystem::path& file) {
      return ConvertADLFileToCollection(file.string(), file.string());
    };
  }
} installADLConversion;

}  // namespace

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadAdl(const std::string& fileName) {
  // The form keeps the file's name itself; the collection is loaded without one.
  return ConvertADLFileToCollection(fileName, {});
}

}  // namespace qv
