// The shelf of free-standing text routines used everywhere.
//
// Text is UTF-8; a multi-byte character is never cut in two. Positions are
// 1-based byte positions, 0 meaning "not found". "Trim" removes codes 0 to 32
// at both ends. Letters are the ASCII letters, and case changes touch only
// A-Z and a-z. A set of characters given as a string means any character of
// that string. Character arguments are ASCII.
#pragma once

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time.h"

namespace qv {

// Conversions and tests
std::string BoolToText(bool B);
bool IsTrueText(std::string_view S);
// Decimal, or hexadecimal led by "$"; Default when the text holds no 32-bit integer.
int32_t StrToIntSafe(std::string_view S, int32_t Default);
bool IsAllDigits(std::string_view S);
bool IsAllLetters(std::string_view S);
bool IsNumericText(std::string_view S);
bool ContainsAllChars(std::string_view S, std::string_view Set);
// The name of Value among Names (the names of MinValue, MinValue + 1, ...);
// the lowest value's name when Value lies outside.
std::string SafeEnumName(int64_t Value, const std::vector<std::string>& Names, int64_t MinValue = 0);
char CheckDigitChar(uint16_t Value);
std::string Trim(std::string_view S);

// Padding and repetition; widths count characters.
std::string RepeatChar(int Count, char C);
std::string Spaces(int Count);
std::string PadLeftChar(std::string_view S, int Width, char C);
std::string PadLeft(std::string_view S, int Width);
std::string PadLeftZeros(std::string_view S, int Width);
std::string PadRightChar(std::string_view S, int Width, char C);
std::string PadRight(std::string_view S, int Width);
std::string PadCenter(std::string_view S, int Width);

// Cutting at a character or substring
std::string TextBefore(char C, std::string_view S);
std::string TextAfter(char C, std::string_view S);
std::string NameOfPair(std::string_view S);
std::string ValueOfPair(std::string_view S);
// Left = the text before Pos, Right = the text after the SepLen characters
// that start at Pos; False (Left = the text) for Pos below 1.
bool SplitAtPos(std::string_view S, int Pos, int SepLen, std::string& Left, std::string& Right);
bool SplitAt(std::string_view S, std::string_view Sep, std::string& Left, std::string& Right);
bool SplitInThree(std::string_view S, std::string_view Sep, std::string& First, std::string& Second,
                  std::string& Third);
// Returns the text before the first C and removes it and C from S; without
// C returns all of S and empties it.
std::string CutToken(std::string& S, char C);
// List must be given (std::logic_error).
void SplitToList(std::string_view S, char C, std::vector<std::string>* List);
// The lines of a text: CR LF, LF or CR end a line; a break at the very end
// opens no further line, and an empty text has none.
std::vector<std::string> SplitTextLines(std::string_view S);
std::string ReplaceAll(std::string_view S, std::string_view Old, std::string_view New);
void ReplaceAllInPlace(std::string& S, std::string_view Old, std::string_view New);
std::string ReplaceChar(std::string_view S, char A, char B);

// Trimming and filtering
std::string TrimLeadingBlanks(std::string_view S);
std::string TrimTrailingBlanks(std::string_view S);
std::string TrimTrailingLineBreaks(std::string_view S);
std::string TrimLeftChar(std::string_view S, char C);
std::string TrimChar(std::string_view S, char C);
std::string TrimRightChars(std::string_view S, std::string_view Set);
void TrimAtNull(std::string& S);
std::string CollapseWhitespace(std::string_view S);
std::string StripChars(std::string_view S, std::string_view Set);
std::string RemoveChars(std::string_view S, std::string_view Set);
// A multi-byte character is kept only when all its bytes are in the set.
std::string KeepChars(std::string_view S, const std::bitset<256>& Set);
std::string DigitsOnly(std::string_view S);
std::string SignedDigitsOnly(std::string_view S);
std::string DialableChars(std::string_view S);
std::string StripControlAndHighChars(std::string_view S);
std::string FilterPrintableChars(std::string_view S);
std::string SafeFileName(std::string_view S);

// A Boolean stored as a number: true for any number but 0, whole or not
// ("1", "-2", "1.5", "2e3"); false for 0 and for text that is no number.
bool IsNonZeroNumber(std::string_view S);

// Case and words
char UpCaseChar(char C);
char LowCaseChar(char C);
std::string ProperCase(std::string_view S);
std::string CapitalizeFirst(std::string_view S, bool TrimFirst);
std::string TitleCase(std::string_view S);
std::string NormalizeTitle(std::string_view S);
std::string ExpandStreetType(std::string_view Word);
// Street-address normalisation: "12 smith st." gives "12 Smith Street".
std::string CapitalizeWords(std::string_view S);
std::string UnderscoreToWords(std::string_view S);
// "helloWorld" gives "hello World"; "HTMLFile" stays as it is.
std::string SplitCamelCase(std::string_view S);

// Paths and files. "\" and "/" are both path delimiters.
std::string EnsureTrailingChar(std::string_view S, char C);
// The folder with a trailing path delimiter ("/" unless it ends in "\" or "/").
std::string AddBackslash(std::string_view S);
std::string IncludeBackslash(std::string_view S);
std::string JoinPath(std::string_view Directory, std::string_view FileName);
std::string SetFileExtension(std::string_view FileName, std::string_view Ext);
std::string ExtractFileNameNoExt(std::string_view Path);
std::string ToUrlPath(std::string_view S);
// The whole file as bytes; std::runtime_error when it cannot be read.
std::string FileToString(const std::string& FileName);
// The same for a file already open for reading (the descriptor stays open
// and its owner's): the bytes from where it stands to its end, nothing for a
// folder; std::runtime_error "Cannot read file "<name>"" on a failed read.
std::string ReadOpenFile(int Fd, const std::string& FileName);
// Advice for a fresh buffer about to be written from start to end: the whole
// 2 MB blocks inside it may be given huge pages, a fault each rather than
// one per 4 K page. The memory and what it holds are not changed.
void PrepareForWriting(void* Data, size_t Size);
// Replaces the file safely (see safe_file_writer.h): a failed write leaves
// the old file as it was; ESafeFileWrite, a std::runtime_error, on failure.
void StringToFile(const std::string& FileName, std::string_view Text);

// Lines
std::string FirstLine(std::string_view S);
std::string FirstLineTrimmed(std::string_view S);

class EExtractLineFromString : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EExtractLineFromStringPosIsOutOfRange : public EExtractLineFromString {
 public:
  using EExtractLineFromString::EExtractLineFromString;
};
class EExtractLineFromStringPosIsLineTerminator : public EExtractLineFromString {
 public:
  using EExtractLineFromString::EExtractLineFromString;
};

// The line, without terminators, that holds the 1-based position Pos.
std::string ExtractLineFromString(std::string_view S, int Pos);
int MinPosition(int A, int B);

// XML Schema date-time to the instant in UTC; EConvertError on a bad text.
TDateTime XMLDateTimeToDateTime(std::string_view S);
TDateTime XMLDateTimeToDateTimeDef(std::string_view S, TDateTime Default);

}  // namespace qv
