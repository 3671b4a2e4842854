/*
 * Checks the text, path, file and date helpers mostly by tables: rows of input and expected result
 * run through one loop, and the input or a label is printed when a row fails. Many rows hold a
 * two-byte character, to show whether a routine works by characters or by bytes. The file tests
 * use real files, pipes, folders and write-only descriptors in a folder named after the process,
 * which they remove at their end. The last tests cover reading XML dates as UTC and reading
 * invalid UTF-8 as Windows-1252.
 */
#include "util/string_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/file_text.h"
#include "util/utf8_text.h"

namespace qv {
namespace {

// One row: a routine's name, what it gave and what it should give.
struct TCase {
  const char* What;
  std::string Got;
  std::string Want;
};

// The calls under test have all run by the time this starts, since they fill the vector. A
// mismatch is reported with its label and the remaining rows are still compared.
void CheckAll(const std::vector<TCase>& Cases) {
  for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Want) << C.What;
}

// Kept as a string to be joined with +, because in a literal a following letter such as "e" would
// be read as one more hex digit of the escape.
const std::string E = "\xC3\xA9";  // é, two bytes in UTF-8

TEST(StringUtils, ConversionsAndTests) {
  EXPECT_EQ(BoolToText(true), "TRUE");
  EXPECT_EQ(BoolToText(false), "FALSE");
  for (const char* T : {"1", "j", "Yes", "true", "T"}) EXPECT_TRUE(IsTrueText(T)) << T;
  // The last row shows that blanks are not trimmed before the test.
  for (const char* T : {"", "0", "no", "false", " y"}) EXPECT_FALSE(IsTrueText(T)) << T;

  // The fallback -9 marks the texts that must be refused. A "$" starts hexadecimal, which may fill
  // all 32 bits, so $FFFFFFFF comes out as -1, while decimal 2147483648, one past the largest
  // value, is refused. A leading blank is accepted, trailing letters are not.
  const std::vector<std::pair<const char*, int32_t>> Ints = {
      {"42", 42}, {"-17", -17}, {"$1F", 31}, {"$ff", 255}, {"$FFFFFFFF", -1}, {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"2147483648", -9}, {"", -9}, {"12a", -9}, {"$", -9}, {"1.5", -9}, {" 7", 7}};
  for (const auto& [Text, Want] : Ints) EXPECT_EQ(StrToIntSafe(Text, -9), Want) << Text;

  EXPECT_FALSE(IsAllDigits(""));
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits("12 "));
  // Empty text passes here and in IsNumericText but fails in IsAllDigits, so callers cannot treat
  // the three alike.
  EXPECT_TRUE(IsAllLetters(""));
  EXPECT_TRUE(IsAllLetters("abXY"));
  EXPECT_FALSE(IsAllLetters("ab" + E));
  EXPECT_TRUE(IsNumericText(""));
  // Only the characters are looked at, not whether they form a number.
  EXPECT_TRUE(IsNumericText("1-2.3+"));
  EXPECT_FALSE(IsNumericText("1e5"));

  // The second text is a set of characters; their order does not matter.
  EXPECT_TRUE(ContainsAllChars("abcdef", "fca"));
  EXPECT_FALSE(ContainsAllChars("ab", "abc"));
  EXPECT_FALSE(ContainsAllChars("abcd", "abz"));
  EXPECT_TRUE(ContainsAllChars("x" + E + "y", E));

  const std::vector<std::string> Names = {"ftNone", "ftText", "ftNumber"};
  EXPECT_EQ(SafeEnumName(1, Names), "ftText");
  // An index outside the list falls back to the first name.
  EXPECT_EQ(SafeEnumName(3, Names), "ftNone");
  EXPECT_EQ(SafeEnumName(-1, Names), "ftNone");
  // The third argument is the number of the first name: 6 - 5 = 1 gives "ftText".
  EXPECT_EQ(SafeEnumName(6, Names, 5), "ftText");

  const std::vector<std::pair<uint16_t, char>> Digits = {{0, '0'}, {9, '9'}, {10, 'A'}, {17, 'H'}, {18, 'J'},
                                                         {20, 'L'}, {21, 'P'}, {31, 'Z'}, {32, '0'}, {0xFFFF, 'Z'}};
  for (const auto& [V, Want] : Digits) EXPECT_EQ(CheckDigitChar(V), Want) << V;
}

