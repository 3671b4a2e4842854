// The library's side of the PIT comparison of bench/peers/run_peers.sh:
//   qv_pit_cli write FILE   writes the benchmark's batch of 500 ORU^R01
//   qv_pit_cli pit FILE     the PIT report text of the file's batch (the peer
//                           parses the same batch and visits every OBX)
// It prints a count so that the work cannot be skipped.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "../pit_batch.h"
#include "processing/hl72pit.h"
#include "util/string_utils.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "pit") != 0)) {
    std::fprintf(stderr, "usage: qv_pit_cli write|pit FILE\n");
    return 2;
  }
  if (std::strcmp(argv[1], "write") == 0) {
    std::ofstream(argv[2], std::ios::binary) << qv::bench::PITBatch();
    return 0;
  }
  std::string pit, file;
  qv::CreatePITConverter("Central Lab", -1)->ConvertToPIT(qv::FileToString(argv[2]), "S01", pit, false, file);
  std::printf("%zu\n", pit.size());
  return 0;
}
