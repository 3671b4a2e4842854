// The client side of the five remote services of an HL7 messaging server:
// one interface per service and one proxy class per interface that turns a
// call into a SOAP request (soap_message.h) and the reply back into results.
// A remote-service component (TRORemoteService) binds them to one SOAP
// message setup and one transport channel:
//
//   TRORemoteService service(message, channel);
//   Ref<IHL7> hl7 = service.GetService<IHL7>();
//   std::string reply = hl7->SendHL7Message(text);
//
// Structures and arrays that an operation returns belong to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "messaging/remote_types.h"
#include "platform/interfaced.h"

namespace qv {

// How requests are written: the service namespace (the server's service
// description gives it; by default after the library "Hl7Intf"), the
// SOAPAction, the field order, and who sees each finished envelope.
struct TROSoapMessage {
  std::string NameSpace = "urn:Hl7Intf";
  // "{ns}", "{service}" and "{operation}" are filled in.
  std::string SoapAction = "{ns}-{service}#{operation}";
  bool StrictOrder = false;
  std::function<void(const std::string& envelope)> OnEnvelopeComplete;
};

// Carries one envelope to the server and returns the reply envelope.
class IROTransportChannel {
 public:
  virtual ~IROTransportChannel() = default;
  virtual std::string Dispatch(const std::string& soapAction, const std::string& envelope) = 0;
};

class IHL7 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0FD81082-2280-46EB-9139-496EB22AD9E0}"};
  virtual bool ServerAlive() = 0;
  virtual std::string SendHL7Message(const std::string& HL7Message) = 0;
  virtual std::string SendPITMessage(const std::string& APITMessage) = 0;
  virtual std::string SendSMIMEMessage(const std::string& ASMIMEMessage) = 0;
  virtual TDateTime GetServerTime() = 0;
  virtual void PracticeHD(std::string& NamespaceID, std::string& UniversalID, std::string& UniversalIDType) = 0;
  virtual std::string TimeZone() = 0;
};

class IHL7Admin : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A3731396-8465-49E7-ADAD-3EF4D7CED941}"};
  virtual qv::ServerType ServerType() = 0;
  virtual bool Active() = 0;
  virtual std::string Display_Name() = 0;
  virtual std::unique_ptr<HD> PracticeID() = 0;
  virtual int32_t Version_Number() = 0;
  virtual std::unique_ptr<qv::Providers> Providers() = 0;
  virtual std::unique_ptr<qv::Locations> Locations() = 0;
  virtual std::unique_ptr<EncryptionTypes> Encryption() = 0;
  virtual std::unique_ptr<qv::Connections> Connections() = 0;
  virtual std::unique_ptr<StringList> PKI_Individual_Keys() = 0;
  virtual std::string PublicKeyName_PGP() = 0;
  virtual std::string PublicKey_PGP() = 0;
  virtual std::string PublicKey_PGP_FingerPrint() = 0;
  virtual std::string PublicKeyName_GNUPG() = 0;
  virtual std::string PublicKey_GNUPG() = 0;
  virtual std::string PublicKey_GNUPG_FingerPrint() = 0;
  virtual std::string PublicKeyName_PKI() = 0;
  virtual std::string Email_Address() = 0;
  virtual std::unique_ptr<EMailFormats> EMail_Enveloping_Formats() = 0;
  virtual std::string DataVersion() = 0;
};

class IHL7Register : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5FF71FC1-748E-4817-934E-F3322CB4165D}"};
  virtual std::string RegisterPGPKey(const std::string& KeyName, const std::string& PublicKey,
                                     const std::string& Registrant_Name, const std::string& Contact_Phone_Number) = 0;
  virtual std::string RegisterGNUPGKey(const std::string& KeyName, const std::string& PublicKey,
                                       const std::string& Registrant_Name, const std::string& Contact_Phone_Number) = 0;
  virtual std::string RegisterPKIKey(const std::string& KeyName, const std::string& Registrant_Name,
                                     const std::string& Contact_Phone_Number) = 0;
  virtual bool SetupConnectionForPractice(const std::string& NamespaceID, const std::string& UniversalID,
                                          const std::string& UniversalIDType, int32_t Version,
                                          HD& CertificateAuthority) = 0;
};

