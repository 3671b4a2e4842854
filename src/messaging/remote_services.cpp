/*
 * Turns typed calls on five service interfaces into SOAP exchanges over a transport channel.
 * CreateService picks a proxy class by interface id and binds it to the message setup and the
 * channel. Inside a proxy, a method makes a short-lived TCall, writes its parameters and then asks
 * for a result. That first request for a result is what sends the envelope, so the parameters have
 * to be written before it. The proxies keep nothing between calls; they share only the setup and
 * the channel that TROProxy refers to.
 */
#include "messaging/remote_services.h"

#include <map>

#include "messaging/soap_message.h"
#include "util/string_utils.h"

namespace qv {

// One request and its reply: parameters are written into In(); the first
// Out() sends the envelope and reads the reply.
class TROProxy::TCall {
 public:
  // The request is opened at once, with the namespace and field order in force at this moment.
  // Only the pointer to the operation name is kept, so the name must live as long as the call, as
  // string literals do.
  TCall(TROProxy& proxy, const char* operation)
      : proxy_(proxy), operation_(operation),
        request_(proxy.message_.NameSpace, operation, proxy.message_.StrictOrder) {}
  // Parameters written after the first Out() miss the envelope, whose text has been taken by then.
  TROSerializer& In() { return request_.Writer(); }
  // Sends on first use and returns the same reader from then on, so several results can be taken
  // from one exchange. The reader belongs to the reply held here and is gone once the TCall is
  // destroyed.
  TROSerializer& Out() {
    // The reply doubles as the mark that the request has been sent. If Dispatch throws, it stays
    // empty and a further Out() sends again.
    if (!reply_) {
      const std::string envelope = request_.Text();
      // The hook is optional and sees the finished text before it leaves. An exception from it
      // ends the call before Dispatch.
      if (proxy_.message_.OnEnvelopeComplete) proxy_.message_.OnEnvelopeComplete(envelope);
      // Works on a copy, so the template in the setup keeps its placeholders for the next call.
      // With the default setup, ServerAlive on the HL7 proxy gives "urn:Hl7Intf-HL7#ServerAlive".
      std::string action = proxy_.message_.SoapAction;
      action = ReplaceAll(action, "{ns}", proxy_.message_.NameSpace);
      action = ReplaceAll(action, "{service}", proxy_.GetInterfaceName());
      action = ReplaceAll(action, "{operation}", operation_);
      reply_ = std::make_unique<TSOAPReply>(proxy_.channel_.Dispatch(action, envelope), proxy_.message_.StrictOrder);
    }
    return reply_->Reader();
  }
  void Send() { Out(); }
  std::string String(const char* name = "Result") { return Out().ReadString(name, false); }
  bool Boolean(const char* name = "Result") { return Out().ReadBoolean(name); }
  // Makes a default T, lets the reader fill it in place and hands it to the caller. If reading
  // throws, the partly filled object is freed and nothing is returned.
  template <class T>
  std::unique_ptr<T> Struct(const char* name = "Result") {
    auto result = std::make_unique<T>();
    Out().ReadStruct(name, *result);
    return result;
  }
  template <class T>
  std::unique_ptr<T> Array(const char* name = "Result") {
    auto result = std::make_unique<T>();
    Out().ReadArray(name, *result);
    return result;
  }

