// The library's side of the whole-process comparison of the result page with
// python3-hl7 and Jinja2 (bench/peers/run_result_page.sh):
//   qv_result_page_cli write N FILE   writes the ORU^R01 of one OBR and N OBX
//   qv_result_page_cli page FILE      prints the HTML result page of the file
//   qv_result_page_cli pit FILE       prints the PIT text of the file
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "processing/hl72pit.h"
#include "result_page.h"
#include "util/string_utils.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
    std::ofstream(argv[3], std::ios::binary) << qv::bench::ResultMessage(std::atoi(argv[2]));
    return 0;
  }
  if (argc != 3 || (std::strcmp(argv[1], "page") != 0 && std::strcmp(argv[1], "pit") != 0)) {
    std::fprintf(stderr, "usage: qv_result_page_cli write N FILE | page FILE | pit FILE\n");
    return 2;
  }
  const std::string text = qv::FileToString(argv[2]);
  std::string out, file;
  if (std::strcmp(argv[1], "page") == 0) {
    qv::bench::InstallResultSigner();
    out = qv::bench::RenderResultPage(text);
  } else {
    qv::CreatePITConverter("Central Lab", -1)->ConvertToPIT(text, "S01", out, false, file);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
