// The frame that processes one inbound HL7 v2 text the way a server does:
// per message a transaction signalled through the parameter object's signal
// server ("BEGINTRANSACTION", "POST", "COMMIT" or "ROLLBACK"), the message
// matched against its template, the processor class found by name, the
// reply MSH and MSA (FHS, BHS, BTS and FTS around a batch), the collected
// validation errors checked, and any failure answered by an error reply
// (MSA-1 "AE", MSA-6 class^message^L, an ERR). It also keeps the inbound
// text, its sender and its reply as files in the message directory until
// they are archived.
//
// Processors are classes registered as THL7ProcessorBase descendants under
// "THL7" + type + "_" + event, "THL7" + type, or "THL7" + the name the map's
// aliases give type + "_" + event:
//
//   class THL7ORU_R01 : public THL7ProcessorBase { ... };
//   static const THL7ProcessorRegistration<THL7ORU_R01> reg("THL7ORU_R01");
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_map_store.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_segments.h"
#include "platform/class_registry.h"
#include "processing/hl7_param_obj.h"

namespace qv {

class THL7DoIt;
class THL7Security;

// The work for one message type and event. It counts one reference to
// itself: its frame owns it and frees it.
class THL7ProcessorBase : public TebInterfacedObject {
 public:
  THL7ProcessorBase() { _AddRef(); }

  virtual std::string GetEvent() { return {}; }
  // Type and event compared without regard to case.
  virtual bool Handles(const std::string& MessageType, const std::string& Event);
  virtual std::string GetMessageType() = 0;
  virtual std::string GetReplyType() { return "ACK"; }
  virtual void Process() = 0;
  virtual bool WantsReplyHeader() { return true; }
  virtual bool WantsReplyMSA() { return true; }
  // True when the reply's event differs from GetEvent.
  virtual bool GetReplyEvent(std::string& Event) {
    Event.clear();
    return false;
  }
  // Called once after construction: takes the frame's parameters, map and
  // translators.
  virtual void Create(THL7DoIt* DoIt);
  virtual void Rebind(THL7DoIt* DoIt);
  virtual void ProcessBlobMessage();
  virtual bool HasReply() { return true; }

  THL7Map* HL7Map = nullptr;
  THL7MsgTranslator* InTranslator = nullptr;
  THL7MsgTranslator* OutTranslator = nullptr;
  THL7DoIt* DoIt = nullptr;
  THL7ParamObj* ParameterObject = nullptr;
};

// Registers a processor class in the class registry; only names registered
// this way are ever made into processors.
void RegisterHL7ProcessorName(std::string_view Name);
bool IsHL7ProcessorName(std::string_view Name);
template <class T>
struct THL7ProcessorRegistration {
  explicit THL7ProcessorRegistration(std::string_view Name) {
    static_assert(std::is_base_of_v<THL7ProcessorBase, T>, "a processor descends from THL7ProcessorBase");
    TClassRegistration<T> registration(Name);
    RegisterHL7ProcessorName(Name);
  }
};

class THL7DoIt : public TInterfacedComponent {
 public:
  // The framework gives the settings (SERVER/MESSAGEDIR, the sequence
  // counter GENERAL/CDSSEQUENCENO), the log and the status service; empty:
  // the process framework. Creates the message directory and its
  // "ARCHIVE" folder, writing SERVER/MESSAGEDIR once when unset.
  explicit THL7DoIt(Ref<IFramework> Framework = {});
  ~THL7DoIt() override;
  THL7DoIt(const THL7DoIt&) = delete;
  THL7DoIt& operator=(const THL7DoIt&) = delete;

  // Set by the owner; not owned.
  THL7MsgTranslator* InTranslator = nullptr;
  THL7MsgTranslator* OutTranslator = nullptr;
  THL7Map* HL7Map = nullptr;
  THL7ParamObj* ParameterObject = nullptr;
  THL7Message* OutHL7Message = nullptr;

  virtual void AddBatchHeader();
  virtual void AddBatchTrailer();
  virtual THL7ProcessorBase* GetProcessor();
  virtual void BeginTransaction();
  virtual void CommitTransaction();
  virtual void RollbackTransaction();
  virtual void PostData();
  // Every message processed in its own transaction.
  virtual void ProcessMessages(bool Batch);
  // Every message only acknowledged: no processing.
  virtual void AcknowledgeMessages(bool Batch);
  virtual void ProcessUnbatched();

  void ResetStartTime() { start_ = std::chrono::steady_clock::now(); }
  void SetMessageFileName(const std::string& Path) { messageFile_ = Path; }
  const std::string& MessageFileName() const { return messageFile_; }
  // The text as "<sequence>.ark" and the sender as "<sequence>.Username",
  // each written whole; a number whose files exist already is skipped.
  void SaveMessage(const std::string& Text, const THL7Security& Security);
  // "<sequence>.ack", written whole.
  void SaveAck(const std::string& Text);
  // Moves ".ark" and ".ack" into ARCHIVE and removes ".Username".
  void ArchiveMessage();
  void FreeProcessor();
  bool ReplyAvailable() const { return replyAvailable_; }

  // Asserts "First Segment is not MSH in InTranslator".
  Ref<IMSH> InboundHeader();
  const std::string& AckedControlID() const { return ackedControlID_; }
  const Ref<IMSH>& ReplyMSH() const { return replyMSH_; }
  const Ref<IMSA>& ReplyMSA() const { return replyMSA_; }
  const Ref<IFHS>& ReplyFHS() const { return replyFHS_; }
  const Ref<IBHS>& ReplyBHS() const { return replyBHS_; }
  const Ref<IBTS>& ReplyBTS() const { return replyBTS_; }
  const Ref<IFTS>& ReplyFTS() const { return replyFTS_; }
  int64_t ElapsedMilliseconds() const;
  const std::vector<std::string>& ValidationLines() const { return validationLines_; }
  const std::string& MessageDir() const { return messageDir_; }
  const std::string& ArchiveDir() const { return archiveDir_; }

 protected:
  virtual void BeforeMessages() {}
  virtual void BeforeProcess() {}
  virtual void AfterProcess() {}
  virtual void ProcessFailed() {}

 private:
  enum class TRun { Process, Acknowledge, Unbatched };
  void Run(TRun Kind, bool Batch);
  void CheckWiring();
  void MapMessage();
  void AddReplyHeader(const std::string& Type, const std::string& Event);
  void AddReplyMSA();
  void AddErrorReply(const std::exception& E);
  void CopyHeaderToBatch();
  void ResetState();
  void Transaction(const char* Key, const char* LogText);
  void Log(int32_t Level, const std::string& Heading, const std::string& Text);
  std::string NextFileName();
  IInterface* Self() { return static_cast<IebObjectIdentity*>(this); }

  Ref<IFramework> framework_;
  std::string inboundType_, inboundEvent_;
  THL7ProcessorBase* processor_ = nullptr;
  std::vector<std::string> validationLines_;
  Ref<IMSH> replyMSH_;
  Ref<IMSA> replyMSA_;
  Ref<IFHS> replyFHS_;
  Ref<IBHS> replyBHS_;
  Ref<IBTS> replyBTS_;
  Ref<IFTS> replyFTS_;
  std::string messageFile_;
  std::chrono::steady_clock::time_point start_;
  bool replyAvailable_ = false;
  std::string messageDir_, archiveDir_;
  std::string ackedControlID_;
};

// Installs the frame as the messaging client's local message processor
// (done when this library loads); false puts the stand-in back.
void InstallLocalMessageProcessor(bool On);

}  // namespace qv
