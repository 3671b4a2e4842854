/*
 * Turns the observations of a result into PIT text lines, each with a line code in front and CRLF
 * behind, appended to the caller's buffer. WriteResults goes over the observations twice:
 * MeasureColumns finds the column widths, then each observation is handed to the converter of its
 * value type. The converters keep a reference to the factory and read widths, comment codes and
 * suppressed names from it, so measuring has to come before writing. NormalResult is a separate
 * pass that reduces the abnormal flags to one letter. These passes move the observation index of
 * the segments they are given.
 */
#include "processing/pit_line_factory.h"

#include <algorithm>

#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7types/hl7_datatype_support.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {

// ---- Layout ----

std::string MadPad(std::string_view Text, int Width) {
  // Width counts characters, not bytes, or columns with UTF-8 letters would shift: "µg" is three
  // bytes but two characters, so at width 4 it gets two spaces. Longer text is cut at the width,
  // between characters. A negative width counts as 0 and gives an empty string.
  const int width = std::max(Width, 0);
  size_t bytes = 0;
  int chars = 0;
  while (bytes < Text.size() && chars < width) {
    bytes += CharLengthAt(Text, bytes);
    ++chars;
  }
  std::string result(Text.substr(0, bytes));
  result.append(static_cast<size_t>(width - chars), ' ');
  return result;
}

// A null date gives ten blanks, the length of "01/02/2024", so whatever follows it on the line
// keeps its place.
std::string PITDate(TDateTime Value) {
  if (Value == HL7NullDateTime) return std::string(10, ' ');
  return FormatDateTimeWith("dd/mm/yyyy", Value, TDateFormatSettings());
}

// A null time gives eight blanks, the length of "13:45:00". In the mask, nn stands for minutes.
std::string PITTime(TDateTime Value) {
  if (Value == HL7NullDateTime) return std::string(8, ' ');
  return FormatDateTimeWith("hh:nn:ss", Value, TDateFormatSettings());
}

