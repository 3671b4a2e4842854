// The SOAP, AS2 and Nexus server kinds against peers on 127.0.0.1: npm's
// "soap" server for the HL7 service, the recording HTTP peer for the
// addresses, headers and administration calls, and openssl for the AS2
// documents (test certificates are made here, for this run only).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/err.h>

#include "messaging/rem_client.h"
#include "messaging/smime_service.h"
#include "messaging/soap_message.h"
#include "messaging/soap_server.h"
#include "messaging_test_support.h"
#include "util/encoders.h"
#include "util/exceptions.h"
#include "util/string_utils.h"
#include "xml/xml_codecs.h"
#include "hl7/hl7_registrar.h"

namespace qv::test {
namespace {

// Runs a program with its arguments; its exit status.
int RunProgram(std::vector<std::string> args) {
  // The pointers refer to the strings in args, which is taken by value so that they are writable
  // and stay alive until the spawn has returned. The null entry at the end is what tells the new
  // program where its arguments stop.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Standard output and error (1 and 2) go to /dev/null in the child, so that openssl's progress
  // output does not mix with the test log.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns an error number instead of setting
  // errno, hence the test of rc. A program that could not be started gives -1, as does one ended
  // by a signal, so a comparison with 0 fails in both cases.
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The quotes are written with a backslash before them because the text becomes the last field of a
// peer rule, and rules are kept in an escaped form. The body is inserted as it stands, so the
// caller passes finished XML.
std::string Envelope(const std::string& body) {
  return "<?xml version=\\\"1.0\\\"?><s:Envelope xmlns:s=\\\"http://schemas.xmlsoap.org/soap/envelope/\\\"><s:Body>" +
         body + "</s:Body></s:Envelope>";
}

// Counts by restarting the search one character after the last hit, so overlapping hits count too:
// "aa" is found twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Adds access by entry name to the messaging fixture: a test writes an entry with AddServer, then
// gets the connection through the same factory by name that picks the class from the entry.
class SoapServerTest : public MessagingTest {
 protected:
  Ref<IHL7Connect> Server(const std::string& name) { return CreateServerByName(name); }
  template <class T>
  T& Kind(const Ref<IHL7Connect>& c) {
    // T has to be the class given to AddServer for that entry, since the pointer is dereferenced
    // at once. The reference points into the object behind c: a temporary connection lasts to the
    // end of the full expression, so a longer use has to keep the Ref in a variable.
    return *dynamic_cast<T*>(c->GetImplementor());
  }
};

// An rpc/literal description with the two operations the test calls. Its namespace and soapAction
// values have the form the client sends by default, "urn:Hl7Intf-HL7#" and the operation name, and
// the address path is the one handed to the peer script. The address has no port, because the
// peer's port is known only once it runs.
const char* const kWsdl = R"(<?xml version="1.0" encoding="UTF-8"?>
<definitions name="HL7" targetNamespace="urn:Hl7Intf" xmlns="http://schemas.xmlsoap.org/wsdl/"
  xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:Hl7Intf" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <message name="SendHL7MessageRequest"><part name="HL7Message" type="xsd:string"/></message>
  <message name="SendHL7MessageResponse"><part name="Result" type="xsd:string"/></message>
  <message name="ServerAliveRequest"/>
  <message name="ServerAliveResponse"><part name="Result" type="xsd:boolean"/></message>
  <portType name="HL7PortType">
    <operation name="SendHL7Message"><input message="tns:SendHL7MessageRequest"/><output message="tns:SendHL7MessageResponse"/></operation>
    <operation name="ServerAlive"><input message="tns:ServerAliveRequest"/><output message="tns:ServerAliveResponse"/></operation>
  </portType>
  <binding name="HL7Binding" type="tns:HL7PortType">
    <soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="SendHL7Message"><soap:operation soapAction="urn:Hl7Intf-HL7#SendHL7Message"/>
      <input><soap:body use="literal" namespace="urn:Hl7Intf"/></input><output><soap:body use="literal" namespace="urn:Hl7Intf"/></output></operation>
    <operation name="ServerAlive"><soap:operation soapAction="urn:Hl7Intf-HL7#ServerAlive"/>
      <input><soap:body use="literal" namespace="urn:Hl7Intf"/></input><output><soap:body use="literal" namespace="urn:Hl7Intf"/></output></operation>
  </binding>
  <service name="HL7"><port name="HL7Port" binding="tns:HL7Binding"><soap:address location="http://127.0.0.1/x/SOAP/"/></port></service>
</definitions>
)";

TEST_F(SoapServerTest, AnHL7MessageGoesToTheSoapServiceAndAFaultRaises) {
  // An empty variable counts as unset, so both cases fall back to /tmp/qv-peers. Without the
  // installed package the test is skipped, not failed.
  const char* env = std::getenv("QV_PEERS_DIR");
  const std::string peers = env && *env ? env : "/tmp/qv-peers";
  if (!fs::exists(peers + "/node_modules/soap/package.json"))
    GTEST_SKIP() << "npm soap is not installed in " << peers << " (scripts/setup installs it)";
  const fs::path dir = PeerDir("soap");
  fs::create_directories(dir);
  StringToFile((dir / "hl7.wsdl").string(), kWsdl);
  TPeer peer(dir, {"node", std::string(QV_SOURCE_DIR) + "/tests/messaging/soap_peer.js", dir.string(),
                   (dir / "hl7.wsdl").string(), "/x/SOAP/"});
  ASSERT_GT(peer.Port(), 0);
  OnLan();
  // The entry holds just "/x" while the peer serves "/x/SOAP/", so the exchange works only if the
  // server kind adds the SOAP part of the path itself.
  AddServer("SOAP", "127.0.0.1", peer.Port(), "etNone", "/x", "TSOAPServer");
  std::string reply;
  Server("SOAP")->SendHL7("MSH|^~\\&|LAB", mtORU_W, reply);
  // The delimiters contain an ampersand, which XML has to escape. The echo shows that it comes
  // through the request and the reply unchanged.
  EXPECT_EQ(reply, "ECHO:MSH|^~\\&|LAB");
  // A SOAP fault surfaces as its own exception class with the fault's text as the message, so a
  // caller can tell a refusal from a failed connection.
  EXPECT_EQ(ErrorOf<EROSoapFault>([&] { Server("SOAP")->SendHL7("FAULT", mtORU_W, reply); }),
            "The server refused the message");
  EXPECT_TRUE(Server("SOAP")->CheckOnline());
}

TEST_F(SoapServerTest, TheSoapAddressAndTheAdministrationTestOfAPath) {
  TPeer peer(PeerDir("http"));
  ASSERT_GT(peer.Port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(peer.Port());
  // Three spellings of one path have to give the same address: a missing leading slash is added
  // and a trailing one is not doubled, so "x" and "/x/" both become "/x/SOAP/".
  for (const char* path : {"/x", "x", "/x/"}) {
    AddServer("S", "127.0.0.1", peer.Port(), "etNone", path, "TSOAPServer");
    EXPECT_EQ(Kind<TSOAPServer>(Server("S")).GetURL(), base + "/x/SOAP/") << path;
    EXPECT_EQ(SOAPTargetURL("127.0.0.1", path, static_cast<uint16_t>(peer.Port())), base + "/x/SOAP/");
  }
  EXPECT_EQ(SOAPTargetURL("https://hub.example", "/x", 443), "https://hub.example:443/x/SOAP/");
  AddServer("S", "127.0.0.1", peer.Port(), "etNone", "/x", "TSOAPServer");
  EXPECT_TRUE(Server("S")->TestConnection());
  // Exactly one request also shows that working out the addresses in the loop above did not
  // contact the peer.
  ASSERT_EQ(peer.Paths().size(), 1u);
  EXPECT_EQ(peer.Paths()[0], "/x/hl7/admin?METHOD=ALIVE");
  // Nobody listening: off line, not an error.
  AddServer("DOWN", "127.0.0.1", 9, "etNone", "/x", "TSOAPServer");
  EXPECT_FALSE(Server("DOWN")->CheckOnline());
  EXPECT_FALSE(Server("DOWN")->TestConnection());
}

TEST_F(SoapServerTest, TheConfiguredClientFormCarriesTheRequests) {
  TPeer peer(PeerDir("http"));
  // A rule's fields are what to match, the status, the content type, a delay in milliseconds and
  // the body. The wrapper element is simply called "r", so the client has to find its answer by
  // the name Result and not by the name of the element around it.
  peer.SetRules({"/SOAP/|200|text/xml|0|" + Envelope("<r><Result>true</Result></r>")});
  // The setting is compared with case: "WININET" selects the WinInet form, while "wininet" and an
  // empty value end up with the Indy form.
  const struct {
    const char* setting;
    bool winInet;
  } cases[] = {{"WININET", true}, {"wininet", false}, {"INDY", false}, {"", false}};
  // The WinInet channel is "Quorvane"; the Indy one the application's
  // identity, then the client's kind.
  const std::string id = GetHL7Registrar()->GetApplicationHD()->GetUniversalID();
  size_t seen = 0;
  for (const auto& c : cases) {
    SetGlobalValue("GENERAL", "HTTP_CLIENT_IMPLEMENTATION", c.setting);
    // The client is made anew for each case, after the setting is stored, so that the case's value
    // is the one it starts from.
    TdmRemClient client(shared_);
    EXPECT_EQ(client.GetUseWinInet(), c.winInet);
    // The same value twice changes nothing; the URL is that of the channel in use.
    client.SetUseWinInet(client.GetUseWinInet());
    EXPECT_TRUE(client.SoapServerAlive("http://127.0.0.1:" + std::to_string(peer.Port()) + "/SOAP/"));
    EXPECT_EQ(client.GetTargetURL(), "http://127.0.0.1:" + std::to_string(peer.Port()) + "/SOAP/");
    const auto requests = peer.Requests();
    // One call per case has to add one request: after the third case the peer has seen three. This
    // also makes back() below the request of the current case and not one left from the case
    // before.
    ASSERT_EQ(requests.size(), ++seen);
    EXPECT_EQ(requests.back().Header("User-Agent"), c.winInet ? "Quorvane" : id + "/Indy") << c.setting;
    EXPECT_EQ(requests.back().Header("SOAPAction"), "\"urn:Hl7Intf-HL7#ServerAlive\"");
    EXPECT_NE(requests.back().Header("Content-Type").find("text/xml"), std::string::npos);
  }
  // The namespace and action are settings.
  SetGlobalValue("GENERAL", "HTTP_CLIENT_IMPLEMENTATION", "");
  // The placeholder {operation} is replaced by the name of the called operation. With the setting
  // holding nothing else, the header is just the quoted name, "ServerAlive", and the quotes are
  // added by the client.
  SetGlobalValue("MESSAGING", "SOAP_NAMESPACE", "http://example.org/hl7");
  SetGlobalValue("MESSAGING", "SOAP_ACTION", "{operation}");
  TdmRemClient client(shared_);
  client.SoapServerAlive("http://127.0.0.1:" + std::to_string(peer.Port()) + "/SOAP/");
  EXPECT_EQ(peer.Requests().back().Header("SOAPAction"), "\"ServerAlive\"");
  // The configured namespace has to reach the body as well as the settings: it is declared there
  // under the prefix NS1, which the request's elements use.
  EXPECT_NE(peer.Requests().back().Body.find("xmlns:NS1=\"http://example.org/hl7\""), std::string::npos);
}

TEST_F(SoapServerTest, RequestEnvelopesAreLoggedFromLevelThreeWithoutPasswords) {
  TPeer peer(PeerDir("http"));
  // REPLY-ENVELOPE is a marker that the client does not read. It would show up in the log if the
  // reply were written there.
  peer.SetRules({"/SOAP/|200|text/xml|0|" + Envelope("<r><Result>true</Result><Note>REPLY-ENVELOPE</Note></r>")});
  Ref<TLoggedFramework> fw = MakeRef<TLoggedFramework>(dir_ / "shared", "alice");
  const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/SOAP/";
  TdmRemClient client(fw);
  // The target is set before the service is built from the client's message and channel, so the
  // calls below go to the peer.
  client.SetTargetURL(url);
  Ref<IRavuruvIzadavIraduvuri> results = TRORemoteService(client.Message(), client.Channel())
                                             .GetService<IRavuruvIzadavIraduvuri>();
  results->UserChangePassword("ann", "n3w-secret");
  EXPECT_TRUE(fw->log->messages.empty()) << "nothing below level 3";
  // The level is raised on the log of the same framework, with client and service already built.
  // The second call therefore shows that the level is looked at for each request and not once at
  // construction.
  fw->log->level = 3;
  results->UserChangePassword("ann", "n3w-secret");
  ASSERT_EQ(fw->log->messages.size(), 1u);
  const std::string& line = fw->log->messages[0];
  // rfind with position 0 can match at the start alone, so this is a "begins with" test.
  EXPECT_EQ(line.rfind("SOAP Message=<?xml", 0), 0u) << line;
  EXPECT_NE(line.find("<NS1:UserChangePassword>"), std::string::npos);
  EXPECT_EQ(line.find("n3w-secret"), std::string::npos) << line;
  EXPECT_EQ(line.find("REPLY-ENVELOPE"), std::string::npos) << "replies are not logged";
  // The password is taken out of the logged copy only. If the envelope itself were changed, the
  // log checks above would still pass but the server would receive a useless password.
  EXPECT_NE(peer.Requests().back().Body.find("n3w-secret"), std::string::npos) << "the server still gets it";
}

TEST_F(SoapServerTest, TheAdministrationObjectCallsTheAdminAndRegisterServices) {
  TPeer peer(PeerDir("http"));
  // One canned answer serves the three calls below: GetServerKeyName reads the Result as text and
  // gets "true", and OkToSendORU reads the same Result as a boolean.
  peer.SetRules({"/SOAP/|200|text/xml|0|" + Envelope("<r><Result>true</Result></r>")});
  AddServer("S", "127.0.0.1", peer.Port(), "etNone", "/p", "TSOAPServer");
  Ref<IServerAdmin> admin;
  Kind<TSOAPServer>(Server("S")).GetAdminObject(admin);
  std::string reply;
  admin->GetServerKeyName(reply);
  EXPECT_EQ(reply, "true");
  admin->UploadClientKey("alice", "KEYTEXT", "Alice", "555", reply);
  EXPECT_TRUE(admin->OkToSendORU("NS", "1.2", "ISO", 3, nullptr));
  const auto r = peer.Requests();
  // The requests stand in the order of the calls: 0 is GetServerKeyName, 1 is UploadClientKey and
  // 2 is OkToSendORU. A call added above shifts these indexes.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Path, "/p/SOAP/");
  EXPECT_NE(r[0].Body.find("<NS1:PublicKeyName_PGP"), std::string::npos) << r[0].Body;
  // Registration belongs to another interface than the other calls, so the part of the action
  // before the # ends in HL7Register.
  EXPECT_EQ(r[1].Header("SOAPAction"), "\"urn:Hl7Intf-HL7Register#RegisterPGPKey\"");
  EXPECT_NE(r[1].Body.find(">KEYTEXT</PublicKey>"), std::string::npos);
  // No certificate authority: the element still goes, with empty fields.
  EXPECT_NE(r[2].Body.find("<CertificateAuthority href=\"#A1\" />"), std::string::npos) << r[2].Body;
  // Objects are not written in place: the parameter holds a reference, "#A1", and the object
  // follows as an element of its own with the id A1. The two have to agree or the server cannot
  // resolve the parameter.
  EXPECT_NE(r[2].Body.find("<NS1:HD id=\"A1\" xsi:type=\"NS1:HD\"><NamespaceID xsi:type=\"xsd:string\" />"), std::string::npos) << r[2].Body;
}

TEST_F(SoapServerTest, TheProxiesNameTheirElementsAsTheServicesDo) {
  TPeer peer(PeerDir("http"));
  // The answer holds the results of three different operations at once. Each proxy method has to
  // pick its own elements by name and pass over the rest.
  peer.SetRules({"/SOAP/|200|text/xml|0|" +
                 Envelope("<r><Result>2024-02-03T04:05:06Z</Result><NamespaceID>N</NamespaceID>"
                          "<UniversalID>U</UniversalID><UniversalIDType>T</UniversalIDType>"
                          "<CanLogonResult><WasSuccessful>true</WasSuccessful><ProviderNumber>P1</ProviderNumber>"
                          "</CanLogonResult></r>")});
  TdmRemClient client(shared_);
  client.SetTargetURL("http://127.0.0.1:" + std::to_string(peer.Port()) + "/SOAP/");
  Ref<IHL7> hl7 = client.HL7();
  // Both sides decode the same text with the same codec, so the comparison does not depend on the
  // time zone of the machine.
  EXPECT_DOUBLE_EQ(hl7->GetServerTime(), XMLStrToDateTime("2024-02-03T04:05:06Z"));
  std::string ns, id, type;
  hl7->PracticeHD(ns, id, type);
  // Joining the three outputs checks their order too: swapping any two would give another word
  // than "NUT".
  EXPECT_EQ(ns + id + type, "NUT");
  TRORemoteService service(client.Message(), client.Channel());
  CanLogonResult who;
  who.Identity = "ann";
  // The result record comes back as a new object owned by the caller, while the request record
  // stays with the test and is only read for the call.
  std::unique_ptr<LogonResult> logon = service.GetService<IRavuruvIzadavIraduvuri>()->CanLogon(who);
  EXPECT_TRUE(logon->WasSuccessful);
  EXPECT_EQ(logon->ProviderNumber, "P1");
  const auto r = peer.Requests();
  ASSERT_EQ(r.size(), 3u);
  // An operation without input still needs its element in the body, since the element's name tells
  // the service what is called.
  EXPECT_NE(r[1].Body.find("<NS1:PracticeHD />"), std::string::npos) << r[1].Body;
  EXPECT_NE(r[2].Body.find("<parameters href=\"#A1\" />"), std::string::npos) << r[2].Body;
  EXPECT_EQ(r[2].Header("SOAPAction"), "\"urn:Hl7Intf-RavuruvIzadavIraduvuri#CanLogon\"");
  // Without a target URL the administration service is not even asked for.
  TdmRemClient none(shared_);
  EXPECT_THROW(none.HL7Admin(), EAssertionFailed);
}

TEST_F(SoapServerTest, ANexusEntryRefusesToSendAndIsNeverOnLine) {
  TPeer peer(PeerDir("http"));
  OnLan();
  // The entry points at a peer that is listening, so the empty request list at the end shows that
  // the refusal comes before any connection and not from a failed one.
  AddServer("N", "127.0.0.1", peer.Port(), "etNone", "", "TNexusServer");
  std::string reply;
  EXPECT_EQ(ErrorOf<EHL7UnknownMethod>([&] { Server("N")->SendHL7("MSH|x", mtORU_W, reply); }),
            "NEXUS not implemented");
  EXPECT_EQ(ErrorOf<EHL7UnknownMethod>([&] { Server("N")->SendPIT("PIT", reply); }), "NEXUS not implemented");
  EXPECT_FALSE(Server("N")->IsOnline());
  EXPECT_FALSE(Server("N")->CheckOnline());
  EXPECT_TRUE(peer.Requests().empty());
}

// Sets up both sides of an AS2 exchange: the tests play the hub with openssl and the hub's key,
// while the server under test sees only the certificate folder. LAB is our own identity and HUB
// the receiver.
class As2Test : public SoapServerTest {
 protected:
  // The base comes first because the folders are made below its dir_. A failed ASSERT here ends
  // SetUp as a fatal failure, and gtest then does not run the test body.
  void SetUp() override {
    SoapServerTest::SetUp();
    certs_ = dir_ / "certs";
    fs::create_directories(certs_);
    // Each name gets a self-signed certificate and a key without a pass phrase (-nodes), so
    // nothing has to be typed in. The file names matter: the entry's KEY and SIGNING_KEY values
    // are these names without the extension.
    for (const char* name : {"HUB", "LAB"})
      ASSERT_EQ(RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                     std::string("/CN=") + name, "-keyout", (certs_ / (std::string(name) + ".key")).string(), "-out",
                     (certs_ / (std::string(name) + ".pem")).string()}),
                0);
    // The receiving hub's key is not ours: only its certificate is in the folder.
    fs::rename(certs_ / "HUB.key", dir_ / "HUB.key");
    SetGlobalValue("PKI", "CERTIFICATE_FOLDER", certs_.string());
    OnLan();
  }
  // AddServer writes the common part of the entry and the AS2 values are then added to the same
  // section. KEY names the certificate to encrypt for and SIGNING_KEY the one we sign with, which
  // needs its private key in the folder. Calling it again overwrites the values, which the
  // certificate test relies on.
  void AddAs2(int port, const std::string& key = "HUB", const std::string& signingKey = "LAB") {
    AddServer("AS2", "127.0.0.1", port, "etNone", "/as2", "TAS2HTTPServer");
    Ref<IebSharedStorage> s = shared_->GetSharedStorage();
    s->WriteString("SERVERS\\AS2", "AS2FROMNAME", "lab");
    s->WriteString("SERVERS\\AS2", "AS2TONAME", "hub");
    s->WriteString("SERVERS\\AS2", "KEY", key);
    s->WriteString("SERVERS\\AS2", "SIGNING_KEY", signingKey);
    s->UpdateFile();
  }
  // The hub's answer: the text as a MIME entity signed by the signer's key
  // (the hub's unless said), encrypted for us unless plain is asked for.
  std::string HubAnswer(const std::string& text, bool encrypted = true, const fs::path& signer = {}) {
    // A signer is given as its .pem file and its key is expected beside it: other/EVE.pem goes
    // with other/EVE.key. The hub is the exception, as SetUp moved its key out of the certificate
    // folder.
    const fs::path cert = signer.empty() ? certs_ / "HUB.pem" : signer;
    const fs::path key = signer.empty() ? dir_ / "HUB.key" : fs::path(signer).replace_extension(".key");
    // The empty line after the header separates it from the HL7 text. The commands below use
    // -binary so that openssl does not translate the line ends of what it signs or encrypts.
    StringToFile((dir_ / "answer.mime").string(), "Content-Type: application/hl7\r\n\r\n" + text);
    // EXPECT is used and not ASSERT because the ASSERT macros return without a value, which does
    // not compile in a function that returns a string.
    EXPECT_EQ(RunProgram({"openssl", "cms", "-sign", "-binary", "-signer", cert.string(), "-inkey", key.string(),
                          "-in", (dir_ / "answer.mime").string(), "-out", (dir_ / "answer.signed").string()}),
              0);
    if (!encrypted) return FileToString((dir_ / "answer.signed").string());
    // Encrypted for LAB, whose private key is in the certificate folder, so the server under test
    // can open it.
    EXPECT_EQ(RunProgram({"openssl", "cms", "-encrypt", "-binary", "-aes256", "-in", (dir_ / "answer.signed").string(),
                          "-out", (dir_ / "answer.enc").string(), (certs_ / "LAB.pem").string()}),
              0);
    return FileToString((dir_ / "answer.enc").string());
  }
  // Puts a text into the one-line form of a peer rule. It works character by character, so an
  // inserted backslash is not escaped again: a carriage return becomes the two characters \r, and
  // a backslash in the text is doubled.
  static std::string PeerEscaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
    return out;
  }
  fs::path certs_;
};