TEST(StringUtils, PaddingCountsCharacters) {
  // Widths count characters: two é take four bytes, yet PadLeft to 4 still adds two blanks. Text
  // already too long is returned uncut. PadCenter puts the odd blank on the left, so "ab" in 5
  // gets two before and one after. Zero and negative repeat counts give empty text.
  CheckAll({
      {"RepeatChar", RepeatChar(3, 'x'), "xxx"},
      {"RepeatChar 0", RepeatChar(0, 'x'), ""},
      {"RepeatChar -2", RepeatChar(-2, 'x'), ""},
      {"Spaces", Spaces(2), "  "},
      {"PadLeft long", PadLeft("abcdef", 3), "abcdef"},
      {"PadLeft", PadLeft("ab", 4), "  ab"},
      {"PadLeftZeros", PadLeftZeros("7", 3), "007"},
      {"PadRight", PadRight("ab", 4), "ab  "},
      {"PadRightChar long", PadRightChar("abcdef", 3, '.'), "abcdef"},
      {"PadCenter", PadCenter("ab", 5), "  ab "},
      {"PadCenter even", PadCenter("ab", 6), "  ab  "},
      {"PadCenter long", PadCenter("abc", 2), "abc"},
      {"PadLeft UTF-8", PadLeft(E + E, 4), "  " + E + E},
      {"PadRight UTF-8", PadRight("a" + E, 3), "a" + E + " "},
  });
}

TEST(StringUtils, Cutting) {
  // Pairs are cut at the first "=", so a value may hold more of them. Without the separator, the
  // whole text counts as the part before it. Replacing an empty text changes nothing.
  CheckAll({
      {"TextBefore absent", TextBefore('=', "abc"), "abc"},
      {"TextAfter absent", TextAfter('=', "abc"), ""},
      {"NameOfPair", NameOfPair("key=a=b"), "key"},
      {"ValueOfPair", ValueOfPair("key=a=b"), "a=b"},
      {"ReplaceAll", ReplaceAll("a--b--c", "--", "+"), "a+b+c"},
      {"ReplaceAll case", ReplaceAll("aAa", "a", "x"), "xAx"},
      {"ReplaceAll empty old", ReplaceAll("abc", "", "x"), "abc"},
      {"ReplaceChar", ReplaceChar("a.b.c", '.', '/'), "a/b/c"},
  });
  std::string S = "a--b";
  ReplaceAllInPlace(S, "-", "");
  EXPECT_EQ(S, "ab");

  std::string L, R;
  EXPECT_TRUE(SplitAt("key: value", ": ", L, R));
  EXPECT_EQ(L, "key");
  EXPECT_EQ(R, "value");
  // Without a separator the left part takes the whole text, and the right part is cleared of the
  // "value" it held from the call before.
  EXPECT_FALSE(SplitAt("novalue", ":", L, R));
  EXPECT_EQ(L, "novalue");
  EXPECT_EQ(R, "");
  // Positions count from 1, so 0 is no place to cut.
  EXPECT_FALSE(SplitAtPos("abc", 0, 1, L, R));
  EXPECT_EQ(L, "abc");
  // Cuts before the third byte and drops two bytes, "cd".
  EXPECT_TRUE(SplitAtPos("abcdef", 3, 2, L, R));
  EXPECT_EQ(L, "ab");
  EXPECT_EQ(R, "ef");
  // A position inside a multi-byte character cuts before the character.
  EXPECT_TRUE(SplitAtPos("a" + E + "b", 3, 1, L, R));
  EXPECT_EQ(L, "a");
  EXPECT_EQ(R, "b");
  EXPECT_TRUE(IsValidUtf8(L) && IsValidUtf8(R));

  std::string A, B, C;
  // Only the first two separators cut; the third part keeps the rest, separator included.
  EXPECT_TRUE(SplitInThree("x|y|z|w", "|", A, B, C));
  EXPECT_EQ(A + "," + B + "," + C, "x,y,z|w");
  EXPECT_FALSE(SplitInThree("x|y", "|", A, B, C));
  // A missing part comes back empty, not with the "z|w" of the call before.
  EXPECT_EQ(A + "," + B + "," + C, "x,y,");
  EXPECT_FALSE(SplitInThree("xy", "|", A, B, C));
  EXPECT_EQ(A + "," + B + "," + C, "xy,,");

  std::string Var = "one,two";
  EXPECT_EQ(CutToken(Var, ','), "one");
  EXPECT_EQ(Var, "two");
  // The last token has no separator after it. It is returned whole and empties the variable, which
  // lets a loop stop there.
  EXPECT_EQ(CutToken(Var, ','), "two");
  EXPECT_EQ(Var, "");

  // A separator at the end adds no empty part, while a leading or doubled one does. Empty text
  // gives an empty list.
  const std::vector<std::pair<const char*, std::vector<std::string>>> Splits = {
      {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",a", {"", "a"}}, {"", {}}, {"abc", {"abc"}}};
  // The old entry shows that the list is replaced, not appended to.
  std::vector<std::string> List = {"stale"};
  for (const auto& [Text, Want] : Splits) {
    SplitToList(Text, ',', &List);
    EXPECT_EQ(List, Want) << Text;
  }
  EXPECT_THROW(SplitToList("a", ',', nullptr), std::logic_error);

  // CR LF counts as one line break, and a lone CR or LF as one each, so "\n\r" is two breaks with
  // an empty line between. A break at the end opens no further line.
  const std::vector<std::pair<const char*, std::vector<std::string>>> TextLines = {
      {"a\r\nb", {"a", "b"}},     {"a\nb\rc", {"a", "b", "c"}}, {"a\r\n", {"a"}}, {"", {}},
      {"\r\n\r\n", {"", ""}}, {"a\n\rb", {"a", "", "b"}},   {"abc", {"abc"}}};
  for (const auto& [Text, Want] : TextLines) EXPECT_EQ(SplitTextLines(Text), Want) << Text;
}