// Replaces six control characters with tilde codes and copies the other bytes unchanged. Working
// by byte is enough for UTF-8, whose multi-byte characters contain no byte below 0x80.
std::string ToPITMarkup(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text) {
    switch (c) {
      case '\x02': out += "~SBLD~"; break;
      case '\x03': out += "~EBLD~"; break;
      case '\x0E': out += "~BG04~"; break;
      case '\x0F': out += "~BG99~"; break;
      case '\x10': out += "~SUND~"; break;
      case '\x11': out += "~EUND~"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Includes the space after the code. Written alone it makes the blank line of the report.
constexpr const char* kLine = "301 ";
constexpr const char* kCRLF = "\r\n";

void AddLine(std::string& Buffer, std::string_view Line) {
  Buffer += Line;
  Buffer += kCRLF;
}

// Translates the control characters first, so the lines handed back already carry their tilde
// codes.
std::vector<std::string> SplitLines(std::string_view Text) { return SplitTextLines(ToPITMarkup(Text)); }

// Unlike SplitLines this translates no control characters; the RTF branches use it to pass their
// data on as it is.
void WriteValueLines(std::string& Buffer, std::string_view Text) {
  for (const std::string& line : SplitTextLines(Text)) AddLine(Buffer, kLine + line);
}

// Only the first flag is looked at; without flags the result is an empty string.
std::string Flag1(const Ref<IOBX>& OBX) { return OBX->GetAbnormal_FlagsCount() > 0 ? OBX->GetAbnormal_Flags(0) : ""; }

// Takes the place of the value, so an unreadable observation still shows in the report with its
// type.
std::string NotConvertible(const Ref<IOBX>& OBX) { return "Could Not Convert Value of type: " + OBX->GetValue_Type(); }

// OBX-5 repetition 1 as an object of the value type; none when the type has
// no value class or the value cannot be read as one.
Ref<IInterface> Value1(const Ref<IOBX>& OBX) {
  const Ref<IOBXValues> values = Supports<IOBXValues>(OBX);
  if (!values) return {};
  try {
    return values->GetObservationValue(0);
  } catch (const std::runtime_error&) {
    return {};
  }
}

// Every repetition of OBX-5 read as I and shown by Show, joined by ", ";
// false when the first cannot be read as I.
template <class I, class F>
bool EveryValue(const Ref<IOBX>& OBX, F Show, std::string& Text) {
  const Ref<IOBXValues> values = Supports<IOBXValues>(OBX);
  if (!values) return false;
  Text.clear();
  // Runs at least once, so with a count of 0 the first value is still asked for and decides
  // whether the type can be read.
  for (int r = 0, n = std::max(1, OBX->GetObservation_ValueCount()); r < n; ++r) {
    Ref<I> value;
    try {
      value = Supports<I>(values->GetObservationValue(r));
    } catch (const std::runtime_error&) {
    }
    // An unreadable first value makes the caller fall back to its own message. A later one only
    // ends the list: "A", "B" and then an unreadable value give "A, B" and true.
    if (!value) return r > 0;
    const std::string shown = Show(value);
    // Empty repetitions are passed over, so "A", "" and "B" give "A, B" without a doubled comma.
    if (!shown.empty()) Text += (Text.empty() ? "" : ", ") + shown;
  }
  return true;
}

std::string EverySimpleText(const Ref<IOBX>& OBX, bool& Read) {
  std::string text;
  Read = EveryValue<IHL7SimpleTypes>(OBX, [](const Ref<IHL7SimpleTypes>& v) { return v->GetSimpleTypeValue(); }, text);
  return text;
}

// On failure Text keeps what it held, so a caller that ignores the result has to start with an
// empty string.
bool SimpleText(const Ref<IInterface>& Value, std::string& Text) {
  const Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(Value);
  if (!simple) return false;
  Text = simple->GetSimpleTypeValue();
  return true;
}

std::string SimpleTextOr(const Ref<IOBX>& OBX, const Ref<IInterface>& Value) {
  std::string text;
  return SimpleText(Value, text) ? text : NotConvertible(OBX);
}

std::string Code(const Ref<IHL7CE>& CE) { return CE ? CE->GetIdentifier() : std::string(); }

// RTF may be named by the code itself or by its coding system.
bool IsRTF(const Ref<IHL7CE>& Identifier) {
  return Identifier && (Identifier->GetIdentifier() == "RTF" || Identifier->GetNameOfCodingSystem() == "RTF");
}

// A flag other than "N" (normal) marks the result abnormal.
bool HasAbnormalFlag(const std::string& Flag) { return !Flag.empty() && Flag != "N"; }

std::string WithFlagWrap(const std::string& L, const std::string& Flag) {
  return HasAbnormalFlag(Flag) ? "~FG04~" + L + "~FG99~" : L;
}

// Measures the same value, space and flag that ColumnLine pads; a smaller figure here would get
// the flag cut off there. "5.4" with flag "H" needs 5, and without a flag 4, because the space is
// still counted.
int FlaggedWidth(const std::string& V, const Ref<IOBX>& OBX) {
  return static_cast<int>(CharCount(V + " " + Flag1(OBX)));
}

bool InList(const std::vector<std::string>& List, const std::string& Code) {
  return std::find(List.begin(), List.end(), Code) != List.end();
}

// Built once, on first use. IsCommentCode searches it by bisection, so it has to be sorted as
// text, where "15412-0" comes before "8251-1"; a code added to the list may stand anywhere.
const std::vector<std::string>& CommentCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> c = {
        "8251-1",  "8252-9",  "8253-7",  "8254-5",  "8255-2",  "8256-0",  "8257-8",  "8258-6",
        "8259-4",  "8260-2",  "8261-0",  "8262-8",  "8263-6",  "8264-4",  "8265-1",  "8266-9",
        "8267-7",  "8268-5",  "8269-3",  "8270-1",  "15412-0", "15413-8", "15414-6", "15415-3",
        "15416-1", "15417-9", "15418-7", "15419-5", "15420-3", "15421-1", "15422-9", "15423-7",
        "15424-5", "15425-2", "15426-0", "15427-8", "15428-6", "15429-4", "15430-2", "15431-0"};
    std::sort(c.begin(), c.end());
    return c;
  }();
  return codes;
}

// ---- The converters of the value types ----

// The converters that write the aligned column line.
class TColumnConverter : public TOBXConverter {
 public:
  using TOBXConverter::TOBXConverter;

