/*
 * Drives the frame that answers inbound HL7 text, from splitting a batch to archiving it, with
 * stub processors in place of real ones. A test feeds text through the fixture's Run, the frame
 * looks up a processor by message type among the classes registered at start-up, and the reply,
 * the recorded transaction signals and a shared processor log are compared with what was expected.
 * Other tests use the error collector, the parameter object, the automatic acknowledgement and the
 * in-process module directly. One test starts this same program again as a child and kills it amid
 * its file writes.
 */
#include "processing/hl7_doit.h"
#include "processing/message_modifier_factory.h"
#include "processing/oru_pusher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "config/config_test_support.h"
#include "config/messaging_config.h"
#include "framework/fixed_pool_mgr.h"
#include "hl7/hl7_combo_base.h"
#include "messaging/common_server.h"
#include "messaging/hl7_module.h"
#include "platform/app_paths.h"
#include "processing/pit_test_support.h"
#include "security/hl7_security.h"
#include "util/exception_factory.h"
#include "security/login.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Segments;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- the test processors ----

struct TProcessorLog {
  std::vector<std::string> processed;  // MSH-10 of each processed message
  int created = 0;
  std::vector<std::pair<std::string, uint8_t>> errors;  // added in section PID
  bool failProcess = false;
  bool networkError = false;
};
// The frame creates the processors itself, so a test has no instance to configure or inspect. This
// one log carries the switches in and the results out; the fixture's SetUp resets it, and plain
// TEST cases do not.
TProcessorLog& ProcLog() {
  static TProcessorLog log;
  return log;
}

class TTestProcessor : public THL7ProcessorBase {
 public:
  TTestProcessor() { ++ProcLog().created; }
  // Adds the prepared errors when the processor is bound to a message, before Process is reached.
  // The frame can therefore refuse the message on validation without processing it.
  void Rebind(THL7DoIt* DoIt) override {
    THL7ProcessorBase::Rebind(DoIt);
    Ref<IdbErrorHandler> h = ParameterObject->ErrorHandler();
    h->SetHL7Section("PID");
    for (const auto& [text, severity] : ProcLog().errors) h->AddError(text, severity);
  }
  void Process() override {
    // Both failures leave before the control ID is recorded, so a failed message is missing from
    // the processed list. The second has two lines to show how a line break reaches the reply.
    if (ProcLog().networkError) ExceptionFactory().RaiseError<EHL7NetworkError>(this, "database gone");
    if (ProcLog().failProcess) throw std::runtime_error("disk full\nsecond line");
    ProcLog().processed.push_back(DoIt->InboundHeader()->GetMessage_Control_ID());
  }
};

// Found by its registered name: "THL7" plus the type and event as ORU_R01. The ADT processor below
// is registered as THL7ADT, without an event, and is found as well.
class THL7ORU_R01 : public TTestProcessor {
 public:
  std::string GetMessageType() override { return "ORU"; }
  std::string GetEvent() override { return "R01"; }
  std::string ClassName() const override { return "THL7ORU_R01"; }
};
// Answers nothing.
class THL7ADT : public TTestProcessor {
 public:
  std::string GetMessageType() override { return "ADT"; }
  std::string GetEvent() override { return "A08"; }
  bool HasReply() override { return false; }
};
// Registered under a processor's name without being one: never made.
class TNotAProcessor : public TObject {
 public:
  TNotAProcessor() { ++ProcLog().created; }
};

const THL7ProcessorRegistration<THL7ORU_R01> kOru("THL7ORU_R01");
const THL7ProcessorRegistration<THL7ADT> kAdt("THL7ADT");
// Uses the general class registration, so the name THL7ZZZ_Z01 does exist for a look-up while the
// class behind it is no processor.
const TClassRegistration<TNotAProcessor> kNot("THL7ZZZ_Z01");

std::string Oru(const std::string& id) {
  return Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20261227120000||ORU^R01|" + id + "|P|2.3.1", "PID|1||12345",
                   "OBR|1|||GLU", "OBX|1|NM|GLU||5.2"});
}
std::string Message(const std::string& type, const std::string& id) {
  return Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20261227120000||" + type + "|" + id + "|P|2.3.1", "PID|1||12345"});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l, '\r');)
    if (!l.empty()) out.push_back(l);
  return out;
}
// Field n of a segment line (MSH-n counted with MSH-1 the separator).
std::string Field(const std::string& line, int n) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string x; std::getline(in, x, '|');) f.push_back(x);
  // In the three header segments the separator itself is field 1, so splitting leaves the fields
  // one place low: for MSH|^~\&|LAB, MSH-3 is piece 2, LAB. With n = 0 on other segments the
  // result is the segment name. A field past the end reads as empty.
  if (line.rfind("MSH", 0) == 0 || line.rfind("FHS", 0) == 0 || line.rfind("BHS", 0) == 0) --n;
  return n >= 0 && n < static_cast<int>(f.size()) ? f[n] : std::string();
}
std::vector<std::string> Named(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.compare(0, 3, name) == 0) out.push_back(l);
  return out;
}

