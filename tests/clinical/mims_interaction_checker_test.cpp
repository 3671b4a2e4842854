// The interaction check against an MLLP peer on 127.0.0.1 answering the
// virtual-table query with hand-made rows.
#include "clinical/mims_interaction_checker.h"

#include <gtest/gtest.h>

#include "directory/directory_peer.h"
#include "mims_test_support.h"
#include "util/exceptions.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

using test::RowOf;

// Builds a detail row for the drug keys A and B. Column 3 is the phrase put between the two drug
// names in the page, column 6 the severity and column 8 the description, which may hold markup.
std::string Detail(const std::string& A, const std::string& B, const std::string& Severity,
                   const std::string& Description = "<p>Bleeding</p>") {
  return RowOf("MIMS_INTERACTION_DETAILS",
               {{1, A}, {2, B}, {3, "increases the effect of"}, {4, "Likely"}, {5, "L1"}, {6, Severity},
                {7, "S"}, {8, Description}, {9, "Monitor INR"}});
}
// Builds an action row for the same kind of key pair; column 3 comes back as ActionCode and column
// 4 is the text listed in the page.
std::string Action(const std::string& A, const std::string& B, const std::string& Text) {
  return RowOf("MIMS_INTERACTION_ACTIONS", {{1, A}, {2, B}, {3, "ACT"}, {4, Text}});
}

class InteractionCheck : public ::testing::Test {
 protected:
  // Drugs whose single pack is chosen: keys "A:F:P", "B:F:P", ...
  void AddDrug(const std::string& Id, const std::string& Name) {
    // The key is put together from three rows: PRODDAT column 1, FORMDAT column 2 and PACKDAT
    // column 3. Id "A" therefore gives "A:F:P", which the answer rows must repeat exactly to find
    // the drug's name.
    Ref<IMimsHandler> h;
    createMimsHandler(test::MimsReply({RowOf("PRODDAT", {{1, Id}, {23, Name}}), RowOf("FORMDAT", {{2, "F"}, {4, "Tablet"}}),
                                       RowOf("PACKDAT", {{3, "P"}, {5, "100"}, {6, "mg"}})}),
                      h);
    drugs->AddFromProduct(h->AbbrevProduct());
  }
  void Answer(const std::vector<std::string>& Rows) {
    // The header ends without a line end because each row brings its own in front, so an answer
    // with no rows is complete too.
    std::string reply = "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R1|P|2.3.1\rMSA|AA|{ID}\rQAK|Q1|OK";
    for (const auto& r : Rows) reply += "\rRDT|" + r;
    peer.SetRules({{"MIMS_Interactions", reply}});
  }

  TDirectoryPeer peer;
  Ref<IebDrugList> drugs = MakeRef<TebDrugList>();
};

TEST_F(InteractionCheck, OneDrugSendsNothing) {
  AddDrug("A", "Aspirin");
  TebMIMSInteractionChecker checker(drugs);
  // Starting at -1 shows that the checker itself writes the 0.
  int32_t pairs = -1;
  checker.Check(pairs);
  EXPECT_EQ(pairs, 0);
  EXPECT_EQ(peer.Sends(), 0);
  std::vector<std::string> lines;
  checker.GetSummaryLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"No reported Interactions"}));
  std::string html;
  checker.RenderHTML(html);
  // Loading the page as XML also checks that it is well formed.
  TXMLDoc page;
  page.LoadFromString(html);
  EXPECT_EQ(page.GetRoot()->FindChild("body")->GetText(), "No Interactions");
}

