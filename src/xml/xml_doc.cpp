/*
 * Holds a document's declaration, type text and root, and moves them between text and tree. Each
 * load wraps its input in a consumer and hands it to the reader; saving builds the whole text in
 * memory before the file is written.
 */
#include "xml/xml_doc.h"

#include "parser/ss_lex_consumer.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"
#include "xml/xmllite_reader.h"

namespace qv {

TXMLDoc::TXMLDoc() : DeclarationList(std::make_unique<TXMLAttributeList>()) {
  DeclarationList->SetValue("version", "1.0");
}

TXMLDoc::TXMLDoc(std::string_view RootName) : TXMLDoc() { GetRoot()->SetName(RootName); }

TXMLDoc::~TXMLDoc() = default;

TXMLNode* TXMLDoc::GetRoot() {
  // Asking for the root creates it, so writing a document without one also adds an unnamed element
  // to it.
  if (!Root) {
    Root = std::make_unique<TXMLNode>();
    Root->SetDocument(this);
  }
  return Root.get();
}

// The document owns the node; the previous root is destroyed with whatever it owns, and pointers
// to it become invalid.
void TXMLDoc::SetRoot(std::unique_ptr<TXMLNode> Node) { Root = std::move(Node); }

void TXMLDoc::SetDeclaration(std::unique_ptr<TXMLAttributeList> List) { DeclarationList = std::move(List); }

void TXMLDoc::WriteTo(TXMLWriter& Writer) {
  Assert(DeclarationList != nullptr, "Parser error , no attributes");
  Writer.WriteString("<?xml");
  DeclarationList->WriteTo(Writer);
  Writer.WriteString("?>");
  Writer.WriteChar('\n');
  if (!DocType.empty()) {
    // DocType keeps the blank it was read with; writing a second one would
    // grow the text at every save.
    Writer.WriteString(DocType[0] == ' ' ? "<!DOCTYPE" : "<!DOCTYPE ");
    Writer.WriteString(DocType);
    Writer.WriteChar('>');
    Writer.WriteChar('\n');
  }
  GetRoot()->WriteTo(Writer);
}

void TXMLDoc::Load(SSLexConsumer& Consumer) { LoadXMLLite(*this, Consumer); }

void TXMLDoc::LoadFromFile(const std::filesystem::path& Path) {
  SSLexFileConsumer C(Path, true, 32768, 32768);
  Load(C);
}

void TXMLDoc::LoadFromString(std::string_view Text) {
  TXMLTextConsumer C(Text);
  Load(C);
}

void TXMLDoc::SaveToFile(const std::filesystem::path& Path) {
  TXMLStringWriter W(65536, 65536);
  // The mark must come before the declaration, so it is written here and not in WriteTo.
  if (UTF8) W.WriteString("\xEF\xBB\xBF");
  WriteTo(W);
  StringToFile(Path.string(), W.TakeText());
}

}  // namespace qv
