/*
 * Sends HL7 and PIT text and administration calls over HTTP by two routes. A server entry takes a
 * message through MonitoredSend and EncryptedSend to InternalSendMessage, while AdminQuery goes to
 * InternalSendMessage directly. Both share properties_, which carries the request's header
 * settings in and the answer's content type and encoding out, so a reply can be judged only after
 * the send. The static administration calls, which THttpAdminObject forwards to, use a new client
 * for each call and keep nothing between calls.
 */
#include "messaging/http_server.h"

#include "security/login.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_monitor.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {
// Parameters after the media type are cut off first, so "application/error; charset=utf-8" still
// matches. Without a semicolon find gives npos and substr takes the whole text; an empty content
// type is no error.
bool IsErrorReply(const std::string& contentType) {
  const std::string media = Trim(contentType.substr(0, contentType.find(';')));
  return SameText(media, "application/error");
}

namespace {

// Runs before a client is registered or a URL built, so an unset host or a port of 0 or less fails
// with a parameter error instead of a connection error.
void CheckAddress(const std::string& host, int32_t port) {
  if (host.empty()) ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "The server has no host name");
  if (port < 1) ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "The server has no port");
}

// One administration call through a client of its own.
void AdminCall(const Ref<IHttpComs>& client, const std::string& host, int32_t port, const std::string& path,
               const std::string& query, const std::string& body, std::string& reply) {
  CheckAddress(host, port);
  // Register is paired with exactly one Unregister on each way out. It stands before the try, so a
  // Register that throws is not followed by an Unregister.
  client->Register();
  try {
    client->Post(ServerBaseUrl(host, port) + path + "/hl7/admin?" + query, body, reply, 0);
    client->Disconnect();
    client->Unregister();
  } catch (...) {
    // Also reached when Disconnect throws after a good Post; the registration is still given back
    // before the exception goes on.
    client->Unregister();
    throw;
  }
  // Tested only once the client is unregistered, because RaiseSerialized leaves this function. The
  // content type is the answer's, so the test has no meaning before Post.
  if (IsErrorReply(client->GetProperties().ContentType)) ExceptionFactory().RaiseSerialized(reply);
}

// A failing log is swallowed, so it cannot change the result of the call being logged.
void Log(int level, const std::string& caption, int32_t value) {
  try {
    MessagingFramework()->GetLog()->LogValue(level, caption, value);
  } catch (...) {
  }
}

}  // namespace

std::string ServerBaseUrl(const std::string& host, int32_t port) {
  std::string bare = HostWithoutScheme(host);
  const bool tls = bare.size() != host.size() && SameText(std::string_view(host).substr(0, 8), "https://");
  while (!bare.empty() && bare.back() == '/') bare.pop_back();
  return (tls ? "https://" : "http://") + bare + ":" + std::to_string(port);
}

// The method is inserted as it stands, so it must be a plain literal. The other values are
// form-encoded, so that "&" or "=" inside a name cannot start a new query field.
std::string KeyUploadQuery(const std::string& method, const std::string& keyName, const std::string& clientName,
                           const std::string& phoneNumber) {
  return "METHOD=" + method + "&KEYNAME=" + FormEncode(keyName) + "&CLIENTNAME=" + FormEncode(clientName) +
         "&PHONENUMBER=" + FormEncode(phoneNumber);
}

// ---- TBaseHTTPServer ----

TBaseHTTPServer::TBaseHTTPServer(std::string name, Ref<IFramework> framework)
    : TCommonServer(std::move(name), std::move(framework)) {
  summaryFrame_ = "TfraHTTPServerSummary";
}

// Callers log between the steps of an exchange; an exception from the log is dropped here so that
// the exchange goes on.
void TBaseHTTPServer::LogSecurity(const std::string& text) {
  try {
    framework_->LogSecurity(text);
  } catch (...) {
  }
}

