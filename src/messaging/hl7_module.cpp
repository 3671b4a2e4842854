#include "messaging/hl7_module.h"

#include <mutex>
#include <sstream>
#include <vector>

#include "framework/framework.h"
#include "messaging/common_server.h"
#include "messaging/message_modifier.h"
#include "platform/resources.h"
#include "platform/sys_exceptions.h"
#include "security/login.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "platform/app_paths.h"

namespace qv {
namespace {

const char* const kNoProcessor = "No local message processor is installed";

// The setup calls do nothing, so a module can be built and reset without an installed processor,
// and a text without MSH still gets its "OK". Only calls that need real processing raise.
class TStandInProcessor : public TebInterfacedObject, public ILocalMessageProcessor {
 public:
  void SetMap(THL7Map*) override {}
  void PrepareNewMessage() override {}
  void Reset() override {}
  void SetParameters(const THL7Security*, int32_t, const Ref<IServerConnectionProperties>&) override {}
  void ProcessSynchronously(const std::string&, bool) override { Refuse(); }
  bool HasReply() override { return false; }
  std::string OutgoingText() override { Refuse(); }
  void ArchiveIncoming(const std::string&, const THL7Security&) override { Refuse(); }
  void ArchiveReply(const std::string&) override { Refuse(); }
  void FinishArchive() override { Refuse(); }

 private:
  [[noreturn]] void Refuse() { ExceptionFactory().RaiseError<EHL7ConfigError>(this, kNoProcessor); }
};

std::mutex& FactoryLock() {
  static std::mutex m;
  return m;
}
TLocalProcessorFactory& Factory() {
  // Allocated once and not deleted, so no destructor runs on the stored callable at exit.
  static TLocalProcessorFactory* f = new TLocalProcessorFactory;
  return *f;
}

// The message types (code and trigger) that map to a template of another name.
const std::vector<std::string>& Aliases() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"ORU_RO1=ORU_R01", "ORU_=ORU_R01", "ORU_O01=ORU_R01", "ORU_Z03=ORU_R01",
                               "ACK_R01=ACK_"};
    for (int n = 12; n <= 24; ++n) l.push_back("SIU_S" + std::to_string(n) + "=SIU_");
    l.push_back("SIU_S26=SIU_");
    // Numbers below 10 need the extra zero: 9 gives "SRM_S09=SRM_", 10 gives "SRM_S10=SRM_".
    for (int n = 1; n <= 11; ++n) l.push_back((n < 10 ? "SRM_S0" : "SRM_S") + std::to_string(n) + "=SRM_");
    l.push_back("ADT_A04=ADT_A28");
    l.push_back("REF_Z16=REF_I12");
    return l;
  }();
  return list;
}

// Splits at CR or LF and drops empty lines, so a CRLF pair yields no blank segment: "A\r\nB" gives
// "A" and "B".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string SegmentName(const std::string& segment) { return segment.substr(0, 3); }

// The fields of an MSH segment: [0] "MSH", [n - 1] MSH-n for n >= 2.
std::vector<std::string> MshFields(const std::string& msh) {
  std::vector<std::string> fields;
  // Below four characters there is no separator to read at index 3.
  if (msh.size() < 4) return {msh};
  const char separator = msh[3];
  std::istringstream in(msh);
  for (std::string f; std::getline(in, f, separator);) fields.push_back(f);
  // getline reports no empty field after a trailing separator. Adding it here lets
  // WithSecurityField join the header again without losing that separator.
  if (!msh.empty() && msh.back() == separator) fields.emplace_back();
  return fields;
}

// MSH-9 as code and trigger ("ORU^R01"), and the code alone.
std::string MessageType(const std::string& msh, std::string* code) {
  const std::vector<std::string> f = MshFields(msh);
  // Without an MSH-9 both type and code are empty, so two such headers count as the same type.
  if (f.size() < 9) {
    if (code) code->clear();
    return {};
  }
  const char component = f[1].empty() ? '^' : f[1][0];
  const std::string& type = f[8];
  const size_t first = type.find(component);
  // For "ORU^R01^ORU_R01" the code is "ORU" and the result "ORU^R01"; a third component does not
  // make types differ. Without a component separator, code and type are both the whole field.
  if (code) *code = type.substr(0, first);
  if (first == std::string::npos) return type;
  const size_t second = type.find(component, first + 1);
  return type.substr(0, second);
}

// Overwrites MSH-8, which is index 7, and pads a short header up to it: "MSH|^~\&|A" with user "U"
// becomes "MSH|^~\&|A|||||U".
std::string WithSecurityField(const std::string& msh, const std::string& user) {
  std::vector<std::string> f = MshFields(msh);
  if (f.size() < 2) return msh;
  while (f.size() < 8) f.emplace_back();
  f[7] = user;
  std::string out = f[0];
  for (size_t i = 1; i < f.size(); ++i) out += msh[3] + f[i];
  return out;
}

}  // namespace

void SetLocalProcessorFactory(TLocalProcessorFactory factory) {
  std::lock_guard<std::mutex> g(FactoryLock());
  Factory() = std::move(factory);
}

