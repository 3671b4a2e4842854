/*
 * Builds a read-only Qt form for one kind of server and fills it on request. The factory picks the
 * captions and the accepted kind from a class name. The constructor turns the captions into edits
 * kept in fields_, and ShowServer later finds each edit by the same caption, so a caption has to
 * be spelled alike where it is created and where it is filled.
 */
#include "config_ui/server_summary.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "security/encryption_manager.h"

namespace qv {

QWidget* CreateServerSummaryFrame(const std::string& className) {
  using A = TServerSummaryFrame::TAccepts;
  // The frame is created without a parent, so the caller has to give it one or delete it.
  QWidget* frame = nullptr;
  if (className == "TfraIdHL7ServerSummary")
    frame = new TServerSummaryFrame("HL7 LLP Server", A::LLP, false, false);
  else if (className == "TfraHTTPServerSummary")
    frame = new TServerSummaryFrame("HTTP Server", A::HTTPKinds, true, false);
  else if (className == "TfraAS2ServerSummary")
    frame = new TServerSummaryFrame("AS2 Server", A::AS2, true, true);
  // The object name is the class name without its first letter: "TfraAS2ServerSummary" gives
  // "fraAS2ServerSummary".
  if (frame) frame->setObjectName(QString::fromStdString(className.substr(1)));
  return frame;
}

TServerSummaryFrame::TServerSummaryFrame(const char* serverType, TAccepts accepts, bool withPath, bool withAS2Names)
    : accepts_(accepts), withPath_(withPath), withAS2Names_(withAS2Names) {
  auto* form = new QFormLayout(this);
  std::vector<std::string> captions{"Server Type", "IP Address", "Port"};
  if (withPath) captions.push_back("Path");
  for (const char* c : {"Encryption Type", "Server Key", "Signing Key"}) captions.push_back(c);
  if (withAS2Names) {
    captions.push_back("From name");
    captions.push_back("To name");
  }
  for (const auto& c : captions) {
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    form->addRow(ToQString(c), edit);
    fields_.emplace_back(c, edit);
  }
  // The type belongs to the frame and not to the server shown, so it is set once here and
  // ShowServer leaves it alone.
  Field("Server Type")->setText(serverType);
  active_ = new QCheckBox("Server Active", this);
  active_->setEnabled(false);
  form->addRow(active_);
}

QLineEdit* TServerSummaryFrame::Field(const std::string& caption) const {
  for (const auto& [c, e] : fields_)
    if (c == caption) return e;
  return nullptr;
}

void TServerSummaryFrame::ShowServer(TWizardServer& server) {
  // The kind is checked before any edit is written, so a refused server leaves the earlier values
  // on show. An AS2 server passes the HTTP check as well as its own, because IsHTTP covers both.
  const bool ok = accepts_ == TAccepts::LLP         ? server.Kind() == TWizardServerKind::LLP
                  : accepts_ == TAccepts::HTTPKinds ? server.IsHTTP()
                                                    : server.Kind() == TWizardServerKind::AS2;
  if (!ok) throw EIntfCastError();
  Field("IP Address")->setText(ToQString(server.GetHostName()));
  Field("Port")->setText(QString::number(server.GetPort()));
  // Field gives null for a caption that was not created, so the optional edits are reached only
  // under the flag that created them.
  if (withPath_) Field("Path")->setText(ToQString(server.GetPath()));
  Field("Encryption Type")->setText(ToQString(EncryptionTypeName(server.GetEncryptionType())));
  Field("Server Key")->setText(ToQString(server.GetKey()));
  Field("Signing Key")->setText(ToQString(server.GetSigningKey()));
  if (withAS2Names_) {
    Field("From name")->setText(ToQString(server.GetAS2FromName()));
    Field("To name")->setText(ToQString(server.GetAS2ToName()));
  }
  active_->setChecked(server.GetActive());
}

}  // namespace qv
