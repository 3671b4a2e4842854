// The XML reader: the grammar "XMLLITE" on the table-driven engine, whose
// reduce actions build the light document. Its tables are the "BIN"
// resources "XMLLITELEX" and "XMLLITEYACC", generated from
// grammars/xmllite.grammar.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parser/ss_lex.h"
#include "parser/ss_lex_consumer.h"
#include "parser/ss_yacc.h"
#include "xml/xml_doc.h"
#include "xml/xml_store.h"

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

// The reduce actions record the document in a store (xml_store.h) whose
// nodes are made when they are first asked for: an element's record is made
// when its start tag is reduced and its subtree ends at its end tag, text
// and comments are recorded in the open element, and the attributes of a
// tag gather aside until the tag is made.
// Names and values are read from the lexemes the stack elements hold, so the
// stack elements are the engine's own and carry nothing.
class xmlliteYaccClass : public SSYacc {
 public:
  xmlliteYaccClass(SSLex* lex, const SSYaccTable* table);
  ~xmlliteYaccClass() override;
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
  SSLexLexeme& LexemeOf(int32_t k) { return *LexemeFromProduction(k); }
  // The text of the lexeme of the right-side element k, valid during the
  // reduction.
  std::string_view TextAt(int32_t k);
  // The name of a tag-name or attribute-name element at k: its own lexeme,
  // or the prefixed name kept when it had a prefix.
  std::string_view NameAt(int32_t k, bool Prefixed, const std::string& Kept) {
    return Prefixed ? std::string_view(Kept) : TextAt(k);
  }
  // The reductions that build or check something; answers as Reduce does
  // (called last, so the quick path of Reduce saves no registers).
  [[gnu::noinline]] SSYaccStackElementRef Act(int32_t production);
  void OpenElement(std::string_view Name, bool Empty);
  void AddContent(TXMLStore::TKind Kind, std::string_view Text);
  TXMLStore& Store();

  // The load's records (the reader holds a count); the open elements'
  // records, innermost last; the attributes of the tag being read, which
  // follow its record once it is made.
  TXMLStore* Records = nullptr;
  std::vector<TXMLStore::TRecord*> Open;
  std::vector<TXMLStore::TRecord> Pending;
  std::unique_ptr<TXMLAttributeList> Declaration;
  // The last qualified name with a prefix, joined, until its user takes
  // it; the tag's (a name without one is its lexeme's text).
  std::string QName, TagName;
  bool QNamePrefixed = false, TagPrefixed = false;
};

// Reads a text the caller holds in blocks of a given size, dropping
// carriage returns and Ctrl-Z, as the file consumer reads a file: the whole
// text is not copied first and the buffer stays small; it grows only for a
// lexeme longer than it, without a bound, as a text held whole has none.
// The text must outlive the consumer.
class TXMLTextConsumer : public SSLexConsumer {
 public:
  explicit TXMLTextConsumer(std::string_view Text, size_t Block = 32768);

 protected:
  size_t Refill() override;

 private:
  size_t Read(size_t Room);
  std::string_view Rest;
};

// Parses the consumer's text into the document. A failure raises
// std::runtime_error "XML error at line: L offset: O token: T state: S msg: M";
// errors opening the input or loading the tables come unchanged.
void LoadXMLLite(TXMLDoc& Doc, SSLexConsumer& Consumer);

}  // namespace qv
