#include "util/delimited_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "util/string_utils.h"

namespace qv {
namespace {

using TFields = std::vector<std::string>;

TFields Split(std::string_view Line, char Sep = ',', char Quote = '"') {
  TFields F;
  SplitDelimitedLine(Line, F, Sep, Quote);
  return F;
}

TEST(SplitDelimitedLine, Table) {
  const std::vector<std::pair<std::string, TFields>> Cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"a,,c", {"a", "", "c"}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {",a", {"", "a"}},
      {"", {}},
      {"a", {"a"}},
      {R"("x, ""y""",x)", {R"(x, "y")", "x"}},
      {R"(a,"open)", {"a"}},
      {R"(a,"")", {"a", ""}},
      {R"("",b)", {"", "b"}},
      {R"("q",u,"o")", {"q", "u", "o"}},
      {R"(a,"b""")", {"a", "b\""}},
      {R"("ab"x,y)", {}},  // text after a closing quote swallows the rest of the line
  };
  for (const auto& [Line, Want] : Cases) EXPECT_EQ(Split(Line), Want) << Line;
  EXPECT_EQ(Split("a;'b;c';d", ';', '\''), (TFields{"a", "b;c", "d"}));
  TFields Kept = {"old"};
  SplitDelimitedLine("n", Kept, ',', '"');
  EXPECT_EQ(Kept, (TFields{"old", "n"}));
}

TEST(SparseStringList, ReadsAndWritesPastItsEnd) {
  TSparseStringList L;
  EXPECT_EQ(L.GetItem(0), "");
  L.SetItem(3, "x");
  EXPECT_EQ(L.GetStrings(), (TFields{"", "", "", "x"}));
  L.SetItem(1, "y");
  EXPECT_EQ(L.GetCount(), 4);
  EXPECT_EQ(L.GetItem(1), "y");
  EXPECT_EQ(L.GetItem(9), "");
  EXPECT_EQ(L.GetItem(-1), "");
  L.Add("z");
  EXPECT_EQ(L.GetItem(4), "z");
  L.Clear();
  EXPECT_EQ(L.GetCount(), 0);
}

class CsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("qv_csv_" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string Write(const std::string& Text) {
    const std::string F = (Dir / "f.csv").string();
    StringToFile(F, Text);
    return F;
  }
  std::filesystem::path Dir;
};

TEST_F(CsFile, NewFileHasOnlyTheHeaderLine) {
  TcsFile F;
  EXPECT_EQ(F.GetLines().size(), 1u);
  EXPECT_EQ(F.GetRowCount(), 0);
  EXPECT_EQ(F.GetRow(), -1);
  TcsFile NoHeader(false, ',', '"');
  EXPECT_EQ(NoHeader.GetLines().size(), 0u);
  EXPECT_EQ(NoHeader.GetRowCount(), 0);
}

TEST_F(CsFile, ReadsHeaderAndRows) {
  TcsFile F;
  F.LoadFromFile(Write("Name,Code\r\nalpha,1\nbeta,\"2,3\"\r"));
  EXPECT_EQ(F.GetHeader(), (TFields{"Name", "Code"}));
  EXPECT_EQ(F.GetRowCount(), 2);
  F.SetRow(1);
  EXPECT_EQ(F.GetField(0), "beta");
  EXPECT_EQ(F.GetField(1), "2,3");
  EXPECT_EQ(F.GetField(5), "");
  F.SetRow(0);
  EXPECT_EQ(F.GetField(0), "alpha");
  EXPECT_EQ(F.GetFields().GetCount(), 2);
  EXPECT_THROW(F.SetRow(2), std::out_of_range);
  EXPECT_EQ(F.GetRow(), 0);  // a bad row leaves the current one
  EXPECT_EQ(F.GetField(0), "alpha");
}

TEST_F(CsFile, WithoutHeaderEveryLineIsARow) {
  TcsFile F(false, ';', '\'');
  F.LoadFromFile(Write("a;'b;c'\n\nd;"));
  EXPECT_EQ(F.GetRowCount(), 3);
  F.SetRow(0);
  EXPECT_EQ(F.GetField(1), "b;c");
  F.SetRow(1);
  EXPECT_EQ(F.GetFields().GetCount(), 0);
  F.SetRow(2);
  EXPECT_EQ(F.GetFields().GetStrings(), (TFields{"d", ""}));
  EXPECT_THROW(F.SetRow(-1), std::out_of_range);
}

TEST_F(CsFile, ReadsEightBitTextAsWindows1252) {
  TcsFile F;
  F.LoadFromFile(Write("\xEF\xBB\xBFName\nRen\xE9,Caf\xC3\xA9\n"));
  EXPECT_EQ(F.GetHeader(), (TFields{"Name"}));
  F.SetRow(0);
  EXPECT_EQ(F.GetField(0), "Ren\xC3\xA9");
  EXPECT_EQ(F.GetField(1), "Caf\xC3\xA9");
  EXPECT_THROW(F.LoadFromFile((Dir / "missing.csv").string()), std::runtime_error);
}

}  // namespace
}  // namespace qv
