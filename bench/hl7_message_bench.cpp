// deps: qv_hl7
// Parsing, reading and writing HL7 v2 messages: a generated 5 MB ORU^R01 of
// 10,000 OBX segments and the real test-data messages. Beside them, the time
// Debian's python3-hl7 takes to parse the same 5 MB message, measured in the
// same run (hl7.parse only, timed inside the interpreter).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "hl7/hl7_message.h"
#include "hl7_walk.h"

namespace {

namespace fs = std::filesystem;
using qv::MakeRef;
using qv::Ref;
using qv::THL7_Message;

// An ORU^R01 of that many OBX segments (10,000 make about 5 MB).
std::string OruOf(int obx) {
    std::string t;
    // An estimate of 520 bytes for a segment, to spare regrowing the string: 10,000 segments
    // reserve 5,201,024 bytes. A longer text would still be built correctly.
    t.reserve(static_cast<size_t>(obx) * 520 + 1024);
    // These three segments come before the OBX ones, so OruOf(10000) has 10,003 segments, the
    // number the Python script below asserts.
    t += "MSH|^~\\&|LAB^1.2.3.4^ISO|HOSP^1.2.3.5^ISO|EHR|HOSP|20240101120000||ORU^R01^ORU_R01|MSG00001|P|2.5.1\r";
    t += "PID|1||123456^^^HOSP^MR~987654^^^NATION^NI||Doe^Jane^Q^^Dr||19700101|F|||1 Main St^^Town^ST^12345\r";
    t += "OBR|1|ORD1^EHR|FIL1^LAB|24331-1^Lipid panel^LN|||20240101110000|||||||||1234^Smith^John^^^Dr^MD\r";
    for (int i = 1; i <= obx; ++i) {
      const std::string n = std::to_string(i);
      // Values vary with i so that segments differ: i = 12 gives the code 10012-2 and the sub-id
      // 12 % 7 + 1 = 6. The text also holds escapes, repetitions and subcomponents, so parsing and
      // walking meet all of these separators.
      t += "OBX|" + n + "|ST|" + std::to_string(10000 + i) + "-" + std::to_string(i % 10) +
           "^Observation number " + n + " of the panel^LN^LOC" + n + "^Local name " + n + "^L|" +
           std::to_string(i % 7 + 1) + "|Result value " + n +
           " with an escaped \\S\\ component and \\T\\ subcomponent separator, reported as measured|"
           "mg/dL^milligram per deciliter^UCUM|70-99|N~H|||F|||20240101120000|LAB&Central laboratory&L|"
           "1234^Smith^John^^^Dr^MD~5678^Jones^Ann^^^Dr^MD|||20240101115900||||Central laboratory^L^^^^"
           "CLIA&2.16.840.1.113883.4.7&ISO^XX^^^01D0000000|100 Lab Way^^Town^ST^12345^USA^B|"
           "Specimen received in good condition; no interference noted\r";
    }
    return t;
}

// Built on the first call and shared from then on; callers fetch it before their loops so that
// generation isn't timed.
const std::string& LargeOru() {
  static const std::string text = OruOf(10000);
  return text;
}

// About 1, 5 and 25 MB, by the benchmark's argument in MB.
const std::string& OruOfMB(int64_t mb) {
  // All three texts are built on the first call, whichever size is asked for, and stay in memory
  // until exit. An argument other than 1 or 5 gets the largest.
  static const std::string one = OruOf(2000), five = OruOf(10000), twentyFive = OruOf(50000);
  return mb == 1 ? one : mb == 5 ? five : twentyFive;
}

// The environment variable wins. Otherwise the directory is found from this source file's path as
// given to the compiler, two levels up and then down into the tests, so a binary run away from its
// source tree needs the variable.
fs::path TestDataDir() {
  if (const char* env = std::getenv("QV_TESTDATA_DIR")) return fs::path(env) / "hl7";
  return fs::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "hl7";
}

const std::vector<std::string>& TestMessages() {
  static const std::vector<std::string> messages = [] {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing directory gives an empty list instead of an exception, and
    // BM_ParseTestData then reports it. Entries are not filtered by name.
    for (const auto& e : fs::directory_iterator(TestDataDir(), ec)) {
      // Binary mode keeps the bytes as they are, including the carriage returns that end segments.
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out.push_back(ss.str());
    }
    return out;
  }();
  return messages;
}

size_t TotalSize(const std::vector<std::string>& v) {
  size_t n = 0;
  for (const auto& s : v) n += s.size();
  return n;
}

size_t WalkEveryField(THL7_Message& m) { return qv::bench::WalkEveryValue(m); }

// Parses the test messages ahead of timing, for the benchmarks that measure just walking or
// writing.
std::vector<Ref<THL7_Message>> ParsedTestMessages() {
  std::vector<Ref<THL7_Message>> parsed;
  for (const auto& text : TestMessages()) {
    parsed.push_back(MakeRef<THL7_Message>());
    parsed.back()->SetMessageString(text);
  }
  return parsed;
}

void BM_Parse5MB(benchmark::State& state) {
  const std::string& text = LargeOru();
  for (auto _ : state) {
    // A new message for each round, so each parse starts from nothing; releasing the message is
    // part of the measured time.
    Ref<THL7_Message> m = MakeRef<THL7_Message>();
    m->SetMessageString(text);
    benchmark::DoNotOptimize(m->GetSegmentCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // Millions of bytes, not units of 1,048,576.
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_Parse5MB)->Unit(benchmark::kMillisecond);

void BM_WalkEveryField5MB(benchmark::State& state) {
  const std::string& text = LargeOru();
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  // Parsed once, outside the loop: the rounds walk the same message again.
  m->SetMessageString(text);
  for (auto _ : state) benchmark::DoNotOptimize(WalkEveryField(*m));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WalkEveryField5MB)->Unit(benchmark::kMillisecond);

void BM_Write5MB(benchmark::State& state) {
  const std::string& text = LargeOru();
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString(text);
  size_t written = 0;
  for (auto _ : state) {
    std::string out = m->GetMessageString();
    written = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // Compares lengths, not contents: a cheap check that the message wrote back as much text as it
  // was given.
  if (written != text.size()) state.SkipWithError("the written text differs in size");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_Write5MB)->Unit(benchmark::kMillisecond);

// Cost against size: 1, 5 and 25 MB.
void BM_ParseSized(benchmark::State& state) {
  // The bytes per second should stay about level over the three sizes if the cost grows in line
  // with the text; a falling rate shows it growing faster.
  const std::string& text = OruOfMB(state.range(0));
  for (auto _ : state) {
    Ref<THL7_Message> m = MakeRef<THL7_Message>();
    m->SetMessageString(text);
    benchmark::DoNotOptimize(m->GetSegmentCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSized)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);

// What the other parsers are compared on: parse, then write the text.
void BM_ParseAndWriteSized(benchmark::State& state) {
  const std::string& text = OruOfMB(state.range(0));
  for (auto _ : state) {
    Ref<THL7_Message> m = MakeRef<THL7_Message>();
    m->SetMessageString(text);
    std::string out = m->GetMessageString();
    benchmark::DoNotOptimize(out.data());
  }
  // The text is counted once for each round, though it is both parsed and written, so the rate is
  // that of the whole trip.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndWriteSized)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_WalkEveryFieldSized(benchmark::State& state) {
  const std::string& text = OruOfMB(state.range(0));
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString(text);
  for (auto _ : state) benchmark::DoNotOptimize(WalkEveryField(*m));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WalkEveryFieldSized)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_ParseTestData(benchmark::State& state) {
  const auto& messages = TestMessages();
  // After SkipWithError the loop below runs no rounds, so an absent data directory shows as an
  // error and not as a very fast result.
  if (messages.empty()) state.SkipWithError("no test data found");
  // One round parses the whole set, so the reported time is for all the messages together; the
  // messages counter gives the number to divide by.
  for (auto _ : state)
    for (const auto& text : messages) {
      Ref<THL7_Message> m = MakeRef<THL7_Message>();
      m->SetMessageString(text);
      benchmark::DoNotOptimize(m->GetSegmentCount());
    }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalSize(messages)));
  state.counters["messages"] = static_cast<double>(messages.size());
}
BENCHMARK(BM_ParseTestData);

void BM_WalkEveryFieldTestData(benchmark::State& state) {
  std::vector<Ref<THL7_Message>> parsed = ParsedTestMessages();
  for (auto _ : state)
    for (auto& m : parsed) benchmark::DoNotOptimize(WalkEveryField(*m));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalSize(TestMessages())));
}
BENCHMARK(BM_WalkEveryFieldTestData);

void BM_WriteTestData(benchmark::State& state) {
  std::vector<Ref<THL7_Message>> parsed = ParsedTestMessages();
  size_t bytes = 0;
  for (auto _ : state)
    for (auto& m : parsed) {
      std::string out = m->GetMessageString();
      // Summed over all rounds, so the total below is not multiplied by the iteration count as it
      // is in the other benchmarks.
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteTestData);

// python3-hl7 on the same 5 MB text: the parse alone, timed in Python.
void BM_Python3Hl7Parse5MB(benchmark::State& state) {
  const std::string& text = LargeOru();
  // mkstemp writes the chosen name over the X's, so this must be a writable array; afterwards it
  // holds the path passed to Python.
  char path[] = "/tmp/qv_hl7_bench_XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("cannot write the temporary message");
    return;
  }
  ::close(fd);
  // Only hl7.parse lies between the two clock readings, which leaves out interpreter start, import
  // and file reading. The latin-1 encoding accepts any byte, and newline='' stops Python from
  // turning the carriage returns between segments into line feeds. The seconds taken are printed
  // for the parent to read.
  const std::string script =
      "import hl7, sys, time\n"
      "d = open(sys.argv[1], encoding='latin-1', newline='').read()\n"
      "t = time.perf_counter(); m = hl7.parse(d); t = time.perf_counter() - t\n"
      "assert len(m) == 10003, len(m)\n"
      "print(t)\n";
  for (auto _ : state) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) break;
    const pid_t pid = ::fork();
    // The child sends its standard output into the pipe and becomes Python. If that fails, _exit
    // ends it with 127 without running the exit handlers inherited from the benchmark process.
    if (pid == 0) {
      ::dup2(pipefd[1], 1);
      ::close(pipefd[0]);
      ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), path, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipefd[1]);
    std::string out;
    char buf[256];
    // Reads until end of file, which comes when no write end is left open; this is why the parent
    // closes its own copy first. Waiting for the child comes after, so it can't be stuck on a full
    // pipe.
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
      state.SkipWithError("python3 -c with python3-hl7 failed");
      break;
    }
    // The printed value is in seconds, the unit SetIterationTime takes, and stod stops at the line
    // feed after it. The time counts because the benchmark is registered with UseManualTime.
    state.SetIterationTime(std::stod(out));
  }
  ::unlink(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Each round starts an interpreter, so the count is fixed at three instead of being left to the
// library to choose.
BENCHMARK(BM_Python3Hl7Parse5MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