// Reads properties_.ContentType, not the reply text, so InternalSendMessage must have stored the
// answer's type first. The reply is logged before the raise, since control does not come back
// afterwards.
void TBaseHTTPServer::CheckErrorReply(const std::string& reply) {
  if (!IsErrorReply(properties_.ContentType)) return;
  LogSecurity("Error Response from Server: " + reply);
  ExceptionFactory().RaiseSerialized(reply);
}

// The result depends on pit_, so that flag must be set before the call. The URL ends with a slash
// in both forms, and AdminQuery relies on this when it appends "admin?".
std::string TBaseHTTPServer::GetURL() {
  return ServerBaseUrl(Host(), port_) + ToUrlPath(path_) + (pit_ ? "/hl7/pit/" : "/hl7/");
}

void TBaseHTTPServer::AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                                 std::string& reply) {
  msgType_ = msgType;
  if (query.empty()) ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Blank Query Request");
  // The call carries the user's password and its body may be a new one; it
  // goes unencrypted, so only over TLS or on the local network.
  if (!SameText(GetURL().substr(0, 8), "https://") && !IsLanConnection())
    ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "Administration calls must use TLS if not on LAN");
  Ref<IebLoginService> login;
  try {
    login = LoginService(framework_);
  } catch (const std::exception&) {
    // No login service: the call goes without credentials.
  }
  if (login && login->IsLoggedIn()) {
    properties_.BasicAuthentication = true;
    properties_.Username = login->GetUserName();
    properties_.Password = login->GetPassword();
    LogSecurity("User " + properties_.Username + " initiating LAN Connection");
  }
  const std::string body = clientName.empty() ? "Quorvane" : clientName;
  // An earlier SendPIT leaves pit_ set; without this reset GetURL would give "/hl7/pit/admin?"
  // instead of "/hl7/admin?".
  pit_ = false;
  const std::string url = GetURL() + "admin?" + query;
  LogSecurity("Admin Connection to: " + url);
  InternalSendMessage(url, body, reply);
  // Must follow the send, which fills in the content type. It raises on an error reply, so the log
  // line below is reached only for other answers.
  CheckErrorReply(reply);
  LogSecurity("Non Error Server Admin  Response to Connection");
}

void TBaseHTTPServer::SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) {
  msgType_ = msgType;
  // The flag outlives a send, so each entry point sets it anew instead of counting on the last one
  // to restore it.
  pit_ = false;
  MonitoredSend(message, reply);
}

void TBaseHTTPServer::SendPIT(const std::string& message, std::string& reply) {
  pit_ = true;
  MonitoredSend(message, reply);
}

// An interrupted exchange leaves "Disconnected during Send"; the monitor,
// when on, gets the reply however the send ends.
void TBaseHTTPServer::MonitoredSend(const std::string& message, std::string& reply) {
  // EncryptedSend writes to reply only for an empty message, an error answer or a decoded answer.
  // A failure before that, such as a refused connection, leaves this text for the caller and the
  // monitor.
  reply = "Disconnected during Send";
  Ref<IHL7Monitor> monitor = GetHL7Monitor();
  // -1 stands for "not recorded". The choice is made once, so a monitor switched on during the
  // send gets no response without its message.
  const int32_t handle = monitor->GetActive() ? monitor->AddMessage(message) : -1;
  try {
    EncryptedSend(message, reply);
  } catch (...) {
    if (handle >= 0) monitor->AddResponse(handle, reply);
    throw;
  }
  if (handle >= 0) monitor->AddResponse(handle, reply);
}

