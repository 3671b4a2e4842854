// The HTTP server kind, its administration calls and the two client forms,
// against recording peers on 127.0.0.1.
#include "messaging/http_server.h"

#include <gtest/gtest.h>

#include "security/login.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_monitor.h"
#include "hl7/hl7_registrar.h"
#include "messaging/messaging_test_support.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/http_get.h"

namespace qv {
namespace {

using test::TPeer;

class HttpServer : public test::MessagingTest {
 protected:
  // Creates the server anew from its stored settings and returns a plain pointer into it. held_ is
  // what keeps the object alive, and the next call replaces it, so use a pointer before asking for
  // another server. The result is null if the configured kind is not an HTTP server.
  THTTPServer* Server(const std::string& name) {
    held_ = CreateServerByName(name);
    return dynamic_cast<THTTPServer*>(held_->GetImplementor());
  }
  Ref<IHL7Connect> held_;
};

// Writes carriage returns and line feeds as a backslash and a letter, so a text of several lines
// fits into a one-line peer rule. Other characters pass unchanged, a "|" or a backslash included.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

TEST_F(HttpServer, TheAddressesOfSendsAndAdministrationCalls) {
  AddServer("H", "h", 8080, "etNone", "abc/");
  THTTPServer* h = Server("H");
  EXPECT_EQ(h->GetURL(), "http://h:8080/abc/hl7/");
  AddServer("E", "h", 8080, "etNone", "");
  EXPECT_EQ(Server("E")->GetURL(), "http://h:8080/hl7/");
  // A host that brings its own scheme keeps it. The trailing backslash of the path gives way to a
  // slash, while the leading one stays, behind the slash that follows the port.
  AddServer("S", "https://secure.example", 443, "etNone", "\\x\\");
  EXPECT_EQ(Server("S")->GetURL(), "https://secure.example:443/\\x/hl7/");

  // The servers below send with etNone, and an unencrypted message is accepted only for a peer on
  // the LAN.
  OnLan();
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port(), "etNone", "abc/");
  AddServer("ROOT", "127.0.0.1", peer.Port(), "etNone", "");
  // A leading slash and no trailing one must come out as the same path as "abc/", without a
  // doubled or a lost slash.
  AddServer("RAW", "127.0.0.1", peer.Port(), "etNone", "/abc");
  std::string reply;
  Server("LAB")->SendHL7("MSH|x", daDOZ_A, reply);
  EXPECT_EQ(reply, "REPLY:MSH|x");
  Server("ROOT")->SendPIT("PIT text", reply);
  Server("LAB")->AdminQuery("METHOD=SERVER_KEY_NAME", "", daDOZ_A, reply);
  EXPECT_TRUE(Server("RAW")->TestConnection());
  // Taken in the order of the four calls above. The size is asserted first because the lines after
  // it index the list.
  auto r = peer.Requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].Path, "/abc/hl7/");
  EXPECT_EQ(r[0].Method, "POST");
  EXPECT_EQ(r[0].Header("Accept"), "application/hl7");
  EXPECT_EQ(r[0].Header("Content-Encoding"), "application/hl7");
  EXPECT_EQ(r[1].Path, "/hl7/pit/");
  EXPECT_EQ(r[1].Body, "PIT text");
  EXPECT_EQ(r[2].Path, "/abc/hl7/admin?METHOD=SERVER_KEY_NAME");
  // The query was given an empty second argument, yet the body that arrives is not empty: a fixed
  // word is sent in its place.
  EXPECT_EQ(r[2].Body, "Quorvane");
  EXPECT_EQ(r[3].Path, "/abc/hl7/admin?METHOD=ALIVE");
  EXPECT_EQ(r[3].Body, "ALL");
  // A send records the server as on line, with the zone.
  bool marked = false;
  // The time of the send is not known here, so the prefix and the length are compared: fourteen
  // digits of date and time and five characters of zone must follow "Y_".
  for (const auto& e : OnlineStatusCacheEntries())
    if (e.rfind("LAB=Y_", 0) == 0) marked = e.size() == std::string("LAB=Y_20261227102100+0000").size();
  EXPECT_TRUE(marked);
}

