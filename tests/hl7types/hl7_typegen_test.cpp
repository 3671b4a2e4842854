// The tables are the one place a field is written: a field added to a
// scratch copy of the real tables reaches the interface, the copy routine,
// the class and its published properties.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the newlines as they are on disk. A file that cannot be opened reads as an
// empty string, which SetUp turns into a failure for the two tables.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs the generator with an argument list; answers its exit status.
int Generate(const std::vector<std::string>& args) {
  // execv wants an array of writable char pointers that ends with a null pointer. The arguments
  // are const, so they are copied first, and the copy must not change once its pointers have been
  // taken.
  std::vector<char*> argv;
  std::string tool = QV_HL7TYPEGEN;
  argv.push_back(tool.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(tool.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the forked copy of the test program without
    // running its exit handlers or flushing its buffers a second time.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A generator that died from a signal answers -1, so a crash cannot pass for the status 1 of a
  // refused table.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text of a block: from the line that starts with Start to the next
// line that starts with End.
std::string Section(const std::string& text, const std::string& start, const std::string& end) {
  // This is a plain text search for the first match, so callers end a name with a space, bracket
  // or newline: "class INTE " cannot match a longer class name.
  const auto b = text.find(start);
  if (b == std::string::npos) return {};
  // The search for the end begins behind the start text. That lets "// ---- " close a block whose
  // own heading begins with the same characters; with no end found, the block runs to the end of
  // the text.
  const auto e = text.find(end, b + start.size());
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// Puts a row on its own line below the first line that contains the given text, in a copy of the
// table. The expectation records a missing anchor but does not stop the test.
std::string Insert(std::string table, const std::string& after, const std::string& row) {
  const auto at = table.find(after);
  EXPECT_NE(at, std::string::npos) << after;
  table.insert(table.find('\n', at) + 1, row + "\n");
  return table;
}

// Holds both real tables as text in memory. A test edits types or segments first and then calls
// Run, so the tables in the source tree are only read.
class HL7TypeGen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("qv_typegen_" + std::to_string(getpid()));
    fs::create_directories(dir);
    types = ReadFile(fs::path(QV_SOURCE_DIR) / "src/hl7types/hl7_datatypes.table");
    segments = ReadFile(fs::path(QV_SOURCE_DIR) / "src/hl7types/hl7_segments.table");
    ASSERT_FALSE(types.empty());
    ASSERT_FALSE(segments.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the edited tables and runs the generator three times: core reads both tables and fills
  // the directory, while classes takes one table and names its header and source. A failed ASSERT
  // here leaves Run, not the test that called it.
  void Run() {
    WriteFile(dir / "t.table", types);
    WriteFile(dir / "s.table", segments);
    ASSERT_EQ(Generate({"core", (dir / "t.table").string(), (dir / "s.table").string(), dir.string()}), 0);
    ASSERT_EQ(Generate({"classes", (dir / "t.table").string(), (dir / "tc.h").string(), (dir / "tc.cpp").string()}), 0);
    ASSERT_EQ(Generate({"classes", (dir / "s.table").string(), (dir / "sc.h").string(), (dir / "sc.cpp").string()}), 0);
  }
  std::string Out(const char* name) { return ReadFile(dir / name); }

  fs::path dir;
  std::string types, segments;
};

TEST_F(HL7TypeGen, AFieldAddedToASegmentReachesEveryOutput) {
  // The new row lands inside the NTE block because its anchor is a field of that segment. Its
  // number 4 must come back twice: as the comment on the getter and as the argument of
  // GetFieldValue.
  segments = Insert(segments, "  field Source_of_Comment 2", "  field Scratch_Field 4");
  Run();
  const std::string iface = Section(Out("hl7_segments.h"), "class INTE ", "\n};");
  EXPECT_NE(iface.find("virtual std::string GetScratch_Field() = 0;  // 4"), std::string::npos) << iface;
  EXPECT_NE(iface.find("virtual void SetScratch_Field(const std::string& Value) = 0;"), std::string::npos);
  const std::string copy = Section(Out("hl7_segment_copies.cpp"), "void CopyNTE(", "\n}");
  EXPECT_NE(copy.find("Dest->SetScratch_Field(Source->GetScratch_Field());"), std::string::npos) << copy;
  const std::string header = Section(Out("sc.h"), "class THL7NTE ", "\n};");
  EXPECT_NE(header.find("std::string GetScratch_Field() override;"), std::string::npos) << header;
  const std::string source = Section(Out("sc.cpp"), "// ---- THL7NTE", "// ---- ");
  EXPECT_NE(source.find("THL7NTE::GetScratch_Field() { return GetFieldValue(4); }"), std::string::npos) << source;
  EXPECT_NE(source.find(".Str(\"Scratch_Field\""), std::string::npos);
}

TEST_F(HL7TypeGen, AComponentAddedToADataTypeReachesEveryOutput) {
  // A child row names an interface instead of holding text. From IHL7CE the generator must derive
  // the Ref type of the getter, the member of class THL7CE and the part created at position 4.
  types = Insert(types, "  str UniversalIDType 3", "  child Scratch_Part 4 IHL7CE");
  Run();
  const std::string iface = Section(Out("hl7_datatypes.h"), "class IHL7HD ", "\n};");
  EXPECT_NE(iface.find("virtual Ref<IHL7CE> GetScratch_Part() = 0;"), std::string::npos) << iface;
  const std::string copy = Section(Out("hl7_datatype_copies.cpp"), "void CopyHD(", "\n}");
  EXPECT_NE(copy.find("Dest->SetScratch_Part(Source->GetScratch_Part());"), std::string::npos) << copy;
  // A child component needs a second line in the copy routine, the one that clears it when there
  // is no source.
  EXPECT_NE(copy.find("Dest->SetScratch_Part(nullptr);"), std::string::npos) << "HD copies from nothing clear";
  const std::string header = Section(Out("tc.h"), "class THL7HD ", "\n};");
  EXPECT_NE(header.find("Ref<IHL7CE> GetScratch_Part() override;"), std::string::npos) << header;
  EXPECT_NE(header.find("THL7CE* FScratch_Part"), std::string::npos);
  // The newline in the start text pins the heading to THL7HD itself, not to a class whose name
  // begins the same way.
  const std::string source = Section(Out("tc.cpp"), "// ---- THL7HD\n", "// ---- ");
  EXPECT_NE(source.find("FScratch_Part = AddPart(new THL7CE(RootSegment), 4);"), std::string::npos) << source;
  EXPECT_NE(source.find(".Object(\"Scratch_Part\""), std::string::npos);
}

TEST_F(HL7TypeGen, AFieldTheTableMarksUncopiedStaysOutOfTheCopy) {
  segments = Insert(segments, "  field Source_of_Comment 2", "  field Scratch_Field 4 nocopy");
  Run();
  // This check shows that the row was read, so its absence from the copy routine comes from the
  // nocopy mark and not from a lost field.
  EXPECT_NE(Out("hl7_segments.h").find("GetScratch_Field() = 0;"), std::string::npos);
  EXPECT_EQ(Section(Out("hl7_segment_copies.cpp"), "void CopyNTE(", "\n}").find("Scratch_Field"), std::string::npos);
}

TEST_F(HL7TypeGen, ABadRowIsRefusedWithItsLine) {
  // The word after the number is one the generator does not know; nocopy in the same place is
  // accepted by the test above.
  segments = Insert(segments, "  field Source_of_Comment 2", "  field Scratch_Field 4 sometimes");
  WriteFile(dir / "t.table", types);
  WriteFile(dir / "s.table", segments);
  // Run is not used here because it asserts status 0. Exactly 1 is expected, which differs from
  // the 127 of a failed start and the -1 of a crash.
  EXPECT_EQ(Generate({"core", (dir / "t.table").string(), (dir / "s.table").string(), dir.string()}), 1);
}

}  // namespace

namespace {

TEST_F(HL7TypeGen, ARegisterGroupRegistersItsClassesTogether) {
  // The row gives the group's name, the class after unless, and then the members without their
  // THL7 prefix. ZZ2 is listed before ZZ1 on purpose, so that the order check below can tell table
  // order from sorted order.
  segments += "\nregister Scratch unless THL7ZZ9 ZZ2 ZZ1\n";
  Run();
  const std::string source = Out("sc.cpp");
  const std::string group = Section(source, "const bool registeredScratch", "}), true);");
  EXPECT_NE(group.find("RegisterClassGroup(\"THL7ZZ9\""), std::string::npos) << group;
  EXPECT_LT(group.find("{\"THL7ZZ2\""), group.find("{\"THL7ZZ1\"")) << group;
  // Grouped classes do not register one by one as well.
  EXPECT_EQ(source.find("registeredTHL7ZZ1 ="), std::string::npos);
  // ZZ3 is not in the group and so keeps its own registration.
  EXPECT_NE(source.find("registeredTHL7ZZ3 ="), std::string::npos);
}

TEST_F(HL7TypeGen, ARegisterGroupNamingNoClassIsRefused) {
  // ZZ1 exists and QQ9 does not, so a single unknown member is enough to refuse the table.
  segments += "\nregister Scratch ZZ1 QQ9\n";
  WriteFile(dir / "s.table", segments);
  EXPECT_EQ(Generate({"classes", (dir / "s.table").string(), (dir / "sc.h").string(), (dir / "sc.cpp").string()}), 1);
}

}  // namespace
