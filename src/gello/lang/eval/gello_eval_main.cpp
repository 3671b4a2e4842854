// gello-eval: runs a GELLO rule in a new GELLO parser and prints the results
// text (exit 0), or the error with its line and column (exit 1). The rule is
// the argument, the file of -f, or standard input for "-"; --hl7 gives the
// run the HL7 v2 message in a file as its data. A wrong command line exits 2.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "gello/lang/gello_parser.h"
#include "parser/ss_exception.h"
#include "util/module_version.h"
#include "util/string_utils.h"

namespace {

constexpr const char* kUsage =
    "usage: gello-eval [--hl7 FILE] RULE\n"
    "       gello-eval [--hl7 FILE] -f FILE\n"
    "       gello-eval [--hl7 FILE] -\n"
    "Runs a GELLO rule and prints its variables and result.\n"
    "  RULE        the rule's text (after \"--\" it may begin with \"-\")\n"
    "  -f FILE     reads the rule from FILE\n"
    "  -           reads the rule from standard input\n"
    "  --hl7 FILE  runs the rule over the HL7 v2 message in FILE\n"
    "  --help      prints this text\n"
    "  --version   prints the version\n"
    "Exit status: 0 when the rule ran, 1 when it does not compile or fails to run,\n"
    "2 for a wrong command line or a file that cannot be read.\n";

// A wrong command line or a file it names that cannot be read.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "gello-eval: %s\nTry 'gello-eval --help'.\n", message.c_str());
  return 2;
}

// A regular file's bytes, or the reason it has none.
std::optional<std::string> ReadFile(const std::string& name, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) {
    why = name + ": is a folder";
    return std::nullopt;
  }
  try {
    return qv::FileToString(name);
  } catch (const std::exception& e) {
    why = e.what();  // it names the file
    return std::nullopt;
  }
}

// The 1-based line and column just past the text's last character: where a
// rule that ends too early is faulted.
void EndOf(const std::string& text, int32_t& line, int32_t& column) {
  line = 1;
  column = 1;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      column = 1;
    } else if (c != '\r') {
      ++column;
    }
  }
}

// The scanner names the place of an invalid token in its message only.
bool InvalidTokenPlace(const std::exception& e, int32_t& line, int32_t& offset) {
  const auto* ss = dynamic_cast<const qv::SSException*>(&e);
  if (!ss || ss->ErrorCode() != qv::kSSErrInvalidToken) return false;
  std::string format = qv::SSErrorFormat(qv::kSSErrInvalidToken);
  format.erase(format.rfind("%s"));  // the token's text may hold anything
  long l = 0, o = 0;
  if (std::sscanf(e.what(), format.c_str(), &l, &o) != 2) return false;
  line = static_cast<int32_t>(l);
  offset = static_cast<int32_t>(o);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> text;
  std::string hl7File, ruleFile;
  bool fromStdin = false, options = true;
  int rules = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options && a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (options && a == "--version") {
      std::printf("gello-eval %s\n", qv::BuildVersionText().c_str());
      return 0;
    }
    if (options && (a == "--hl7" || a == "-f")) {
      if (i + 1 >= argc) return UsageError(a + " needs a file name");
      (a == "-f" ? ruleFile : hl7File) = argv[++i];
      if (a == "-f") ++rules;
    } else if (options && a == "--") {
      options = false;
    } else if (options && a == "-") {
      fromStdin = true;
      ++rules;
    } else if (options && a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else {
      text = a;
      ++rules;
    }
  }
  if (rules == 0) return UsageError("no rule given");
  if (rules > 1) return UsageError("more than one rule given");

  std::string why;
  if (!ruleFile.empty()) {
    text = ReadFile(ruleFile, why);
    if (!text) return UsageError(why);
  } else if (fromStdin) {
    text = std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::string data;
  if (!hl7File.empty()) {
    std::optional<std::string> message = ReadFile(hl7File, why);
    if (!message) return UsageError(why);
    data = std::move(*message);
  }

  qv::Ref<qv::TGelloParser> parser = qv::NewGelloParserObject();
  int32_t line = 0, offset = 0;
  bool placed = false;
  parser->SetOnParseError([&](const std::string&, int32_t l, int32_t, int32_t o) {
    if (placed) return;  // the first report names the place of the fault
    line = l;
    offset = o;
    placed = true;
  });
  try {
    qv::Ref<qv::IGello> environment;
    qv::Ref<qv::IOCLAny> result;
    parser->Execute(data, *text, environment, result);
    std::printf("%s\n", environment->GetResultsText().c_str());
    return 0;
  } catch (const std::exception& e) {
    if (!placed) placed = InvalidTokenPlace(e, line, offset);
    if (!placed) {
      std::fprintf(stderr, "Error: %s\n", e.what());
      return 1;
    }
    int32_t column = 0;
    if (line < 1) {
      EndOf(*text, line, column);  // the end of the text (no lexeme has a place there)
    } else {
      // The scanner counts columns from 0 on the first line and from 1 below it.
      column = line == 1 ? offset + 1 : offset;
    }
    std::fprintf(stderr, "Error at line %d, column %d: %s\n", static_cast<int>(line), static_cast<int>(column),
                 e.what());
    return 1;
  }
}