TEST_F(HttpServer, OnlyTheExactReplyOkIsAlive) {
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  for (const char* answer : {"OK", "ok", "OK ", ""}) {
    // A rule holds a part of the address, the status, the content type, a delay in milliseconds
    // and the body. The four answers share status 200, so the body alone decides: lower case, a
    // trailing blank and an empty body count as not alive.
    peer.SetRules({std::string("ALIVE|200|text/plain|0|") + answer});
    EXPECT_EQ(THL7HTTPAdminClient::HTTPServerAlive("LAB", "127.0.0.1", peer.Port(), ""), std::string(answer) == "OK")
        << answer;
  }
  peer.SetRules({"OK_TO_SEND|200|text/plain|0|ok"});
  THttpAdminObject admin("127.0.0.1", "", static_cast<uint16_t>(peer.Port()), "LAB");
  // The same strictness applies to permission to send: a lower-case "ok" is a no. The rule's
  // "OK_TO_SEND" matches as a part of the longer method name in the address.
  EXPECT_FALSE(admin.OkToSendORU("N S", "1.2", "ISO", 3, nullptr));
  EXPECT_EQ(peer.Paths().back(),
            "/hl7/admin?METHOD=OK_TO_SEND_ORU&UniversalID=1.2&UniversalIDType=ISO&NameSpaceID=N+S&Version=3");
  // A call without data of its own still posts a body, this fill-in word.
  EXPECT_EQ(peer.Requests().back().Body, "DUMMY");
  // No host or port, or nobody listening: not alive.
  EXPECT_FALSE(THL7HTTPAdminClient::HTTPServerAlive("X", "", 80, ""));
  EXPECT_FALSE(THL7HTTPAdminClient::HTTPServerAlive("X", "127.0.0.1", 0, ""));
  EXPECT_FALSE(THL7HTTPAdminClient::HTTPServerAlive("X", "127.0.0.1", 9, ""));
}

TEST_F(HttpServer, TheAliveTestEndsAtThePingTimeOut) {
  TPeer peer(PeerDir("a"));
  // The answer would be a valid "OK", but it is held back for 30 seconds. A false result therefore
  // has to come from the time out and not from the reply.
  peer.SetRules({"ALIVE|200|text/plain|30000|OK"});
  SetGlobalValue("SERVER", "ROUTING_PING_TIMEOUT", "1");
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(THL7HTTPAdminClient::HTTPServerAlive("LAB", "127.0.0.1", peer.Port(), ""));
  // 20 seconds leaves a slow machine ample room and is still below the peer's delay, so waiting
  // for the answer would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
}