 private:
  TROProxy& proxy_;
  const char* operation_;
  TSOAPRequest request_;
  std::unique_ptr<TSOAPReply> reply_;
};

// Operations without parameters use a temporary TCall. It lives to the end of the full expression,
// long enough to send, read and return a value that no longer depends on the reply.
class THL7_Proxy : public TROProxy, public IHL7 {
 public:
  using TROProxy::TROProxy;
  std::string GetInterfaceName() const override { return "HL7"; }
  bool ServerAlive() override { return TCall(*this, "ServerAlive").Boolean(); }
  std::string SendHL7Message(const std::string& HL7Message) override {
    TCall c(*this, "SendHL7Message");
    c.In().WriteString("HL7Message", HL7Message, false);
    return c.String();
  }
  std::string SendPITMessage(const std::string& APITMessage) override {
    TCall c(*this, "SendPITMessage");
    c.In().WriteString("APITMessage", APITMessage, false);
    return c.String();
  }
  std::string SendSMIMEMessage(const std::string& ASMIMEMessage) override {
    TCall c(*this, "SendSMIMEMessage");
    c.In().WriteString("ASMIMEMessage", ASMIMEMessage, false);
    return c.String();
  }
  // TCall has no helper for date and time results, so the reader is used directly; Out() still
  // does the sending.
  TDateTime GetServerTime() override { return TCall(*this, "GetServerTime").Out().ReadDateTime("Result"); }
  // Three results come from one exchange: the first String sends, the other two read the same
  // reply. The caller's strings are set one by one, so if a later read throws, the earlier ones
  // have already changed.
  void PracticeHD(std::string& NamespaceID, std::string& UniversalID, std::string& UniversalIDType) override {
    TCall c(*this, "PracticeHD");
    NamespaceID = c.String("NamespaceID");
    UniversalID = c.String("UniversalID");
    UniversalIDType = c.String("UniversalIDType");
  }
  std::string TimeZone() override { return TCall(*this, "TimeZone").String(); }
};

// Every operation of this service is sent without parameters, so no method calls In(). The methods
// differ only in the operation name and in how the reply is read.
class THL7Admin_Proxy : public TROProxy, public IHL7Admin {
 public:
  using TROProxy::TROProxy;
  std::string GetInterfaceName() const override { return "HL7Admin"; }
  // The method hides the type of the same name inside this class, hence qv:: on the type.
  // ReadEnumerated works from the enumeration's name table, and its result has to be cast back to
  // the type.
  qv::ServerType ServerType() override {
    return static_cast<qv::ServerType>(TCall(*this, "ServerType").Out().ReadEnumerated("Result", EnumInfo<qv::ServerType>()));
  }
  bool Active() override { return TCall(*this, "Active").Boolean(); }
  std::string Display_Name() override { return TCall(*this, "Display_Name").String(); }
  std::unique_ptr<HD> PracticeID() override { return TCall(*this, "PracticeID").Struct<HD>(); }
  int32_t Version_Number() override { return TCall(*this, "Version_Number").Out().ReadInteger("Result"); }
  std::unique_ptr<qv::Providers> Providers() override { return TCall(*this, "Providers").Array<qv::Providers>(); }
  std::unique_ptr<qv::Locations> Locations() override { return TCall(*this, "Locations").Array<qv::Locations>(); }
  std::unique_ptr<EncryptionTypes> Encryption() override { return TCall(*this, "Encryption").Array<EncryptionTypes>(); }
  std::unique_ptr<qv::Connections> Connections() override {
    return TCall(*this, "Connections").Array<qv::Connections>();
  }
  std::unique_ptr<StringList> PKI_Individual_Keys() override {
    return TCall(*this, "PKI_Individual_Keys").Array<StringList>();
  }
  std::string PublicKeyName_PGP() override { return TCall(*this, "PublicKeyName_PGP").String(); }
  std::string PublicKey_PGP() override { return TCall(*this, "PublicKey_PGP").String(); }
  std::string PublicKey_PGP_FingerPrint() override { return TCall(*this, "PublicKey_PGP_FingerPrint").String(); }
  std::string PublicKeyName_GNUPG() override { return TCall(*this, "PublicKeyName_GNUPG").String(); }
  std::string PublicKey_GNUPG() override { return TCall(*this, "PublicKey_GNUPG").String(); }
  std::string PublicKey_GNUPG_FingerPrint() override { return TCall(*this, "PublicKey_GNUPG_FingerPrint").String(); }
  std::string PublicKeyName_PKI() override { return TCall(*this, "PublicKeyName_PKI").String(); }
  std::string Email_Address() override { return TCall(*this, "Email_Address").String(); }
  std::unique_ptr<EMailFormats> EMail_Enveloping_Formats() override {
    return TCall(*this, "EMail_Enveloping_Formats").Array<EMailFormats>();
  }
  std::string DataVersion() override { return TCall(*this, "DataVersion").String(); }
};

// The three key registrations share RegisterKey; they differ only in the operation name and in
// whether a public key is sent.
class THL7Register_Proxy : public TROProxy, public IHL7Register {
 public:
  using TROProxy::TROProxy;
  std::string GetInterfaceName() const override { return "HL7Register"; }
  std::string RegisterPGPKey(const std::string& KeyName, const std::string& PublicKey,
                             const std::string& Registrant_Name, const std::string& Contact_Phone_Number) override {
    return RegisterKey("RegisterPGPKey", KeyName, &PublicKey, Registrant_Name, Contact_Phone_Number);
  }
  std::string RegisterGNUPGKey(const std::string& KeyName, const std::string& PublicKey,
                               const std::string& Registrant_Name, const std::string& Contact_Phone_Number) override {
    return RegisterKey("RegisterGNUPGKey", KeyName, &PublicKey, Registrant_Name, Contact_Phone_Number);
  }
  std::string RegisterPKIKey(const std::string& KeyName, const std::string& Registrant_Name,
                             const std::string& Contact_Phone_Number) override {
    return RegisterKey("RegisterPKIKey", KeyName, nullptr, Registrant_Name, Contact_Phone_Number);
  }
  // The certificate authority is a structure sent with the request. Only the Boolean is read from
  // the reply, so nothing the server returns is written back into the caller's HD.
  bool SetupConnectionForPractice(const std::string& NamespaceID, const std::string& UniversalID,
                                  const std::string& UniversalIDType, int32_t Version,
                                  HD& CertificateAuthority) override {
    TCall c(*this, "SetupConnectionForPractice");
    c.In().WriteString("NamespaceID", NamespaceID, false);
    c.In().WriteString("UniversalID", UniversalID, false);
    c.In().WriteString("UniversalIDType", UniversalIDType, false);
    c.In().WriteInteger("Version", Version);
    c.In().WriteStruct("CertificateAuthority", CertificateAuthority);
    return c.Boolean();
  }

