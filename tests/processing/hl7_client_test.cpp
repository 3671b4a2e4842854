// The one-call HL7 client against a recording HTTP peer on 127.0.0.1: the
// document fetch and the administration call behind the password change.
#include "processing/hl7_client.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/thread_test_support.h"
#include "messaging/messaging_test_support.h"
#include "security/login.h"
#include "util/exceptions.h"

namespace qv::test {
namespace {

class HL7ClientTest : public MessagingTest {
 protected:
  // The base fixture is set up first. SetThreadReport hands back the report that was installed
  // before, and previous_ keeps it so that TearDown can put it back.
  void SetUp() override {
    MessagingTest::SetUp();
    previous_ = SetThreadReport(report_);
    OnLan();
  }
  void TearDown() override {
    SetThreadReport(previous_);
    MessagingTest::TearDown();
  }
  // Takes a peer that is already constructed, because its port goes into the LAB entry.
  // GENERAL/SERVER then names LAB, which is what a client built with "DEFAULT" or with no argument
  // ends up using.
  void UsePeer(TPeer& peer) {
    AddServer("LAB", "127.0.0.1", peer.Port());
    SetGlobalValue("GENERAL", "SERVER", "LAB");
  }
  // Everything logged: the thread report and the program's log file.
  std::string Logged() {
    std::string all;
    for (const auto& e : report_->Entries()) all += e.name + "\n" + e.text + "\n";
    const std::string file = MessagingFramework()->GetLog()->GetLogFileName();
    if (!file.empty() && fs::exists(file)) {
      std::ifstream in(file, std::ios::binary);
      all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return all;
  }

  std::shared_ptr<TRecordingReport> report_ = std::make_shared<TRecordingReport>();
  std::shared_ptr<IThreadReport> previous_;
};

TEST_F(HL7ClientTest, DocumentsComeFromTheDefaultServer) {
  TPeer peer(PeerDir("docs"));
  UsePeer(peer);
  peer.SetRules({"index.html|200|text/html|0|<html>Help index</html>", "missing|404|text/plain|0|no such page"});
  std::ostringstream out;
  std::string type;
  TebHL7Client("DEFAULT").GetDocument("index.html", out, 3, type);
  EXPECT_EQ(out.str(), "<html>Help index</html>");
  EXPECT_EQ(type, "text/html");
  EXPECT_EQ(peer.Requests().back().Method, "GET");
  EXPECT_EQ(peer.Paths().back(), "/hl7/index.html");

  std::ostringstream none;
  EXPECT_NE(ErrorOf([&] { TebHL7Client().GetDocument("missing.html", none, 3, type); }).find("(404)"),
            std::string::npos);
  // The 404 body "no such page" must not reach the caller's stream; the status is found in the
  // exception text.
  EXPECT_EQ(none.str(), "");
  // The request count is taken before the refused addresses and compared after them, which shows
  // that a parent path, a full URL and an empty address are turned down before anything is sent.
  const size_t asked = peer.Requests().size();
  for (const char* address : {"../secret.txt", "http://elsewhere/x", ""}) {
    SCOPED_TRACE(address);
    EXPECT_THROW(TebHL7Client().GetDocument(address, none, 3, type), EHL7ParameterError);
  }
  EXPECT_EQ(peer.Requests().size(), asked);
}

TEST_F(HL7ClientTest, APasswordChangePostsTheNewPasswordAsTheBodyAndLogsNeither) {
  TPeer peer(PeerDir("admin"));
  UsePeer(peer);
  Ref<TLoginTcp> login = MakeRef<TLoginTcp>(shared_);
  peer.SetRules({"CHANGE_PASSWORD|200|text/plain|0|OK"});
  login->ChangePassword("alice", "new secret 2");
  EXPECT_EQ(login->GetPasswordField(), "new secret 2");
  const auto r = peer.Requests();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back().Method, "POST");
  EXPECT_EQ(r.back().Path, "/hl7/admin?METHOD=CHANGE_PASSWORD");
  EXPECT_EQ(r.back().Body, "new secret 2");

  // A status of 200 is not enough: a body other than OK counts as a refusal and becomes the tail
  // of the exception text. The stored password then stays at the value of the last successful
  // change.
  peer.SetRules({"CHANGE_PASSWORD|200|text/plain|0|Password too short"});
  EXPECT_EQ(ErrorOf<EHL7AccessException>([&] { login->ChangePassword("alice", "x3"); }),
            "The server did not change the password: Password too short");
  EXPECT_EQ(login->GetPasswordField(), "new secret 2");
  const std::string logged = Logged();
  for (const char* secret : {"new secret 2", "x3"}) EXPECT_EQ(logged.find(secret), std::string::npos);
}

TEST_F(HL7ClientTest, WithTheServerDownTheReplySaysSoAndTheErrorIsRaised) {
  int port = 0;
  {
    // The peer is destroyed at the end of this block, so the port kept in the outer variable is
    // one that TPeer no longer serves.
    TPeer peer(PeerDir("gone"));
    port = peer.Port();
  }
  AddServer("LAB", "127.0.0.1", port);
  SetGlobalValue("GENERAL", "SERVER", "LAB");
  std::string reply;
  EXPECT_THROW(TebHL7Client("DEFAULT").SendAdminMessage("METHOD=CHANGE_PASSWORD", "secret 4", reply, 0),
               EHL7Exception);
  // The reply is filled in even though the call throws, so a caller that catches the exception can
  // still read what went wrong.
  EXPECT_EQ(reply, "Disconnected in Send Admin Message");
  EXPECT_EQ(Logged().find("secret 4"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