TEST_F(HttpServer, QueriesAndUnencryptedSendsAreRefusedBeforeAnythingIsSent) {
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  std::string reply;
  try {
    // A blank request is refused although the server is reachable; the empty request list checked
    // further down confirms that it did not go out.
    Server("LAB")->AdminQuery("", "", daDOZ_A, reply);
    ADD_FAILURE();
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Blank Query Request");
  }
  // etNone and LOCALIP empty: off the LAN. The address is a documentation
  // one (RFC 5737) that nothing answers: the refusal comes before any send.
  AddServer("FAR", "192.0.2.1", peer.Port());
  try {
    Server("FAR")->SendHL7("MSH|secret", daDOZ_A, reply);
    ADD_FAILURE();
  } catch (const EHL7EncryptionError& e) {
    EXPECT_STREQ(e.what(), "Messages must be encrypted if not on LAN");
  }
  // The reply is written even though the send threw, so a caller cannot take the presence of text
  // in it as a sign of success.
  EXPECT_EQ(reply, "Disconnected during Send");
  // An engine this program lacks is refused too.
  AddServer("PGP", "127.0.0.1", peer.Port(), "etPGP");
  // This server has the peer's real address, so the empty request list on the next line shows that
  // the message was not sent in plain form instead.
  EXPECT_THROW(Server("PGP")->SendHL7("MSH|secret", daDOZ_A, reply), EHL7EncryptionError);
  EXPECT_TRUE(peer.Requests().empty());
  // An empty message sends nothing, also to this machine, which is on the LAN.
  Server("LAB")->SendHL7("", daDOZ_A, reply);
  EXPECT_EQ(reply, "");
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(HttpServer, AnErrorReplyRaisesTheServersExceptionAndTheMonitorKeepsIt) {
  OnLan();
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  EHL7AccessException denied("No rights for that");
  // The reply body is made by the same factory that can turn such text back into an exception, so
  // the client is expected to raise the class that was put in, not a general HTTP error.
  const std::string text = ExceptionFactory().ExceptionToText(&denied);
  // "/hl7/" is also part of the administration address, so this one rule answers both the send and
  // the query below.
  peer.SetRules({"/hl7/|500|application/error|0|" + Escaped(text)});
  Ref<IHL7Monitor> monitor = GetHL7Monitor();
  monitor->SetActive(true);
  // Emptied before the send, so that the count of 1 checked below belongs to this message.
  monitor->Clear();
  std::string reply;
  try {
    Server("LAB")->SendHL7("MSH|1", daDOZ_A, reply);
    ADD_FAILURE();
  } catch (const EHL7AccessException& e) {
    // The text is searched for and not compared whole, since the rebuilt exception may carry more
    // than the original words.
    EXPECT_NE(std::string(e.what()).find("No rights for that"), std::string::npos) << e.what();
  }
  // The raw error text stays available to the caller after the exception. It equals the unescaped
  // text, so the peer has turned the escapes back into line ends.
  EXPECT_EQ(reply, text);
  // A message that ended in an error is still kept. The count is read before the administration
  // query, so it says nothing about queries.
  EXPECT_EQ(monitor->GetCount(), 1);
  try {
    Server("LAB")->AdminQuery("METHOD=X", "me", daDOZ_A, reply);
    ADD_FAILURE();
  } catch (const EHL7AccessException& e) {
    EXPECT_NE(std::string(e.what()).find("No rights for that"), std::string::npos) << e.what();
  }
  // Switched off and emptied again, so that later tests in this program do not find an active
  // monitor with a message in it.
  monitor->SetActive(false);
  monitor->Clear();
}

TEST_F(HttpServer, TheSigningKeyOrTheDefaultKeyIsTheUserName) {
  OnLan();
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  // Written before the server object is created, which happens in the next call of Server. The
  // ANON server below gets no such entry and falls back to the logged-in user's name.
  shared_->GetSharedStorage()->WriteString("SERVERS\\LAB", "SIGNING_KEY", "SIGNER");
  std::string reply;
  Server("LAB")->SendHL7("MSH|1", daDOZ_A, reply);
  AddServer("ANON", "127.0.0.1", peer.Port());
  Server("ANON")->SendHL7("MSH|2", daDOZ_A, reply);
  auto r = peer.Requests();
  ASSERT_EQ(r.size(), 2u);
  const std::string auth = r[0].Header("Authorization");
  // "Basic " is six characters long; what follows is the Base64 form of name, colon and password.
  // The assertion guards the cut made on the next line.
  ASSERT_EQ(auth.substr(0, 6), "Basic ");
  const std::string pair = Base64Decode(auth.substr(6));
  // Compares the part before the first colon, so the test makes no claim about the password.
  EXPECT_EQ(pair.substr(0, pair.find(':')), "SIGNER");
  const std::string other = Base64Decode(r[1].Header("Authorization").substr(6));
  EXPECT_EQ(other.substr(0, other.find(':')), LoginService(shared_)->GetUserName());
}

TEST_F(HttpServer, KeyUploadsFormEncodeTheirValues) {
  // A blank becomes "+", and escapes use lower-case hex: "/" gives "%2f" and "~" gives "%7e". The
  // marks !$'()*-.@_ pass through as they are.
  EXPECT_EQ(FormEncode("a b/c~Z9!$'()*-.@_&=%"), "a+b%2fc%7eZ9!$'()*-.@_%26%3d%25");
  // Encoding goes byte by byte, so one accented letter of two UTF-8 bytes becomes two escapes.
  EXPECT_EQ(FormEncode("\xC3\xA9"), "%c3%a9");
  TPeer peer(PeerDir("a"));
  THttpAdminObject admin("127.0.0.1", "/p", static_cast<uint16_t>(peer.Port()), "LAB");
  std::string reply;
  // The key travels in the body unencoded, while the names go into the address. The "+" of the
  // phone number must become "%2b", or it would be read back as a blank.
  admin.UploadClientKey("Key 1", "KEYDATA", "Dr O'Neil", "+61 2", reply);
  admin.RegisterPKIKey("k", "c", "p", reply);
  admin.GetServerPGPFingerprint(reply);
  auto r = peer.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Path, "/p/hl7/admin?METHOD=CLIENT_KEY_UPLOAD&KEYNAME=Key+1&CLIENTNAME=Dr+O'Neil&PHONENUMBER=%2b61+2");
  EXPECT_EQ(r[0].Body, "KEYDATA");
  // The fill-in word differs in case between calls: this one sends "Dummy", while the fingerprint
  // request sends "DUMMY", as the echoed reply below shows.
  EXPECT_EQ(r[1].Body, "Dummy");
  EXPECT_EQ(r[2].Path, "/p/hl7/admin?METHOD=SERVER_PGP_FINGERPRINT");
  EXPECT_EQ(reply, "REPLY:DUMMY");
  // With no host the call must fail with a parameter error before a connection is tried.
  THttpAdminObject nowhere("", "", 80, "X");
  EXPECT_THROW(nowhere.GetServerKeyName(reply), EHL7ParameterError);
}