 protected:
  // Joins name, value with flag, units and range, padding all but the range, which ends the line.
  // With widths 10, 6 and 6, "Sodium" is filled to 10 characters, "140" to 6, and "mmol/L" fits
  // exactly, followed by "(135-145)".
  std::string ColumnLine(const Ref<IOBX>& OBX, const std::string& V) {
    const Ref<IHL7CE> id = OBX->GetObservation_Identifier();
    const std::string flag = Flag1(OBX);
    const Ref<IHL7CE> units = OBX->GetUnits();
    const std::string range = OBX->GetReferences_Range();
    std::string l = NameColumn(id) + " " + MadPad(V + " " + flag, FFactory.GetValueWidth()) + " " +
                    MadPad(units ? units->GetIdentifier() : "", FFactory.GetUnitsWidth()) + " " +
                    (range.empty() ? "" : "(" + range + ")");
    // Wrapped after padding, so the colour codes do not use up column width.
    return WithFlagWrap(l, flag);
  }
  // A comment code has no name column at all, while a suppressed name leaves blanks of full width
  // to keep the value in line. THL7CEConverter chooses its layout by whether this is empty.
  std::string NameColumn(const Ref<IHL7CE>& Identifier) {
    if (FFactory.IsCommentCode(Identifier)) return "";
    if (FFactory.IsNameSuppressed(Identifier)) return std::string(static_cast<size_t>(FFactory.GetNameWidth()), ' ');
    return MadPad(Identifier ? Identifier->GetText() : "", FFactory.GetNameWidth());
  }
};

class THL7TextConverter : public TColumnConverter {
 public:
  using TColumnConverter::TColumnConverter;
};

class THL7STConverter : public THL7TextConverter {
 public:
  using THL7TextConverter::THL7TextConverter;
  // A comment stands outside the columns, so its length must not widen them. Other values need at
  // least 4: a measured width of 3 gives 4, while 5 stays 5.
  int ValueWidth(const Ref<IOBX>& OBX) override {
    if (FFactory.IsCommentCode(OBX->GetObservation_Identifier())) return 4;
    bool read = false;
    const std::string v = EverySimpleText(OBX, read);
    const int width = FlaggedWidth(v, OBX);
    return width < 5 ? 4 : width;
  }
  // The number of lines decides the layout. Two or more are written plain, without name, units,
  // range or flag colour; a single line goes into the columns or, for a comment code, is indented
  // by two spaces.
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    bool read = false;
    std::string v = EverySimpleText(OBX, read);
    if (!read) v = NotConvertible(OBX);
    const std::vector<std::string> lines = SplitLines(v);
    if (lines.size() >= 2) {
      for (const std::string& line : lines) AddLine(Buffer, kLine + line);
    } else if (lines.size() == 1) {
      std::string l;
      if (FFactory.IsCommentCode(OBX->GetObservation_Identifier()))
        l = WithFlagWrap("  " + lines[0], Flag1(OBX));
      else
        l = ColumnLine(OBX, lines[0]);
      AddLine(Buffer, kLine + l);
    } else {
      // The split gave no line, so the value is written as it stands and the observation still has
      // its line.
      AddLine(Buffer, kLine + v);
    }
  }
};

class THL7FTConverter : public THL7TextConverter {
 public:
  using THL7TextConverter::THL7TextConverter;
  // Formatted text is written outside the columns and asks for no more than the minimum.
  int ValueWidth(const Ref<IOBX>&) override { return 4; }
  // There are three ways through: PIT text is copied line by line, RTF is passed on untranslated,
  // and other text gets the line code on each line. PIT text is skipped unless the first
  // observation of the group was PIT, as MeasureColumns recorded.
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    const Ref<IHL7CE> id = OBX->GetObservation_Identifier();
    const bool pit = IsPITHD(id);
    if (pit && !FFactory.GetFirstIsPIT()) return;
    if (IsRTF(id)) {
      std::string text;
      // The result can be ignored because text starts empty: an unreadable value then passes an
      // empty text on.
      SimpleText(Value1(OBX), text);
      WriteValueLines(Buffer, text);
      return;
    }
    const std::vector<std::string> lines = SplitLines(SimpleTextOr(OBX, Value1(OBX)));
    // WriteResults has already written a blank line before a comment code, so this text has two
    // above it.
    if (FFactory.IsCommentCode(id)) AddLine(Buffer, kLine);
    for (const std::string& line : lines) {
      if (!pit)
        AddLine(Buffer, kLine + line);
      else if (line.starts_with("301 ") || line.starts_with("309 "))
        AddLine(Buffer, line);
    }
    AddLine(Buffer, kLine);
  }
};

