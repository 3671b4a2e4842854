// One fuzz input through the ADL readers; shared by the fuzz target and the
// regression test that replays kept inputs.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "adl/adl11_grammar.h"
#include "adl/adl_factory.h"
#include "adl/openehr_converter.h"
#include "xml/xml_doc.h"

namespace qv::fuzz {

inline void RunADLInput(const std::string& input) {
  if (input.empty()) return;
  const bool autodetect = (static_cast<unsigned char>(input[0]) & 1) != 0;
  const std::string text = input.substr(1);
  try {
    std::unique_ptr<TOOLexer> lex = MakeADL11Lexer();
    lex->SetInputText(text);
    for (int i = 0; i < 100000 && lex->Execute() != 0; ++i) {
    }
  } catch (const std::exception&) {
  }
  try {
    Ref<IArchetype> a = LoadADLText(text, autodetect ? "Autodetect" : "1.1");
    if (a) {
      a->AsADL();
      a->TreeItem()->Caption(-1);
      // The editor's road: archetype XML, then a collection loaded from it.
      TXMLDoc document;
      CreateOpenEHRtoXMLNative()->Convert(a, document);
      Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
      collection->LoadFromDoc(document, "");
      collection->GetXML();
    }
  } catch (const std::exception&) {
  }
}

}  // namespace qv::fuzz