TEST_F(HttpServer, TheWinInetFormRefusesErrorStatusesButReadsServerErrors) {
  TPeer peer(PeerDir("a"));
  peer.SetRules({"/missing|404|text/plain|0|gone", "/broken|500|application/error|0|E", "/ok|200|text/x|0|fine"});
  const std::string base = "http://127.0.0.1:" + std::to_string(peer.Port());
  TWinInetComs wininet;
  std::string reply;
  try {
    wininet.Post(base + "/missing", "x", reply, 0);
    ADD_FAILURE();
  } catch (const EHttpError& e) {
    EXPECT_STREQ(e.what(), "Not Found (404)");
    EXPECT_EQ(e.Status, 404);
  }
  // A 500 does not throw at this level: its body and content type are handed back, which the
  // server class needs to turn an error text into its exception.
  wininet.Post(base + "/broken", "x", reply, 0);
  EXPECT_EQ(reply, "E");
  EXPECT_EQ(wininet.GetProperties().StatusCode, 500);
  EXPECT_EQ(wininet.GetProperties().ContentType, "application/error");
  TConnectionProperties p;
  p.Accept = "application/hl7";
  p.ContentType = "text/plain";
  p.ExtraHeaders = {"X-A: 1"};
  p.BasicAuthentication = true;
  p.Username = "u";
  p.Password = "pw";
  wininet.ApplyProperties(p);
  wininet.Post(base + "/ok", "x", reply, 0);
  EXPECT_EQ(reply, "fine");
  // The peer's Date header is read into the properties; comparing it with a parsed date ties it to
  // the same conversion.
  EXPECT_EQ(wininet.GetProperties().Date, ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"));
  const auto r = peer.Requests().back();
  // This form sends the accepted type under the name "Accept-Types", so look for that and not for
  // "Accept" on the receiving side.
  EXPECT_EQ(r.Header("Accept-Types"), "application/hl7");
  EXPECT_EQ(r.Header("Content-Type"), "text/plain");
  // A carrier line: the extra headers are appended to its value after a line break, so they reach
  // the peer as headers of their own, as X-A does next.
  EXPECT_EQ(r.Header("Dummy-Header"), "nothing");
  EXPECT_EQ(r.Header("X-A"), "1");
  EXPECT_EQ(r.Header("Authorization"), "Basic " + Base64Encode("u:pw"));
  // The Indy form reads the 500 too, and refuses the 404.
  TIndyHttpComs indy;
  indy.Post(base + "/broken", "x", reply, 0);
  EXPECT_EQ(indy.GetProperties().ContentType, "application/error");
  EXPECT_THROW(indy.Post(base + "/missing", "x", reply, 0), EHttpError);
}

TEST_F(HttpServer, BothClientsNameTheApplicationAndSendNoTypeTheyWereNotGiven) {
  TPeer peer(PeerDir("agent"));
  peer.SetRules({"/ok|200|text/x|0|fine"});
  const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/ok";
  const std::string id = GetHL7Registrar()->GetApplicationHD()->GetUniversalID();
  ASSERT_FALSE(id.empty());
  for (const char* web : {"", "https://qv.example"}) {
    SetGlobalValue("MESSAGING", "PRODUCT_WEB_ADDRESS", web);
    const std::string tail = *web ? std::string(" (") + web + ")" : std::string();
    // The clients are built inside the loop, after the web address is stored, so both rounds see
    // their own setting. An empty address leaves out the whole part in brackets, not just its
    // contents.
    const std::pair<Ref<IHttpComs>, std::string> clients[] = {{MakeRef<TIndyHttpComs>(), id + "/Indy" + tail},
                                                              {MakeRef<TWinInetComs>(), id + "/WinInet" + tail}};
    for (const auto& [client, agent] : clients) {
      std::string reply;
      client->Post(url, "MSH|^~\\&|A", reply, 0);
      const auto r = peer.Requests().back();
      EXPECT_EQ(r.Header("User-Agent"), agent);
      // Searches the raw header text for the name, since a lookup by name could not tell a missing
      // header from an empty one.
      EXPECT_EQ(r.Headers.find("Content-Type"), std::string::npos) << r.Headers;
    }
  }
  // A type given is sent.
  TWinInetComs typed;
  TConnectionProperties p;
  p.ContentType = "application/hl7-v2";
  typed.ApplyProperties(p);
  std::string reply;
  typed.Post(url, "x", reply, 0);
  EXPECT_EQ(peer.Requests().back().Header("Content-Type"), "application/hl7-v2");
}

TEST_F(HttpServer, TheConfiguredClientIsWinInetOnlyForTheExactName) {
  const struct {
    const char* value;
    const char* kind;
  } cases[] = {
      {"WININET", "TWinInetComs"}, {"wininet", "TIndyHttpComs"}, {"", "TIndyHttpComs"}, {"INDY", "TIndyHttpComs"}};
  for (const auto& c : cases) {
    // The comparison is exact and falls back to one side: "wininet" in lower case, an empty value
    // and "INDY" all give the Indy client.
    SetGlobalValue("GENERAL", "HTTP_CLIENT_IMPLEMENTATION", c.value);
    Ref<IHttpComs> client = CreateConfiguredHttpComs(shared_);
    // The interface is cast across to TObject to reach the class name, which tells the two kinds
    // apart.
    EXPECT_EQ(dynamic_cast<TObject*>(client.get())->ClassName(), c.kind) << c.value;
  }
}

TEST_F(HttpServer, BuildHeadersListsOnlyWhatIsSet) {
  TConnectionProperties p;
  EXPECT_TRUE(BuildHeaders(p).empty());
  p.AcceptEncoding = "gzip";
  p.ExtraHeaders = {"X-A: 1", "X-B: 2"};
  p.BasicAuthentication = true;
  const auto h = BuildHeaders(p);
  // Two entries for three settings: basic authentication adds none here, and both extra headers
  // share one. They are joined by line breaks inside the value, with no break after the last.
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0], (std::pair<std::string, std::string>{"Accept-Encoding", "gzip"}));
  EXPECT_EQ(h[1], (std::pair<std::string, std::string>{"Dummy-Header", "nothing\r\nX-A: 1\r\nX-B: 2"}));
}