// The frame wired as the messaging client's module wires it, with a
// recorder of the transaction signals.
class DoItTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ProcLog() = {};
    params.SetHL7SignalServerComp(&signals);
    params.SetHL7ErrorHandler(&errors);
    // ZZZ_Z01 has a template, so such a message is known to the map and fails for want of a
    // processor. ORU_Z03 has none of its own and reaches ORU_R01 through the alias.
    map.SetAllTemplates({"$$$ORU_R01", "MSH", "{", "    PID", "    {", "        OBR", "            {[OBX]}", "    }",
                         "}", "$$$ZZZ_Z01", "MSH", "[PID]", "$$$ADT_A08", "MSH", "PID", "$$$ACK_", "MSH", "MSA"});
    map.SetTemplateMaps({"ORU_Z03=ORU_R01"});
    recorder.SetKeysofInterest({"*"});
    recorder.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) {
      signalled.push_back(key);
    };
    recorder.SetServerComponent(&signals);
  }
  void TearDown() override {
    // The frame holds the framework and pointers to this fixture's members, so it goes before the
    // base class takes its own state down.
    doIt.reset();
    ConfigTest::TearDown();
  }
  THL7DoIt& Frame() {
    // Built on first use, because the constructor already works with the message directory setting
    // and a test may need to set or check values first. Later calls return the same frame, with
    // whatever processor it has kept.
    if (!doIt) {
      doIt = std::make_unique<THL7DoIt>(framework_);
      doIt->InTranslator = &in.GetHL7Decoder();
      doIt->OutTranslator = &out.GetHL7Decoder();
      doIt->HL7Map = &map;
      doIt->ParameterObject = &params;
      doIt->OutHL7Message = &out.GetHL7Message();
    }
    return *doIt;
  }
  // The reply's segments.
  std::vector<std::string> Run(const std::string& text) {
    in.Clear();
    out.Clear();
    // Messages and signals are cleared between runs, but the processor log is not: created and
    // processed go on adding up within a test.
    signalled.clear();
    in.SetMessageText(text);
    Frame().ProcessMessages(text.rfind("FHS", 0) == 0);
    return Lines(out.GetMessageText());
  }

  TSigServer signals;
  TebServerError errors;
  THL7ParamObj params;
  THL7ComboBase in, out;
  THL7Map map;
  TSigClient recorder;
  std::vector<std::string> signalled;
  // Declared last so that it is destroyed before the translators, map and parameters it points to.
  std::unique_ptr<THL7DoIt> doIt;
};

TEST_F(DoItTest, AnUnknownMessageBetweenTwoGoodOnesIsRolledBackAndAnsweredWithAnError) {
  const std::vector<std::string> reply = Run(Oru("C1") + Message("ZZZ^Z01", "C2") + Oru("C3"));
  EXPECT_TRUE(Frame().ReplyAvailable());
  const auto msh = Named(reply, "MSH"), msa = Named(reply, "MSA"), err = Named(reply, "ERR");
  ASSERT_EQ(msh.size(), 3u);
  ASSERT_EQ(msa.size(), 3u);
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(msa[0], "MSA|AA|C1");
  EXPECT_EQ(msa[2], "MSA|AA|C3");
  EXPECT_EQ(Field(msh[1], 9), "ACK");
  EXPECT_EQ(Field(msa[1], 1), "AE");
  EXPECT_EQ(Field(msa[1], 2), "C2");
  // The exception text is written as comma text: a value with spaces is put in quotes and the
  // quotes inside it are doubled. MSA-6 parts class and text with ^, and ERR-1 parts them with &
  // because they sit inside its fourth component.
  EXPECT_EQ(Field(msa[1], 6), "EHL7UnknownMessage^\"No processing defined for \"\"ZZZ_Z01\"\"\"^L");
  EXPECT_EQ(Field(err[0], 1), "^^^EHL7UnknownMessage&\"No processing defined for \"\"ZZZ_Z01\"\"\"");
  // ERR follows the failed message's MSA.
  EXPECT_EQ(reply[std::find(reply.begin(), reply.end(), msa[1]) - reply.begin() + 1], err[0]);
  // The reply header answers the sender; the good ones are ACK^R01.
  EXPECT_EQ(Field(msh[0], 9), "ACK^R01");
  EXPECT_EQ(Field(msh[0], 5), "LAB");
  EXPECT_EQ(Field(msh[0], 6), "LABFAC");
  EXPECT_EQ(Field(msh[0], 11), "P");
  // C2 fails after its transaction begins and before POST, so its rollback touches neither
  // neighbour: C1 is already committed and C3 opens a transaction of its own.
  EXPECT_EQ(signalled, (std::vector<std::string>{"BEGINTRANSACTION", "POST", "COMMIT", "BEGINTRANSACTION", "ROLLBACK",
                                                 "BEGINTRANSACTION", "POST", "COMMIT"}));
  EXPECT_EQ(ProcLog().processed, (std::vector<std::string>{"C1", "C3"}));
  // The class registered under "THL7ZZZ_Z01" is no processor and was never made.
  EXPECT_EQ(ProcLog().created, 2);
}