class THL7TXConverter : public THL7TextConverter {
 public:
  using THL7TextConverter::THL7TextConverter;
  int ValueWidth(const Ref<IOBX>&) override { return 4; }
  // Each repetition starts a line of its own, where THL7STConverter joins them with commas. One
  // that cannot be read leaves its message in place and the others still follow. With no
  // repetitions only the closing line is written.
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    if (IsPITHD(OBX->GetObservation_Identifier()) && !FFactory.GetFirstIsPIT()) return;
    const Ref<IOBXValues> values = Supports<IOBXValues>(OBX);
    std::string text;
    for (int i = 0, n = OBX->GetObservation_ValueCount(); i < n; ++i) {
      Ref<IInterface> value;
      if (values) {
        try {
          value = values->GetObservationValue(i);
        } catch (const std::runtime_error&) {
        }
      }
      text += SimpleTextOr(OBX, value) + kCRLF;
    }
    // Split after joining, so a repetition with line breaks inside gets the line code on each of
    // its lines too.
    for (const std::string& line : SplitLines(text)) AddLine(Buffer, kLine + line);
    AddLine(Buffer, "301  ");
  }
};

class THL7NMConverter : public TColumnConverter {
 public:
  using TColumnConverter::TColumnConverter;
  // An unreadable number asks for the minimum width, so its long message does not widen the column
  // for the other results.
  int ValueWidth(const Ref<IOBX>& OBX) override {
    std::string v;
    return SimpleText(Value1(OBX), v) ? FlaggedWidth(v, OBX) : 4;
  }
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    AddLine(Buffer, kLine + ColumnLine(OBX, SimpleTextOr(OBX, Value1(OBX))));
  }
};

class THL7SNConverter : public TColumnConverter {
 public:
  using TColumnConverter::TColumnConverter;
  int ValueWidth(const Ref<IOBX>& OBX) override {
    const Ref<IHL7SN> sn = Supports<IHL7SN>(Value1(OBX));
    return sn ? FlaggedWidth(Text(sn), OBX) : 4;
  }
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    const Ref<IHL7SN> sn = Supports<IHL7SN>(Value1(OBX));
    AddLine(Buffer, kLine + ColumnLine(OBX, sn ? Text(sn) : NotConvertible(OBX)));
  }

 private:
  // The parts are joined with nothing between them: ">" and "100" give ">100"; "1", ":" and "128"
  // give "1:128".
  static std::string Text(const Ref<IHL7SN>& SN) {
    return SN->GetComparator() + SN->GetNum1() + SN->GetSeparator() + SN->GetNum2();
  }
};

class THL7CEConverter : public TColumnConverter {
 public:
  using TColumnConverter::TColumnConverter;
  int ValueWidth(const Ref<IOBX>& OBX) override {
    std::string v;
    return EveryValue<IHL7CE>(OBX, Text, v) ? FlaggedWidth(v, OBX) : 4;
  }
  // Repetitions are joined with commas; if the first cannot be read as a coded value, the
  // not-convertible message takes their place.
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    std::string v;
    if (!EveryValue<IHL7CE>(OBX, Text, v)) v = NotConvertible(OBX);
    std::string l;
    // An empty name column means a comment code: the value then stands alone between ~SBLD~ and
    // ~EBLD~, without units or range.
    if (!NameColumn(OBX->GetObservation_Identifier()).empty())
      l = ColumnLine(OBX, v);
    else
      l = WithFlagWrap("~SBLD~" + v + "~EBLD~", Flag1(OBX));
    AddLine(Buffer, kLine + l);
  }

 private:
  static std::string Text(const Ref<IHL7CE>& CE) { return ToPITMarkup(CEToDisplayText(CE, false, false)); }
};

// The text Format makes, or Failure when it cannot.
template <class F>
std::string Formatted(F Format, const std::string& Failure) {
  // Catches every standard exception, so one malformed date or time costs only its own text and
  // the rest of the report is still written.
  try {
    return Format();
  } catch (const std::exception&) {
    return Failure;
  }
}