TEST_F(HttpServer, HttpDatesInTheirThreeForms) {
  const TDateTime expected = ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
  // Zero is what an unreadable date gives. Without this check the comparisons below would also
  // pass if parsing failed for each form.
  ASSERT_NE(expected, 0);
  EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
  EXPECT_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994"), expected);
  // 10:49:37 at two hours ahead of GMT is 08:49:37 GMT, so the offset has to be subtracted.
  EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 10:49:37 +0200"), expected);
  // The local time of that instant.
  const time_t t = 784111777;
  tm local{};
  localtime_r(&t, &local);
  // The fields of tm need shifting: the year counts from 1900 and the month from zero. Both sides
  // are compared as HL7 text, which is the form a difference would show in.
  EXPECT_EQ(DateTimeToHL7TS(5, false, expected),
            DateTimeToHL7TS(5, false,
                            EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0)));
  int y = 0, m = 0, d = 0;
  // Two-digit years turn at 80: 79 is read as 2079 and 80 as 1980, which also makes the 94 above
  // 1994.
  DecodeDate(ParseHttpDate("Thu, 01 Jun 79 12:00:00 GMT"), y, m, d);
  EXPECT_EQ(y, 2079);
  DecodeDate(ParseHttpDate("Sun, 01 Jun 80 12:00:00 GMT"), y, m, d);
  EXPECT_EQ(y, 1980);
  for (const char* bad : {"", "   ", "Sun, xx yy zz", "garbage", "Sun, 06 Nov 1994 99:49:37 GMT"})
    EXPECT_EQ(ParseHttpDate(bad), 0) << bad;
}

