// The remote services' structures, arrays and enumerations as the SOAP
// envelopes carry them, and the replies a server may send back.
#include <gtest/gtest.h>

#include "messaging/remote_services.h"
#include "messaging/soap_message.h"
#include "messaging_test_support.h"
#include "xml/xml_codecs.h"
#include "xml/xml_doc.h"

namespace qv::test {
namespace {

// The element names of the operation element's first child structure as
// the envelope writes them.
std::vector<std::string> WrittenOrder(TROComplexType& value, bool strict) {
  TSOAPRequest request("urn:Hl7Intf", "Op", strict);
  request.Writer().WriteStruct("Result", value);
  TSOAPReply reread(request.Text());  // also reads back what was written
  TXMLDoc doc;
  doc.LoadFromString(request.Text());
  std::vector<std::string> names;
  TXMLNode* body = doc.GetRoot()->FindChild("SOAP-ENV:Body");
  for (TXMLNode* n : body->Children()->ElementList())
    if (n->HasAttribute("id"))
      for (TXMLNode* f : n->Children()->ElementList()) names.push_back(f->Name());
  return names;
}

std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:ns=\"urn:Hl7Intf\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

TEST(RemoteTypes, AStructureTravelsInDeclaredOrderOnlyWhenStrict) {
  AddReportCommentResponse r;
  EXPECT_EQ(WrittenOrder(r, true),
            (std::vector<std::string>{"WasSuccessful", "ErrorDescription", "CreatedReportId", "ProviderName"}));
  EXPECT_EQ(WrittenOrder(r, false),
            (std::vector<std::string>{"CreatedReportId", "ErrorDescription", "ProviderName", "WasSuccessful"}));
}

TEST(RemoteTypes, ArraysAreNeverNullAndCheckTheirIndexes) {
  SearchResultsReturnValue fresh;
  EXPECT_EQ(fresh.results().Count(), 0);
  EXPECT_EQ(fresh.results().ClassName(), "ArrayOfSearchResult");

  Providers p;
  p.Resize(3);
  EXPECT_EQ(ErrorOf([&] { p.GetItem(5); }), "Array index out of bounds (5).");
  EXPECT_EQ(ErrorOf([&] { p.GetItem(-1); }), "Array index out of bounds (-1).");
  EXPECT_EQ(ErrorOf([&] { p.Delete(3); }), "Invalid index 3");
  p.GetItem(0).IDNumber = "A";
  p.GetItem(2).IDNumber = "C";
  p.Resize(1);
  EXPECT_EQ(p.Count(), 1);
  p.Resize(3);
  EXPECT_EQ(p.GetItem(0).IDNumber, "A");
  EXPECT_EQ(p.GetItem(2).IDNumber, "") << "a new slot holds a new empty item";
  p.Delete(0);
  EXPECT_EQ(p.Count(), 2);

  StringList s;
  EXPECT_EQ(ErrorOf([&] { s.SetItem(0, "x"); }), "Array index out of bounds (0).");
  // The growth steps: by 4 below 9, by 16 up to 64, then by a quarter.
  EXPECT_EQ(TROArray::GrownCapacity(0), 4);
  EXPECT_EQ(TROArray::GrownCapacity(8), 12);
  EXPECT_EQ(TROArray::GrownCapacity(9), 25);
  EXPECT_EQ(TROArray::GrownCapacity(64), 80);
  EXPECT_EQ(TROArray::GrownCapacity(100), 125);
}

TEST(RemoteTypes, AssignCopiesWhatTheClassesShareAndArraysDeeply) {
  ForwardResultToProviderResponse forward;
  forward.WasSuccessful = true;
  forward.ErrorDescription = "none";
  ResultsInterfaceGenericResult generic;
  generic.Assign(forward);
  EXPECT_TRUE(generic.WasSuccessful);
  EXPECT_EQ(generic.ErrorDescription, "none");

  // A base object gives a derived one its base fields only.
  AddReportCommentResponse comment;
  comment.CreatedReportId = "keep";
  comment.Assign(generic);
  EXPECT_TRUE(comment.WasSuccessful);
  EXPECT_EQ(comment.CreatedReportId, "keep");

  // Unrelated structures copy nothing and raise nothing.
  HD hd;
  hd.NamespaceID = "NS";
  Provider unrelated;
  EXPECT_NO_THROW(hd.Assign(unrelated));
  EXPECT_EQ(hd.NamespaceID, "NS");
  EXPECT_THROW(hd.Assign(TObject()), EConvertError);

  PathologyOrderResults a;
  a.errors().Add("first");
  PathologyOrderResults b;
  b.Assign(a);
  a.errors().SetItem(0, "changed");
  EXPECT_EQ(b.errors().GetItem(0), "first");

  Providers from;
  from.Add().Family_Name = "Smith";
  Providers to;
  to.Resize(4);
  to.Assign(from);
  ASSERT_EQ(to.Count(), 1);
  EXPECT_EQ(to.GetItem(0).Family_Name, "Smith");
  Locations other;
  EXPECT_NO_THROW(other.Assign(from));
  EXPECT_EQ(other.Count(), 0);
}

TEST(RemoteTypes, EnumerationsTravelWithoutTheirPrefix) {
  EXPECT_STREQ(EnumInfo<ServerType>().Values[ServerType_stgateway], "stgateway");
  Connections c;
  c.Add().ProtocolType = Protocol_NEXUS;
  TSOAPRequest request("urn:Hl7Intf", "Op");
  request.Writer().WriteArray("Result", c);
  EXPECT_NE(request.Text().find(">NEXUS</ProtocolType>"), std::string::npos) << request.Text();

  // A reply names a value the type does not have: the element and the type.
  TSOAPReply reply(Envelope("<ns:ServerTypeResponse><Result>stCloud</Result></ns:ServerTypeResponse>"));
  EXPECT_EQ(ErrorOf([&] { reply.Reader().ReadEnumerated("Result", EnumInfo<ServerType>()); }),
            "Unknown value \"stCloud\" in element Result of enumeration type ServerType");
  TSOAPReply prefixed(Envelope("<r><Result>ServerType_stBackup</Result></r>"));
  EXPECT_EQ(prefixed.Reader().ReadEnumerated("Result", EnumInfo<ServerType>()), ServerType_stBackup);
}

TEST(RemoteTypes, RepliesFollowReferencesAndReadTheirValues) {
  const std::string text = Envelope(
      "<ns:UserAllResponse><Result href=\"#1\"/></ns:UserAllResponse>"
      "<ns:Userlist id=\"1\"><item href=\"#2\"/><item href=\"#3\"/></ns:Userlist>"
      "<ns:UserInfo id=\"2\"><Username>ann</Username><UserLevel>7</UserLevel></ns:UserInfo>"
      "<ns:UserInfo id=\"3\"><UserLevel>2</UserLevel><Username>bob &amp; co</Username></ns:UserInfo>");
  TSOAPReply reply(text);
  Userlist users;
  reply.Reader().ReadArray("Result", users);
  ASSERT_EQ(users.Count(), 2);
  EXPECT_EQ(users.GetItem(0).Username, "ann");
  EXPECT_EQ(users.GetItem(0).UserLevel, 7);
  EXPECT_EQ(users.GetItem(1).Username, "bob & co");

  // Inline values, Booleans as 1/0, a date-time read as one.
  TSOAPReply inline_(Envelope("<r><Result><WasSuccessful>1</WasSuccessful><HTML>x</HTML></Result>"
                              "<When>2024-02-03T04:05:06Z</When><No>0</No></r>"));
  HTMLResult html;
  inline_.Reader().ReadStruct("Result", html);
  EXPECT_TRUE(html.WasSuccessful);
  EXPECT_EQ(html.HTML, "x");
  EXPECT_FALSE(inline_.Reader().ReadBoolean("No"));
  EXPECT_DOUBLE_EQ(inline_.Reader().ReadDateTime("When"), XMLStrToDateTime("2024-02-03T04:05:06Z"));
}

TEST(RemoteTypes, AFaultOrABrokenReplyRaisesAndNeverLoops) {
  try {
    TSOAPReply(Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>No such patient</faultstring>"
                        "</soap:Fault>"));
    FAIL() << "no fault raised";
  } catch (const EROSoapFault& f) {
    EXPECT_STREQ(f.what(), "No such patient");
    EXPECT_EQ(f.FaultCode, "soap:Server");
  }
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"not xml at all", "The reply is not a SOAP envelope"},
      {"<html><body>502</body></html>", "The reply is not a SOAP envelope"},
      {"<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"x\"><soap:Body></soap:Body></soap:Envelope>",
       "The SOAP reply has no body"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { TSOAPReply r(c.text); }).substr(0, std::string(c.error).size()), c.error) << c.text;

  // References that lead nowhere or round in a circle.
  TSOAPReply missing(Envelope("<r><Result href=\"#9\"/></r>"));
  HD hd;
  EXPECT_EQ(ErrorOf<EROSoapError>([&] { missing.Reader().ReadStruct("Result", hd); }),
            "Reference 9 of element Result not found");
  TSOAPReply loop(Envelope("<r><Result href=\"#1\"/></r><ns:SearchResultsReturnValue id=\"1\"><results href=\"#2\"/>"
                           "</ns:SearchResultsReturnValue><a id=\"2\"><item href=\"#1\"/></a>"));
  SearchResultsReturnValue v;
  EXPECT_NO_THROW(loop.Reader().ReadStruct("Result", v));
  EXPECT_EQ(v.results().Count(), 1);
  std::string many = "<r><Result>";
  for (int i = 0; i <= 100000; ++i) many += "<i/>";
  TSOAPReply huge(Envelope(many + "</Result></r>"));
  Userlist users;
  EXPECT_EQ(ErrorOf<EROSoapError>([&] { huge.Reader().ReadArray("Result", users); }),
            "The array Result of the SOAP reply has too many items");
  TSOAPReply notNumber(Envelope("<r><Result>seven</Result></r>"));
  EXPECT_EQ(ErrorOf<EROSoapError>([&] { notNumber.Reader().ReadInteger("Result"); }),
            "Element Result holds no integer");
}

