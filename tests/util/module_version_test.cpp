/*
 * Checks how executables are recognised and how version numbers are read and printed. Small
 * helpers build headers byte by byte, WriteFixture puts them into the temporary folder, and
 * DetermineExeType or TElfFile reads them back from there. Other tests use real programs, /bin/ls
 * and the test program itself, so they depend on the machine and on the version built into the
 * program. The last test covers TExeStream, reading at offsets in a ten-byte file.
 */
#include "util/module_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// Grows the buffer with zeros when needed, so headers can be written in any order. In big-endian
// form 0xCAFEBABE becomes CA FE BA BE, otherwise BE BA FE CA.
void Put32(Bytes& b, size_t at, uint32_t v, bool bigEndian = false) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}
// Little-endian only; ElfFile writes a big-endian machine number by hand for that reason.
void Put16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// its path is returned. An existing file of the same name is replaced.
std::string WriteFixture(const std::string& name, const Bytes& bytes) {
  auto path = std::filesystem::path(::testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// An MZ header pointing at a PE header with the machine and optional-header
// magic given.
Bytes PEFile(uint16_t machine, uint16_t magic, uint32_t peOffset = 0x80, bool signature = true) {
  Bytes b(0x200, 0);
  b[0] = 'M';
  b[1] = 'Z';
  // Offset 60 of the MZ header holds the position of the PE header.
  Put32(b, 60, peOffset);
  // An offset beyond the 512 bytes stays in the MZ header but gets no PE header behind it; writing
  // one would go outside the buffer. The case with offset 2000 relies on this.
  if (peOffset + 52 <= b.size()) {
    if (signature) {
      b[peOffset] = 'P';
      b[peOffset + 1] = 'E';
    }
    // The machine follows the four signature bytes; the optional header, which starts with its
    // magic, comes after a further 20 bytes of file header.
    Put16(b, peOffset + 4, machine);
    Put16(b, peOffset + 24, magic);
  }
  return b;
}

// Writes the fields in the byte order asked for, the magic included, so the order of the magic's
// bytes tells a reader how to take the rest.
Bytes MachOHeader(uint32_t magic, uint32_t cpu, uint32_t fileType, bool bigEndian) {
  Bytes b(28, 0);
  Put32(b, 0, magic, bigEndian);
  Put32(b, 4, cpu, bigEndian);
  Put32(b, 12, fileType, bigEndian);
  return b;
}

// Fills the identification bytes (class at 4, byte order at 5, OS ABI at 7), then machine at 18
// and version at 20. A version of 0 or a class other than 1 or 2 makes a file that is not
// recognised.
Bytes ElfFile(uint8_t elfClass, uint8_t osabi, uint16_t machine, uint32_t version = 1, bool bigEndian = false) {
  Bytes b(64, 0);
  b[0] = 0x7F;
  b[1] = 'E';
  b[2] = 'L';
  b[3] = 'F';
  b[4] = elfClass;
  b[5] = bigEndian ? 2 : 1;
  b[6] = 1;
  b[7] = osabi;
  Put16(b, 16, 2);
  if (bigEndian) {
    b[18] = static_cast<uint8_t>(machine >> 8);
    b[19] = static_cast<uint8_t>(machine);
  } else {
    Put16(b, 18, machine);
  }
  Put32(b, 20, version, bigEndian);
  return b;
}

TEST(ExeType, RealLinuxExecutable) {
  // Holds on an x86-64 Linux whose ls carries OS ABI byte 0.
  EXPECT_EQ(DetermineExeType("/bin/ls"), "SysV-64-x86_64");
}

TEST(ExeType, HeadersBuiltFromBytes) {
  // A universal file with the PowerPC part first: descriptions come sorted.
  Bytes fat;
  Put32(fat, 0, 0xCAFEBABE, true);
  Put32(fat, 4, 2, true);
  const uint32_t cpus[2] = {18, 7}, offsets[2] = {0x100, 0x200};
  for (int i = 0; i < 2; ++i) {
    Put32(fat, 8 + 20 * i, cpus[i], true);
    // Entries are 20 bytes long and start at 8, with the processor first and the slice's offset 8
    // bytes in. For i = 1 these are bytes 28 and 36.
    Put32(fat, 8 + 20 * i + 8, offsets[i], true);
  }
  fat.resize(0x300, 0);
  // The universal header is big-endian, yet each slice keeps its own byte order: big for the
  // PowerPC part, little for the i386 part.
  Bytes ppc = MachOHeader(0xFEEDFACE, 18, 2, true), x86 = MachOHeader(0xFEEDFACE, 7, 2, false);
  std::copy(ppc.begin(), ppc.end(), fat.begin() + 0x100);
  std::copy(x86.begin(), x86.end(), fat.begin() + 0x200);

  Bytes fatBadSlice = fat;
  // Wipes the magic of the PowerPC slice. The slice is still listed, as "-unknown", and sorts
  // first because "-" comes before "d".
  std::fill(fatBadSlice.begin() + 0x100, fatBadSlice.begin() + 0x104, 0);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"pe32.exe", PEFile(0x14C, 0x10B), "win32-i386"},
      {"pe64.exe", PEFile(0x8664, 0x20B), "win64-x64"},
      {"ia64.exe", PEFile(0x200, 0x20B), "win64-IA64"},
      {"arm.exe", PEFile(0x1C0, 0x10B), "unknownOSplatform-unknown"},
      // Not treated as PE, and nothing else recognises it.
      {"far.exe", PEFile(0x14C, 0x10B, 2000), ""},
      {"macho64", MachOHeader(0xFEEDFACF, 0x1000007, 2, false), "darwin64-X86_64"},
      {"macho-ppc64", MachOHeader(0xFEEDFACF, 0x1000012, 6, true), "darwin64-ppc64"},
      {"universal", fat, "darwin32-i386/darwin32-ppc"},
      {"universal-bad-slice", fatBadSlice, "-unknown/darwin32-i386"},
      {"elf-sysv-i386", ElfFile(1, 0, 3), "SysV-32-i386"},
      {"elf-linux-i386", ElfFile(1, 3, 3), "Linux-32-i386"},
      {"elf-freebsd-arm", ElfFile(1, 9, 40), "FreeBSD-32-ARM"},
      {"elf-mmix", ElfFile(2, 0, 80), "SysV-64-Donald Knuth's educational 64-bit"},
      {"elf-other-abi", ElfFile(2, 200, 62), "-64-x86_64"},
      // Big-endian machine numbers are read little-endian and name nothing.
      {"elf-ppc-be", ElfFile(1, 0, 20, 1, true), "SysV-32-"},
      {"elf-no-version", ElfFile(2, 0, 62, 0), ""},
      {"elf-bad-class", ElfFile(3, 0, 62), ""},
      {"text.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, ""},
      {"empty", Bytes{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DetermineExeType(WriteFixture(c.name, c.bytes)), c.expected) << c.name;
}

TEST(ExeType, Failures) {
  // The PE offset lies inside the file but no signature is there, which throws; an offset past the
  // end gives an empty type instead.
  std::string noSignature = WriteFixture("nosig.exe", PEFile(0x14C, 0x10B, 0x80, false));
  try {
    DetermineExeType(noSignature);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalild EXE File PE signature not found");
  }
  EXPECT_THROW(DetermineExeType("/nonexistent/file.exe"), EFOpenError);
  uint16_t major = 0, minor = 0, release = 0, build = 0;
  std::string type;
  EXPECT_THROW(GetModuleVersion("/nonexistent/file.exe", major, minor, release, build, type), EFOpenError);
}

TEST(ModuleVersion, ThisProgramCarriesTheBuildVersionOthersNone) {
  TModuleVersion self = TModuleVersion::CreateForFile(ThisProgramFile());
  EXPECT_EQ(self.Major, 1);
  EXPECT_EQ(self.Minor, 0);
  EXPECT_EQ(self.Release, 0);
  EXPECT_EQ(self.Build, 1);
  // The OS ABI byte depends on how the program was linked (GNU features
  // give "Linux"); the header decides.
  EXPECT_EQ(self.ExeType, DetermineExeType(ThisProgramFile()));
  // Drops the platform name before the first "-" and compares the part that does not vary with
  // linking.
  EXPECT_EQ(self.ExeType.substr(self.ExeType.find('-')), "-64-x86_64");
  EXPECT_EQ(self.GetVersionText(), "1.0 (Build 1) [" + self.ExeType + "]");

  uint16_t major = 7, minor = 7, release = 7, build = 7;
  std::string type;
  EXPECT_FALSE(GetModuleVersion("/bin/ls", major, minor, release, build, type));
  // Four sevens make 28: without version information the numbers passed in stay as they were,
  // though the type is still filled in.
  EXPECT_EQ(major + minor + release + build, 28);
  EXPECT_EQ(type, "SysV-64-x86_64");
}

TEST(ModuleVersion, TextForms) {
  struct Case {
    const char* set;
    uint16_t major, minor, release, build;
    const char* text;
  };
  // Missing or non-numeric parts count as 0 and a fifth part is ignored. In the text major and
  // minor are always written, release and build only when not 0.
  const Case cases[] = {
      {"2.1.0.0", 2, 1, 0, 0, "2.1 [win32-i386]"},
      {"2.1.3.45", 2, 1, 3, 45, "2.1.3 (Build 45) [win32-i386]"},
      {"2.1.0.45", 2, 1, 0, 45, "2.1 (Build 45) [win32-i386]"},
      {"3.x.7", 3, 0, 7, 0, "3.0.7 [win32-i386]"},
      {"4", 4, 0, 0, 0, "4.0 [win32-i386]"},
      {"", 0, 0, 0, 0, "0.0 [win32-i386]"},
      {"1.2.3.4.5", 1, 2, 3, 4, "1.2.3 (Build 4) [win32-i386]"},
  };
  for (const auto& c : cases) {
    TModuleVersion v;
    // Set before the version text to show that parsing a version leaves the type alone.
    v.SetExeType("win32-i386");
    v.SetVersionText(c.set);
    EXPECT_EQ(v.Major, c.major) << c.set;
    EXPECT_EQ(v.Minor, c.minor) << c.set;
    EXPECT_EQ(v.Release, c.release) << c.set;
    EXPECT_EQ(v.Build, c.build) << c.set;
    EXPECT_EQ(v.GetVersionText(), c.text) << c.set;
    EXPECT_EQ(v.ExeType, "win32-i386");
  }
  EXPECT_EQ(TModuleVersion().GetVersionText(), "0.0 []");
}

// The machine names are a table looked up by number: its first and last
// entries, the one far above the rest, and numbers between entries.
TEST(ExeType, MachineNamesByNumber) {
  const struct {
    uint16_t machine;
    const char* name;
  } cases[] = {
      {0, "No machine"}, {3, "i386"},   {6, ""},           {15, "HPPA"},  {16, ""},   {62, "x86_64"},
      {64, ""},          {94, "Tensilica Xtensa Architecture"}, {95, ""}, {0x9025, ""}, {0x9026, "ALPHA"},
      {0x9027, ""},      {0xFFFF, ""},
  };
  for (const auto& c : cases) {
    TElfFile elf;
    // Every case overwrites the same file, so a failed load must stop the test before a name is
    // compared.
    ASSERT_TRUE(elf.LoadFromFile(WriteFixture("machine.elf", ElfFile(2, 0, c.machine)))) << c.machine;
    EXPECT_EQ(elf.GetMachineName(), c.name) << c.machine;
  }
}

// Reads at any offset: the bytes there, the rest zeroed; past the end, or at
// an offset no file can reach, nothing. A folder or a missing file cannot be
// opened, and a failed open leaves the stream closed.
TEST(ExeStream, ReadsAtOffsetsAndRefusesWhatIsNotAFile) {
  const std::string file = WriteFixture("stream.bin", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  TExeStream stream;
  EXPECT_FALSE(stream.IsOpen());
  stream.Open(file);
  ASSERT_TRUE(stream.IsOpen());
  const struct {
    uint64_t offset;
    size_t got;
    Bytes bytes;
  } cases[] = {
      {0, 4, {1, 2, 3, 4}},
      {6, 4, {7, 8, 9, 10}},
      {8, 2, {9, 10, 0, 0}},
      {10, 0, {0, 0, 0, 0}},
      {1u << 20, 0, {0, 0, 0, 0}},
      {UINT64_MAX - 1, 0, {0, 0, 0, 0}},
      {uint64_t(1) << 63, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Filled with 0xEE so that the zeros expected after a short read must come from ReadAt. At
    // offset 8 of ten bytes, two are read and two zeroed.
    Bytes buf(4, 0xEE);
    // The huge offsets catch careless arithmetic: UINT64_MAX - 1 plus 4 wraps round to 2, and 2^63
    // turns negative as a signed file offset.
    EXPECT_EQ(stream.ReadAt(c.offset, buf.data(), buf.size()), c.got) << c.offset;
    EXPECT_EQ(buf, c.bytes) << c.offset;
  }
  TExeStream moved = std::move(stream);
  // Moving hands the open file over, and the source must report itself closed.
  EXPECT_FALSE(stream.IsOpen());
  Bytes buf(2, 0);
  EXPECT_EQ(moved.ReadAt(2, buf.data(), buf.size()), 2u);
  EXPECT_EQ(buf, (Bytes{3, 4}));

  // On POSIX systems a folder can be opened for reading, so a successful open alone does not prove
  // that the path is a file.
  for (const std::string& bad : {::testing::TempDir(), std::string("/nonexistent/stream.bin")}) {
    TExeStream s;
    // A good file is opened first, so the closed state at the end shows that the failed Open gave
    // up the earlier file too.
    s.Open(file);
    try {
      s.Open(bad);
      ADD_FAILURE() << bad;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + bad + "\"");
    }
    EXPECT_FALSE(s.IsOpen()) << bad;
  }
}

}  // namespace
}  // namespace qv
