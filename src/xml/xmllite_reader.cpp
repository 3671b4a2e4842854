#include "xml/xmllite_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>


namespace qv {

namespace {

// The tables are read-only once loaded, so every load shares one copy.
struct TXMLLiteTables {
  std::unique_ptr<SSLexTable> Lex = SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  std::unique_ptr<SSYaccTable> Yacc = SSYaccTable::CreateFromResource("BIN", "XMLLITEYACC");
};

const TXMLLiteTables& Tables() {
  static const TXMLLiteTables T;
  return T;
}

// The text kept of a run: from its first byte that is not a blank, as
// xml::TrimLeadingBlanks cuts it, and nothing when it holds no more than
// blanks and control characters. One pass, no copy.
std::string_view VisibleText(std::string_view S) {
  size_t P = 0;
  while (P < S.size() && (S[P] == ' ' || S[P] == '\n' || S[P] == '\t' || S[P] == '\r')) ++P;
  for (size_t K = P; K < S.size(); ++K)
    if (static_cast<unsigned char>(S[K]) > 32) return S.substr(P);
  return {};
}

// Tag names are short: compared in place rather than through a call.
// The productions whose reduction builds or checks something; tag-name
// (14) only notes whether its name had a prefix. Every other one only
// hands up its first element.
constexpr int32_t kTagName = 14;
constexpr uint64_t kActing = (1u << 1) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 10) | (1u << 15) | (1u << 23) |
                             (1u << 28) | (1u << 29) | (1u << 30) | (1u << 31) | (uint64_t(1) << 35);
bool Acts(int32_t production) { return static_cast<uint32_t>(production) < 64 && ((kActing >> production) & 1); }

bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  if (A.size() > 16) return A == B;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I] != B[I]) return false;
  return true;
}

}  // namespace

