#include "processing/hl7_doit.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "config/framework_config.h"
#include "config/messaging_config.h"
#include "hl7/comma_text.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "security/hl7_security.h"
#include "util/exception_factory.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::mutex& NamesLock() {
  static std::mutex m;
  return m;
}
std::set<std::string>& ProcessorNames() {
  static auto* names = new std::set<std::string>;
  return *names;
}

// Files of the exchange: the inbound text, its sender, its reply.
const char* const kMessageExt = ".ark";
const char* const kUserExt = ".Username";
const char* const kAckExt = ".ack";

std::string WithExtension(const std::string& path, const std::string& ext) {
  return fs::path(path).replace_extension(ext).string();
}

// The next value of GENERAL/CDSSEQUENCENO, under the store's write lock and
// the process's own, so that two frames never get one number.
int32_t NextSequenceNumber(IFramework& framework) {
  static std::mutex lock;
  std::lock_guard<std::mutex> g(lock);
  Ref<IebGlobalStorage> global = framework.GetGlobalStorage();
  Ref<IebStore> store = framework.GetStore();
  auto next = [&] {
    int32_t value = global->ReadInteger("GENERAL", "CDSSEQUENCENO", 0);
    value = value < 0 || value == INT32_MAX ? 1 : value + 1;
    global->WriteInteger("GENERAL", "CDSSEQUENCENO", value);
    global->UpdateFile();
    return value;
  };
  if (!store) return next();
  TebWriteLock<IebStore> w(*store);
  return next();
}

// The exchange holds patient data: readable by this user only.
TSafeWriteOptions PrivateFile() {
  TSafeWriteOptions options;
  options.mode = 0600;
  return options;
}

// Renames without ever replacing what stands at the new name.
void MoveInto(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Could not archive " + from + ": " + std::strerror(errno));
}

// The message's lines as comma text.
std::string ErrorText(const std::string& message) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find_first_of("\r\n", start);
    if (end == std::string::npos) end = message.size();
    lines.push_back(message.substr(start, end - start));
    if (end < message.size() && message[end] == '\r' && end + 1 < message.size() && message[end + 1] == '\n') ++end;
    start = end + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return WriteCommaText(lines);
}

}  // namespace

// ---- THL7ProcessorBase ----

bool THL7ProcessorBase::Handles(const std::string& MessageType, const std::string& Event) {
  return SameText(MessageType, GetMessageType()) && SameText(GetEvent(), Event);
}

void THL7ProcessorBase::Create(THL7DoIt* Frame) {
  Assert(Frame != nullptr, "Creating Processor with nil HL7DoIt");
  DoIt = Frame;
  ParameterObject = Frame->ParameterObject;
  InTranslator = Frame->InTranslator;
  OutTranslator = Frame->OutTranslator;
  HL7Map = Frame->HL7Map;
  Assert(HL7Map != nullptr, "No Mapper on HL7DoIt");
}

void THL7ProcessorBase::Rebind(THL7DoIt* Frame) {
  Assert(Frame != nullptr, "Rebinding Processor with nil HL7DoIt");
  DoIt = Frame;
  InTranslator = Frame->InTranslator;
  OutTranslator = Frame->OutTranslator;
}

void THL7ProcessorBase::ProcessBlobMessage() {
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "ProcessBlobMessage should be overriden");
}

void RegisterHL7ProcessorName(std::string_view Name) {
  std::lock_guard<std::mutex> g(NamesLock());
  ProcessorNames().insert(AsciiUpper(std::string(Name)));
}

bool IsHL7ProcessorName(std::string_view Name) {
  std::lock_guard<std::mutex> g(NamesLock());
  return ProcessorNames().count(AsciiUpper(std::string(Name))) > 0;
}

// ---- THL7DoIt ----