Ref<ILocalMessageProcessor> NewLocalMessageProcessor() {
  TLocalProcessorFactory factory;
  {
    // The factory is copied under the lock but called outside it, so it may itself call
    // SetLocalProcessorFactory without a deadlock.
    std::lock_guard<std::mutex> g(FactoryLock());
    factory = Factory();
  }
  if (factory)
    if (Ref<ILocalMessageProcessor> p = factory()) return p;
  return MakeRef<TStandInProcessor>();
}

THL7Module::THL7Module() : processor_(NewLocalMessageProcessor()) {
  const std::optional<std::string_view> resource = FindResource("TXT", "MESSAGEMAP");
  if (!resource) ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "The resource MESSAGEMAP is missing");
  map_.SetAllTemplates(Lines(*resource));
  map_.SetTemplateMaps(Aliases());
  // The processor gets the address of a member. map_ is declared before processor_, so it is
  // destroyed after the module's reference to the processor is released.
  processor_->SetMap(&map_);
}

THL7Module::~THL7Module() = default;

void THL7Module::Reset() {
  security_.reset();
  processor_->SetParameters(nullptr, 1, {});
  processor_->Reset();
  mode_ = 1;
  archive_ = false;
  text_.clear();
}

std::string THL7Module::ProcessMessage(const std::string& text, bool& processedSynchronously,
                                       std::unique_ptr<THL7Security> security,
                                       Ref<IServerConnectionProperties> connection) {
  // Runs before the checks, so a rejected call also clears the state of the previous message.
  Reset();
  Assert(!text.empty(), "Processing a empty string message");
  Assert(security != nullptr, "Processing a message without a security context");
  text_ = text;
  security_ = std::move(security);
  processor_->PrepareNewMessage();
  processedSynchronously = true;

  std::vector<std::string> segments = Lines(text_);
  const bool batch = !segments.empty() && SegmentName(segments[0]) == "FHS";
  std::vector<size_t> messages;
  for (size_t i = 0; i < segments.size(); ++i)
    if (SegmentName(segments[i]) == "MSH") messages.push_back(i);
  // Nothing to process: the processor is given neither parameters nor text.
  if (messages.empty()) {
    mode_ = 2;
    return "OK";
  }

  std::string code;
  const std::string firstType = MessageType(segments[messages[0]], &code);
  bool mixed = false;
  // One ORU is enough to set the flag, but it survives only for mixed types. ORU^R01 with ADT^A04
  // is archived here, while a batch of ORU^R01 alone has the flag cleared below.
  archive_ = code == "ORU";
  for (size_t m = 1; m < messages.size(); ++m) {
    std::string later;
    if (MessageType(segments[messages[m]], &later) != firstType) mixed = true;
    if (later == "ORU") archive_ = true;
  }
  if (mixed) {
    mode_ = 1;
  } else {
    // The first message begins after the batch headers.
    size_t first = 0;
    while (first < segments.size() && (SegmentName(segments[first]) == "FHS" || SegmentName(segments[first]) == "BHS"))
      ++first;
    // With segments FHS, BHS, MSH both values are 2 and the text passes; with PID, MSH they are 0
    // and 1 and it raises. Mixed texts skip this check.
    if (first != messages[0]) ExceptionFactory().RaiseError<EHL7ParserException>(nullptr, "No MSH found");
    mode_ = 1;
    archive_ = false;
  }
  // Must follow the choice of mode_, which is passed by value here.
  processor_->SetParameters(security_.get(), mode_, connection ? connection : MakeRef<TDummySocketConnected>());

  segments[messages[0]] = WithSecurityField(segments[messages[0]], security_ ? security_->UserName : std::string());
  std::string stamped;
  // Each segment ends in CR from here on, whatever line ends came in.
  for (const std::string& s : segments) stamped += s + "\r";
  text_ = stamped;

  if (archive_) processor_->ArchiveIncoming(text_, *security_);
  // A failing log must not stop the message.
  try {
    MessagingFramework()->GetLog()->LogMessage(4, "HL7DM", "Executing a synchronously processed message");
  } catch (...) {
  }
  processor_->ProcessSynchronously(text_, batch);
  const bool hasReply = processor_->HasReply();
  // The modifier runs before archiving, so the archived reply is the text the caller gets.
  const std::string reply =
      hasReply ? GetMessageModifierFactory()->CreateModifier(processor_->OutgoingText())->GetOutgoingText()
               : std::string("OK");
  if (archive_) {
    if (hasReply) processor_->ArchiveReply(reply);
    processor_->FinishArchive();
  }
  return reply;
}

std::string ProcessLocally(const std::string& text) {
  if (text.empty()) return {};
  Ref<IFramework> fw = MessagingFramework();
  // The logged-in user with that user's rights, never a blanket root grant;
  // nobody logged in: no rights.
  std::string user;
  int32_t rights = 0;
  // If the login service raises, processing goes on with the values read so far; rights stay 0
  // unless they were read.
  try {
    Ref<IebLoginService> login = LoginService(fw);
    if (login && login->IsLoggedIn()) {
      user = login->GetUserName();
      rights = login->GetUserLevel();
    }
  } catch (const std::exception&) {
  }
  auto security = std::make_unique<THL7Security>(user, etNone, rights, fw);
  // MSH-8, and so the archive, names who processed the message: without a
  // login the account running the program (no identities, no rights).
  if (user.empty()) security->UserName = CurrentUserName();
  THL7Module module;
  bool synchronously = false;
  return module.ProcessMessage(text, synchronously, std::move(security));
}

}  // namespace qv
