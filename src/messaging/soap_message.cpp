/*
 * Turns remote-service parameters into SOAP envelopes and replies back into values. Both
 * directions implement TROSerializer: a structure or array is handed the serializer and calls back
 * for its own fields, while a stack remembers which element those fields belong to. A request
 * appends to its document as the caller writes and can then be output as text; a reply is parsed,
 * checked for a fault and indexed by id before the first read. The nodes held on the stacks are
 * plain pointers into the document owned by the request or reply.
 */
#include "messaging/soap_message.h"

#include <map>

#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

const char* const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
// A reply nests structures in arrays in structures; deeper references are
// a loop or an attack.
constexpr int kMaxReferenceDepth = 32;
// Bounds the nesting of the text while it is parsed. The reference limit is still needed, as href
// references can form a loop in a flat document.
constexpr int kMaxXmlDepth = 256;
// Items of one array in a reply; each becomes an object, so a short element
// must not make a large one without bound.
constexpr size_t kMaxArrayItems = 100000;

// "SOAP-ENV:Body" gives "Body". The prefix is not compared, so a server may choose its own.
std::string LocalName(const std::string& name) {
  const size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::vector<TXMLNode*> Elements(const TXMLNode* node) {
  std::vector<TXMLNode*> list;
  if (node && node->Children())
    for (TXMLNode* n : node->Children()->ElementList()) list.push_back(n);
  return list;
}

// An exact match wins even when it comes later; otherwise the first SameText match is taken. A
// null node gives null, as Elements lists nothing for it.
TXMLNode* ChildByLocalName(const TXMLNode* node, const std::string& name) {
  TXMLNode* loose = nullptr;
  for (TXMLNode* n : Elements(node)) {
    const std::string local = LocalName(n->Name());
    if (local == name) return n;
    if (!loose && SameText(local, name)) loose = n;
  }
  return loose;
}

}  // namespace

// ---- writing ----

class TSOAPRequest::TWriter : public TROSerializer {
 public:
  TWriter(TXMLNode* body, TXMLNode* top, bool strict) : body_(body), strict_(strict) { stack_.push_back(top); }

  bool StrictOrder() const override { return strict_; }
  void WriteString(const std::string& name, const std::string& value, bool) override {
    Add(name, "xsd:string")->SetString(value);
  }
  void WriteInteger(const std::string& name, int32_t value) override { Add(name, "xsd:int")->SetInteger(value); }
  void WriteBoolean(const std::string& name, bool value) override {
    Add(name, "xsd:boolean")->SetText(value ? "true" : "false");
  }
  void WriteDateTime(const std::string& name, TDateTime value) override {
    Add(name, "xsd:dateTime")->SetText(XMLDateTimeToStr(value));
  }
  void WriteEnumerated(const std::string& name, const TROEnumInfo& info, int32_t value) override {
    // Checked before Add, so a refused value leaves no empty element behind. With three names, 0
    // to 2 pass.
    if (value < 0 || value >= static_cast<int32_t>(info.Values.size()))
      throw EROSoapError("Invalid value " + std::to_string(value) + " of enumeration " + info.TypeName);
    Add(name, std::string("NS1:") + info.TypeName)->SetText(info.Values[static_cast<size_t>(value)]);
  }
  void WriteBinary(const std::string& name, const std::string& bytes) override {
    Add(name, "xsd:base64Binary")->SetText(Base64Encode(bytes));
  }
  void WriteStruct(const std::string& name, TROComplexType& value) override {
    // The value's own Write adds its fields to whatever is on top of the stack, so the new element
    // goes there for the duration of the call and the parent is back on top for the next
    // parameter.
    TXMLNode* target = Reference(name, value.ClassName());
    stack_.push_back(target);
    value.Write(*this);
    stack_.pop_back();
  }
  void WriteArray(const std::string& name, TROArray& value) override {
    TXMLNode* target = Reference(name, "SOAP-ENC:Array");
    // Three strings are declared as "xsd:string[3]"; other item types take the service prefix,
    // "NS1:" plus the type name.
    const std::string item = value.ItemType() == "string" || value.ItemType() == "wide string"
                                 ? "xsd:string"
                                 : "NS1:" + value.ItemType();
    target->AddAttribute("SOAP-ENC:arrayType", item + "[" + std::to_string(value.Count()) + "]");
    stack_.push_back(target);
    value.Write(*this);
    stack_.pop_back();
  }

