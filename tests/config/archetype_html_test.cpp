/*
 * Checks that settings written through the configuration objects come back from their getters and
 * reach the expected rows of the global table. The tests take their objects from the fixture's
 * config_ and read or seed rows directly with Global and SetGlobal, so a setter and getter that
 * merely agree with each other are not enough to pass.
 */
#include <gtest/gtest.h>

#include "config_test_support.h"

namespace qv {
namespace {

using test::ConfigTest;

TEST_F(ConfigTest, HL7StyleIsStoredAsItsIdentifier) {
  Ref<IArchetypeConfig> a = config_->GetArchetypeConfig();
  a->SetHL7Style(hsOpenEHR);
  EXPECT_EQ(Global("ARCHETYPE_SETUP", "HL7_STYLE"), "hsOpenEHR");
  EXPECT_EQ(a->GetHL7Style(), hsOpenEHR);
  // The row changes behind the object, so the getter must read the store again and match the
  // identifier regardless of case.
  SetGlobal("ARCHETYPE_SETUP", "HL7_STYLE", "HSOPENEHR");
  EXPECT_EQ(a->GetHL7Style(), hsOpenEHR);
  SetGlobal("ARCHETYPE_SETUP", "HL7_STYLE", "hsNone");
  EXPECT_EQ(a->GetHL7Style(), hsQv);
}

TEST_F(ConfigTest, TablePathKeepsWhatWasSet) {
  Ref<ISnomedConfig> s = config_->GetSnomedConfig();
  s->SetTablePath("/data/snomed/");
  EXPECT_EQ(s->GetTablePath(), "/data/snomed/");
  EXPECT_EQ(Global("SNOMED", "TablePath"), "/data/snomed/");
}

TEST_F(ConfigTest, EPITValuesReadBackAsStoredText) {
  Ref<IePITConfig> e = config_->GetePITConfig();
  e->SetBoolean("FLAG", true);
  e->SetText("NAME", "x y");
  e->SetFloat("RATE", 2.5);
  // Days count from 1899-12-30 and the fraction is part of a day, so .5 is noon.
  e->SetDateTime("WHEN", 39448.5);  // 2008-01-01 12:00
  EXPECT_EQ(e->GetValue("FLAG"), "1");
  EXPECT_EQ(e->GetValue("name"), "x y");
  EXPECT_EQ(e->GetValue("RATE"), "2.5");
  EXPECT_EQ(e->GetValue("WHEN"), "2008-01-01 12:00:00");
}

TEST_F(ConfigTest, HTMLFormatsHaveKeysOfTheirOwn) {
  Ref<IHTMLConfig> h = config_->GetHTMLConfig();
  h->SetRawDateFormat("yyyy-mm-dd");
  EXPECT_EQ(h->GetRawDateFormat(), "yyyy-mm-dd");
  // No time format was set, so this is the default, untouched by the date format.
  EXPECT_EQ(h->GetRawTimeFormat(), "hh#nna/p");
  h->SetTimeSeparator(".");
  EXPECT_EQ(h->GetTimeSeparator(), ".");
  EXPECT_EQ(Global("HTML", "TimeSeparator"), ".");
  h->SetPDFViewerImplementer("POPPLER");
  EXPECT_EQ(Global("PDFVIEWER", "IMPLEMENTER"), "POPPLER");
  h->SetButtonImages(false);
  EXPECT_EQ(Global("HTML", "BUTTON IMAGES"), "0");
}

TEST_F(ConfigTest, AltColorChoicesAreAppended) {
  std::vector<std::string> list{"mine"};
  config_->GetHTMLConfig()->GetAltColorChoices(&list);
  // The list keeps its one entry and gains 13, so the last index is 13.
  ASSERT_EQ(list.size(), 14u);
  EXPECT_EQ(list[0], "mine");
  EXPECT_EQ(list[1], "F0F0FF");
  EXPECT_EQ(list[13], "F6F9F9");
  EXPECT_THROW(config_->GetHTMLConfig()->GetAltColorChoices(nullptr), EAssertionFailed);
  EXPECT_TRUE(GlobalRows().empty());
}

}  // namespace
}  // namespace qv
