// The outgoing-message modifier factory: its presets from the configuration
// and its pass-through modifiers.
#include "processing/message_modifier_factory.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "config/framework_config.h"
#include "framework/thread_test_support.h"
#include "util/exceptions.h"

namespace qv {
namespace {

const std::string kReply = "MSH|^~\\&|QV|LAB|||20261228||ACK^R01|1|P|2.3.1\rMSA|AA|1\r";

TEST(MessageModifierFactory, TheInstalledFactoryPassesAMessageThroughAndNeedsMSHFirst) {
  Ref<IMessageModifierFactory> f = GetMessageModifierFactory();
  EXPECT_EQ(f, Ref<IMessageModifierFactory>(ProcessMessageModifierFactory()));
  const std::string batch = "FHS|^~\\&|QV\rBHS|^~\\&|QV\r" + kReply + "BTS|1\rFTS|1\r";
  for (const std::string& text : {kReply, batch, std::string("MSH|^~\\&|\xC3\xA9\x00x", 14)})
    EXPECT_EQ(f->CreateModifier(text)->GetOutgoingText(), text);
  for (const char* text : {"PID|1||12345\rMSH|^~\\&|\r", "", "MSHX|1", "FHS|^~\\&|\rBTS|0\r"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(f->CreateModifier(text), EHL7ParserException);
  }
}

class ModifierPresets : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    previous_ = SetThreadReport(report_);
  }
  void TearDown() override {
    SetThreadReport(previous_);
    ConfigTest::TearDown();
  }
  std::shared_ptr<test::TRecordingReport> report_ = std::make_shared<test::TRecordingReport>();
  std::shared_ptr<IThreadReport> previous_;
};

TEST_F(ModifierPresets, PresetsWithAValueAreOfferedAndTheirMissingModifiersLoggedOnce) {
  Ref<IModifierConfig> config = config_->GetModifierConfig();
  config->SetModifier("A", "X,Y");
  config->SetModifier("B", "");
  Ref<TMessageModifierFactory> f = MakeRef<TMessageModifierFactory>();
  f->LoadPresets(*config);
  EXPECT_EQ(f->GetPresetNames(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(f->GetPreset("A"), (std::vector<std::string>{"X", "Y"}));
  EXPECT_TRUE(f->GetPreset("B").empty());

  EXPECT_EQ(f->CreatePresetModifier("A", kReply)->GetOutgoingText(), kReply);
  EXPECT_EQ(f->CreatePresetModifier("A", kReply)->GetOutgoingText(), kReply);
  const auto logged = report_->Of("message");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].text, "The preset A names modifiers that are not available, skipped: X,Y");
  EXPECT_THROW(f->CreatePresetModifier("B", kReply), EHL7ParameterError);
  EXPECT_THROW(f->CreatePresetModifier("A", "PID|1"), EHL7ParserException);

  // Read again: a changed preset is offered as it now stands.
  config->SetModifier("B", "Z");
  config->DeleteModifier("A");
  f->LoadPresets(*config);
  EXPECT_EQ(f->GetPresetNames(), (std::vector<std::string>{"B"}));
}

TEST(MessageModifierFactory, TheStartProcedureReadsTheProgramsPresets) {
  Ref<IModifierConfig> config = GetFrameworkConfig()->GetModifierConfig();
  config->SetModifier("QvTestPreset", "PIT,ACK");
  GetFramework()->RunStartupProcs();
  config->DeleteModifier("QvTestPreset");
  EXPECT_EQ(ProcessMessageModifierFactory()->GetPreset("QvTestPreset"), (std::vector<std::string>{"PIT", "ACK"}));
  ProcessMessageModifierFactory()->LoadPresets(*config);
}

}  // namespace
}  // namespace qv
