#include "xml/xmllite_reader.h"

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

// Text that holds more than blanks and control characters.
bool HasVisibleText(std::string_view S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) > 32) return true;
  return false;
}

// The text without its leading blanks, as xml::TrimLeadingBlanks cuts it,
// but without a copy.
std::string_view WithoutLeadingBlanks(std::string_view S) {
  const size_t P = S.find_first_not_of("\t\n\r ");
  return P == std::string_view::npos ? std::string_view() : S.substr(P);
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
  OnError = [this](SSLexLexeme& L) {
    ErrorLine = L.Line();
    ErrorOffset = L.Offset();
    ErrorText = L.Text();
  };
}

SSYaccStackElementRef xmlliteYaccClass::CreateStackElement() { return SSYaccStackElementRef(new TMyStackElement()); }

SSYaccStackElementRef xmlliteYaccClass::Reduce(int32_t production, int32_t) {
  auto* E = static_cast<TMyStackElement*>(CurrentElement());
  switch (production) {
    case 1:  // document: the comments of the two misc parts are dropped
      Doc->SetDeclaration(std::move(Item(0)->AttributeList));
      Doc->SetRoot(std::move(Item(2)->Node));
      break;
    case 2:
    case 3:
    case 4: {
      if (production != 3) --Depth;
      TMyStackElement* Start = Item(0);
      if (production != 3) {
        // An end tag must close the element it ends.
        TMyStackElement* End = Item(production == 2 ? 2 : 1);
        if (End->Text != Start->Text) {
          ErrorLine = End->Lexeme()->Line();
          ErrorOffset = End->Lexeme()->Offset();
          ErrorText = End->Text;
          throw std::runtime_error("End tag \"" + End->Text + "\" does not match start tag \"" + Start->Text + "\"");
        }
      }
      auto Node = std::make_unique<TXMLNode>(std::move(Start->Text), std::move(Start->AttributeList),
                                             production == 2 ? std::move(Item(1)->NodeList) : nullptr);
      Node->SetDocument(Doc);
      E->Node = std::move(Node);
      break;
    }
    case 5:
    case 6:
      // A start tag opens a level, which the element's end tag closes (2,
      // 4); an empty element only stands on the next one.
      if (MaxDepth > 0 && Depth + 1 > MaxDepth) {
        ErrorLine = Item(0)->Lexeme()->Line();
        ErrorOffset = Item(0)->Lexeme()->Offset();
        ErrorText = Item(1)->Text;
        throw std::runtime_error("Elements nested deeper than " + std::to_string(MaxDepth) + " levels");
      }
      if (production == 5) ++Depth;
      E->Text = std::move(Item(1)->Text);
      E->AttributeList = std::move(Item(2)->AttributeList);
      break;
    case 7:  // kept for the check against the start tag
      E->Text = std::move(Item(1)->Text);
      break;
    case 8:
      E->NodeList = std::move(Item(0)->NodeList);
      if (Item(1)->Node) E->NodeList->Add(std::move(Item(1)->Node));
      break;
    case 9:
      E->NodeList = std::make_unique<TXMLNodeList>();
      if (Item(0)->Node) E->NodeList->Add(std::move(Item(0)->Node));
      break;
    case 10:
      if (HasVisibleText(E->Lexeme()->Text()))
        E->Node = std::make_unique<TXMLTextNode>(WithoutLeadingBlanks(E->Lexeme()->Text()));
      break;
    case 11:
    case 12:
      E->Node = std::move(Item(0)->Node);
      break;
    case 14:
    case 16:
    case 24:
      E->Text = std::move(Item(0)->Text);
      break;
    case 15:
      E->Text = Item(0)->Text + ":" + Item(2)->Text;
      break;
    case 17:
    case 18:
      E->Text = E->Lexeme()->Text();
      break;
    case 19:
      E->AttributeList = std::move(Item(0)->AttributeList);
      break;
    case 21:
      E->AttributeList = std::move(Item(0)->AttributeList);
      E->AttributeList->Add(std::move(Item(1)->Attribute));
      break;
    case 22:
      E->AttributeList = std::make_unique<TXMLAttributeList>();
      E->AttributeList->Add(std::move(Item(0)->Attribute));
      break;
    case 23:
      E->Attribute = std::make_unique<TXMLAttribute>(std::move(Item(0)->Text), std::move(Item(2)->Text));
      E->Attribute->SetDocument(Doc);
      break;
    case 25: {
      const std::string& S = E->Lexeme()->Text();
      E->Text.assign(S, 1, S.size() - 2);
      break;
    }
    case 26:
    case 27:
      E->AttributeList = std::move(Item(1)->AttributeList);
      break;
    case 28:
      Doc->DocType = Item(1)->Lexeme()->Text();
      break;
    case 29:
      Doc->UTF8 = true;
      break;
    case 30:
      Doc->UTF8 = false;
      break;
    case 31:  // the target name is not checked
      E->AttributeList = std::move(Item(2)->AttributeList);
      break;
    case 35: {
      const std::string& S = Item(1)->Lexeme()->Text();
      if (HasVisibleText(S)) E->Node = std::make_unique<TXMLCommentNode>(WithoutLeadingBlanks(S));
      break;
    }
    default:  // 13 (a processing instruction in content), 20, 32 to 34
      break;
  }
  return SSYaccStackElementRef(E);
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
