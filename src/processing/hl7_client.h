// The one-call client of the help windows and the login: made for a call,
// bound to a server or server group ("DEFAULT" by default). Errors are
// logged and raised again through the exception factory; bodies are never
// logged.
#pragma once

#include <ostream>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class TebHL7Client : public TObject {
 public:
  explicit TebHL7Client(std::string serverName = "DEFAULT") : server_(std::move(serverName)) {}

  // The document at the address on the server (a group's current server),
  // written into the stream; text gets its content type. Addresses are
  // paths under the server's HL7 address; one that leaves it ("..", a
  // scheme) is refused. Mode 3: the whole document (the only mode).
  void GetDocument(const std::string& address, std::ostream& stream, int32_t mode, std::string& text);
  // Posts the administration call with the body through the connection of
  // the server or group; the reply is "Disconnected in Send Admin Message"
  // until the server answers. Flag 0 (the only one).
  void SendAdminMessage(const std::string& call, const std::string& body, std::string& reply, int32_t flag);

 private:
  [[noreturn]] void Fail(const std::exception& e);

  std::string server_;
};

}  // namespace qv
