// An archetype as an xHTML data-entry form: well-formed, headings by depth,
// events with their add link and chooser, hidden blocks, units, plain
// inputs against panels, the presentation's style, header and footer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archetype/archetype.h"
#include "archetype/archetype_fixture.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "forms/archetype_html_producer.h"
#include "platform/sys_exceptions.h"
#include "xml/xml_doc.h"
#include "xmllint_check.h"

namespace qv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds a small archetype in memory, has the producer turn it into a form, and checks the result
// as text or parsed again as XML. The constructor makes an entry that holds a section, a quantity
// and three events; tests then change this tree, the presentation or the producer's settings and
// produce again. The order of adding matters, because an element's ID is made of 1-based
// positions: subid-1-2 is the second child of the entry. Both the archetype and the producer keep
// their changes for the rest of a test.
class HtmlProducerTest : public test::ArchetypeFixture {
 protected:
  HtmlProducerTest() {
    // Whatever the base fixture left in the collection goes first, so the form's archetype starts
    // from an empty one.
    collection->Clear();
    archetype = collection->NewArchetype("openEHR-EHR-OBSERVATION.form.v1");
    archetype->SetArchetypeID("openEHR-EHR-OBSERVATION.form.v1");
    // Headings take their words from these terms: the group with code at0001 is expected to appear
    // as History.
    auto* terms = archetype->GetOntology()->GetTerminologyDefinition();
    for (auto [code, text] : std::vector<std::pair<std::string, std::string>>{
             {"at0000", "Form"}, {"at0001", "History"}, {"at0002", "Detail"}, {"at0003", "Name"},
             {"at0004", "Weight"}, {"at0010", "First"}, {"at0011", "Second"}, {"at0012", "Third"}})
      terms->AddTermDefinition(code, "en", text, text + " described");
    TDataGroup* root = archetype->GetDefinition()->GetRootGroup();
    entry = AddGroup(root, "OBSERVATION", "at0000");      // depth 1: subid-1
    section = AddGroup(entry, "CLUSTER", "at0001");       // depth 2: subid-1-1
    detail = AddGroup(section, "CLUSTER", "at0002");      // depth 3: subid-1-1-1
    name = AddElement(detail, "at0003", TcADLMatchType::mtString);  // subid-1-1-1-1
    weight = AddElement(entry, "at0004", TcADLMatchType::mtQuantity);  // subid-1-2
    events = AddGroup(entry, "events");                   // subid-1-3
    // Three events, so that the chooser appears; a group with a single event gets none.
    for (const char* code : {"at0010", "at0011", "at0012"}) AddGroup(events, "EVENT", code);
    producer = MakeRef<TebArchetypeHtmlProducer>();
    producer->SetLevelOfDetail(2);
  }

  std::string Produce() {
    std::string html;
    producer->ProduceHTML(*archetype, html);
    return html;
  }
  // The document read back, and the element of an id.
  TXMLNode* ByID(TXMLDoc& doc, const std::string& html, const std::string& id) {
    // Loads the page into the caller's document, which owns the node returned, so the node lasts
    // until that document is loaded again or destroyed. Further searches in the same page go
    // straight to FindByID for that reason. An ID that is not found gives null.
    doc.LoadFromString(html);
    TXMLNode* node = nullptr;
    doc.GetRoot()->FindByID(id, node);
    return node;
  }

  TDataGroup *entry = nullptr, *section = nullptr, *detail = nullptr, *events = nullptr;
  TDataElement *name = nullptr, *weight = nullptr;
  Ref<TebArchetypeHtmlProducer> producer;
};

TEST_F(HtmlProducerTest, TheDocumentIsWellFormedXHTML) {
  // The cast relies on the element having been made as mtQuantity. With a unit added, the units
  // markup is part of what gets checked.
  static_cast<TQuantityData*>(weight->GetDomainDataType())->AddQuantityItem("kg", "");
  const std::string html = Produce();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qv_form_" + std::to_string(::getpid()) + ".html");
  {
    // The enclosing block closes the stream, so the whole page is on disk before the checker opens
    // it.
    std::ofstream out(file, std::ios::binary);
    out << html;
  }
  EXPECT_EQ(qv::testing::XmllintNoout(file.string()), 0) << html;
  std::filesystem::remove(file);
  EXPECT_THAT(html, HasSubstr("<title>openEHR-EHR-OBSERVATION.form.v1</title>"));
  // This is the style used when the presentation has no CSS of its own, as here. The header and
  // footer blocks are present even without content.
  EXPECT_THAT(html, HasSubstr("body{font-family: sans-serif;}"));
  EXPECT_THAT(html, HasSubstr("<div id=\"header\""));
  EXPECT_THAT(html, HasSubstr("<div id=\"footer\""));
}