TEST(StringUtils, TrimmingAndFiltering) {
  std::bitset<256> Vowels;
  // A plain char may be negative, and would then turn into an index far outside the set.
  for (char Ch : std::string("aeiou")) Vowels.set(static_cast<unsigned char>(Ch));
  // The set-based routines work on whole characters: é goes when é is in the set, but its last
  // byte alone, "\xA9", matches nothing, and KeepChars drops é when only its first byte is
  // allowed. Trim takes control characters too, NUL included, which is why its input is built with
  // an explicit length of 10; the blank trimmers take spaces only and stop at a tab.
  // SignedDigitsOnly keeps a minus only at the front. SafeFileName turns angle brackets into
  // square ones and drops the other special characters and the blank.
  CheckAll({
      {"Trim", Trim(std::string("\x01\t a b \r\n\0", 10)), "a b"},
      {"TrimLeadingBlanks", TrimLeadingBlanks("  \ta "), "\ta "},
      {"TrimTrailingBlanks", TrimTrailingBlanks(" a\t  "), " a\t"},
      {"TrimTrailingLineBreaks", TrimTrailingLineBreaks("a\r\n\n\r"), "a"},
      {"TrimLeftChar", TrimLeftChar("00120", '0'), "120"},
      {"TrimLeftChar all", TrimLeftChar("000", '0'), ""},
      {"TrimChar", TrimChar("--a-b--", '-'), "a-b"},
      {"TrimRightChars all", TrimRightChars("xxx", "x"), ""},
      {"TrimRightChars", TrimRightChars("ab;,;", ",;"), "ab"},
      {"TrimRightChars UTF-8", TrimRightChars("a" + E + E, E), "a"},
      {"TrimRightChars not a byte", TrimRightChars("a" + E, "\xA9"), "a" + E},
      {"CollapseWhitespace", CollapseWhitespace(" a \t  b "), "a b"},
      {"StripChars", StripChars("a-b_c", "-_"), "abc"},
      {"StripChars UTF-8", StripChars("a" + E + "b", E), "ab"},
      {"RemoveChars", RemoveChars("(02) 9999", "() "), "029999"},
      {"KeepChars", KeepChars("education", Vowels), "euaio"},
      {"KeepChars UTF-8", KeepChars("a" + E, std::bitset<256>().set(0xC3)), ""},
      {"DigitsOnly", DigitsOnly("(02) 9-9" + E), "0299"},
      {"SignedDigitsOnly", SignedDigitsOnly("-1a2-3"), "-123"},
      {"SignedDigitsOnly inner minus", SignedDigitsOnly("1-2"), "12"},
      {"DialableChars", DialableChars("+61 (2) *99#"), "612*99#"},
      {"StripControlAndHighChars", StripControlAndHighChars("a\x01\tb" + E + "\x7F"), "a\tb\x7F"},
      {"FilterPrintableChars", FilterPrintableChars("A B!#[\\]~"), "AB#[]~"},
      {"SafeFileName", SafeFileName("<a>\\b/c:d*e?f\"g|h i"), "[a]bcdefghi"},
  });
  // The length is given because the constructor would otherwise stop at the NUL itself.
  std::string WithNull("ab\0cd", 5);
  TrimAtNull(WithNull);
  EXPECT_EQ(WithNull, "ab");
}