THL7DoIt::THL7DoIt(Ref<IFramework> Framework) : framework_(Framework ? std::move(Framework) : GetFramework()) {
  ResetStartTime();
  Ref<IFrameworkConfig> config =
      framework_.get() == GetFramework().get() ? GetFrameworkConfig() : CreateFrameworkConfig(framework_);
  Ref<IServerParameters> server = config->GetServerParameters();
  std::string dir = server->GetMessageDirectory();
  if (!server->GetHasMessageDirectory()) server->SetMessageDirectory(dir);
  if (!dir.empty() && dir.back() == '\\') dir.back() = '/';
  if (dir.empty() || dir.back() != '/') dir += '/';
  messageDir_ = dir;
  archiveDir_ = messageDir_ + "ARCHIVE/";
  fs::create_directories(messageDir_);
  fs::create_directories(archiveDir_);
}

THL7DoIt::~THL7DoIt() { FreeProcessor(); }

void THL7DoIt::Log(int32_t Level, const std::string& Heading, const std::string& Text) {
  try {
    if (Ref<IebLog> log = framework_->GetLog()) log->LogMessage(Level, Heading, Text);
  } catch (const std::exception&) {
  }
}

int64_t THL7DoIt::ElapsedMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void THL7DoIt::FreeProcessor() {
  if (THL7ProcessorBase* p = processor_) {
    processor_ = nullptr;
    p->_Release();
  }
}

Ref<IMSH> THL7DoIt::InboundHeader() {
  Assert(InTranslator != nullptr && InTranslator->GetSegmentCount() > 0 && InTranslator->GetSegmentName(0) == "MSH",
         "First Segment is not MSH in InTranslator");
  return As<IMSH>(InTranslator->GetSegment(0));
}

THL7ProcessorBase* THL7DoIt::GetProcessor() {
  Ref<IMSH> msh = InboundHeader();
  Ref<IHL7CM_MSH9> kind = msh->GetMessage_Type();
  const std::string type = kind->GetMessageType();
  const std::string event = kind->GetTriggerEvent();
  ackedControlID_.clear();
  if (type == "ACK" && InTranslator->GetSegmentCount() > 1 && InTranslator->GetSegmentName(1) == "MSA")
    ackedControlID_ = As<IMSA>(InTranslator->GetSegment(1))->GetMessage_Control_ID();
  inboundType_ = type;
  inboundEvent_ = event;

  if (processor_ && !processor_->Handles(type, event)) FreeProcessor();
  if (!processor_) {
    const std::string typeEvent = type + "_" + event;
    std::vector<std::string> names{"THL7" + typeEvent, "THL7" + type};
    if (HL7Map)
      for (const std::string& line : HL7Map->GetTemplateMaps()) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(line.substr(0, eq), typeEvent)) {
          names.push_back("THL7" + line.substr(eq + 1));
          break;
        }
      }
    THL7ProcessorBase* found = nullptr;
    for (const std::string& name : names) {
      // Only processor classes are made: a name from the message never
      // builds any other registered class.
      if (!IsHL7ProcessorName(name)) continue;
      TObject* object = CreateObjectByClassName(name);
      found = dynamic_cast<THL7ProcessorBase*>(object);
      if (found) break;
      delete object;
    }
    if (!found)
      ExceptionFactory().RaiseError<EHL7UnknownMessage>(this,
                                                        "No processing defined for \"" + typeEvent + "\"");
    Assert(ParameterObject != nullptr, "Must have a Parameter Object in THL7DoIt!");
    try {
      found->Create(this);
    } catch (...) {
      found->_Release();
      throw;
    }
    processor_ = found;
  }
  Assert(processor_ != nullptr, "Failed creation of Processor in THL7DoIt");
  return processor_;
}

void THL7DoIt::Transaction(const char* Key, const char* LogText) {
  Assert(ParameterObject != nullptr && ParameterObject->SignalServer() != nullptr,
         "Must define Signal server in THL7DoIt");
  Log(4, "HL7Message", LogText);
  ParameterObject->SignalServer()->Signal(Key, Self());
}

void THL7DoIt::BeginTransaction() { Transaction("BEGINTRANSACTION", "Beginning cds Transaction"); }
void THL7DoIt::CommitTransaction() { Transaction("COMMIT", "Committing cds Transaction"); }
void THL7DoIt::RollbackTransaction() { Transaction("ROLLBACK", "Rolling back cds Transaction"); }
void THL7DoIt::PostData() { Transaction("POST", "Posting any unposted data"); }