 private:
  // publicKey is a pointer so that the parameter can be left out: null, as RegisterPKIKey passes,
  // writes none, while a pointer to an empty string still writes one.
  std::string RegisterKey(const char* operation, const std::string& keyName, const std::string* publicKey,
                          const std::string& name, const std::string& phone) {
    TCall c(*this, operation);
    c.In().WriteString("KeyName", keyName, false);
    if (publicKey) c.In().WriteString("PublicKey", *publicKey, false);
    c.In().WriteString("Registrant_Name", name, false);
    c.In().WriteString("Contact_Phone_Number", phone, false);
    return c.String();
  }
};

// Two things vary from operation to operation and have to be kept as they are: whether a string is
// written wide, and the element the result is read from. PerformSearch answers in
// PerformSearchResult, ForwardResultToProvider in the default Result.
class TRavuruvIzadavIraduvuri_Proxy : public TROProxy, public IRavuruvIzadavIraduvuri {
 public:
  using TROProxy::TROProxy;
  std::string GetInterfaceName() const override { return "RavuruvIzadavIraduvuri"; }
  // SearchData is input only, though not const: the field writers of a structure take a mutable
  // object.
  std::unique_ptr<SearchResultsReturnValue> PerformSearch(SearchInformation& SearchData) override {
    TCall c(*this, "PerformSearch");
    c.In().WriteStruct("SearchData", SearchData);
    return c.Struct<SearchResultsReturnValue>("PerformSearchResult");
  }
  std::unique_ptr<GetProviderNoForReportResult> GetProviderNoForReport(const std::string& ReportIdentifier) override {
    return ByReport<GetProviderNoForReportResult>("GetProviderNoForReport", ReportIdentifier, false, "Result");
  }
  // The widths are mixed within one request: the report identifier is wide, the base URL is not.
  std::unique_ptr<HTMLResult> GetHTMLFromReportID(const std::string& ReportIdentifier, const std::string& BaseURL,
                                                  ArrayOfString& Params) override {
    TCall c(*this, "GetHTMLFromReportID");
    c.In().WriteString("ReportIdentifier", ReportIdentifier, true);
    c.In().WriteString("BaseURL", BaseURL, false);
    c.In().WriteArray("Params", Params);
    return c.Struct<HTMLResult>("GetHTMLFromReportIDResult");
  }
  // Writing can add to the order: if its TestsLists was never touched, the getter makes an empty
  // list, and that list is written.
  std::unique_ptr<PathologyOrderResults> PlacePathologyOrder(PathologyOrder& order) override {
    TCall c(*this, "PlacePathologyOrder");
    c.In().WriteStruct("order", order);
    return c.Struct<PathologyOrderResults>("PlacePathologyOrderResult");
  }
  std::unique_ptr<ResultsInterfaceGenericResult> MarkResultAsReviewed(const std::string& ReportIdentifier) override {
    return ByReport<ResultsInterfaceGenericResult>("MarkResultAsReviewed", ReportIdentifier, true,
                                                   "MarkResultAsReviewedResult");
  }
  // CanLogonResult is the request structure here, carrying Identity and password. The answer is a
  // LogonResult, read from an element that is also called CanLogonResult.
  std::unique_ptr<LogonResult> CanLogon(CanLogonResult& parameters) override {
    TCall c(*this, "CanLogon");
    c.In().WriteStruct("parameters", parameters);
    return c.Struct<LogonResult>("CanLogonResult");
  }
  // The value is written through the name table for the enum LookupValues, so the enum and that
  // table must agree.
  std::unique_ptr<GetLookupValuesResult> GetLookupValues(qv::LookupValues lookupType) override {
    TCall c(*this, "GetLookupValues");
    c.In().WriteEnumerated("lookupType", EnumInfo<qv::LookupValues>(), lookupType);
    return c.Struct<GetLookupValuesResult>("GetLookupValuesResult");
  }
  std::unique_ptr<ImageRequestResult> RetrieveImage(const std::string& ImageIdentifier) override {
    TCall c(*this, "RetrieveImage");
    c.In().WriteString("ImageIdentifier", ImageIdentifier, true);
    return c.Struct<ImageRequestResult>("RetrieveImageResult");
  }
  std::unique_ptr<ForwardResultToProviderResponse> ForwardResultToProvider(const std::string& ReportIdentifier,
                                                                           const std::string& ProviderNumber) override {
    TCall c(*this, "ForwardResultToProvider");
    c.In().WriteString("ReportIdentifier", ReportIdentifier, false);
    c.In().WriteString("ProviderNumber", ProviderNumber, false);
    return c.Struct<ForwardResultToProviderResponse>();
  }
  std::unique_ptr<AddReportCommentResponse> AddReportComment(const std::string& ReportIdentifier,
                                                             const std::string& Comment) override {
    TCall c(*this, "AddReportComment");
    c.In().WriteString("ReportIdentifier", ReportIdentifier, false);
    c.In().WriteString("Comment", Comment, false);
    return c.Struct<AddReportCommentResponse>();
  }
  std::unique_ptr<GetPatientHTMLFromReportIDResponse> GetPatientHTMLFromReportID(
      const std::string& ReportIdentifier) override {
    return ByReport<GetPatientHTMLFromReportIDResponse>("GetPatientHTMLFromReportID", ReportIdentifier, false, "Result");
  }
  std::unique_ptr<HTMLResult> GetProviderHTMLFromIDNumber(const std::string& IDNumber) override {
    TCall c(*this, "GetProviderHTMLFromIDNumber");
    c.In().WriteString("IDNumber", IDNumber, false);
    return c.Struct<HTMLResult>();
  }
  std::unique_ptr<GetCummulativeResultsResponse> GetCumulativeResults(const std::string& ReportIdentifier) override {
    return ByReport<GetCummulativeResultsResponse>("GetCumulativeResults", ReportIdentifier, false, "Result");
  }
  // The user operations return a bare list or Boolean without the ErrorDescription that structures
  // such as HTMLResult carry, so a false result comes with no text.
  std::unique_ptr<qv::Userlist> UserAll() override { return TCall(*this, "UserAll").Array<qv::Userlist>(); }
  bool UserDelete(const std::string& Username) override {
    TCall c(*this, "UserDelete");
    c.In().WriteString("Username", Username, false);
    return c.Boolean();
  }
  // Nothing is checked on this side: an empty name or any UserLevel is sent as given, and the
  // server's Boolean is the only answer.
  bool UserAdd(const std::string& Username, int32_t UserLevel, const std::string& ProviderNumber,
               const std::string& Password, const std::string& FamilyName, const std::string& GivenName) override {
    TCall c(*this, "UserAdd");
    c.In().WriteString("Username", Username, false);
    c.In().WriteInteger("UserLevel", UserLevel);
    c.In().WriteString("ProviderNumber", ProviderNumber, false);
    c.In().WriteString("Password", Password, false);
    c.In().WriteString("FamilyName", FamilyName, false);
    c.In().WriteString("GivenName", GivenName, false);
    return c.Boolean();
  }
  bool UserChangePassword(const std::string& Username, const std::string& Newpassword) override {
    TCall c(*this, "UserChangePassword");
    c.In().WriteString("Username", Username, false);
    c.In().WriteString("Newpassword", Newpassword, false);
    return c.Boolean();
  }

