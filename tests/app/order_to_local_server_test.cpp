// Enter Order (Ctrl+O) on the shown main window sends the order through the
// program's messaging client to a server on this machine, with the settings
// a fresh install has: one server entry at 127.0.0.1 without encryption, as
// the server page writes it, and no NETWORK/LOCALIP. The order form itself
// has tests of its own; here it answers with a finished order.
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "app/editor_form_fixture.h"
#include "app/editor_services.h"
#include "messaging/messaging_test_support.h"
#include "user_actions.h"

namespace qv::test {
namespace {

const char* const kOrder =
    "MSH|^~\\&|QV|SURGERY|LAB|LAB|20240101120000||ORM^O01^ORM_O01|ORD1|P|2.3.1\r"
    "PID|1||123||SMITH^Jane||19700101|F\r"
    "ORC|NW|AB-42-1^LAB^1.2.3^ISO\r"
    "OBR|1|AB-42-1^LAB^1.2.3^ISO||FBE^Full blood count^AUSPATH\r";

// The program's own services, with the order form's answer given.
class TGivenOrderServices : public IEditorServices {
 public:
  Ref<ISMConcept> PickSnomedConcept(bool r) override { return real_->PickSnomedConcept(r); }
  Ref<ISMConcept> SearchSnomedConcept(int m, const std::string& t) override { return real_->SearchSnomedConcept(m, t); }
  std::optional<std::string> EnterLabOrder() override { return std::string(kOrder); }
  std::string SendMessage(const std::string& server, int kind, const std::string& message) override {
    return real_->SendMessage(server, kind, message);
  }
  void VisualizeHL7() override { real_->VisualizeHL7(); }
  std::optional<std::string> SelectArchetypePath(TArchetype& a) override { return real_->SelectArchetypePath(a); }
  Ref<IInterface> CreateGelloModel(const std::string& m) override { return real_->CreateGelloModel(m); }
  bool EditSnomedCodeList(TADLStrings& l, const std::string& r, const std::string& h) override {
    return real_->EditSnomedCodeList(l, r, h);
  }
  bool EditReferenceCodes(TArchetype* a, TArchetypeCodes& c) override { return real_->EditReferenceCodes(a, c); }
  std::optional<std::string> EditGelloRule(const std::string& t, const TGelloRuleSite& s) override {
    return real_->EditGelloRule(t, s);
  }
  void PublishTemplate(const TTemplatePublication& p) override { real_->PublishTemplate(p); }
  std::vector<std::string> ListRepositoryTemplates() override { return real_->ListRepositoryTemplates(); }
  std::string RepositoryServerName() override { return real_->RepositoryServerName(); }
  void DeleteRepositoryTemplate(const std::string& id) override { real_->DeleteRepositoryTemplate(id); }

 private:
  std::unique_ptr<IEditorServices> real_ = CreateEditorServices();
};

class OrderToLocalServer : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    form = std::make_unique<TfrmArchetypeEdit>(nullptr, CreateCollectionFiles(), Ref<IebStore>(MakeRef<TMemoryStore>()));
    form->SetServices(std::make_unique<TGivenOrderServices>());
  }
  void TearDown() override {
    form.reset();
    MessagingTest::TearDown();
  }
  std::unique_ptr<TfrmArchetypeEdit> form;
};

TEST_F(OrderToLocalServer, AnOrderGoesToAServerOnThisMachineAndIsConfirmed) {
  TPeer peer(PeerDir("lab"));
  peer.SetRules({"body:ORM^O01|200|application/hl7|0|MSH|^~\\\\&|LAB|LAB|QV|SURGERY|20240101120001||ACK^O01|A1|P|2.3.1\\r"
                 "MSA|AA|ORD1\\r"});
  AddServer("LAB", "127.0.0.1", peer.Port());
  SetGlobalValue("GENERAL", "SERVER", "LAB");
  ResetConnectionManager(false);
  ASSERT_TRUE(ShowWindow(form.get()));
  // The order shown, then what became of it.
  auto shown = std::make_shared<std::vector<std::string>>();
  const auto read = [shown](QWidget* box) {
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      shown->push_back(Utf8(message->text()));
      return;
    }
    auto* text = box->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr) << Describe(box);
    shown->push_back(Utf8(text->toPlainText()));
    // Not a fixed box: it can grow, and starts eighty columns wide.
    EXPECT_GT(box->maximumWidth(), box->width());
    EXPECT_GT(box->maximumHeight(), box->height());
    EXPECT_GE(text->viewport()->width(), text->fontMetrics().averageCharWidth() * 70);
  };
  RunWhenModal([=](QWidget* box) {
    read(box);
    RunWhenModal([=](QWidget* next) {
      read(next);
      ASSERT_TRUE(PressKey(Qt::Key_Return));
    });
    ASSERT_TRUE(PressKey(Qt::Key_Return));
  });
  ASSERT_TRUE(PressKey(Qt::Key_O, Qt::ControlModifier));
  ASSERT_EQ(shown->size(), 2u);
  // The order in a window that can be enlarged, a segment a line.
  EXPECT_EQ(shown->at(0).substr(0, 4), "MSH|");
  EXPECT_NE(shown->at(0).find("\nPID|"), std::string::npos);
  EXPECT_EQ(shown->at(1), "The order was sent and the server accepted it.");
  const std::vector<TPeerRequest> received = peer.Requests();
  ASSERT_FALSE(received.empty());
  EXPECT_NE(received.back().Body.find("ORM^O01"), std::string::npos) << received.back().Body;
}

}  // namespace
}  // namespace qv::test
