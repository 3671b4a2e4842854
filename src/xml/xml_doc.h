// The light XML document: the declaration's attributes, the document type
// text, the root element and whether the input began with the UTF-8
// byte-order mark. Loaded by the XMLLITE reader, written without indentation.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "xml/xml_node.h"

namespace qv {

class SSLexConsumer;

class TXMLDoc : public TXMLObj {
 public:
  // The declaration holds version="1.0"; no root yet.
  TXMLDoc();
  // The same with a root of that name.
  explicit TXMLDoc(std::string_view RootName);
  ~TXMLDoc() override;

  // "<?xml" and the declaration's attributes "?>", a line feed, the
  // document type and a line feed when there is one, then the root.
  void WriteTo(TXMLWriter& Writer) override;

  // The root, created unnamed on first access.
  TXMLNode* GetRoot();
  void SetRoot(std::unique_ptr<TXMLNode> Node);
  void SetDeclaration(std::unique_ptr<TXMLAttributeList> List);
  // Null after loading a declaration without attributes.
  TXMLAttributeList* Declaration() const { return DeclarationList.get(); }
  virtual void Clear() { SetRoot(nullptr); }

  // Reader errors raise "XML error at line: ..." (see xmllite_reader.h);
  // carriage returns and Ctrl-Z are dropped from the input.
  void LoadFromFile(const std::filesystem::path& Path);
  void LoadFromString(std::string_view Text);
  // Written to a temporary file beside the target and renamed over it; the
  // byte-order mark leads the file when the document was read with one.
  void SaveToFile(const std::filesystem::path& Path);

  // The text between "<!DOCTYPE" and ">", as read (leading blank included).
  std::string DocType;
  bool UTF8 = false;
  // Loading fails ("... msg: Elements nested deeper than N levels", with
  // the line of the start tag) beyond this depth; 0 reads any depth. For
  // readers whose own model recurses per level.
  int32_t MaxDepth = 0;

 private:
  void Load(SSLexConsumer& Consumer);

  std::unique_ptr<TXMLAttributeList> DeclarationList;
  std::unique_ptr<TXMLNode> Root;
};

}  // namespace qv
