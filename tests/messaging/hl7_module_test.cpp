#include <gtest/gtest.h>

#include "messaging/hl7_module.h"
#include "messaging/mllp_test_support.h"
#include "platform/resources.h"
#include "security/login.h"
#include "util/exceptions.h"
#include "platform/app_paths.h"

namespace qv::test {
namespace {

using ModuleTest = MessagingTest;

const std::string kBatchHead = "FHS|^~\\&|QV\rBHS|^~\\&|QV\r";
const std::string kBatchTail = "BTS|2\rFTS|1\r";

TEST_F(ModuleTest, EmptyTextAndTextWithoutMessagesAnswerWithoutTheProcessor) {
  // No processor is installed: neither reaches it.
  EXPECT_EQ(ProcessLocally(""), "");
  EXPECT_EQ(ProcessLocally("PID|1||12345\rOBX|1|NM\r"), "OK");
  EXPECT_EQ(ProcessLocally("just text"), "OK");
  try {
    ProcessLocally(kOru);
    ADD_FAILURE() << "no error";
  } catch (const EHL7ConfigError& e) {
    EXPECT_STREQ(e.what(), "No local message processor is installed");
  }
}

TEST_F(ModuleTest, AMixedBatchIsArchivedAndAnAllResultBatchIsNot) {
  TInstalledProcessor processor(dir_ / "archive");
  processor.record->reply = "MSH|^~\\&|LOCAL\rMSA|AA|MSG0001\r";

  EXPECT_EQ(ProcessLocally(kBatchHead + kOru + kOru + kBatchTail), processor.record->reply);
  EXPECT_TRUE(processor.record->batch);
  EXPECT_TRUE(processor.Files(".ark").empty());
  EXPECT_TRUE(processor.Files(".ack").empty());

  EXPECT_EQ(ProcessLocally(kBatchHead + kOru + kAdt + kBatchTail), processor.record->reply);
  EXPECT_EQ(processor.Files(".ark").size(), 1u);
  EXPECT_EQ(processor.Files(".ack").size(), 1u);
  EXPECT_EQ(processor.record->calls.back(), "finish");

  // Not a batch; the processor gave no reply.
  processor.record->reply.clear();
  EXPECT_EQ(ProcessLocally(kOru), "OK");
  EXPECT_FALSE(processor.record->batch);
}

TEST_F(ModuleTest, ItRunsAsTheLoggedInUserWithThatUsersRights) {
  TInstalledProcessor processor(dir_ / "archive");
  Ref<IebLoginService> login = LoginService(MessagingFramework());
  const bool in = login && login->IsLoggedIn();
  // Without a login, the account running the program, with no rights.
  const std::string user = in ? login->GetUserName() : CurrentUserName();
  ASSERT_FALSE(user.empty());
  ProcessLocally(kOru);
  EXPECT_EQ(processor.record->user, user);
  EXPECT_EQ(processor.record->rights, in ? login->GetUserLevel() : 0);
  EXPECT_NE(processor.record->rights, kRootRights);
  // The user's name stands in MSH-8, the rest of the message as it was.
  const std::string& text = processor.record->text;
  EXPECT_EQ(text.substr(0, text.find('\r')), "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000|" + user + "|ORU^R01|MSG0001|P|2.3.1");
  EXPECT_EQ(text.substr(text.find('\r')), kOru.substr(kOru.find('\r')));
  EXPECT_NE(std::find(processor.record->calls.begin(), processor.record->calls.end(), "mode 1 connected"),
            processor.record->calls.end());
}

TEST_F(ModuleTest, TextThatDoesNotBeginWithAMessageIsRefused) {
  TInstalledProcessor processor(dir_ / "archive");
  try {
    ProcessLocally("PID|1\r" + kOru);
    ADD_FAILURE() << "no error";
  } catch (const EHL7ParserException& e) {
    EXPECT_STREQ(e.what(), "No MSH found");
  }
  EXPECT_TRUE(processor.record->text.empty());
}

TEST_F(ModuleTest, TheMessageMapHoldsItsTemplatesAndAliasesAsShipped) {
  THL7Module module;
  int templates = 0;
  for (const std::string& line : module.Map().GetAllTemplates()) templates += line.rfind("$$$", 0) == 0;
  EXPECT_EQ(templates, 57);
  const std::string text = std::string(*FindResource("TXT", "MESSAGEMAP"));
  EXPECT_NE(text.find("        [ IN1]\n"), std::string::npos);
  EXPECT_NE(text.find("{[ RGS]}\n"), std::string::npos);

  module.Map().SetTemplateName("ORU_R01");
  const std::vector<std::string> oru = module.Map().GetCurrentTemplate();
  for (const char* alias : {"ORU_RO1", "ORU_", "ORU_Z03"}) {
    SCOPED_TRACE(alias);
    module.Map().SetTemplateName(alias);
    EXPECT_EQ(module.Map().GetCurrentTemplate(), oru);
  }
  module.Map().SetTemplateName("SIU_S24");
  EXPECT_FALSE(module.Map().GetCurrentTemplate().empty());
  // "ORU_R01" with a zero is a template; S25 has no alias.
  EXPECT_THROW(module.Map().SetTemplateName("SIU_S25"), std::exception);
  module.Map().SetTemplateName("REF_I12");
  EXPECT_TRUE(module.Map().GetStructureMode());
}

}  // namespace
}  // namespace qv::test