TEST_F(InteractionCheck, ConsecutiveRowsMakeAPair) {
  AddDrug("A", "Aspirin");
  AddDrug("B", "Warfarin");
  AddDrug("C", "Codeine");
  AddDrug("D", "Diazepam");
  // The first three details share one pair of keys and stand together, so they and the action
  // after them form pair 1. C and D form pair 2. The later A and B row starts pair 3 instead of
  // joining pair 1, because another pair came between. The action for X and Y opens pair 4 with no
  // detail row at all.
  Answer({Detail("A:F:P", "B:F:P", "Major"), Detail("A:F:P", "B:F:P", "major"), Detail("A:F:P", "B:F:P", "Very high"),
          Action("A:F:P", "B:F:P", "Avoid"), Detail("C:F:P", "D:F:P", "Moderate", "<b>unclosed"),
          Detail("A:F:P", "B:F:P", "Minor",
                 "<!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><p>\\T\\e;</p>"),
          Action("X", "Y", "Unknown drugs")});
  TebMIMSInteractionChecker checker(drugs);
  int32_t pairs = 0;
  checker.Check(pairs);
  EXPECT_EQ(pairs, 4);
  // The keys go as the selection values, in list order.
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string vtq = SegmentFields(peer.Requests()[0], "VTQ").at(5);
  size_t at = 0;
  for (const char* key : {"A:F:P", "B:F:P", "C:F:P", "D:F:P"}) {
    // Each search starts from the previous hit, so the keys must be present and also in list
    // order.
    at = vtq.find(key, at);
    EXPECT_NE(at, std::string::npos) << key << " in " << vtq;
  }
  EXPECT_EQ(checker.DrugKeys, (std::vector<std::string>{"A:F:P", "B:F:P", "C:F:P", "D:F:P"}));
  std::vector<std::string> lines;
  checker.GetSummaryLines(lines);
  // "Major" and "major" count as one severity, and the first spelling is kept. A severity
  // containing a space is quoted within the comma list. X and Y are not in the drug list, so their
  // keys stand in for names, and the severity stays empty.
  EXPECT_EQ(lines, (std::vector<std::string>{"Aspirin - Warfarin :Major,\"Very high\"", "Codeine - Diazepam :Moderate",
                                             "Aspirin - Warfarin :Minor", "X - Y :"}));
  std::string text;
  checker.GetSummaryText(text);
  // In the text form the whole line is quoted again and its inner quotes are doubled. The 40
  // characters end just before the closing quote.
  EXPECT_EQ(text.substr(0, 40), "\"Aspirin - Warfarin :Major,\"\"Very high\"\"");
  ASSERT_EQ(checker.Pairs[0]->Actions.size(), 1u);
  EXPECT_EQ(checker.Pairs[0]->Actions[0]->ActionCode, "ACT");

  std::string html;
  checker.RenderHTML(html);
  TXMLDoc page;
  page.LoadFromString(html);
  // The searches return the first match, so everything checked through this node belongs to the
  // first pair.
  TXMLNode* pair = page.GetRoot()->FindDescendant("div");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetAttribute("class"), "interactionPair");
  EXPECT_EQ(pair->FindDescendant("h2")->GetText(), "Aspirin - Warfarin");
  EXPECT_EQ(pair->FindDescendant("h4")->GetText(), "Aspirin increases the effect of Warfarin");
  EXPECT_EQ(pair->FindDescendant("span")->GetText(), "Severity: Major");
  EXPECT_EQ(pair->FindDescendant("p")->GetText(), "Bleeding");
  EXPECT_EQ(pair->FindDescendant("h3")->GetText(), "Suggested Actions");
  EXPECT_NE(html.find("<li class=\"interactionAction\">Avoid</li>"), std::string::npos);
  // A description that parses goes in as markup, as the "Bleeding" paragraph did. One that does
  // not parse is shown as escaped text, which keeps the page well formed.
  EXPECT_NE(html.find("&lt;b&gt;unclosed"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;!DOCTYPE p"), std::string::npos) << html;
  EXPECT_NE(html.find("&amp;e;"), std::string::npos);
  // The entity names a file; none of that file's content may turn up in the page.
  EXPECT_EQ(html.find("root:"), std::string::npos);

  // A second check shows only its own answer.
  Answer({Detail("A:F:P", "B:F:P", "Major")});
  // The same checker is used again, so the four earlier pairs must be dropped before the new
  // answer is read.
  checker.Check(pairs);
  EXPECT_EQ(pairs, 1);
  lines.clear();
  checker.GetSummaryLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Aspirin - Warfarin :Major"}));
}

TEST_F(InteractionCheck, ARejectedQueryRaisesAndAddsNothing) {
  AddDrug("A", "Aspirin");
  AddDrug("B", "Warfarin");
  peer.SetRules({});  // the peer answers MSA AE
  TebMIMSInteractionChecker checker(drugs);
  int32_t pairs = 0;
  EXPECT_THROW(checker.Check(pairs), EHL7ResponseException);
  EXPECT_EQ(pairs, 0);
  EXPECT_TRUE(checker.Pairs.empty());
  // The checker stays usable after a rejected query, and an accepted reply without rows means 0
  // pairs, not an error.
  peer.SetRules({{"MIMS_Interactions", "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R1|P|2.3.1\rMSA|AA|{ID}\rQAK|Q1|OK"}});
  checker.Check(pairs);
  EXPECT_EQ(pairs, 0);
}

}  // namespace
}  // namespace qv
