// The server summary frames.
#include "config_ui/server_summary.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

#include "qt_test_application.h"

namespace qv {
namespace {

// Builds summary frames by class name, fills them from a wizard server and reads the fields back
// by label. The caller owns the frame; the pointer is null when the factory's result is null or of
// another class.
std::unique_ptr<TServerSummaryFrame> Frame(const char* name) {
  return std::unique_ptr<TServerSummaryFrame>(dynamic_cast<TServerSummaryFrame*>(CreateServerSummaryFrame(name)));
}

TEST(ServerSummary, AS2AndHTTPFramesShowTheirFields) {
  TWizardServer as2(TWizardServerKind::AS2);
  as2.SetHostName("lab.example");
  as2.SetPort(443);
  as2.SetPath("/as2");
  as2.SetEncryptionType(etPKI);
  as2.SetAS2FromName("Y");
  as2.SetAS2ToName("X");
  as2.SetActive(true);
  auto a = Frame("TfraAS2ServerSummary");
  a->ShowServer(as2);
  EXPECT_EQ(a->Field("Server Type")->text(), "AS2 Server");
  EXPECT_EQ(a->Field("Path")->text(), "/as2");
  EXPECT_EQ(a->Field("From name")->text(), "Y");
  EXPECT_EQ(a->Field("To name")->text(), "X");
  EXPECT_EQ(a->Field("Port")->text(), "443");
  EXPECT_TRUE(a->ActiveBox()->isChecked());
  auto h = Frame("TfraHTTPServerSummary");
  // The HTTP frame takes an AS2 server too, but has no field for the names.
  h->ShowServer(as2);
  EXPECT_EQ(h->Field("Path")->text(), "/as2");
  EXPECT_EQ(h->Field("From name"), nullptr);
  EXPECT_EQ(h->Field("Encryption Type")->text(), "etPKI");
}

TEST(ServerSummary, EncryptionNoneAndTheTypeCheck) {
  TWizardServer llp(TWizardServerKind::LLP);
  auto l = Frame("TfraIdHL7ServerSummary");
  l->ShowServer(llp);
  EXPECT_EQ(l->Field("Encryption Type")->text(), "etNone");
  // A field the frame has but the server leaves unset is empty text; a field the frame lacks is a
  // null pointer.
  EXPECT_EQ(l->Field("Server Key")->text(), "");
  EXPECT_EQ(l->Field("Path"), nullptr);
  // The reverse does not hold: an LLP server cannot be shown as AS2.
  EXPECT_THROW(Frame("TfraAS2ServerSummary")->ShowServer(llp), EIntfCastError);
  EXPECT_EQ(CreateServerSummaryFrame("TfraSOAPServerSummary"), nullptr);
}

}  // namespace
}  // namespace qv
