#include "processing/hl7_client.h"

#include "messaging/connection_manager.h"
#include "messaging/http_coms.h"
#include "messaging/http_server.h"
#include "security/login.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// The path under the server's address; nothing that leaves it.
std::string DocumentPath(const std::string& address) {
  std::string path = address;
  while (!path.empty() && (path.front() == '/' || path.front() == '\\')) path.erase(path.begin());
  const bool leaves = path.empty() || path.find("://") != std::string::npos || path.find("..") != std::string::npos ||
                      path.find_first_of("\r\n\\ ") != std::string::npos;
  if (leaves) ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Not a document address: " + address);
  return path;
}

// The HTTP server that answers for the name: a group's current server.
TBaseHTTPServer& HttpServerOf(const std::string& name, Ref<IHL7Connect>& holder) {
  holder = GetConnectionManager()->GetConnection(name);
  if (auto* group = dynamic_cast<THL7Connect*>(holder->GetImplementor())) {
    const std::string current = group->GetServerName();
    if (current.empty())
      ExceptionFactory().RaiseError<EHL7SocketError>(nullptr, "No server of " + name + " is on line");
    holder = GetConnectionManager()->GetConnection(current);
  }
  auto* http = dynamic_cast<TBaseHTTPServer*>(holder->GetImplementor());
  if (!http)
    ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Documents are fetched from HTTP servers only");
  return *http;
}

const bool kInstalled = [] {
  TLoginRemote remote = GetLoginRemote();
  remote.sendAdminMessage = [](const std::string& call, const std::string& body, std::string& reply) {
    TebHL7Client client("DEFAULT");
    client.SendAdminMessage(call, body, reply, 0);
    return reply == "OK";
  };
  SetLoginRemote(std::move(remote));
  return true;
}();

}  // namespace

void TebHL7Client::Fail(const std::exception& e) {
  try {
    MessagingFramework()->GetLog()->LogException(e);
  } catch (const std::exception&) {
    // No log: the error still goes on.
  }
  ExceptionFactory().Reraise(this, e);
}

void TebHL7Client::GetDocument(const std::string& address, std::ostream& stream, int32_t, std::string& text) {
  try {
    Ref<IHL7Connect> holder;
    TBaseHTTPServer& server = HttpServerOf(server_, holder);
    const std::string url = server.GetURL() + DocumentPath(address);
    Ref<IHttpComs> client = CreateConfiguredHttpComs(MessagingFramework());
    client->ApplyProperties(server.Properties());
    const std::string document = client->Get(url);
    text = client->GetProperties().ContentType;
    if (text == "application/error") ExceptionFactory().RaiseSerialized(document);
    stream.write(document.data(), static_cast<std::streamsize>(document.size()));
  } catch (const std::exception& e) {
    Fail(e);
  }
}

void TebHL7Client::SendAdminMessage(const std::string& call, const std::string& body, std::string& reply, int32_t) {
  reply = "Disconnected in Send Admin Message";
  try {
    // The reply stays as it is until the server has answered.
    std::string answer;
    GetConnectionManager()->GetConnection(server_)->AdminQuery(call, body, daDOZ_A, answer);
    reply = std::move(answer);
  } catch (const std::exception& e) {
    Fail(e);
  }
}

}  // namespace qv