  std::string ReadString(const std::string&, bool) override { return Refuse(); }
  int32_t ReadInteger(const std::string&) override { return Refuse(), 0; }
  bool ReadBoolean(const std::string&) override { return Refuse(), false; }
  TDateTime ReadDateTime(const std::string&) override { return Refuse(), 0; }
  int32_t ReadEnumerated(const std::string&, const TROEnumInfo&) override { return Refuse(), 0; }
  std::string ReadBinary(const std::string&) override { return Refuse(); }
  void ReadStruct(const std::string&, TROComplexType&) override { Refuse(); }
  void ReadArray(const std::string&, TROArray&) override { Refuse(); }
  int32_t ItemCount() override { return Refuse(), 0; }

 private:
  // The string return type lets string readers write "return Refuse()", though nothing is
  // returned; the others add a dummy value after a comma. A logic_error marks a mistake of the
  // calling code, unlike EROSoapError.
  [[noreturn]] static std::string Refuse() { throw std::logic_error("A SOAP request is written, not read"); }
  TXMLNode* Add(const std::string& name, const std::string& type) {
    TXMLNode* n = stack_.back()->AddChild(name);
    n->AddAttribute("xsi:type", type);
    return n;
  }
  // The element refers to a new element beside the operation, which holds
  // the value.
  TXMLNode* Reference(const std::string& name, const std::string& type) {
    const std::string id = "A" + std::to_string(++ids_);
    stack_.back()->AddChild(name)->AddAttribute("href", "#" + id);
    // Added to the body rather than to the current element, so nested structures also end up side
    // by side, linked by A1, A2 and so on. A type with a colon is used as it stands; a bare class
    // name gets the prefix and an xsi:type.
    TXMLNode* target = body_->AddChild(type.find(':') == std::string::npos ? "NS1:" + type : type);
    target->AddAttribute("id", id);
    if (type.find(':') == std::string::npos) target->AddAttribute("xsi:type", "NS1:" + type);
    return target;
  }

  TXMLNode* body_;
  std::vector<TXMLNode*> stack_;
  bool strict_;
  int ids_ = 0;
};

TSOAPRequest::TSOAPRequest(const std::string& nameSpace, const std::string& operation, bool strictOrder)
    : doc_(std::make_unique<TXMLDoc>("SOAP-ENV:Envelope")) {
  if (TXMLAttributeList* decl = doc_->Declaration()) decl->SetValue("encoding", "utf-8");
  TXMLNode* env = doc_->GetRoot();
  // The writer puts these prefixes into names and types as literal text, so each must be declared
  // here at the root.
  env->AddAttribute("xmlns:SOAP-ENV", kEnvelopeNs);
  env->AddAttribute("xmlns:SOAP-ENC", kEncodingNs);
  env->AddAttribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
  env->AddAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  env->AddAttribute("xmlns:NS1", nameSpace);
  env->AddAttribute("SOAP-ENV:encodingStyle", kEncodingNs);
  TXMLNode* body = env->AddChild("SOAP-ENV:Body");
  // Created before any parameter is written, so the operation stays the first element of the body
  // and referenced values follow it.
  TXMLNode* op = body->AddChild("NS1:" + operation);
  writer_ = std::make_unique<TWriter>(body, op, strictOrder);
}

// Defined here because unique_ptr needs the complete TXMLDoc and TWriter to delete them, and the
// header merely declares both.
TSOAPRequest::~TSOAPRequest() = default;
TROSerializer& TSOAPRequest::Writer() { return *writer_; }
std::string TSOAPRequest::Text() { return doc_->GetXML(); }

// ---- reading ----

class TSOAPReply::TReader : public TROSerializer {
 public:
  TReader(TXMLNode* body, TXMLNode* top, bool strict) : strict_(strict) {
    // Indexed before any read, so a reference may point forward. Direct children of the body are
    // listed, not deeper elements; of two with the same id the later one counts.
    for (TXMLNode* n : Elements(body))
      if (n->HasAttribute("id")) ids_[n->GetAttribute("id")] = n;
    frames_.push_back({top, false, 0, {}});
  }