class IRavuruvIzadavIraduvuri : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CD030419-1B9B-40AE-978A-630DA90535CE}"};
  virtual std::unique_ptr<SearchResultsReturnValue> PerformSearch(SearchInformation& SearchData) = 0;
  virtual std::unique_ptr<GetProviderNoForReportResult> GetProviderNoForReport(const std::string& ReportIdentifier) = 0;
  virtual std::unique_ptr<HTMLResult> GetHTMLFromReportID(const std::string& ReportIdentifier, const std::string& BaseURL,
                                                          ArrayOfString& Params) = 0;
  virtual std::unique_ptr<PathologyOrderResults> PlacePathologyOrder(PathologyOrder& order) = 0;
  virtual std::unique_ptr<ResultsInterfaceGenericResult> MarkResultAsReviewed(const std::string& ReportIdentifier) = 0;
  virtual std::unique_ptr<LogonResult> CanLogon(CanLogonResult& parameters) = 0;
  virtual std::unique_ptr<GetLookupValuesResult> GetLookupValues(qv::LookupValues lookupType) = 0;
  virtual std::unique_ptr<ImageRequestResult> RetrieveImage(const std::string& ImageIdentifier) = 0;
  virtual std::unique_ptr<ForwardResultToProviderResponse> ForwardResultToProvider(const std::string& ReportIdentifier,
                                                                                   const std::string& ProviderNumber) = 0;
  virtual std::unique_ptr<AddReportCommentResponse> AddReportComment(const std::string& ReportIdentifier,
                                                                     const std::string& Comment) = 0;
  virtual std::unique_ptr<GetPatientHTMLFromReportIDResponse> GetPatientHTMLFromReportID(
      const std::string& ReportIdentifier) = 0;
  virtual std::unique_ptr<HTMLResult> GetProviderHTMLFromIDNumber(const std::string& IDNumber) = 0;
  virtual std::unique_ptr<GetCummulativeResultsResponse> GetCumulativeResults(const std::string& ReportIdentifier) = 0;
  virtual std::unique_ptr<qv::Userlist> UserAll() = 0;
  virtual bool UserDelete(const std::string& Username) = 0;
  virtual bool UserAdd(const std::string& Username, int32_t UserLevel, const std::string& ProviderNumber,
                       const std::string& Password, const std::string& FamilyName, const std::string& GivenName) = 0;
  virtual bool UserChangePassword(const std::string& Username, const std::string& Newpassword) = 0;
};

class IZedizUrorar : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0512D2B7-F0F5-42A0-8EED-7040263A858B}"};
  virtual std::unique_ptr<GelloResult> ExecuteGelloNoData(const std::string& Source) = 0;
  virtual std::unique_ptr<GelloResult> ExecuteGelloStandardData(const std::string& Source,
                                                                const std::string& StandardFileAlias) = 0;
  virtual std::unique_ptr<GelloResult> ExecuteGelloWithData(const std::string& Source, const std::string& HL7Data) = 0;
};

// What every proxy holds: the message setup, the channel and its service
// name. One call at a time.
class TROProxy : public TebInterfacedObject {
 public:
  TROProxy(const TROSoapMessage& message, IROTransportChannel& channel) : message_(message), channel_(channel) {}
  virtual std::string GetInterfaceName() const = 0;

 protected:
  class TCall;
  const TROSoapMessage& message_;
  IROTransportChannel& channel_;
};

// Makes the proxy registered for an interface, bound to its message and
// channel, which must outlive it.
class TRORemoteService {
 public:
  TRORemoteService(const TROSoapMessage& message, IROTransportChannel& channel) : message_(message), channel_(&channel) {}
  void SetChannel(IROTransportChannel& channel) { channel_ = &channel; }
  const TROSoapMessage& Message() const { return message_; }
  // Raises EIntfCastError for an interface no proxy is registered for.
  Ref<IInterface> CreateService(const TGUID& iid);
  template <class T>
  Ref<T> GetService() {
    return As<T>(CreateService(T::IID));
  }

 private:
  const TROSoapMessage& message_;
  IROTransportChannel* channel_;
};

}  // namespace qv
