// Message-source exception rules: the ZME segment class, the rules kept in
// the global settings over a framework of their own, what a restart brings
// back, the multi-user check, the import of the old rule file, stored values
// that are no rule, and the process-wide store.
#include "processing/message_source_exceptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "config/config_test_support.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

Ref<IHL7HD> HD(const std::string& Namespace, const std::string& Universal = "", const std::string& Type = "") {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(Namespace);
  hd->SetUniversalID(Universal);
  hd->SetUniversalIDType(Type);
  return hd;
}

class MessageSourceExceptions : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_mse_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    framework_ = MakeRef<test::TTestFramework>(dir_, "tester");
  }
  void TearDown() override {
    framework_ = nullptr;
    fs::remove_all(dir_);
  }
  // A store as a new start makes it.
  Ref<IMessageSourceExceptions> Start() {
    Ref<TMessageSourceExceptions> store = MakeRef<TMessageSourceExceptions>(Ref<IFramework>(framework_.get()));
    store->Load();
    return Ref<IMessageSourceExceptions>(store.get());
  }
  std::vector<std::string> Section() {
    std::vector<std::string> lines;
    framework_->GetGlobalStorage()->ReadSectionValues("MESSAGE_SOURCE_EXCEPTIONS", lines);
    return lines;
  }
  std::string Target(const Ref<IMessageSourceExceptions>& Store, const Ref<IHL7HD>& Source) {
    Ref<IZME> rule = Store->FindRule(Source);
    return rule ? rule->GetTarget_ID()->GetNameSpaceID() : "none";
  }

  fs::path dir_;
  Ref<test::TTestFramework> framework_;
};

TEST(ZMESegment, FieldsCopyAndAssign) {
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|A\rZME|ID1|3|SRC^1.2^ISO|TGT^3.4^ISO|/p|note|20240105120000+1000\rPID|1\r");
  Ref<IZME> zme = Supports<IZME>(combo.GetHL7Decoder().GetSegment(1));
  ASSERT_TRUE(zme);
  EXPECT_EQ(std::string(IZME::IID.text), "{C5B0B35A-B9EE-42A5-A216-28083EA96492}");
  EXPECT_EQ(zme->GetInstance_ID(), "ID1");
  EXPECT_EQ(zme->GetUpdate_No(), "3");
  EXPECT_EQ(zme->GetSource_ID()->GetUniversalID(), "1.2");
  EXPECT_EQ(zme->GetTarget_ID()->GetNameSpaceID(), "TGT");
  EXPECT_EQ(zme->GetSave_Path(), "/p");
  EXPECT_EQ(zme->GetComment(), "note");
  EXPECT_EQ(zme->GetUpdate_date(), "20240105120000+1000");
  // Setting an HD copies it.
  Ref<IHL7HD> hd = HD("NEW", "9", "L");
  zme->SetTarget_ID(hd);
  hd->SetNameSpaceID("CHANGED");
  EXPECT_EQ(zme->GetTarget_ID()->GetNameSpaceID(), "NEW");

  THL7ComboBase to;
  to.SetMessageText("MSH|^~\\&|A\rZME\r");
  Ref<IZME> copy = As<IZME>(to.GetHL7Decoder().GetSegment(1));
  Supports<IHL7Assign>(copy)->HL7Assign(zme);
  EXPECT_EQ(to.GetHL7Message().GetSegmentText(1), "ZME|ID1|3|SRC^1.2^ISO|NEW^9^L|/p|note|20240105120000+1000");
  try {
    Supports<IHL7Assign>(copy)->HL7Assign(combo.GetHL7Decoder().GetSegment(2));
    ADD_FAILURE() << "a PID was assigned to a ZME";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Source should support IZME");
  }
}

TEST_F(MessageSourceExceptions, AddFindAndRestart) {
  Ref<IMessageSourceExceptions> store = Start();
  EXPECT_EQ(store->GetRuleCount(), 0);
  EXPECT_FALSE(store->HasRule(HD("SRC")));
  store->AddRule(HD("SRC", "1.2", "ISO"), HD("T1"), "first");
  store->AddRule(HD("OTHER"), HD("T9"), "other");
  Ref<IZME> rule = store->FindRule(HD("SRC", "1.2", "ISO"));
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->GetInstance_ID(), "");
  EXPECT_EQ(rule->GetComment(), "first");
  EXPECT_EQ(rule->GetUpdate_date().size(), 19u) << rule->GetUpdate_date();
  EXPECT_FALSE(store->HasRule(HD("SRC", "1.2"))) << "all three parts count";

  // The same source again replaces its rule, in the store and in memory.
  store->AddRule(HD("SRC", "1.2", "ISO"), HD("T2"), "second");
  EXPECT_EQ(store->GetRuleCount(), 2);
  EXPECT_EQ(Target(store, HD("SRC", "1.2", "ISO")), "T2");
  ASSERT_EQ(Section().size(), 2u);
  EXPECT_EQ(Section()[0].substr(0, 17), "SRC^1.2^ISO=ZME||");

  Ref<IMessageSourceExceptions> again = Start();
  EXPECT_EQ(again->GetRuleCount(), 2);
  EXPECT_EQ(Target(again, HD("SRC", "1.2", "ISO")), "T2");
  EXPECT_EQ(Target(again, HD("OTHER")), "T9");

  // A copy of a rule is stored as it is.
  Ref<IZME> copy = again->FindRule(HD("OTHER"));
  copy->SetSource_ID(HD("THIRD"));
  copy->SetInstance_ID("X3");
  again->AddRuleFrom(copy);
  EXPECT_EQ(Start()->FindRule(HD("THIRD"))->GetInstance_ID(), "X3");

  THL7ComboBase out;
  out.AddMSH();
  EXPECT_EQ(Start()->AppendToTranslator(out.GetHL7Decoder()), 0);
  EXPECT_EQ(out.GetHL7Decoder().GetSegmentCount(), 4);
  EXPECT_EQ(out.GetHL7Decoder().GetSegmentName(3), "ZME");

  again->DeleteRule(HD("OTHER"));
  EXPECT_EQ(again->GetRuleCount(), 2);
  EXPECT_FALSE(again->HasRule(HD("OTHER")));
  EXPECT_EQ(Start()->GetRuleCount(), 2);
  again->DeleteRule(HD("NOBODY"));
  EXPECT_EQ(again->GetRuleCount(), 2);
}