// DT, TS and TM: the formatted value alone, wrapped when flagged.
class THL7DateConverter : public TOBXConverter {
 public:
  // The width is a fixed figure from the subclass, not measured from the value: 10 for DT, 20 for
  // TS and 15 for TM. It still counts towards the value column that all observations of the group
  // share.
  THL7DateConverter(TPITLineFactory& Factory, int Width) : TOBXConverter(Factory), FWidth(Width) {}
  int ValueWidth(const Ref<IOBX>&) override { return FWidth; }
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    std::string raw;
    const std::string v = SimpleText(Value1(OBX), raw) ? Format(raw) : NotConvertible(OBX);
    AddLine(Buffer, kLine + WithFlagWrap(v, Flag1(OBX)));
  }

 protected:
  // Gets the raw text once it has been read; an unreadable value never comes here, as ConvertOBX
  // puts the not-convertible message in its place.
  virtual std::string Format(const std::string& Raw) = 0;

 private:
  int FWidth;
};

class THL7DTConverter : public THL7DateConverter {
 public:
  explicit THL7DTConverter(TPITLineFactory& Factory) : THL7DateConverter(Factory, 10) {}

 protected:
  std::string Format(const std::string& Raw) override {
    // The raw text is kept in the failure message, so the reader still sees what was sent.
    return Formatted([&] { return FormatHL7Date(Raw, "d?m?yyyy"); }, "Invalid date: " + Raw);
  }
};

class THL7TSConverter : public THL7DateConverter {
 public:
  explicit THL7TSConverter(TPITLineFactory& Factory) : THL7DateConverter(Factory, 20) {}

 protected:
  std::string Format(const std::string& Raw) override { return FormatHL7DateSafe(Raw, "d.m.yyyy hh:nn"); }
};

class THL7TMConverter : public THL7DateConverter {
 public:
  explicit THL7TMConverter(TPITLineFactory& Factory) : THL7DateConverter(Factory, 15) {}

 protected:
  std::string Format(const std::string& Raw) override {
    return Formatted([&] { return FormatDuration(Raw); }, "Invalid Time: " + Raw);
  }
};

class THL7EDConverter : public TColumnConverter {
 public:
  using TColumnConverter::TColumnConverter;
  // Holds the not-convertible message, 35 characters for type ED, with the space and a short flag
  // after it.
  int ValueWidth(const Ref<IOBX>&) override { return 40; }
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    // Both tests must hold: the identifier says RTF and the value reads as ED. Otherwise the
    // column line with the message is written.
    if (IsRTF(OBX->GetObservation_Identifier()))
      if (const Ref<IHL7ED> ed = Supports<IHL7ED>(Value1(OBX))) {
        WriteValueLines(Buffer, ed->GetDecodedData());
        return;
      }
    AddLine(Buffer, kLine + ColumnLine(OBX, NotConvertible(OBX)));
  }
};

class THL7RPConverter : public TOBXConverter {
 public:
  using TOBXConverter::TOBXConverter;
  int ValueWidth(const Ref<IOBX>& OBX) override {
    const Ref<IHL7RP> rp = Supports<IHL7RP>(Value1(OBX));
    return rp ? FlaggedWidth(ToPITMarkup(Namespace(rp)), OBX) : 4;
  }
  void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) override {
    const Ref<IHL7RP> rp = Supports<IHL7RP>(Value1(OBX));
    std::string v;
    if (rp) {
      const Ref<IHL7CE> id = OBX->GetObservation_Identifier();
      // An observation marked ENTRY in either identifier writes no line. The test stands inside
      // the readable branch, so an unreadable one still shows its message.
      if (id && (id->GetIdentifier() == "ENTRY" || id->GetAlternateIdentifier() == "ENTRY")) return;
      // Shown as namespace, colon and pointer; without an application ID the line begins with the
      // colon.
      v = ToPITMarkup(Namespace(rp) + ":" + rp->GetPointer());
    } else {
      v = NotConvertible(OBX);
    }
    // The flag codes replace the ~SBLD~ and ~EBLD~ pair rather than being put around it.
    AddLine(Buffer, kLine + (HasAbnormalFlag(Flag1(OBX)) ? "~FG04~" + v + "~FG99~" : "~SBLD~" + v + "~EBLD~"));
  }

 private:
  static std::string Namespace(const Ref<IHL7RP>& RP) {
    const Ref<IHL7HD> app = RP->GetApplicationID();
    return app ? app->GetNameSpaceID() : std::string();
  }
};

}  // namespace

// ---- The base converter: every type without one of its own ----

void TOBXConverter::ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer) {
  // Leaves a line naming the type, so data without a converter is not dropped unnoticed.
  AddLine(Buffer, "301  Alert: Unable to convert data of type " + OBX->GetValue_Type());
}

int TOBXConverter::ValueWidth(const Ref<IOBX>&) { return 45; }

// ---- The factory ----

