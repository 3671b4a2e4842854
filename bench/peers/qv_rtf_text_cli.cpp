// The library's side of the whole-process comparison with "unrtf --text"
// (bench/rtf2qv_bench.cpp): the RTF file converted to text on standard output.
//   qv_rtf_text_cli FILE.rtf
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "report/rtf2qv.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_rtf_text_cli FILE.rtf\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qv_rtf_text_cli: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const std::string text = qv::RTFToText(rtf, false);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_rtf_text_cli: %s\n", e.what());
    return 1;
  }
  return 0;
}