TEST_F(DoItTest, ABatchIsAnsweredByABatchNamedAfterTheInboundFile) {
  const std::vector<std::string> reply =
      Run(Segments({"FHS|^~\\&|LAB|LABFAC|||20261227||results.hl7", "BHS|^~\\&|LAB|LABFAC"}) + Oru("C1") + Oru("C2") +
          Oru("C3") + Segments({"BTS|3", "FTS|1"}));
  ASSERT_GE(reply.size(), 10u);
  EXPECT_EQ(reply[0].substr(0, 3), "FHS");
  EXPECT_EQ(reply[1].substr(0, 3), "BHS");
  EXPECT_EQ(Field(reply[0], 9), "results.ACK");
  EXPECT_EQ(Field(reply[0], 5), "LAB");  // the reply header's receiver
  EXPECT_EQ(Named(reply, "MSA").size(), 3u);
  const std::string bts = reply[reply.size() - 2], fts = reply.back();
  EXPECT_EQ(bts, "BTS|3||3");
  EXPECT_EQ(Field(fts, 0), "FTS");
  EXPECT_EQ(Field(fts, 1), "1");
  EXPECT_NE(Field(fts, 2).find(" - Processing Time:"), std::string::npos);
  EXPECT_NE(Field(fts, 2).find(" msecs"), std::string::npos);
}

TEST_F(DoItTest, TheBatchReplyTakesTheReplyTypeAsTheFileNamesExtension) {
  // FHS-9 as sent, escapes and all: "\E\" is a backslash of a Windows path.
  const struct {
    const char* inbound;
    const char* reply;
  } cases[] = {
      {"results.hl7", "results.ACK"},
      {"results", "results.ACK"},
      {"C:\\E\\in.dir\\E\\results", "C:\\E\\in.dir\\E\\results.ACK"},
      {"C:\\E\\in.dir\\E\\results.hl7", "C:\\E\\in.dir\\E\\results.ACK"},
      {"/var/in.dir/results", "/var/in.dir/results.ACK"},
  };
  // The dot in in.dir belongs to a folder. For /var/in.dir/results the last name has no extension,
  // so .ACK is appended; cutting at the last dot of the whole text would give /var/in.ACK.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inbound);
    const std::vector<std::string> reply =
        Run(Segments({std::string("FHS|^~\\&|LAB|LABFAC|||20261227||") + c.inbound, "BHS|^~\\&|LAB|LABFAC"}) +
            Oru("C1") + Segments({"BTS|1", "FTS|1"}));
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(Field(reply[0], 9), c.reply);
  }
}

TEST_F(DoItTest, ValidationFailsOnErrorsAndPassesOnWarnings) {
  // Severity 1 is a warning and 2 a validation error. One error of severity 2 is enough to refuse
  // the message, and the ERR segment then lists the warning too.
  ProcLog().errors = {{"Date of birth is odd", 1}, {"No family name", 2}, {"No sex", 2}};
  std::vector<std::string> reply = Run(Oru("C1"));
  auto msa = Named(reply, "MSA");
  auto err = Named(reply, "ERR");
  ASSERT_EQ(msa.size(), 1u);
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(Field(msa[0], 6), "EHL7ValidationError^\"Validation Error by HL7 Processor\"^L");
  EXPECT_EQ(Field(err[0], 1),
            "^^^EHL7ValidationError&\"Validation Error by HL7 Processor\"~^^^&PID: Date of birth is odd (Warning)"
            "~^^^&PID: No family name (Validation)~^^^&PID: No sex (Validation)");
  EXPECT_EQ(signalled, (std::vector<std::string>{"BEGINTRANSACTION", "ROLLBACK"}));
  EXPECT_TRUE(ProcLog().processed.empty());

  ProcLog().errors = {{"Date of birth is odd", 1}, {"Old address", 1}};
  reply = Run(Oru("C2"));
  EXPECT_EQ(Named(reply, "MSA"), (std::vector<std::string>{"MSA|AA|C2"}));
  EXPECT_TRUE(Named(reply, "ERR").empty());
}

