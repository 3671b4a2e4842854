// Inputs the fuzzer found that once broke a rule of the round trip; each
// must now pass the same checks the fuzzer makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hl7/fuzz/message_roundtrip.h"

namespace qv {
namespace {

// The fuzzer's input form: one byte of options, then the text.
std::string In(char options, std::string_view text) { return std::string(1, options) + std::string(text); }

TEST(HL7FuzzRegression, InputsThatOnceFailed) {
  struct Case {
    const char* what;
    std::string input;  // first byte: options (1 read delimiters, 2 word wrap, 4 raw)
  };
  const std::vector<Case> cases = {
      {"header of only its encoding characters was written unreadable", In(0x02, "FHS|^~\\&|")},
      {"short encoding characters let pruning shift the header", In(0x00, "MSH|&|K&|")},
      {"repeated delimiters let pruning shift the header", In(0x0d, "MSH&&S&&&")},
      {"a line continued after a CR met a pruned component", In(0x00, "MSH|^~\\&|K\r|^~\\&|K\rN\\X4E|1in4\\y\\.")},
      {"a continued line gave a header its delimiters", In(0x69, "MSH|K\rMH|H")},
      {"a later header changed the field separator", In(0x01, "MSH*#!%@*A\nBHS|^\xa7\\&|")},
      {"a continued line met a pruned subcomponent", In(0x02, "MSH|^~\\&|A\nNTE|7|x\nNT\\&|A")},
      {"a continued line met a pruned component", In(0x00, "MSh|\r\\&|K\r\\3nn")},
      {"a continued header field met a pruned component", In(0x01, "MSH|^~\\&|\nUS^^")},
  };
  for (const auto& c : cases) EXPECT_EQ(fuzz::CheckMessage(c.input), "") << c.what;
}

}  // namespace
}  // namespace qv
