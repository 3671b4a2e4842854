#include "app/v3_template.h"

#include <charconv>
#include <regex>
#include <stdexcept>
#include <vector>

#include <QXmlStreamReader>

#include "framework/framework.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/date_time.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"
#include "xml/xml_codecs.h"

namespace qv {

std::string_view XMLLocalName(std::string_view Name) {
  const size_t Colon = Name.find(':');
  return Colon == std::string_view::npos ? Name : Name.substr(Colon + 1);
}

void RaiseBoundListIndex(int32_t Index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

std::string TXMLBoundNode::LocalName() const { return NodeRef ? std::string(XMLLocalName(NodeRef->Name())) : ""; }

TXMLNode& TXMLBoundNode::Element() const {
  if (NodeRef == nullptr) throw std::runtime_error("no template assigned");
  return *NodeRef;
}

std::string TXMLBoundNode::ChildNameFor(std::string_view Local) const {
  const std::string& Own = Element().Name();
  const size_t Colon = Own.find(':');
  return Colon == std::string::npos ? std::string(Local) : Own.substr(0, Colon + 1) + std::string(Local);
}

std::string TXMLBoundNode::GetAttr(std::string_view Name) const {
  return NodeRef ? NodeRef->GetAttribute(Name) : std::string();
}

void TXMLBoundNode::SetAttr(std::string_view Name, std::string_view Value) const { Element().SetAttribute(Name, Value); }

bool TXMLBoundNode::GetBoolAttr(std::string_view Name) const {
  const std::string Text = GetAttr(Name);
  if (SameText(Text, "true") || Text == "1") return true;
  if (SameText(Text, "false") || Text == "0") return false;
  throw EConvertError("'" + Text + "' is not a valid boolean value");
}

void TXMLBoundNode::SetBoolAttr(std::string_view Name, bool Value) const { SetAttr(Name, Value ? "true" : "false"); }

int32_t TXMLBoundNode::GetIntAttr(std::string_view Name) const {
  const std::string Text = GetAttr(Name);
  int32_t Value = 0;
  const char* End = Text.data() + Text.size();
  const char* Begin = Text.data();
  if (!Text.empty() && *Begin == '+') ++Begin;
  const auto [Ptr, Ec] = std::from_chars(Begin, End, Value);
  if (Text.empty() || Ec != std::errc() || Ptr != End) throw EConvertError("'" + Text + "' is not a valid integer value");
  return Value;
}

void TXMLBoundNode::SetIntAttr(std::string_view Name, int32_t Value) const { SetAttr(Name, std::to_string(Value)); }

std::string TXMLBoundNode::GetChildText(std::string_view Name) const { return ForceChildElement(Name)->AsString(); }

void TXMLBoundNode::SetChildText(std::string_view Name, std::string_view Value) const {
  ForceChildElement(Name)->SetString(Value);
}

TXMLNode* TXMLBoundNode::FindChildElement(std::string_view Name) const {
  if (NodeRef == nullptr || NodeRef->Children() == nullptr) return nullptr;
  for (TXMLNode* E : NodeRef->Children()->ElementList())
    if (XMLLocalName(E->Name()) == Name) return E;
  return nullptr;
}

TXMLNode* TXMLBoundNode::ForceChildElement(std::string_view Name) const {
  if (TXMLNode* Found = FindChildElement(Name)) return Found;
  TXMLNode* Made = Element().AddChild(ChildNameFor(Name));
  Made->SetDocument(Element().Document());
  return Made;
}

namespace {

// Templates come from other tools as any well-formed XML: without a
// declaration, with single quotes, CDATA or an encoding of their own, which
// the light reader refuses. Such a text is read with Qt's conforming reader
// into the same tree the light reader builds: values kept escaped, text
// without its leading blanks, blank text and comments outside the root left
// out. Qt's reader never loads external entities and bounds their expansion.
std::shared_ptr<TXMLDoc> ReadConformingXML(std::string_view Text) {
  QXmlStreamReader Reader(QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
  // Names as written, "xmlns" attributes kept, as the light reader has them.
  Reader.setNamespaceProcessing(false);
  auto Doc = std::make_shared<TXMLDoc>();
  std::unique_ptr<TXMLNode> Root;
  std::vector<TXMLNode*> Open;
  std::string Pending;  // adjacent text and CDATA make one text node
  const auto Flush = [&] {
    if (!Open.empty()) {
      const std::string Kept = xml::TrimLeadingBlanks(Pending);
      if (!Kept.empty()) Open.back()->AppendNode(std::make_unique<TXMLTextNode>(XMLEscape(Kept)));
    }
    Pending.clear();
  };
  while (!Reader.atEnd()) {
    const QXmlStreamReader::TokenType Token = Reader.readNext();
    if (Token == QXmlStreamReader::Characters) {
      Pending += FromQString(Reader.text().toString());
      continue;
    }
    Flush();
    if (Token == QXmlStreamReader::StartElement) {
      auto Node = std::make_unique<TXMLNode>(FromQString(Reader.qualifiedName().toString()));
      Node->SetDocument(Doc.get());
      for (const QXmlStreamAttribute& A : Reader.attributes())
        Node->AddAttribute(FromQString(A.qualifiedName().toString()), FromQString(A.value().toString()));
      TXMLNode* Made = Open.empty() ? (Root = std::move(Node)).get() : Open.back()->AppendNode(std::move(Node));
      Open.push_back(Made);
    } else if (Token == QXmlStreamReader::EndElement) {
      Open.pop_back();
    } else if (Token == QXmlStreamReader::Comment && !Open.empty()) {
      const std::string Kept = xml::TrimLeadingBlanks(FromQString(Reader.text().toString()));
      if (!Kept.empty()) Open.back()->AppendNode(std::make_unique<TXMLCommentNode>(Kept));
    }
  }
  if (Reader.hasError())
    throw std::runtime_error("XML error at line: " + std::to_string(Reader.lineNumber()) +
                             " offset: " + std::to_string(Reader.columnNumber()) +
                             " msg: " + FromQString(Reader.errorString()));
  Doc->UTF8 = Text.substr(0, 3) == "\xEF\xBB\xBF";
  Doc->SetRoot(std::move(Root));
  return Doc;
}

// The light reader takes some texts that are not XML (a repeated attribute,
// "<" in a value, a bare "&", an undefined entity, text after the root):
// what it took must still be well formed, as the conforming reader judges
// it. The judge reads the text as UTF-8 without its encoding declaration,
// so that an 8-bit text is judged on its markup, not on its bytes.
void RequireWellFormed(std::string_view Text) {
  static const std::regex Encoding(R"(^((?:\xEF\xBB\xBF)?<\?xml[^>]*?)\s+encoding\s*=\s*(["'])[^"']*\2)");
  const std::string Judged = std::regex_replace(EnsureUtf8(Text), Encoding, "$1", std::regex_constants::format_first_only);
  QXmlStreamReader Reader(QByteArray(Judged.data(), static_cast<qsizetype>(Judged.size())));
  Reader.setNamespaceProcessing(false);
  while (!Reader.atEnd()) Reader.readNext();
  if (Reader.hasError())
    throw std::runtime_error("XML error at line: " + std::to_string(Reader.lineNumber()) +
                             " offset: " + std::to_string(Reader.columnNumber()) +
                             " msg: " + FromQString(Reader.errorString()));
}

// The light reader first (it keeps bytes that are not UTF-8 as they are);
// what it refuses, the conforming reader. When both refuse, the conforming
// reader's message says what is wrong with the text.
std::shared_ptr<TXMLDoc> ReadTemplateXML(std::string_view Text) {
  auto Doc = std::make_shared<TXMLDoc>();
  try {
    Doc->LoadFromString(Text);
  } catch (const std::exception&) {
    return ReadConformingXML(Text);
  }
  RequireWellFormed(Text);
  return Doc;
}

TXMLTemplate FindTemplate(std::shared_ptr<TXMLDoc> Doc) {
  TXMLNode* Root = Doc->GetRoot();
  // The light XML reader keeps one top-level element; comments and
  // processing instructions beside it are not part of the tree.
  if (Root == nullptr) return {};
  try {
    GetFramework()->GetLog()->LogMessage(4, "V3 template top-level node", XMLLocalName(Root->Name()));
  } catch (const std::exception&) {
    // No log: the diagnostic line is optional.
  }
  if (XMLLocalName(Root->Name()) != "Template") return {};
  return TXMLTemplate(std::move(Doc), Root);
}

}  // namespace

TXMLTemplate LoadTemplateDocument(const std::filesystem::path& FileName) {
  return FindTemplate(ReadTemplateXML(FileToString(FileName.string())));
}

TXMLTemplate LoadTemplateDocumentFromString(std::string_view Text) { return FindTemplate(ReadTemplateXML(Text)); }

}  // namespace qv
