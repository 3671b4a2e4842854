// Replays the fuzz target's seeds and every input it once failed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "adl/fuzz/adl_fuzz_input.h"

namespace qv {
namespace {

// Feeds the raw bytes of each regular file directly inside the two folders to the fuzz entry
// point; an exception that escapes fails the test. A missing folder is skipped, so the floor of
// four files catches a run that found nothing.
TEST(ADLFuzzRegression, KeptInputsEndInAnArchetypeOrAnError) {
  int replayed = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const std::filesystem::path dir = std::filesystem::path(QV_SOURCE_DIR) / "tests/adl/fuzz" / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      fuzz::RunADLInput(s.str());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 4);
}

}  // namespace
}  // namespace qv
