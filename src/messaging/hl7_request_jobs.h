// The request jobs of the user interface's look-ups: patient and provider
// queries, graph data of result series, the patient's history, the login
// security token and an image by reference pointer. Each builds its request
// in its own message and goes to "DEFAULT" with its message class.
//
//   auto job = MakeRef<TProducePatientLookup>(1, daDOZ_A);
//   job->FamilyName = "SMITH";  job->MatchMode = 2;
//   runner.AddExecuter(1, job);        // or job->Execute()
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"
#include "messaging/hl7_executer.h"
#include "messaging/hl7_spr_create.h"

namespace qv {

// A query of patients (QRY^A19). The reply is left to the caller.
class TProducePatientLookup : public THL7Producer {
 public:
  TProducePatientLookup(int32_t Token, THL7MessageType MessageClass);

  int32_t MaxMatches = 50;
  std::string FamilyName, GivenName;
  // 0 exact, 1 sound-alike, 2 partial, 3 order number, 4 identifier.
  uint8_t MatchMode = 0;
  std::string IDNumber, MiddleName;
  std::string DateOfBirth;  // HL7 date
  std::string OrderNumber;
  std::string Sex;  // "M", "F" or empty

 protected:
  std::string DefaultDescription() const override { return "Lookup a Patient"; }
  std::string DefaultResultText() const override { return "Patient lookup Succeeded"; }
  void BuildMessage() override;
};

// A query of one provider (MFQ^M02). The reply is left to the caller.
class TProduceProviderLookup : public THL7Producer {
 public:
  TProduceProviderLookup(const std::string& ProviderID, int32_t Token, THL7MessageType MessageClass);
  std::string ProviderID;

 protected:
  std::string DefaultDescription() const override { return "Lookup a Provider"; }
  std::string DefaultResultText() const override { return "Provider lookup Succeeded"; }
  void BuildMessage() override;
};

// The results of the patient's observations of the codes between two
// times (a QRY^R02 batch). The reply is left to the caller.
class TGraphDataRetrieve : public THL7Producer {
 public:
  TGraphDataRetrieve(int32_t Token, const Ref<IPID>& Patient, const Ref<IHL7CEList>& Codes, int32_t Value,
                     const std::string& StartTime, const std::string& EndTime);

  std::string StartTime, EndTime;
  Ref<IHL7CEList> Codes;
  // When set, the LOINC codes asked for instead of Codes.
  std::optional<std::vector<std::string>> CodeTexts;
  int32_t Value;

 protected:
  std::string DefaultDescription() const override { return "Retrieve Graph Data"; }
  std::string DefaultResultText() const override { return "Graph Data Retrieved"; }
  void BuildMessage() override;

 private:
  Ref<IQRD> qrd_;
  Ref<IQRF> qrf_;
};

// The patient's current history (a QRY^R02 batch), read and checked.
class TRetrievePatientHistory : public THL7Producer {
 public:
  TRetrievePatientHistory(int32_t Token, const Ref<IPID>& Patient);
  std::string DateOfBirth, GivenName, MiddleName, FamilyName;

 protected:
  std::string DefaultResultText() const override { return "Task Successful"; }
  void BuildMessage() override;
  void ProcessReply() override;
};

// A remote procedure call as a job: SPQ with an SPR, a tabular reply.
class TSPRBase : public THL7Producer {
 public:
  TSPRBase(int32_t Token, THL7MessageType MessageClass);

  int32_t GetRDFIndex() const { return rows_.RDFIndex; }
  int32_t GetFirstRow() const { return rows_.FirstRDT; }
  int32_t GetRowCount() const { return rows_.RowCount; }
  // The reply's rules of a call: one message, QAK-2 "OK", no ERR.
  void CheckReply() override;
  void Clear() override;
  // Asserts "Expecting MSH segment" unless segment 0 is one.
  Ref<IMSH> GetMSH();
  // Row Index (from 0); asserts without rows and "Expecting RDT segment".
  Ref<IRDT> GetRow(int32_t Index);

 protected:
  Ref<ISPR> BuildCall(const std::string& TriggerEvent, const std::string& QueryTag,
                      const std::string& ProcedureName);
  void ProcessReply() override;

 private:
  TRemoteCallRows rows_;
};

// The login's security token ("Security_Token" of "LOGIN"); a reply of two
// rows also names the server application and the practice's identity,
// which the registrar then keeps in memory.
class TGetSecurityToken : public TSPRBase {
 public:
  TGetSecurityToken(int32_t Token, THL7MessageType MessageClass) : TSPRBase(Token, MessageClass) {}
  std::string SecurityToken;

 protected:
  void BuildMessage() override;
  void ProcessReply() override;
};

class TRDTProducer : public THL7Producer {
 public:
  using THL7Producer::THL7Producer;
};

class IRPImageProducer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{74C590D7-B69A-43FD-97F5-9FD200A21B08}"};
  virtual std::string GetImageData() = 0;
  virtual std::string GetReferencePointer() = 0;
};

// An image the server keeps, asked for by its reference pointer
// ("hl7://" may stand in front; the pointer may end "=" and a password).
class TRPImageProducer : public TRDTProducer, public IRPImageProducer {
 public:
  TRPImageProducer(int32_t Token, const std::string& ReferencePointer, THL7MessageType MessageClass);

  std::string GetImageData() override { return imageData_; }
  std::string GetReferencePointer() override { return referencePointer_; }
  const std::string& GetImagePointer() const { return imagePointer_; }
  const std::string& GetPassword() const { return password_; }
  Ref<IHL7HD> GetApplicationID() const { return applicationID_; }

 protected:
  void BuildMessage() override;
  void ProcessReply() override;

 private:
  std::string imageData_;
  std::string referencePointer_;
  std::string imagePointer_;
  std::string password_;
  Ref<IHL7HD> applicationID_;
};

}  // namespace qv