void THL7DoIt::CheckWiring() {
  Assert(InTranslator != nullptr, "In Translator must be assigned in THL7ActionBase");
  Assert(OutTranslator != nullptr, "Translators must be assigned in THL7ActionBase");
  Assert(HL7Map != nullptr, "HL7Map must be assigned");
  Assert(ParameterObject != nullptr, "ParamaterObject must be assigned in THL7ActionBase");
  Assert(ParameterObject->ErrorHandler() != nullptr, "Errorhandler must be assigned in THL7ActionBase");
}

void THL7DoIt::MapMessage() { HL7Map->ParseMessage(inboundType_ + "_" + inboundEvent_, *InTranslator); }

void THL7DoIt::AddReplyHeader(const std::string& Type, const std::string& Event) {
  Ref<IMSH> in = InboundHeader();
  Ref<IMSH> msh = As<IMSH>(OutTranslator->GetSegment(OutTranslator->AddSegment("MSH")));
  msh->GetMessage_Type()->SetMessageType(Type);
  msh->GetMessage_Type()->SetTriggerEvent(Event);
  CopyHD(in->GetSending_Application(), msh->GetReceiving_Application());
  CopyHD(in->GetSending_Facility(), msh->GetReceiving_Facility());
  msh->GetProcessing_ID()->SetProcessingID("P");
  replyMSH_ = msh;
}

void THL7DoIt::AddReplyMSA() {
  Ref<IMSH> in = InboundHeader();
  Ref<IMSA> msa = As<IMSA>(OutTranslator->GetSegment(OutTranslator->AddSegment("MSA")));
  msa->SetMessage_Control_ID(in->GetMessage_Control_ID());
  msa->SetAcknowledgment_Code("AA");
  replyMSA_ = msa;
}

void THL7DoIt::AddErrorReply(const std::exception& E) {
  const std::string text = ErrorText(E.what());
  const std::string className = ExceptionClassName(E);
  if (replyMSA_) {
    replyMSA_->SetAcknowledgment_Code("AE");
    Ref<IHL7CE> condition = replyMSA_->GetError_Condition();
    condition->SetText(text);
    condition->SetIdentifier(className);
    condition->SetNameOfCodingSystem("L");
  }
  Ref<IERR> err = As<IERR>(OutTranslator->GetSegment(OutTranslator->AddSegment("ERR")));
  {
    Ref<IHL7CE> code = err->GetError_Code_And_Location(0)->GetCodeIdentifyingError();
    code->SetIdentifier(className);
    code->SetText(text);
  }
  if (dynamic_cast<const EHL7ValidationError*>(&E))
    for (size_t k = 0; k < validationLines_.size(); ++k)
      err->GetError_Code_And_Location(static_cast<int>(k + 1))->GetCodeIdentifyingError()->SetText(validationLines_[k]);
}

void THL7DoIt::AddBatchHeader() {
  replyFHS_ = As<IFHS>(OutTranslator->GetSegment(OutTranslator->AddSegment("FHS")));
  replyBHS_ = As<IBHS>(OutTranslator->GetSegment(OutTranslator->AddSegment("BHS")));
  const std::string now = NowAsHL7TS(5, true);
  replyFHS_->SetCreation_Date(now);
  replyBHS_->SetCreation_Date(now);
}

void THL7DoIt::CopyHeaderToBatch() {
  auto copy = [&](auto header) {
    header->SetField_Separator(replyMSH_->GetField_Separator());
    header->SetEncoding_Char(replyMSH_->GetEncoding_Characters());
    header->SetSending_App(replyMSH_->GetSending_Application()->GetNameSpaceID());
    header->SetSending_Facility(replyMSH_->GetSending_Facility()->GetNameSpaceID());
    header->SetReceiving_App(replyMSH_->GetReceiving_Application()->GetNameSpaceID());
    header->SetReceiving_Facility(replyMSH_->GetReceiving_Facility()->GetNameSpaceID());
    header->SetSecurity(replyMSH_->GetSecurity());
  };
  if (replyFHS_) copy(replyFHS_);
  if (replyBHS_) copy(replyBHS_);
}

