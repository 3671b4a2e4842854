// How the main form reads and writes collection files: the one place that
// knows the file formats, so that the readers of the other formats plug in
// here when they exist.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "archetype/archetype_collection.h"

namespace qv {

// Raised for a kind of file whose reader this build does not have, so that
// it is not mistaken for an error in the file.
class EFormatNotAvailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ICollectionFiles {
 public:
  virtual ~ICollectionFiles() = default;
  // A new collection from an archetype XML file.
  virtual Ref<IArchetypeCollection> LoadXml(const std::string& fileName) = 0;
  // A new collection from an openEHR ADL file, through the conversion to archetype XML.
  virtual Ref<IArchetypeCollection> LoadAdl(const std::string& fileName) = 0;
  // A new collection from an HL7 archetype message file.
  virtual Ref<IArchetypeCollection> LoadHL7(const std::string& fileName) = 0;
  // The collection's whole archetype XML text.
  virtual std::string SaveToText(IArchetypeCollection& collection) = 0;
  // The text of the file the collection is saved to: for a ".hl7" name the
  // HL7 archetype message (ADL^A01) of each archetype, else the XML text.
  virtual std::string SaveToTextFor(IArchetypeCollection& collection, const std::string& fileName) {
    return SaveToText(collection);
  }
  // The lower-case hexadecimal MD5 of the collection's saved form: equal
  // digests mean nothing changed.
  virtual std::string Digest(IArchetypeCollection& collection) = 0;
};

// The archetype XML through the collection's own reader and writer, ADL
// files through the conversion to archetype XML (collection_files_adl.cpp),
// HL7 archetype messages through their converter.
class TArchetypeXmlFiles : public ICollectionFiles {
 public:
  Ref<IArchetypeCollection> LoadXml(const std::string& fileName) override;
  Ref<IArchetypeCollection> LoadAdl(const std::string& fileName) override;
  Ref<IArchetypeCollection> LoadHL7(const std::string& fileName) override;
  std::string SaveToText(IArchetypeCollection& collection) override;
  std::string SaveToTextFor(IArchetypeCollection& collection, const std::string& fileName) override;
  std::string Digest(IArchetypeCollection& collection) override;
};

// The file's bytes; a missing or unreadable file gives the system's reason
// ("No such file or directory"), a folder says it is one.
std::string ReadCollectionFile(const std::string& fileName);
// Parses an archetype collection file: a parser error names the file and the
// line (the last line read when the fault is at the end), followed by the
// parser's own text; a document whose root is not a collection's is refused
// naming its root.
void LoadCollectionDocument(TXMLDoc& document, const std::string& fileName);

// The readers and writers the program uses.
std::unique_ptr<ICollectionFiles> CreateCollectionFiles();

}  // namespace qv