TEST(ServerError, StateLinesAndTheTransactionSignal) {
  struct TCase {
    std::vector<uint8_t> severities;
    int32_t state;
  };
  // State 1 goes with an empty list or with warnings alone; severity 2 gives 0, and 3 followed by
  // 1 gives 2. With the high bit set, 0x81 still counts like severity 1, and 0x85 gives 0.
  for (const TCase& c : std::vector<TCase>{{{}, 1}, {{1, 1}, 1}, {{2}, 0}, {{3, 1}, 2}, {{0x85}, 0}, {{0x81}, 1}}) {
    TebServerError errors;
    for (uint8_t s : c.severities) errors.GetErrorHandler()->AddError("x", s);
    EXPECT_EQ(errors.GetErrorHandler()->GetState(), c.state) << c.severities.size();
  }
  TebServerError errors;
  errors.SetHL7Section("PID");
  errors.GetErrorHandler()->AddError("No family name", 2);
  errors.GetErrorHandler()->AddError("odd", 9);
  ASSERT_EQ(errors.GetErrorHandler()->GetErrors().size(), 2u);
  EXPECT_EQ(errors.GetErrorHandler()->GetErrors()[0].Text, "PID: No family name (Validation)");
  EXPECT_EQ(errors.GetErrorHandler()->GetErrors()[1].Text, "PID: odd (Other)");

  // Its signal client empties the list once attached.
  TSigServer server;
  auto* collector = dynamic_cast<TServerError*>(errors.GetErrorHandler().get());
  ASSERT_NE(collector, nullptr);
  // Collector and sender must be attached to the same server before the signal is sent. Emptying
  // the list on BEGINTRANSACTION is what keeps one message's errors out of the next message's
  // reply.
  collector->SignalClient().SetServerComponent(&server);
  TSigClient sender;
  sender.SetServerComponent(&server);
  sender.Signal("BEGINTRANSACTION");
  EXPECT_TRUE(errors.GetErrorHandler()->GetErrors().empty());
}

TEST(ParamObj, ComponentsAreForgottenWhenFreedAndADownDatabaseDiscardsTheConnection) {
  THL7ParamObj params;
  {
    TSigServer server;
    TebServerError errors;
    params.SetHL7SignalServerComp(&server);
    params.SetHL7ErrorHandler(&errors);
    EXPECT_EQ(params.HL7SignalServerComp(), &server);
    EXPECT_EQ(params.HL7ErrorHandler(), &errors);
  }
  // Both components were destroyed at the end of the block above, and the parameter object now
  // reports null instead of a dangling pointer. SignalServer still returns a server that is not
  // null.
  EXPECT_EQ(params.HL7SignalServerComp(), nullptr);
  EXPECT_EQ(params.HL7ErrorHandler(), nullptr);
  EXPECT_NE(params.SignalServer(), nullptr);
  EXPECT_EQ(params.ModuleValue, -1);

  int fired = 0;
  params.OnDatabaseisDown = [&](TObject* sender) {
    EXPECT_EQ(sender, &params);
    ++fired;
  };
  params.DatabaseIsDown();
  EXPECT_EQ(fired, 1);
  TPooledItem item(0);
  params.PooledItem = &item;
  // With a pooled item set, the call marks it Discard and still fires the event; without one, as
  // above, the event is fired all the same.
  params.DatabaseIsDown();
  EXPECT_TRUE(item.Discard);
  EXPECT_EQ(fired, 2);
}

TEST_F(DoItTest, ProcessorsAreKeptWhileTheyHandleTheMessageAndFailuresRollBack) {
  // Two results, one processor; an ADT frees it for another.
  Run(Oru("C1") + Oru("C2"));
  EXPECT_EQ(ProcLog().created, 1);
  // "THL7" + type: THL7ADT answers nothing, so the module would say "OK".
  std::vector<std::string> reply = Run(Message("ADT^A08", "A1"));
  EXPECT_FALSE(Frame().ReplyAvailable());
  EXPECT_EQ(ProcLog().created, 2);
  // The alias ORU_Z03=ORU_R01 finds THL7ORU_R01.
  reply = Run(Oru("C1").replace(Oru("C1").find("ORU^R01"), 7, "ORU^Z03"));
  EXPECT_EQ(Named(reply, "MSA"), (std::vector<std::string>{"MSA|AA|C1"}));

  // A processor that fails: rollback, and the message lines as comma text.
  ProcLog().failProcess = true;
  reply = Run(Oru("C4"));
  EXPECT_EQ(Field(Named(reply, "MSA").at(0), 6), "runtime_error^\"disk full\",\"second line\"^L");
  // POST is signalled before Process runs, so a processor that fails is rolled back after it and
  // COMMIT does not appear.
  EXPECT_EQ(signalled, (std::vector<std::string>{"BEGINTRANSACTION", "POST", "ROLLBACK"}));

  // A network error reports the database down before the rollback.
  ProcLog().failProcess = false;
  ProcLog().networkError = true;
  int down = 0;
  params.OnDatabaseisDown = [&](TObject*) { ++down; };
  reply = Run(Oru("C5"));
  EXPECT_EQ(down, 1);
  EXPECT_EQ(Field(Named(reply, "MSA").at(0), 1), "AE");
}