// MSG0001 is the message's control ID (MSH-10). The acknowledgement repeats it in MSA-2, and this
// match is what ties a reply to its message.
const std::string kAs2Message = "MSH|^~\\&|LAB||HUB||20261227||ORU^R01|MSG0001|P|2.3.1\r";
const std::string kAs2Ack = "MSH|^~\\&|HUB||LAB||20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|MSG0001\r";

TEST_F(As2Test, TheMessageTravelsSignedAndEncryptedWithTheAs2Headers) {
  TPeer peer(PeerDir("as2"));
  peer.SetRules({"/hl7/|200|application/pkcs7-mime|0|" + PeerEscaped(HubAnswer(kAs2Ack))});
  AddAs2(peer.Port());
  // The object is kept for both sends, because the check for repeated header lines is about what a
  // first send leaves behind in it.
  Ref<IHL7Connect> server = Server("AS2");
  std::string reply;
  const std::string message = kAs2Message;
  server->SendHL7(message, mtORU_W, reply);
  // The reply is the bare HL7 text: the encryption, the signature and the MIME header around it
  // have all been removed.
  EXPECT_EQ(reply, kAs2Ack);
  server->SendHL7(message, mtORU_W, reply);
  const auto r = peer.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Path, "/as2/hl7/");
  EXPECT_EQ(r[0].Header("AS2-To"), "lab");
  EXPECT_EQ(r[0].Header("AS2-From"), "hub");
  EXPECT_EQ(r[0].Header("Subject"), "AS2 Message from lab to hub");
  EXPECT_EQ(r[0].Header("AS2-Version"), "1.1");
  EXPECT_EQ(r[0].Header("Content-Type"), "application/PKCS7-signature");
  EXPECT_EQ(r[0].Header("Authorization"), "");
  // The part before the @ is not compared. The last nine characters, "@lab_hub>", are built from
  // the two AS2 names.
  EXPECT_EQ(r[0].Header("Message-ID").substr(r[0].Header("Message-ID").size() - 9), "@lab_hub>");
  // The receipt asked for names the digest the document is signed with.
  EXPECT_NE(r[0].Header("Disposition-notification-options").find("signed-receipt-micalg=optional,sha-256"),
            std::string::npos);
  // A second send through the same object carries one set of the lines.
  for (const char* h : {"AS2-Version:", "Message-ID:", "Disposition-notification-options:"})
    EXPECT_EQ(Occurrences(r[1].Headers, h), 1u) << h;

  // The hub decrypts with its key and checks our signature.
  StringToFile((dir_ / "body.txt").string(), r[0].Body);
  // openssl reads S/MIME input by default, so this works only because the request body is a
  // complete S/MIME entity with its own headers. The output is the signed entity, which the next
  // command verifies.
  ASSERT_EQ(RunProgram({"openssl", "cms", "-decrypt", "-in", (dir_ / "body.txt").string(), "-recip",
                 (certs_ / "HUB.pem").string(), "-inkey", (dir_ / "HUB.key").string(), "-out",
                 (dir_ / "signed.txt").string()}),
            0);
  // The self-signed LAB certificate serves as its own authority here, and "-purpose any" lifts the
  // check that it was issued for mail.
  ASSERT_EQ(RunProgram({"openssl", "cms", "-verify", "-purpose", "any", "-in", (dir_ / "signed.txt").string(), "-CAfile",
                 (certs_ / "LAB.pem").string(), "-out", (dir_ / "content.txt").string()}),
            0);
  const std::string content = FileToString((dir_ / "content.txt").string());
  EXPECT_NE(content.find("filename=\"query.hl7\""), std::string::npos) << content;
  // The message is an attachment in base64. Its 53 characters become 72, which fits on one MIME
  // line of 76, so it can be searched for in one piece; a longer message might be broken over
  // lines.
  EXPECT_NE(content.find(Base64Encode(message)), std::string::npos) << content;
  EXPECT_NE(content.find(Base64Encode("Quorvane HL7 attached")), std::string::npos);
  // The subject is found in the undecrypted body: it belongs to the headers outside the encryption
  // and is readable in transit.
  EXPECT_NE(r[0].Body.find("Subject: Quorvane PKI Secured HL7"), std::string::npos);
}