void TBaseHTTPServer::EncryptedSend(const std::string& message, std::string& reply) {
  // An empty message succeeds with an empty reply: no engine is asked for, no connection is made,
  // and the placeholder from MonitoredSend is cleared.
  if (message.empty()) {
    reply.clear();
    return;
  }
  // The host's own fault, before the LAN check it also fails.
  CheckHostName();
  // Stands before the engine is fetched and the URL logged, so an unencrypted entry off the LAN is
  // refused before anything is sent.
  if (encryptionType_ == etNone && !IsLanConnection())
    ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "Messages must be encrypted if not on LAN");
  Ref<IEncryptionEngine> engine = Engine();
  // The status text is only a display; its failure must not stop the message.
  try {
    framework_->GetStatusManager()->ShowText(engine->GetName() + " Encrypted", 3);
  } catch (...) {
  }
  // This one value serves twice: as the user name of basic authentication and as the name given to
  // EncryptAndSign below. An entry without a signing key falls back to the engine's default key
  // name.
  properties_.Username = signingKey_.empty() ? engine->GetDefaultKeyName() : signingKey_;
  properties_.BasicAuthentication = true;
  properties_.Password = engine->GetPassword();
  properties_.Accept = engine->GetContentType();
  properties_.Connection = "keep-alive";
  properties_.AcceptEncoding = engine->GetContentType();
  properties_.ContentEncoding = engine->GetContentEncoding();
  LogSecurity("User " + properties_.Username + " initiating Remote " + engine->GetName() + " Connection");
  std::string cipher;
  engine->EncryptAndSign(message, key_, properties_.Username, cipher);
  const std::string url = GetURL();
  LogSecurity("Connection to: " + url);
  // The answer goes into a variable of its own, so reply keeps "Disconnected during Send" if the
  // transfer fails.
  std::string answer;
  InternalSendMessage(url, cipher, answer);
  if (IsErrorReply(properties_.ContentType)) {
    // Copied before the raise, so that MonitoredSend hands the monitor the server's error text and
    // not the placeholder.
    reply = answer;
    CheckErrorReply(answer);
  }
  // ReadReply fills reply with the message text and returns the signer's name. If it throws,
  // MonitoredSend still records whatever reply holds then.
  const std::string signer = ReadReply(answer, reply);
  LogSecurity("Non Error Server Response to Connection signed by " + signer);
}

// ---- THTTPServer ----

THTTPServer::THTTPServer(std::string name, Ref<IFramework> framework)
    : TBaseHTTPServer(std::move(name), std::move(framework)) {}

// An entry that is not active counts as offline without its recorded state being looked up.
bool THTTPServer::IsOnline() { return active_ && IsServerOnline(name_); }

bool THTTPServer::TestConnection() { return THL7HTTPAdminClient::HTTPServerAlive(name_, Host(), port_, path_); }

bool THTTPServer::CheckOnline() { return RefreshServerOnline(name_); }

// The admin object gets its own copies of host, path, port and name, so later changes to this
// entry do not reach it.
void THTTPServer::GetAdminObject(Ref<IServerAdmin>& admin) {
  admin = MakeRef<THttpAdminObject>(Host(), path_, static_cast<uint16_t>(port_), name_);
}

void THTTPServer::AcquireClient() {
  // The client is created at the first send and then kept, so the configured implementation is
  // chosen at that moment and not again for each message.
  if (!client_) client_ = CreateConfiguredHttpComs(framework_);
  client_->Acquire(name_);
}

// Gives back the connection, not the client: client_ stays for the next AcquireClient.
void THTTPServer::ReleaseClient() {
  if (client_) client_->Release(name_);
}

void THTTPServer::InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) {
  // Outside the try, because a failed acquire leaves nothing to release. ApplyProperties must then
  // come before Post, which sends the headers set there.
  AcquireClient();
  try {
    client_->ApplyProperties(properties_);
    client_->Post(url, request, reply, 0);
    // Reached when Post returns, whatever the content type. A server that answers with
    // "application/error" is therefore marked online too, as the callers test for that only later.
    MarkServerOnline(name_, DateTimeToHL7TS(5, true, OnlineClockNow()));
    // Only these two values are taken from the answer; the other fields of properties_ keep what
    // was set for the request.
    properties_.ContentEncoding = client_->GetProperties().ContentEncoding;
    properties_.ContentType = client_->GetProperties().ContentType;
  } catch (...) {
    ReleaseClient();
    throw;
  }
  ReleaseClient();
}