TPITLineFactory::TPITLineFactory() {
  // Must stay the first entry, because GetConverter falls back to the front of the list for a type
  // it does not find.
  FConverters.emplace_back("NULL", std::make_unique<TOBXConverter>(*this));
  FConverters.emplace_back("FT", std::make_unique<THL7FTConverter>(*this));
  FConverters.emplace_back("ST", std::make_unique<THL7STConverter>(*this));
  FConverters.emplace_back("NM", std::make_unique<THL7NMConverter>(*this));
  FConverters.emplace_back("SN", std::make_unique<THL7SNConverter>(*this));
  FConverters.emplace_back("DT", std::make_unique<THL7DTConverter>(*this));
  FConverters.emplace_back("TS", std::make_unique<THL7TSConverter>(*this));
  FConverters.emplace_back("TX", std::make_unique<THL7TXConverter>(*this));
  FConverters.emplace_back("TM", std::make_unique<THL7TMConverter>(*this));
  FConverters.emplace_back("CE", std::make_unique<THL7CEConverter>(*this));
  FConverters.emplace_back("ED", std::make_unique<THL7EDConverter>(*this));
  FConverters.emplace_back("RP", std::make_unique<THL7RPConverter>(*this));
}

TPITLineFactory::~TPITLineFactory() = default;

// The type is mapped by ValueTypeReadAs before the search, so several types can share one
// converter. The factory keeps ownership of the converter returned.
TOBXConverter& TPITLineFactory::GetConverter(std::string_view ValueType) {
  const std::string readAs = ValueTypeReadAs(std::string(ValueType));
  for (auto& [type, converter] : FConverters)
    if (SameText(type, readAs)) return *converter;
  return *FConverters.front().second;
}

// Either the code is in the sorted list or the name contains "comment" in any letter case, so
// "Film Comment" counts whatever its code. A null identifier does not.
bool TPITLineFactory::IsCommentCode(const Ref<IHL7CE>& Identifier) const {
  if (!Identifier) return false;
  const std::vector<std::string>& codes = CommentCodes();
  return std::binary_search(codes.begin(), codes.end(), Identifier->GetIdentifier()) ||
         AsciiUpper(Identifier->GetText()).find("COMMENT") != std::string::npos;
}

bool TPITLineFactory::IsNameSuppressed(const Ref<IHL7CE>& Identifier) const {
  return InList(FUnlabelledCodes, Code(Identifier));
}

// Comment codes get a blank line in any context, the listed codes only under an archetype that
// names them.
bool TPITLineFactory::BlankLineBefore(const Ref<IHL7CE>& Identifier) const {
  return IsCommentCode(Identifier) || (!FArchetypeID.empty() && InList(FBlankLineCodes, Code(Identifier)));
}

// Both lists are emptied first, so the codes of one archetype do not carry over to the next. A
// label other than these two leaves them empty, and what is set here holds until the next
// archetype observation.
void TPITLineFactory::SetArchetypeContext(const Ref<IOBX>& OBX) {
  FBlankLineCodes.clear();
  FUnlabelledCodes.clear();
  FArchetypeID = OBXValueLabel(OBX);
  if (FArchetypeID == "CEN-ELFTS.v1")
    FBlankLineCodes = {"14749-6", "1558-6", "14937-7", "2885-2", "2000-8"};
  else if (FArchetypeID == "CEN-FULL-BLOOD-COUNT.v1")
    FUnlabelledCodes = {"751-8", "731-0", "742-7", "711-2", "704-7"};
}

// Starts each width at its floor, 10 for names and 1 for the others, and widens it to the longest
// entry found. The state is overwritten on each call, so the widths fit only the group measured
// last.
void TPITLineFactory::MeasureColumns(const Ref<IORUSegments>& Segments) {
  FNameWidth = 10;
  FValueWidth = FUnitsWidth = FRangeWidth = 1;
  FBlankLineCodes.clear();
  FFirstIsPIT = false;
  for (int k = 0, n = Segments->OBXCount(); k < n; ++k) {
    Segments->SetOBXIndex(k);
    const Ref<IOBX> obx = Segments->GetOBX();
    if (!obx) continue;
    const Ref<IHL7CE> id = obx->GetObservation_Identifier();
    // Only the very first observation decides this; PIT text further down does not set it.
    if (k == 0 && IsPITHD(id)) FFirstIsPIT = true;
    // Comment codes have no name column, so their often long names must not push the values to the
    // right.
    if (!IsCommentCode(id)) FNameWidth = std::max(FNameWidth, static_cast<int>(CharCount(id ? id->GetText() : "")));
    // Asks the same converter that will later write the observation, so its width matches its
    // layout.
    FValueWidth = std::max(FValueWidth, GetConverter(obx->GetValue_Type()).ValueWidth(obx));
    const Ref<IHL7CE> units = obx->GetUnits();
    FUnitsWidth = std::max(FUnitsWidth, static_cast<int>(CharCount(units ? units->GetIdentifier() : "")));
    // The 2 is for the brackets ColumnLine puts around the range: "135-145" has 7 characters and
    // takes 9.
    FRangeWidth = std::max(FRangeWidth, static_cast<int>(CharCount(obx->GetReferences_Range())) + 2);
  }
}

