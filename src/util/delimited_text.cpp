#include "util/delimited_text.h"

#include <stdexcept>

#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {

std::string TSparseStringList::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) return "";
  return Strings[static_cast<size_t>(Index)];
}

void TSparseStringList::SetItem(int32_t Index, const std::string& Text) {
  if (Index < 0) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  if (Index >= GetCount()) Strings.resize(static_cast<size_t>(Index) + 1);
  Strings[static_cast<size_t>(Index)] = Text;
}

// Walks the line as a small state machine. With comma and double quote, a,"b""c",d gives a, b"c
// and d: the first inner quote moves to AfterInnerQuote, the second adds one quote and returns to
// Quoted. An empty line adds no field.
void SplitDelimitedLine(std::string_view Line, std::vector<std::string>& Target, char Separator, char Quote) {
  enum { Start, Unquoted, Quoted, AfterInnerQuote } State = Start;
  std::string Field;
  for (size_t I = 0; I < Line.size(); ++I) {
    const char C = Line[I];
    const bool Last = I + 1 == Line.size();
    switch (State) {
      case Start:
        Field.clear();
        if (C == Quote) {
          State = Quoted;
        } else if (C == Separator) {
          Target.emplace_back();
          if (Last) Target.emplace_back();
        } else {
          Field = C;
          if (Last) Target.push_back(Field);
          State = Unquoted;
        }
        break;
      case Unquoted:
        if (C == Separator) {
          Target.push_back(Field);
          // A separator at the very end still opens one more field, so "a," gives "a" and an empty
          // text.
          if (Last) Target.emplace_back();
          State = Start;
        } else {
          Field += C;
          if (Last) Target.push_back(Field);
        }
        break;
      case Quoted:
        // Before a separator, the closing quote only changes the state; the separator then stores
        // the field.
        if (C == Quote) {
          if (Last) Target.push_back(Field);
          else if (Line[I + 1] == Separator) State = Unquoted;
          else State = AfterInnerQuote;
        } else {
          Field += C;
        }
        break;
      case AfterInnerQuote:
        if (C == Quote) {
          Field += Quote;
          State = Quoted;
        }
        break;
    }
  }
}

TcsFile::TcsFile(bool HasHeader_, char Separator_, char Quote_)
    : HasHeader(HasHeader_), Quote(Quote_), Separator(Separator_) {
  if (HasHeader) Lines.emplace_back();
}

void TcsFile::LoadFromFile(const std::string& FileName) {
  std::string Text = EnsureUtf8(FileToString(FileName));
  if (Text.starts_with("\xEF\xBB\xBF")) Text.erase(0, 3);
  Lines.clear();
  size_t From = 0;
  while (From < Text.size()) {
    const size_t End = Text.find_first_of("\r\n", From);
    if (End == std::string::npos) {
      Lines.push_back(Text.substr(From));
      break;
    }
    Lines.push_back(Text.substr(From, End - From));
    From = End + (Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n' ? 2 : 1);
  }
  ReadHeader();
}

void TcsFile::ReadHeader() {
  // No row is current now, so SetRow splits again even for the index used before.
  Row = -1;
  if (!Lines.empty() && HasHeader) {
    Header.clear();
    SplitDelimitedLine(Lines[0], Header, Separator, Quote);
  }
}

int32_t TcsFile::GetRowCount() const {
  const int64_t N = static_cast<int64_t>(Lines.size()) - (HasHeader ? 1 : 0);
  return N < 0 ? 0 : static_cast<int32_t>(N);
}

void TcsFile::SetRow(int32_t Index) {
  if (Index == Row) return;
  const int64_t Line = int64_t(Index) + (HasHeader ? 1 : 0);
  if (Line < 0 || Line >= static_cast<int64_t>(Lines.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Line) + ")");
  Row = Index;
  // SplitDelimitedLine appends, so the old row must go first.
  Fields.Clear();
  SplitDelimitedLine(Lines[static_cast<size_t>(Line)], Fields.GetStrings(), Separator, Quote);
}

}  // namespace qv