TEST(StringUtils, CaseAndWords) {
  // Only ASCII letters change case. ProperCase leaves é in place and counts it as part of the
  // word, so the L after it becomes small; TitleCase drops é and the apostrophe, while
  // CapitalizeWords makes the apostrophe a blank: "o'brien" gives "Obrien" in one and "O Brien" in
  // the other. UnderscoreToWords leaves the short parts "my", "at" and "a" in small letters,
  // capitalizes the longer ones and skips empty parts.
  CheckAll({
      {"ProperCase", ProperCase("mary-jane o.neil SMITH"), "Mary-Jane O.Neil Smith"},
      {"ProperCase UTF-8", ProperCase(E + "LISE " + E + "a"), E + "lise " + E + "a"},
      {"CapitalizeFirst", CapitalizeFirst("  abc", true), "Abc"},
      {"CapitalizeFirst no trim", CapitalizeFirst(" abc", false), " abc"},
      {"TitleCase", TitleCase("o'brien-smith (jr)"), "Obriensmith (Jr)"},
      {"TitleCase digits", TitleCase(" 3RD st/lot 7b "), "3rd St/Lot 7b"},
      {"TitleCase UTF-8", TitleCase("ren" + E + "e"), "Rene"},
      {"NormalizeTitle Prof.", NormalizeTitle("Prof."), "Prof"},
      {"NormalizeTitle doctor", NormalizeTitle("doctor"), "Dr"},
      {"NormalizeTitle mstr", NormalizeTitle("M.S.T.R"), "Master"},
      {"NormalizeTitle Sir", NormalizeTitle("Sir"), ""},
      {"ExpandStreetType", ExpandStreetType(" cres "), "Crescent"},
      {"ExpandStreetType PO", ExpandStreetType("PO"), "P O"},
      {"ExpandStreetType unknown", ExpandStreetType("Way"), "Way"},
      {"CapitalizeWords street", CapitalizeWords("12 smith st."), "12 Smith Street"},
      {"CapitalizeWords unit", CapitalizeWords("unit 4, 22 o'brien cres"), "Unit 4 22 O Brien Crescent"},
      {"CapitalizeWords ally", CapitalizeWords("ally st"), "Alley Street"},
      {"CapitalizeWords blanks", CapitalizeWords("  3   HIGH   tce  "), "3 High Terrace"},
      {"CapitalizeWords empty", CapitalizeWords(""), ""},
      {"UnderscoreToWords", UnderscoreToWords("my_big_name"), "my Big Name"},
      {"UnderscoreToWords long", UnderscoreToWords("the_big_name"), "The Big Name"},
      {"UnderscoreToWords short", UnderscoreToWords("at_risk"), "at Risk"},
      {"UnderscoreToWords empty parts", UnderscoreToWords("a__ _long"), "a Long"},
      {"UnderscoreToWords none", UnderscoreToWords("  plain text "), "plain text"},
  });
  // A small letter followed by a capital is not enough for a break: "helloWorld" and "MaxZone" are
  // parted, but "AbCd", "aB" and "aBcDef" stay whole. A run of capitals and a digit before the
  // capital give no break either.
  const std::vector<std::pair<const char*, const char*>> Camel = {
      {"helloWorld", "hello World"}, {"HelloWorld", "Hello World"}, {"ABcD", "ABc D"},
      {"AbCd", "AbCd"},             {"aB", "aB"},                   {"HTMLFile", "HTMLFile"},
      {"Max2Go", "Max2Go"},         {"MaxZone", "Max Zone"},       {"", ""},
      {"aBcDef", "aBcDef"},        {"ab_cdEf", "ab_cd Ef"},        {"x_yZ", "x_yZ"}};
  for (const auto& [In, Want] : Camel) EXPECT_EQ(SplitCamelCase(In), Want) << In;
  // é before the capital does not count as a small letter, so no blank is put in.
  EXPECT_EQ(SplitCamelCase("ab" + E + "Cd"), "ab" + E + "Cd");
}

