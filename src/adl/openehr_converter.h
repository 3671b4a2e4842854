// An openEHR ADL archetype as one archetype of the native archetype XML: the
// ADL text is parsed (version chosen from the text) and the parsed archetype
// written as an "archetype" element, which a collection then loads like any
// archetype file.
#pragma once

#include <string>

#include "adl/adl_archetype.h"
#include "archetype/archetype_collection.h"
#include "platform/interfaced.h"

namespace qv {

class TXMLDoc;

class IOpenEHRtoXMLNative : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B3E826E1-8F70-40A2-9C3E-D4829FC2FCB2}"};
  // Parse errors of the readers (EYaccException, ...) pass through.
  virtual void ConvertText(const std::string& adlText, TXMLDoc& document) = 0;
  // "Nil Archetype passed in for conversion" for nothing.
  virtual void Convert(const Ref<IArchetype>& archetype, TXMLDoc& document) = 0;
  virtual void ConvertFileToText(const std::string& fileName, std::string& xmlText) = 0;
  // An assertion failure for no document.
  virtual void ConvertFile(const std::string& fileName, TXMLDoc* document) = 0;
  // A new collection loaded from the converted text under the file name.
  virtual void ConvertToCollection(const std::string& adlText, const std::string& fileName,
                                   Ref<IArchetypeCollection>& collection) = 0;
};

Ref<IOpenEHRtoXMLNative> CreateOpenEHRtoXMLNative();

}  // namespace qv
