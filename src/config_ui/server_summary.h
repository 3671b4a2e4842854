// The read-only summaries of a server configuration shown beside the
// messaging client's server list, one frame class per kind of server.
#pragma once

#include <QWidget>
#include <string>

#include "config_ui/server_wizard.h"

class QCheckBox;
class QLineEdit;

namespace qv {

class IServerSummary {
 public:
  virtual ~IServerSummary() = default;
  // Fills the controls; a server of another kind fails the type check.
  virtual void ShowServer(TWizardServer& server) = 0;
};

// A frame by class name: "TfraIdHL7ServerSummary", "TfraHTTPServerSummary",
// "TfraAS2ServerSummary"; null for any other name.
QWidget* CreateServerSummaryFrame(const std::string& className);

class TServerSummaryFrame : public QWidget, public IServerSummary {
 public:
  enum class TAccepts { LLP, HTTPKinds, AS2 };
  TServerSummaryFrame(const char* serverType, TAccepts accepts, bool withPath, bool withAS2Names);
  void ShowServer(TWizardServer& server) override;
  // The edit under a caption ("IP Address", "Port", ...); null when absent.
  QLineEdit* Field(const std::string& caption) const;
  QCheckBox* ActiveBox() const { return active_; }

 private:
  TAccepts accepts_;
  bool withPath_, withAS2Names_;
  std::vector<std::pair<std::string, QLineEdit*>> fields_;
  QCheckBox* active_;
};

}  // namespace qv