TEST_F(HtmlProducerTest, HeadingsFollowTheDepth) {
  TXMLDoc doc;
  const std::string html = Produce();
  TXMLNode* top = ByID(doc, html, "subid-1");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetAttribute("class"), "reporttitle");
  EXPECT_EQ(top->FindChild("h1")->AsString(), "Form");
  TXMLNode* depth2 = nullptr;
  doc.GetRoot()->FindByID("subid-1-1", depth2);
  ASSERT_NE(depth2, nullptr);
  // At depth 2 the block carries the archetype code as its name and the heading has a class. One
  // level further down both are absent.
  EXPECT_EQ(depth2->GetAttribute("name"), "at0001");
  ASSERT_NE(depth2->FindChild("h2"), nullptr);
  EXPECT_EQ(depth2->FindChild("h2")->GetAttribute("class"), "sectionheader");
  EXPECT_EQ(depth2->FindChild("h2")->AsString(), "History");
  TXMLNode* depth3 = nullptr;
  doc.GetRoot()->FindByID("subid-1-1-1", depth3);
  ASSERT_NE(depth3, nullptr);
  EXPECT_FALSE(depth3->HasAttribute("name"));
  ASSERT_NE(depth3->FindChild("h3"), nullptr);
  EXPECT_FALSE(depth3->FindChild("h3")->HasAttribute("class"));
  // The prefix is dropped and the hyphens become dots, which gives a sub-ID path.
  EXPECT_EQ(IDToSubIDPath("subid-1-2-3"), "1.2.3");
  std::string id, item;
  // The link is split at the slash behind the archetype ID: what stands before it goes to the
  // first result, the rest to the second.
  ParseArchetypeLink("archetype://openEHR-EHR-OBSERVATION.form.v1/subid-1-3", id, item);
  EXPECT_EQ(id, "openEHR-EHR-OBSERVATION.form.v1");
  EXPECT_EQ(item, "subid-1-3");
}

TEST_F(HtmlProducerTest, EventsGetAnAddLinkAndAChooserOfSeveral) {
  std::string html = Produce();
  EXPECT_THAT(html, HasSubstr("href=\"ADDEVENT[archetype://openEHR-EHR-OBSERVATION.form.v1/subid-1-3]\""));
  TXMLDoc doc;
  // The chooser's ID is that of the events group with -Select added, and it has one entry per
  // event.
  TXMLNode* select = ByID(doc, html, "subid-1-3-Select");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->ElementCount(), 3);
  // The higher index goes first. Deleting index 1 first would move the third event down to 1 and
  // leave nothing at 2.
  events->DeleteChild(2);
  events->DeleteChild(1);
  html = Produce();
  EXPECT_THAT(html, HasSubstr("ADDEVENT["));
  EXPECT_THAT(html, Not(HasSubstr("-Select")));
}

TEST_F(HtmlProducerTest, HiddenBlocksAndUnits) {
  name->SetVisibleAtStart(false);
  detail->SetVisibleAtStart(false);
  auto* quantity = static_cast<TQuantityData*>(weight->GetDomainDataType());
  quantity->AddQuantityItem("kg", "");
  std::string html = Produce();
  // A hidden element hides its table, a hidden group its whole block. The styles differ by a
  // semicolon, so each check matches its own kind of output.
  EXPECT_THAT(html, HasSubstr("<table class=\"table-string\" style=\"display:none\""));
  EXPECT_THAT(html, HasSubstr("id=\"subid-1-1-1\" style=\"display:none;\""));
  EXPECT_THAT(html, HasSubstr("<span class=\"units\">Units: kg</span>"));
  // A single unit is plain text. A second one calls for a choice, so an element whose ID ends in
  // .units appears with an entry for each.
  quantity->AddQuantityItem("lb", "");
  html = Produce();
  TXMLDoc doc;
  TXMLNode* units = ByID(doc, html, "subid-1-2.units");
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->ElementCount(), 2);
}