 private:
  // Serves the operations whose sole parameter is the report identifier. Neither the width nor the
  // result element follows from T, so each caller states both: MarkResultAsReviewed passes true
  // and "MarkResultAsReviewedResult", GetCumulativeResults passes false and "Result".
  template <class T>
  std::unique_ptr<T> ByReport(const char* operation, const std::string& id, bool wide, const char* result) {
    TCall c(*this, operation);
    c.In().WriteString("ReportIdentifier", id, wide);
    return c.Struct<T>(result);
  }
};

// The three operations send a source text and at most one more string, so they share Run.
class TZedizUrorar_Proxy : public TROProxy, public IZedizUrorar {
 public:
  using TROProxy::TROProxy;
  std::string GetInterfaceName() const override { return "ZedizUrorar"; }
  std::unique_ptr<GelloResult> ExecuteGelloNoData(const std::string& Source) override {
    return Run("ExecuteGelloNoData", Source, nullptr, nullptr);
  }
  std::unique_ptr<GelloResult> ExecuteGelloStandardData(const std::string& Source,
                                                        const std::string& StandardFileAlias) override {
    return Run("ExecuteGelloStandardData", Source, "StandardFileAlias", &StandardFileAlias);
  }
  std::unique_ptr<GelloResult> ExecuteGelloWithData(const std::string& Source, const std::string& HL7Data) override {
    return Run("ExecuteGelloWithData", Source, "HL7Data", &HL7Data);
  }