TEST_F(HttpServer, AnHttpsPeerIsCheckedAgainstTheTrustedAuthorities) {
  OnLan();
  TPeer peer(PeerDir("tls"), true);
  ASSERT_GT(peer.Port(), 0);
  AddServer("TLS", "https://127.0.0.1", peer.Port());
  std::string reply;
  // With no authority set that vouches for the peer's certificate, the send fails as a socket
  // error. The connection test on the next line reports the same condition by returning false.
  EXPECT_THROW(Server("TLS")->SendHL7("MSH|1", daDOZ_A, reply), EHL7SocketError);
  EXPECT_FALSE(Server("TLS")->TestConnection());
  EXPECT_TRUE(peer.Requests().empty());
  // This is a static setting, not one of a single server, so it reaches connections made elsewhere
  // in the program. Exceptions are caught below so that the reset after the block is still
  // reached.
  TBaseComsObject::SetTrustedCertificates(std::string(QV_SOURCE_DIR) + "/tests/messaging/certs/test_ca.pem");
  try {
    Server("TLS")->SendHL7("MSH|1", daDOZ_A, reply);
    EXPECT_EQ(reply, "REPLY:MSH|1");
    EXPECT_TRUE(Server("TLS")->TestConnection());
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  TBaseComsObject::SetTrustedCertificates("");
  // One request from the send and one from the connection test; the two attempts before the
  // certificate was set left none.
  EXPECT_EQ(peer.Requests().size(), 2u);
}

TEST_F(HttpServer, APasswordChangeReachesTheDefaultServersAdministration) {
  OnLan();
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  // The login object is given no server, so this setting is what leads the password change to the
  // peer.
  SetGlobalValue("GENERAL", "SERVER", "LAB");
  Ref<TLoginTcp> login = MakeRef<TLoginTcp>(shared_);
  peer.SetRules({"CHANGE_PASSWORD|200|text/plain|0|OK"});
  login->ChangePassword("alice", "new secret");
  EXPECT_EQ(login->GetPasswordField(), "new secret");
  auto r = peer.Requests();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back().Path, "/hl7/admin?METHOD=CHANGE_PASSWORD");
  EXPECT_EQ(r.back().Body, "new secret");
  peer.SetRules({"CHANGE_PASSWORD|200|text/plain|0|Refused"});
  // A reply other than "OK" is a refusal even with status 200. The stored password must then
  // remain the one last accepted, or the program would go on with one the server does not know.
  EXPECT_THROW(login->ChangePassword("alice", "other"), EHL7AccessException);
  EXPECT_EQ(login->GetPasswordField(), "new secret");
}

}  // namespace
}  // namespace qv