TEST_F(HtmlProducerTest, PlainInputsReplacePanels) {
  AddElement(entry, "at0005", TcADLMatchType::mtBoolean);
  std::string html = Produce();
  EXPECT_THAT(html, HasSubstr("<panel type=\"input-string\" src=\"archetype://openEHR-EHR-OBSERVATION.form.v1/"
                              "subid-1-1-1-1\" onclick=\"subid-1-1-1-1\""));
  EXPECT_THAT(html, HasSubstr("<panel type=\"input-checkbox\""));
  // The setting stays on the producer, so the same archetype comes out with ordinary inputs next
  // time. Their name is the element's ID; their own id adds -data.
  producer->SetPlainInputs(true);
  html = Produce();
  EXPECT_THAT(html, Not(HasSubstr("<panel")));
  EXPECT_THAT(html, HasSubstr("<input type=\"text\" name=\"subid-1-1-1-1\" id=\"subid-1-1-1-1-data\""));
  EXPECT_THAT(html, HasSubstr("<input type=\"checkbox\""));
}

TEST_F(HtmlProducerTest, ThePresentationGivesStyleHeaderAndFooter) {
  archetype->GetPresentation()->GetCSS().SetText("h1{color: red;}");
  archetype->GetPresentation()->GetHeader().SetText("<p>Clinic</p>");
  // The paragraph is not closed, so this footer is not well-formed. It has to be left out as a
  // whole, without stopping the rest of the page.
  archetype->GetPresentation()->GetFooter().SetText("<p>broken");
  const std::string html = Produce();
  EXPECT_THAT(html, HasSubstr("h1{color: red;}"));
  EXPECT_THAT(html, Not(HasSubstr("sans-serif")));
  EXPECT_THAT(html, HasSubstr("<p>Clinic</p>"));
  EXPECT_THAT(html, Not(HasSubstr("broken")));
  EXPECT_THAT(html, HasSubstr("subid-1-2"));  // production went on

  TXMLDoc doc("div");
  EXPECT_THROW(producer->ProduceExtension(*doc.GetRoot(), nullptr, "x"), EAssertionFailed);
  // A fragment takes the ID the caller gives and not one from its place in the tree, where this
  // element is subid-1-1-1-1. Without an item the call throws.
  producer->ProduceExtension(*doc.GetRoot(), name, "subid-9");
  EXPECT_THAT(doc.GetXML(), HasSubstr("id=\"subid-9\""));
}

TEST_F(HtmlProducerTest, AReferenceBackEndsAndFanningOutIsRefused) {
  // The path leads to the section that contains this very element, so following it fully would
  // never end. As the second child of detail it gets subid-1-1-1-2.
  static_cast<TUseNodeData*>(AddElement(detail, "at0098", TcADLMatchType::mtUseNode)->GetDomainDataType())
      ->SetNodePath("/OBSERVATION/CLUSTER");
  const std::string html = Produce();
  EXPECT_THAT(html, HasSubstr("id=\"subid-1-1-1-2\""));  // the section once more, without children
  EXPECT_THAT(html, Not(HasSubstr("subid-1-1-1-2-1")));

  // There is no cycle here, only growth: L0 to L18 each refer twice to the next level, so
  // expanding L0 alone would write L19 2^19 = 524,288 times. The producer has to stop this by
  // size, as no reference leads back.
  for (int i = 0; i < 20; ++i) {
    TDataGroup* level = AddGroup(entry, "L" + std::to_string(i), "");
    // The last level gets no references, since there is no L20. The other paths name a group that
    // is added one round later, so they can be resolved only once the chain is complete.
    for (int k = 0; k < 2 && i < 19; ++k)
      static_cast<TUseNodeData*>(AddElement(level, "", TcADLMatchType::mtUseNode)->GetDomainDataType())
          ->SetNodePath("/OBSERVATION/L" + std::to_string(i + 1));
  }
  std::string text;
  EXPECT_THROW(producer->ProduceHTML(*archetype, text), std::runtime_error);
}

}  // namespace
}  // namespace qv