TEST_F(DoItTest, AcknowledgingOnlyAndUnbatchedRuns) {
  // Acknowledged only: committed at once, nothing processed.
  in.SetMessageText(Oru("C1") + Message("ZZZ^Z01", "C2"));
  Frame().AcknowledgeMessages(false);
  std::vector<std::string> reply = Lines(out.GetMessageText());
  EXPECT_EQ(Named(reply, "MSA").at(0), "MSA|AA|C1");
  EXPECT_EQ(Field(Named(reply, "MSA").at(1), 1), "AE");
  EXPECT_TRUE(ProcLog().processed.empty());
  // POST is sent here too, though no processor ran, so the signal alone does not show that a
  // message was processed.
  EXPECT_EQ(signalled, (std::vector<std::string>{"BEGINTRANSACTION", "POST", "COMMIT", "BEGINTRANSACTION", "ROLLBACK"}));
  EXPECT_TRUE(Frame().ReplyAvailable());

  // Unbatched: the reply is available as the last processor says.
  in.Clear();
  out.Clear();
  in.SetMessageText(Oru("C3") + Message("ADT^A08", "A1"));
  Frame().ProcessUnbatched();
  reply = Lines(out.GetMessageText());
  EXPECT_EQ(Named(reply, "MSA"), (std::vector<std::string>{"MSA|AA|C3", "MSA|AA|A1"}));
  EXPECT_EQ(Field(Named(reply, "MSH").at(1), 9), "ACK^A08");
  // Both acknowledgements have been written, yet the last processor was the ADT one, whose
  // HasReply is false.
  EXPECT_FALSE(Frame().ReplyAvailable());
  EXPECT_EQ(ProcLog().processed, (std::vector<std::string>{"C3", "A1"}));
}

TEST_F(DoItTest, AnInboundAcknowledgementNamesTheMessageItAcknowledges) {
  struct THL7ACK : public TTestProcessor {
    std::string GetMessageType() override { return "ACK"; }
  };
  (void)sizeof(THL7ACK);
  // No processor for ACK: the control ID is still read before the look-up fails.
  in.SetMessageText(Segments({"MSH|^~\\&|LAB|LABFAC|||20261227||ACK|K1|P|2.3.1", "MSA|AA|C77"}));
  in.GetHL7Decoder().SetIndividualMessages(true);
  in.GetHL7Decoder().SetMessageIndex(0);
  EXPECT_THROW(Frame().GetProcessor(), EHL7UnknownMessage);
  EXPECT_EQ(Frame().AckedControlID(), "C77");
}

TEST_F(DoItTest, TheMessageDirectoryIsWrittenOnceAndBothFoldersExist) {
  Ref<IServerParameters> server = config_->GetServerParameters();
  ASSERT_FALSE(server->GetHasMessageDirectory());
  Frame();
  EXPECT_EQ(Global("SERVER", "MESSAGEDIR"), dir_.string() + "/ACTIVE/");
  EXPECT_TRUE(fs::is_directory(dir_ / "ACTIVE"));
  EXPECT_TRUE(fs::is_directory(dir_ / "ACTIVE" / "ARCHIVE"));
  EXPECT_EQ(Frame().ArchiveDir(), dir_.string() + "/ACTIVE/ARCHIVE/");
  // A value set is kept.
  SetGlobal("SERVER", "MESSAGEDIR", (dir_ / "elsewhere").string());
  // This frame is built after the setting has been changed and takes it over. The stored value
  // stays as it was set, and MessageDir adds the closing slash.
  THL7DoIt other(framework_);
  EXPECT_EQ(Global("SERVER", "MESSAGEDIR"), (dir_ / "elsewhere").string());
  EXPECT_EQ(other.MessageDir(), (dir_ / "elsewhere").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir_ / "elsewhere" / "ARCHIVE"));
}