// Writes a blank line, the test name, the column headings where there are any, and then the
// observations. The buffer is only added to, so several groups can be written one after another.
void TPITLineFactory::WriteResults(const Ref<IORUSegments>& Segments, std::string& Buffer) {
  MeasureColumns(Segments);
  AddLine(Buffer, kLine);
  const Ref<IOBR> obr = Segments->GetOBR();
  const Ref<IHL7CE> test = obr ? obr->GetUniversal_Service_ID() : Ref<IHL7CE>();
  AddLine(Buffer, kLine + (test ? test->GetText() : std::string()));
  // Both widths start at 1 in MeasureColumns; the headings are left out while either is still
  // there.
  if (FUnitsWidth > 1 && FRangeWidth > 1) {
    // "Units" has five characters, so with a units width of 3 the padding would cut it to "Uni"
    // without the minimum of 5.
    AddLine(Buffer, kLine + std::string(static_cast<size_t>(FNameWidth), ' ') + " " +
                        std::string(static_cast<size_t>(FValueWidth), ' ') + MadPad("Units", std::max(FUnitsWidth, 5)) +
                        " " + "Ref Range");
    AddLine(Buffer, kLine);
  }
  const int count = Segments->OBXCount();
  for (int k = 0; k < count; ++k) {
    Segments->SetOBXIndex(k);
    const Ref<IOBX> obx = Segments->GetOBX();
    if (!obx) continue;
    // Has to come before the checks and the conversion below, which read the lists it fills.
    if (IsArchetypeOBX(obx)) SetArchetypeContext(obx);
    // Ends the group: neither this observation nor those after it are written.
    if (IsSpecialCodeOBX(obx)) break;
    const Ref<IHL7CE> id = obx->GetObservation_Identifier();
    // The report observation is passed over when there are others, and written when it is the only
    // one.
    if (IsReportHD(id) && (k > 0 || count > 1)) continue;
    if (BlankLineBefore(id)) AddLine(Buffer, kLine);
    GetConverter(obx->GetValue_Type()).ConvertOBX(obx, Buffer);
  }
}

// Gives "Y" for normal, "N" for abnormal, or an empty string when a report observation has no flag
// and nothing else is abnormal. Without a report observation the flags alone decide: "N" and "H"
// give "N", and a group with no flags or no observations gives "Y".
std::string TPITLineFactory::NormalResult(const Ref<IORUSegments>& Segments) {
  std::string mark;
  bool allNormal = true;
  for (int k = 0, n = Segments->OBXCount(); k < n; ++k) {
    Segments->SetOBXIndex(k);
    const Ref<IOBX> obx = Segments->GetOBX();
    if (!obx) continue;
    const bool flagged = obx->GetAbnormal_FlagsCount() > 0;
    const std::string flag = Flag1(obx);
    // The word "null" sent as a flag counts as no finding here. On a report observation it still
    // ends as abnormal, through the last branch below.
    if (flagged && flag != "N") allNormal = allNormal && flag == "null";
    if (IsReportHD(obx->GetObservation_Identifier())) {
      if (!flagged) {
        // Each report observation overwrites the mark, so the last one decides it, whereas
        // allNormal, once false, stays false.
        mark = "U";
      } else if (flag == "N") {
        mark = "Y";
      } else {
        mark = "N";
        allNormal = false;
      }
    }
  }
  if (!Trim(mark).empty()) {
    if (allNormal && mark == "U") return "";
    return allNormal ? "Y" : "N";
  }
  return allNormal ? "Y" : "N";
}

}  // namespace qv
