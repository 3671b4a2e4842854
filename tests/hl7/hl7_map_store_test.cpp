// The message-map store: templates, aliases, the REF_I12 structure, custom
// handlers from the settings.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "hl7/comma_text.h"
#include "hl7/hl7_map_store.h"
#include "hl7/hl7_map_templates.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"

namespace qv {
namespace {

// A parsed message of the given segments (names only) and its translator.
class TParsed {
 public:
  explicit TParsed(const std::vector<std::string>& Segments) {
    std::string text;
    for (const std::string& s : Segments) text += s == "MSH" ? "MSH|^~\\&|A\r" : s + "|1\r";
    translator.SetMessageComponent(&component);
    component.SetHL7MessageString(text);
    translator.ReadMessage();
  }
  THL7Message component;
  THL7MsgTranslator translator;
};

THL7Map& Standard(THL7Map& store) {
  store.SetAllTemplates(StandardMessageTemplates());
  store.SetTemplateMaps(StandardTemplateMaps());
  return store;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(HL7MapStore, ORUThroughItsAlias) {
  THL7Map store;
  Standard(store);
  TParsed m({"MSH", "PID", "OBR", "OBX", "OBR", "OBX"});
  store.ParseMessage("ORUR01", m.translator);
  EXPECT_EQ(store.HL7SegmentIndex("REPEAT1=0,REPEAT2=1,OBR=0,OBX=0"), 5);
  store.ParseMessage("ORU", m.translator);
  EXPECT_EQ(store.GetTemplateName(), "ORU");
  EXPECT_EQ(store.HL7SegmentIndex("REPEAT1=0,REPEAT2=1,OBR=0,OBX=0"), 5);
  EXPECT_EQ(store.HL7SegmentCount("REPEAT1=0,REPEAT2"), 2);
  EXPECT_EQ(store.GetCurrentTemplate().front(), "MSH");
  EXPECT_FALSE(store.GetStructureMode());
  // Forgetting the template forgets the match: no path reaches a segment.
  store.SetTemplateName("");
  EXPECT_EQ(store.HL7SegmentIndex("REPEAT1=0,REPEAT2=1,OBR=0,OBX=0"), -1);
  EXPECT_EQ(store.HL7SegmentCount("REPEAT1=0,REPEAT2"), 0);
}

TEST(HL7MapStore, FailuresOfSelectionAndValidation) {
  THL7Map store;
  Standard(store);
  store.SetAllTemplates({"$$$EVT", "MSH", "[EVN]"});
  TParsed bad({"MSH", "PID"});
  EXPECT_EQ(ErrorOf([&] { store.ParseMessage("EVT", bad.translator); }), "Invalid Segment: PID at index 1; expected EVN");
  EXPECT_EQ(ErrorOf([&] { store.SetTemplateName("XYZ"); }), "No Message map defined for \"XYZ\"");
  EXPECT_EQ(ErrorOf([&] { store.SetCurrentTemplate({"x"}); }), "Can not set them via this - only view them");
}

TEST(HL7MapStore, CommentsAndIndents) {
  THL7Map store;
  store.SetAllTemplates({"$$$ONE", "MSH", "; a comment", "// another", "# and this", "", "{", "    [PID]", "$$$TWO",
                         "MSH"});
  store.SetTemplateName("one");
  EXPECT_EQ(store.GetCurrentTemplate(), (std::vector<std::string>{"MSH", "{", "    [PID]"}));
  store.SetTemplateName("");
  EXPECT_TRUE(store.GetCurrentTemplate().empty());
  EXPECT_FALSE(store.GetStructureMode());
}

TEST(HL7MapStore, SelectingAgainUsesThatMap) {
  THL7Map store;
  Standard(store);
  TParsed ack({"MSH", "MSA"});
  store.ParseMessage("ACK", ack.translator);
  TParsed oru({"MSH", "PID", "OBR"});
  store.ParseMessage("ORUR01", oru.translator);
  EXPECT_EQ(ErrorOf([&] { store.ParseMessage("ACK", ack.translator); }), "");
  EXPECT_EQ(store.HL7SegmentIndex("MSA"), 1);
}

TEST(HL7MapStore, REFI12StructureMode) {
  THL7Map store;
  TParsed m({"MSH", "RF1", "PRD", "PID", "OBR", "OBX", "OBX"});
  store.ParseMessage("ref_i12", m.translator);
  EXPECT_TRUE(store.GetStructureMode());
  EXPECT_EQ(store.HL7SegmentIndex("HISTORY=0,OBR=0,OBX=1"), 6);
  EXPECT_EQ(store.HL7SegmentCount("HISTORY=0,OBR=0,OBX"), 2);
}

TEST(HL7MapStore, RowsContributeTheirFirstColumn) {
  THL7Map store;
  store.SetAllTemplates({"$$$ROWS", "MSH", "MSA", "QAK", "A", "B"});
  THL7Message component;
  THL7MsgTranslator t;
  t.SetMessageComponent(&component);
  component.SetHL7MessageString("MSH|^~\\&|A\rMSA|AA\rQAK|1\rRDT|A|x\rRDT|B|y\r");
  t.ReadMessage();
  EXPECT_EQ(ErrorOf([&] { store.ParseMessageRows("ROWS", t); }), "");
  EXPECT_EQ(store.HL7SegmentIndex("B"), 4);
}

TEST(HL7MapStore, EveryStandardTemplateValidatesItsMessage) {
  struct TCase {
    const char* name;
    std::vector<std::string> segments;
  };
  const TCase cases[] = {
      {"ACK", {"MSH", "MSA", "ERR"}},
      {"ORFR02", {"MSH", "MSA", "QRD", "QRF", "PID", "OBR", "OBX", "NTE", "OBR", "DSC"}},
      {"ZPU", {"MSH", "PID", "PID"}},
      {"ADTA28", {"MSH", "EVN", "PID", "NK1", "NK1", "PV1", "AL1", "DRG", "PR1", "ROL", "GT1", "UB2"}},
      {"QRYA19", {"MSH", "QRD"}},
      {"ADRA19", {"MSH", "MSA", "QRD", "QRF", "PID", "EVN", "PID", "DSC"}},
      {"QRYZ01", {"MSH", "QRD", "QRF"}},
      {"QRYR02", {"MSH", "QRD"}},
      {"ORUO01", {"MSH", "PID", "PV1", "ORC", "OBR", "OBX", "CTI"}},
      {"ORUZ03", {"MSH", "PID", "OBR"}},
  };
  THL7Map store;
  Standard(store);
  for (const TCase& c : cases) {
    TParsed m(c.segments);
    EXPECT_EQ(ErrorOf([&] { store.ParseMessage(c.name, m.translator); }), "") << c.name;
  }
}

TEST(HL7MapStore, PublishesItsProperties) {
  THL7Map store;
  SetPropValue(store, "AllTemplates", std::string("$$$X\nMSH\n"));
  SetPropValue(store, "TemplateName", std::string("X"));
  EXPECT_EQ(std::get<std::string>(GetPropValue(store, "CurrentTemplate")), "MSH\n");
  EXPECT_THROW(SetPropValue(store, "CurrentTemplate", std::string("y")), std::logic_error);
}

class CustomHandlers : public ::testing::Test {
 protected:
  void TearDown() override { Erase(); }
  static void Erase() {
    auto fw = GetFramework();
    TebWriteLock<IebStore> lock(*fw->GetStore());
    std::vector<std::string> sections;
    fw->GetGlobalStorage()->ReadSections(sections);
    for (const std::string& s : sections)
      if (s.rfind("Customhandler/", 0) == 0) fw->GetGlobalStorage()->EraseSection(s);
  }
  static void Write(const std::string& section, const std::string& key, const std::string& value) {
    auto fw = GetFramework();
    TebWriteLock<IebStore> lock(*fw->GetStore());
    fw->GetGlobalStorage()->WriteString(section, key, value);
  }
};

TEST_F(CustomHandlers, LoadSaveAndFind) {
  Erase();
  Write("Customhandler/ZQA_Z01", "InMessageType", "ZQA");
  Write("Customhandler/ZQA_Z01", "InTriggerEvent", "Z01");
  Write("Customhandler/ZQA_Z01", "Map", WriteCommaText({"MSH", "{", "    ZQA"}));
  Write("Customhandler/ZQA_Z01", "OutputPath", "/tmp/out");
  Write("Customhandler/NOP_Z02", "InMessageType", "NOP");  // no OutputPath: not loaded
  auto list = MakeRef<TCustomHandlerList>();
  list->LoadHandlers();
  ASSERT_EQ(list->Count(), 1);
  Ref<ICustomHandler> h;
  ASSERT_TRUE(list->FindHandler("zqa", "z01", h));
  EXPECT_EQ(h->GetOutputPath(), "/tmp/out");
  EXPECT_FALSE(list->FindHandler("NOP", "Z02", h));
  EXPECT_FALSE(h);

  list->AddHandler(MakeRef<TCustomHandler>("ZQB", "Z03", "MSH", "/tmp/b", "ACK", "Z03"));
  list->SaveHandlers();
  auto again = MakeRef<TCustomHandlerList>();
  again->LoadHandlers();
  ASSERT_EQ(again->Count(), 2);
  ASSERT_TRUE(again->FindHandler("ZQB", "Z03", h));
  EXPECT_EQ(h->GetOutMessageType(), "ACK");
  auto fw = GetFramework();
  TebReadLock<IebStore> lock(*fw->GetStore());
  EXPECT_FALSE(fw->GetGlobalStorage()->SectionExists("Customhandler/NOP_Z02"));
}

TEST_F(CustomHandlers, TemplateFromAHandler) {
  GetCustomHandlerList()->AddHandler(
      MakeRef<TCustomHandler>("ZQC", "Z09", WriteCommaText({"MSH", "{", "    ZQC"}), "/tmp/c", "", ""));
  THL7Map store;
  TParsed m({"MSH", "ZQC", "ZQC"});
  store.ParseMessage("ZQC_Z09", m.translator);
  EXPECT_EQ(store.GetCurrentTemplate(), (std::vector<std::string>{"MSH", "{", "    ZQC"}));
  EXPECT_EQ(store.HL7SegmentIndex("REPEAT1=1,ZQC"), 2);
}

}  // namespace
}  // namespace qv