void THL7DoIt::AddBatchTrailer() {
  replyBTS_ = As<IBTS>(OutTranslator->GetSegment(OutTranslator->AddSegment("BTS")));
  replyBTS_->SetBatch_Totals(0, replyBTS_->GetBatch_Message_Count());
  replyFTS_ = As<IFTS>(OutTranslator->GetSegment(OutTranslator->AddSegment("FTS")));
  replyFTS_->SetFile_Batch_Count("1");
  replyFTS_->SetFile_Trailer_Comment("Quorvane message processing - Processing Time:" +
                                     std::to_string(ElapsedMilliseconds()) + " msecs");
}

void THL7DoIt::ResetState() {
  replyMSH_ = nullptr;
  replyMSA_ = nullptr;
  replyFHS_ = nullptr;
  replyBHS_ = nullptr;
  replyBTS_ = nullptr;
  replyFTS_ = nullptr;
  ackedControlID_.clear();
  FreeProcessor();
  if (HL7Map) HL7Map->SetTemplateName("");
}

void THL7DoIt::ProcessMessages(bool Batch) { Run(TRun::Process, Batch); }
void THL7DoIt::AcknowledgeMessages(bool Batch) { Run(TRun::Acknowledge, Batch); }
void THL7DoIt::ProcessUnbatched() { Run(TRun::Unbatched, false); }

void THL7DoIt::Run(TRun Kind, bool Batch) {
  const bool process = Kind != TRun::Acknowledge;
  bool failed = false;
  int replying = 0;
  bool lastHasReply = false;
  bool completed = false;
  try {
    CheckWiring();
    if (Ref<IHL7Message> reply = OutTranslator->GetHL7Message()) reply->Clear();
    OutTranslator->Clear();
    InTranslator->SetIndividualMessages(true);
    if (InTranslator->GetMessageCount() > 0) InTranslator->SetMessageIndex(0);
    OutTranslator->SetIndividualMessages(false);
    replyAvailable_ = true;
    ResetState();
    struct TFinally {
      THL7DoIt& self;
      bool log;
      ~TFinally() {
        if (log) self.Log(4, "HL7Message", "DB-Server Release Pooled connection");
        self.ResetState();
      }
    } finally{*this, Kind != TRun::Acknowledge};

    if (Batch) AddBatchHeader();
    if (Kind == TRun::Process) BeforeMessages();
    Ref<IdbErrorHandler> errors = ParameterObject->ErrorHandler();
    for (int32_t i = 0, n = InTranslator->GetMessageCount(); i < n; ++i) {
      replyMSH_ = nullptr;
      replyMSA_ = nullptr;
      bool obtained = false;
      ParameterObject->SignalServer()->Clear();
      InTranslator->SetMessageIndex(i);
      errors->GetErrors().clear();
      BeginTransaction();
      try {
        // The header first: a message that does not start with MSH fails here.
        InboundHeader();
        Ref<IHL7CM_MSH9> kind = InboundHeader()->GetMessage_Type();
        inboundType_ = kind->GetMessageType();
        inboundEvent_ = kind->GetTriggerEvent();
        MapMessage();
        THL7ProcessorBase* p = GetProcessor();
        obtained = true;
        lastHasReply = p->HasReply();
        if (lastHasReply) ++replying;
        p->HL7Map = HL7Map;
        if (p->WantsReplyHeader()) {
          std::string event;
          if (!p->GetReplyEvent(event)) event = p->GetEvent();
          AddReplyHeader(p->GetReplyType(), event);
        }
        if (p->WantsReplyMSA()) AddReplyMSA();
        p->Rebind(this);
        if (Kind == TRun::Unbatched && replyMSH_) {
          replyMSH_->GetMessage_Type()->SetMessageType(p->GetReplyType());
          replyMSH_->GetMessage_Type()->SetTriggerEvent(p->GetEvent());
        }
        if (Batch && i == 0 && replyMSH_) {
          CopyHeaderToBatch();
          std::string name;
          if (Ref<IFHS> in = InTranslator->GetFHS()) name = in->GetName_ID();
          // The name is the sender's, often a Windows path: the extension
          // replaced is that of the file name, never a dot in a folder's name.
          if (replyFHS_) replyFHS_->SetName_ID(SetFileExtension(name, p->GetReplyType()));
        }
        if (errors->GetState() != 1) {
          validationLines_.clear();
          for (const TdbErrorLine& line : errors->GetErrors()) validationLines_.push_back(line.Text);
          ExceptionFactory().RaiseError<EHL7ValidationError>(this, "Validation Error by HL7 Processor");
        }
        PostData();
        if (process) {
          BeforeProcess();
          try {
            p->Process();
            AfterProcess();
            CommitTransaction();
          } catch (...) {
            ProcessFailed();
            throw;
          }
        } else {
          CommitTransaction();
        }
        if (replyMSA_) replyMSA_->SetAcknowledgment_Code("AA");
      } catch (const std::exception& e) {
        if (Kind == TRun::Process && dynamic_cast<const EHL7NetworkError*>(&e)) ParameterObject->DatabaseIsDown();
        RollbackTransaction();
        if (Kind == TRun::Process || !obtained) {
          if (!replyMSH_) AddReplyHeader("ACK", "");
          if (!replyMSA_) AddReplyMSA();
        }
        AddErrorReply(e);
        if (Kind == TRun::Unbatched && replyMSA_) replyMSA_->SetAcknowledgment_Code("AE");
        failed = true;
      }
    }
    if (Batch) AddBatchTrailer();
    if (Kind == TRun::Process) {
      try {
        if (Ref<IStatusManager> status = framework_->GetStatusManager())
          status->SetText(inboundType_ + "-" + inboundEvent_ + "  : " + std::to_string(ElapsedMilliseconds()) + " msec");
      } catch (const std::exception&) {
      }
    }
    completed = true;
  } catch (const std::exception& e) {
    ExceptionFactory().Reraise(this, e);
  }
  if (!completed) return;
  if (Kind == TRun::Unbatched) replyAvailable_ = failed || lastHasReply;
  else replyAvailable_ = replying > 0 || failed;
}

