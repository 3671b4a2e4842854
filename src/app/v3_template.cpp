#include "app/v3_template.h"

#include <charconv>
#include <stdexcept>

#include "framework/framework.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/string_utils.h"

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
  auto Doc = std::make_shared<TXMLDoc>();
  Doc->LoadFromFile(FileName);
  return FindTemplate(std::move(Doc));
}

TXMLTemplate LoadTemplateDocumentFromString(std::string_view Text) {
  auto Doc = std::make_shared<TXMLDoc>();
  Doc->LoadFromString(Text);
  return FindTemplate(std::move(Doc));
}

}  // namespace qv