TEST_F(MessageSourceExceptions, UpdateRule) {
  Ref<IMessageSourceExceptions> store = Start();
  store->AddRule(HD("A"), HD("TA"), "");
  store->AddRule(HD("B"), HD("TB"), "");

  // An empty ZME-1 finds the first rule added without one; an empty ZME-2
  // counts as 1 on both sides.
  Ref<IZME> edit = store->FindRule(HD("A"));
  edit->SetComment("edited");
  edit->SetUpdate_No("1");
  store->UpdateRule(edit);
  EXPECT_EQ(store->FindRule(HD("A"))->GetComment(), "edited");
  EXPECT_EQ(store->FindRule(HD("A"))->GetUpdate_No(), "1");

  Ref<IZME> counted = store->FindRule(HD("B"));
  counted->SetInstance_ID("R2");
  counted->SetUpdate_No("2");
  store->AddRuleFrom(counted);
  counted->SetUpdate_No("3");
  try {
    store->UpdateRule(counted);
    ADD_FAILURE() << "no conflict";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Multiuser conflict");
  }
  EXPECT_EQ(store->FindRule(HD("B"))->GetUpdate_No(), "2");
  counted->SetInstance_ID("unknown");
  try {
    store->UpdateRule(counted);
    ADD_FAILURE() << "an unknown rule was updated";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Message Source Exception Rule not found");
  }

  // A new source: the old key goes, so the old rule does not come back.
  Ref<IZME> moved = store->FindRule(HD("A"));
  moved->SetSource_ID(HD("A2"));
  store->UpdateRule(moved);
  EXPECT_FALSE(store->HasRule(HD("A")));
  Ref<IMessageSourceExceptions> again = Start();
  EXPECT_FALSE(again->HasRule(HD("A")));
  EXPECT_EQ(Target(again, HD("A2")), "TA");
  EXPECT_EQ(again->GetRuleCount(), 2);

  // Moved onto another rule's source: that rule is overwritten in memory as
  // in the store.
  Ref<IZME> onto = again->FindRule(HD("A2"));
  onto->SetSource_ID(HD("B"));
  again->UpdateRule(onto);
  EXPECT_EQ(again->GetRuleCount(), 1);
  EXPECT_EQ(Target(again, HD("B")), "TA");
  EXPECT_EQ(Start()->GetRuleCount(), 1);
}

TEST_F(MessageSourceExceptions, TheOldRuleFileIsImportedOnce) {
  std::ofstream(dir_ / "MsgSrcExpt.hl7", std::ios::binary)
      << "MSH|^~\\&|A\rZME|R1|1|OLD^1^L|NEW^2^L||from file|20200101\rPID|1\rZME|R2||OLD2|NEW2\r";
  Ref<IMessageSourceExceptions> store = Start();
  EXPECT_EQ(store->GetRuleCount(), 2);
  EXPECT_EQ(Target(store, HD("OLD", "1", "L")), "NEW");
  EXPECT_FALSE(fs::exists(dir_ / "MsgSrcExpt.hl7"));
  EXPECT_TRUE(fs::exists(dir_ / "MsgSrcExpt.hl7.imported"));
  EXPECT_EQ(Section().size(), 2u);
  EXPECT_EQ(Start()->GetRuleCount(), 2);
}

// Stored values that are no single ZME segment are left out; a rule "file"
// that is no file is left alone.
TEST_F(MessageSourceExceptions, HostileStoredRules) {
  Ref<IebGlobalStorage> storage = framework_->GetGlobalStorage();
  storage->WriteString("MESSAGE_SOURCE_EXCEPTIONS", "GOOD", "ZME|||GOOD|T");
  storage->WriteString("MESSAGE_SOURCE_EXCEPTIONS", "TWO", "ZME|||TWO|T\rPID|1");
  storage->WriteString("MESSAGE_SOURCE_EXCEPTIONS", "PID", "PID|1|||x");
  storage->WriteString("MESSAGE_SOURCE_EXCEPTIONS", "A=B", "ZME|||A=B|T2");
  fs::create_directory(dir_ / "MsgSrcExpt.hl7");
  Ref<IMessageSourceExceptions> store = Start();
  EXPECT_EQ(store->GetRuleCount(), 2);
  EXPECT_TRUE(store->HasRule(HD("GOOD")));
  EXPECT_EQ(Target(store, HD("A=B")), "T2");
  EXPECT_TRUE(fs::is_directory(dir_ / "MsgSrcExpt.hl7"));
  EXPECT_ANY_THROW(store->FindRule(nullptr));
  EXPECT_FALSE(store->HasRule(nullptr));
}

TEST(MessageSourceExceptionsStore, OneStorePerProcess) {
  EXPECT_EQ(std::string(IMessageSourceExceptions::IID.text), "{4D007281-994B-4527-BAFB-F0AA2AD8B9D3}");
  std::vector<Ref<IMessageSourceExceptions>> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = GetMessageSourceExceptions(); });
  for (std::thread& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s.get(), seen[0].get());
  EXPECT_EQ(GetMessageSourceExceptions().get(), seen[0].get());
}

}  // namespace
}  // namespace qv