// Only an answer signed by the hub's certificate that acknowledges the
// message sent is a reply; a plain one, one signed by another, one for
// another message and a redirect are refused.
TEST_F(As2Test, OnlyASignedAcknowledgementOfTheMessageIsTheReply) {
  const fs::path other = dir_ / "other";
  fs::create_directories(other);
  // This certificate has the subject /CN=HUB as well but another key, so a check that compared
  // names alone would accept it.
  ASSERT_EQ(RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=HUB",
                        "-keyout", (other / "EVE.key").string(), "-out", (other / "EVE.pem").string()}),
            0);
  const std::string otherAck = "MSH|^~\\&|HUB||LAB||20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|SOMEONE_ELSE\r";
  // The wrong answers differ from a good one in a single point each, so each error belongs to one
  // check. The redirect even carries a valid acknowledgement, which shows that the status decides
  // before the body counts.
  const struct {
    const char* name;
    int status;
    std::string answer;
    std::string error;  // empty: the reply is the acknowledgement
  } cases[] = {
      {"signed and encrypted", 200, HubAnswer(kAs2Ack), ""},
      {"signed only", 200, HubAnswer(kAs2Ack, false), ""},
      {"plain", 200, kAs2Ack, "The server's answer is not S/MIME"},
      {"signed by another key", 200, HubAnswer(kAs2Ack, true, other / "EVE.pem"),
       "The server's answer is not signed by its certificate"},
      {"for another message", 200, HubAnswer(otherAck), "The reply acknowledges another message than MSG0001"},
      {"a redirect", 301, HubAnswer(kAs2Ack), "Moved Permanently (301)"},
  };
  TPeer peer(PeerDir("as2"));
  AddAs2(peer.Port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.SetRules({"/hl7/|" + std::to_string(c.status) + "|application/pkcs7-mime|0|" + PeerEscaped(c.answer)});
    std::string reply;
    // An error an earlier exchange left on the thread is no part of a refusal.
    ERR_raise(ERR_LIB_USER, 77);
    // OpenSSL prints a reason code it has no text for as "reason(77)", so this string would appear
    // in the error if the old queue entry were reported with it.
    const std::string stale = "reason(77)";
    const std::string error = ErrorOf([&] { Server("AS2")->SendHL7(kAs2Message, mtORU_W, reply); });
    // Empties the thread's queue so that the raised entry does not reach the next case.
    ERR_clear_error();
    if (c.error.empty()) {
      EXPECT_EQ(error, "<no error>");
      EXPECT_EQ(reply, kAs2Ack);
    } else {
      // Only the beginning is compared, since further detail may follow the fixed text.
      EXPECT_EQ(error.substr(0, c.error.size()), c.error);
      EXPECT_EQ(error.find(stale), std::string::npos) << error;
    }
  }
}