  bool StrictOrder() const override { return strict_; }
  std::string ReadString(const std::string& name, bool) override {
    TXMLNode* n = Find(name);
    // An absent element is no error: it reads as the empty string, and in the other simple readers
    // as 0 or false.
    return n ? n->AsString() : std::string();
  }
  int32_t ReadInteger(const std::string& name) override {
    TXMLNode* n = Find(name);
    if (!n) return 0;
    // Find stays outside the try, so its message about a missing reference is not replaced by the
    // one about the integer.
    try {
      return XMLStrToInt(Trim(n->AsString()));
    } catch (const std::exception&) {
      throw EROSoapError("Element " + name + " holds no integer");
    }
  }
  bool ReadBoolean(const std::string& name) override {
    TXMLNode* n = Find(name);
    if (!n) return false;
    const std::string v = Trim(n->AsString());
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0" || v.empty()) return false;
    throw EROSoapError("Element " + name + " holds no Boolean");
  }
  TDateTime ReadDateTime(const std::string& name) override {
    TXMLNode* n = Find(name);
    if (!n || Trim(n->AsString()).empty()) return 0;
    try {
      return XMLStrToDateTime(Trim(n->AsString()));
    } catch (const std::exception&) {
      throw EROSoapError("Element " + name + " holds no date-time");
    }
  }
  int32_t ReadEnumerated(const std::string& name, const TROEnumInfo& info) override {
    TXMLNode* n = Find(name);
    if (!n) return 0;
    std::string v = Trim(n->AsString());
    // Some values may arrive with the type name in front: for a type TColor, "TColor_Red" is
    // looked up as "Red". The comparison with the names is exact.
    const std::string prefix = std::string(info.TypeName) + "_";
    if (v.compare(0, prefix.size(), prefix) == 0) v = v.substr(prefix.size());
    for (size_t i = 0; i < info.Values.size(); ++i)
      if (v == info.Values[i]) return static_cast<int32_t>(i);
    throw EROSoapError("Unknown value \"" + v + "\" in element " + name + " of enumeration type " + info.TypeName);
  }
  std::string ReadBinary(const std::string& name) override {
    TXMLNode* n = Find(name);
    return n ? Base64Decode(StripControlChars(n->AsString())) : std::string();
  }
  void ReadStruct(const std::string& name, TROComplexType& value) override {
    TXMLNode* n = Find(name);
    // An absent structure leaves the caller's object as it was, whereas an absent array is
    // cleared.
    if (!n) return;
    Enter(n, false);
    value.Read(*this);
    frames_.pop_back();
  }
  void ReadArray(const std::string& name, TROArray& value) override {
    TXMLNode* n = Find(name);
    if (!n) {
      value.Clear();
      return;
    }
    Enter(n, true);
    value.Read(*this);
    frames_.pop_back();
  }
  // Counts the array's items, those already read included; inside a structure it is 0. The limit
  // of 100000 keeps the cast within range.
  int32_t ItemCount() override { return static_cast<int32_t>(frames_.back().items.size()); }

  void WriteString(const std::string&, const std::string&, bool) override { Refuse(); }
  void WriteInteger(const std::string&, int32_t) override { Refuse(); }
  void WriteBoolean(const std::string&, bool) override { Refuse(); }
  void WriteDateTime(const std::string&, TDateTime) override { Refuse(); }
  void WriteEnumerated(const std::string&, const TROEnumInfo&, int32_t) override { Refuse(); }
  void WriteBinary(const std::string&, const std::string&) override { Refuse(); }
  void WriteStruct(const std::string&, TROComplexType&) override { Refuse(); }
  void WriteArray(const std::string&, TROArray&) override { Refuse(); }

 private:
  struct TFrame {
    TXMLNode* node;
    bool array;
    size_t next;
    // An array's items, listed once.
    std::vector<TXMLNode*> items;
  };
  [[noreturn]] static void Refuse() { throw std::logic_error("A SOAP reply is read, not written"); }