// ---- THL7HTTPAdminClient ----

bool THL7HTTPAdminClient::HTTPServerAlive(const std::string& name, const std::string& host, int32_t port,
                                          const std::string& path) {
  bool alive = false;
  // The inner try gives the registration back and rethrows; the outer one turns the exception into
  // false. A missing host or port takes the outer path as well, since CheckAddress is inside it.
  try {
    CheckAddress(host, port);
    Ref<IHttpComs> client = CreateConfiguredHttpComs(MessagingFramework());
    client->Register();
    try {
      std::string reply;
      client->Post(ServerBaseUrl(host, port) + path + "/hl7/admin?METHOD=ALIVE", "ALL", reply,
                   RoutingPingTimeout(MessagingFramework()));
      // The comparison is exact: "ok" or "OK" with a line end counts as not alive. An error answer
      // fails it too, so its content type needs no separate test.
      alive = reply == "OK";
    } catch (...) {
      client->Unregister();
      throw;
    }
    client->Unregister();
  } catch (const std::exception& e) {
    try {
      MessagingFramework()->GetLog()->LogException(e);
    } catch (...) {
    }
    alive = false;
  }
  // Writes -1 for alive and 0 for not. Name "A", host "h", port 80 and path "/p" give the caption
  // "A-h-80/p=".
  Log(3, name + "-" + host + "-" + std::to_string(port) + path + "=", alive ? -1 : 0);
  return alive;
}

// This and the next four calls differ only in the METHOD literal, which needs no encoding. An
// error answer raises, so reply holds the wanted value only when the call returns normally.
void THL7HTTPAdminClient::GetServerGnuPGKey(const std::string& host, int32_t port, const std::string& path,
                                            std::string& reply) {
  CallWithBody(host, port, path, "METHOD=SERVER_GNUPG_KEY", "ALL", reply);
}
void THL7HTTPAdminClient::GetServerGnuPGKeyName(const std::string& host, int32_t port, const std::string& path,
                                                std::string& reply) {
  CallWithBody(host, port, path, "METHOD=SERVER_GNUPG_KEY_NAME", "ALL", reply);
}
void THL7HTTPAdminClient::GetServerPGPKey(const std::string& host, int32_t port, const std::string& path,
                                          std::string& reply) {
  CallWithBody(host, port, path, "METHOD=SERVER_PGP_KEY", "ALL", reply);
}
void THL7HTTPAdminClient::GetServerKeyName(const std::string& host, int32_t port, const std::string& path,
                                           std::string& reply) {
  CallWithBody(host, port, path, "METHOD=SERVER_KEY_NAME", "ALL", reply);
}
void THL7HTTPAdminClient::GetServerPKIKeyName(const std::string& host, int32_t port, const std::string& path,
                                              std::string& reply) {
  CallWithBody(host, port, path, "METHOD=SERVER_PKI_KEY_NAME", "ALL", reply);
}

// The query goes into the URL unchanged, so callers must encode their values themselves.
void THL7HTTPAdminClient::GeneralCall(const std::string& host, int32_t port, const std::string& path,
                                      const std::string& query, const std::string& body, std::string& reply) {
  AdminCall(MakeRef<TIndyHttpComs>(), host, port, path, query, body.empty() ? "DUMMY" : body, reply);
}

// Unlike GeneralCall, this uses the configured client and sends the body as given, even when it is
// empty.
void THL7HTTPAdminClient::CallWithBody(const std::string& host, int32_t port, const std::string& path,
                                       const std::string& query, const std::string& body, std::string& reply) {
  AdminCall(CreateConfiguredHttpComs(MessagingFramework()), host, port, path, query, body, reply);
}

// ---- THttpAdminObject ----