TEST(StringUtils, Paths) {
  // Empty input stays empty, so a missing folder does not turn into the root: JoinPath then gives
  // the bare file name. AddBackslash adds "/" but is content with a backslash already there.
  // SetFileExtension replaces what follows the last dot of the file name, so "a.b.c" becomes
  // "a.b.x" and the dot in "dir.d/file" is not taken for an extension. ToUrlPath gives one leading
  // slash and none at the end.
  CheckAll({
      {"EnsureTrailingChar empty", EnsureTrailingChar("", '\\'), ""},
      {"EnsureTrailingChar", EnsureTrailingChar("a", '\\'), "a\\"},
      {"EnsureTrailingChar present", EnsureTrailingChar("a\\", '\\'), "a\\"},
      {"AddBackslash", AddBackslash("cache"), "cache/"},
      {"AddBackslash backslash", AddBackslash("cache\\"), "cache\\"},
      {"IncludeBackslash empty", IncludeBackslash(""), ""},
      {"JoinPath", JoinPath("/tmp/x", "f.txt"), "/tmp/x/f.txt"},
      {"JoinPath slash", JoinPath("/tmp/x/", "f.txt"), "/tmp/x/f.txt"},
      {"JoinPath empty folder", JoinPath("", "f.txt"), "f.txt"},
      {"SetFileExtension cut", SetFileExtension("a.b.c", ""), "a"},
      {"SetFileExtension replace", SetFileExtension("a.b.c", "x"), "a.b.x"},
      {"SetFileExtension append", SetFileExtension("abc", "x"), "abc.x"},
      {"SetFileExtension dotted folder", SetFileExtension("dir.d/file", "x"), "dir.d/file.x"},
      {"SetFileExtension dotted folder cut", SetFileExtension("dir.d/file", ""), "dir"},
      {"ExtractFileNameNoExt", ExtractFileNameNoExt("C:\\a\\b.c.txt"), "b.c"},
      {"ExtractFileNameNoExt slash", ExtractFileNameNoExt("/a.d/b"), "b"},
      {"ExtractFileNameNoExt empty", ExtractFileNameNoExt(""), ""},
      {"ToUrlPath", ToUrlPath("api\\"), "/api"},
      {"ToUrlPath slash", ToUrlPath("/api/"), "/api"},
      {"ToUrlPath root", ToUrlPath("/"), ""},
      {"ToUrlPath empty", ToUrlPath(""), ""},
  });
}

