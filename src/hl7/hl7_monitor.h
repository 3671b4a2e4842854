// A process-wide, switchable record of the HL7 messages sent and the
// responses received, for a monitor view. It keeps the newest entries (more
// than 50 trims the 26 oldest) and tells the status manager of each change
// (kind 9 and the entry's index) so that an open view can refresh.
//
//   Ref<IHL7Monitor> m = GetHL7Monitor();
//   m->SetActive(true);
//   int32_t h = m->AddMessage(text);   ...   m->AddResponse(h, reply);
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IHL7MessageSet : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1DFC5483-FE45-40EE-A322-3962C529D3F8}"};
  virtual int32_t GetID() = 0;
  virtual std::string GetMessage() = 0;
  virtual std::string GetResponse() = 0;
  virtual void SetID(int32_t ID) = 0;
  virtual void SetMessage(const std::string& Text) = 0;
  virtual void SetResponse(const std::string& Text) = 0;
};

class IHL7Monitor : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B56F9CDC-6229-4CBC-BE76-123C0D49600C}"};
  // The new entry's handle; -1 while inactive.
  virtual int32_t AddMessage(const std::string& Text) = 0;
  // A handle no entry has (one trimmed away) is ignored.
  virtual void AddResponse(int32_t Handle, const std::string& Text) = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool Active) = 0;
  virtual int32_t GetCount() = 0;
  virtual void Clear() = 0;
  // At or beyond the count: the placeholder "Message Expired from cache" /
  // "Response expired from Cache".
  virtual Ref<IHL7MessageSet> GetMessageSet(int32_t Index) = 0;
};

class THL7MessageSet : public TebInterfacedObject, public IHL7MessageSet {
 public:
  int32_t GetID() override { return FID; }
  std::string GetMessage() override { return FMessage; }
  std::string GetResponse() override { return FResponse; }
  void SetID(int32_t ID) override { FID = ID; }
  void SetMessage(const std::string& Text) override { FMessage = Text; }
  void SetResponse(const std::string& Text) override { FResponse = Text; }

 private:
  int32_t FID = 0;
  std::string FResponse;
  std::string FMessage;
};

class THL7Monitor : public TebInterfacedObject, public IHL7Monitor {
 public:
  static constexpr int32_t kMaxEntries = 50;
  static constexpr int32_t kTrimCount = 26;
  // The status manager's event kind for a changed entry.
  static constexpr int32_t kStatusKind = 9;

  THL7Monitor();
  int32_t AddMessage(const std::string& Text) override;
  void AddResponse(int32_t Handle, const std::string& Text) override;
  bool GetActive() override;
  void SetActive(bool Active) override;
  int32_t GetCount() override;
  void Clear() override;
  Ref<IHL7MessageSet> GetMessageSet(int32_t Index) override;

 private:
  void Notify(int32_t Index);

  std::mutex FLock;
  bool FActive = false;
  int32_t FNextHandle = 1;
  std::vector<Ref<IHL7MessageSet>> FEntries;
  Ref<IHL7MessageSet> FExpired;
};

// Made on first use.
Ref<IHL7Monitor> GetHL7Monitor();

}  // namespace qv
