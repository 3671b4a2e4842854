// How the main form reads and writes collection files: the one place that
// knows the file formats, so that the readers and writers of the archetype
// subsystem plug in here. Until the archetype XML exists, the stand-in
// refuses to read and write and takes its digest from the model itself.
#pragma once

#include <memory>
#include <string>

#include "archetype/archetype_collection.h"

namespace qv {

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
  // The lower-case hexadecimal MD5 of the collection's saved form: equal
  // digests mean nothing changed.
  virtual std::string Digest(IArchetypeCollection& collection) = 0;
};

// Raises std::runtime_error on reading and writing; its digest covers every
// published property of every node and the ontology tables.
class TCollectionFilesStandIn : public ICollectionFiles {
 public:
  Ref<IArchetypeCollection> LoadXml(const std::string& fileName) override;
  Ref<IArchetypeCollection> LoadAdl(const std::string& fileName) override;
  Ref<IArchetypeCollection> LoadHL7(const std::string& fileName) override;
  std::string SaveToText(IArchetypeCollection& collection) override;
  std::string Digest(IArchetypeCollection& collection) override;
};

// The readers and writers the program uses.
std::unique_ptr<ICollectionFiles> CreateCollectionFiles();

// Every node's class and published property values, and the ontology
// tables, as text: what the stand-in's digest is taken of.
std::string CollectionStateText(IArchetypeCollection& collection);

}  // namespace qv