 private:
  // name and value go together: both are null for ExecuteGelloNoData and both are set otherwise.
  // Only name is tested, so whoever passes a name must pass a value too.
  std::unique_ptr<GelloResult> Run(const char* operation, const std::string& source, const char* name,
                                   const std::string* value) {
    TCall c(*this, operation);
    c.In().WriteString("Source", source, false);
    if (name) c.In().WriteString(name, *value, false);
    return c.Struct<GelloResult>();
  }
};

namespace {
// One instance per proxy type gives all makers the same signature, which lets them sit in one
// table. The cast to Interface also makes the compiler reject a proxy that is registered for an
// interface it does not implement.
template <class Proxy, class Interface>
Ref<IInterface> MakeProxy(const TROSoapMessage& m, IROTransportChannel& c) {
  return Ref<IInterface>(static_cast<Interface*>(new Proxy(m, c)));
}
}  // namespace

// Each call makes a new proxy. The channel is bound at that moment, so a later SetChannel reaches
// only proxies made after it. The message setup is held by reference, so changes to it show in
// existing proxies on their next call.
Ref<IInterface> TRORemoteService::CreateService(const TGUID& iid) {
  using F = Ref<IInterface> (*)(const TROSoapMessage&, IROTransportChannel&);
  // Built on the first call and shared by all TRORemoteService objects, which works because it
  // holds plain function pointers and no message or channel. A new service needs a row here, or
  // its id is rejected below.
  static const std::map<std::string, F> proxies = {
      {std::string(IHL7::IID.text), &MakeProxy<THL7_Proxy, IHL7>},
      {std::string(IHL7Admin::IID.text), &MakeProxy<THL7Admin_Proxy, IHL7Admin>},
      {std::string(IHL7Register::IID.text), &MakeProxy<THL7Register_Proxy, IHL7Register>},
      {std::string(IRavuruvIzadavIraduvuri::IID.text),
       &MakeProxy<TRavuruvIzadavIraduvuri_Proxy, IRavuruvIzadavIraduvuri>},
      {std::string(IZedizUrorar::IID.text), &MakeProxy<TZedizUrorar_Proxy, IZedizUrorar>},
  };
  // The id is compared as text, so it has to match character for character, letter case included.
  auto it = proxies.find(std::string(iid.text));
  if (it == proxies.end()) throw EIntfCastError();
  return it->second(message_, *channel_);
}

}  // namespace qv