void THttpAdminObject::UploadGnuPGKey(const std::string& keyName, const std::string& keyData,
                                      const std::string& clientName, const std::string& phoneNumber,
                                      std::string& reply) {
  // The key itself travels as the request body; only the names and the phone number go into the
  // query.
  THL7HTTPAdminClient::CallWithBody(
      host_, port_, path_, KeyUploadQuery("GNUPG_KEY_UPLOAD", keyName, clientName, phoneNumber), keyData, reply);
}
bool THttpAdminObject::IsAlive() { return THL7HTTPAdminClient::HTTPServerAlive(serverName_, host_, port_, path_); }
void THttpAdminObject::GetServerGnuPGKeyName(std::string& reply) {
  THL7HTTPAdminClient::GetServerGnuPGKeyName(host_, port_, path_, reply);
}
void THttpAdminObject::GetServerKeyName(std::string& reply) {
  THL7HTTPAdminClient::GetServerKeyName(host_, port_, path_, reply);
}
void THttpAdminObject::GetServerPKIKeyName(std::string& reply) {
  THL7HTTPAdminClient::GetServerPKIKeyName(host_, port_, path_, reply);
}
void THttpAdminObject::GetServerGnuPGKey(std::string& reply) {
  THL7HTTPAdminClient::GetServerGnuPGKey(host_, port_, path_, reply);
}
void THttpAdminObject::GetServerGnuPGFingerprint(std::string& reply) {
  // Goes through GeneralCall and so uses the Indy form whatever the configuration says, unlike the
  // key and key name calls around it.
  THL7HTTPAdminClient::GeneralCall(host_, port_, path_, "METHOD=SERVER_GNUPG_FINGERPRINT", "DUMMY", reply);
}
void THttpAdminObject::GetServerPGPKey(std::string& reply) {
  THL7HTTPAdminClient::GetServerPGPKey(host_, port_, path_, reply);
}
void THttpAdminObject::GetServerPGPFingerprint(std::string& reply) {
  THL7HTTPAdminClient::GeneralCall(host_, port_, path_, "METHOD=SERVER_PGP_FINGERPRINT", "DUMMY", reply);
}
void THttpAdminObject::UploadClientKey(const std::string& keyName, const std::string& keyData,
                                       const std::string& clientName, const std::string& phoneNumber,
                                       std::string& reply) {
  THL7HTTPAdminClient::CallWithBody(
      host_, port_, path_, KeyUploadQuery("CLIENT_KEY_UPLOAD", keyName, clientName, phoneNumber), keyData, reply);
}
void THttpAdminObject::RegisterPKIKey(const std::string& keyName, const std::string& clientName,
                                      const std::string& phoneNumber, std::string& reply) {
  // Registration sends no key data, only names in the query, so the body is a fixed filler.
  THL7HTTPAdminClient::CallWithBody(
      host_, port_, path_, KeyUploadQuery("REGISTER_PKI_KEY", keyName, clientName, phoneNumber), "Dummy", reply);
}
// The unnamed last parameter is not used; the question is built from the three strings and the
// version alone.
bool THttpAdminObject::OkToSendORU(const std::string& nameSpaceID, const std::string& universalID,
                                   const std::string& universalIDType, int32_t version, const Ref<IHL7HD>&) {
  std::string reply;
  THL7HTTPAdminClient::GeneralCall(host_, port_, path_,
                                   "METHOD=OK_TO_SEND_ORU&UniversalID=" + FormEncode(universalID) +
                                       "&UniversalIDType=" + FormEncode(universalIDType) + "&NameSpaceID=" +
                                       FormEncode(nameSpaceID) + "&Version=" + std::to_string(version),
                                   "DUMMY", reply);
  // Any answer but exactly "OK" means no. A failed call raises instead of returning false, so
  // callers must handle both, unlike with IsAlive.
  return reply == "OK";
}

}  // namespace qv