// ---- files ----

std::string THL7DoIt::NextFileName() {
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const std::string number = std::to_string(NextSequenceNumber(*framework_));
    const std::string name = std::string(number.size() < 10 ? 10 - number.size() : 0, '0') + number;
    bool taken = false;
    for (const std::string& dir : {messageDir_, archiveDir_})
      for (const char* ext : {kMessageExt, kUserExt, kAckExt}) taken = taken || fs::exists(dir + name + ext);
    // A number whose files exist (a reset counter, another process) is
    // passed over rather than overwritten.
    if (!taken) return name;
    Log(2, "HL7Message", "Message file name taken, using the next: " + name);
  }
  ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "No free message file name in " + messageDir_);
}

void THL7DoIt::SaveMessage(const std::string& Text, const THL7Security& Security) {
  const std::string name = NextFileName() + kMessageExt;
  Log(4, "HL7Message being Saved", name);
  messageFile_ = messageDir_ + name;
  WriteFileSafely(messageFile_, Text, PrivateFile());
  WriteFileSafely(WithExtension(messageFile_, kUserExt), Security.Describe(), PrivateFile());
}

void THL7DoIt::SaveAck(const std::string& Text) {
  Assert(!messageFile_.empty(), "No message saved before its acknowledgement");
  WriteFileSafely(WithExtension(messageFile_, kAckExt), Text, PrivateFile());
}

void THL7DoIt::ArchiveMessage() {
  if (messageFile_.empty()) return;
  const fs::path message(messageFile_);
  if (fs::exists(message)) MoveInto(message.string(), archiveDir_ + message.filename().string());
  const fs::path ack = WithExtension(messageFile_, kAckExt);
  if (fs::exists(ack)) MoveInto(ack.string(), archiveDir_ + ack.filename().string());
  std::error_code ec;
  // The user file as written; only when it is not there, any case of it.
  if (!fs::remove(WithExtension(messageFile_, kUserExt), ec))
    for (const auto& entry : fs::directory_iterator(message.parent_path(), ec))
      if (entry.path().stem() == message.stem() && SameText(entry.path().extension().string(), kUserExt))
        fs::remove(entry.path(), ec);
  messageFile_.clear();
}

}  // namespace qv
