// gello-eval TEXT [--hl7 FILE]: runs TEXT in a new GELLO parser and prints
// the results text (exit 0), or the error with its line and offset (exit 1).
// --hl7 gives the run the HL7 v2 message in FILE as its data.
#include <cstdio>
#include <exception>
#include <string>

#include "gello/lang/gello_parser.h"
#include "util/string_utils.h"

int main(int argc, char** argv) {
  std::string text, hl7File;
  bool haveText = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--hl7" && i + 1 < argc) {
      hl7File = argv[++i];
    } else if (!haveText) {
      text = a;
      haveText = true;
    } else {
      haveText = false;
      break;
    }
  }
  if (!haveText) {
    std::fprintf(stderr, "usage: gello-eval TEXT [--hl7 FILE]\n");
    return 2;
  }
  std::string data;
  if (!hl7File.empty()) {
    try {
      data = qv::FileToString(hl7File);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", hl7File.c_str(), e.what());
      return 1;
    }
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
    parser->Execute(data, text, environment, result);
    std::printf("%s\n", environment->GetResultsText().c_str());
    return 0;
  } catch (const std::exception& e) {
    if (placed)
      std::fprintf(stderr, "Error at line %d, offset %d: %s\n", static_cast<int>(line), static_cast<int>(offset),
                   e.what());
    else
      std::fprintf(stderr, "Error: %s\n", e.what());
    return 1;
  }
}
