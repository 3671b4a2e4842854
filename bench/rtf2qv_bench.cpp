// deps: qv_report
// A letter of about a megabyte (letterhead, rule, address, salutation,
// paragraphs with bold and escapes, and a past-history and a medications
// table every few paragraphs) converted to HL7 formatted text, beside
// "unrtf --text" on the same file in the same run: in process ours alone
// (unrtf has no library), and process with process, unrtf against a small
// program of ours (bench/peers/qv_rtf_text_cli.cpp), start-up included.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>

#include "report/rtf2qv.h"

extern char** environ;

namespace {

std::string Row(const std::string& a, const std::string& b, const std::string& c) {
  return "\\trowd\\cellx2500\\cellx5000\\cellx8000\\pard\\intbl " + a + "\\cell " + b + "\\cell " + c + "\\cell\\row\r\n";
}

const std::string& Letter() {
  static const std::string rtf = [] {
    std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\info{\\title Referral}{\\author Dr Who}}"
                    "\\pard\\qc{\\b Bayside Medical Clinic}\\par 1 Beach Road, Hobart\\par\\ql ______________\\par "
                    "Dr J Smith\\par 12 Main St\\par HOBART TAS 7000\\par\\par Dear Dr Smith,\\par ";
    int n = 0;
    while (s.size() < (1u << 20)) {
      s += "\\pard Thank you for seeing {\\b Mrs Jane Citizen}, born 5 March 1970, who presents with "
           "shortness of breath and a cough for the past three weeks; caf\\'e9 noir\\endash no change.\\par "
           "\\pard\\tx2000\\tx4000 Haemoglobin\\tab 140 g/L\\tab (130 - 180)\\par ";
      if (++n % 4 == 0) {
        s += "\\pard\\par\\b Past History:\\b0\\par " + Row("Date", "Problem", "") +
             Row("5 March 1970", "Asthma", "") + Row("2 June 1980", "Appendicectomy", "") +
             "\\pard\\par\\b Current Medications:\\b0\\par " + Row("Drug", "Dose", "Directions") +
             Row("Panadol tablets", "500 mg", "two tablets four times a day when needed for pain") +
             Row("Ventolin inhaler", "100 mcg", "two puffs as needed") + "\\pard\\par ";
      }
    }
    return s + "Yours sincerely,\\par Dr Who\\par}";
  }();
  return rtf;
}

void BM_RTFToTextLetter1MB(benchmark::State& state) {
  const std::string& rtf = Letter();
  size_t out = 0;
  for (auto _ : state) {
    const std::string text = qv::RTFToText(rtf, false);
    out = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_RTFToTextLetter1MB)->Unit(benchmark::kMillisecond);

// The letter written to a temporary file for the programs to read.
class TLetterFile {
 public:
  TLetterFile() {
    const std::string& rtf = Letter();
    const int fd = ::mkstemp(path_);
    ok_ = fd >= 0 && ::write(fd, rtf.data(), rtf.size()) == static_cast<ssize_t>(rtf.size());
    if (fd >= 0) ::close(fd);
  }
  ~TLetterFile() { ::unlink(path_); }
  bool Ok() const { return ok_; }
  char* Path() { return path_; }

 private:
  char path_[32] = "/tmp/qv_rtf_bench_XXXXXX";
  bool ok_ = false;
};

// The whole program, start-up included, its output thrown away: the seconds
// from the start to the exit, or a negative value when it failed.
double ProcessSeconds(const char* program, char* const* argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (started) ::waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

// unrtf has no library to call: it is compared process with process, with
// a program of ours that converts the same file (qv_rtf_text_cli).
void ProcessLetter(benchmark::State& state, const char* program, const char* option) {
  TLetterFile file;
  if (!file.Ok()) {
    state.SkipWithError("cannot write the temporary letter");
    return;
  }
  std::vector<char*> argv{const_cast<char*>(program)};
  if (option) argv.push_back(const_cast<char*>(option));
  argv.push_back(file.Path());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const double seconds = ProcessSeconds(program, argv.data());
    if (seconds < 0) {
      state.SkipWithError("the program failed (is it built, or installed?)");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Letter().size()));
}

void BM_UnrtfTextLetter1MB(benchmark::State& state) { ProcessLetter(state, "unrtf", "--text"); }
BENCHMARK(BM_UnrtfTextLetter1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RTFToTextProcessLetter1MB(benchmark::State& state) { ProcessLetter(state, QV_PEER_PROGRAM, nullptr); }
BENCHMARK(BM_RTFToTextProcessLetter1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