std::string xmlliteLexClass::TokenName(int32_t token) {
  static const char* const Names[] = {"ID", "STR", "<!--", "<", ">", "</", "/>", "<?", "?>", "=", ":",
                                      "UTFENC", "<!DOCTYPE", "MARKUP", nullptr, nullptr, "MARKUP1", "-->",
                                      "COMMENT", "DOCTYPE_CONTENT"};
  if (token >= kXmlId && token <= kXmlDocTypeContent && Names[token - kXmlId]) return Names[token - kXmlId];
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

xmlliteYaccClass::xmlliteYaccClass(SSLex* lex, const SSYaccTable* table) : SSYacc(lex, table) {
  // The productions Reduce only hands up are reduced without calling it.
  for (int32_t P = 0; table && P < table->ProductionCount(); ++P)
    if (P != kTagName && !Acts(P)) SetPreparedOnly(P);
  OnError = [this](SSLexLexeme& L) {
    ErrorLine = L.Line();
    ErrorOffset = L.Offset();
    ErrorText = L.Text();
  };
}

xmlliteYaccClass::~xmlliteYaccClass() {
  if (Records) TXMLStore::Release(Records);
}

// The text as the scanner shows it in its buffer, without a copy or a
// lexeme: valid until the scanner reads on, so for the whole reduction.
std::string_view xmlliteYaccClass::TextAt(int32_t k) { return TextFromProduction(k); }

TXMLStore& xmlliteYaccClass::Store() {
  if (!Records) Records = new TXMLStore(Doc);
  return *Records;
}

void xmlliteYaccClass::OpenElement(std::string_view Name, bool Empty) {
  TXMLStore& S = Store();
  const size_t Index = S.Records.size();
  const std::string_view Kept = S.Keep(Name);
  // An empty element's subtree is its attributes; an open one's ends at its end tag.
  const size_t End = Empty ? Index + 1 + Pending.size() : 0;
  TXMLStore::TRecord& Element = S.Records.push_back(TXMLStore::TRecord::Make(Kept, End, TXMLStore::TKind::Element));
  for (const TXMLStore::TRecord& A : Pending) S.Records.push_back(A);
  Pending.clear();
  if (!Empty) Open.push_back(&Element);
}

void xmlliteYaccClass::AddContent(TXMLStore::TKind Kind, std::string_view Text) {
  TXMLStore& S = Store();
  const std::string_view Kept = S.Keep(Text);
  S.Records.push_back(TXMLStore::TRecord::Make(Kept, S.Records.size() + 1, Kind));
}

SSYaccStackElementRef xmlliteYaccClass::Reduce(int32_t production, int32_t) {
  // Most reductions only hand up their first lexeme; a tag's name notes
  // whether it had a prefix; the rest act. A prefixed name is noted when
  // it is joined (15) and the note is taken by the name's one user: the
  // tag here, the attribute at 23, which follows its name's reduction with
  // no other name between. So a name without a prefix needs nothing.
  if (production == kTagName) {
    TagPrefixed = QNamePrefixed;
    if (QNamePrefixed) return Act(production);
  } else if (Acts(production)) {
    return Act(production);
  }
  return PreparedCurrent();
}

SSYaccStackElementRef xmlliteYaccClass::Act(int32_t production) {
  switch (production) {
    case 1:  // document: the comments of the two misc parts are dropped
      Doc->SetDeclaration(std::move(Declaration));
      Doc->SetRoot(Records && !Records->Records.empty() ? TXMLNode::FromStore(*Records, 0) : nullptr);
      break;
    case 5:
    case 6: {
      // A start tag opens a level, which the element's end tag closes; an
      // empty element only stands on the next one.
      const std::string_view Name = NameAt(1, TagPrefixed, TagName);
      if (MaxDepth > 0 && Depth + 1 > MaxDepth) {
        ErrorLine = LexemeOf(0).Line();
        ErrorOffset = LexemeOf(0).Offset();
        ErrorText = Name;
        throw std::runtime_error("Elements nested deeper than " + std::to_string(MaxDepth) + " levels");
      }
      if (production == 5) ++Depth;
      OpenElement(Name, production == 6);
      break;
    }
    case 7: {
      // An end tag must close the element it ends; the element is done.
      const std::string_view Name = NameAt(1, TagPrefixed, TagName);
      if (Open.empty()) throw std::runtime_error("Parse error in expression");
      TXMLStore::TRecord& Element = *Open.back();
      const std::string_view Start = Element.View();
      if (!SameName(Name, Start)) {
        ErrorLine = LexemeOf(0).Line();
        ErrorOffset = LexemeOf(0).Offset();
        ErrorText = Name;
        throw std::runtime_error("End tag \"" + ErrorText + "\" does not match start tag \"" + std::string(Start) +
                                 "\"");
      }
      Element.SetEnd(Records->Records.size());
      --Depth;
      Open.pop_back();
      break;
    }
    case 10: {
      if (Open.empty()) break;
      const std::string_view S = VisibleText(TextAt(0));
      if (!S.empty()) AddContent(TXMLStore::TKind::Text, S);
      break;
    }
    case 14:  // a prefixed tag-name
      TagName.swap(QName);
      QNamePrefixed = false;
      break;
    case 15:
      QName.assign(TextAt(0));
      QName += ':';
      QName += TextAt(2);
      QNamePrefixed = true;
      break;
    case 23: {
      // The value without its quotes, as it stands, kept after the name.
      const std::string_view V = TextAt(2);
      const std::string_view N = Store().Keep(NameAt(0, QNamePrefixed, QName), V.substr(1, V.size() - 2));
      QNamePrefixed = false;
      Pending.push_back(TXMLStore::TRecord::Make(N, V.size() - 2, TXMLStore::TKind::Attribute));
      break;
    }
    case 28:
      Doc->DocType = TextAt(1);
      break;
    case 29:
      Doc->UTF8 = true;
      break;
    case 30:
      Doc->UTF8 = false;
      break;
    case 31:  // the target name is not checked; only the prolog's attributes are kept
      if (!Pending.empty()) {
        if (Open.empty() && (!Records || Records->Records.empty())) {
          Declaration = std::make_unique<TXMLAttributeList>();
          for (const TXMLStore::TRecord& A : Pending) {
            auto Item = std::make_unique<TXMLAttribute>(std::string(A.View()), std::string(A.Value()));
            Item->SetDocument(Doc);
            Declaration->Items.push_back(std::move(Item));
          }
        }
        Pending.clear();
      }
      break;
    case 35: {
      // Comments outside the root are dropped.
      if (Open.empty()) break;
      const std::string_view S = VisibleText(TextAt(1));
      if (!S.empty()) AddContent(TXMLStore::TKind::Comment, S);
      break;
    }
    default:
      break;
  }
  return PreparedCurrent();
}

TXMLTextConsumer::TXMLTextConsumer(std::string_view Text, size_t Block) : SSLexConsumer(true), Rest(Text) {
  growBy_ = std::max<size_t>(Block, 1);
  buf_.resize(std::min(growBy_, Rest.size()));
  end_ = Read(buf_.size());
}

// Copies into the free room after end_; a block whose bytes are all
// dropped reads on, so the input only ends where the text does.
size_t TXMLTextConsumer::Read(size_t Room) {
  size_t Added = 0;
  while (!Rest.empty() && Room > 0 && Added == 0) {
    const size_t N = std::min(Room, Rest.size());
    std::memcpy(buf_.data() + end_, Rest.data(), N);
    Rest.remove_prefix(N);
    Added = StripRange(end_, N);
  }
  return Added;
}

size_t TXMLTextConsumer::Refill() {
  if (Rest.empty()) return 0;
  // Keep the bytes from the lexeme start on.
  if (end_ > 0) DropBeforeStart();
  if (end_ == buf_.size()) buf_.resize(buf_.size() + std::max(growBy_, buf_.size()));
  const size_t Added = Read(buf_.size() - end_);
  end_ += Added;
  return Added;
}

void LoadXMLLite(TXMLDoc& Doc, SSLexConsumer& Consumer) {
  const TXMLLiteTables& T = Tables();
  xmlliteLexClass Lex(&Consumer, T.Lex.get());
  xmlliteYaccClass Yacc(&Lex, T.Yacc.get());
  Yacc.Doc = &Doc;
  Yacc.MaxDepth = Doc.MaxDepth;
  try {
    if (Yacc.Parse()) throw std::runtime_error("Parse error in expression");
  } catch (const std::exception& E) {
    Yacc.SetErrorFlag(true);
    throw std::runtime_error("XML error at line: " + std::to_string(Yacc.ErrorLine) +
                             " offset: " + std::to_string(Yacc.ErrorOffset) + " token: " + Yacc.ErrorText +
                             " state: " + std::to_string(Lex.CurrentState()) + " msg: " + E.what());
  }
}

}  // namespace qv