TEST_F(DoItTest, TheArchiveHoldsTheTextAndItsReplyAndTakenNamesAreSkipped) {
  // The counter holds the last number used: 41 makes the next file 42, padded to ten digits as
  // 0000000042.
  SetGlobal("GENERAL", "CDSSEQUENCENO", "41");
  THL7Security sender("alice", etPGP, 5, framework_);
  const fs::path active = dir_ / "ACTIVE", archive = active / "ARCHIVE";
  Frame().ArchiveMessage();  // nothing saved: nothing happens
  Frame().SaveMessage(Oru("C1"), sender);
  EXPECT_EQ(Frame().MessageFileName(), (active / "0000000042.ark").string());
  EXPECT_EQ(ReadFile(active / "0000000042.ark"), Oru("C1"));
  EXPECT_EQ(ReadFile(active / "0000000042.Username"), "alice\r\netPGP\r\n5");
  // The file holds a patient's message, so only its owner may read or write it.
  EXPECT_EQ(fs::status(active / "0000000042.ark").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  Frame().SaveAck("MSH|^~\\&\rMSA|AA|C1\r");
  // Archiving moves the text and its reply and deletes the user name file. The current file name
  // is emptied as well, so a further call has nothing to archive.
  Frame().ArchiveMessage();
  EXPECT_EQ(ReadFile(archive / "0000000042.ark"), Oru("C1"));
  EXPECT_EQ(ReadFile(archive / "0000000042.ack"), "MSH|^~\\&\rMSA|AA|C1\r");
  EXPECT_FALSE(fs::exists(archive / "0000000042.Username"));
  EXPECT_FALSE(fs::exists(active / "0000000042.Username"));
  EXPECT_FALSE(fs::exists(active / "0000000042.ark"));
  EXPECT_TRUE(Frame().MessageFileName().empty());

  // A counter set back (a restored settings file) meets names in use: the
  // files there stay as they are and the next free number is taken.
  SetGlobal("GENERAL", "CDSSEQUENCENO", "41");
  // 42 is taken in the archive and 43 by an .ack file alone, so the new text gets 44. A number
  // counts as used in either folder, even where there is no .ark file, and the counter then moves
  // on to 44.
  std::ofstream(active / "0000000043.ack") << "kept";
  Frame().SaveMessage(Oru("C2"), sender);
  EXPECT_EQ(Frame().MessageFileName(), (active / "0000000044.ark").string());
  EXPECT_EQ(ReadFile(archive / "0000000042.ark"), Oru("C1"));
  EXPECT_EQ(ReadFile(active / "0000000043.ack"), "kept");
  EXPECT_EQ(Global("GENERAL", "CDSSEQUENCENO"), "44");
}

// ---- a process killed amid saves and archivings ----

std::string Payload(int i) {
  // The number appears in the header and in the last segment, with 200,000 filler characters
  // between them. That gives a kill a fair chance of landing inside a write, and a text that is
  // cut short or mixed with another fails the comparison.
  return Segments({"MSH|^~\\&|LAB|LABFAC|||20261227||ORU^R01|K" + std::to_string(i) + "|P|2.3.1",
                   "NTE|1||" + std::string(200000, static_cast<char>('a' + i % 26)), "ZEN|" + std::to_string(i)});
}

// Run only as the child of the next test.
TEST(DoItChild, SaveAndArchiveTwoHundred) {
  // The parent sets this variable; in an ordinary run it is absent and the test is skipped.
  const char* folder = std::getenv("QV_DOIT_CHILD_DIR");
  if (!folder) GTEST_SKIP() << "runs as a child process only";
  auto framework = MakeRef<test::TTestFramework>(folder, "alice");
  THL7DoIt doIt(framework);
  THL7Security sender("alice", etNone, 1, framework);
  for (int i = 0; i < 200; ++i) {
    doIt.SaveMessage(Payload(i), sender);
    doIt.SaveAck("MSA|AA|K" + std::to_string(i) + "\r" + Payload(i));
    doIt.ArchiveMessage();
    // Written once 50 messages have been saved, answered and archived (i runs from 0 to 49). The
    // parent waits for this file and can therefore count on at least 50 texts.
    if (i == 49) std::ofstream(fs::path(folder) / "started") << "50";
  }
  // Keeps the process alive for the kill in case all 200 rounds are done first.
  std::this_thread::sleep_for(60s);
}

TEST_F(DoItTest, AfterAKillAmidSavesEverySavedTextIsWhole) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("QV_DOIT_CHILD_DIR=" + dir_.string());
  std::vector<char*> envp;
  // Pointers are taken only after env is complete: a later push_back could move the strings and
  // leave the earlier pointers dangling. The list must end with a null pointer.
  for (auto& x : env) envp.push_back(x.data());
  envp.push_back(nullptr);
  std::string program = ProgramPath().string(), filter = "--gtest_filter=DoItChild.SaveAndArchiveTwoHundred";
  char* argv[] = {program.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], &fa, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (!fs::exists(dir_ / "started") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked after the kill and the wait, so that a child that never got going is not left behind
  // when this assertion ends the test.
  ASSERT_TRUE(fs::exists(dir_ / "started"));

  std::set<std::string> seen;
  int texts = 0;
  for (const fs::path& folder : {dir_ / "ACTIVE", dir_ / "ACTIVE" / "ARCHIVE"})
    for (const auto& e : fs::directory_iterator(folder)) {
      const fs::path p = e.path();
      if (!e.is_regular_file() || p.filename().string()[0] == '.') continue;  // a write's temporary file
      const std::string ext = p.extension().string(), text = ReadFile(p);
      SCOPED_TRACE(p.string());
      EXPECT_TRUE(seen.insert(p.filename().string()).second) << "in both folders";
      if (ext == ".Username") {
        EXPECT_EQ(text, "alice\r\netNone\r\n1");
        continue;
      }
      // The marker is ten characters long, so k + 10 is where the number starts, and stoi stops at
      // the | behind it. In an .ack file it is found in the payload's header, past the leading MSA
      // line.
      const size_t k = text.find("|ORU^R01|K");
      ASSERT_NE(k, std::string::npos);
      const int i = std::stoi(text.substr(k + 10));
      if (ext == ".ark") {
        EXPECT_EQ(text, Payload(i));
        ++texts;
      } else {
        EXPECT_EQ(ext, ".ack");
        EXPECT_EQ(text, "MSA|AA|K" + std::to_string(i) + "\r" + Payload(i));
      }
    }
  EXPECT_GE(texts, 50);
  RecordProperty("texts_found", texts);
}

// ---- the acknowledgement of a result sent by mail or to a file ----

TEST(ORUPusher, OneAcknowledgementPerMessageInABatch) {
  TdmORUPusher pusher;
  std::vector<std::string> ack = Lines(pusher.MakeAck(Oru("C1"), "20261227130000", 0));
  ASSERT_EQ(ack.size(), 6u);
  EXPECT_EQ(ack[0].substr(0, 4), "FHS|");
  EXPECT_EQ(ack[1].substr(0, 4), "BHS|");
  EXPECT_EQ(Field(ack[2], 3), "EMAIL Auto Ack^EMAIL^L");
  EXPECT_EQ(Field(ack[2], 5), "LAB");
  EXPECT_EQ(Field(ack[2], 6), "LABFAC");
  EXPECT_EQ(Field(ack[2], 7), "20261227130000");
  EXPECT_EQ(Field(ack[2], 9), "ACK^R01");
  EXPECT_EQ(Field(ack[2], 11), "P");
  EXPECT_EQ(Field(ack[2], 12).substr(0, 5), "2.3.1");
  EXPECT_EQ(Field(ack[2], 17), "AUS");
  EXPECT_FALSE(Field(ack[2], 10).empty());
  EXPECT_EQ(ack[3], "MSA|AA|C1");
  EXPECT_EQ(Field(ack[4], 0), "BTS");
  EXPECT_EQ(Field(ack[4], 1), "1");
  EXPECT_EQ(ack[5], "FTS|1|Auto Generated ACK");

  struct TCase {
    int kind;
    std::string type, app, answer;
  };
  // The kind chooses the sending application, 0 for mail and 1 for a file. The answer type follows
  // the inbound type: ORU^R01 gets ACK^R01, ORM^O01 gets ORR^O02.
  for (const TCase& c : std::vector<TCase>{{1, "ORU^R01", "Route to File^FILEBASED^L", "ACK^R01"},
                                           {0, "ORM^O01", "EMAIL Auto Ack^EMAIL^L", "ORR^O02"}}) {
    ack = Lines(pusher.MakeAck(Message(c.type, "X1"), "20261227", c.kind));
    ASSERT_EQ(Named(ack, "MSH").size(), 1u);
    EXPECT_EQ(Field(Named(ack, "MSH")[0], 3), c.app);
    EXPECT_EQ(Field(Named(ack, "MSH")[0], 9), c.answer);
  }

  ack = Lines(pusher.MakeAck(Segments({"FHS|^~\\&|LAB|LABFAC|||20261227", "BHS|^~\\&|LAB|LABFAC|||20261227"}) + Oru("C1") + Oru("C2") + Oru("C3") +
                                 Segments({"BTS|3", "FTS|1"}),
                             "20261227", 2));
  EXPECT_EQ(Named(ack, "MSA"), (std::vector<std::string>{"MSA|AA|C1", "MSA|AA|C2", "MSA|AA|C3"}));
  EXPECT_EQ(Field(Named(ack, "BTS").at(0), 1), "3");

  // An envelope with no message in it yields an empty string, whereas text with no segment at all
  // raises an exception below.
  EXPECT_EQ(pusher.MakeAck(Segments({"FHS|^~\\&|LAB|LABFAC|||20261227", "BHS|^~\\&|LAB|LABFAC|||20261227"}), "20261227", 0), "");
  try {
    pusher.MakeAck("\r\n", "20261227", 0);
    ADD_FAILURE() << "no error";
  } catch (const EHL7Exception& e) {
    EXPECT_STREQ(e.what(), "Empty ORU Message");
  }
}

// ---- the messaging client's in-process module ----

TEST_F(DoItTest, LocalProcessingAnswersWithTheRegisteredProcessorsReply) {
  // The messaging framework is set for the process as a whole; the guard below resets it however
  // the test ends, even when a failed ASSERT returns early.
  SetMessagingFramework(framework_);
  struct TRestore {
    ~TRestore() { SetMessagingFramework(nullptr); }
  } restore;
  const std::string reply = ProcessLocally(Oru("L1"));
  const std::string none =
      ProcessLocally(Segments({"MSH|^~\\&|LAB|LABFAC|||20261227||ADT^A08|A1|P|2.3.1", "EVN|A08", "PID|1||1", "PV1|1|O"}));
  const std::vector<std::string> lines = Lines(reply);
  ASSERT_EQ(lines.size(), 2u) << reply;
  EXPECT_EQ(Field(lines[0], 9), "ACK^R01");
  EXPECT_EQ(lines[1], "MSA|AA|L1");
  EXPECT_EQ(ProcLog().processed, (std::vector<std::string>{"L1", "A1"}));
  EXPECT_EQ(none, "OK");

  // A mixed batch is kept: its text and reply end up in the archive.
  SetGlobal("GENERAL", "CDSSEQUENCENO", "6");
  const std::string batch =
      Segments({"FHS|^~\\&|LAB|LABFAC|||20261227||mixed.hl7", "BHS|^~\\&|LAB|LABFAC|||20261227"}) + Oru("L2") +
      Segments({"MSH|^~\\&|LAB|LABFAC|||20261227||ADT^A08|A2|P|2.3.1", "EVN|A08", "PID|1||1", "PV1|1|O",
                "BTS|2", "FTS|1"});
  const std::string answer = ProcessLocally(batch);
  EXPECT_EQ(Field(Lines(answer).at(0), 9), "mixed.ACK");
  const fs::path archive = dir_ / "ACTIVE" / "ARCHIVE";
  EXPECT_EQ(ReadFile(archive / "0000000007.ack"), answer);
  EXPECT_NE(ReadFile(archive / "0000000007.ark").find("|ORU^R01|L2|"), std::string::npos);
  // The archived batch names who processed it in its first MSH-8.
  Ref<IebLoginService> login = LoginService(framework_);
  // The expected name is the logged-in user's, or CurrentUserName() when there is no login service
  // or nobody is logged in.
  const std::string user = login && login->IsLoggedIn() ? login->GetUserName() : CurrentUserName();
  EXPECT_EQ(Field(Named(Lines(ReadFile(archive / "0000000007.ark")), "MSH").at(0), 8), user);
  EXPECT_FALSE(fs::exists(dir_ / "ACTIVE" / "0000000007.Username"));
}

// Text from outside never crashes the frame: each is answered or refused
// with an error, and the next message is answered as usual.
TEST_F(DoItTest, HostileTextIsAnsweredOrRefused) {
  // Declared as an array because the text contains a NUL. sizeof - 1 drops the literal's own
  // terminator, where a string made from a plain pointer would end at A.
  static const char kNul[] = "MSH|^~\\&|A\0B|||||ORU^R01|1\r";
  const std::vector<std::string> texts = {
      "MSH|^~\\&\r",
      "MSH|^~\\&|||||||||\r",
      "MSH|^~\\&|A|B|||x||^^^^|1\rPID\r",
      "MSH|^~\\&|A|B|||x||../../THL7ORU_R01^R01|1\r",
      "MSH|^~\\&|A|B|||x||ORU^R01^ORU_R01^^^^^^|" + std::string(100000, 'x') + "\rPID|1\r",
      Segments({"FHS|^~\\&|A|B|||x||../../../etc/passwd", "BHS|^~\\&"}) + Oru("C1"),
      std::string(kNul, sizeof kNul - 1),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    try {
      Run(text);
    } catch (const std::exception&) {
    }
  }
  EXPECT_EQ(Named(Run(Oru("C9")), "MSA"), (std::vector<std::string>{"MSA|AA|C9"}));
  // Nothing was written outside the message directory.
  EXPECT_FALSE(fs::exists(dir_ / "etc"));
}


// The reply leaves through the installed modifier factory; without one
// local processing raises.
TEST_F(DoItTest, TheReplyPassesTheModifierFactoryUnchangedAndNeedsOne) {
  SetMessagingFramework(framework_);
  // Puts the standard factory back before the framework is reset, since the test removes it and
  // later tests need it to get a reply.
  struct TRestore {
    ~TRestore() {
      SetMessageModifierFactory(ProcessMessageModifierFactory());
      SetMessagingFramework(nullptr);
    }
  } restore;
  const std::string reply = ProcessLocally(Oru("M1"));
  ASSERT_EQ(Lines(reply).size(), 2u);
  EXPECT_EQ(Lines(reply)[1], "MSA|AA|M1");
  EXPECT_EQ(SetMessageModifierFactory(nullptr), Ref<IMessageModifierFactory>(ProcessMessageModifierFactory()));
  try {
    ProcessLocally(Oru("M2"));
    ADD_FAILURE() << "no error";
  } catch (const EHL7ConfigError& e) {
    EXPECT_STREQ(e.what(), "Message modifier factory is nil");
  }
}

}  // namespace
}  // namespace qv