  // The element itself, or the one its href names.
  TXMLNode* Resolve(TXMLNode* n) {
    // Follows one step: an href on the element found is not followed in turn. "#A1" and "A1" both
    // lead to id "A1".
    if (!n || !n->HasAttribute("href")) return n;
    std::string ref = n->GetAttribute("href");
    if (!ref.empty() && ref[0] == '#') ref.erase(0, 1);
    auto it = ids_.find(ref);
    if (it == ids_.end()) throw EROSoapError("Reference " + ref + " of element " + LocalName(n->Name()) + " not found");
    return it->second;
  }
  // A named child, or inside an array the next item whatever its name.
  TXMLNode* Find(const std::string& name) {
    TFrame& f = frames_.back();
    // Each call uses up one item, so items must be read in order and once. Past the end the result
    // is null, which the readers turn into their default.
    if (f.array) return f.next < f.items.size() ? Resolve(f.items[f.next++]) : nullptr;
    return Resolve(ChildByLocalName(f.node, name));
  }
  void Enter(TXMLNode* n, bool array) {
    // The operation's own frame is the first, so 32 nested levels pass and the 33rd is refused.
    // This is what stops an element that refers back to one enclosing it.
    if (frames_.size() > kMaxReferenceDepth) throw EROSoapError("SOAP reply nested too deeply");
    if (array && Elements(n).size() > kMaxArrayItems)
      throw EROSoapError("The array " + LocalName(n->Name()) + " of the SOAP reply has too many items");
    frames_.push_back({n, array, 0, array ? Elements(n) : std::vector<TXMLNode*>()});
  }

  bool strict_;
  std::map<std::string, TXMLNode*> ids_;
  std::vector<TFrame> frames_;
};

TSOAPReply::TSOAPReply(const std::string& text, bool strictOrder) : doc_(std::make_unique<TXMLDoc>()) {
  // Must be set before loading, since the limit applies while the text is parsed.
  doc_->MaxDepth = kMaxXmlDepth;
  try {
    doc_->LoadFromString(text);
  } catch (const std::exception& e) {
    throw EROSoapError(std::string("The reply is not a SOAP envelope: ") + e.what());
  }
  TXMLNode* env = doc_->GetRoot();
  if (LocalName(env->Name()) != "Envelope") throw EROSoapError("The reply is not a SOAP envelope");
  TXMLNode* body = ChildByLocalName(env, "Body");
  const std::vector<TXMLNode*> parts = Elements(body);
  // Covers a missing Body as well as an empty one, and lets ResponseName take the first element
  // without a check.
  if (parts.empty()) throw EROSoapError("The SOAP reply has no body");
  TXMLNode* top = parts.front();
  // Raised before the reader exists, so a caller never holds a reply object for a fault.
  if (LocalName(top->Name()) == "Fault") {
    TXMLNode* code = ChildByLocalName(top, "faultcode");
    TXMLNode* text = ChildByLocalName(top, "faultstring");
    throw EROSoapFault(code ? code->AsString() : std::string(), text ? text->AsString() : std::string("SOAP Fault"));
  }
  reader_ = std::make_unique<TReader>(body, top, strictOrder);
}

TSOAPReply::~TSOAPReply() = default;
TROSerializer& TSOAPReply::Reader() { return *reader_; }
std::string TSOAPReply::ResponseName() const {
  return LocalName(Elements(ChildByLocalName(doc_->GetRoot(), "Body")).front()->Name());
}

std::string MaskSoapPasswords(const std::string& envelope) {
  std::string out;
  out.reserve(envelope.size());
  size_t i = 0;
  while (i < envelope.size()) {
    const size_t open = envelope.find('<', i);
    if (open == std::string::npos) break;
    const size_t close = envelope.find('>', open);
    if (close == std::string::npos) break;
    out.append(envelope, i, close + 1 - i);
    i = close + 1;
    // Text after a closing or self-closing tag belongs to the parent element, so it is copied
    // unmasked.
    if (envelope[open + 1] == '/' || envelope[close - 1] == '/') continue;
    size_t end = open + 1;
    while (end < close && envelope[end] != ' ' && envelope[end] != '\t' && envelope[end] != '\n' &&
           envelope[end] != '\r' && envelope[end] != '/')
      ++end;
    const std::string local = AsciiUpper(LocalName(envelope.substr(open + 1, end - open - 1)));
    // Compares the end of the name: "NS1:Newpassword" becomes "NEWPASSWORD", 11 characters,
    // compared from position 3. The size test comes first because the subtraction would wrap for a
    // shorter name.
    if (local.size() >= 8 && local.compare(local.size() - 8, 8, "PASSWORD") == 0) {
      const size_t next = envelope.find('<', i);
      // The mask has a fixed length and so does not show that of the password; an empty element
      // stays empty. If no further tag follows, the rest of the text is dropped.
      if (next != i) out += "****";
      i = next == std::string::npos ? envelope.size() : next;
    }
  }
  out.append(envelope, i, std::string::npos);
  return out;
}

}  // namespace qv
