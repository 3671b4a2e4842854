// Reaches every node, attribute and text below a node through the node
// interface, as a reader of a whole tree does; shared by xml_bench and the
// whole-process peer program so both time the same walk.
#pragma once

#include <cstddef>
#include <vector>

#include "xml/xml_doc.h"

namespace qv::bench {

// The bytes of the names, values and texts seen.
inline size_t WalkAll(TXMLNode* top) {
  size_t bytes = 0;
  std::vector<TXMLNode*> pending{top};
  while (!pending.empty()) {
    TXMLNode* n = pending.back();
    pending.pop_back();
    bytes += n->Name().size();
    if (auto* t = dynamic_cast<TXMLTextNode*>(n)) bytes += t->Text.size();
    if (const TXMLAttributeList* a = n->Attributes())
      for (int32_t i = 0; i < a->Count(); ++i) bytes += a->Item(i)->Name.size() + a->Item(i)->Value.size();
    if (const TXMLNodeList* c = n->Children())
      for (int32_t i = 0; i < c->Count(); ++i) pending.push_back(c->GetNode(i));
  }
  return bytes;
}

}  // namespace qv::bench
