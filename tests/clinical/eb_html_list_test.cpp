// The HTML drop-down's page: the style sheet, one linked box per entry in
// alternating classes, the selected mark, line breaks and bodies that are
// no XML.
#include "clinical/eb_html_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "xml/xml_doc.h"

namespace qv {
namespace {

// Checks the page that TebHTMLList keeps as an XML tree and turns into text in GetHTML. The
// entry's index ties the parts together: AddItem returns it, the box and its link carry it as
// attributes, and SetSelected takes it. Classes reads the class of each box in page order, which
// shows both the alternation and the selection.
std::vector<std::string> Classes(TebHTMLList& list) {
  std::vector<std::string> classes;
  TXMLNodeList* boxes = list.Container->Children();
  for (int32_t k = 0; k < boxes->Count(); ++k) classes.push_back(boxes->GetItem(k)->GetAttribute("class"));
  return classes;
}

TEST(HTMLList, TheStyleSheetAndTitle) {
  // Compared character by character, uneven tabs and CRLFs included, so even a change of white
  // space in the style sheet fails. The three colours are the arguments: the backgrounds of
  // selected, odd and even boxes.
  const std::string expected =
      "\r\n.selected {\r\n   border: thin solid blue;\r\n   \tbackground-color: navy;\r\n\tcolor: white;\r\n"
      "\tfont-family: sans-serif;\r\n}\r\n   .odd{\r\n   \tbackground-color: #F0FFF0;\r\n\t\tfont-family: sans-serif;\r\n"
      "\t\tcolor: black;\r\n   border: thin solid white;\r\n   }\r\n\t.even{\r\n   \tbackground-color: #F0F0FF;\r\n"
      "\t\tfont-family: sans-serif;\r\n\t\tcolor: black;\r\n   border: thin solid white;\r\n   }\r\n\t.header{\r\n"
      "\t\tfont-weight: bold;\r\n\t\tfont-style: italic;\r\n\t\ttext-align: right;\r\n\t\tpadding-right: 10px;\r\n"
      "  }\r\n\ta{\r\n\t\ttext-decoration: none;\r\n    color: black;\r\n  }\r\n";
  EXPECT_EQ(TebHTMLList::StyleText("navy", "#F0FFF0", "#F0F0FF"), expected);
  TebHTMLList list;
  // A new list starts with the same three colours.
  EXPECT_EQ(list.Page.Style()->AsString(), expected);
  EXPECT_EQ(list.Page.Title()->AsString(), "Choices");
  EXPECT_EQ(list.Container->Name(), "div");
  EXPECT_EQ(list.SelectedIndex, -1);
}

TEST(HTMLList, EntriesAlternateAndTheSelectedOneIsMarked) {
  TebHTMLList list;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.AddItem("<b>body " + std::to_string(i) + "</b>", "name" + std::to_string(i), "head"), i);
  EXPECT_EQ(Classes(list), (std::vector<std::string>{"even", "odd", "even"}));
  list.SetSelected(1);
  EXPECT_EQ(Classes(list), (std::vector<std::string>{"even", "selected", "even"}));
  // Box 1 gets "odd" back when it loses the mark, since its class follows from its index; -1
  // leaves no box marked.
  list.SetSelected(2);
  EXPECT_EQ(Classes(list), (std::vector<std::string>{"even", "odd", "selected"}));
  list.SetSelected(-1);
  EXPECT_EQ(Classes(list), (std::vector<std::string>{"even", "odd", "even"}));

  TXMLNode* box = list.Container->Children()->GetItem(1);
  EXPECT_EQ(box->GetAttribute("id"), "1");
  TXMLNode* link = box->FindChild("a");
  ASSERT_NE(link, nullptr);
  // The href is the bare zero-based index, while name and id take an A in front, which keeps the
  // link's id apart from the "1" of its box.
  EXPECT_EQ(link->GetAttribute("href"), "1");
  EXPECT_EQ(link->GetAttribute("name"), "A1");
  EXPECT_EQ(link->GetAttribute("id"), "A1");
  TXMLNode* header = link->Children()->GetItem(0);
  EXPECT_EQ(header->GetAttribute("class"), "header");
  EXPECT_EQ(header->AsString(), "head");
  EXPECT_NE(list.GetHTML().find("<b>body 1</b>"), std::string::npos) << "the body is placed as elements";
  EXPECT_EQ(list.GetName(2), "name2");
  EXPECT_THROW(list.GetName(3), std::out_of_range);
}

TEST(HTMLList, LineBreaksCloseAndABadBodyIsText) {
  TebHTMLList list;
  list.AddItem("Pain<BR>Fever<br>Cough", "n", "h");
  // XML needs every tag closed, so both spellings of the break are rewritten before the body is
  // placed as elements.
  EXPECT_EQ(list.Items[0]->Body, "Pain<br />Fever<br />Cough");
  const std::string html = list.GetHTML();
  EXPECT_EQ(html.find("<BR>"), std::string::npos);
  EXPECT_EQ(html.find("<br>"), std::string::npos);
  EXPECT_NE(html.find("Fever"), std::string::npos);
  // The open tags and the bare ampersand are not well-formed XML, so the body goes in as escaped
  // text and AddItem does not fail.
  list.AddItem("<p>unclosed & <i>odd", "bad", "h");
  EXPECT_NE(list.GetHTML().find("&lt;p&gt;unclosed &amp;"), std::string::npos) << list.GetHTML();
}

TEST(HTMLList, ClearEmptiesThePageAndKeepsTheSelection) {
  TebHTMLList list;
  list.Clear();  // nothing to clear
  list.AddItem("a", "a", "a");
  list.AddItem("b", "b", "b");
  list.SetSelected(1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // The index outlives the entries, so after Clear it may point past the end of the list until
  // entries are added again.
  EXPECT_EQ(list.SelectedIndex, 1);
  // Just the boxes are removed; the container and the page's title stay, ready for the next
  // AddItem.
  EXPECT_EQ(list.Container->NodeCount(), 0);
  EXPECT_EQ(list.Page.Title()->AsString(), "Choices");
  EXPECT_EQ(list.AddItem("c", "c", "c"), 0);
  // Numbering restarts at 0, and the kept selection of 1 does not mark this entry.
  EXPECT_EQ(Classes(list), (std::vector<std::string>{"even"}));
}

}  // namespace
}  // namespace qv
