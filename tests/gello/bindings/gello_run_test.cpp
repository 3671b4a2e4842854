// GELLO runs over a message: the globals Observation, ObservationManager
// and Patient, and gello-eval on the project's HL7 results.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bindings_test_support.h"
#include "gello/lang/gello_parser.h"

namespace qv {
namespace {

using test::Message;

// The default message of RunGello: one patient and one report with a numeric result and a text
// result, enough to tell first from last and to select by type. kMSH is a constant pointer, so it
// is ready when this string is built at program start.
const std::string kResults = Message({
    test::kMSH,
    "PID|1||123||Citizen^John||20000615|M",
    "OBR|1|||P^Panel^L|||20100615",
    "OBX|1|NM|GLU^Glucose^L||5.2|mmol/L|3.5-5.0",
    "OBX|2|ST|N^Note^L||hello",
});

// The text after "Result is " of a run over the message.
std::string RunGello(const std::string& text, const std::string& data = kResults) {
  // Nothing is caught here, so an error in the expression leaves RunGello as an exception, which
  // some tests expect.
  Ref<TGelloParser> p = NewGelloParserObject();
  Ref<IGello> env;
  Ref<IOCLAny> result;
  p->Execute(data, text, env, result);
  const std::string all = env->GetResultsText();
  // The last marker is searched, so output written earlier in the run does not matter.
  const size_t at = all.rfind("Result is ");
  // Without a marker the whole text is returned, and the failed comparison then shows what the run
  // printed.
  if (at == std::string::npos) return all;
  // The marker has ten characters; the line end after the value is cut off below.
  std::string tail = all.substr(at + 10);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  return tail;
}

TEST(GelloRun, TheGlobalsPresentTheMessage) {
  // A numeric value takes its unit from OBX-6, so 5.2 reads as "5.2 mmol/L". Neither OBX has
  // components, as no archetype header is in the message.
  const std::pair<const char*, const char*> cases[] = {
      {"Observation", "2 Elements"},
      {"Observation->size()", "2"},
      {"Observation->first().value", "5.2 mmol/L"},
      {"Observation->first().value_type", "NM"},
      {"Observation->last().value_asString()", "hello"},
      {"Observation->select(o | o.value_type = \"ST\")->size()", "1"},
      {"Observation->first().code.code", "GLU"},
      {"Observation->first().components->size()", "0"},
      {"ObservationManager", "Singleton"},
      {"Patient.familyname", "Citizen"},
      {"Patient.gender", "M"},
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(RunGello(text), result) << text;
}

TEST(GelloRun, ALoadThroughTheManagerIsWhatThePatientSeesNext) {
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("qv_vmr_run_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The second file names another patient, so that the change can be seen.
  std::ofstream(dir / "second.oru") << Message({test::kMSH, "PID|1||9||Second^Jane", "OBX|1|NM|A^A^L||1"});
  fs::current_path(dir);
  // The run starts with Citizen. The load inside it replaces the message, and Patient, read
  // afterwards, must give the new name. The variable n is there only to make the call.
  EXPECT_EQ(RunGello("let n = ObservationManager.LoadObservationsFromFile(\"second.oru\") Patient.familyname"), "Second");
  // Both names come back in one string with a space between them, and the stream below splits them
  // again.
  const std::string names = RunGello(
      "let a = ObservationManager.LoadObservationsFromFile(\"second.oru\") "
      "let b = ObservationManager.LoadObservationsFromFile(\"second.oru\") a + \" \" + b");
  std::istringstream in(names);
  std::string a, b;
  in >> a >> b;
  // The prefix must be there before its five characters are cut off and the rest is read as a
  // number.
  ASSERT_EQ(a.rfind("Temp_", 0), 0u) << names;
  EXPECT_EQ(std::stoll(b.substr(5)), std::stoll(a.substr(5)) + 1);
  EXPECT_THROW(RunGello("ObservationManager.LoadObservationsFromFile(\"../second.oru\")"), std::exception);
  // The old folder is set back first, since the working folder is removed next.
  fs::current_path(old);
  fs::remove_all(dir);
}

// A patient without a birth date (a real result with its PID-7 taken out)
// is neither born before nor after any date: the comparisons are unknown,
// and a rule that branches on one stops with "undefined conditional".
TEST(GelloRun, ComparisonsWithAnAbsentBirthDateAreUnknown) {
  // Binary mode keeps the line ends of the message as they are in the file.
  std::ifstream in(std::string(QV_TESTDATA_DIR) + "/hl7/Test_Results_005_AL_ORU_R01_NBS_Simplified_0_initial_message.hl7",
                   std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t dob = text.find("|19280828|");
  // If the test data changes and the date is gone, the test stops here and does not erase at a
  // wrong place.
  ASSERT_NE(dob, std::string::npos);
  // The copy is taken before the erase, so the same message exists with and without the date.
  const std::string born = text;
  // Only the eight digits go. Both field separators stay, "|19280828|" becoming "||", so the later
  // PID fields keep their numbers.
  text.erase(dob + 1, 8);
  // The absent date stands on either side of the comparison and in a method call. isDefined is the
  // way to ask first, as it answers False and not Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"Patient.date_of_birth < Factory.AbsoluteTime('20200101')", "Unknown"},
      {"Patient.date_of_birth > Factory.AbsoluteTime('19000101')", "Unknown"},
      {"Factory.AbsoluteTime('20200101') > Patient.date_of_birth", "Unknown"},
      {"Patient.date_of_birth.lte(Factory.AbsoluteTime('20200101'))", "Unknown"},
      {"Patient.date_of_birth.isDefined()", "False"},
  };
  for (const auto& [rule, result] : cases) {
    EXPECT_EQ(RunGello(rule, text), result) << rule;
    // The same rule over the message with the date must decide, which shows that Unknown comes
    // from the missing date alone.
    EXPECT_NE(RunGello(rule, born), "Unknown") << rule;
  }
  EXPECT_EQ(RunGello("Patient.date_of_birth < Factory.AbsoluteTime('20200101')", born), "True");
}

// gello-eval, run as a program.
std::string Eval(const std::string& args, int& status) {
  // The error output is joined to the normal output, so a failed run shows its message in the
  // test. The caller quotes the arguments for the shell.
  const std::string command = std::string(QV_GELLO_EVAL) + " " + args + " 2>&1";
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  // If the program cannot be started, status keeps the value the caller gave it.
  if (!f) return out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  const int st = pclose(f);
  // An exit code exists only after a normal exit; a program ended by a signal gives -1.
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

TEST(GelloRun, GelloEvalCountsTheResultsOfEachORUOfTheTestData) {
  // The files are counted because the loop would pass without checking anything if none matched.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_TESTDATA_DIR) + "/hl7")) {
    const std::string name = entry.path().filename().string();
    if (name.find("ORU") == std::string::npos) continue;
    SCOPED_TRACE(name);
    ++files;
    // Every OBX of these files is a result (none holds a report body).
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int obx = 0;
    // An OBX counts only at the start of the text or after a line end, CR or LF, so the same
    // letters inside a field are not taken for a segment. Each step of 4 passes over "OBX|".
    for (size_t at = 0; (at = text.find("OBX|", at)) != std::string::npos; at += 4)
      if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') ++obx;
    // With -1 as the start value, a program that never ran cannot pass for a success.
    int status = -1;
    // The single quotes keep the shell from reading the ">" of the arrow as a redirection.
    const std::string out = Eval("'Observation->size()' --hl7 '" + entry.path().string() + "'", status);
    EXPECT_EQ(status, 0) << out;
    const std::string expected = "Result is " + std::to_string(obx);
    // Only the first line is compared; whatever is printed after it is shown on failure.
    EXPECT_EQ(out.substr(0, out.find_first_of("\r\n")), expected) << out;
  }
  EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace qv