TEST_F(As2Test, WithoutItsCertificatesNothingIsSent) {
  TPeer peer(PeerDir("as2"));
  // "../certs/HUB" leads back to a certificate that does exist, so its refusal is about the form
  // of the name and not about a missing file. An empty signing name is refused too and does not
  // mean "send unsigned".
  const struct {
    const char* key;
    const char* signingKey;
    const char* error;
  } cases[] = {{"MISSING", "LAB", "No Encryption Certificate"},
               {"../certs/HUB", "LAB", "No Encryption Certificate"},
               {"HUB", "HUB", "No Signing Certificate"},  // no private key of the hub
               {"HUB", "", "No Signing Certificate"}};
  for (const auto& c : cases) {
    AddAs2(peer.Port(), c.key, c.signingKey);
    std::string reply;
    EXPECT_EQ(ErrorOf<EHL7EncryptionError>([&] { Server("AS2")->SendHL7("MSH|x", mtORU_W, reply); }), c.error)
        << c.key << "/" << c.signingKey;
  }
  // The peer was reachable throughout, so an empty list means that the certificates are looked up
  // before anything is sent.
  EXPECT_TRUE(peer.Requests().empty());
  // Its entry keeps the AS2 names.
  Ref<IHL7Connect> s = Server("AS2");
  EXPECT_EQ(Kind<TAS2HTTPServer>(s).GetAS2FromName(), "lab");
  Kind<TAS2HTTPServer>(s).SetAS2ToName("other");
  // The setter changes the object; Save is what brings the new name into the stored entry, which
  // is then read back directly from the storage.
  dynamic_cast<TCommonServer*>(s->GetImplementor())->Save();
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\AS2", "AS2TONAME", ""), "other");
  EXPECT_TRUE(s->IsOnline());
  // Names with line breaks cannot add header lines, the Message-ID's included.
  Kind<TAS2HTTPServer>(s).SetAS2FromName("lab\r\nX-Injected: 1");
  Kind<TAS2HTTPServer>(s).SetAS2ToName("hub\n");
  for (const std::string& line : Kind<TAS2HTTPServer>(s).AS2HeaderLines())
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace qv::test
