// SOAP 1.1 envelopes of the remote services, written and read with the light
// XML. A request names its operation in the service namespace and writes
// its parameters into it; structures and arrays travel as multi-referenced
// elements beside the operation (href="#ID" to id="ID"), enumerations as
// the value name without prefix. A reply is read from the first element of
// its body, following href references; a Fault raises EROSoapFault.
//
//   TSOAPRequest request("urn:Hl7Intf", "SendHL7Message");
//   request.Writer().WriteString("HL7Message", text, false);
//   TSOAPReply reply(answerText);       // raises for a Fault
//   std::string result = reply.Reader().ReadString("Result", false);
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "messaging/remote_types.h"

namespace qv {

class TXMLDoc;
class TXMLNode;

// A reply the client cannot use: not a SOAP envelope, a value that does not
// read, an unknown enumeration value.
class EROSoapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The server's SOAP fault; the message is its fault string.
class EROSoapFault : public EROSoapError {
 public:
  EROSoapFault(std::string code, const std::string& text) : EROSoapError(text), FaultCode(std::move(code)) {}
  std::string FaultCode;
};

class TSOAPRequest {
 public:
  TSOAPRequest(const std::string& nameSpace, const std::string& operation, bool strictOrder = false);
  ~TSOAPRequest();
  TROSerializer& Writer();
  // The whole envelope.
  std::string Text();

 private:
  class TWriter;
  std::unique_ptr<TXMLDoc> doc_;
  std::unique_ptr<TWriter> writer_;
};

class TSOAPReply {
 public:
  // Raises EROSoapError for text that is no envelope, EROSoapFault for a Fault.
  explicit TSOAPReply(const std::string& text, bool strictOrder = false);
  ~TSOAPReply();
  TROSerializer& Reader();
  // The local name of the element the reply answers with ("SendHL7MessageResponse").
  std::string ResponseName() const;

 private:
  class TReader;
  std::unique_ptr<TXMLDoc> doc_;
  std::unique_ptr<TReader> reader_;
};

// The envelope with the text of every element named like a password
// ("password", "Password", "Newpassword") replaced by "****", for the log.
std::string MaskSoapPasswords(const std::string& envelope);

}  // namespace qv
