// Small tables built in the tests, and the scanner and parser classes that
// run them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "parser/ss_exception.h"
#include "parser/ss_lex.h"
#include "parser/ss_yacc.h"
#include "scanner_builder.h"
#include "table_writer.h"

namespace qv::test {

class TTestLex : public SSLex {
 public:
  using SSLex::SSLex;
  // Every number gets a name, so a test can invent tokens freely.
  std::string TokenName(int32_t token) override { return token == -1 ? "eof" : "T" + std::to_string(token); }
};

// Reduces every production to a tree element and records the production.
class TTestYacc : public SSYacc {
 public:
  using SSYacc::SSYacc;
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override {
    reductions.push_back(production);
    // Called after the production is recorded and before its element is made; may be left empty.
    if (onReduce) onReduce(production, length);
    return CreateTreeElement();
  }
  // Keeps the text of each lexeme it is asked about and answers 0 for all of them.
  int32_t CheckLexeme(SSLexLexeme& l) override {
    checked.push_back(l.Text());
    return 0;
  }
  std::vector<int32_t> reductions;
  std::vector<std::string> checked;
  std::function<void(int32_t, int32_t)> onReduce;
};

inline std::unique_ptr<SSLexTable> LexTableOf(const std::vector<TLexList>& modes) {
  auto t = std::make_unique<SSLexTable>();
  // A failed load marks the test as failed but does not stop it; the table is returned all the
  // same.
  EXPECT_TRUE(t->Load(WriteScannerTable(modes)));
  return t;
}

// One mode per rule list.
inline std::unique_ptr<SSLexTable> LexTableOf(const std::vector<std::vector<TScanRule>>& modes) {
  std::vector<TLexList> lists;
  // The position of a list is its mode number, so a rule that pushes mode 1 means the second list.
  for (const auto& m : modes) lists.push_back(BuildScannerMode(m));
  return LexTableOf(lists);
}

inline std::unique_ptr<SSYaccTable> YaccTableOf(const std::string& bytes) {
  auto t = std::make_unique<SSYaccTable>();
  EXPECT_EQ(t->Load(bytes), SSYaccTable::TLoad::Ok);
  return t;
}

struct TLexed {
  int32_t token;
  std::string text;
  int32_t line, offset;
  // Lets tests compare whole vectors of tokens at once, position included.
  bool operator==(const TLexed&) const = default;
};

// Makes a failed comparison print tokens readably.
inline std::ostream& operator<<(std::ostream& o, const TLexed& l) {
  return o << "{" << l.token << ", \"" << l.text << "\", " << l.line << ", " << l.offset << "}";
}

inline std::vector<TLexed> LexAll(SSLex& lex) {
  // Texts are copied, so the result stays valid after the scanner and its input are gone.
  std::vector<TLexed> r;
  while (SSLexLexemeRef l = lex.NextLexeme()) r.push_back({l->Token(), l->Text(), l->Line(), l->Offset()});
  return r;
}

// The process number keeps test programs running side by side apart. Within one process the same
// name overwrites the file, and the caller removes it.
inline std::filesystem::path TempFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("qv_parser_" + std::to_string(::getpid()) + "_" + name);
  // Binary mode keeps CR and LF as given, and the temporary stream closes at the end of the
  // statement, so the bytes are written before the path is returned.
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

// The code of the SSException the call raises, -1 when it raises nothing.
template <class F>
int32_t CodeOf(F&& f, std::string* message = nullptr) {
  // Only SSException is turned into a code; other exceptions pass through. The message is set only
  // when one was caught.
  try {
    f();
  } catch (const SSException& e) {
    if (message) *message = e.what();
    return e.ErrorCode();
  }
  return -1;
}

}  // namespace qv::test
