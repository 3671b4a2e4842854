// The XML reader: the grammar "XMLLITE" on the table-driven engine, whose
// reduce actions build the light document. Its tables are the "BIN"
// resources "XMLLITELEX" and "XMLLITEYACC", generated from
// grammars/xmllite.grammar.
#pragma once

#include <memory>
#include <string>

#include "parser/ss_lex.h"
#include "parser/ss_yacc.h"
#include "xml/xml_doc.h"

namespace qv {

// Token numbers of the grammar.
enum : int32_t {
  kXmlBlanks = 51, kXmlId, kXmlStr, kXmlCommentOpen, kXmlLess, kXmlGreater, kXmlEndTagOpen, kXmlEmptyClose,
  kXmlPiOpen, kXmlPiClose, kXmlEquals, kXmlColon, kXmlUtfEnc, kXmlDocTypeOpen, kXmlMarkup, kXmlLineFeed,
  kXmlCarriageReturn, kXmlMarkup1, kXmlCommentClose, kXmlComment, kXmlDocTypeContent,
};

class xmlliteLexClass : public SSLex {
 public:
  using SSLex::SSLex;
  std::string TokenName(int32_t token) override;
};

// What a reduction hands up: a name or text, or the objects it built, each
// owned by exactly one element until a later reduction takes it.
class TMyStackElement : public SSYaccStackElement {
 public:
  std::string Text;
  std::unique_ptr<TXMLNode> Node;
  std::unique_ptr<TXMLNodeList> NodeList;
  std::unique_ptr<TXMLAttribute> Attribute;
  std::unique_ptr<TXMLAttributeList> AttributeList;
};

class xmlliteYaccClass : public SSYacc {
 public:
  xmlliteYaccClass(SSLex* lex, const SSYaccTable* table);
  SSYaccStackElementRef CreateStackElement() override;
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;

  TXMLDoc* Doc = nullptr;
  // Open elements, and the most allowed (0: no limit).
  int32_t Depth = 0;
  int32_t MaxDepth = 0;
  // The lexeme last reported as an error.
  int32_t ErrorLine = 0;
  int32_t ErrorOffset = 0;
  std::string ErrorText;

 private:
  TMyStackElement* Item(int32_t k) { return static_cast<TMyStackElement*>(ElementFromProduction(k)); }
};

// Parses the consumer's text into the document. A failure raises
// std::runtime_error "XML error at line: L offset: O token: T state: S msg: M";
// errors opening the input or loading the tables come unchanged.
void LoadXMLLite(TXMLDoc& Doc, SSLexConsumer& Consumer);

}  // namespace qv
