// The mail settings the outbox tests set by hand.
#pragma once

#include <string>

#include "config/messaging_config.h"
#include "platform/interfaced.h"

namespace qv::test {

// Keeps the admin address, the from address and the SMTP host in public fields, which a test can
// set directly or through the setters; the getters return whatever the fields hold at that moment.
class TTestEmailConfig : public TebInterfacedObject, public IEmailConfig {
 public:
  // The host starts empty, unlike the two addresses.
  std::string admin = "admin@example.org", from = "qv@example.org", host;
  std::string GetAdmin() override { return admin; }
  void SetAdmin(const std::string& v) override { admin = v; }
  std::string GetFrom() override { return from; }
  void SetFrom(const std::string& v) override { from = v; }
  std::string GetSMTPHost() override { return host; }
  void SetSMTPHost(const std::string& v) override { host = v; }
  // From here on a setter drops its value, so the matching getter still returns an empty string
  // afterwards.
  std::string GetAllowedSourceIPNetworks() override { return {}; }
  void SetAllowedSourceIPNetworks(const std::string&) override {}
  std::string GetAlternateEmailAddressQueues() override { return {}; }
  void SetAlternateEmailAddressQueues(const std::string&) override {}
  std::string GetEmailAddressForSMTPSubdir() override { return {}; }
  void SetEmailAddressForSMTPSubdir(const std::string&) override {}
};

}  // namespace qv::test