TEST(RemoteTypes, PasswordsNeverReachTheLoggedEnvelope) {
  TSOAPRequest request("urn:Hl7Intf", "UserAdd");
  request.Writer().WriteString("Username", "ann", false);
  request.Writer().WriteString("Password", "s3cret", false);
  CanLogonResult logon;
  logon.password = "other";
  request.Writer().WriteStruct("parameters", logon);
  const std::string masked = MaskSoapPasswords(request.Text());
  EXPECT_EQ(masked.find("s3cret"), std::string::npos) << masked;
  EXPECT_EQ(masked.find("other"), std::string::npos) << masked;
  EXPECT_NE(masked.find(">ann<"), std::string::npos);
  EXPECT_NE(masked.find(">****</Password>"), std::string::npos) << masked;
}

TEST(RemoteTypes, AnInterfaceWithoutAProxyIsRefused) {
  TROSoapMessage message;
  struct TNoChannel : IROTransportChannel {
    std::string Dispatch(const std::string&, const std::string&) override { return {}; }
  } channel;
  TRORemoteService service(message, channel);
  EXPECT_TRUE(service.GetService<IZedizUrorar>());
  EXPECT_EQ(ErrorOf([&] { service.CreateService(IHL7Connect::IID); }), "unsupported interface in typecast");
}

}  // namespace
}  // namespace qv::test
