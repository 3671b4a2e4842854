// A text read in blocks must load exactly as the same text held whole:
// the same tree, declaration and document type, or the same error with its
// line, offset, token and state, whatever the block size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/ss_lex_consumer.h"
#include "xml/xml_doc.h"
#include "xml/xmllite_reader.h"

namespace {

using qv::SSLexConsumer;
using qv::SSLexStringConsumer;
using qv::TXMLDoc;
using qv::TXMLTextConsumer;

const std::string kDecl = "<?xml version=\"1.0\"?>\n";

// What a load leaves: the whole document written, or the error.
std::string Outcome(SSLexConsumer& C, int32_t MaxDepth) {
  TXMLDoc Doc;
  Doc.MaxDepth = MaxDepth;
  try {
    qv::LoadXMLLite(Doc, C);
  } catch (const std::exception& E) {
    return std::string("error: ") + E.what();
  }
  return "loaded: " + Doc.GetXML() + (Doc.UTF8 ? " utf8" : "");
}

TEST(XMLTextConsumer, ReadsInBlocksAsTheWholeText) {
  const std::string Long(5000, 'x');
  std::string Crs = "<?xml version=\"1.0\"?>\r\n<a>";
  Crs += std::string(100, '\r');  // blocks of nothing but dropped bytes
  Crs += "x\r\ny\x1A</a>\r\n\x1A";
  struct TCase {
    const char* What;
    std::string Text;
    int32_t MaxDepth = 0;
  };
  const std::vector<TCase> Cases = {
      {"empty text", ""},
      {"a tree", kDecl + "<r k=\"v\">\n  <a x=\"&amp;\">t<b/>u</a><!-- c --><p:c q:d=\"\">w</p:c>\n</r>\n"},
      {"carriage returns and Ctrl-Z dropped", Crs},
      {"byte-order mark and document type",
       "\xEF\xBB\xBF" + kDecl + "<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>Артериальное давление, 血压</r>"},
      {"a text and a value longer than the blocks", kDecl + "<r a=\"" + Long + "\">\n" + Long + "</r>"},
      {"a comment longer than the blocks", kDecl + "<r><!--" + Long + "--></r>"},
      {"an end tag that does not match, lines on", kDecl + "<a>\n  <b>\n" + Long + "\n</c>\n</a>"},
      {"an invalid token", kDecl + "<a>\n<b t='x'/></a>"},
      {"input that ends inside an element", kDecl + "<a><b>" + Long},
      {"elements nested too deep", kDecl + "<a>\n<b>\n<c>\n<d/></c></b></a>", 3},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    SSLexStringConsumer Whole(C.Text, true);
    const std::string Expected = Outcome(Whole, C.MaxDepth);
    for (size_t Block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(32768)}) {
      TXMLTextConsumer Blocks(C.Text, Block);
      EXPECT_EQ(Outcome(Blocks, C.MaxDepth), Expected) << "blocks of " << Block;
    }
    TXMLDoc Doc;
    Doc.MaxDepth = C.MaxDepth;
    std::string Got;
    try {
      Doc.LoadFromString(C.Text);
      Got = "loaded: " + Doc.GetXML() + (Doc.UTF8 ? " utf8" : "");
    } catch (const std::exception& E) {
      Got = std::string("error: ") + E.what();
    }
    EXPECT_EQ(Got, Expected);
  }
}

}  // namespace