TEST(StringUtils, FilesRoundTripAndReplaceWhole) {
  const auto Dir = std::filesystem::temp_directory_path() / ("qv_strutil_" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  const std::string File = (Dir / "out.txt").string();
  // The explicit length carries the NUL into the string. With the CR LF and a byte that is not
  // valid UTF-8, it shows that nothing is converted or cut short.
  const std::string Bytes = std::string("line1\r\n\0\xFF", 9) + E;
  StringToFile(File, Bytes);
  EXPECT_EQ(FileToString(File), Bytes);
  // Shorter text over longer: no tail of the old content may remain.
  StringToFile(File, "short");
  EXPECT_EQ(FileToString(File), "short");
  chmod(File.c_str(), 0640);
  StringToFile(File, "again");
  struct stat St;
  ASSERT_EQ(stat(File.c_str(), &St), 0);
  // The mode set on the old file must survive its replacement.
  EXPECT_EQ(St.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);  // no temporary left
  EXPECT_THROW(FileToString((Dir / "missing").string()), std::runtime_error);
  // The missing folder is not created for the caller.
  EXPECT_THROW(StringToFile((Dir / "no" / "such.txt").string(), "x"), std::runtime_error);
  std::filesystem::remove_all(Dir);
}

// A thread writing Bytes into the FIFO in 4 KB writes, then closing it.
std::thread FeedFifo(const std::string& Fifo, const std::string& Bytes) {
  // Both strings are captured by reference, so they must outlive the thread: join it before they
  // go out of scope, and pass no temporaries.
  return std::thread([&Fifo, &Bytes] {
    // Opening a FIFO for writing waits until someone opens it for reading, which is why this
    // cannot run on the test's own thread.
    const int Fd = open(Fifo.c_str(), O_WRONLY);
    for (size_t At = 0; Fd >= 0 && At < Bytes.size();) {
      // A write may take fewer bytes than offered, so the next one starts after what was really
      // taken.
      const ssize_t N = write(Fd, Bytes.data() + At, std::min<size_t>(4096, Bytes.size() - At));
      if (N <= 0) break;
      At += static_cast<size_t>(N);
    }
    // The reader sees the end of its input only when the writing end is closed.
    if (Fd >= 0) close(Fd);
  });
}

// Files whose size is not known up front: a pipe longer than the first block,
// and a folder, which reads as nothing.
TEST(StringUtils, FileToStringWithoutAKnownSize) {
  const auto Dir = std::filesystem::temp_directory_path() / ("qv_strutil_fifo_" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  const std::string Fifo = (Dir / "pipe").string();
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  std::string Bytes;
  // Counting numbers make each stretch of the text different, so a block lost, repeated or swapped
  // would show.
  for (int I = 0; Bytes.size() < 300000; ++I) Bytes += std::to_string(I) + (I % 7 ? ' ' : '\n');
  // Has to start before FileToString, whose open waits for a writer.
  std::thread Writer = FeedFifo(Fifo, Bytes);
  const std::string Read = FileToString(Fifo);
  Writer.join();
  EXPECT_EQ(Read, Bytes);
  EXPECT_EQ(FileToString(Dir.string()), "");
  std::filesystem::remove_all(Dir);
}

// The text read into a buffer of its own holds what the string read holds:
// from where the descriptor stands, across the growth of a pipe's buffer,
// nothing for a folder, and the same error for a descriptor not open for
// reading.
TEST(StringUtils, ReadOpenFileTextHoldsWhatReadOpenFileReads) {
  const auto Dir = std::filesystem::temp_directory_path() / ("qv_strutil_text_" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  const std::string File = (Dir / "in.txt").string(), Fifo = (Dir / "pipe").string();
  std::string Big;
  // The lone CR after each number would reveal a conversion of line breaks.
  for (int I = 0; Big.size() < 300000; ++I) Big += std::to_string(I) + '\r';
  const struct {
    std::string Bytes;
    off_t Skip;
  } Cases[] = {{"", 0}, {"abc", 0}, {"abcdef", 4}, {Big, 0}, {Big, 4097}};
  for (const auto& C : Cases) {
    StringToFile(File, C.Bytes);
    const int Fd = open(File.c_str(), O_RDONLY);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(lseek(Fd, C.Skip, SEEK_SET), C.Skip);
    EXPECT_EQ(ReadOpenFileText(Fd, File).View(), std::string_view(C.Bytes).substr(static_cast<size_t>(C.Skip)))
        << C.Bytes.size() << " " << C.Skip;
    close(Fd);
  }
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  std::thread Writer = FeedFifo(Fifo, Big);
  const int Piped = open(Fifo.c_str(), O_RDONLY);
  ASSERT_GE(Piped, 0);
  const TFileText FromPipe = ReadOpenFileText(Piped, Fifo);
  // Closed before the join, so that a writer still waiting on a full pipe cannot hold up the test
  // for ever.
  close(Piped);
  Writer.join();
  // Compared as a truth value, so a failure prints the size and not some 300000 bytes.
  EXPECT_TRUE(FromPipe.View() == Big) << FromPipe.Size;
  // Reading from a folder's descriptor fails on Linux, and this is expected to count as no text,
  // not as an error.
  const int Folder = open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(Folder, 0);
  EXPECT_EQ(ReadOpenFileText(Folder, Dir.string()).Size, 0u);
  close(Folder);
  const int WriteOnly = open(File.c_str(), O_WRONLY);
  ASSERT_GE(WriteOnly, 0);
  try {
    // The name is used only for the message, so one that differs from the real path shows where
    // the text comes from.
    ReadOpenFileText(WriteOnly, "named.txt");
    ADD_FAILURE();
  } catch (const std::runtime_error& Ex) {
    EXPECT_STREQ(Ex.what(), "Cannot read file \"named.txt\"");
  }
  close(WriteOnly);
  std::filesystem::remove_all(Dir);
}

// A descriptor already open reads from where it stands; one not open for
// reading fails with the file's name, and the descriptor stays its owner's.
TEST(StringUtils, ReadOpenFileFromWhereItStands) {
  const auto Dir = std::filesystem::temp_directory_path() / ("qv_strutil_open_" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  const std::string File = (Dir / "in.txt").string();
  std::string Big;
  for (int I = 0; Big.size() < 600000; ++I) Big += std::to_string(I) + '\r';
  const struct {
    std::string Bytes;
    off_t Skip;
  } Cases[] = {{"", 0}, {"abc", 0}, {"abcdef", 4}, {"abc", 3}, {Big, 0}, {Big, 4097}};
  for (const auto& C : Cases) {
    StringToFile(File, C.Bytes);
    const int Fd = open(File.c_str(), O_RDONLY);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(lseek(Fd, C.Skip, SEEK_SET), C.Skip);
    EXPECT_EQ(ReadOpenFile(Fd, File), C.Bytes.substr(static_cast<size_t>(C.Skip))) << C.Bytes.size() << " " << C.Skip;
    EXPECT_EQ(lseek(Fd, 0, SEEK_CUR), static_cast<off_t>(C.Bytes.size()));  // still open, at the end
    close(Fd);
  }
  const int WriteOnly = open(File.c_str(), O_WRONLY);
  ASSERT_GE(WriteOnly, 0);
  try {
    ReadOpenFile(WriteOnly, "named.txt");
    ADD_FAILURE();
  } catch (const std::runtime_error& Ex) {
    EXPECT_STREQ(Ex.what(), "Cannot read file \"named.txt\"");
  }
  // Asking for the flags fails on a closed descriptor, so this shows that the error path left it
  // open.
  EXPECT_GE(fcntl(WriteOnly, F_GETFD), 0);
  close(WriteOnly);
  std::filesystem::remove_all(Dir);
}

// The advice before a buffer is filled changes nothing it holds, wherever the
// buffer starts and whatever its size (small ones hold no whole huge page,
// large ones span several).
TEST(StringUtils, PrepareForWritingKeepsTheBytes) {
  std::vector<char> Store(9 * 1024 * 1024 + 77);
  // The product repeats every 256 bytes; adding the number of the 4 KB block makes neighbouring
  // blocks differ. A block that was zeroed or exchanged with the next would not go unseen.
  for (size_t I = 0; I < Store.size(); ++I) Store[I] = static_cast<char>(I * 131 + (I >> 12));
  const std::vector<char> Before = Store;
  // The starts and sizes are mostly odd, so that a range seldom begins or ends on a block
  // boundary. The last one covers the whole store.
  const struct {
    size_t At, Size;
  } Cases[] = {{0, 0}, {1, 100}, {3, 256 * 1024 - 1}, {4096, 256 * 1024}, {4095, 1000001}, {17, 5 * 1024 * 1024 + 3},
               {0, Store.size()}};
  for (const auto& C : Cases) {
    PrepareForWriting(Store.data() + C.At, C.Size);
    // Compares the whole store, so bytes changed outside the given range are caught as well.
    EXPECT_TRUE(Store == Before) << C.At << " " << C.Size;
  }
}

TEST(StringUtils, Lines) {
  EXPECT_EQ(FirstLine("ab\r\ncd"), "ab");
  EXPECT_EQ(FirstLine("ab\ncd"), "ab");
  EXPECT_EQ(FirstLine("abc"), "abc");
  EXPECT_EQ(FirstLineTrimmed("  ab \rcd"), "ab");
  // 0 means "not found", so it loses to a real position; only two zeros give 0.
  EXPECT_EQ(MinPosition(0, 0), 0);
  EXPECT_EQ(MinPosition(0, 4), 4);
  EXPECT_EQ(MinPosition(3, 0), 3);
  EXPECT_EQ(MinPosition(5, 2), 2);

  // Positions count from 1: in "ab\r\ncd\r\nef" the fifth character is the "c", which gives "cd".
  // The first and last lines have a break on one side only, and "abc" has none.
  const std::vector<std::tuple<std::string, int, std::string>> Cases = {
      {"ab\r\ncd\r\nef", 5, "cd"}, {"ab\rcd\ref", 5, "cd"}, {"ab\ncd\nef", 1, "ab"},
      {"ab\ncd\nef", 8, "ef"},     {"abc", 2, "abc"},       {"ab\n\ncd", 5, "cd"}};
  for (const auto& [Text, Pos, Want] : Cases) EXPECT_EQ(ExtractLineFromString(Text, Pos), Want) << Pos;
  // Valid positions in "abc" are 1 to 3, so these lie just outside, or below zero.
  for (int Pos : {0, -1, 4}) {
    try {
      ExtractLineFromString("abc", Pos);
      ADD_FAILURE() << Pos;
    } catch (const EExtractLineFromStringPosIsOutOfRange& Ex) {
      EXPECT_STREQ(Ex.what(), "Position is out of range");
    }
  }
  try {
    // Position 4 is the LF of the CR LF pair, which belongs to no line.
    ExtractLineFromString("ab\r\ncd", 4);
    ADD_FAILURE();
  } catch (const EExtractLineFromStringPosIsLineTerminator& Ex) {
    EXPECT_STREQ(Ex.what(), "Position is a line terminator");
  }
  // The same error can be caught under the more general type.
  EXPECT_THROW(ExtractLineFromString("a\nb", 2), EExtractLineFromString);
}

TEST(StringUtils, XMLDateTimeGivesTheInstantInUtc) {
  const TDateTime March1 = EncodeDate(2008, 3, 1);
  // Dates are day counts and times are fractions of a day, so the two are simply added.
  const auto At = [&](int H, int M) { return March1 + EncodeTime(H, M, 0, 0); };
  // The zone offset is subtracted to reach UTC: 10:00+10:00 is 0:00 and 10:00-05:00 is 15:00. In
  // the last row, 01:00+02:00 falls back over midnight to 23:00 on 29 February, 2008 being a leap
  // year. A date without a time needs no zone.
  const std::vector<std::pair<const char*, TDateTime>> Good = {
      {"2008", EncodeDate(2008, 1, 1)},
      {"2008-03", EncodeDate(2008, 3, 1)},
      {"2008-03-01", March1},
      {"2008-03-01T10:00Z", At(10, 0)},
      {"2008-03-01T10Z", At(10, 0)},
      {"2008-03-01T10:00:00+10:00", At(0, 0)},
      {"2008-03-01T10:00:00-05:00", At(15, 0)},
      {"2008-03-01T10:00+10", At(0, 0)},
      {"2008-03-01T10:00+09:30", At(0, 30)},
      {"2008-03-01T10:20:30.456Z", March1 + EncodeTime(10, 20, 30, 456)},
      {"2008-03-01T01:00+02:00", EncodeDate(2008, 2, 29) + EncodeTime(23, 0, 0, 0)},
  };
  // 1e-9 of a day is about 0.09 ms, which allows for rounding but still tells one millisecond from
  // the next.
  for (const auto& [Text, Want] : Good) EXPECT_NEAR(XMLDateTimeToDateTime(Text), Want, 1e-9) << Text;
  // Fixes day zero of the count.
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);

  // These fail by their form: a time without a zone, one-digit months, an offset of four digits
  // without a colon, a two-digit fraction, text after the Z. The message must repeat the input.
  for (const char* Bad : {"2008-03-01T10:00", "2008-3-1", "2008-03-01T10:00+1000", "08", "2008-03-01T10:00Zx",
                          "2008-03-01 10:00Z", "2008-03-01T10:00:00.45Z", ""}) {
    try {
      XMLDateTimeToDateTime(Bad);
      ADD_FAILURE() << Bad;
    } catch (const EConvertError& Ex) {
      EXPECT_EQ(Ex.what(), "XML DateTime conversion error (" + std::string(Bad) + ")");
    }
  }
  // Well formed, but no such month, day or hour exists, so a check of the form alone would let
  // them through.
  for (const char* Invalid : {"2008-13-01", "2008-02-30", "2008-03-01T25:00Z"})
    EXPECT_THROW(XMLDateTimeToDateTime(Invalid), EConvertError) << Invalid;
  // This variant gives the caller's default where the other one throws.
  EXPECT_DOUBLE_EQ(XMLDateTimeToDateTimeDef("2008-13-01", -30000), -30000);
  EXPECT_DOUBLE_EQ(XMLDateTimeToDateTimeDef("2008", -30000), EncodeDate(2008, 1, 1));
}

TEST(Utf8Text, InvalidBytesReadAsWindows1252) {
  EXPECT_TRUE(IsValidUtf8("a" + E));
  // A lone 0xE9 announces further bytes that never come. Read as Windows-1252, it is é.
  EXPECT_FALSE(IsValidUtf8("\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong "/"
  // Valid sequences stay as they are and only the stray bytes are converted: 0xE9 to é and 0x80 to
  // the euro sign, so mixed text is not encoded twice.
  EXPECT_EQ(EnsureUtf8("caf\xE9 \x80 " + E), "caf" + E + " \xE2\x82\xAC " + E);
  // The stray byte counts as one character, like the a and the two-byte é.
  EXPECT_EQ(CharCount("a" + E + "\xE9"), 3u);
}

}  // namespace
}  // namespace qv
